"""Units of every subject and grade, after the national course of study.

Each subject module defines UNITS: {grade: [entry, ...]} built with `unit`, where an entry carries the month in which
each of the two textbooks teaches it (the textbooks order some units differently), the unit name, the short name
used in opinion sentences and two verb phrases in dictionary form: what the pupil knows or can do (知識・技能) and
how the pupil thinks, judges and expresses (思考・判断・表現). The sentence templates append ことができました and the
like to them, so each phrase must read as an action ("…を正しく計算する", "…を考え、説明する").

国語 gives each textbook its own list (its reading passages differ), with a shape per unit that says which area
the unit works in (read, write, speak) or that it is a language unit (words).
"""

from dataclasses import dataclass


@dataclass(frozen=True)
class Unit:
    name: str  # 単元名, at most 30 characters
    topic: str  # how sentences name the unit
    month: int  # 4..12, 1..3
    k: str  # 知識・技能
    t: str  # 思考・判断・表現
    shape: str = ""  # 国語 and 体育: which viewpoints the unit's test has


@dataclass(frozen=True)
class TextbookUnit:
    months: tuple  # month per textbook (1, 2)
    name: str
    topic: str
    k: str
    t: str
    shape: str = ""


def unit(m1, m2, name, k, t, topic=None, shape=""):
    return TextbookUnit((m1, m2), name, topic or name, k, t, shape)


def school_order(month):
    """Position of a month in the school year, April first."""
    return (month - 4) % 12


def term_of(month):
    """実施時期三学期制: 1学期 April-August, 2学期 September-December, 3学期 January-March."""
    return 1 if 4 <= month <= 8 else 2 if month >= 9 else 3


def half_of(month):
    """実施時期前後期制: 前期 (4) April-September, 後期 (5) October-March."""
    return 4 if 4 <= month <= 9 else 5


def edition(entries, textbook):
    """The units of one textbook in teaching order."""
    index = 0 if textbook <= 1 else 1
    units = [Unit(s.name, s.topic, s.months[index], s.k, s.t, s.shape) for s in entries]
    order = sorted(range(len(units)), key=lambda i: (school_order(units[i].month), i))
    return [units[i] for i in order]
