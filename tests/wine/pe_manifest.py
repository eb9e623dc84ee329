#!/usr/bin/env python3
"""Reads the manifest (resource type 24) out of Windows executables and checks that it names the
processor the executable is built for, asks for no elevation, and carries the given version.

    pe_manifest.py VERSION FILE...      exit 0 when every file's manifest is right, 77 when none
                                        of the files is there
"""
import os
import re
import struct
import sys

MACHINES = {0x014C: "x86", 0x8664: "amd64", 0xAA64: "arm64"}
RT_MANIFEST = 24


def sections(data, pe):
    count = struct.unpack_from("<H", data, pe + 6)[0]
    optional_size = struct.unpack_from("<H", data, pe + 20)[0]
    table = pe + 24 + optional_size
    out = []
    for i in range(count):
        _, vsize, rva, raw_size, raw = struct.unpack_from("<8sIIII", data, table + 40 * i)
        out.append((rva, max(vsize, raw_size), raw))
    return out


def to_offset(secs, rva):
    for start, size, raw in secs:
        if start <= rva < start + size:
            return raw + rva - start
    raise ValueError("RVA %#x is in no section" % rva)


def entries(data, base, offset):
    named, numbered = struct.unpack_from("<HH", data, offset + 12)
    for i in range(named + numbered):
        name, target = struct.unpack_from("<II", data, offset + 16 + 8 * i)
        yield name, target


def manifests(data):
    """(machine name, [manifest texts]) of one PE file."""
    if data[:2] != b"MZ":
        raise ValueError("not an MZ executable")
    pe = struct.unpack_from("<I", data, 60)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("no PE header")
    machine = struct.unpack_from("<H", data, pe + 4)[0]
    magic = struct.unpack_from("<H", data, pe + 24)[0]
    directories = pe + 24 + (96 if magic == 0x10B else 112)
    resource_rva, resource_size = struct.unpack_from("<II", data, directories + 8 * 2)
    if not resource_rva:
        return MACHINES.get(machine, hex(machine)), []
    secs = sections(data, pe)
    root = to_offset(secs, resource_rva)
    texts = []
    for kind, target in entries(data, root, root):
        if kind != RT_MANIFEST or not target & 0x80000000:
            continue
        ids = root + (target & 0x7FFFFFFF)
        for _, id_target in entries(data, root, ids):
            languages = root + (id_target & 0x7FFFFFFF)
            for _, leaf in entries(data, root, languages):
                rva, size = struct.unpack_from("<II", data, root + leaf)
                start = to_offset(secs, rva)
                texts.append(data[start:start + size].decode("utf-8", "replace"))
    return MACHINES.get(machine, hex(machine)), texts


def faults(path, version):
    with open(path, "rb") as f:
        machine, texts = manifests(f.read())
    if len(texts) != 1:
        return ["%s: %d manifests, not one" % (path, len(texts))]
    text = texts[0]
    found = []
    identity = re.search(r"<assemblyIdentity\b[^>]*>", text)
    if not identity:
        return ["%s: the manifest has no assemblyIdentity" % path]
    arch = re.search(r'processorArchitecture="([^"]*)"', identity.group(0))
    if arch and arch.group(1) not in (machine, "*"):
        found.append("%s: built for %s, its manifest says processorArchitecture=\"%s\"" % (path, machine, arch.group(1)))
    quad = ".".join((version.split(".") + ["0", "0", "0"])[:4])
    got = re.search(r'\bversion="([^"]*)"', identity.group(0))
    if got and got.group(1) != quad and "Nullsoft" not in text:
        found.append("%s: its manifest says version %s, not %s" % (path, got.group(1), quad))
    if 'level="asInvoker"' not in text:
        found.append("%s: its manifest does not ask to run as the user (asInvoker)" % path)
    return found


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    version = sys.argv[1]
    if not any(os.path.exists(path) for path in sys.argv[2:]):
        print("skipped: no Windows build (make windows)")
        return 77
    problems = []
    for path in sys.argv[2:]:
        try:
            found = faults(path, version)
        except (OSError, ValueError, struct.error) as error:
            found = ["%s: %s" % (path, error)]
        problems += found
        if not found:
            print("ok: %s" % path)
    for problem in problems:
        print("FAIL: " + problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
