#!/usr/bin/env python3
"""Writes the default star catalogue "Mstars.dat": the 57 navigation stars and Polaris.

    python3 scripts/mstars/mstars.py data/Mstars.dat      write the catalogue
    python3 scripts/mstars/mstars.py --check STAR_CAT     compare positions, proper motions and
                                                          magnitudes with a list of that layout
    python3 scripts/mstars/mstars.py --check-sao CROSS_ID compare the SAO numbers with a
                                                          Hipparcos cross-identification table

Every record is 73 bytes: seven fields, each a length byte, the characters (Windows-1252)
and zero bytes up to the field's width.
"""

import os
import sys
from decimal import Decimal

# (width, characters at most) of name, right ascension, declination, the two proper motions,
# SAO number and visual magnitude.
FIELDS = [(16, 15), (13, 12), (13, 12), (9, 8), (9, 8), (7, 6), (6, 5)]
RECORD_SIZE = sum(width for width, _ in FIELDS)

# name, designation in the source list, right ascension h m s and declination d m s for the
# epoch and equinox 2000.0 (FK5), proper motions in seconds of time and seconds of arc per
# century, visual magnitude, SAO number, Hipparcos number (only for checking). Order: increasing right ascension, Polaris last.
STARS = [
    ("Alpheratz", "alAnd", "00 08 23.265", "29 05 25.58", "1.039", "-16.33", "2.06", 73765, 677),
    ("Ankaa", "alPhe", "00 26 17.030", "-42 18 21.81", "1.833", "-39.57", "2.39", 215093, 2081),
    ("Schedar", "alCas", "00 40 30.450", "56 32 14.46", "0.636", "-3.19", "2.23", 21609, 3179),
    ("Diphda", "beCet", "00 43 35.372", "-17 59 11.82", "1.637", "3.25", "2.04", 147420, 3419),
    ("Achernar", "alEri", "01 37 42.852", "-57 14 12.18", "1.173", "-3.47", "0.46", 232481, 7588),
    ("Hamal", "alAri", "02 07 10.403", "23 27 44.66", "1.383", "-14.83", "2.00", 75151, 9884),
    ("Acamar", "th-1Eri", "02 58 15.696", "-40 18 16.97", "-0.391", "1.94", "3.42", 216113, 13847),
    ("Menkar", "alCet", "03 02 16.773", "04 05 22.93", "-0.063", "-7.80", "2.53", 110920, 14135),
    ("Mirfak", "alPer", "03 24 19.365", "49 51 40.34", "0.246", "-2.46", "1.80", 38787, 15863),
    ("Aldebaran", "alTau", "04 35 55.237", "16 30 33.39", "0.439", "-18.97", "0.85", 94027, 21421),
    ("Rigel", "beOri", "05 14 32.268", "-08 12 5.98", "0.003", "-0.13", "0.12", 131907, 24436),
    ("Capella", "alAur", "05 16 41.353", "45 59 52.90", "0.728", "-42.47", "0.08", 40186, 24608),
    ("Bellatrix", "gaOri", "05 25 7.857", "06 20 58.74", "-0.059", "-1.39", "1.64", 112740, 25336),
    ("Elnath", "beTau", "05 26 17.511", "28 36 26.67", "0.169", "-17.51", "1.65", 77168, 25428),
    ("Alnilam", "epOri", "05 36 12.809", "-01 12 7.02", "0.006", "-0.24", "1.70", 132346, 26311),
    ("Betelgeuse", "alOri", "05 55 10.307", "07 24 25.35", "0.173", "0.87", "0.50", 113271, 27989),
    ("Canopus", "alCar", "06 23 57.119", "-52 41 44.50", "0.245", "2.07", "-0.72", 234480, 30438),
    ("Sirius", "alCMa", "06 45 8.871", "-16 42 57.99", "-3.847", "-120.53", "-1.46", 151881, 32349),
    ("Adhara", "epCMa", "06 58 37.548", "-28 58 19.50", "0.031", "0.28", "1.50", 172676, 33579),
    ("Procyon", "alCMi", "07 39 18.113", "05 13 30.06", "-4.755", "-102.29", "0.38", 115756, 37279),
    ("Pollux", "beGem", "07 45 18.946", "28 01 34.26", "-4.740", "-4.59", "1.14", 79666, 37826),
    ("Avior", "epCar", "08 22 30.833", "-59 30 34.51", "-0.346", "1.44", "1.86", 235932, 41037),
    ("Suhail", "laVel", "09 07 59.776", "-43 25 57.38", "-0.172", "1.27", "2.21", 220878, 44816),
    ("Miaplacidus", "beCar", "09 13 11.957", "-69 43 1.95", "-3.108", "10.78", "1.68", 250495, 45238),
    ("Alphard", "alHya", "09 27 35.247", "-08 39 31.15", "-0.093", "3.28", "1.98", 136871, 46390),
    ("Regulus", "alLeo", "10 08 22.315", "11 58 1.89", "-1.693", "0.64", "1.35", 98967, 49669),
    ("Dubhe", "alUMa", "11 03 43.666", "61 45 3.22", "-1.675", "-6.65", "1.79", 15384, 54061),
    ("Denebola", "beLeo", "11 49 3.580", "14 34 19.35", "-3.422", "-11.41", "2.14", 99809, 57632),
    ("Gienah", "gaCrv", "12 15 48.366", "-17 32 30.97", "-1.124", "2.33", "2.59", 157176, 59803),
    ("Acrux", "al-1Cru", "12 26 35.871", "-63 05 56.58", "-0.524", "-1.21", "1.58", 251904, 60718),
    ("Gacrux", "gaCru", "12 31 9.929", "-57 06 47.50", "0.285", "-26.23", "1.63", 240019, 61084),
    ("Alioth", "epUMa", "12 54 1.748", "55 57 35.47", "1.328", "-0.58", "1.77", 28553, 62956),
    ("Spica", "alVir", "13 25 11.587", "-11 09 40.71", "-0.278", "-2.83", "0.97", 157923, 65474),
    ("Alkaid", "etUMa", "13 47 32.434", "49 18 47.95", "-1.249", "-1.09", "1.86", 44752, 67301),
    ("Hadar", "beCen", "14 03 49.408", "-60 22 22.79", "-0.426", "-1.93", "0.61", 252582, 68702),
    ("Menkent", "thCen", "14 06 40.951", "-36 22 12.03", "-4.293", "-51.90", "2.06", 205188, 68933),
    ("Arcturus", "alBoo", "14 15 39.677", "19 10 56.71", "-7.714", "-199.84", "-0.04", 100944, 69673),
    ("Rigil Kentaurus", "alCen", "14 39 35.885", "-60 50 7.44", "-49.826", "69.93", "-0.01", 252838, 71683),
    ("Zubenelgenubi", "al-2Lib", "14 50 52.713", "-16 02 30.42", "-0.734", "-6.68", "2.75", 158840, 72622),
    ("Kochab", "beUMi", "14 50 42.346", "74 09 19.78", "-0.763", "1.22", "2.08", 8102, 72607),
    ("Alphecca", "alCrB", "15 34 41.276", "26 42 52.94", "0.906", "-8.86", "2.23", 83893, 76267),
    ("Antares", "alSco", "16 29 24.439", "-26 25 55.15", "-0.071", "-2.03", "0.96", 184415, 80763),
    ("Atria", "alTrA", "16 48 39.869", "-69 01 39.82", "0.260", "-3.40", "1.92", 253700, 82273),
    ("Sabik", "etOph", "17 10 22.681", "-15 43 29.71", "0.260", "9.50", "2.43", 160332, 84012),
    ("Shaula", "laSco", "17 33 36.534", "-37 06 13.72", "-0.011", "-2.92", "1.63", 208954, 85927),
    ("Rasalhague", "alOph", "17 34 56.076", "12 33 36.14", "0.822", "-22.64", "2.08", 102932, 86032),
    ("Eltanin", "gaDra", "17 56 36.367", "51 29 20.21", "-0.081", "-1.94", "2.23", 30653, 87833),
    ("Kaus Australis", "epSgr", "18 24 10.327", "-34 23 4.73", "-0.309", "-12.41", "1.85", 210091, 90185),
    ("Vega", "alLyr", "18 36 56.332", "38 47 1.17", "1.726", "28.61", "0.03", 67174, 91262),
    ("Nunki", "siSgr", "18 55 15.924", "-26 17 48.23", "0.099", "-5.42", "2.02", 187448, 92855),
    ("Altair", "alAql", "19 50 47.002", "08 52 6.03", "3.629", "38.63", "0.77", 125122, 97649),
    ("Peacock", "alPav", "20 25 38.852", "-56 44 6.38", "0.082", "-8.91", "1.94", 246574, 100751),
    ("Deneb", "alCyg", "20 41 25.917", "45 16 49.31", "0.027", "0.23", "1.25", 49941, 102098),
    ("Enif", "epPeg", "21 44 11.164", "09 52 29.92", "0.207", "-0.06", "2.39", 127029, 107315),
    ("Al Na'ir", "alGru", "22 08 14.000", "-46 57 39.59", "1.259", "-15.10", "1.74", 230992, 109268),
    ("Fomalhaut", "alPsA", "22 57 39.055", "-29 37 20.10", "2.551", "-16.47", "1.16", 191524, 113368),
    ("Markab", "alPeg", "23 04 45.658", "15 12 18.90", "0.436", "-4.25", "2.49", 108378, 113963),
    ("Polaris", "alUMi", "02 31 48.704", "89 15 50.72", "19.877", "-1.52", "2.02", 308, 11767),
]


def sexagesimal(text):
    """"00 08 23.265" -> "00:08:23.265"; "-08 12 5.98" -> "-08:12:05.98"."""
    whole, minutes, seconds = text.split()
    if "." in seconds and len(seconds.split(".")[0]) < 2:
        seconds = "0" + seconds
    return f"{whole}:{minutes}:{seconds}"


def per_year(per_century):
    """Proper motion per century -> per year, exactly, without an exponent."""
    value = Decimal(per_century).scaleb(-2)
    return format(value, "f")


def record(fields):
    out = bytearray()
    for text, (width, most) in zip(fields, FIELDS):
        data = text.encode("cp1252")
        if len(data) > most:
            raise ValueError(f"{text!r} is longer than {most} characters")
        out.append(len(data))
        out += data
        out += bytes(width - 1 - len(data))
    assert len(out) == RECORD_SIZE
    return bytes(out)


def star_fields(star):
    name, _, ra, dec, pm_ra, pm_dec, mag, sao, _ = star
    return [name, sexagesimal(ra), sexagesimal(dec), per_year(pm_ra), per_year(pm_dec), str(sao), mag]


def write(path):
    data = b"".join(record(star_fields(s)) for s in STARS)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    print(f"{path}: {len(STARS)} records, {len(data)} bytes")


def check(source_path):
    """Compares positions, proper motions and magnitudes with the source list."""
    source = {}
    with open(source_path, encoding="latin-1") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 13 and parts[0] == "2000":
                source.setdefault(parts[12].split("(")[0], parts)
    problems = 0
    for name, key, ra, dec, pm_ra, pm_dec, mag, _, _ in STARS:
        parts = source.get(key)
        if parts is None:
            print(f"{name}: {key} not in the source list")
            problems += 1
            continue
        ours = [ra.split(), dec.split(), pm_ra, pm_dec, mag]
        theirs = [parts[1:4], parts[4:7], parts[7], parts[8], parts[11]]
        for label, a, b in zip(["RA", "Dec", "pmRA", "pmDec", "mag"], ours, theirs):
            if [Decimal(x) for x in (a if isinstance(a, list) else [a])] != [
                Decimal(x) for x in (b if isinstance(b, list) else [b])
            ]:
                print(f"{name}: {label} {a} differs from {b}")
                problems += 1
    print(f"{len(STARS)} stars checked, {problems} differences")
    return problems == 0


def check_sao(cross_id_path):
    """Each star's SAO number must be one the table gives for its Hipparcos number."""
    numbers = {}
    with open(cross_id_path, encoding="latin-1") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if line.startswith("#") or len(parts) < 3 or not parts[0].isdigit():
                continue
            if parts[2].strip():
                numbers.setdefault(int(parts[0]), set()).add(int(parts[2]))
    problems = 0
    for name, _, _, _, _, _, _, sao, hip in STARS:
        listed = numbers.get(hip, set())
        if not listed:
            print(f"{name}: HIP {hip} has no SAO number in the table; ours is {sao}")
        elif sao not in listed:
            print(f"{name}: SAO {sao} differs from {sorted(listed)}")
            problems += 1
    print(f"{len(STARS)} stars checked, {problems} differences")
    return problems == 0


def main(argv):
    if len(argv) == 3 and argv[1] == "--check":
        return 0 if check(argv[2]) else 1
    if len(argv) == 3 and argv[1] == "--check-sao":
        return 0 if check_sao(argv[2]) else 1
    if len(argv) == 2 and not argv[1].startswith("-"):
        write(argv[1])
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
