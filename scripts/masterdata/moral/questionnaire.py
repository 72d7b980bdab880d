"""The questionnaire's points (道徳配点表) and the wording of its results (ハートチェック内容項目文言).

Each of the 20 questions asks about one content item (question 5 and 18 of grades 5-6 about two) in three parts:
1 how well the pupil understands the value (answers 1-3 give 8, 4, 0), 2 which of three actions the pupil would
take (the best 2, a fair one 1, one that misses the value 0; the choices stand in another order in each question),
3 how surely the pupil would act (4, 3, 1). The understanding code is the first part's points; the action code is
the product of the second and third, so the codes are 8, 4, 0 and 8, 6, 4, 3, 2, 1, 0, the marks of the class
analysis. Question 19 asks about item 21 with its first part alone; grades 1-2 leave question 20 unasked.
"""

from .items import SINGLE_VALUE_ITEM

UNDERSTANDING = (8, 4, 0)
# The second part's choices stand in another order from question to question.
ACTION_ORDERS = ((2, 1, 0), (1, 0, 2), (0, 2, 1))
RESOLVE = (4, 3, 1)

# Items per question by grade band: question n asks about QUESTIONS[band][n - 1]; () = not asked.
_LOW = [(1,), (2,), (3,), (4,), (5,), (7,), (8,), (9,), (10,), (12,), (13,), (14,), (15,), (16,), (17,), (18,),
        (19,), (20,), (21,), ()]
_MIDDLE = [(1,), (2,), (3,), (4,), (5,), (7,), (8,), (9,), (10,), (11,), (12,), (13,), (14,), (15,), (16,), (17,),
           (18,), (19,), (21,), (20,)]
_HIGH = [(1,), (2,), (3,), (4,), (5, 6), (7,), (8,), (9,), (10,), (11,), (12,), (13,), (14,), (15,), (16,), (17,),
         (18,), (19, 22), (21,), (20,)]
QUESTIONS = [_LOW, _MIDDLE, _HIGH]


def points_of(band, question):
    """The question's items (three, -1 for none) and its nine points."""
    items = QUESTIONS[band][question - 1]
    if SINGLE_VALUE_ITEM in items:
        return items + (-1,) * (3 - len(items)), UNDERSTANDING + (0, 0, 0) + (0, 0, 0)
    return items + (-1,) * (3 - len(items)), UNDERSTANDING + ACTION_ORDERS[question % 3] + RESOLVE


def codes(band):
    """The (understanding, action) pairs the points can give, item 21's with no action (-1)."""
    pairs = set()
    for q in range(1, 21):
        items, p = points_of(band, q)
        single = SINGLE_VALUE_ITEM in items
        for u in p[0:3]:
            if single:
                pairs.add((int(u), -1))
                continue
            for a in p[3:6]:
                for b in p[6:9]:
                    pairs.add((int(u), int(a * b)))
    return pairs


_UNDERSTANDING_MARK = {8: "◎", 4: "○", 0: "▲"}
_ACTION_MARK = {8: "◎+", 6: "◎0", 2: "◎-", 4: "○+", 3: "○0", 1: "○-", 0: "▲", -1: ""}

# The comment follows the grade's topic of the item on the per-pupil sheet ("…すること" + "について、…").
_UNDERSTANDING_TEXT = {8: "について、よくわかっています。", 4: "について、わかっています。",
                       0: "について、これから学んでいきましょう。"}
_ACTION_TEXT = {
    8: "最もよい行動を進んでしようとしています。",
    6: "最もよい行動をしようとしています。",
    2: "最もよい行動はわかっていますが、迷いもあるようです。",
    4: "よい行動を進んでしようとしています。",
    3: "よい行動をしようとしています。",
    1: "よい行動はわかっていますが、迷いもあるようです。",
    0: "どう行動するとよいか、いっしょに考えましょう。",
    -1: "",
}


def picture_name(understanding, action):
    return f"heartcheck_{understanding}.jpg" if action < 0 else f"heartcheck_{understanding}_{action}.jpg"


# One row per pair: understanding 8, 4, 0, each with the action codes in the order of the analysis legend, then the
# single-value item's three rows.
WORDING = [
    (u, k, _UNDERSTANDING_MARK[u] + _ACTION_MARK[k], picture_name(u, k), _UNDERSTANDING_TEXT[u] + _ACTION_TEXT[k])
    for u in (8, 4, 0) for k in (8, 6, 2, 4, 3, 1, 0, -1)
]
WORDING = [w for w in WORDING if w[1] >= 0] + [w for w in WORDING if w[1] < 0]
