#!/usr/bin/env python3
"""Writes matrix_cases.csv: random integer 3 x 3 and 4 x 4 matrices with their
exact determinants and inverses, computed with fractions. Run once; the CSV
is checked in.

Columns: size; the n*n entries (row by row); the determinant; the n*n
inverse entries as "p/q" (empty for a singular matrix)."""
import csv
import random
from fractions import Fraction


def det(m):
    n = len(m)
    if n == 1:
        return m[0][0]
    return sum((-1) ** j * m[0][j] * det([row[:j] + row[j + 1:] for row in m[1:]])
               for j in range(n))


def inverse(m):
    n = len(m)
    a = [[Fraction(x) for x in row] + [Fraction(int(i == j)) for j in range(n)]
         for i, row in enumerate(m)]
    for c in range(n):
        p = next(r for r in range(c, n) if a[r][c] != 0)
        a[c], a[p] = a[p], a[c]
        pivot = a[c][c]
        a[c] = [x / pivot for x in a[c]]
        for r in range(n):
            if r != c and a[r][c] != 0:
                f = a[r][c]
                a[r] = [x - f * y for x, y in zip(a[r], a[c])]
    return [row[n:] for row in a]


def main():
    rng = random.Random(20261217)
    rows = []
    for n in (3, 4):
        count = 0
        while count < 40:
            m = [[rng.randint(-9, 9) for _ in range(n)] for _ in range(n)]
            if count == 0:  # one singular matrix per size: row 2 = row 0 + row 1
                m[2] = [m[0][j] + m[1][j] for j in range(n)]
            d = det(m)
            inv = inverse(m) if d != 0 else None
            rows.append([n] + [x for row in m for x in row] + [d] +
                        ([f"{x.numerator}/{x.denominator}" for row in inv for x in row]
                         if inv else []))
            count += 1
    with open("matrix_cases.csv", "w", newline="") as f:
        csv.writer(f).writerows(rows)


if __name__ == "__main__":
    main()
