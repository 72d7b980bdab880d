"""The shipped documents, archive by archive: BaseXML (master data), ClassXMLTemp (class template), ConfigXML
(configuration template)."""

from .catalogue import (GUIDANCE_LEVELS, MASTER_UPDATED, MASTER_VERSION, MORAL_TEXTBOOKS, PERIOD_NAME, PERIODS,
                        SECRET_QUESTIONS, SUBJECTS, SUPPORT_PAGE, TEST_KINDS, TEXTBOOKS, VIEWPOINTS,
                        viewpoints_of)
from .curriculum import half_of, term_of
from .moral import tables as moral
from .sentences import (EVALUATION_ITEMS, LETTERS, VIEWPOINT_WORDING, kanji_phrase, language_phrase,
                        term_end_phrase, term_end_sentence, unit_sentence)
from .support import tables as support
from .tests import catalogue, grade_subjects, units_of
from .xmldoc import Document, Element, row

GRADES = range(1, 7)
GRADE_FLAGS = [f"使用区分{g}年" for g in GRADES]
THREE = ("三段階A評価", "三段階B評価")
FIVE = ("五段階A評価", "五段階B評価", "五段階C評価", "五段階D評価")
THRESHOLDS = (80, 60, 90, 80, 60, 40)
TABLE = {3: "三段階", 5: "五段階"}


def _flag(value):
    return "1" if value else "0"


def _grade_flags(grades):
    return [(name, _flag(g in grades)) for name, g in zip(GRADE_FLAGS, GRADES)]


# The subjects evaluated with viewpoints of the record (not the review prints, not 道徳); the review prints get
# term-end results only (_term_end_rows).
def _evaluated_subjects(grade):
    return [s for s in grade_subjects(grade) if s not in (15, 35)]


def _guidance_viewpoints(subject):
    """A subject's viewpoints as the guidance record counts them: 言葉 and 漢字 are parts of 言語."""
    return [v for v in viewpoints_of(subject) if v.code not in (151, 152)]


def _term_end_viewpoints(subject):
    """A subject's viewpoints that get term-end results: in 国語 言語 and also its parts 言葉 and 漢字, which the
    class reports show when a class does not merge them."""
    return viewpoints_of(subject)


def _review_viewpoints(tests, grade, subject):
    """The viewpoints the units of a review print (15, 35) of the grade carry, in the order of 観点種類: the review
    prints have no attitude viewpoint, and 国語's carry 言語 without its parts."""
    used = {a.viewpoint.code for t in tests if t.grade == grade and t.subject == subject
            for tu in t.units for a in tu.viewpoints}
    return [v for v in VIEWPOINTS if v.code in used]


def _term_end_rows(tests, grade):
    """(subject, viewpoints) of the grade's term-end results: the evaluated subjects, then the review prints, whose
    per-viewpoint and per-unit totals need a term-end setting of their own."""
    rows = [(s, _term_end_viewpoints(s)) for s in _evaluated_subjects(grade)]
    rows += [(s, _review_viewpoints(tests, grade, s)) for s in grade_subjects(grade) if s in (15, 35)]
    return rows


def base_xml(tests):
    doc = Document("基本")
    doc.table("バージョン情報", [row("バージョン情報", [], [("バージョン番号", MASTER_VERSION),
                                                        ("最終更新日", MASTER_UPDATED)])])
    doc.table("URL", [row("URL", [], [("サポートページ", SUPPORT_PAGE)])])
    doc.table("期種類", [row("期種類", ["期コード"], [("期コード", code), ("期名", name)]) for code, name in PERIODS])
    doc.table("教科種類", [
        row("教科種類", ["教科コード"], [
            ("教科コード", s.code), ("教科名", s.name), *_grade_flags(s.grades),
            ("使用区分3段階期末所見文", _flag(s.term_end_sentences)), ("使用区分所見文例", _flag(s.sentence_examples)),
            ("ランク", s.rank)])
        for s in SUBJECTS])
    doc.table("テスト種類", [
        row("テスト種類", ["テスト種類コード"], [("テスト種類コード", k.code), ("テスト種類名", k.name),
                                           ("期区分", k.term_division), ("ランク", k.rank)])
        for k in TEST_KINDS])
    doc.table("観点種類", [
        row("観点種類", ["観点コード", "観点名", "教科コード", *GRADE_FLAGS], [
            ("観点コード", v.code), ("観点名", v.name), ("教科コード", v.subject),
            *_grade_flags(next(s.grades for s in SUBJECTS if s.code == v.subject)), ("ランク", v.rank),
            ("背景色", v.colour)])
        for v in VIEWPOINTS])
    doc.table("教科書出版社", [row("教科書出版社", ["教科書出版社コード"], [("教科書出版社コード", c), ("教科書出版社名", n)])
                            for c, n in TEXTBOOKS])
    doc.table("指導要録評価段階", [
        row("指導要録評価段階", ["評価段階"], [
            ("評価段階", levels), ("評定5最小値", f"{m5:.1f}"), ("評定4最小値", f"{m4:.1f}"),
            ("評定3最小値", f"{m3:.1f}"), ("評定2最小値", f"{m2:.1f}"), ("選択フラグ", selected)])
        for levels, m5, m4, m3, m2, selected in GUIDANCE_LEVELS])
    doc.table("道徳教科書会社", [row("道徳教科書会社", ["会社管理番号"], [("会社管理番号", c), ("会社名", n)])
                             for c, n in MORAL_TEXTBOOKS])
    doc.table("テスト情報", [
        row("テスト情報", ["テストコード", "学年", "教科コード", "テスト種類コード", "教科書出版社コード"], [
            ("テストコード", t.code), ("学年", t.grade), ("教科コード", t.subject),
            ("テスト種類コード", t.product.kind), ("教科書出版社コード", t.product.textbook),
            ("テスト発行会社コード", t.product.maker), ("教科書出版社名", t.textbook_name),
            ("サブテスト", _flag(t.product.subtest)), ("サブテスト名称", t.product.subtest),
            ("自作テストテンプレート", _flag(t.product.template)), ("期区分", t.product.terms),
            ("テスト種類名", t.kind_name)])
        for t in tests])
    thresholds = list(zip(THREE + FIVE, THRESHOLDS))
    doc.table("期末観点評価", [
        row("期末観点評価", ["学年", "教科コード", "期コード", "観点コード"], [
            ("学年", g), ("教科コード", s), ("期コード", period), ("観点コード", v.code), *thresholds])
        for g in GRADES for s, vs in _term_end_rows(tests, g) for period, _ in PERIODS for v in vs])
    doc.table("期末教科評価", [
        row("期末教科評価", ["学年", "教科コード", "期コード"], [
            ("学年", g), ("教科コード", s), ("期コード", period), *thresholds])
        for g in GRADES for s, _ in _term_end_rows(tests, g) for period, _ in PERIODS])
    doc.table("評価の観点", [
        row("評価の観点", ["学年", "観点コード", "教科コード", *GRADE_FLAGS], [
            ("学年", g), ("観点コード", v.code), ("評価の観点", VIEWPOINT_WORDING[v.code]), ("教科コード", s),
            *_grade_flags(next(x.grades for x in SUBJECTS if x.code == s)), ("観点名", v.name)])
        for g in GRADES for s in _evaluated_subjects(g) for v in _guidance_viewpoints(s)])
    doc.table("評価項目", [
        row("評価項目", ["評価項目コード", "教科コード"], [
            ("評価項目コード", s * 100 + i), ("教科コード", s), ("使用フラグ", _flag(i <= 3)), ("評価項目", name),
            ("ランク", i)])
        for s, names in EVALUATION_ITEMS.items() for i, name in enumerate(names, start=1)])
    # Moral education: the masters the moral screens read by position.
    doc.table("道徳内容項目", moral.content_items())
    doc.table("教科書内容", moral.materials())
    doc.table("ポートフォリオ所見", moral.templates())
    doc.table("道徳ふりかえり", moral.lesson_sentences())
    doc.table("道徳配点表", moral.points())
    doc.table("ハートチェック内容項目文言", moral.wording())
    # School support: the boilerplate of the opinion list and the master-data browser.
    doc.table("所見文種類", support.kinds())
    doc.table("所見文例", support.examples())
    doc.table("所見文内容", support.content_items())
    doc.table("外国語観点名", support.foreign_viewpoints())
    doc.table("総合テーマ", support.themes())
    doc.table("総合観点", support.integrated_viewpoints())
    doc.table("総合所見文", support.integrated_sentences())
    return doc


def _unit_element(t, tu):
    u = tu.unit
    return Element("単元情報", [
        ("単元コード", tu.code), ("教科コード", t.subject), ("テストコード", t.code), ("サブテスト", _flag(tu.subtest)),
        ("実施時期三学期制", tu.term), ("実施時期前後期制", tu.half), ("学年", t.grade),
        ("教科書出版社コード", t.product.textbook), ("テスト種類コード", t.product.kind)], [
        ("単元コード", tu.code), ("教科コード", t.subject), ("実施時期三学期制", tu.term),
        ("実施時期前後期制", tu.half), ("テストコード", t.code), ("サブテスト", _flag(tu.subtest)), ("単元名", u.name),
        ("プリント", "1"), ("回数", tu.number), ("実施順", tu.order), ("画像保存先ファイル名共通", ""),
        ("三段階画像A", ""), ("三段階画像B", ""), ("三段階画像C", ""),
        ("五段階画像A", ""), ("五段階画像B", ""), ("五段階画像C", ""), ("五段階画像D", ""), ("五段階画像E", ""),
        ("重み", 100), *zip(THREE + FIVE, THRESHOLDS)])


def _viewpoint_element(t, tu, a):
    v = a.viewpoint
    return Element("単元観点評価", [("単元コード", tu.code), ("観点コード", v.code)], [
        ("単元コード", tu.code), ("観点コード", v.code), ("教科コード", t.subject), ("裏フラグ", _flag(a.back)),
        ("ランク", a.rank), *zip(THREE + FIVE, THRESHOLDS), ("満点", a.full), ("期待得点", a.expected),
        ("観点名", v.name), ("背景色", v.colour)])


def _phrase(grade, unit, role):
    return {"knowledge": unit.k, "thinking": unit.t, "read": unit.t, "write": unit.t, "speak": unit.t,
            "words": unit.k, "language": language_phrase(grade), "kanji": kanji_phrase(grade)}[role]


def _has_sentences(t, tu):
    return not tu.subtest and t.subject not in (15, 35)


def unit_masters(tests, grade):
    """BaseXML_tangen, BaseXML_tangenkanten and BaseXML_tangensyoken of one grade."""
    tests = [t for t in tests if t.grade == grade]
    units = Document("基本")
    units.table("単元情報", [Element("R_単元情報", [("テストコード", t.code)],
                                 children=[_unit_element(t, tu) for tu in t.units]) for t in tests])
    points = Document("基本")
    points.table("単元観点評価", [Element("R_単元観点評価", [("テストコード", t.code)],
                                    children=[_viewpoint_element(t, tu, a) for tu in t.units for a in tu.viewpoints])
                               for t in tests])
    sentences = Document("基本")
    for levels in (3, 5):
        name = f"{TABLE[levels]}単元所見文"
        rows = []
        for t in tests:
            elements = []
            for tu in t.units:
                if not _has_sentences(t, tu):
                    continue
                for a in tu.viewpoints:
                    v = a.viewpoint
                    for letter in LETTERS[levels]:
                        text = unit_sentence(grade, levels, letter, v.role, tu.unit.topic,
                                             _phrase(grade, tu.unit, v.role))
                        elements.append(Element(name, [
                            ("単元コード", tu.code), ("サブテスト", "0"), ("教科コード", t.subject), ("学年", grade),
                            ("教科書出版社コード", t.product.textbook), ("テスト種類コード", t.product.kind),
                            ("観点コード", v.code)], [
                            ("単元コード", tu.code), ("ランク", a.rank), ("観点コード", v.code), ("評価区分", letter),
                            ("所見", text), ("単元名", tu.unit.name), ("実施順", tu.order), ("観点名", v.name)]))
            if elements:
                rows.append(Element(f"R_{name}", [("テストコード", t.code)], children=elements))
        sentences.table(name, rows)
    return units, points, sentences


def _period_units(units, period):
    if period in (1, 2, 3):
        return [u for u in units if term_of(u.month) == period]
    return [u for u in units if half_of(u.month) == period]


def _representative(units, role, subject):
    """The first unit of the term that works on the viewpoint, for the term-end sentence to name."""
    wanted = {"read": "read", "write": "write", "speak": "speak"}.get(role)
    if subject == 80:
        wanted = "motion"  # the term-end phrases of 体育 speak of movement
    for u in units:
        if wanted is None or u.shape == wanted:
            return u.topic
    return None


def term_end_code(textbook, grade, period, viewpoint, letter):
    """期末所見コード: nine digits and the grade letter, the same rule the opinion screen uses for its own rows."""
    n = textbook * 100000 + grade * 10000 + period * 1000 + viewpoint
    if n < 100000:
        n += 999900000
    return f"{n:09d}{letter}"


def term_end_master(tests):
    doc = Document("基本")
    editions = sorted({(t.grade, t.subject, t.product.textbook) for t in tests if t.subject not in (15, 35)})
    for levels in (3, 5):
        name = f"{TABLE[levels]}期末所見文"
        rows = []
        for grade, subject, textbook in editions:
            units = units_of(subject, grade, textbook)
            for period in (1, 2, 3, 4, 5):
                in_period = _period_units(units, period)
                for v in viewpoints_of(subject):
                    if v.role == "attitude" or (v.role == "kanji" and grade == 1 and period in (1, 4)):
                        continue
                    topic = _representative(in_period, v.role, subject)
                    phrase = term_end_phrase(subject, v.role, grade)
                    for letter in LETTERS[levels]:
                        code = term_end_code(textbook, grade, period, v.code, letter)
                        text = term_end_sentence(grade, levels, letter, v.role, PERIOD_NAME[period], topic, phrase)
                        rows.append(row(name, ["期末所見コード", "学年", "期コード", "教科書出版社コード", "教科コード",
                                               "テスト種類コード", "観点コード", "評価区分"], [
                            ("期末所見コード", code), ("教科コード", subject), ("学年", grade),
                            ("教科書出版社コード", textbook), ("期区分", 3 if period <= 3 else 2), ("期コード", period),
                            ("テスト種類コード", ""), ("観点コード", v.code), ("評価区分", letter), ("所見", text),
                            ("期名", PERIOD_NAME[period]), ("観点名", v.name)]))
        doc.table(name, rows)
    return doc


def master_archive():
    """BaseXML.zip: file name → Document."""
    tests = catalogue()
    files = {"BaseXML.xml": base_xml(tests), "BaseXML_kimatsu.xml": term_end_master(tests)}
    for grade in GRADES:
        units, points, sentences = unit_masters(tests, grade)
        files[f"BaseXML_tangen_{grade}.xml"] = units
        files[f"BaseXML_tangenkanten_{grade}.xml"] = points
        files[f"BaseXML_tangensyoken_{grade}.xml"] = sentences
    return files


# Every table of a class document. The table cursor never creates a T_ element, so a class made from the
# template can only hold rows of the tables listed here.
CLASS_TABLES = [
    "クラス設定", "アプリケーション状態", "画面設定値", "道徳教科書選択設定値", "ハートチェック出力文字数20文字", "道徳単元有り",
    "持出し状態", "名簿", "テスト種類", "観点種類", "期種類", "教科種類", "教科書出版社", "指導要録評価段階", "道徳教科書会社",
    "テスト情報", "テスト設定", "期末観点評価", "期末教科評価", "評価の観点", "評価項目", "単元情報", "単元観点評価",
    "標準単元所見文", "標準期末所見文", "単元別得点", "単元別出欠", "単元別関意態", "単元別関意態総評価", "個別単元所見文1例",
    "個別単元所見文2例", "個別期末所見文1例", "個別期末所見文2例", "学習の記録評価", "学習の記録ロック", "指導要録評定",
    "学級集計得点表示", "学年集計設定", "校務支援連携教科", "校務支援連携観点", "児童所見", "ポートフォリオ所見", "道徳総評価",
]


def class_template():
    cls = Document("クラス")
    for name in CLASS_TABLES:
        rows = []
        if name == "学級集計得点表示":
            # The mark dialogs only update existing rows: a class starts with the plain marks A to E.
            rows = [row(name, [], [(mark, mark) for mark in "ABCDE"])]
        cls.table(name, rows)
    mini = Document("クラス")
    mini.table("クラス情報")
    common = Document("共通")
    common.table("DBコード", [row("DBコード", [], [("コード", 11)])])
    return {"class.xml": cls, "mini_class.xml": mini, "CommonXML.xml": common}


def config_template():
    config = Document("設定")
    config.table("管理者情報")
    config.table("専科情報")
    config.table("秘密の質問", [row("秘密の質問", ["秘密の質問コード"], [("秘密の質問コード", c), ("質問文", q)])
                           for c, q in SECRET_QUESTIONS])
    config.table("環境情報", [row("環境情報", [], [("外部作業フラグ", "0")])])
    config.table("更新", [row("更新", [], [("バージョン番号", MASTER_VERSION), ("配布日", MASTER_UPDATED),
                                         ("更新日", MASTER_UPDATED)])])
    config.table("クラス情報")
    common = Document("共通")
    common.table("DBコード", [row("DBコード", [], [("コード", 1)])])
    return {"ConfigXML.xml": config, "CommonXML.xml": common}


def format_template():
    """format_Temp.zip: the empty archive every new output format is copied from. Its DBコード is not the format
    mark 15 (the import writes that), so the format list never takes the template for a format."""
    report = Document("帳票")
    for name in ("帳票情報", "セル情報", "罫線情報"):
        report.table(name)
    common = Document("共通")
    common.table("DBコード", [row("DBコード", [], [("コード", 0)])])
    return {"BaseReportXML.xml": report, "CommonXML.xml": common}


def interannual_template():
    """interannual.zip: last year's imported pupils and their matches with this year's, both empty until the year
    comparison imports a workbook."""
    interannual = Document("経年")
    interannual.table("経年情報")
    matching = Document("照合")
    matching.table("経年照合情報")
    return {"interannual.xml": interannual, "matching.xml": matching}


ARCHIVES = {"BaseXML": master_archive, "ClassXMLTemp": class_template, "ConfigXML": config_template,
            "format_Temp": format_template, "interannual": interannual_template}
