// The site of textdeck-make site in headless Chromium (driven by playwright-core): a gallery of
// a handful of presentations, some under names that need escaping and encoding, opened from a
// file URL and from a static server on 127.0.0.1 under a path of its own. Its index shows each
// thumbnail as the PNG written (decoded by the browser), under its title, and each link leads to
// a page whose player draws the presentation's first screen as textdeck-make snapshot pictures
// it, pixel for pixel; the page leads back to the index and to the file. axe-core finds nothing
// wrong with the index. Every wait is bounded; nothing is fetched beyond 127.0.0.1.
//
// usage: node site_e2e_test.js TEXTDECK-MAKE E2E-PRESENTATION WORK-DIRECTORY
"use strict";
const fs = require("fs");
const path = require("path");
const { fileURLToPath, pathToFileURL } = require("url");
const {
  waitMs, fail, run, launchBrowser, newLocalPage, decodeInPage, startServer, accessibilityViolations,
} = require("./browser_test.js");

const [make, presentation, work] = process.argv.slice(2);

// The presentations: e2e_presentation's, and textdeck-make new's in variants that differ in a
// label, so that every first screen is its own and a link to the wrong one shows.
function makePresentations(directory) {
  fs.mkdirSync(directory);
  const decks = [path.join(directory, "E2E.DAT")];
  run(presentation, [decks[0]]);
  const names = ["new & <deck>.DAT", "caf\u00e9 #1?.DAT", "100% \"sure\".DAT", "a rather long presentation name.DAT"];
  names.forEach((name, n) => {
    const source = path.join(work, "new" + n);
    run(make, ["new", source]);
    const manifest = path.join(source, "presentation.toml");
    fs.writeFileSync(manifest, fs.readFileSync(manifest, "utf8").replaceAll("About this deck", `About deck No.${n}`));
    decks.push(path.join(directory, name));
    run(make, ["build", manifest, "-o", decks[decks.length - 1]]);
  });
  return decks;
}

// The PNG of what the presentation shows waiting for its first key.
function firstScreen(file) {
  const png = path.join(work, "expected.png");
  run(make, ["snapshot", file, "-o", png]);
  return fs.readFileSync(png);
}

// Polls the player's canvas until it shows the picture of the PNG `expected`: the picture fades
// in, and blinking text comes and goes.
async function waitForPicture(page, expected, what) {
  await decodeInPage(page, expected, "expectedPicture");
  const deadline = Date.now() + waitMs;
  let count = -1;
  while (Date.now() < deadline) {
    count = await page.evaluate(() => {
      const canvas = document.querySelector("textdeck-player .textdeck-screen");
      if (!canvas) return -2;
      const rgba = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      const expected = window.expectedPicture;
      if (rgba.length !== expected.length) return -1;
      let differing = 0;
      for (let i = 0; i < rgba.length; i += 4) {
        if (rgba[i] !== expected[i] || rgba[i + 1] !== expected[i + 1] || rgba[i + 2] !== expected[i + 2]) differing++;
      }
      return differing;
    });
    if (count === 0) return;
    await page.waitForTimeout(20);
  }
  const why = { "-2": "there is no canvas", "-1": "the canvas is not the snapshot's size" }[count];
  fail(`the page does not show ${what}: ${why || count + " pixels differ"}`);
}

async function openPage(browser, url, errors) {
  const page = await newLocalPage(browser, { viewport: { width: 1400, height: 1000 } }, errors);
  await page.goto(url);
  return page;
}

// The index at `base` (the site's address, ending in "/"), and every page it leads to.
async function checkSite(browser, base, site, decks, how) {
  const errors = [];
  const index = await openPage(browser, base + "index.html", errors);
  // The thumbnails load lazily, all of them here, in view: each loads or fails.
  await index.waitForFunction(() => [...document.images].every((image) => image.complete), null, { timeout: waitMs });
  const entries = await index.evaluate(() =>
    [...document.querySelectorAll("ul.gallery li")].map((item) => ({
      title: item.querySelector(".title").textContent,
      href: item.querySelector("a").href,
      image: item.querySelector("img").src,
      loaded: item.querySelector("img").complete && item.querySelector("img").naturalWidth > 0,
    })));
  const names = decks.map((deck) => path.basename(deck));
  if (JSON.stringify(entries.map((entry) => entry.title)) !== JSON.stringify(names)) {
    fail(`the index (${how}) lists ${JSON.stringify(entries.map((entry) => entry.title))}, not ${JSON.stringify(names)}`);
  }
  for (const [n, entry] of entries.entries()) {
    if (!entry.loaded) fail(`the thumbnail of ${names[n]} (${how}) did not load from ${entry.image}`);
    const png = path.join(site, "decks", names[n] + ".png");
    if (base.startsWith("file:")) {
      // A page from the disk may not read an image's pixels back (each file is an origin of its
      // own): the image shown is the file written, at its size.
      if (fileURLToPath(entry.image) !== png) fail(`the index (file URL) shows ${entry.image} for ${names[n]}`);
      const size = await index.evaluate((n) => {
        const image = document.querySelectorAll("ul.gallery img")[n];
        return [image.naturalWidth, image.naturalHeight];
      }, n);
      if (size[0] !== 240 || size[1] !== 133) fail(`the thumbnail of ${names[n]} (file URL) is ${size.join(" x ")}`);
      continue;
    }
    // The image as the index shows it, drawn from the element itself, against the file's.
    await decodeInPage(index, fs.readFileSync(png), "writtenThumbnail");
    const same = await index.evaluate((n) => {
      const image = document.querySelectorAll("ul.gallery img")[n];
      const canvas = document.createElement("canvas");
      [canvas.width, canvas.height] = [image.naturalWidth, image.naturalHeight];
      canvas.getContext("2d").drawImage(image, 0, 0);
      const shown = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      const written = window.writtenThumbnail;
      return shown.length === written.length && shown.every((value, i) => value === written[i]);
    }, n);
    if (!same) fail(`the index (${how}) shows another image than ${names[n]}.png`);
  }
  const violations = await accessibilityViolations(index);
  if (violations.length > 0) fail(`axe-core finds on the index (${how}): ${violations.join("; ")}`);

  for (const [n, entry] of entries.entries()) {
    await index.goto(entry.href);
    await waitForPicture(index, firstScreen(decks[n]), `the first screen of ${names[n]} (${how})`);
    const links = await index.evaluate(() => ({
      back: document.querySelector("nav a").href,
      download: document.querySelector("a[download]").href,
      heading: document.querySelector("h1").textContent,
    }));
    if (links.heading !== names[n]) fail(`the page of ${names[n]} (${how}) is headed ${links.heading}`);
    if (links.back !== base + "index.html") fail(`the page of ${names[n]} (${how}) leads back to ${links.back}`);
    const file = path.join(site, "decks", names[n]);
    if (base.startsWith("file:")) {
      if (fileURLToPath(links.download) !== file) fail(`${names[n]} (${how}) downloads ${links.download}`);
    } else {
      const bytes = await index.evaluate(async (url) => Array.from(new Uint8Array(await (await fetch(url)).arrayBuffer())),
                                         links.download);
      if (!Buffer.from(bytes).equals(fs.readFileSync(file))) fail(`${names[n]}'s download (${how}) is not its file`);
    }
    await index.goBack();
  }
  if (errors.length > 0) fail(`the site (${how}) reported: ${errors.join("; ")}`);
  await index.close();
}

(async () => {
  const decks = makePresentations(path.join(work, "in"));
  const site = path.join(work, "site");
  run(make, ["site", ...decks, "-o", site, "--title", "Decks & <more>"]);
  // A presentation that cannot be read is named, and the others are written all the same.
  const partial = path.join(work, "partial");
  try {
    run(make, ["site", decks[0], path.join(work, "MISSING.DAT"), "-o", partial]);
    fail("a site with a missing presentation ends with status 0");
  } catch (error) {
    if (error.status !== 3 || !/MISSING\.DAT: No such file[^]*1 of 2 presentations were left out/.test(error.stderr)) {
      fail(`a site with a missing presentation ends with status ${error.status}: ${error.stderr}`);
    }
  }
  if (!fs.readFileSync(path.join(partial, "index.html"), "utf8").includes('href="decks/E2E.DAT.html"')) {
    fail("the index of a site with a missing presentation leaves out the others");
  }

  const browser = await launchBrowser();
  let served = null;
  try {
    await checkSite(browser, pathToFileURL(site).href + "/", site, decks, "file URL");
    served = await startServer(site, "/gallery/");
    await checkSite(browser, served.url, site, decks, "server");
    console.log("all site end-to-end checks passed");
  } finally {
    if (served) served.server.close();
    await browser.close();
  }
})().catch((error) => fail(error.stack || String(error)));
