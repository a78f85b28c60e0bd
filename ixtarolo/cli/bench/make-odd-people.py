#!/usr/bin/env python3
"""Writes a Windows-1252 batch file of ROWS people whose names are odd bytes: every byte value,
particles and runs of spaces, enyes before particles, empty names, names past 259 bytes,
quotes, delimiters and line ends inside fields; mostly valid dates, sexes and states so that
most rows reach the keys. The same file for the same arguments.
    ixtarolo/cli/bench/make-odd-people.py ROWS > odd.csv"""
import random
import sys

PIECES = [b"de ", b"la ", b"los ", b"las ", b"del ", b"y ", b"M ", b"MA ", b"maria ", b"jose ",
          b"J ", b"\xd1", b"\xf1", b"  ", b" ", b"\xe1", b"\xc9", b"\xfc", b"\xd6", b"Mc", b"o",
          b"a", b"ng", b"CACA", b"pu", b"ta", b"x", b"1", b"-", b".", b"\t", b"\"\"", b",",
          b"\r\n", b"\xff", b"\x01"]
LONG_BYTES = b"ABCdef \xd1\xf1\xe1 "


def name(generator):
    kind = generator.random()
    if kind < 0.05:
        return b""
    if kind < 0.08:
        return bytes(generator.choice(LONG_BYTES) for _ in range(generator.randint(250, 400)))
    if kind < 0.3:
        raw = bytes(generator.randint(1, 255) for _ in range(generator.randint(1, 12)))
        return raw.replace(b"\"", b"\"\"")
    return b"".join(generator.choice(PIECES) for _ in range(generator.randint(1, 8)))


def main():
    rows = int(sys.argv[1])
    generator = random.Random(7)
    out = [b"kind,paternal,maternal,given,company,date,sex,state\r\n"]
    for _ in range(rows):
        year = generator.choice([1601, 1900, 1999, 2000, 2024, 30827,
                                 generator.randint(1601, 30827)])
        date = b"%04d-%02d-%02d" % (year, generator.randint(1, 12), generator.randint(1, 28))
        sex = generator.choice([b"H", b"M"] * 10 + [b"", b"x"])
        state = generator.choice([b"JC", b"NE", b"DF", b"ZS"] * 5 + [b"", b"ZZ"])
        names = [b"\"" + name(generator) + b"\"" for _ in range(3)]
        out.append(b"person," + b",".join(names) + b",," + date + b"," + sex + b"," + state +
                   b"\r\n")
    sys.stdout.buffer.write(b"".join(out))


main()
