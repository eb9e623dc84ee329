"""Reading and writing gettext catalogues (.po/.pot), the small part of the format this project uses.

Shared by po/extract-messages and the catalogue check (tests/po/), so both read a file the same way.
"""

import re

_ESCAPES = {'n': '\n', 't': '\t', 'r': '\r', '"': '"', '\\': '\\', 'a': '\a', 'b': '\b', 'f': '\f', 'v': '\v'}
_QUOTED = re.compile(r'"((?:[^"\\]|\\.)*)"\s*$')


class Entry:
    """One message: its English text, translation and the comments a translator reads."""

    def __init__(self, msgid='', msgstr=''):
        self.msgid = msgid
        self.msgstr = msgstr
        self.msgctxt = None
        self.plural = None          # msgid_plural, when there is one
        self.plural_strs = []       # msgstr[0..n]
        self.comments = []          # '#.' lines: for the translator, from the sources
        self.translator = []        # '# ' lines: the translator's own
        self.references = []        # '#:' words
        self.flags = []             # '#,' words
        self.previous = []          # '#|' lines, left by msgmerge for a fuzzy entry
        self.obsolete = False       # '#~' entries
        self.line = 0               # where the entry starts in its file

    @property
    def fuzzy(self):
        return 'fuzzy' in self.flags

    @property
    def key(self):
        return (self.msgctxt, self.msgid)


def unescape(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == '\\' and i + 1 < len(text):
            out.append(_ESCAPES.get(text[i + 1], '\\' + text[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def escape(text):
    return (text.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n')
            .replace('\t', '\\t').replace('\r', '\\r'))


class ParseError(Exception):
    pass


def parse(text, name='<catalogue>'):
    """The entries of a catalogue, the header (msgid "") first when there is one."""
    entries = []
    entry = Entry()
    field = None        # the keyword whose string continues on the next "..." line
    started = False     # the current entry has a keyword line

    def finish():
        nonlocal entry, field, started
        if started:
            entries.append(entry)
        elif entry.comments or entry.references or entry.flags or entry.translator:
            raise ParseError(f'{name}:{entry.line}: comments without a message')
        entry, field, started = Entry(), None, False

    for number, raw in enumerate(text.split('\n'), 1):
        line = raw.strip()
        if not line:
            if started:
                finish()
            continue
        obsolete = line.startswith('#~')
        if obsolete:
            line = line[2:].lstrip()
            if line.startswith('|'):
                continue
        elif line.startswith('#'):
            if started:
                finish()
            if not entry.line:
                entry.line = number
            kind, rest = line[:2], line[2:].strip()
            if kind == '#.':
                entry.comments.append(rest)
            elif kind == '#:':
                entry.references.extend(rest.split())
            elif kind == '#,':
                entry.flags.extend(f.strip() for f in rest.split(',') if f.strip())
            elif kind == '#|':
                entry.previous.append(rest)
            else:
                entry.translator.append(line[1:].strip())
            continue
        if not entry.line:
            entry.line = number
        if obsolete:
            entry.obsolete = True
        match = _QUOTED.search(line)
        if line.startswith('"'):
            if field is None or not match:
                raise ParseError(f'{name}:{number}: a string outside a message')
            piece = unescape(match.group(1))
        else:
            keyword = line.split(None, 1)[0]
            if not match:
                raise ParseError(f'{name}:{number}: {keyword} without a quoted string')
            piece = unescape(match.group(1))
            if keyword in ('msgctxt', 'msgid') and started and field not in ('msgctxt',):
                finish()
                entry.line = number
                entry.obsolete = obsolete
            started = True
            field = keyword
            if keyword == 'msgctxt':
                entry.msgctxt = ''
            elif keyword == 'msgid_plural':
                entry.plural = ''
            elif keyword.startswith('msgstr['):
                entry.plural_strs.append('')
            elif keyword not in ('msgid', 'msgstr'):
                raise ParseError(f'{name}:{number}: unknown keyword {keyword}')
        if field == 'msgctxt':
            entry.msgctxt += piece
        elif field == 'msgid':
            entry.msgid += piece
        elif field == 'msgid_plural':
            entry.plural += piece
        elif field == 'msgstr':
            entry.msgstr += piece
        else:
            entry.plural_strs[-1] += piece
    finish()
    return entries


def header_fields(entries):
    """The header's 'Name: value' lines, as a dict ({} when the catalogue has no header)."""
    for entry in entries:
        if entry.msgid == '' and entry.msgctxt is None and not entry.obsolete:
            fields = {}
            for line in entry.msgstr.split('\n'):
                name, sep, value = line.partition(':')
                if sep:
                    fields[name.strip()] = value.strip()
            return fields
    return {}


def _quoted(keyword, text):
    if '\n' in text[:-1]:
        # A text of several lines is written a line at a time, as gettext's tools write it.
        parts = text.split('\n')
        pieces = [p + '\n' for p in parts[:-1]] + ([parts[-1]] if parts[-1] else [])
        return f'{keyword} ""\n' + ''.join(f'"{escape(p)}"\n' for p in pieces)
    return f'{keyword} "{escape(text)}"\n'


def format_entry(entry):
    out = ''.join(f'# {c}\n'.replace('#  ', '# ') if c else '#\n' for c in entry.translator)
    out += ''.join(f'#. {c}\n' if c else '#.\n' for c in entry.comments)
    if entry.references:
        out += '#: ' + ' '.join(entry.references) + '\n'
    if entry.flags:
        out += '#, ' + ', '.join(entry.flags) + '\n'
    if entry.msgctxt is not None:
        out += _quoted('msgctxt', entry.msgctxt)
    out += _quoted('msgid', entry.msgid)
    out += _quoted('msgstr', entry.msgstr)
    return out


def format_catalogue(entries):
    return '\n'.join(format_entry(e) for e in entries)
