#!/usr/bin/env python3
"""The catalogue check: the template is what the sources give, and every catalogue translates it whole.

  check_catalogues.py --root DIR          the tree DIR (its po/ and its sources)
  check_catalogues.py --po-dir DIR        only the catalogues in DIR against DIR/pintaloo.pot

Fails (exit 1, each fault on a line of its own) when po/pintaloo.pot differs from what
po/extract-messages writes, when a language of po/LINGUAS has no catalogue or a catalogue is not in
LINGUAS, when a catalogue's header names another language or other plural forms than gettext's own
table (msginit) gives, when a catalogue lacks a text of the template, has one the template does not
(obsolete ones too), leaves one untranslated or fuzzy, drops or adds a placeholder of the English
(msgfmt --check for C format strings; the installer's $NAME, ${NAME}, $(NAME), %NAME% and the pictures'
{{NAME}} here), or when msgfmt --check has anything to say. Exit 77 (skipped) when gettext's tools
are not installed.
"""

import argparse
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(ROOT, 'po'))
import pofile  # noqa: E402

PLACEHOLDER = re.compile(r'\$\{[^}]*\}|\$\([^)]*\)|\$\\.|\$[A-Za-z_][A-Za-z0-9_]*|%[A-Za-z_][A-Za-z0-9_]*%|\{\{[^}]*\}\}')
SKIPPED = 77


def shown(text, limit=60):
    text = pofile.escape(text)
    return f'"{text}"' if len(text) <= limit else f'"{text[:limit - 3]}..."'


def read(path):
    with open(path, encoding='utf-8') as f:
        return f.read()


def check_template(root, faults):
    """The template in ROOT/po is what po/extract-messages gives from ROOT's sources."""
    pot = os.path.join(root, 'po', 'pintaloo.pot')
    with tempfile.TemporaryDirectory() as scratch:
        fresh = os.path.join(scratch, 'pintaloo.pot')
        extractor = os.path.join(ROOT, 'po', 'extract-messages')
        run = subprocess.run([sys.executable, extractor, '--root', root, '-o', fresh],
                             capture_output=True, text=True)
        if run.returncode != 0:
            faults.append(f'po/extract-messages failed: {run.stderr.strip()}')
            return
        faults += run.stderr.splitlines()  # a note whose text no source has
        if not os.path.exists(pot):
            faults.append('po/pintaloo.pot is missing: run po/extract-messages')
            return
        if read(fresh) == read(pot):
            return
        now = {e.msgid for e in pofile.parse(read(fresh), fresh)}
        kept = {e.msgid for e in pofile.parse(read(pot), pot)}
        said = [f'new in the sources: {shown(t)}' for t in sorted(now - kept)]
        said += [f'gone from the sources: {shown(t)}' for t in sorted(kept - now)]
        if len(said) > 10:
            said = said[:10] + [f'{len(said) - 10} more']
        faults.append('po/pintaloo.pot is not what po/extract-messages gives from the sources'
                      + (' (' + '; '.join(said) + ')' if said else ' (references or comments differ)')
                      + ': run po/extract-messages --merge, then translate what is new (po/README)')


def gettext_plural_forms(language):
    """The Plural-Forms gettext's own table gives the language (msginit), or None when it has none."""
    with tempfile.TemporaryDirectory() as scratch:
        pot, po = os.path.join(scratch, 'empty.pot'), os.path.join(scratch, 'new.po')
        with open(pot, 'w', encoding='utf-8') as f:
            f.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n')
        run = subprocess.run(['msginit', '--no-translator', '-l', language, '-i', pot, '-o', po],
                             capture_output=True, text=True)
        if run.returncode != 0 or not os.path.exists(po):
            return None
        value = pofile.header_fields(pofile.parse(read(po), po)).get('Plural-Forms', '')
        return ' '.join(value.split()) if 'INTEGER' not in value and value else None


def check_catalogue(path, language, template, faults):
    name = os.path.relpath(path, ROOT) if path.startswith(ROOT) else path
    try:
        entries = pofile.parse(read(path), name)
    except (pofile.ParseError, UnicodeDecodeError) as error:
        faults.append(f'{name}: cannot be read: {error}')
        return
    header = pofile.header_fields(entries)
    if header.get('Language') != language:
        faults.append(f'{name}: its header says Language: {header.get("Language", "(none)")}, not {language}')
    if 'Plural-Forms' not in header:
        faults.append(f'{name}: its header has no Plural-Forms')
    else:
        expected = gettext_plural_forms(language)
        if expected and ' '.join(header['Plural-Forms'].split()) != expected:
            faults.append(f'{name}: its header has Plural-Forms: {header["Plural-Forms"]}, gettext gives {expected}')
    wanted = {e.key: e for e in template if e.msgid}
    seen = set()
    for e in entries:
        if e.obsolete:
            faults.append(f'{name}:{e.line}: obsolete entry {shown(e.msgid)}: delete it')
            continue
        if not e.msgid and e.msgctxt is None:
            continue
        where = f'{name}:{e.line}: {shown(e.msgid)}'
        if e.key in seen:
            faults.append(f'{where} is there twice')
        seen.add(e.key)
        if e.key not in wanted:
            faults.append(f'{where} is not in the template (a text the sources no longer have)')
            continue
        translations = [e.msgstr] if e.plural is None else e.plural_strs
        if not any(t for t in translations) or not all(t for t in translations):
            faults.append(f'{where} is not translated')
        elif e.fuzzy:
            faults.append(f'{where} is fuzzy: check the translation, then take away the fuzzy mark')
        else:
            english = collections.Counter(PLACEHOLDER.findall(e.msgid))
            for t in translations:
                ours = collections.Counter(PLACEHOLDER.findall(t))
                if ours != english:
                    faults.append(f'{where}: the translation has {sorted(ours.elements()) or "no placeholder"}, '
                                  f'the English {sorted(english.elements()) or "none"}')
    for key in wanted:
        if key not in seen:
            faults.append(f'{name}: lacks {shown(key[1])}')
    run = subprocess.run(['msgfmt', '--check', '-o', os.devnull, path], capture_output=True, text=True)
    for line in (run.stdout + run.stderr).splitlines():
        if line.strip():
            faults.append(f'msgfmt --check: {line.strip()}')
    if run.returncode != 0 and not (run.stdout + run.stderr).strip():
        faults.append(f'msgfmt --check: {name} refused')


def check_catalogues(po_dir, faults):
    pot = os.path.join(po_dir, 'pintaloo.pot')
    if not os.path.exists(pot):
        faults.append(f'{pot} is missing')
        return
    template = pofile.parse(read(pot), pot)
    linguas = os.path.join(po_dir, 'LINGUAS')
    languages = read(linguas).split() if os.path.exists(linguas) else []
    if not languages:
        faults.append(f'{linguas} names no language')
    for language in languages:
        path = os.path.join(po_dir, language + '.po')
        if not os.path.exists(path):
            faults.append(f'{language}.po is missing, though LINGUAS names {language}')
        else:
            check_catalogue(path, language, template, faults)
    for stray in sorted(n[:-3] for n in os.listdir(po_dir) if n.endswith('.po')):
        if stray not in languages:
            faults.append(f'{stray}.po is not in LINGUAS, so no program would use it')


def main():
    parser = argparse.ArgumentParser(description='Checks the template and the catalogues.')
    parser.add_argument('--root', help='a source tree: checks its template against its sources, then its po/')
    parser.add_argument('--po-dir', help='checks only the catalogues of this folder against its template')
    args = parser.parse_args()
    for tool in ('xgettext', 'msgfmt', 'msgmerge', 'msginit'):
        if shutil.which(tool) is None:
            print(f'{tool} is not installed (Debian package gettext): the catalogues are not checked')
            return SKIPPED
    faults = []
    if args.po_dir:
        check_catalogues(args.po_dir, faults)
    else:
        root = os.path.abspath(args.root or ROOT)
        check_template(root, faults)
        check_catalogues(os.path.join(root, 'po'), faults)
    for fault in faults:
        print(fault)
    if not faults:
        print('the template and every catalogue are complete')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
