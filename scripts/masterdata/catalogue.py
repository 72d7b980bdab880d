"""Fixed reference tables of the master data: subjects, viewpoints, periods, test kinds, publishers."""

from dataclasses import dataclass


def colorref(red, green, blue):
    """A colour as the decimal 0x00BBGGRR value the documents store."""
    return red | (green << 8) | (blue << 16)


@dataclass(frozen=True)
class Subject:
    code: int
    name: str  # at most 6 characters
    grades: tuple
    rank: int
    term_end_sentences: bool  # 使用区分3段階期末所見文
    sentence_examples: bool  # 使用区分所見文例


# Display order 10, 20, 30, 40, 50, 48, 60, 70, 90, 80, 15, 35, 99 through ランク.
SUBJECTS = [
    Subject(10, "国語", (1, 2, 3, 4, 5, 6), 1, True, True),
    Subject(20, "社会", (3, 4, 5, 6), 2, True, True),
    Subject(30, "算数", (1, 2, 3, 4, 5, 6), 3, True, True),
    Subject(40, "理科", (3, 4, 5, 6), 4, True, True),
    Subject(50, "英語", (5, 6), 5, True, True),
    Subject(48, "生活", (1, 2), 6, True, True),
    Subject(60, "音楽", (1, 2, 3, 4, 5, 6), 7, True, True),
    Subject(70, "図工", (1, 2, 3, 4, 5, 6), 8, True, True),
    Subject(90, "家庭", (5, 6), 9, True, True),
    Subject(80, "体育", (1, 2, 3, 4, 5, 6), 10, True, True),
    Subject(15, "国語（整理）", (1, 2, 3, 4, 5, 6), 11, False, False),
    Subject(35, "算数（整理）", (1, 2, 3, 4, 5, 6), 12, False, False),
    Subject(99, "道徳", (1, 2, 3, 4, 5, 6), 13, False, True),
]
SUBJECT = {s.code: s for s in SUBJECTS}

# Subjects whose units the unit masters hold (15 and 35 are the review prints of 10 and 30; 99 has no units).
UNIT_SUBJECTS = [10, 20, 30, 40, 50, 48, 60, 70, 90, 80, 15, 35]


@dataclass(frozen=True)
class Viewpoint:
    code: int
    name: str  # at most 5 characters: the unit screen's viewpoint cell takes no more
    subject: int
    rank: int
    colour: int
    role: str  # attitude, knowledge, thinking, or the 国語 areas speak, write, read, language, kanji, words


KNOWLEDGE_COLOUR = colorref(204, 229, 255)
THINKING_COLOUR = colorref(214, 240, 214)
ATTITUDE_COLOUR = colorref(255, 232, 204)


def _three(subject, rank, knowledge, thinking, attitude, attitude_name="関意態"):
    return [
        Viewpoint(knowledge, "知識・技能", subject, rank, KNOWLEDGE_COLOUR, "knowledge"),
        Viewpoint(thinking, "思・判・表", subject, rank + 1, THINKING_COLOUR, "thinking"),
        Viewpoint(attitude, attitude_name, subject, rank + 2, ATTITUDE_COLOUR, "attitude"),
    ]


# The new three viewpoints: 知識・技能, 思考・判断・表現 (思・判・表 on screens) and 主体的に学習に取り組む態度, which the
# program keeps as the attitude viewpoint named 関意態 (態度 in 英語). 国語 splits 思考・判断・表現 into its three
# areas and 知識・技能 into 言語, the sum of 言葉 and 漢字.
VIEWPOINTS = [
    Viewpoint(105, "言語", 10, 11, colorref(204, 229, 255), "language"),
    Viewpoint(152, "言葉", 10, 12, colorref(221, 236, 255), "words"),
    Viewpoint(151, "漢字", 10, 13, colorref(221, 236, 255), "kanji"),
    Viewpoint(102, "話す・聞く", 10, 14, colorref(214, 240, 214), "speak"),
    Viewpoint(103, "書く", 10, 15, colorref(226, 245, 214), "write"),
    Viewpoint(104, "読む", 10, 16, colorref(234, 247, 222), "read"),
    Viewpoint(101, "関意態", 10, 17, ATTITUDE_COLOUR, "attitude"),
    *_three(20, 21, 204, 202, 201),
    *_three(30, 31, 304, 302, 301),
    *_three(40, 41, 404, 402, 401),
    *_three(50, 51, 506, 505, 504, "態度"),
    *_three(48, 61, 483, 482, 481),
    *_three(60, 71, 603, 602, 601),
    *_three(70, 81, 703, 702, 701),
    *_three(90, 91, 904, 902, 901),
    *_three(80, 101, 804, 802, 801),
]
VIEWPOINT = {v.code: v for v in VIEWPOINTS}


def viewpoint_of(subject, role):
    """The viewpoint of a subject with that role; 15 and 35 use the viewpoints of 10 and 30."""
    subject = {15: 10, 35: 30}.get(subject, subject)
    for v in VIEWPOINTS:
        if v.subject == subject and v.role == role:
            return v
    raise KeyError((subject, role))


def viewpoints_of(subject):
    return [v for v in VIEWPOINTS if v.subject == subject]


# 期種類: slot and period codes. 0 is the year, 1-3 the terms, 4-5 the two halves of a two-term school.
PERIODS = [(0, "年間"), (1, "１学期"), (2, "２学期"), (3, "３学期"), (4, "前期"), (5, "後期")]
PERIOD_NAME = dict(PERIODS)


@dataclass(frozen=True)
class TestKind:
    code: int
    name: str  # at most 19 characters
    term_division: int  # 3 for per-term volumes, 2 for two volumes
    rank: int


# The kinds a subject uses follow the master-data page: 1/2 in general, 3 with 4 (社会, 算数) or 5 (理科) for the
# subjects with an application part, 10/11 for 英語, 90 for 家庭, 99 for the review prints of 国語 and 算数.
TEST_KINDS = [
    TestKind(1, "単元テスト（学期刊）", 3, 1),
    TestKind(2, "単元テスト（上下刊）", 2, 2),
    TestKind(3, "単元テスト・活用（学期刊）", 3, 3),
    TestKind(4, "単元テスト・活用（上下刊）", 2, 4),
    TestKind(5, "単元テスト・実験（上下刊）", 2, 5),
    TestKind(10, "英語テスト（学期刊）", 3, 6),
    TestKind(11, "英語テスト（上下刊）", 2, 7),
    TestKind(21, "こもれびテスト（学期刊）", 3, 8),
    TestKind(90, "家庭科テスト（学期刊）", 3, 9),
    TestKind(99, "学習の整理", 3, 10),
]
TEST_KIND = {k.code: k for k in TEST_KINDS}

# テスト発行会社コード: 1 is the program's own maker; 2 a second publisher whose tests ship as templates.
MAKERS = {1: "ベルモラ教育", 2: "こもれび教育社"}

# 教科書出版社: "なし" marks tests that follow no particular textbook.
TEXTBOOKS = [(0, "なし"), (1, "翠嶺書院"), (2, "若楓出版")]
TEXTBOOK_NAME = dict(TEXTBOOKS)

MORAL_TEXTBOOKS = [(0, "翠嶺書院"), (1, "若楓出版"), (2, "白萩図書"), (3, "湊青館")]

# 指導要録評価段階: the minimum average for each guidance-record grade; elementary schools grade 1 to 3.
GUIDANCE_LEVELS = [
    # 評価段階, 評定5最小値, 評定4最小値, 評定3最小値, 評定2最小値, 選択フラグ
    (3, -1.0, -1.0, 2.5, 1.5, 1),
    (5, 4.5, 3.5, 2.5, 1.5, 0),
]

MASTER_VERSION = "1.00"
MASTER_UPDATED = "2019/03/15 09:00:00"
SUPPORT_PAGE = "https://www.example.jp/talliard2019/support/"

SECRET_QUESTIONS = [
    (1, "初めて飼ったペットの名前は？"),
    (2, "卒業した小学校の名前は？"),
    (3, "子どものころのあだ名は？"),
    (4, "好きな食べ物は？"),
    (5, "初めて担任した学年は？"),
    (6, "思い出の場所は？"),
    (7, "尊敬する人の名前は？"),
]


def band(grade):
    """Grade band: 低学年 (1-2), 中学年 (3-4), 高学年 (5-6)."""
    return "low" if grade <= 2 else "mid" if grade <= 4 else "high"
