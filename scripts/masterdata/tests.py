"""The test catalogue: which tests exist for each grade and subject, their units and the viewpoints of each unit.

A test is one product of a maker for one grade, subject, test kind and textbook. Per-term tests (学期刊, terms
covered 3) hold the units of all three terms; two-volume tests (上下刊, terms covered 2) the same units by half
year. The units of a test follow the textbook's teaching order; 国語 and 算数 tests of the maker also carry a
sub-test per term or volume (漢字, 計算), whose units start switched off in a class.
"""

from dataclasses import dataclass

from .catalogue import SUBJECT, TEST_KIND, TEXTBOOK_NAME, viewpoint_of
from .curriculum import Unit, edition, half_of, school_order, term_of
from .curriculum import kokugo, practical, rika, sansu, shakai


@dataclass(frozen=True)
class Product:
    maker: int  # テスト発行会社コード
    kind: int  # テスト種類コード
    textbook: int  # 教科書出版社コード
    terms: int  # 3 per-term volumes, 2 two volumes
    template: bool  # 自作テストテンプレート: also offered as a template for self-made tests
    subtest: str = ""  # サブテスト名称, empty without sub-test
    kind_name: str = ""  # テスト種類名 when it differs from the kind's name


@dataclass
class TestUnit:
    code: str
    unit: Unit
    order: int  # 実施順
    number: str  # 回数
    term: int  # 実施時期三学期制
    half: int  # 実施時期前後期制
    subtest: bool
    viewpoints: list  # [Allotment]


@dataclass(frozen=True)
class Allotment:
    viewpoint: object  # catalogue.Viewpoint
    back: bool  # 裏フラグ
    full: int  # 満点
    expected: int  # 期待得点
    rank: int


@dataclass
class Test:
    code: str
    grade: int
    subject: int
    product: Product
    units: list  # [TestUnit]

    @property
    def kind_name(self):
        return self.product.kind_name or TEST_KIND[self.product.kind].name

    @property
    def textbook_name(self):
        return TEXTBOOK_NAME[self.product.textbook]


def _pair(kind3, kind2, textbooks, **extra):
    return [Product(1, kind3, tb, 3, **extra) for tb in textbooks] + [
        Product(1, kind2, tb, 2, **extra) for tb in textbooks
    ]


def products(grade, subject):
    both = (1, 2)
    if subject == 10:
        return _pair(1, 2, both, template=False, subtest="漢字テスト") + [
            Product(2, 21, tb, 3, template=True) for tb in both
        ]
    if subject == 20:
        return _pair(3, 4, both, template=False)
    if subject == 30:
        return _pair(3, 4, both, template=False, subtest="計算テスト") + [
            Product(2, 21, tb, 3, template=True) for tb in both
        ]
    if subject == 40:
        return _pair(3, 5, both, template=False)
    if subject == 50:
        return _pair(10, 11, (0,), template=False)
    if subject == 48:
        return [Product(1, 1, 0, 3, template=True, kind_name="生活科テスト（学期刊）")]
    if subject == 60:
        return [Product(1, 1, 0, 3, template=True, kind_name="音楽テスト（学期刊）")]
    if subject == 70:
        return [Product(1, 1, 0, 3, template=True, kind_name="題材評価（学期刊）")]
    if subject == 80:
        return [Product(1, 1, 0, 3, template=True, kind_name="体育・保健評価（学期刊）")]
    if subject == 90:
        return [Product(1, 90, 0, 3, template=True)]
    if subject in (15, 35):
        return [Product(1, 99, tb, 3, template=False) for tb in both]
    raise KeyError(subject)


def units_of(subject, grade, textbook):
    """A subject's units in teaching order for one textbook (or for none)."""
    if subject == 10:
        return edition(kokugo.unit_entries(grade, textbook), textbook)
    if subject == 15:
        return units_of(10, grade, textbook)
    if subject == 35:
        return units_of(30, grade, textbook)
    modules = {20: shakai.UNITS, 30: sansu.UNITS, 40: rika.UNITS, 48: practical.SEIKATSU,
               60: practical.ONGAKU, 70: practical.ZUKO, 80: practical.TAIIKU, 90: practical.KATEI,
               50: practical.EIGO}
    return edition(modules[subject][grade], max(textbook, 1))


def test_code(grade, subject, product):
    return f"{product.maker}{grade}{subject:02d}{product.textbook}{product.kind:02d}"


def _subtest_units(grade, product, subject):
    """The sub-test's review units: one per term, or one per volume."""
    topic = "漢字のまとめ" if subject == 10 else "計算のまとめ"
    k = "習った漢字を正しく読み書きする" if subject == 10 else "習った計算を正しくする"
    periods = (("１学期", 7), ("２学期", 12), ("３学期", 3)) if product.terms == 3 else (("前期", 9), ("後期", 3))
    if subject == 10 and grade == 1:
        periods = periods[1:]  # no kanji yet in the first months of the first grade
    return [Unit(f"{label}の{topic}", topic, month, k, "", "subtest") for label, month in periods]


def _allotments(grade, subject, product, u):
    """The viewpoints of a unit's test: (role, back, full, expected), ranks in order."""
    if u.shape == "subtest":
        if subject == 10:
            return [("language", False, 100, 80), ("kanji", False, 100, 80)]
        return [("knowledge", False, 100, 80)]
    if subject == 10:
        area = {"read": "read", "write": "write", "speak": "speak"}.get(u.shape)
        # First graders meet their first kanji in the second term: earlier tests check letters and words only.
        kanji = not (grade == 1 and term_of(u.month) == 1)
        if area is None:  # a language unit
            if not kanji:
                return [("language", False, 100, 80), ("words", False, 100, 80)]
            return [("language", False, 100, 80), ("words", False, 60, 48), ("kanji", False, 40, 32)]
        if not kanji:
            return [(area, False, 50, 35), ("language", True, 50, 40), ("words", True, 50, 40)]
        if product.maker == 2:
            return [(area, False, 40, 28), ("language", True, 60, 48), ("words", True, 30, 24),
                    ("kanji", True, 30, 24)]
        return [(area, False, 50, 35), ("language", True, 50, 40), ("words", True, 20, 16), ("kanji", True, 30, 24)]
    if subject == 15:
        area = {"read": "read", "write": "write", "speak": "speak"}.get(u.shape)
        if area is None:
            return [("language", False, 100, 80)]
        return [(area, False, 70, 49), ("language", False, 30, 24)]
    if subject == 35:
        return [("knowledge", False, 50, 40), ("thinking", False, 50, 35)]
    if subject in (48, 70) or (subject == 80 and u.shape == "motion"):
        # Evaluated by observation of the activity or the work: ten points a viewpoint.
        return [("knowledge", False, 10, 8), ("thinking", False, 10, 7)]
    if product.maker == 2:
        return [("knowledge", False, 60, 48), ("thinking", True, 40, 28)]
    return [("knowledge", False, 50, 40), ("thinking", True, 50, 35)]


def build_test(grade, subject, product):
    code = test_code(grade, subject, product)
    main = units_of(subject, grade, product.textbook)
    extra = _subtest_units(grade, product, subject) if product.subtest else []
    # Sub-test units stand after the main units of their month.
    ordered = sorted([(u, False) for u in main] + [(u, True) for u in extra],
                     key=lambda e: (school_order(e[0].month), e[1]))
    units = []
    number = subtest_number = 0
    prefix = "漢" if subject == 10 else "計"
    for order, (u, is_subtest) in enumerate(ordered, start=1):
        if is_subtest:
            subtest_number += 1
            shown = f"{prefix}{subtest_number}"
        else:
            number += 1
            shown = str(number)
        allotments = [Allotment(viewpoint_of(subject, role), back, full, expected, rank)
                      for rank, (role, back, full, expected) in enumerate(_allotments(grade, subject, product, u), start=1)]
        units.append(TestUnit(f"{code}{order:03d}00", u, order, shown, term_of(u.month), half_of(u.month),
                              is_subtest, allotments))
    return Test(code, grade, subject, product, units)


def grade_subjects(grade):
    """The unit subjects a grade uses, in display order."""
    return [s.code for s in sorted(SUBJECT.values(), key=lambda s: s.rank)
            if grade in s.grades and s.code != 99]


def catalogue():
    """Every test of every grade, grade by grade in subject order."""
    return [build_test(grade, subject, product)
            for grade in range(1, 7) for subject in grade_subjects(grade) for product in products(grade, subject)]
