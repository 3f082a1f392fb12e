#!/usr/bin/env python3
"""Writes the histories of Powerball, Mega Millions, EuroMillions, Eurojackpot and UK Lotto as
CSV for drawscope-import.

Usage: convert-histories.py SOURCE_FOLDER HISTORY_FOLDER

SOURCE_FOLDER holds the results files as their sources publish them (see README.md here):
  powerball-1997-2015.csv, powerball-2015-2026.csv,
  megamillions-2010-2017.csv, megamillions-2017-2026.csv  m/d/yyyy,"1|2|3|4|5",ball,multiplier
  euromillions-2004-2025.csv, eurojackpot-2012-2025.csv   "Friday 31st December 2004",V2..V8
  uk-lotto-1994-2025.csv                                   d/m/yyyy,V2..V8
Each lottery gets one file in HISTORY_FOLDER: a header, then one row per draw in the order of
the dates, the date as yyyy-mm-dd, the main numbers, then the extra numbers, one per column.
The numbers are written as the sources give them; the multiplier columns are left out, as they
are no drawn numbers. Rows listed in OMITTED are left out, each for the reason given there; the
script stops when such a row is not found as described, or when a day appears twice.
"""
import csv
import datetime
import os
import re
import sys

MONTHS = ["january", "february", "march", "april", "may", "june", "july", "august",
          "september", "october", "november", "december"]

# (source file, line, date): why the row is not shipped. Only a source can mend a draw.
OMITTED = {
    ("uk-lotto-1994-2025.csv", 2114, "2004-11-06"): "its bonus ball is 0, which no draw has",
    ("uk-lotto-1994-2025.csv", 1960, "2006-04-29"): "its bonus ball is 0, which no draw has",
}


def us_date(text):
    month, day, year = text.split("/")
    return datetime.date(int(year), int(month), int(day))


def uk_date(text):
    day, month, year = text.split("/")
    return datetime.date(int(year), int(month), int(day))


def written_date(text):
    m = re.fullmatch(r"([A-Za-z]+) (\d{1,2})(?:st|nd|rd|th) ([A-Za-z]{3,}) (\d{4})", text.strip())
    if not m:
        raise ValueError(f"not a written date: {text!r}")
    months = [i for i, name in enumerate(MONTHS) if name.startswith(m.group(3).lower())]
    if len(months) != 1:
        raise ValueError(f"no month: {text!r}")
    date = datetime.date(int(m.group(4)), months[0] + 1, int(m.group(2)))
    if date.strftime("%A").lower() != m.group(1).lower():
        raise ValueError(f"the weekday is not the date's: {text!r}")
    return date


def us_row(row):
    """date, white balls joined by |, the ball of the second drum, a multiplier."""
    return us_date(row[0]), [int(n) for n in row[1].split("|")], [int(row[2])]


def euro_row(row):
    return written_date(row[0]), [int(n) for n in row[1:6]], [int(n) for n in row[6:8]]


def uk_row(row):
    return uk_date(row[0]), [int(n) for n in row[1:7]], [int(row[7])]


LOTTERIES = [
    ("powerball.csv", ["powerball-1997-2015.csv", "powerball-2015-2026.csv"], us_row, 5, 1),
    ("mega-millions.csv", ["megamillions-2010-2017.csv", "megamillions-2017-2026.csv"], us_row,
     5, 1),
    ("euromillions.csv", ["euromillions-2004-2025.csv"], euro_row, 5, 2),
    ("eurojackpot.csv", ["eurojackpot-2012-2025.csv"], euro_row, 5, 2),
    ("uk-lotto.csv", ["uk-lotto-1994-2025.csv"], uk_row, 6, 1),
]


def convert(source_folder, history_folder, target, sources, read, main_count, extra_count):
    draws = {}
    omitted = set()
    for source in sources:
        with open(os.path.join(source_folder, source), encoding="utf-8", newline="") as f:
            rows = list(csv.reader(f))
        for line, row in enumerate(rows[1:], start=2):
            if not row:
                continue
            date, main, extra = read(row)
            key = (source, line, date.isoformat())
            if key in OMITTED:
                print(f"{source}:{line}: {date} left out: {OMITTED[key]}", file=sys.stderr)
                omitted.add(key)
                continue
            if len(main) != main_count or len(extra) != extra_count:
                raise ValueError(f"{source}:{line}: {len(main)} + {len(extra)} numbers")
            if date in draws:
                raise ValueError(f"{source}:{line}: {date} appears twice ({draws[date][0]})")
            draws[date] = (f"{source}:{line}", main, extra)
    missing = {k for k in OMITTED if k[0] in sources} - omitted
    if missing:
        raise ValueError(f"rows to leave out were not found: {sorted(missing)}")
    header = (["date"] + [f"n{i + 1}" for i in range(main_count)]
              + [f"e{i + 1}" for i in range(extra_count)])
    with open(os.path.join(history_folder, target), "w", encoding="utf-8", newline="") as out:
        out.write(",".join(header) + "\n")
        for date in sorted(draws):
            _, main, extra = draws[date]
            out.write(",".join([date.isoformat()] + [str(n) for n in main + extra]) + "\n")
    print(f"{target}: {len(draws)} draws, {min(draws)} to {max(draws)}", file=sys.stderr)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    for target, sources, read, main_count, extra_count in LOTTERIES:
        convert(sys.argv[1], sys.argv[2], target, sources, read, main_count, extra_count)
    return 0


if __name__ == "__main__":
    sys.exit(main())
