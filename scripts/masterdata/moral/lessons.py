"""A publisher's lessons of one grade: which content items it teaches, in which order and month, under which title.

Every item of the grade's band is taught once; the lessons beyond those go to a second lesson of the items the
publisher stresses, which differ between publishers. The order mixes the items through the year by a stride that
differs per publisher and grade. Everything is computed, never drawn at random, so the documents do not change
between runs.
"""

from dataclasses import dataclass

from .items import ITEM, band_index, items_of
from .materials import TITLES, VALUES

# Lessons a year: grade 1 has one week fewer.
LESSONS = {1: 34, 2: 35, 3: 35, 4: 35, 5: 35, 6: 35}

# Items that get a second lesson, in the order the publishers take them (each publisher starts at another place).
STRESSED = [19, 7, 10, 1, 12, 16, 5, 2, 14, 15, 20, 3, 8, 13, 9, 17, 21, 4, 11, 18, 6, 22]

# The months of the school year and how many lessons each holds (35 in all; August has none).
MONTHS = [(4, 3), (5, 4), (6, 4), (7, 3), (9, 4), (10, 4), (11, 4), (12, 3), (1, 3), (2, 2), (3, 1)]


@dataclass(frozen=True)
class Lesson:
    number: int  # 1 .. count, the 教材番号
    month: int
    item: int
    title: str
    value: str  # what the lesson makes the pupil think about


def _counts(publisher, grade):
    items = [i.number for i in items_of(grade)]
    extra = LESSONS[grade] - len(items)
    stressed = [n for n in STRESSED if n in items]
    start = (publisher * 5 + (grade % 2) * 2) % len(stressed)
    doubled = set((stressed[start:] + stressed[:start])[:extra])
    return {n: 2 if n in doubled else 1 for n in items}


def _months(count):
    months = [m for m, n in MONTHS for _ in range(n)]
    return months[:count] if count <= len(months) else months + [3] * (count - len(months))


def _stride(count, publisher, grade):
    """A step through the year's lessons that reaches every place once."""
    from math import gcd
    step = 7 + publisher * 2 + grade
    while gcd(step, count) != 1:
        step += 1
    return step


def lessons_of(publisher, grade):
    """The grade's lessons of the publisher (0-3), in textbook order."""
    band = band_index(grade)
    first_of_band = grade % 2 == 1  # grades 1, 3, 5 open a band
    counts = _counts(publisher, grade)
    # Titles a publisher takes from the pool: its own starting place, the band's first grade before the second.
    slots = []
    for n, c in counts.items():
        before = 0 if first_of_band else _counts(publisher, grade - 1).get(n, 0)
        start = (publisher * 3 + n) % 6
        for j in range(c):
            slot = before + j
            slots.append((n, TITLES[band][n][(start + slot) % 6], VALUES[band][n][slot % 2]))
    # Spread the lessons over the year: take them in item order at the publisher's stride.
    count = len(slots)
    step = _stride(count, publisher, grade)
    ordered = [None] * count
    for k, lesson in enumerate(slots):
        ordered[(k * step) % count] = lesson
    months = _months(count)
    return [Lesson(k + 1, months[k], n, title, value) for k, (n, title, value) in enumerate(ordered)]


def related_items(item_number):
    item = ITEM[item_number]
    return f"{item.viewpoint} {item.name}"
