"""The school-support masters as rows of BaseXML.xml, in the element order their readers take by position."""

from ..catalogue import SUBJECT, VIEWPOINT
from ..moral.items import ITEMS as MORAL_ITEMS
from ..moral.materials import VALUES as MORAL_VALUES
from ..xmldoc import row
from . import foreign, integrated
from .activities import CONTENT_ITEMS
from .subjects import SENTENCES as SUBJECT_SENTENCES

GRADES = range(1, 7)
GRADE_FIELDS = ("一年", "二年", "三年", "四年", "五年", "六年")
BAND_GRADES = {0: (1, 2), 1: (3, 4), 2: (5, 6)}

# 所見文種類コード, 所見文種類 (at most 10 characters), ランク
KINDS = [(701, "各教科等の学習", 1), (702, "特別活動", 2), (703, "行動", 3), (704, "その他の活動", 4)]
SUBJECT_KIND = 701

# 観点コード of the moral items' sentences: three digits, clear of 観点種類 (家庭 uses 901-904).
MORAL_VIEWPOINT_BASE = 960
MORAL_SUBJECT = 99

# 総合所見文 codes follow those of 所見文例, so that a code stored in a pupil's opinion names one sentence.
INTEGRATED_FIRST_CODE = 9001


def _flag(value):
    return "1" if value else "0"


def _grade_flags(grades):
    return [(name, _flag(g in grades)) for name, g in zip(GRADE_FIELDS, GRADES)]


def moral_viewpoint(item_number):
    return MORAL_VIEWPOINT_BASE + item_number


# What a moral lesson on the item lets the pupil grasp, by band: the first and second wording of the item's value.
_MORAL_FORMS = {
    0: ("{}について、登場人物の気持ちを考えながら、自分のこととして考えていました。",
        "{}について友達と話し合い、自分の生活をふり返っていました。"),
    1: ("{}について、登場人物の立場に立って考え、自分の生活を振り返っていました。",
        "{}について、友達の考えを聞きながら、自分の考えを広げていました。"),
    2: ("{}について、多面的・多角的に考え、自分の生き方を見つめ直していました。",
        "{}について、自分の経験と結び付けて考えを深めていました。"),
}


def _moral_sentences():
    """(item, band) -> sentences of the moral items, in the words of the portfolio's lesson values."""
    result = {}
    for item in MORAL_ITEMS:
        for band, grades in BAND_GRADES.items():
            if item.taught(grades[0]):
                values = MORAL_VALUES[band][item.number]
                result[(item, band)] = tuple(form.format(v) for form, v in zip(_MORAL_FORMS[band], values))
    return result


class _Codes:
    def __init__(self, first):
        self.next = first

    def take(self):
        code = self.next
        self.next += 1
        return code


def _example(code, subject, kind, grades, sentence, viewpoint, subject_name="", viewpoint_name="", item_name="",
             rank=0, foreign_name="", item_code="", moral_name=""):
    return row("所見文例", ["観点コード", "所見文種類コード", "教科コード", "所見文内容コード"], [
        ("文例コード", code), ("教科コード", subject), ("所見文種類コード", kind), *_grade_flags(grades),
        ("文例", sentence), ("教科名", subject_name), ("観点名", viewpoint_name), ("観点コード", viewpoint),
        ("所見文内容名", item_name), ("内容番号", rank), ("外国語観点名", foreign_name),
        ("所見文内容コード", item_code), ("道徳内容項目名", moral_name)])


def examples():
    """所見文例: the subjects' viewpoints, 道徳's content items, 外国語活動's viewpoints, then the items of kinds
    702-704."""
    codes = _Codes(1)
    rows = []
    for (subject, viewpoint), bands in SUBJECT_SENTENCES.items():
        for band, sentences in bands.items():
            grades = [g for g in BAND_GRADES[band] if g in SUBJECT[subject].grades]
            for sentence in sentences:
                rows.append(_example(codes.take(), subject, SUBJECT_KIND, grades, sentence, viewpoint,
                                     SUBJECT[subject].name, VIEWPOINT[viewpoint].name))
    for (item, band), sentences in _moral_sentences().items():
        for sentence in sentences:
            rows.append(_example(codes.take(), MORAL_SUBJECT, SUBJECT_KIND, BAND_GRADES[band], sentence,
                                 moral_viewpoint(item.number), SUBJECT[MORAL_SUBJECT].name, item.short,
                                 rank=item.number, moral_name=item.short))
    for viewpoint, name, sentences in foreign.VIEWPOINTS:
        for sentence in sentences:
            rows.append(_example(codes.take(), foreign.SUBJECT, SUBJECT_KIND, foreign.GRADES, sentence, viewpoint,
                                 "外国語活動", name, foreign_name=name))
    for kind, items in CONTENT_ITEMS.items():
        for rank, item in enumerate(items, start=1):
            for band, sentences in item.sentences.items():
                grades = [g for g in BAND_GRADES[band] if g in item.grades]
                for sentence in sentences:
                    rows.append(_example(codes.take(), "", kind, grades, sentence, item.code, item_name=item.name,
                                         rank=rank, item_code=item.code))
    return rows


def kinds():
    return [row("所見文種類", ["所見文種類コード"], [("所見文種類コード", c), ("所見文種類", n), ("ランク", r)])
            for c, n, r in KINDS]


def content_items():
    """所見文内容: the items of kinds 702-704 with their order and grades."""
    return [row("所見文内容", ["所見文種類コード"], [
        ("所見文種類コード", kind), ("所見文内容コード", item.code), ("所見文内容名", item.name), ("ランク", rank),
        *_grade_flags(item.grades)])
        for kind, items in CONTENT_ITEMS.items() for rank, item in enumerate(items, start=1)]


def foreign_viewpoints():
    return [row("外国語観点名", ["観点コード"], [("観点コード", code), ("外国語観点名", name), ("ランク", rank)])
            for rank, (code, name, _) in enumerate(foreign.VIEWPOINTS, start=1)]


def themes():
    return [row("総合テーマ", ["総合テーマコード"], [("総合テーマコード", c), ("総合テーマ名", n), ("ランク", r)])
            for r, (c, n) in enumerate(integrated.THEMES, start=1)]


def integrated_viewpoints():
    return [row("総合観点", ["総合観点コード"], [("総合観点コード", c), ("総合観点名", n), ("ランク", r)])
            for r, (c, n) in enumerate(integrated.VIEWPOINTS, start=1)]


def integrated_sentences():
    """総合所見文: per grade 3-6, theme and viewpoint the sentences of the grade's band."""
    codes = _Codes(INTEGRATED_FIRST_CODE)
    rows = []
    for grade in integrated.GRADES:
        band = 1 if grade <= 4 else 2
        for theme, theme_name in integrated.THEMES:
            for (viewpoint, viewpoint_name), sentences in zip(integrated.VIEWPOINTS,
                                                               integrated.SENTENCES[(theme, band)]):
                for sentence in sentences:
                    rows.append(row("総合所見文", ["学年", "総合テーマコード", "総合観点コード"], [
                        ("文例コード", codes.take()), ("総合テーマコード", theme), ("総合テーマ名", theme_name),
                        ("総合観点コード", viewpoint), ("総合観点名", viewpoint_name), ("文例", sentence),
                        ("学年", grade)]))
    return rows


# What the master-data list shows at most (sentences, names, filter texts, filter codes).
MAX_SENTENCE = 68
MAX_NAME = 30
MAX_FILTER_TEXT = 12
MAX_FILTER_CODE = 3


def check():
    problems = []

    def limit(what, text, most):
        if len(str(text)) > most:
            problems.append(f"{what}: {text!r} has {len(str(text))} characters, at most {most}")

    examples_rows = examples()
    integrated_rows = integrated_sentences()
    if examples_rows and len(examples_rows) >= INTEGRATED_FIRST_CODE:
        problems.append("所見文例 codes run into those of 総合所見文")
    for r in examples_rows + integrated_rows:
        limit("文例", dict(r.fields)["文例"], MAX_SENTENCE)
    for r in examples_rows:
        fields = dict(r.fields)
        limit("観点コード", fields["観点コード"], MAX_FILTER_CODE)
        for name in ("観点名", "外国語観点名", "道徳内容項目名", "所見文内容名"):
            limit(name, fields[name], MAX_FILTER_TEXT)
    for _, name, _ in KINDS:
        limit("所見文種類", name, 10)
    for _, name in integrated.THEMES + integrated.VIEWPOINTS:
        limit("総合テーマ名/総合観点名", name, MAX_FILTER_TEXT)
    # An item key names one kind of sentence only: the picker selects sentences by 観点コード alone.
    keys = {}
    for r in examples_rows:
        fields = dict(r.fields)
        owner = (fields["教科コード"], fields["所見文種類コード"])
        if keys.setdefault(fields["観点コード"], owner) != owner:
            problems.append(f"観点コード {fields['観点コード']} is used by {keys[fields['観点コード']]} and {owner}")
    return problems
