// The page's choice of language and its texts (platform/web/site/pintaloo-texts.js), in node: the
// browser's preferences against the catalogues there are, as the program chooses, and a document's
// texts and lang in the language chosen.
//   node site_texts_test.js
"use strict";
const assert = require("assert");
const path = require("path");
const { choose, make, ENGLISH } = require(path.join(__dirname, "../../platform/web/site/pintaloo-texts.js"));

const translations = {
  de: { "Pintaloo is loading": "Pintaloo lädt", "Pintaloo has closed. Tap to colour again.": "Pintaloo ist zu." },
  pt_BR: { "Pintaloo is loading": "O Pintaloo está carregando" },
  pt: { "Pintaloo is loading": "O Pintaloo está a carregar" },
  tr: {},
};

let failed = 0;
function check(name, fn) {
  try {
    fn();
    console.log(`ok   ${name}`);
  } catch (err) {
    failed = 1;
    console.log(`FAIL ${name}: ${err.message}`);
  }
}

// navigator.languages | the language the page speaks
const cases = [
  [["de"], "de"],
  [["de-AT", "en"], "de"],
  [["DE-at"], "de"],
  [["pt-BR"], "pt_BR"],
  [["pt-PT"], "pt"],
  [["pt"], "pt"],
  [["fr-FR", "de-CH"], "de"],     // no French: the next preference
  [["en-GB", "de"], "en"],        // English first ends the search
  [["en"], "en"],
  [["fr", "it"], "en"],           // none with a catalogue
  [["tr-TR"], "tr"],              // a catalogue without the page's texts is still the language
  [["de_AT.UTF-8@euro"], "de"],
  [[""], "en"],
  [[], "en"],
  [[undefined], "en"],
];
for (const [preferences, want] of cases) {
  check(`choose ${JSON.stringify(preferences)} -> ${want}`, () => assert.strictEqual(choose(preferences, translations), want));
}

// A document of the page's kind: elements that name their text, as index.html's do.
function fakeDocument() {
  const element = (dataset, attributes = {}) => ({
    dataset, textContent: "English", attributes,
    setAttribute(name, value) { this.attributes[name] = value; },
  });
  const turn = element({ text: "closed" });
  const loading = element({ label: "loading" }, { "aria-label": "Pintaloo is loading" });
  const screen = element({ label: "screen" });
  return {
    documentElement: { lang: "en" }, turn, loading, screen,
    querySelectorAll(selector) {
      return selector === "[data-text]" ? [turn] : selector === "[data-label]" ? [loading, screen] : [];
    },
  };
}

check("apply: the chosen language's texts, the English where it has none, and the lang", () => {
  const texts = make(translations);
  texts.use(texts.choose(["de-AT"]));
  const doc = fakeDocument();
  texts.apply(doc);
  assert.strictEqual(doc.documentElement.lang, "de");
  assert.strictEqual(doc.turn.textContent, "Pintaloo ist zu.");
  assert.strictEqual(doc.loading.attributes["aria-label"], "Pintaloo lädt");
  assert.strictEqual(doc.screen.attributes["aria-label"], ENGLISH.screen);
  assert.strictEqual(texts.text("alreadyOpen"), ENGLISH.alreadyOpen);
});

check("apply: a region's catalogue gives the page a lang with a hyphen", () => {
  const texts = make(translations);
  texts.use(texts.choose(["pt-BR"]));
  const doc = fakeDocument();
  texts.apply(doc);
  assert.strictEqual(doc.documentElement.lang, "pt-BR");
  assert.strictEqual(doc.loading.attributes["aria-label"], "O Pintaloo está carregando");
});

check("use: a language without a catalogue is English; an unknown text is an error", () => {
  const texts = make(translations);
  texts.use("fr");
  assert.strictEqual(texts.language, "en");
  assert.strictEqual(texts.text("loading"), "Pintaloo is loading");
  assert.throws(() => texts.text("nothing"), /no page text nothing/);
});

process.exit(failed);
