# make test        check the formatting, then configure, build and run every test: sanitized
#                  builds with GCC and with clang
# make format      format every source file with clang-format (.clang-format)
# make test-gcc    the GCC build alone (build/test)
# make test-clang  the clang build alone (build/test-clang)
# make demo        build optimised and play the demo presentation in this terminal
# make bench       build optimised and run the benchmarks
# make install     build optimised and install the programs, their manual pages and the bash
#                  completion under $(DESTDIR)$(PREFIX) (PREFIX=/usr/local unless given)
# make install-built  install what $(RELEASE_DIR) holds, as it was built
# Missing Debian packages are installed with apt-get when run as root; otherwise the exact
# apt-get line is printed and make stops.

BUILD_DIR ?= build
TEST_DIR := $(BUILD_DIR)/test
CLANG_TEST_DIR := $(BUILD_DIR)/test-clang
RELEASE_DIR := $(BUILD_DIR)/release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
DESTDIR ?=

# clang's sanitizer runtimes are only a recommendation of clang's, so they are named here. SDL2 is
# the window's; Xvfb, xdotool and Xlib (for a helper) are the window's end-to-end test's; zlib,
# libpng and console-data (the VGA font) the raster's and snapshots'. Emscripten builds the web
# page; chromium and nodejs (with its npm) are its end-to-end test's.
PACKAGES := g++ clang libclang-rt-dev clang-format make cmake libgtest-dev libbenchmark-dev libtomlplusplus-dev tmux \
            libsdl2-dev libx11-dev xvfb xdotool zlib1g-dev libpng-dev console-data python3 \
            emscripten chromium nodejs
# Debian's npm, for the web page's test, only where no npm is at hand: it conflicts with the npm
# that other builds of Node.js bring along.
PACKAGES += $(if $(shell command -v npm 2>/dev/null),,npm)

# Every C++ source of the tree, build directories left out.
SOURCES = $(shell find . -path './build*' -prune -o -path './.git' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)

.PHONY: test test-gcc test-clang format format-check demo bench release install install-built packages clean

packages:
	@missing=""; \
	if command -v dpkg-query >/dev/null 2>&1; then \
	  for package in $(PACKAGES); do \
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

# $(call sanitized_test,BUILD DIRECTORY,C++ COMPILER): the compiler is taken when the
# directory is first configured.
define sanitized_test
	CXX=$(2) cmake -S . -B $(1) -DCMAKE_BUILD_TYPE=Debug -DTEXTDECK_SANITIZE=ON
	cmake --build $(1) -j $(JOBS)
	ctest --test-dir $(1) --output-on-failure -j $(JOBS)
endef

test: format-check test-gcc test-clang

format: packages
	clang-format -i $(SOURCES)

format-check: packages
	@clang-format --dry-run -Werror $(SOURCES) || { echo "Run 'make format' to format the sources."; exit 1; }

test-gcc: packages
	$(call sanitized_test,$(TEST_DIR),g++)

test-clang: packages
	$(call sanitized_test,$(CLANG_TEST_DIR),clang++)

release: packages
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DTEXTDECK_SANITIZE=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

demo: release
	$(RELEASE_DIR)/textdeck-make play $(RELEASE_DIR)/demo/DEMO.DAT

bench: release
	@for bench in $(RELEASE_DIR)/bench/*_bench; do [ -x "$$bench" ] && "$$bench"; done

INSTALL_COMMAND = DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_DIR) --prefix "$(PREFIX)"

install: release
	$(INSTALL_COMMAND)

install-built:
	$(INSTALL_COMMAND)

clean:
	rm -rf $(BUILD_DIR)
