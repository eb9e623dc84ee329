#!/usr/bin/env python3
"""Writes the web page's texts in every language with a catalogue in po/.

    site_texts.py TEXTS_JS INDEX_HTML_IN MANIFEST_IN PO_DIR OUT_JS OUT_MANIFEST_JSON

TEXTS_JS (platform/web/site/pintaloo-texts.js) holds the English texts, one a line in its ENGLISH
object as `key: TrNoop("English"),`. OUT_JS is that file with the catalogues' translations in front
(PINTALOO_TRANSLATIONS: {language: {English: translation}}, every language with a catalogue, each
with the page's texts it translates). OUT_MANIFEST_JSON is the manifest's description_localized
member ({"de": ..., "pt-BR": ...}). The English of index.html.in (data-text, data-label) and of the
manifest's description must be ENGLISH's, so the page shows no text that no catalogue knows.
"""
import html
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import catalogues  # noqa: E402

ENTRY = re.compile(r'^\s+([A-Za-z]\w*): TrNoop\(("(?:[^"\\]|\\.)*")\),?\s*$')


def read_english(path):
    english = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if "TrNoop(\"" not in line:
                continue
            match = ENTRY.match(line)
            if not match:
                sys.exit(f'{path}:{number}: a page text is written as   key: TrNoop("English"),   on a line of its own')
            key, literal = match.groups()
            if key in english:
                sys.exit(f"{path}:{number}: the page text {key} is there twice")
            english[key] = json.loads(literal)
    if not english:
        sys.exit(f"{path}: no page texts")
    return english


def check_page(path, english):
    """Each element of the page that names its text shows ENGLISH's."""
    with open(path, encoding="utf-8") as f:
        page = f.read()
    shown = [(key, text) for key, text in re.findall(r'<[^>]*\bdata-text="(\w+)"[^>]*>([^<]*)<', page)]
    for tag in re.findall(r'<[^>]*\bdata-label="\w+"[^>]*>', page):
        key = re.search(r'\bdata-label="(\w+)"', tag).group(1)
        label = re.search(r'\baria-label="([^"]*)"', tag)
        shown.append((key, label.group(1) if label else ""))
    for key, text in shown:
        if key not in english:
            sys.exit(f"{path}: the page names a text {key} that the page texts do not have")
        if html.unescape(text).strip() != english[key]:
            sys.exit(f'{path}: {key} is "{text}" there, "{english[key]}" in the page texts')


def check_manifest(path, english):
    with open(path, encoding="utf-8") as f:
        found = re.search(r'"description":\s*("(?:[^"\\]|\\.)*")', f.read())
    if not found or json.loads(found.group(1)) != english.get("description"):
        sys.exit(f'{path}: the description is not the page texts\' ("{english.get("description")}")')


def main(texts_js, index_html_in, manifest_in, po_dir, out_js, out_manifest):
    english = read_english(texts_js)
    check_page(index_html_in, english)
    check_manifest(manifest_in, english)
    wanted = set(english.values())
    translations = {lang: {e: t for e, t in sorted(table.items()) if e in wanted}
                    for lang, table in catalogues.read_all(po_dir).items()}
    description = {lang.replace("_", "-"): table[english["description"]]
                   for lang, table in translations.items() if english["description"] in table}
    with open(texts_js, encoding="utf-8") as f:
        source = f.read()
    with open(out_js, "w", encoding="utf-8") as f:
        f.write('"use strict";\n// Written by packaging/site_texts.py from po/.\nwindow.PINTALOO_TRANSLATIONS = '
                + json.dumps(translations, ensure_ascii=False, sort_keys=True) + ";\n" + source)
    with open(out_manifest, "w", encoding="utf-8") as f:
        f.write(json.dumps(description, ensure_ascii=False, sort_keys=True))


if __name__ == "__main__":
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    main(*sys.argv[1:])
