"""The po/ catalogues as the build's text generators read them (the installer's strings, the web
page's texts): each <lang>.po compiled by msgfmt --check, so a catalogue msgfmt refuses fails the
build here too, and fuzzy or empty entries count as untranslated, as they do in the program."""
import gettext
import io
import os
import re
import subprocess
import sys


def languages(po_dir):
    """The languages with a catalogue in po_dir, sorted: the file names without .po."""
    if not os.path.isdir(po_dir):
        return []
    return sorted(name[:-3] for name in os.listdir(po_dir) if name.endswith(".po"))


def read(po_file):
    """{english: translation} of one catalogue, its header left out."""
    compiled = subprocess.run(["msgfmt", "--check", "-o", "-", po_file], capture_output=True)
    if compiled.returncode != 0:
        sys.exit(f"{po_file}: msgfmt refuses it:\n{compiled.stderr.decode(errors='replace')}")
    catalogue = gettext.GNUTranslations(io.BytesIO(compiled.stdout))
    # _catalog is the only way the module gives its whole table.
    return {english: text for english, text in catalogue._catalog.items()
            if isinstance(english, str) and english and text}


def read_all(po_dir):
    return {lang: read(os.path.join(po_dir, lang + ".po")) for lang in languages(po_dir)}


def check_placeholders(lang, english, text, pattern):
    """The tokens pattern finds (a variable the text is filled with, a folder's name) must be the
    same in the translation as in the English: a dropped one would show a parent nothing where the
    folder's name belongs, a misspelt one the raw name."""
    want = sorted(re.findall(pattern, english))
    got = sorted(re.findall(pattern, text))
    if want != got:
        sys.exit(f"po/{lang}.po: the translation of \"{english}\" has {got or 'no placeholders'} "
                 f"where the English has {want or 'none'}")
