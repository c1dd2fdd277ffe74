// textdeck's web player: the page's side of the web front end (web/web_front_end.h) for any
// number of presentations on one page, each an instance of the program with its own memory.
//
//   <script src="textdeck.js"></script>
//   <textdeck-player src="DECK.DAT" deck-title="..." name="..." scaling="whole|4:3" keys="on|off">
//   textdeck.play(container, bytes, {name, title, scaling, keys}) -> {restart(), stop()}
//
// The program (textdeck.wasm) is fetched beside this script, or, where fetch is refused (a page
// opened from the disk), taken from textdeck.wasm.js, which calls textdeck.supplyProgram. A
// presentation that cannot be fetched from a page opened from the disk is taken from SRC.js,
// which calls textdeck.supply(SRC's last part, base64). This script is built into textdeck.js
// after the program's factory, `textdeckProgram`, in one scope of their own.
"use strict";
if (!window.textdeck) {
  const builtInFont = "@@TEXTDECK_FONT@@";
  const scriptUrl = (document.currentScript && document.currentScript.src) || document.baseURI;
  // The player's own file ends in the marker and the name tail (tools/name_tail.h).
  const tailMarker = "\ntextdeck presentation name:";
  const tailCapacity = 20;

  function bytesOf(base64) {
    const text = atob(base64.trim());
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    return bytes;
  }

  function loadScript(url) {
    return new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = url;
      script.onload = () => {
        script.remove();
        resolve();
      };
      script.onerror = () => {
        script.remove();
        reject(new Error("cannot load " + url));
      };
      document.head.appendChild(script);
    });
  }

  // The program, compiled once for every player of the page.
  let programBytes = null;
  let compiled = null;
  function compiledProgram() {
    if (!compiled) {
      compiled = (async () => {
        if (!programBytes) {
          try {
            const response = await fetch(new URL("textdeck.wasm", scriptUrl));
            if (!response.ok) throw new Error(response.status + " " + response.statusText);
            programBytes = new Uint8Array(await response.arrayBuffer());
          } catch (error) {
            await loadScript(new URL("textdeck.wasm.js", scriptUrl).href);
            if (!programBytes) throw new Error("textdeck.wasm.js did not supply the program");
          }
        }
        return WebAssembly.compile(programBytes);
      })();
      compiled.catch(() => (compiled = null));
    }
    return compiled;
  }

  // Presentations supplied by SRC.js files (or the page itself), by the last part of SRC.
  const supplied = new Map();
  function lastPart(url) {
    const parts = url.pathname.split("/");
    return decodeURIComponent(parts[parts.length - 1]);
  }
  async function loadPresentation(src) {
    const url = new URL(src, document.baseURI);
    const key = lastPart(url);
    if (supplied.has(key)) return supplied.get(key);
    let response;
    try {
      response = await fetch(url);
    } catch (error) {
      if (url.protocol !== "file:") throw new Error("the browser refused to fetch it (" + error.message + ")");
      try {
        await loadScript(url.href + ".js");
      } catch (missing) {
        throw new Error("a page opened from the disk cannot fetch it, and " + key + ".js, which would carry it, is missing");
      }
      if (!supplied.has(key)) throw new Error(key + ".js does not supply " + key);
      return supplied.get(key);
    }
    if (!response.ok) throw new Error("the server answered " + response.status + " " + response.statusText);
    return new Uint8Array(await response.arrayBuffer());
  }

  // A name is checked as textdeck-make web checks a file's: 1 to 20 bytes of UTF-8, and here
  // also no slash and no control character, for it becomes a file name in the program.
  function nameProblem(name) {
    const size = new TextEncoder().encode(name).length;
    if (size === 0) return "the presentation's name is empty";
    if (size > tailCapacity) {
      return `the presentation's name "${name}" is ${size} bytes long; a player holds at most ${tailCapacity} (give a shorter one with the name attribute)`;
    }
    if (/[\u0000-\u001f\u007f/]/.test(name)) return `the presentation's name ${JSON.stringify(name)} holds a slash or a control character`;
    if (/[\ud800-\udfff]/.test(name.replace(/[\ud800-\udbff][\udc00-\udfff]/g, ""))) {
      return "the presentation's name is not UTF-8";
    }
    return null;
  }

  function nameTail(name) {
    const marker = new TextEncoder().encode(tailMarker);
    const encoded = new TextEncoder().encode(name);
    const tail = new Uint8Array(marker.length + 1 + tailCapacity);
    tail.set(marker);
    tail[marker.length] = encoded.length;
    tail.set(encoded, marker.length + 1);
    return tail;
  }

  let stylesAdded = false;
  function addStyles() {
    if (stylesAdded) return;
    stylesAdded = true;
    const style = document.createElement("style");
    style.textContent = `
textdeck-player { display: block; }
.textdeck { display: flex; flex-direction: column; align-items: center; gap: 8px; padding: 8px 0;
  background: #000; color: #ccc; font: 16px/1.4 monospace; }
.textdeck-screen { display: block; image-rendering: pixelated; image-rendering: crisp-edges; background: #000; }
.textdeck-screen:focus { outline: none; }
.textdeck-screen:focus-visible, .textdeck button:focus-visible { outline: 3px solid #ffd23f; outline-offset: 2px; }
.textdeck-caption { margin: 0; color: #ddd; }
.textdeck-keys { display: flex; flex-wrap: wrap; justify-content: center; gap: 4px; }
.textdeck button { font: inherit; color: #ddd; background: #222; border: 1px solid #777; padding: 6px 10px; }
.textdeck-status { text-align: center; }
.textdeck-status-text { white-space: pre-wrap; margin: 0 0 8px; }
.textdeck-unseen { position: absolute; width: 1px; height: 1px; margin: -1px; padding: 0; overflow: hidden;
  clip: rect(0 0 0 0); white-space: nowrap; border: 0; }
.textdeck-problem, .textdeck-loading { color: #ccc; background: #000; padding: 8px; margin: 0; }
.textdeck-problem { color: #ff8080; }`;
    document.head.appendChild(style);
  }

  // The keys on screen: the browser's key name, what shows and what it is called.
  const screenKeys = [
    ["ArrowUp", "\u2191", "Up"], ["ArrowDown", "\u2193", "Down"], ["ArrowLeft", "\u2190", "Left"],
    ["ArrowRight", "\u2192", "Right"], ["PageUp", "PgUp", "PgUp"], ["PageDown", "PgDn", "PgDn"],
    ["Home", "Home", "Home"], ["End", "End", "End"], ["Enter", "Enter", "Enter"], ["Escape", "Esc", "Esc"],
    ["b", "B", "B"], ["t", "T", "T"],
  ];

  function element(tag, className, parent) {
    const made = document.createElement(tag);
    if (className) made.className = className;
    if (parent) parent.appendChild(made);
    return made;
  }

  // The canvas's size in the room it has, as raster::place_picture (raster/picture_placement.cpp)
  // places the picture with Scaling::whole_multiple, which this mirrors exactly: the largest
  // whole multiple that fits, or, where not even one does, the picture shrunk to fit in its own
  // proportions, rounded down. "4:3" fills the room in the shape a monitor gave the picture.
  function placement(picture, width, height, scaling) {
    if (scaling === "4:3") {
      const shown = Math.min(width, Math.floor((height * 4) / 3));
      return [shown, Math.floor((shown * 3) / 4)];
    }
    const multiple = Math.min(Math.floor(width / picture[0]), Math.floor(height / picture[1]));
    if (multiple > 0) return [picture[0] * multiple, picture[1] * multiple];
    if (width * picture[1] <= height * picture[0]) return [width, Math.floor((width * picture[1]) / picture[0])];
    return [Math.floor((height * picture[0]) / picture[1]), height];
  }

  class Player extends EventTarget {
    constructor(container, bytes, options) {
      super();
      addStyles();
      this.container = container;
      this.bytes = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
      this.name = options.name || "DECK.DAT";
      this.title = options.title || this.name;
      this.scaling = options.scaling === "4:3" ? "4:3" : "whole";
      this.showKeys = options.keys !== false && options.keys !== "off";
      this.fitWindow = options.fitWindow === true;
      this.session = null;
      this.build();
      this.problem = nameProblem(this.name);
      if (this.problem) {
        showProblem(container, this.problem);
        return;
      }
      this.restart();
      if (this.fitWindow) this.parts.canvas.focus();
    }

    build() {
      const box = document.createElement("div");
      box.className = "textdeck";
      box.setAttribute("role", "group");
      // A page of its own has the title as its heading.
      const caption = element(this.fitWindow ? "h1" : "p", "textdeck-caption" + (this.fitWindow ? " textdeck-unseen" : ""), box);
      caption.id = uniqueId("textdeck-caption");
      caption.textContent = this.title;
      box.setAttribute("aria-labelledby", caption.id);
      const canvas = element("canvas", "textdeck-screen", box);
      canvas.width = 720;
      canvas.height = 400;
      canvas.tabIndex = 0;
      canvas.setAttribute("role", "application");
      canvas.setAttribute("aria-roledescription", "text-mode screen");
      canvas.setAttribute("aria-label", this.title + ": the presentation's screen; its text follows");
      // The screen's text, a line an element, so that a screen reader reads the lines that change.
      const text = element("div", "textdeck-text textdeck-unseen", box);
      text.setAttribute("aria-live", "polite");
      const lines = [];
      for (let row = 0; row < 25; row++) lines.push(element("div", "", text));
      const selected = element("div", "textdeck-selected textdeck-unseen", box);
      selected.setAttribute("aria-live", "polite");
      const keys = element("div", "textdeck-keys", box);
      keys.setAttribute("role", "group");
      keys.setAttribute("aria-label", "Keys");
      keys.hidden = !this.showKeys;
      for (const [key, shown, label] of screenKeys) {
        const button = element("button", "", keys);
        button.type = "button";
        button.dataset.key = key;
        button.textContent = shown;
        if (label !== shown) button.setAttribute("aria-label", label);
        button.addEventListener("click", () => {
          if (this.session) this.session.press({ key, code: "", shift: false, ctrl: false, alt: false });
          canvas.focus();
        });
      }
      const status = element("div", "textdeck-status", box);
      status.hidden = true;
      const statusText = element("p", "textdeck-status-text", status);
      statusText.setAttribute("role", "status");
      const again = element("button", "textdeck-again", status);
      again.type = "button";
      again.textContent = "Start again";
      again.addEventListener("click", () => {
        this.restart();
        canvas.focus();
      });

      canvas.addEventListener("keydown", (event) => {
        // Tab leaves the player, as everywhere on a page; the presentations use no Tab.
        if (event.metaKey || (event.key === "Tab" && !event.ctrlKey && !event.altKey)) return;
        event.preventDefault();
        // AltGr types the layout's characters: no Ctrl nor Alt of the PC's.
        const altGraph = event.getModifierState && event.getModifierState("AltGraph");
        if (this.session) {
          this.session.press({
            key: event.key,
            code: event.code,
            shift: event.shiftKey,
            ctrl: event.ctrlKey && !altGraph,
            alt: event.altKey && !altGraph,
          });
        }
      });
      canvas.addEventListener("click", () => canvas.focus());
      this.parts = { box, canvas, context: canvas.getContext("2d"), lines, selected, keys, status, statusText, again };
      this.container.replaceChildren(box);
      if (this.fitWindow) {
        window.addEventListener("resize", () => this.place());
      } else if (window.ResizeObserver) {
        new ResizeObserver(() => this.place()).observe(this.container);
      }
      this.place();
    }

    place() {
      const { canvas, keys, status } = this.parts;
      let width = this.container.clientWidth || 720;
      let height = Infinity;
      if (this.fitWindow) {
        width = window.innerWidth;
        height = Math.max(window.innerHeight - keys.offsetHeight - status.offsetHeight - 32, 100);
      }
      const [shownWidth, shownHeight] = placement([canvas.width, canvas.height], width, height, this.scaling);
      canvas.style.width = shownWidth + "px";
      canvas.style.height = shownHeight + "px";
    }

    restart() {
      if (this.problem) return;
      this.stop();
      const { keys, status, lines, selected } = this.parts;
      status.hidden = true;
      keys.hidden = !this.showKeys;
      for (const line of lines) line.textContent = "";
      selected.textContent = "";
      delete this.container.dataset.textdeckEnded;
      delete this.container.dataset.textdeckFirstFrame;
      this.session = new Session(this);
      this.session.start().catch((error) => showProblem(this.container, "the player could not start: " + error.message));
    }

    stop() {
      if (this.session) this.session.stopped = true;
      this.session = null;
    }

    focusWithin() {
      return this.container.contains(document.activeElement) || document.activeElement === document.body;
    }

    ended(status, line) {
      const { keys, status: box, statusText, again } = this.parts;
      const hadFocus = this.focusWithin();
      let said = status === 0 ? "The presentation has ended." : "The presentation stopped with status " + status + ".";
      if (line) said += "\n" + line;
      statusText.textContent = said;
      keys.hidden = true;
      box.hidden = false;
      this.place();
      if (hadFocus) again.focus();
      this.container.dataset.textdeckEnded = String(status);
      const detail = { status, line };
      this.container.dispatchEvent(new CustomEvent("textdeck-end", { detail, bubbles: true }));
      this.dispatchEvent(new CustomEvent("textdeck-end", { detail }));
    }
  }

  let lastId = 0;
  function uniqueId(prefix) {
    lastId += 1;
    return prefix + "-" + lastId;
  }

  function showProblem(container, problem) {
    addStyles();
    const said = document.createElement("p");
    said.className = "textdeck-problem";
    said.setAttribute("role", "alert");
    said.textContent = "textdeck: " + problem;
    container.replaceChildren(said);
    console.error("textdeck: " + problem);
  }

  // One run of the program: its keys, its sleeps and what it shows. A stopped run sleeps for
  // ever and shows nothing more; the browser collects it.
  class Session {
    constructor(player) {
      this.player = player;
      this.stopped = false;
      this.keys = [];
      this.wake = null;
      this.timer = null;
      this.picture = null;
      this.frameAsked = false;
    }

    press(key) {
      if (this.stopped) return;
      this.keys.push(key);
      if (this.wake) {
        clearTimeout(this.timer);
        const resume = this.wake;
        this.wake = null;
        resume();
      }
    }

    paint() {
      this.frameAsked = false;
      if (this.stopped) return;
      this.player.parts.context.putImageData(this.picture, 0, 0);
      const data = this.player.container.dataset;
      if (data.textdeckFirstFrame === undefined) data.textdeckFirstFrame = performance.now().toFixed(1);
    }

    calls() {
      const player = this.player;
      const parts = player.parts;
      return {
        showPixels: (rgba, width, height) => {
          if (this.stopped) return;
          if (parts.canvas.width !== width || parts.canvas.height !== height) {
            parts.canvas.width = width;
            parts.canvas.height = height;
            player.place();
          }
          this.picture = new ImageData(new Uint8ClampedArray(rgba), width, height);
          if (!this.frameAsked) {
            this.frameAsked = true;
            requestAnimationFrame(() => this.paint());
          }
        },
        showText: (text) => {
          if (this.stopped) return;
          const rows = text.split("\n");
          parts.lines.forEach((line, row) => {
            const shown = rows[row] || "";
            if (line.textContent !== shown) line.textContent = shown;
          });
        },
        announceSelected: (text) => {
          if (!this.stopped) parts.selected.textContent = text;
        },
        nextKey: () => this.keys.shift() || null,
        sleep: (waitMs) => {
          if (this.stopped) return new Promise(() => {});
          if (this.keys.length > 0) return Promise.resolve();
          return new Promise((resolve) => {
            this.wake = resolve;
            if (waitMs >= 0) {
              this.timer = setTimeout(() => {
                this.wake = null;
                resolve();
              }, waitMs);
            }
          });
        },
        offerDownload: (name, bytes) => {
          if (this.stopped) return;
          const link = document.createElement("a");
          link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
          link.download = name;
          document.body.appendChild(link);
          link.click();
          link.remove();
          setTimeout(() => URL.revokeObjectURL(link.href), 60000);
        },
        reportEnd: (status, text) => {
          if (!this.stopped) player.ended(status, text);
        },
      };
    }

    async start() {
      const program = await compiledProgram();
      if (this.stopped) return;
      const player = this.player;
      await textdeckProgram({
        textdeck: this.calls(),
        instantiateWasm(imports, receive) {
          WebAssembly.instantiate(program, imports).then((instance) => receive(instance, program));
          return {};
        },
        preRun: [
          (module) => {
            const fs = module.FS;
            fs.writeFile("/font.psf", bytesOf(builtInFont));
            fs.writeFile("/textdeck", nameTail(player.name));
            fs.mkdir("/deck");
            fs.writeFile("/deck/" + player.name, player.bytes);
            fs.chdir("/deck");
          },
        ],
        print: (line) => console.log(line),
        printErr: (line) => console.error(line),
      });
    }
  }

  function play(container, bytes, options = {}) {
    return new Player(container, bytes, options);
  }

  // <textdeck-player src="DECK.DAT">: loads its presentation once the page has been read (so
  // that the attributes and any supplying script are all there), then plays it. Taken off the
  // page it stops; put back, it plays from the start.
  class TextdeckPlayerElement extends HTMLElement {
    connectedCallback() {
      if (this.handle && this.removed) {
        this.removed = false;
        this.handle.restart();
        return;
      }
      if (this.started) return;
      this.started = true;
      if (document.readyState === "loading") {
        document.addEventListener("DOMContentLoaded", () => this.load(), { once: true });
      } else {
        this.load();
      }
    }

    disconnectedCallback() {
      if (!this.handle) return;
      this.handle.stop();
      this.removed = true;
    }

    async load() {
      const src = this.getAttribute("src");
      if (!src) {
        showProblem(this, "the element has no src attribute");
        return;
      }
      addStyles();
      const loading = document.createElement("p");
      loading.className = "textdeck-loading";
      loading.textContent = "Loading " + src + "\u2026";
      this.replaceChildren(loading);
      let bytes;
      try {
        bytes = await loadPresentation(src);
      } catch (error) {
        showProblem(this, "cannot load " + src + ": " + error.message);
        return;
      }
      const name = this.getAttribute("name") || lastPart(new URL(src, document.baseURI));
      this.handle = play(this, bytes, {
        name,
        title: this.getAttribute("deck-title") || name,
        scaling: this.getAttribute("scaling") || "whole",
        keys: this.getAttribute("keys") || "on",
      });
    }

    restart() {
      if (this.handle) this.handle.restart();
    }

    stop() {
      if (this.handle) this.handle.stop();
    }
  }

  window.textdeck = {
    play,
    supply(name, base64) {
      supplied.set(name, bytesOf(base64));
    },
    supplyProgram(base64) {
      if (!programBytes) programBytes = bytesOf(base64);
    },
  };
  customElements.define("textdeck-player", TextdeckPlayerElement);
}
