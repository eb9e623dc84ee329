"""packaging/windows/nsis_strings.py: the installer's LangStrings in each language with a catalogue,
the English where a catalogue has no (or a fuzzy) translation, NSIS's escapes, and the faults it
refuses (a placeholder lost in a translation, a language NSIS has no file for, a line it cannot read)."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SCRIPT = os.path.join(ROOT, "packaging", "windows", "nsis_strings.py")
FIXTURES = os.path.join(HERE, "fixtures")
STRINGS_IN = os.path.join(FIXTURES, "installer.nsh.in")

HEADER = 'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n'


def run(*args):
    return subprocess.run([sys.executable, SCRIPT, *args], capture_output=True, text=True)


class Build(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.out = os.path.join(self.dir, "strings.nsh")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def build(self, po_dir, strings_in=STRINGS_IN):
        return run("build", strings_in, po_dir, self.out)

    def po_dir(self, **catalogues):
        folder = os.path.join(self.dir, "po")
        os.makedirs(folder, exist_ok=True)
        for lang, entries in catalogues.items():
            with open(os.path.join(folder, lang + ".po"), "w", encoding="utf-8") as f:
                f.write(HEADER + "".join(f'msgid "{e}"\nmsgstr "{t}"\n\n' for e, t in entries))
        return folder

    def lines(self):
        with open(self.out, "rb") as f:
            data = f.read()
        self.assertTrue(data.startswith(b"\xef\xbb\xbf"), "no byte-order mark: makensis would read the code page")
        return data[3:].decode("utf-8").splitlines()

    def test_each_language_has_every_string_translated_or_english(self):
        result = self.build(FIXTURES)
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = self.lines()
        languages = [l for l in lines if l.startswith("!insertmacro MUI_LANGUAGE")]
        self.assertEqual(languages, ['!insertmacro MUI_LANGUAGE "English"', '!insertmacro MUI_LANGUAGE "German"',
                                     '!insertmacro MUI_LANGUAGE "Portuguese"'])
        cases = [
            ("PINTALOO_START", "ENGLISH", '"Start Pintaloo"'),
            ("PINTALOO_START", "GERMAN", '"Pintaloo $\\"starten$\\""'),
            ("PINTALOO_START", "PORTUGUESE", '"Iniciar o Pintaloo"'),
            ("PINTALOO_SETUP_CAPTION", "GERMAN", '"Pintaloo ${VERSION} einrichten"'),
            # Portuguese has no translation, German only a fuzzy one: the English.
            ("PINTALOO_SETUP_CAPTION", "PORTUGUESE", '"Pintaloo ${VERSION} Setup"'),
            ("PINTALOO_IN_USE_INSTALL", "GERMAN",
             '"$R9 in $INSTDIR is in use. Close the window that uses it, then click Retry to install Pintaloo."'),
        ]
        for name, language, text in cases:
            with self.subTest(name=name, language=language):
                self.assertIn(f"LangString {name} ${{LANG_{language}}} {text}", lines)
        self.assertEqual(sum(l.startswith("LangString ") for l in lines), 3 * 3)

    def test_no_catalogues_is_english_only(self):
        for po_dir in (self.po_dir(), os.path.join(self.dir, "none")):
            with self.subTest(po_dir=po_dir):
                result = self.build(po_dir)
                self.assertEqual(result.returncode, 0, result.stderr)
                lines = self.lines()
                self.assertEqual([l for l in lines if "MUI_LANGUAGE" in l], ['!insertmacro MUI_LANGUAGE "English"'])
                self.assertEqual(sum(l.startswith("LangString ") for l in lines), 3)

    def test_escapes_line_breaks_and_tabs(self):
        po = self.po_dir(de=[("Start Pintaloo", "Pintaloo\\n\\tstarten")])
        self.assertEqual(self.build(po).returncode, 0)
        self.assertIn('LangString PINTALOO_START ${LANG_GERMAN} "Pintaloo$\\n$\\tstarten"', self.lines())

    def test_a_translation_must_keep_the_placeholders(self):
        in_use = "$R9 in $INSTDIR is in use. Close the window that uses it, then click Retry to install Pintaloo."
        cases = [
            ("dropped", "Pintaloo ${VERSION} Setup", "Pintaloo einrichten"),
            ("misspelt", "Pintaloo ${VERSION} Setup", "Pintaloo ${VERSIO} einrichten"),
            ("one of two dropped", in_use, "$R9 wird benutzt."),
            ("one added", "Start Pintaloo", "Pintaloo in $INSTDIR starten"),
        ]
        for what, english, text in cases:
            with self.subTest(what):
                result = self.build(self.po_dir(de=[(english, text)]))
                self.assertNotEqual(result.returncode, 0)
                self.assertIn("po/de.po", result.stderr)
                self.assertIn(english, result.stderr)

    def test_a_language_nsis_has_no_file_for_is_refused(self):
        result = self.build(self.po_dir(eo=[("Start Pintaloo", "Startu Pintaloo")]))
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("eo", result.stderr)

    def test_lines_it_cannot_read_are_refused_with_their_place(self):
        cases = [
            ("no quotes", 3, "LangString PINTALOO_START ${LANG_ENGLISH} Start Pintaloo"),
            ("a quote inside", 3, 'LangString PINTALOO_START ${LANG_ENGLISH} "Start "Pintaloo""'),
            ("another language", 3, 'LangString PINTALOO_START ${LANG_GERMAN} "Start Pintaloo"'),
            ("an NSIS escape", 3, 'LangString PINTALOO_START ${LANG_ENGLISH} "Start$\\nPintaloo"'),
            ("a name twice", 4, 'LangString PINTALOO_START ${LANG_ENGLISH} "Start"\n'
                                'LangString PINTALOO_START ${LANG_ENGLISH} "Start Pintaloo"'),
        ]
        for what, line, text in cases:
            with self.subTest(what):
                strings_in = os.path.join(self.dir, "bad.nsh.in")
                with open(strings_in, "w", encoding="utf-8") as f:
                    f.write("; a comment\n\n" + text + "\n")
                result = self.build(self.po_dir(), strings_in)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(f"bad.nsh.in:{line}:", result.stderr)


    @unittest.skipUnless(shutil.which("makensis"), "makensis is not installed")
    def test_makensis_takes_every_language_of_the_table(self):
        # A language NSIS names otherwise, or a string it cannot read, fails here, not in a release.
        sys.path.insert(0, os.path.join(ROOT, "packaging", "windows"))
        import nsis_strings
        po = self.po_dir(**{lang: [("Start Pintaloo", f"Pintaloo ({lang})")] for lang in nsis_strings.NSIS_LANGUAGES})
        result = run("build", os.path.join(ROOT, "packaging", "windows", "strings.nsh.in"), po, self.out)
        self.assertEqual(result.returncode, 0, result.stderr)
        made = subprocess.run(["makensis", "-V2", "-WX", "-DOUTFILE=" + os.path.join(self.dir, "language.exe"),
                               "-DSTRINGS=" + self.out, os.path.join(ROOT, "tests", "wine", "installer_language.nsi")],
                              capture_output=True, text=True)
        self.assertEqual(made.returncode, 0, made.stdout + made.stderr)
        self.assertEqual(sum("MUI_LANGUAGE" in l for l in self.lines()), 9)


class Pot(unittest.TestCase):
    def test_the_english_texts_as_msgfmt_reads_them(self):
        result = run("pot", os.path.join(ROOT, "packaging", "windows", "strings.nsh.in"))
        self.assertEqual(result.returncode, 0, result.stderr)
        with tempfile.TemporaryDirectory() as folder:
            pot = os.path.join(folder, "installer.pot")
            with open(pot, "w", encoding="utf-8") as f:
                f.write(result.stdout)
            # The template's texts as msgids, each translated by itself: every one comes back.
            po = os.path.join(folder, "en.po")
            subprocess.run(["msgen", "-o", po, pot], check=True)
            sys.path.insert(0, os.path.join(ROOT, "packaging"))
            import catalogues
            table = catalogues.read(po)
        with open(os.path.join(ROOT, "packaging", "windows", "strings.nsh.in"), encoding="utf-8") as f:
            english = [line.split('"', 1)[1][:-2] for line in f if line.startswith("LangString")]
        self.assertEqual(sorted(table), sorted(set(english)))
        self.assertIn("Pintaloo will be removed from this computer. The children's pictures stay in "
                      "%APPDATA%\\Pintaloo: delete that folder yourself to remove them too.", table)


if __name__ == "__main__":
    unittest.main()
