# make demo        build the programs optimised and play the demo presentation in this terminal
# make release     build the programs optimised into $(RELEASE_DIR): no tests, no benchmarks
# make install     build optimised and install the programs, their manual pages, the README, the
#                  demo presentation and the bash completion under $(DESTDIR)$(PREFIX)
#                  (PREFIX=/usr/local unless given)
# make install-built  install what $(RELEASE_DIR) holds, as it was built
# make test        check the formatting, then configure, build and run every test: sanitized
#                  builds with GCC and with clang
# make format      format every source file with clang-format (.clang-format)
# make test-gcc    the GCC build alone (build/test)
# make test-clang  the clang build alone (build/test-clang)
# make bench       build optimised with the benchmarks (build/bench) and run them
# WEB_PAGE=ON      with demo, release or install: build the web page template too (Emscripten)
# JOBS=N           build with N jobs, the Emscripten build too (every core unless given)
# make print-packages LIST=PLAY_PACKAGES   one package list (testing/package_cost.sh counts it)
# Missing Debian packages are installed with apt-get when run as root; otherwise the exact
# apt-get line is printed and make stops. Playing (make demo) needs only PLAY_PACKAGES; release
# and install add RECORD_PACKAGES for video recordings; the tests, the benchmarks and the web
# page bring the rest.

BUILD_DIR ?= build
TEST_DIR := $(BUILD_DIR)/test
CLANG_TEST_DIR := $(BUILD_DIR)/test-clang
RELEASE_DIR := $(BUILD_DIR)/release
BENCH_DIR := $(BUILD_DIR)/bench
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
DESTDIR ?=
WEB_PAGE ?= OFF

# The sub-makes that CMake runs name no directories as they enter and leave them.
MAKEFLAGS += --no-print-directory

# What the programs need to build and play: the compiler, CMake, the libraries they link (toml++
# for manifests, zlib and libpng for the raster and snapshots, SDL2 for the window, giflib and
# libwebp for GIF and WebP recordings, libwebp found through pkgconf) and the VGA font of
# console-data.
PLAY_PACKAGES := g++ make cmake libtomlplusplus-dev zlib1g-dev libpng-dev libsdl2-dev console-data pkgconf \
                 libgif-dev libwebp-dev
# FFmpeg's libraries, for video recordings: a fifth more to download than everything playing
# needs, so kept out of PLAY_PACKAGES.
RECORD_PACKAGES := pkgconf libavcodec-dev libavformat-dev libswscale-dev libavutil-dev
# Emscripten builds the web page template.
WEB_PAGE_PACKAGES := emscripten
# The tests: clang with its sanitizer runtimes (which are only a recommendation of clang's, so
# they are named here) for the second build, clang-format, GoogleTest, Google Benchmark; tmux
# for the terminal's end-to-end test; Xvfb, xdotool and Xlib (for a helper) for the window's;
# python3 for the snapshot reference; chromium and nodejs (with its npm) for the web page's;
# FFmpeg's ffprobe and ffmpeg and Python's Pillow to decode recordings.
TEST_PACKAGES := $(PLAY_PACKAGES) $(RECORD_PACKAGES) $(WEB_PAGE_PACKAGES) clang libclang-rt-dev clang-format \
                 libgtest-dev libbenchmark-dev tmux libx11-dev xvfb xdotool python3 chromium nodejs ffmpeg \
                 python3-pil
# Debian's npm, for the web page's test, only where no npm is at hand: it conflicts with the npm
# that other builds of Node.js bring along.
TEST_PACKAGES += $(if $(shell command -v npm 2>/dev/null),,npm)
BENCH_PACKAGES := $(PLAY_PACKAGES) $(RECORD_PACKAGES) libbenchmark-dev
RELEASE_PACKAGES := $(PLAY_PACKAGES) $(RECORD_PACKAGES) $(if $(filter ON,$(WEB_PAGE)),$(WEB_PAGE_PACKAGES))

# Every C++ source of the tree, build directories left out.
SOURCES = $(shell find . -path './build*' -prune -o -path './.git' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)

.PHONY: test test-gcc test-clang format format-check demo bench release install install-built \
        play-packages release-packages test-packages bench-packages print-packages clean

# $(call need_packages,PACKAGE...): installs the Debian packages not installed yet, or says how.
define need_packages
	@missing=""; \
	if command -v dpkg-query >/dev/null 2>&1; then \
	  for package in $(1); do \
	    dpkg-query -W -f='$${Status}' $$package 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$package"; \
	  done; \
	fi; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends$$missing || exit 1; \
	  else \
	    echo "textdeck needs these packages:$$missing"; \
	    echo "Install them with:"; \
	    echo "  sudo apt-get install -y --no-install-recommends$$missing"; \
	    exit 1; \
	  fi; \
	fi
endef

play-packages:
	$(call need_packages,$(sort $(PLAY_PACKAGES)))

release-packages:
	$(call need_packages,$(sort $(RELEASE_PACKAGES)))

test-packages:
	$(call need_packages,$(sort $(TEST_PACKAGES)))

bench-packages:
	$(call need_packages,$(sort $(BENCH_PACKAGES)))

# $(call sanitized_test,BUILD DIRECTORY,C++ COMPILER): the compiler is taken when the
# directory is first configured.
define sanitized_test
	CXX=$(2) cmake -S . -B $(1) -DCMAKE_BUILD_TYPE=Debug -DTEXTDECK_SANITIZE=ON -DTEXTDECK_WEB_JOBS=$(JOBS)
	cmake --build $(1) -j $(JOBS)
	ctest --test-dir $(1) --output-on-failure -j $(JOBS)
endef

test: format-check test-gcc test-clang

format: test-packages
	clang-format -i $(SOURCES)

format-check: test-packages
	@clang-format --dry-run -Werror $(SOURCES) || { echo "Run 'make format' to format the sources."; exit 1; }

test-gcc: test-packages
	$(call sanitized_test,$(TEST_DIR),g++)

test-clang: test-packages
	$(call sanitized_test,$(CLANG_TEST_DIR),clang++)

# The programs alone, quietly: CMake's configure speaks only of problems, and the build names
# what it makes without the per-file lines.
release: release-packages
	@echo "Building textdeck into $(RELEASE_DIR)"
	@cmake -S . -B $(RELEASE_DIR) -U 'TEXTDECK_RECORD_*' --log-level=WARNING -DCMAKE_BUILD_TYPE=Release -DTEXTDECK_SANITIZE=OFF \
	  -DTEXTDECK_TESTS=OFF -DTEXTDECK_BENCH=OFF -DTEXTDECK_WEB_PAGE=$(WEB_PAGE) -DTEXTDECK_WEB_JOBS=$(JOBS) \
	  -DCMAKE_RULE_MESSAGES=OFF >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

# The demo plays: it installs only what playing needs (release then builds the recording formats
# whose packages are already there).
demo: RELEASE_PACKAGES := $(PLAY_PACKAGES) $(if $(filter ON,$(WEB_PAGE)),$(WEB_PAGE_PACKAGES))
demo: release
	$(RELEASE_DIR)/textdeck-make play $(RELEASE_DIR)/demo/DEMO.DAT

bench: bench-packages
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DTEXTDECK_SANITIZE=OFF -DTEXTDECK_TESTS=OFF \
	  -DTEXTDECK_BENCH=ON -DTEXTDECK_WEB_PAGE=OFF
	cmake --build $(BENCH_DIR) -j $(JOBS)
	@for bench in $(BENCH_DIR)/bench/*_bench; do [ -x "$$bench" ] && "$$bench"; done

INSTALL_COMMAND = DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_DIR) --prefix "$(PREFIX)"

install: release
	$(INSTALL_COMMAND)

install-built:
	$(INSTALL_COMMAND)

clean:
	rm -rf $(BUILD_DIR)

# The packages of one list, for testing/package_cost.sh: make -s print-packages LIST=PLAY_PACKAGES
print-packages:
	@echo $(sort $($(LIST)))
