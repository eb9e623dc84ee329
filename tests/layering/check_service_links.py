#!/usr/bin/env python3
"""Each platform service names on its link line every service it calls.

Arguments: one NAME=ARCHIVE=LINKS per service, LINKS being the target's link libraries joined by '+'.
A call into a service that is not named only links while some other library happens to bring that
service in; it breaks when the cycle changes or a tool links fewer libraries. Names given after
--drop NAME:DEP are removed from NAME's links first (to show the check catches a missing one).
"""
import subprocess
import sys

PREFIX = "pintaloo_platform_"


def symbols(archive, *options):
    out = subprocess.run(["nm", "-g", *options, archive], check=True, capture_output=True, text=True).stdout
    found = set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) >= 2 and len(parts[-2]) == 1:
            found.add((parts[-2], parts[-1]))
    return found


def main(args):
    drops = set()
    services = {}
    items = iter(args)
    for item in items:
        if item == "--drop":
            drops.add(tuple(next(items).split(":")))
            continue
        name, archive, links = item.split("=", 2)
        named = {link[len(PREFIX):] for link in links.split("+") if link.startswith(PREFIX)}
        services[name] = (archive, named - {dep for who, dep in drops if who == name})
    owners = {}
    for name, (archive, _) in services.items():
        # Strong definitions only: inline functions and templates are defined weakly wherever used.
        for kind, symbol in symbols(archive, "--defined-only"):
            if kind in "TDBR":
                owners.setdefault(symbol, set()).add(name)
    faults = {}  # (service, the service it calls) -> one symbol it uses
    for name, (archive, named) in services.items():
        for _, symbol in sorted(symbols(archive, "--undefined-only")):
            for owner in owners.get(symbol, set()) - named - {name}:
                faults.setdefault((name, owner), symbol)
    for (name, owner), symbol in sorted(faults.items()):
        readable = subprocess.run(["c++filt", symbol], capture_output=True, text=True).stdout.strip() or symbol
        print(f"{name} calls {owner} ({readable}) without naming {PREFIX}{owner}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
