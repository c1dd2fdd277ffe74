// The pages of textdeck-make web in headless Chromium (driven by playwright-core): the page that
// e2e_presentation's presentation makes, opened from a file URL and from a static server on
// 127.0.0.1, shows the pictures that textdeck-make snapshot writes for the same keys, pixel for
// pixel; B and T in a viewer download the exports that the native player writes, by their names;
// an on-screen key types, Ctrl+C breaks, "Start again" restarts; quitting and an error stop show
// the status under the canvas. The text for screen readers is the screen's; axe-core finds
// nothing wrong. The demo's page plays every one of its screens as their snapshots show them, in
// a page of under 1.5 MB. The web player of textdeck-make web --player plays two presentations
// on one embedding page, each its own, keys going to the focused one only, from a server (asked
// for nothing but its files and the presentations) and from a file URL; the JavaScript call plays
// a third; the end events carry the status. Every wait is bounded; nothing is fetched beyond
// 127.0.0.1.
//
// usage: node web_e2e_test.js TEXTDECK-MAKE E2E-PRESENTATION DEMO.DAT WORK-DIRECTORY
"use strict";
const fs = require("fs");
const path = require("path");
// Each wait is bounded by waitMs, within which the demo's auto-scroll plays out in real time.
const {
  waitMs, fail, run, launchBrowser, newLocalPage, decodeInPage, startServer, accessibilityViolations,
} = require("./browser_test.js");

const [make, presentation, demo, work] = process.argv.slice(2);

// The PNG of textdeck-make snapshot FILE --keys KEYS.
function snapshot(file, keys) {
  const png = path.join(work, "expected.png");
  run(make, ["snapshot", file, "--keys", keys.join(" "), "-o", png]);
  return fs.readFileSync(png);
}

// The keys of textdeck-make snapshot, as the browser names them.
const browserKeys = { Enter: "Enter", Down: "ArrowDown", Up: "ArrowUp", PgDn: "PageDown", Esc: "Escape", End: "End" };

// Polls the canvas until it shows the picture of the PNG `expected`, for a picture that fades in
// or blinks; the page decodes the PNG once (a decoder of its own, not ours) and compares in
// place. `randomCells` ([column, row], from 1) are cells drawn in a random foreground, new at
// each showing: there the page must show the snapshot's glyph on the snapshot's background, in
// any foreground (one that may be the background's colour, in the page or in the snapshot,
// hiding the glyph).
async function waitForPicture(page, expected, what, randomCells = [], player = "#player") {
  await decodeInPage(page, expected, "expectedPicture");
  await page.evaluate((cells) => { window.randomCells = cells; }, randomCells);
  const differing = () =>
    page.evaluate((player) => {
      const canvas = document.querySelector(player + " .textdeck-screen");
      const rgba = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      const expected = window.expectedPicture;
      if (rgba.length !== expected.length) return -1;
      const [cellWidth, cellHeight] = [canvas.width / 80, canvas.height / 25];
      // A random cell's pairs of colours, the snapshot's and the page's at the same pixel.
      const randomCell = new Map();
      for (const [column, row] of window.randomCells) randomCell.set((row - 1) * 80 + column - 1, []);
      const colour = (picture, i) => (picture[i] << 16) | (picture[i + 1] << 8) | picture[i + 2];
      let count = 0;
      for (let i = 0; i < rgba.length; i += 4) {
        const pixel = i / 4;
        const cell = Math.floor(pixel / canvas.width / cellHeight) * 80 + Math.floor((pixel % canvas.width) / cellWidth);
        const pairs = randomCell.get(cell);
        if (pairs) {
          pairs.push([colour(expected, i), colour(rgba, i)]);
        } else if (rgba[i] !== expected[i] || rgba[i + 1] !== expected[i + 1] || rgba[i + 2] !== expected[i + 2]) {
          count++;
        }
      }
      // The same glyph: the colours of one picture are a function of the other's (either way,
      // where one foreground hides in the background), and one colour, the background, is shared.
      const isFunction = (pairs, from, to) => {
        const map = new Map();
        for (const pair of pairs) {
          if (!map.has(pair[from])) map.set(pair[from], pair[to]);
          else if (map.get(pair[from]) !== pair[to]) return false;
        }
        return true;
      };
      for (const pairs of randomCell.values()) {
        const same = (isFunction(pairs, 0, 1) || isFunction(pairs, 1, 0)) && pairs.some(([a, b]) => a === b);
        if (!same) count += pairs.length;
      }
      return count;
    }, player);
  const deadline = Date.now() + waitMs;
  let count = -1;
  while (Date.now() < deadline) {
    count = await differing();
    if (count === 0) return;
    await page.waitForTimeout(20);
  }
  fail(`the page does not show ${what}: ${count < 0 ? "the canvas is not the snapshot's size" : count + " pixels differ"}`);
}

// The page at url once its players (by selector) have shown their first frames.
async function openPage(browser, url, players = ["#player"]) {
  const errors = [];
  const page = await newLocalPage(browser, { acceptDownloads: true, viewport: { width: 1600, height: 1000 } }, errors);
  await page.goto(url);
  for (const player of players) await waitForFirstFrame(page, player);
  if (errors.length > 0) fail("the page reported: " + errors.join("; "));
  return page;
}

async function waitForFirstFrame(page, player) {
  await page.waitForFunction((player) => document.querySelector(player).dataset.textdeckFirstFrame !== undefined,
                             player, { timeout: waitMs });
}

async function press(page, keys) {
  for (const key of keys) await page.keyboard.press(browserKeys[key] || key);
}

// Presses the keys of each step, comparing the picture after it with the snapshot of every key
// pressed since the start (`before`, then the steps).
async function playSteps(page, file, steps, label, before = [], player = "#player") {
  const pressed = [...before];
  for (const [keys, what, randomCells] of steps) {
    await press(page, keys);
    pressed.push(...keys);
    await waitForPicture(page, snapshot(file, pressed), `${what} (${label})`, randomCells, player);
  }
}

// The export with `extension` that the native player makes from a copy of `file` after `keys`:
// its name and bytes.
function exportedBy(file, keys, extension) {
  const directory = fs.mkdtempSync(path.join(work, "native-"));
  const copy = path.join(directory, path.basename(file));
  fs.copyFileSync(file, copy);
  run(make, ["snapshot", copy, "--keys", keys.join(" "), "-o", path.join(work, "export.png")]);
  const made = fs.readdirSync(directory).filter((name) => name.endsWith(extension));
  if (made.length !== 1) fail(`the native player made ${JSON.stringify(made)} of ${extension}`);
  return { name: made[0], bytes: fs.readFileSync(path.join(directory, made[0])) };
}

async function expectDownload(page, key, expected) {
  const [download] = await Promise.all([page.waitForEvent("download", { timeout: waitMs }), press(page, [key])]);
  if (download.suggestedFilename() !== expected.name) {
    fail(`${key} downloads ${download.suggestedFilename()}, not ${expected.name}`);
  }
  if (!fs.readFileSync(await download.path()).equals(expected.bytes)) fail(`${key}'s download differs from the export`);
}

// How the player ended: its status, what it says, whether that shows, whether the on-screen
// keys still show and whether "Start again" has the focus.
async function waitForEnd(page, player = "#player") {
  await page.waitForFunction((player) => document.querySelector(player).dataset.textdeckEnded !== undefined, player,
                             { timeout: waitMs });
  return page.evaluate((player) => {
    const box = document.querySelector(player);
    return {
      status: Number(box.dataset.textdeckEnded),
      text: box.querySelector(".textdeck-status-text").textContent,
      visible: !box.querySelector(".textdeck-status").hidden,
      keys: !box.querySelector(".textdeck-keys").hidden,
      againFocused: document.activeElement === box.querySelector(".textdeck-again"),
    };
  }, player);
}

async function expectAccessible(page, what) {
  const violations = await accessibilityViolations(page);
  if (violations.length > 0) fail(`axe-core finds on ${what}: ${violations.join("; ")}`);
}

// Waits for the element to say what went wrong, in text on the page.
async function waitForProblem(page, player, wanted) {
  const deadline = Date.now() + waitMs;
  let said = "";
  while (Date.now() < deadline) {
    said = await page.evaluate((player) => {
      const problem = document.querySelector(player + " .textdeck-problem[role=alert]");
      return problem ? problem.textContent : "";
    }, player);
    if (wanted.test(said)) return;
    await page.waitForTimeout(20);
  }
  fail(`${player} does not say ${wanted}: "${said}"`);
}

// The player's text for screen readers, a row a line, and the selected item it announced.
function screenText(page, player) {
  return page.evaluate((player) => {
    const box = document.querySelector(player);
    return {
      rows: [...box.querySelectorAll(".textdeck-text > div")].map((row) => row.textContent),
      selected: box.querySelector(".textdeck-selected").textContent,
    };
  }, player);
}

async function waitForText(page, player, wanted, what) {
  const deadline = Date.now() + waitMs;
  let text = null;
  while (Date.now() < deadline) {
    text = await screenText(page, player);
    if (wanted(text)) return text;
    await page.waitForTimeout(20);
  }
  fail(`the screen's text is not ${what}: ${JSON.stringify(text)}`);
}

// The rows of the screen after `keys`, as the native player sees them: its export of the screen
// (B), printed by textdeck-make text through the project's code page 437 table, each row without
// its trailing blanks; the first 25 rows, the page a short screen shows.
function nativeRows(file, keys) {
  const exported = exportedBy(file, [...keys, "b"], ".bin");
  const bin = path.join(work, exported.name);
  fs.writeFileSync(bin, exported.bytes);
  const lines = run(make, ["text", bin]).split("\n").map((line) => line.replace(/ +$/, ""));
  return lines.slice(0, 25);
}

// The player directory, an embedding page with two presentations, a missing one and room for one
// played by the JavaScript call; from a file URL the presentations come from their .js files.
function writeSite(directory, kalto, demoDeck) {
  fs.mkdirSync(path.join(directory, "decks"), { recursive: true });
  run(make, ["web", "--player", directory]);
  fs.copyFileSync(kalto, path.join(directory, "KALTO.DAT"));
  fs.copyFileSync(demoDeck, path.join(directory, "decks", "the demo.dat"));
  // The form the gallery writes (tools/web_player.h's presentation_script).
  for (const [file, name] of [["KALTO.DAT", "KALTO.DAT"], ["decks/the demo.dat", "the demo.dat"]]) {
    const bytes = fs.readFileSync(path.join(directory, file)).toString("base64");
    fs.writeFileSync(path.join(directory, file + ".js"), `textdeck.supply(${JSON.stringify(name)}, "${bytes}");\n`);
  }
  fs.writeFileSync(path.join(directory, "index.html"), `<!DOCTYPE html>
<html lang="en">
<head><meta charset="utf-8"><title>Two presentations</title><script src="textdeck.js"></script></head>
<body>
<main>
<h1>Two presentations</h1>
<textdeck-player id="one" src="KALTO.DAT" deck-title="Kalto"></textdeck-player>
<textdeck-player id="two" src="decks/the%20demo.dat" name="DEMO.DAT" deck-title="The demo" scaling="4:3" keys="off"></textdeck-player>
<textdeck-player id="missing" src="MISSING.DAT"></textdeck-player>
<textdeck-player id="long" src="KALTO.DAT" name="a-name-far-too-long.DAT"></textdeck-player>
<div id="three"></div>
</main>
</body>
</html>
`);
}

(async () => {
  const browser = await launchBrowser();
  const servers = [];
  try {
    // --- The small presentation from a file URL: screens, an export, the end --------------
    const session = path.join(work, "session");
    fs.mkdirSync(session);
    const deck = path.join(session, "KALTO.DAT");
    run(presentation, [deck]);
    const html = path.join(session, "kalto.html");
    run(make, ["web", deck, "-o", html, "--title", "Kalto & co"]);

    let page = await openPage(browser, "file://" + html);
    if ((await page.title()) !== "Kalto & co") fail("the page's title is " + (await page.title()));
    const focused = await page.evaluate(() => document.activeElement && document.activeElement.className);
    if (focused !== "textdeck-screen") fail("the canvas does not have the focus, " + focused + " has");
    await playSteps(page, deck, [
      [[], "the intro"],
      [["Enter"], "the main menu"],
      [["Enter"], "the long screen"],
    ], "file URL");
    // The text for screen readers is the screen's, as the native player exports it.
    const longScreen = nativeRows(deck, ["Enter", "Enter"]);
    await waitForText(page, "#player", (text) => JSON.stringify(text.rows) === JSON.stringify(longScreen),
                      "the long screen's: " + JSON.stringify(longScreen));
    await expectAccessible(page, "the page of textdeck-make web");
    await playSteps(page, deck, [[["PgDn"], "the long screen a page on"]], "file URL", ["Enter", "Enter"]);

    // B, then T, in the viewer: each download is the native player's export, name and bytes.
    const toExport = ["Enter", "Enter", "PgDn", "b"];
    await expectDownload(page, "b", exportedBy(deck, toExport, ".bin"));
    toExport.push("t");
    await expectDownload(page, "t", exportedBy(deck, toExport, ".txt"));

    await playSteps(page, deck, [
      [["Esc"], "the main menu again"],
      [["Down"], "the sub-menu item"],
      [["Down", "Enter"], "the exit screen"],
    ], "file URL, after the exports", toExport);
    await press(page, ["Esc"]);
    const ended = await waitForEnd(page);
    if (ended.status !== 0 || !ended.visible || !/ended/.test(ended.text) || ended.keys || !ended.againFocused) {
      fail("after quitting the page says " + JSON.stringify(ended));
    }
    await page.close();

    // --- The same page from a static server -------------------------------------------------
    const started = await startServer(session);
    servers.push(started.server);
    page = await openPage(browser, `http://127.0.0.1:${started.port}/kalto.html`);
    await playSteps(page, deck, [[[], "the intro"]], "server");
    // An on-screen key types as the keyboard does; Ctrl+C on the canvas is the break; "Start
    // again" plays the presentation from its start.
    await page.click('#player button[data-key="Enter"]');
    await waitForPicture(page, snapshot(deck, ["Enter"]), "the main menu (server, the on-screen Enter)");
    await page.keyboard.press("Control+c");
    const interrupted = await waitForEnd(page);
    if (interrupted.status !== 255 || !interrupted.visible) fail("after Ctrl+C the page says " + JSON.stringify(interrupted));
    await page.click("#player .textdeck-again");
    await waitForFirstFrame(page, "#player");
    await waitForPicture(page, snapshot(deck, []), "the intro (server, started again)");
    if (!(await page.evaluate(() => document.querySelector("#player .textdeck-status").hidden))) {
      fail("the status stays after a new start");
    }
    await press(page, ["Enter"]);
    await waitForPicture(page, snapshot(deck, ["Enter"]), "the main menu (server, started again)");
    await page.close();

    // --- An error stop: a truncated presentation -------------------------------------------
    const broken = path.join(work, "broken");
    fs.mkdirSync(broken);
    const cut = path.join(broken, "CUT.DAT");
    fs.writeFileSync(cut, fs.readFileSync(deck).subarray(0, 300));
    let stop = null;
    try {
      run(make, ["snapshot", cut, "-o", path.join(work, "cut.png")]);
    } catch (error) {
      stop = /stopped with status (\d+): (.*)/.exec(String(error.stderr));
    }
    if (!stop) fail("the truncated presentation does not stop natively");
    run(make, ["web", cut, "-o", path.join(broken, "cut.html")]);
    page = await openPage(browser, "file://" + path.join(broken, "cut.html"));
    const stopped = await waitForEnd(page);
    if (stopped.status !== Number(stop[1]) || !stopped.text.includes(stop[2].trim()) || !stopped.visible) {
      fail(`the error stop shows ${JSON.stringify(stopped)}, not status ${stop[1]} and "${stop[2]}"`);
    }
    await page.close();

    // --- The demo, screen for screen ---------------------------------------------------------
    const demoDirectory = path.join(work, "demo");
    fs.mkdirSync(demoDirectory);
    const demoDeck = path.join(demoDirectory, "DEMO.DAT");
    fs.copyFileSync(demo, demoDeck);
    const demoPage = path.join(demoDirectory, "demo.html");
    run(make, ["web", demoDeck, "-o", demoPage]);
    // Every screen, each long one also at its last page. A route ends at an auto-scroll: keys
    // that a snapshot types ahead would cut the scroll short, where the page has played it out.
    const mainMenuSuns = [[31, 15], [32, 15]];  // "|RF☼|RF☼" after the Showcase label
    const pipeCodesDiamonds = [[4, 2], [17, 2]];  // the title's "|RF♦ ... |RF♦"
    const demoRoutes = [
      ["main menu", [
        [[], "the demo's intro"],
        [["Enter"], "the demo's main menu", mainMenuSuns],
        [["Enter"], "the demo's About screen"],
        [["End"], "the end of the About screen"],
        [["Esc", "Down", "Enter"], "the demo's Keys screen"],
        [["End"], "the end of the Keys screen"],
        [["Esc"], "the main menu on Keys", mainMenuSuns],
        [["Down", "Enter"], "the demo's showcase menu"],
        [["Down", "Enter"], "the framed screen"],
        [["End"], "the end of the framed screen"],
        [["Esc", "Down", "Enter"], "the fade-to-black screen"],
        [["Esc"], "the showcase menu after the fade"],
        [["Down", "Enter"], "the all-at-once screen played out"],
      ]],
      ["reference", [
        [["Enter", "Down", "Down", "Down", "Enter"], "the demo's reference menu"],
        [["Enter"], "the colour chart"],
        [["End"], "the end of the colour chart"],
        [["Esc", "Down", "Enter"], "the glyph table"],
        [["End"], "the end of the glyph table"],
        [["Esc", "Down", "Enter"], "the pipe-codes screen", pipeCodesDiamonds],
        [["End"], "the end of the pipe-codes screen", pipeCodesDiamonds],
        [["Esc", "Down", "Enter"], "the main menu, back from the reference menu", mainMenuSuns],
        [["Esc"], "the demo's exit screen"],
      ]],
      ["auto-scroll", [[["Enter", "Down", "Down", "Enter", "Enter"], "the auto-scroll played out"]]],
    ];
    for (const [route, steps] of demoRoutes) {
      page = await openPage(browser, "file://" + demoPage);
      await playSteps(page, demoDeck, steps, "demo, " + route);
      await page.close();
    }
    // --- The web player on an embedding page, from a server and from a file URL -------------
    const site = path.join(work, "site");
    writeSite(site, deck, demoDeck);
    const served = await startServer(site);
    servers.push(served.server);
    page = await openPage(browser, `http://127.0.0.1:${served.port}/index.html`, ["#one", "#two"]);
    await waitForPicture(page, snapshot(deck, []), "Kalto's intro (embedded)", [], "#one");
    await waitForPicture(page, snapshot(demoDeck, []), "the demo's intro (embedded)", [], "#two");
    await waitForProblem(page, "#missing", /^textdeck: cannot load MISSING\.DAT: the server answered 404/);
    await waitForProblem(page, "#long", /"a-name-far-too-long\.DAT" is 23 bytes long; a player holds at most 20/);
    // scaling="4:3" gives the canvas a monitor's shape; keys="off" shows no keys.
    const shape = await page.evaluate(() => {
      const canvas = document.querySelector("#two .textdeck-screen");
      return [canvas.clientWidth, canvas.clientHeight, document.querySelector("#two .textdeck-keys").hidden];
    });
    if (Math.abs(shape[0] * 3 - shape[1] * 4) > 4 || !shape[2]) fail("the demo's player is shaped " + JSON.stringify(shape));
    // Keys go to the player that has the focus, and only to it.
    await page.focus("#one .textdeck-screen");
    await playSteps(page, deck, [[["Enter"], "Kalto's main menu"]], "embedded", [], "#one");
    await waitForPicture(page, snapshot(demoDeck, []), "the demo's intro, after keys pressed in Kalto", [], "#two");
    await page.focus("#two .textdeck-screen");
    await playSteps(page, demoDeck, [[["Enter"], "the demo's main menu", mainMenuSuns]], "embedded", [], "#two");
    await waitForPicture(page, snapshot(deck, ["Enter"]), "Kalto's main menu, after keys pressed in the demo", [], "#one");
    // Moving through the demo's menu announces the item selected.
    // One case written out: a middle dot and box-drawing characters of the demo's menu.
    const menuText = await screenText(page, "#two");
    if (!menuText.rows[0].startsWith(" textdeck \u00b7 demo presentation") ||
        !menuText.rows[8].startsWith("\u2591\u2591\u2554\u2550\u2561 Main menu \u255e\u2550")) {
      fail("the demo's menu reads " + JSON.stringify(menuText.rows.slice(0, 9)));
    }
    await press(page, ["Down"]);
    await waitForText(page, "#two", (text) => text.selected === "\u25ba Keys", "the demo's Keys item announced");
    await expectAccessible(page, "the embedding page");
    // Quitting Kalto ends it alone, with the event.
    await page.evaluate(() => {
      window.ends = [];
      document.addEventListener("textdeck-end", (event) => window.ends.push([event.target.id, event.detail.status]));
    });
    await page.focus("#one .textdeck-screen");
    await playSteps(page, deck, [[["Esc"], "Kalto's exit screen"]], "embedded", ["Enter"], "#one");
    await press(page, ["Esc"]);
    const quit = await waitForEnd(page, "#one");
    if (quit.status !== 0 || quit.keys || !quit.againFocused) fail("after quitting Kalto its player says " + JSON.stringify(quit));
    const ends = await page.evaluate(() => window.ends);
    if (JSON.stringify(ends) !== JSON.stringify([["one", 0]])) fail("the end events are " + JSON.stringify(ends));
    // The JavaScript call plays a presentation held in memory; its handle tells of the end.
    await page.evaluate(async () => {
      const bytes = new Uint8Array(await (await fetch("KALTO.DAT")).arrayBuffer());
      const handle = textdeck.play(document.getElementById("three"), bytes, { name: "KALTO.DAT", title: "Kalto by a call" });
      handle.addEventListener("textdeck-end", (event) => (window.callEnded = event.detail));
    });
    await waitForFirstFrame(page, "#three");
    await waitForPicture(page, snapshot(deck, []), "Kalto's intro (the JavaScript call)", [], "#three");
    await page.focus("#three .textdeck-screen");
    await page.keyboard.press("Control+c");
    await page.waitForFunction(() => window.callEnded !== undefined, null, { timeout: waitMs });
    const callEnded = await page.evaluate(() => window.callEnded);
    if (callEnded.status !== 255) fail("the call's end event says " + JSON.stringify(callEnded));
    await waitForPicture(page, snapshot(demoDeck, ["Enter", "Down"]), "the demo's menu, on Keys, after the others ended",
                         mainMenuSuns, "#two");
    // Nothing was asked of the server but the player's own files and the presentations.
    const asked = [...new Set(served.asked)].filter((wanted) => wanted !== "/favicon.ico").sort();
    const allowed = ["/KALTO.DAT", "/MISSING.DAT", "/decks/the demo.dat", "/index.html", "/textdeck.js", "/textdeck.wasm"];
    if (JSON.stringify(asked) !== JSON.stringify(allowed)) fail("the embedding page asked for " + JSON.stringify(asked));
    await page.close();

    // From a file URL the program comes from textdeck.wasm.js, the presentations from their .js.
    page = await openPage(browser, "file://" + path.join(site, "index.html"), ["#one", "#two"]);
    await waitForPicture(page, snapshot(deck, []), "Kalto's intro (embedded, file URL)", [], "#one");
    await waitForPicture(page, snapshot(demoDeck, []), "the demo's intro (embedded, file URL)", [], "#two");
    await page.focus("#one .textdeck-screen");
    await playSteps(page, deck, [[["Enter"], "Kalto's main menu"]], "embedded, file URL", [], "#one");
    await waitForProblem(page, "#missing", /MISSING\.DAT\.js, which would carry it, is missing/);
    await page.close();

    // The size goal of a page: the player and the demo in well under 1.5 MB.
    if (fs.statSync(demoPage).size >= 1.5e6) fail(`the demo's page is ${fs.statSync(demoPage).size} bytes`);
    // The figures of docs/design.md: sizes, and the median time from navigation to the first frame.
    const firstFrame = async (url, player) => {
      const times = [];
      for (let n = 0; n < 7; n++) {
        const opened = await openPage(browser, url, [player]);
        times.push(await opened.evaluate((player) => Number(document.querySelector(player).dataset.textdeckFirstFrame), player));
        await opened.close();
      }
      return times.sort((a, b) => a - b)[3].toFixed(0);
    };
    const size = (file) => fs.statSync(file).size;
    console.log(`the demo's page: ${size(demoPage)} bytes, first frame after ${await firstFrame("file://" + demoPage, "#player")} ms`);
    console.log(`textdeck.js ${size(path.join(site, "textdeck.js"))} bytes, textdeck.wasm ${size(path.join(site, "textdeck.wasm"))}, ` +
                `textdeck.wasm.js ${size(path.join(site, "textdeck.wasm.js"))}; the embedding page's first frame after ` +
                `${await firstFrame(`http://127.0.0.1:${served.port}/index.html`, "#one")} ms`);
    console.log("all web end-to-end checks passed");
  } finally {
    for (const server of servers) server.close();
    await browser.close();
  }
})().catch((error) => fail(error.stack || String(error)));
