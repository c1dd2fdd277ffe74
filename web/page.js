// The page's side of the web front end (web/web_front_end.h): the canvas, the keys, the sleeps
// of the program, its downloads and its end. The program is the Emscripten module that follows
// this script; it calls `Module.textdeck`.
"use strict";
var Module = (function () {
  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d");
  const statusBox = document.getElementById("status");
  const statusText = document.getElementById("status-text");
  const deckData = document.getElementById("deck");

  function bytesOf(base64) {
    const text = atob(base64.trim());
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    return bytes;
  }

  // Keys wait here until the program takes them; a key wakes a program that sleeps.
  const keys = [];
  let wake = null;
  let timer = null;
  function pressKey(key) {
    keys.push(key);
    if (wake) {
      clearTimeout(timer);
      const resume = wake;
      wake = null;
      resume();
    }
  }

  // The canvas's size in the room the page has for it, as raster::place_picture
  // (raster/picture_placement.cpp) places the picture with Scaling::whole_multiple, which this
  // mirrors exactly: the largest whole multiple that fits, or, where not even one does, the
  // picture shrunk to fit in its own proportions, rounded down. The page centres it.
  function placeCanvas() {
    const room = document.getElementById("keys").offsetHeight + statusBox.offsetHeight + 16;
    const width = window.innerWidth;
    const height = Math.max(window.innerHeight - room, 100);
    const picture = [canvas.width, canvas.height];
    const multiple = Math.min(Math.floor(width / picture[0]), Math.floor(height / picture[1]));
    let shown;
    if (multiple > 0) {
      shown = [picture[0] * multiple, picture[1] * multiple];
    } else if (width * picture[1] <= height * picture[0]) {
      shown = [width, Math.floor((width * picture[1]) / picture[0])];
    } else {
      shown = [Math.floor((height * picture[0]) / picture[1]), height];
    }
    canvas.style.width = shown[0] + "px";
    canvas.style.height = shown[1] + "px";
  }
  window.addEventListener("resize", placeCanvas);

  let picture = null;
  let frameAsked = false;
  function paint() {
    frameAsked = false;
    context.putImageData(picture, 0, 0);
    if (window.textdeckFirstFrame === undefined) window.textdeckFirstFrame = performance.now();
    window.textdeckFrames = (window.textdeckFrames || 0) + 1;
  }

  canvas.addEventListener("keydown", (event) => {
    if (event.metaKey) return;
    event.preventDefault();
    // AltGr types the layout's characters: no Ctrl nor Alt of the PC's.
    const altGraph = event.getModifierState && event.getModifierState("AltGraph");
    pressKey({
      key: event.key,
      code: event.code,
      shift: event.shiftKey,
      ctrl: event.ctrlKey && !altGraph,
      alt: event.altKey && !altGraph,
    });
  });
  canvas.addEventListener("click", () => canvas.focus());
  for (const button of document.querySelectorAll("#keys button")) {
    button.addEventListener("click", () => {
      pressKey({ key: button.dataset.key, code: "", shift: false, ctrl: false, alt: false });
      canvas.focus();
    });
  }
  document.getElementById("again").addEventListener("click", () => location.reload());

  const textdeck = {
    showPixels(rgba, width, height) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        placeCanvas();
      }
      picture = new ImageData(new Uint8ClampedArray(rgba), width, height);
      if (!frameAsked) {
        frameAsked = true;
        requestAnimationFrame(paint);
      }
    },
    nextKey() {
      return keys.shift() || null;
    },
    sleep(waitMs) {
      if (keys.length > 0) return Promise.resolve();
      return new Promise((resolve) => {
        wake = resolve;
        if (waitMs >= 0) {
          timer = setTimeout(() => {
            wake = null;
            resolve();
          }, waitMs);
        }
      });
    },
    offerDownload(name, bytes) {
      const link = document.createElement("a");
      link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    },
    reportEnd(status, text) {
      let said = status === 0 ? "The presentation has ended." : "The presentation stopped with status " + status + ".";
      if (text) said += "\n" + text;
      statusText.textContent = said;
      statusBox.hidden = false;
      document.body.dataset.ended = String(status);
      placeCanvas();
    },
  };

  placeCanvas();
  canvas.focus();
  window.addEventListener("load", () => canvas.focus());
  return {
    textdeck: textdeck,
    preRun: [
      function () {
        const fs = Module.FS;
        fs.writeFile("/font.psf", bytesOf(document.getElementById("font").textContent));
        fs.writeFile("/textdeck", bytesOf(document.getElementById("tail").textContent));
        fs.mkdir("/deck");
        fs.writeFile("/deck/" + deckData.dataset.name, bytesOf(deckData.textContent));
        fs.chdir("/deck");
      },
    ],
    print: (line) => console.log(line),
    printErr: (line) => console.error(line),
  };
})();
