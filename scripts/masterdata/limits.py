"""Length limits of the fields the program reads, checked before anything is written."""

from .catalogue import MORAL_TEXTBOOKS, PERIODS, SUBJECTS, TEST_KINDS, TEXTBOOKS, VIEWPOINTS
from .sentences import EVALUATION_ITEMS, VIEWPOINT_WORDING


def _width(text):
    """Display width: a character below U+0080 counts 1, any other 2."""
    return sum(1 if ord(c) < 0x80 else 2 for c in text)


def check(tests):
    problems = []

    def limit(what, text, most):
        if len(text) > most:
            problems.append(f"{what}: {text!r} has {len(text)} characters, at most {most}")

    for s in SUBJECTS:
        limit("教科名", s.name, 6)
    for v in VIEWPOINTS:
        limit("観点名", v.name, 5)
        limit("評価の観点", VIEWPOINT_WORDING.get(v.code, ""), 45)
    for k in TEST_KINDS:
        limit("テスト種類名", k.name, 19)
    for _, name in TEXTBOOKS:
        limit("教科書出版社名", name, 10)
    for _, name in MORAL_TEXTBOOKS:
        limit("会社名", name, 9)
    for _, name in PERIODS:
        limit("期名", name, 18)
    for names in EVALUATION_ITEMS.values():
        for name in names:
            limit("評価項目", name, 7)
    codes = set()
    for t in tests:
        limit("テストコード", t.code, 10)
        limit("サブテスト名称", t.product.subtest, 9)
        limit("テスト種類名", t.kind_name, 19)
        for tu in t.units:
            limit("単元名", tu.unit.name, 30)
            if len(tu.code) != 12 or tu.code in codes:
                problems.append(f"単元コード {tu.code} is not a unique twelve-character code")
            codes.add(tu.code)
            if _width(tu.number) > 3:
                problems.append(f"回数 {tu.number!r} of {tu.code} is wider than 3")
            if len(tu.viewpoints) > 5 + (1 if t.subject == 10 else 0):
                problems.append(f"{tu.code} has more viewpoints than the unit screen shows")
    return problems
