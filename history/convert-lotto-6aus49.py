#!/usr/bin/env python3
"""Writes the Lotto 6aus49 history as CSV for drawscope-import.

Usage: convert-lotto-6aus49.py Lottonumbers_complete.json > lotto-6aus49.csv

The input is the JSON of the LottoNumberArchive ({"data": [{"date": "dd.mm.yyyy",
"Lottozahl": [...], "Superzahl": n}, ...]}). The output has a header and one row per draw:
the date as yyyy-mm-dd, the six numbers, and the Superzahl (empty before it existed).
"""
import json
import sys


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8") as f:
        draws = json.load(f)["data"]
    out = sys.stdout
    out.write("date,n1,n2,n3,n4,n5,n6,superzahl\n")
    for draw in draws:
        day, month, year = draw["date"].split(".")
        numbers = ",".join(str(n) for n in draw["Lottozahl"])
        extra = draw.get("Superzahl", "")
        out.write(f"{year}-{month}-{day},{numbers},{extra}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
