"""packaging/desktop_entry.cmake: the catalogues' translations merged into the desktop entry, the
English entry left as it is, untranslated and fuzzy texts left out, a broken catalogue refused."""
import os
import shutil
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
TEMPLATE = os.path.join(ROOT, "resources", "pintaloo.desktop")
HEADER = 'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n'


class DesktopEntry(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.out = os.path.join(self.dir, "out", "pintaloo.desktop")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def merge(self, po_dir):
        return subprocess.run(["cmake", f"-DTEMPLATE={TEMPLATE}", f"-DPO_DIR={po_dir}", f"-DOUT={self.out}",
                               "-P", os.path.join(ROOT, "packaging", "desktop_entry.cmake")],
                              capture_output=True, text=True)

    def po_dir(self, text):
        folder = os.path.join(self.dir, "po")
        os.makedirs(folder)
        with open(os.path.join(folder, "de.po"), "w", encoding="utf-8") as f:
            f.write(HEADER + text)
        return folder

    def entry(self):
        with open(self.out, encoding="utf-8") as f:
            return f.read().splitlines()

    def test_the_translations_beside_the_english(self):
        result = self.merge(os.path.join(HERE, "fixtures"))
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = self.entry()
        with open(TEMPLATE, encoding="utf-8") as f:
            english = f.read().splitlines()
        self.assertEqual([l for l in lines if "[" not in l.split("=", 1)[0] or l.startswith("[Desktop")], english)
        translated = sorted(l for l in lines if "]=" in l)
        # Name has no translation in the fixture, pt none of these texts: no key for them.
        self.assertEqual(translated, ["Comment[de]=Ein Malbuch für kleine Kinder", "GenericName[de]=Malbuch"])
        if shutil.which("desktop-file-validate"):
            valid = subprocess.run(["desktop-file-validate", self.out], capture_output=True, text=True)
            self.assertEqual(valid.returncode, 0, valid.stdout + valid.stderr)

    def test_without_catalogues_the_entry_is_the_template(self):
        self.assertEqual(self.merge(os.path.join(self.dir, "none")).returncode, 0)
        with open(self.out, "rb") as got, open(TEMPLATE, "rb") as want:
            self.assertEqual(got.read(), want.read())

    def test_a_fuzzy_translation_is_left_out(self):
        po = self.po_dir('#, fuzzy\nmsgid "Colouring book"\nmsgstr "Malbuch"\n\n'
                         'msgid "Pintaloo"\nmsgstr "Pintaloo"\n')
        self.assertEqual(self.merge(po).returncode, 0)
        self.assertEqual([l for l in self.entry() if "]=" in l], ["Name[de]=Pintaloo"])

    def test_a_broken_catalogue_fails_the_build(self):
        result = self.merge(self.po_dir('msgid "Colouring book"\nmsgstr "Malbuch\n'))
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("desktop entry", result.stderr)


if __name__ == "__main__":
    unittest.main()
