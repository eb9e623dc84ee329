#!/usr/bin/env python3
"""Rewrites an assembly file of embedded blobs (labels, .incbin, .balign) for WebAssembly's
assembler, which wants every data symbol in a section of its own with its size given.

usage: wasm_blobs.py IN.S OUT.S [-DNAME="path" ...]  (the -D values stand for macros in .incbin)
"""
import os
import re
import sys


def main(argv):
    source, target, defines = argv[1], argv[2], {}
    for arg in argv[3:]:
        name, _, value = arg[2:].partition("=")
        defines[name] = value.strip('"')
    out = []
    current = None  # (label, path) of the blob being laid out
    pending = []    # labels after the last .incbin, which mark its end
    with open(source) as f:
        lines = f.read().splitlines()

    def close_blob():
        nonlocal current
        if current is None:
            return
        label, path = current
        out.append(f"    .size {label}, {os.path.getsize(path)}")
        for end in pending:
            out.append(f"    .globl {end}\n{end}:\n    .size {end}, 0")
        pending.clear()
        current = None

    labels = []
    for raw in lines:
        line = raw.split("//")[0].split("/*")[0].strip()
        if not line or line.startswith(".section") or line.startswith(".balign") or line.startswith(".globl"):
            continue
        m = re.match(r"^([A-Za-z_][A-Za-z0-9_]*):$", line)
        if m:
            labels.append(m.group(1))
            continue
        m = re.match(r"^\.incbin\s+(\S+)$", line)
        if not m:
            raise SystemExit(f"{source}: cannot rewrite: {raw}")
        path = m.group(1).strip('"')
        path = defines.get(path, path)
        # Labels before this blob: the first starts it, any earlier ones end the one before.
        pending.extend(labels[:-1])
        close_blob()
        label = labels[-1]
        labels.clear()
        out.append(f"    .section .rodata.{label},\"\",@\n    .p2align 4\n    .globl {label}\n{label}:")
        out.append(f"    .incbin \"{path}\"")
        current = (label, path)
    pending.extend(labels)
    close_blob()
    with open(target, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv)
