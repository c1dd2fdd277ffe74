// Shared by the tests in headless Chromium (driven by playwright-core, found on NODE_PATH): the
// bound of every wait, the browser, pages that fetch nothing beyond 127.0.0.1, a static server
// there, and the checks the pages share.
"use strict";
const { chromium } = require("playwright-core");
const { execFileSync } = require("child_process");
const fs = require("fs");
const http = require("http");
const path = require("path");

// Every wait's bound, and the driver's own for each of its steps: a minute, far longer than
// anything waited for takes on a busy machine, so that only a fault lets it run out.
const waitMs = 60000;

function fail(message) {
  console.log("FAIL: " + message);
  process.exit(1);
}

// The program's standard output; an exception, with its status and standard error, if it fails.
function run(program, args, options = {}) {
  return execFileSync(program, args, { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"], ...options });
}

// The Chromium of TEXTDECK_CHROMIUM, headless and quiet on the network.
function launchBrowser() {
  const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return chromium.launch({ executablePath: process.env.TEXTDECK_CHROMIUM, args, timeout: waitMs });
}

// A new page (`options` as the driver's newPage takes them) whose errors are pushed onto
// `errors`, and which fetches nothing from the network but the local server.
async function newLocalPage(browser, options, errors) {
  const page = await browser.newPage(options);
  page.setDefaultTimeout(waitMs);
  page.setDefaultNavigationTimeout(waitMs);
  page.on("pageerror", (error) => errors.push(error.message));
  await page.route("**/*", (route) => {
    const url = new URL(route.request().url());
    if (["file:", "data:", "blob:"].includes(url.protocol) || url.hostname === "127.0.0.1") return route.continue();
    return route.abort();
  });
  return page;
}

// Decodes a PNG in the page, as the browser decodes any image, into window[variable] (its RGBA):
// the pixels stay in the page, which compares them.
async function decodeInPage(page, png, variable) {
  await page.evaluate(async ([base64, variable]) => {
    const image = new Image();
    image.src = "data:image/png;base64," + base64;
    await image.decode();
    const canvas = document.createElement("canvas");
    [canvas.width, canvas.height] = [image.width, image.height];
    canvas.getContext("2d").drawImage(image, 0, 0);
    window[variable] = canvas.getContext("2d").getImageData(0, 0, image.width, image.height).data;
  }, [png.toString("base64"), variable]);
}

// A static server of `directory` under `prefix` on 127.0.0.1 that notes every path asked for:
// { server, port, url (of the prefix), asked }.
function startServer(directory, prefix = "/") {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".png": "image/png" };
  const asked = [];
  const server = http.createServer((request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    asked.push(wanted);
    const file = path.join(directory, path.normalize(wanted.slice(prefix.length)));
    if (!wanted.startsWith(prefix) || !file.startsWith(directory) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404, { "Content-Type": "text/plain" });
      response.end("not found");
      return;
    }
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => {
    const port = server.address().port;
    resolve({ server, port, url: `http://127.0.0.1:${port}${prefix}`, asked });
  }));
}

// The axe-core checks of the page as it is: every violation, by rule and the elements it names.
async function accessibilityViolations(page) {
  await page.addScriptTag({ content: fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8") });
  return page.evaluate(async () => {
    const result = await axe.run(document);
    return result.violations.map((violation) => violation.id + ": " + violation.nodes.map((node) => node.target).join(", "));
  });
}

module.exports = { waitMs, fail, run, launchBrowser, newLocalPage, decodeInPage, startServer, accessibilityViolations };
