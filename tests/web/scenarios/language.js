// The page in the browser's language (Chromium started with --lang): its own texts and <html lang>
// from the site's translations, chosen by navigator.languages as the program chooses, with the
// tests' small German and Portuguese catalogues (tests/packaging/fixtures) in place of po/; the
// site as built, whose language is the browser's when the site has its catalogue; and the language
// the program speaks, the browser's when the build has its catalogue (po/<lang>.po), else English.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const P = require("../lib/program.js");

const ROOT = path.join(__dirname, "..", "..", "..");
const SOURCES = path.join(ROOT, "platform", "web", "site");

// pintaloo-texts.js as the build writes it, from the fixture catalogues.
function fixtureTexts() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pintaloo-texts-"));
  try {
    execFileSync("python3", [path.join(ROOT, "packaging", "site_texts.py"), path.join(SOURCES, "pintaloo-texts.js"),
                             path.join(SOURCES, "index.html.in"), path.join(SOURCES, "manifest.webmanifest.in"),
                             path.join(ROOT, "tests", "packaging", "fixtures"), path.join(dir, "texts.js"),
                             path.join(dir, "description.json")]);
    return fs.readFileSync(path.join(dir, "texts.js"), "utf8");
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function visit(opts, lib, lang, texts) {
  const { server, url } = await lib.startServer(opts.site);
  // Headless Chromium takes the languages it asks for from --accept-lang; --lang is the UI's.
  const browser = await lib.launch({ args: [`--lang=${lang}`, `--accept-lang=${lang}`] });
  try {
    const page = await browser.newPage();
    if (texts) {
      await page.setRequestInterception(true);
      page.on("request", (request) => {
        if (/\/assets\/pintaloo-texts\.[0-9a-f]+\.js$/.test(request.url()))
          request.respond({ status: 200, contentType: "text/javascript; charset=utf-8", body: texts });
        else request.continue();
      });
    }
    await page.goto(url);
    await P.waitForIntro(page);
    return await page.evaluate(() => ({
      languages: navigator.languages.slice(),
      lang: document.documentElement.lang,
      turn: document.querySelector("#turn p").textContent,
      loading: document.getElementById("loading").getAttribute("aria-label"),
      screen: document.getElementById("screen").getAttribute("aria-label"),
      closed: window.PintalooTexts.text("closed"),
      translated: Object.keys(window.PINTALOO_TRANSLATIONS || {}),
      german: (window.PINTALOO_TRANSLATIONS || {}).de || {},
      program: (() => {
        const heap = Module.HEAPU8;
        let code = "";
        for (let at = Module._pintaloo_program_language(); heap[at]; ++at) code += String.fromCharCode(heap[at]);
        return code;
      })(),
    }));
  } finally {
    await browser.close();
    server.close();
  }
}

const ENGLISH = {
  turn: "Turn the phone on its side to colour.",
  loading: "Pintaloo is loading",
  screen: "Pintaloo, a colouring page to fill with a tap",
  closed: "Pintaloo has closed. Tap to colour again.",
};

// The language the program speaks for a browser's language: its catalogue's, or English.
function programLanguage(lang) {
  const language = lang.slice(0, 2);
  return language !== "en" && fs.existsSync(path.join(ROOT, "po", `${language}.po`)) ? language : "en";
}

function expect(got, want, what) {
  for (const [key, value] of Object.entries(want)) {
    if (got[key] !== value) throw new Error(`${what}: ${key} is "${got[key]}", not "${value}" (languages ${got.languages})`);
  }
}

module.exports = {
  async pageSpeaksTheBrowsersLanguage(opts, lib) {
    const texts = fixtureTexts();
    // --lang | the page's lang | its texts (the fixture has no translation of the others)
    const cases = [
      ["de", "de", { turn: "Dreh das Handy zur Seite, dann kannst du malen.", loading: "Pintaloo lädt" }],
      ["de-AT", "de", { turn: "Dreh das Handy zur Seite, dann kannst du malen." }],
      ["pt-BR", "pt", { loading: "O Pintaloo está a carregar", turn: ENGLISH.turn }],
      ["fr", "en", { turn: ENGLISH.turn, loading: ENGLISH.loading }],
    ];
    for (const [lang, want, shown] of cases) {
      const got = await visit(opts, lib, lang, texts);
      if (!got.languages.length || !got.languages[0].toLowerCase().startsWith(lang.slice(0, 2)))
        throw new Error(`Chromium with --lang=${lang} asks for ${got.languages}`);
      expect(got, { lang: want, screen: ENGLISH.screen, closed: ENGLISH.closed, program: programLanguage(lang), ...shown },
             `--lang=${lang}`);
    }
  },

  async builtSiteSpeaksItsCatalogues(opts, lib) {
    const got = await visit(opts, lib, "de");
    if (got.program !== programLanguage("de")) throw new Error(`with --lang=de the program speaks ${got.program}`);
    if (got.translated.includes("de")) {
      // Each text in German where the site's catalogue has it.
      const german = Object.fromEntries(Object.entries(ENGLISH).map(([key, text]) => [key, got.german[text] || text]));
      expect(got, { lang: "de", ...german }, "the site with German");
      if (Object.values(german).some((text, i) => text === Object.values(ENGLISH)[i]))
        throw new Error(`the site's German lacks some of the page's texts: ${JSON.stringify(german)}`);
    } else {
      expect(got, { lang: "en", ...ENGLISH }, "a site without German");
    }
  },
};
