// The page's own texts, in English, each marked with TrNoop so that the catalogues (po/) find them
// (xgettext --language=JavaScript --keyword=TrNoop). The build writes the catalogues' translations
// of them in front of this file (packaging/site_texts.py: PINTALOO_TRANSLATIONS, by language, then
// by English text), and the page loads it before its other scripts. The page speaks the first
// language of the browser's (navigator.languages) that has a catalogue, as the program chooses:
// "de-AT" tries de_AT, then de; English, or none with a catalogue, is English. index.html shows the
// English until then; its elements name their text with data-text (the content) or data-label
// (aria-label).
"use strict";

(function (root) {
  function TrNoop(text) {
    return text;
  }
  const ENGLISH = {
    loading: TrNoop("Pintaloo is loading"),
    turn: TrNoop("Turn the phone on its side to colour."),
    screen: TrNoop("Pintaloo, a colouring page to fill with a tap"),
    printHint: TrNoop("Use Pintaloo's Print button to print the page."),
    alreadyOpen: TrNoop("Pintaloo is already open in another tab."),
    cannotLoad: TrNoop("Pintaloo could not load. Check the connection, then reload the page."),
    closed: TrNoop("Pintaloo has closed. Tap to colour again."),
    // The web manifest's description (manifest.webmanifest.in says the same).
    description: TrNoop("A colouring program for young children"),
  };

  // The catalogue names one preference tries: "de-AT" and "de_AT.UTF-8" try de_AT, then de.
  function candidates(preference) {
    const tag = String(preference || "").split(/[.@]/)[0];
    const [language, ...region] = tag.split(/[-_]/);
    if (!language) return [];
    const lower = language.toLowerCase();
    return region.length ? [[lower, ...region.map((r) => r.toUpperCase())].join("_"), lower] : [lower];
  }

  // The first candidate of the first preference with a catalogue in translations, or "en"; a
  // preference for English ends the search.
  function choose(preferences, translations) {
    for (const preference of preferences || []) {
      for (const code of candidates(preference)) {
        if (code === "en" || code.startsWith("en_")) return "en";
        if (Object.prototype.hasOwnProperty.call(translations, code)) return code;
      }
    }
    return "en";
  }

  function make(translations) {
    let language = "en";
    const texts = {
      ENGLISH,
      candidates,
      choose: (preferences) => choose(preferences, translations),
      get language() {
        return language;
      },
      use(code) {
        language = Object.prototype.hasOwnProperty.call(translations, code) ? code : "en";
      },
      // The text in the language in use, or the English where its catalogue has none.
      text(key) {
        const english = ENGLISH[key];
        if (english === undefined) throw new Error(`no page text ${key}`);
        const table = translations[language];
        return (table && table[english]) || english;
      },
      // The document in the language in use: its lang, and every element that names its text.
      apply(document) {
        document.documentElement.lang = language.replace("_", "-");
        for (const element of document.querySelectorAll("[data-text]")) element.textContent = texts.text(element.dataset.text);
        for (const element of document.querySelectorAll("[data-label]"))
          element.setAttribute("aria-label", texts.text(element.dataset.label));
      },
    };
    return texts;
  }

  if (typeof module === "object" && module.exports) {
    module.exports = { ENGLISH, candidates, choose, make };
    return;
  }
  const texts = make(root.PINTALOO_TRANSLATIONS || {});
  const navigator = root.navigator || {};
  texts.use(texts.choose(navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language]));
  texts.apply(root.document);
  root.PintalooTexts = texts;
})(typeof window === "object" ? window : globalThis);
