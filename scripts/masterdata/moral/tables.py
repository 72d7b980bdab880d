"""The moral masters as rows of BaseXML.xml, in the element order their readers take by position."""

from ..catalogue import MORAL_TEXTBOOKS
from ..xmldoc import row
from .items import BAND_ATTRIBUTES, ITEMS, band_index
from .lessons import lessons_of, related_items
from .portfolio import PLAIN_LEAD, lesson_sentence, material_lead, template
from .questionnaire import WORDING, points_of

GRADES = range(1, 7)
GRADE_ATTRIBUTES = ("一年", "二年", "三年", "四年", "五年", "六年")
MARKS = range(1, 5)
POINT_FIELDS = [f"設問{q}回答{a}" for q in (1, 2, 3) for a in (1, 2, 3)]


def _flag(value):
    return "1" if value else "0"


def _real(value):
    return f"{value:.6f}"


def _publishers():
    return [name for _, name in sorted(MORAL_TEXTBOOKS)]


def content_items():
    """道徳内容項目: number, name, the three band contents, the topics of grades 2-6; band flags as attributes."""
    rows = []
    for i in ITEMS:
        flags = [(name, _flag(text)) for name, text in zip(BAND_ATTRIBUTES, i.bands)]
        rows.append(row("道徳内容項目", list(BAND_ATTRIBUTES), [
            ("内容項目番号", i.number), ("内容項目名", i.name), ("低学年内容", i.bands[0]),
            ("中学年内容", i.bands[1]), ("高学年内容", i.bands[2]),
            *[(f"{g}年文言", text) for g, text in zip("二三四五六", i.grades)],
            ("視点", i.viewpoint), *flags]))
    return rows


def materials():
    """教科書内容: each publisher's lessons per grade."""
    rows = []
    for publisher, name in enumerate(_publishers()):
        for grade in GRADES:
            for lesson in lessons_of(publisher, grade):
                rows.append(row("教科書内容", ["準拠", "学年"], [
                    ("教材番号", lesson.number), ("実施月", f"{lesson.month}月"), ("準拠", name),
                    ("教材名", lesson.title), ("関連内容項目", related_items(lesson.item)),
                    ("内容項目番号", lesson.item), ("学年", grade)]))
    return rows


def templates():
    """ポートフォリオ所見: one template per band and marks A, B, C, valid in the band's two grades."""
    rows = []
    for band in range(3):
        grades = [g for g in GRADES if band_index(g) == band]
        flags = [(name, _flag(g in grades)) for name, g in zip(GRADE_ATTRIBUTES, GRADES)]
        for a in MARKS:
            for b in MARKS:
                for c in MARKS:
                    short, long = template(grades[0], a, b, c)
                    rows.append(row("ポートフォリオ所見", list(GRADE_ATTRIBUTES), [
                        *flags, ("積極性-自発性", a), ("多面的-多面性", b), ("自分との関わり", c),
                        ("評価文例1", short), ("所見コード", (band + 1) * 1000 + a * 100 + b * 10 + c),
                        ("評価文例2", long)]))
    return rows


def lesson_sentences():
    """道徳ふりかえり: per publisher, grade, material and mark D the sentence and the material's lead."""
    rows = []
    for publisher, name in enumerate(_publishers()):
        for grade in GRADES:
            for lesson in lessons_of(publisher, grade):
                for mark in MARKS:
                    rows.append(row("道徳ふりかえり", ["準拠", "学年"], [
                        ("準拠", name), ("学年", grade), ("教材番号", lesson.number), ("道徳的価値", mark),
                        ("文例", lesson_sentence(grade, lesson.value, mark)),
                        ("教材名前置き", material_lead(lesson.title))]))
    return rows


def points():
    """道徳配点表: per grade, questions 1-20 with their items and nine points."""
    rows = []
    for grade in GRADES:
        for question in range(1, 21):
            items, p = points_of(band_index(grade), question)
            viewpoint = next((i.viewpoint for i in ITEMS if items[0] == i.number), "")
            rows.append(row("道徳配点表", ["学年"], [
                ("設問番号", question), ("学年", grade), ("視点", viewpoint),
                *[(f"内容項目{k}", n) for k, n in enumerate(items, start=1)],
                *[(field, _real(v)) for field, v in zip(POINT_FIELDS, p)]]))
    return rows


def wording():
    """ハートチェック内容項目文言: a row per pair of codes the points give."""
    return [row("ハートチェック内容項目文言", [], [
        ("理解", u), ("行動", k), ("記号", code), ("画像ファイル名", picture), ("コメント", comment)])
        for u, k, code, picture, comment in WORDING]


def longest_lesson_part(grade):
    """The longest lesson part the portfolio can append in the grade, with or without material names."""
    longest = 0
    for publisher in range(len(_publishers())):
        for lesson in lessons_of(publisher, grade):
            for mark in MARKS:
                sentence = lesson_sentence(grade, lesson.value, mark)
                longest = max(longest, len(material_lead(lesson.title) + sentence), len(PLAIN_LEAD + sentence))
    return longest


def check():
    """What would make a generated portfolio sentence longer than the 80 and 90 characters it is written for."""
    problems = []
    for grade in GRADES:
        lesson = longest_lesson_part(grade)
        for a in MARKS:
            for b in MARKS:
                for c in MARKS:
                    for body, most in zip(template(grade, a, b, c), (80, 90)):
                        if len(body) + lesson > most:
                            problems.append(f"grade {grade}: {body!r} and a lesson part of {lesson} characters "
                                            f"exceed {most}")
    for i in ITEMS:
        if len(i.short) > 12:
            problems.append(f"道徳内容項目 {i.number}: short name {i.short!r} over 12 characters")
        for grade in range(2, 7):
            if i.taught(grade) != bool(i.topic(grade)):
                problems.append(f"道徳内容項目 {i.number}: topic of grade {grade} does not match its bands")
    return problems
