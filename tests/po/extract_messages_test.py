#!/usr/bin/env python3
"""po/extract-messages finds every visible text of a small tree, and only those."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
EXTRACT = os.path.join(ROOT, 'po', 'extract-messages')
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(ROOT, 'po'))
import pofile  # noqa: E402

TREE = {
    'resources/pages/titles.txt': '# line c names page c\nDuck\n\nCat\n',
    'resources/art/about.svg': '''<svg xmlns="http://www.w3.org/2000/svg" width="360">
  <g font-size="16" font-weight="bold">
    <text>Pintaloo</text>
    <text>colouring   for <tspan>little</tspan> artists</text>
  </g>
  <g translate="no"><text>P</text><text>i</text></g>
  <text translate="no">Logo</text>
  <text>{{NAME}}</text>
</svg>
''',
    'tools/resgen/strings_table.h': '''constexpr StringEntry kStrings[] = {
    {1, "Start Up"},  // the caption, "not // a text"
    {5, "Pintaloo"},
    {9, "All the pages are missing. "
        "Reinstall \\"Pintaloo\\"."},
};
''',
    'app/page_sequence.cpp': '''void Warn() {
    // TRANSLATORS: the caption of the box
    MessageBoxA(nullptr, Tr("Page not saved"), "not shown", 0);
    const char* kNames[] = {TrNoop("Print"), "pdf"};
    std::string s = Tr("Enter prints on %s, Escape cancels");
}
''',
    'platform/print/print_dialog.cpp': 'void Draw() { Text(Tr("Print")); }\n',
    'tests/app/app_test.cpp': 'void Test() { Tr("A test text"); }\n',
    'resources/pintaloo.desktop': '[Desktop Entry]\nName=Pintaloo\nGenericName=Colouring book\n'
                                  'Comment=A colouring book for young children\nExec=pintaloo\n'
                                  'Keywords=colouring;children;\n',
    'packaging/windows/strings.nsh': 'LangString RUNNING ${LANG_ENGLISH} "Pintaloo is running. Click Retry to ${WHAT}."\n'
                                     'LangString RUNNING ${LANG_GERMAN} "Pintaloo läuft."\n'
                                     '!define MUI_TEXT "not a LangString"\n',
    'platform/web/site/index.html.in': '''<!doctype html><html><head><title>Pintaloo</title>
<style>body { content: "Styled"; }</style></head>
<body><div id="loading" aria-label="Pintaloo is loading"><svg aria-hidden="true"></svg></div>
<p id="turn">Turn the phone<br> on its side.</p>
<p translate="no">Pintaloo™ Corp</p>
<p>@VERSION@ &mdash; 42</p>
<noscript><p id="noscript">Pintaloo needs JavaScript.</p></noscript>
<script>window.X = "Scripted";</script>
</body></html>
''',
    'platform/web/site/pintaloo-page.js': 'message(Tr("Pintaloo has closed.")); say("not marked");\n'
                                          'const ENGLISH = { cannotLoad: TrNoop("Pintaloo could not load.") };\n',
    'platform/web/site/manifest.webmanifest.in': '{"name": "Pintaloo", "description": "A colouring program",'
                                                 ' "icons": [{"src": "@ICON@"}]}\n',
    'po/translator-comments': '# notes\n= Print\nA button: one short word.\n= Gone away\nNo source has it.\n',
}

# (the English, its references, a word every comment of it must hold, its flags)
EXPECTED = [
    ('Duck', ['resources/pages/titles.txt'], "Page 1's title", []),
    ('Cat', ['resources/pages/titles.txt'], "Page 2's title", []),
    ('colouring for little artists', ['resources/art/about.svg'], 'bold letters of 16 pixels', []),
    ('Start Up', ['tools/resgen/strings_table.h'], 'String 1', []),
    ('All the pages are missing. Reinstall "Pintaloo".', ['tools/resgen/strings_table.h'], 'String 9', []),
    ('Page not saved', ['app/page_sequence.cpp'], 'the caption of the box', []),
    ('Print', ['app/page_sequence.cpp', 'platform/print/print_dialog.cpp'], 'A button: one short word.', []),
    ('Enter prints on %s, Escape cancels', ['app/page_sequence.cpp'], '', ['c-format']),
    ('Colouring book', ['resources/pintaloo.desktop'], 'menu of programs', []),
    ('A colouring book for young children', ['resources/pintaloo.desktop'], 'beside the program', []),
    ('colouring;children;', ['resources/pintaloo.desktop'], 'ended by ";"', []),
    ('Pintaloo is running. Click Retry to ${WHAT}.', ['packaging/windows/strings.nsh'], '(RUNNING)', []),
    ('Pintaloo is loading', ['platform/web/site/index.html.in'], 'aria-label of <div> (in #loading)', []),
    ('Turn the phone on its side.', ['platform/web/site/index.html.in'], 'text of <p> (in #turn)', []),
    ('Pintaloo has closed.', ['platform/web/site/pintaloo-page.js'], '', []),
    ('Pintaloo could not load.', ['platform/web/site/pintaloo-page.js'], '', []),
    ('A colouring program', ['platform/web/site/manifest.webmanifest.in'], 'description', []),
]


class Extraction(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp()
        for name, text in TREE.items():
            path = os.path.join(cls.root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w', encoding='utf-8') as f:
                f.write(text)
        run = subprocess.run([sys.executable, EXTRACT, '--root', cls.root], capture_output=True, text=True)
        cls.stderr = run.stderr
        assert run.returncode == 0, run.stderr
        with open(os.path.join(cls.root, 'po', 'pintaloo.pot'), encoding='utf-8') as f:
            cls.text = f.read()
        cls.entries = {e.msgid: e for e in pofile.parse(cls.text) if e.msgid}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root)

    def test_every_visible_text_and_only_those(self):
        self.assertEqual(list(self.entries), [e[0] for e in EXPECTED])

    def test_each_text_keeps_its_sources_comments_and_flags(self):
        for english, references, comment, flags in EXPECTED:
            with self.subTest(english):
                entry = self.entries[english]
                self.assertEqual(entry.references, references)
                self.assertIn(comment, ' '.join(entry.comments))
                self.assertEqual(entry.flags, flags)

    def test_the_template_does_not_change_when_lines_move(self):
        path = os.path.join(self.root, 'app', 'page_sequence.cpp')
        with open(path, encoding='utf-8') as f:
            source = f.read()
        try:
            with open(path, 'w', encoding='utf-8') as f:
                f.write('#include "platform/language.h"\n\n' + source)
            moved = os.path.join(self.root, 'moved.pot')
            subprocess.run([sys.executable, EXTRACT, '--root', self.root, '-o', moved], check=True,
                           capture_output=True)
            with open(moved, encoding='utf-8') as f:
                self.assertEqual(f.read(), self.text)
        finally:
            with open(path, 'w', encoding='utf-8') as f:
                f.write(source)

    def test_a_note_for_a_text_no_source_has_is_said(self):
        self.assertIn('no source has the text "Gone away"', self.stderr)

    def test_the_template_is_one_gettext_accepts(self):
        run = subprocess.run(['msgfmt', '--check-format', '-o', os.devnull,
                              os.path.join(self.root, 'po', 'pintaloo.pot')], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)


if __name__ == '__main__':
    unittest.main()
