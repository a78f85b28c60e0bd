#!/usr/bin/env python3
"""Writes a batch file of ROWS people with realistic names in UTF-8 (accents, enye, compound
surnames, particles such as "de la" and "Mc"), valid dates, sexes and states; the same file
for the same arguments, so that runs before and after a change read the same bytes.
    ixtarolo/cli/bench/make-people.py ROWS > people.csv"""
import random
import sys

PATERNAL = [
    "Pérez", "Hernández", "García", "Martínez", "López", "González", "Rodríguez", "Sánchez",
    "Ramírez", "Cruz", "Flores", "Gómez", "Díaz", "Vázquez", "Muñoz", "Núñez", "Ibáñez",
    "Peña", "Ordóñez", "Castañeda", "de la Cruz", "de la Peña", "del Río", "de los Santos",
    "Ponce de León", "Ruiz de Alarcón", "Mc Gregor", "Van der Berg", "Ng", "O", "Ñúñez",
    "Íñiguez", "Álvarez", "Ávila", "Úrsulo", "Echeverría", "Gutiérrez-Solana", "Zúñiga",
]
MATERNAL = PATERNAL + ["", "Wong", "Ruiz", "Muñiz"]
GIVEN = [
    "Juan", "María", "José", "Ana", "Luis Alberto", "María de los Ángeles", "José Guadalupe",
    "Ma. Luisa", "María José Luisa", "Íñigo", "Begoña", "Ñeca", "Sofía", "Jesús", "Ramón",
    "Inés", "Maricruz", "J. Jesús", "Mónica", "Citlalli", "Xóchitl", "Héctor", "Raúl",
    "José María", "Ángel", "Óscar", "Nicolás", "Verónica", "Dolores", "Guadalupe",
]
STATES = ["AS", "BC", "BS", "CC", "CS", "CH", "CL", "CM", "DF", "DG", "GT", "GR", "HG", "JC",
          "MC", "MN", "MS", "NE", "NT", "NL", "OC", "PL", "QT", "QR", "SP", "SL", "SR", "TC",
          "TS", "TL", "VZ", "YN", "ZS"]


def main():
    rows = int(sys.argv[1])
    generator = random.Random(14)
    out = sys.stdout.buffer
    out.write(b"kind,paternal,maternal,given,company,date,sex,state\r\n")
    lines = []
    for _ in range(rows):
        line = "person,%s,%s,%s,,%04d-%02d-%02d,%s,%s\r\n" % (
            generator.choice(PATERNAL), generator.choice(MATERNAL), generator.choice(GIVEN),
            generator.randint(1930, 2015), generator.randint(1, 12), generator.randint(1, 28),
            generator.choice("HM"), generator.choice(STATES))
        lines.append(line.encode("utf-8"))
        if len(lines) == 65536:
            out.write(b"".join(lines))
            lines.clear()
    out.write(b"".join(lines))


main()
