#!/usr/bin/env python3
"""The catalogue check finds each fault a catalogue or the template can have, on small fixtures."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, 'check_catalogues.py')
EXTRACT = os.path.join(os.path.dirname(os.path.dirname(HERE)), 'po', 'extract-messages')
FIXTURES = os.path.join(HERE, 'fixtures')


def run_check(*args):
    run = subprocess.run([sys.executable, CHECK, *args], capture_output=True, text=True)
    return run.returncode, run.stdout + run.stderr


def edit(path, old, new):
    with open(path, encoding='utf-8') as f:
        text = f.read()
    assert old in text, f'the fixture has no {old!r}'
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text.replace(old, new, 1))


# (what is broken, the file, the text replaced, its replacement, what the check must say)
FAULTS = [
    ('a missing entry', 'de.po', '#: resources/pages/titles.txt\nmsgid "Cat"\nmsgstr "Katze"\n', '',
     'lacks "Cat"'),
    ('a fuzzy entry', 'de.po', 'msgid "Cat"', '#, fuzzy\nmsgid "Cat"', '"Cat" is fuzzy'),
    ('an empty translation', 'de.po', 'msgstr "Katze"', 'msgstr ""', '"Cat" is not translated'),
    ('a %s dropped', 'de.po', 'druckt auf %s, Escape', 'druckt, Escape', 'msgfmt --check:'),
    ('a %s turned into %d', 'de.po', 'auf %s,', 'auf %d,', 'msgfmt --check:'),
    ('an installer variable dropped', 'de.po', 'um ${WHAT}.', 'um fortzufahren.',
     "the translation has no placeholder, the English ['${WHAT}']"),
    ('an installer variable renamed', 'de.po', 'um ${WHAT}.', 'um ${WAS}.', "the translation has ['${WAS}']"),
    ('a line break lost at the end', 'de.po', '"Ordner: zwei\\n"', '"Ordner: zwei"', 'msgfmt --check:'),
    ('an extra entry', 'de.po', 'msgid "Cat"', 'msgid "Dog"\nmsgstr "Hund"\n\nmsgid "Cat"',
     '"Dog" is not in the template'),
    ('an obsolete entry', 'de.po', 'msgid "Cat"', '#~ msgid "Dog"\n#~ msgstr "Hund"\n\nmsgid "Cat"',
     'obsolete entry "Dog"'),
    ('an entry twice', 'de.po', 'msgid "Cat"', 'msgid "Cat"\nmsgstr "Kater"\n\nmsgid "Cat"', '"Cat" is there twice'),
    ('another language in the header', 'de.po', 'Language: de', 'Language: fr', 'Language: fr, not de'),
    ('no plural forms in the header', 'de.po', '"Plural-Forms: nplurals=2; plural=(n != 1);\\n"\n', '',
     'no Plural-Forms'),
    ('the plural forms of another language', 'de.po', 'nplurals=2; plural=(n != 1);', 'nplurals=2; plural=(n > 1);',
     'gettext gives nplurals=2; plural=(n != 1);'),
    ('a language without its catalogue', 'LINGUAS', 'de', 'de fr', 'fr.po is missing'),
    ('a catalogue of no language', 'LINGUAS', 'de', '', 'names no language'),
]


class CatalogueFaults(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        for name in os.listdir(FIXTURES):
            shutil.copy(os.path.join(FIXTURES, name), self.dir)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def test_the_complete_fixture_passes(self):
        code, said = run_check('--po-dir', self.dir)
        self.assertEqual(code, 0, said)

    def test_each_fault_is_named(self):
        for what, name, old, new, expected in FAULTS:
            with self.subTest(what):
                self.setUp()
                edit(os.path.join(self.dir, name), old, new)
                code, said = run_check('--po-dir', self.dir)
                self.assertEqual(code, 1, said)
                self.assertIn(expected, said)

    def test_a_catalogue_not_in_linguas_is_named(self):
        shutil.copy(os.path.join(self.dir, 'de.po'), os.path.join(self.dir, 'xx.po'))
        code, said = run_check('--po-dir', self.dir)
        self.assertEqual(code, 1, said)
        self.assertIn('xx.po is not in LINGUAS', said)


class StaleTemplate(unittest.TestCase):
    """A tree of one source whose template and catalogue were made from it, then the source changes."""

    def setUp(self):
        self.root = tempfile.mkdtemp()
        os.makedirs(os.path.join(self.root, 'resources', 'pages'))
        os.makedirs(os.path.join(self.root, 'po'))
        self.titles = os.path.join(self.root, 'resources', 'pages', 'titles.txt')
        with open(self.titles, 'w') as f:
            f.write('# the page names\nCat\n')
        with open(os.path.join(self.root, 'po', 'LINGUAS'), 'w') as f:
            f.write('de\n')
        subprocess.run([sys.executable, EXTRACT, '--root', self.root], check=True)
        with open(os.path.join(FIXTURES, 'de.po'), encoding='utf-8') as f:
            header = f.read().split('\n\n')[0]
        with open(os.path.join(self.root, 'po', 'de.po'), 'w', encoding='utf-8') as f:
            f.write(header + '\n\nmsgid "Cat"\nmsgstr "Katze"\n')

    def tearDown(self):
        shutil.rmtree(self.root)

    def test_a_fresh_template_passes(self):
        code, said = run_check('--root', self.root)
        self.assertEqual(code, 0, said)

    def test_a_new_text_in_the_sources_fails(self):
        with open(self.titles, 'a') as f:
            f.write('Dog\n')
        code, said = run_check('--root', self.root)
        self.assertEqual(code, 1, said)
        self.assertIn('new in the sources: "Dog"', said)
        self.assertIn('run po/extract-messages --merge', said)

    def test_a_text_gone_from_the_sources_fails(self):
        with open(self.titles, 'w') as f:
            f.write('Kitten\n')
        code, said = run_check('--root', self.root)
        self.assertIn('gone from the sources: "Cat"', said)
        self.assertIn('new in the sources: "Kitten"', said)

    def test_a_changed_comment_alone_fails(self):
        edit(os.path.join(self.root, 'po', 'pintaloo.pot'), "Page 1's title", "Page 2's title")
        code, said = run_check('--root', self.root)
        self.assertEqual(code, 1, said)
        self.assertIn('references or comments differ', said)

    def test_merge_brings_a_new_text_in_untranslated(self):
        with open(self.titles, 'a') as f:
            f.write('Dog\n')
        subprocess.run([sys.executable, EXTRACT, '--root', self.root, '--merge'], check=True)
        code, said = run_check('--root', self.root)
        self.assertEqual(code, 1, said)
        self.assertNotIn('pintaloo.pot is not', said)
        self.assertIn('"Dog" is not translated', said)


if __name__ == '__main__':
    unittest.main()
