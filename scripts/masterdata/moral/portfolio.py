"""The portfolio's sentences: templates by the marks A, B, C, and lesson sentences by material and mark D.

A template's body speaks of the three marks in order: A 自発的・積極的 (how the pupil takes part), B 多面的・多角的
(how widely the pupil looks at the question) and C 自分との関わり (how the pupil relates it to himself), each from 4
(most) to 1, in the wording of the grade band. The body is a sentence of its own; the lesson part that the program
appends names the most memorable lesson ("「…」では，", or "特に授業の中で，" without material names) and what the
pupil grasped of its value, by mark D. Both parts keep the comma "，" of the program's own lead.
"""

from .items import band_index

# Clauses of the short (80-character) and long (90-character) body: A and B end in the continuative form, C ends
# the sentence. Index: mark - 1.
_CLAUSES = [
    {  # 低学年
        "A": (("先生の話をよく聞き", "先生や友達の話をよく聞き"),
              ("思いをもって参加し", "自分なりの思いをもって参加し"),
              ("自分の考えを話し", "自分の考えを友達に話し"),
              ("進んで発表し", "進んで手をあげて発表し")),
        "B": (("お話の様子を思い浮かべ", "お話の場面を思い浮かべ"),
              ("登場人物の気持ちを考え", "登場人物の気持ちを想像し"),
              ("友達の考えと比べ", "友達の考えと自分の考えを比べ"),
              ("友達の考えのよさに気付き", "友達の考えを聞いてよさに気付き")),
        "C": (("自分の経験と重ねていました", "自分の経験と重ねて考えていました"),
              ("自分に置きかえて考えていました", "自分ならどうするか考えていました"),
              ("自分の生活をふり返っていました", "自分の生活をふり返って考えていました"),
              ("自分のこととして考えていました", "自分のこととして考えを深めていました")),
    },
    {  # 中学年
        "A": (("友達の話をよく聞き", "友達の発表を最後まで聞き"),
              ("自分の考えをもち", "自分の考えをもって参加し"),
              ("自分の考えを発表し", "自分の考えを進んで発表し"),
              ("進んで意見を述べ", "進んで手をあげて意見を述べ")),
        "B": (("登場人物の気持ちを考え", "登場人物の気持ちを想像し"),
              ("友達の考えから学び", "友達の考えを取り入れ"),
              ("友達の考えと比べながら", "友達の考えと比べながら考え"),
              ("いろいろな立場から考え", "いろいろな立場から考えを広げ")),
        "C": (("自分の経験と重ねていました", "自分の経験と重ねて考えていました"),
              ("自分に置きかえて考えていました", "自分ならどうするかを考えていました"),
              ("自分の生活を振り返っていました", "自分の生活を振り返って考えていました"),
              ("自分のこととして捉えていました", "自分のこととして考えを深めていました")),
    },
    {  # 高学年
        "A": (("友達の意見に耳を傾け", "友達の意見に最後まで耳を傾け"),
              ("自分なりの考えをもち", "自分なりの考えをもって話し合い"),
              ("自分の考えを伝え", "根拠をもって自分の考えを伝え"),
              ("進んで意見を述べ", "進んで話し合いの中心となり")),
        "B": (("登場人物の心情を考え", "登場人物の心情を想像し"),
              ("友達の意見から学び", "友達の意見から考えを広げ"),
              ("異なる意見と比べながら", "自分と異なる意見と比べながら"),
              ("多面的・多角的に考え", "様々な立場から多面的に考え")),
        "C": (("自分の経験を振り返っていました", "自分の経験を振り返って考えていました"),
              ("自分ならどうするか考えていました", "自分ならどうするかを考えていました"),
              ("自分の生活と結び付けていました", "自分の生活と結び付けて考えていました"),
              ("自分の生き方を見つめていました", "自分の生き方を見つめ直していました")),
    },
]


def template(grade, a, b, c):
    """The short and the long body for marks a, b, c (1-4) in the grade's band."""
    clauses = _CLAUSES[band_index(grade)]
    return tuple(f"{clauses['A'][a - 1][form]}，{clauses['B'][b - 1][form]}，{clauses['C'][c - 1][form]}。"
                 for form in (0, 1))


# What the pupil grasped of the lesson's value, by mark D (index D - 1), after the value's wording.
_TAILS = [
    ("を考えようとしていました。", "を考えていました。", "に気付いていました。", "を深く考えていました。"),
    ("を考えようとしていました。", "に気付いていました。", "を自分なりに考えていました。", "について考えを深めていました。"),
    ("を考えようとしていました。", "を理解していました。", "を自分なりに考えていました。", "について考えを深めていました。"),
]


def lesson_sentence(grade, value, mark):
    return value + _TAILS[band_index(grade)][mark - 1]


def material_lead(title):
    return f"「{title}」では，"


# The program's lead when material names are not shown.
PLAIN_LEAD = "特に授業の中で，"
