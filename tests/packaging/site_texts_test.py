"""packaging/site_texts.py: the page's texts with each catalogue's translations of them, the
manifest's description by language, and the English of the page and manifest held to the texts'."""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SITE = os.path.join(ROOT, "platform", "web", "site")
SCRIPT = os.path.join(ROOT, "packaging", "site_texts.py")


class SiteTexts(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.js = os.path.join(self.dir, "pintaloo-texts.js")
        self.manifest = os.path.join(self.dir, "description.json")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def run_with(self, po_dir=os.path.join(HERE, "fixtures"), texts=None, page=None, manifest=None):
        def source(name, replace):
            path = os.path.join(SITE, name)
            if replace is None:
                return path
            with open(path, encoding="utf-8") as f:
                text = f.read()
            old, new = replace
            self.assertIn(old, text)
            changed = os.path.join(self.dir, name)
            with open(changed, "w", encoding="utf-8") as f:
                f.write(text.replace(old, new))
            return changed
        return subprocess.run([sys.executable, SCRIPT, source("pintaloo-texts.js", texts),
                               source("index.html.in", page), source("manifest.webmanifest.in", manifest),
                               po_dir, self.js, self.manifest], capture_output=True, text=True)

    def translations(self):
        with open(self.js, encoding="utf-8") as f:
            first = f.read().split("\n")[2]
        return json.loads(re.fullmatch(r"window\.PINTALOO_TRANSLATIONS = (.*);", first).group(1))

    def test_each_catalogue_with_the_page_texts_it_translates(self):
        result = self.run_with()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.translations(), {
            "de": {"A colouring program for young children": "Ein Malprogramm für kleine Kinder",
                   "Pintaloo is loading": "Pintaloo lädt",
                   "Turn the phone on its side to colour.": "Dreh das Handy zur Seite, dann kannst du malen."},
            "pt": {"Pintaloo is loading": "O Pintaloo está a carregar"},
        })
        with open(self.manifest, encoding="utf-8") as f:
            self.assertEqual(json.load(f), {"de": "Ein Malprogramm für kleine Kinder"})
        with open(self.js, encoding="utf-8") as f, open(os.path.join(SITE, "pintaloo-texts.js"), encoding="utf-8") as g:
            self.assertTrue(f.read().endswith(g.read()), "the page's script is not the source after the translations")

    def test_without_catalogues_only_english(self):
        self.assertEqual(self.run_with(po_dir=os.path.join(self.dir, "none")).returncode, 0)
        self.assertEqual(self.translations(), {})
        with open(self.manifest, encoding="utf-8") as f:
            self.assertEqual(json.load(f), {})

    def test_english_that_is_not_the_texts_is_refused(self):
        cases = [
            ("the page's text differs", dict(page=('colour.</p>', 'color.</p>')), "turn"),
            ("the page's label differs", dict(page=('aria-label="Pintaloo is loading"', 'aria-label="Loading"')), "loading"),
            ("the page names an unknown text", dict(page=('data-text="turn"', 'data-text="rotate"')), "rotate"),
            ("the manifest's description differs", dict(manifest=("for young children", "for children")), "description"),
            ("a text split over two lines", dict(texts=('turn: TrNoop("Turn the phone', 'turn: TrNoop("Turn the phone" +\n"')), "pintaloo-texts.js"),
            ("a key twice", dict(texts=('screen: TrNoop(', 'turn: TrNoop(')), "twice"),
        ]
        for what, change, said in cases:
            with self.subTest(what):
                result = self.run_with(**change)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(said, result.stderr)


if __name__ == "__main__":
    unittest.main()
