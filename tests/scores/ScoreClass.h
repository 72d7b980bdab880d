#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace tests {

// The rows of a class's score tables that a score test starts from. They replace the roster, the units, the
// viewpoint columns, the scores and the absences of a class made from the shipped template; units and viewpoint
// columns are written in the layout the test settings write them in.
struct ScorePupil {
    ScorePupil(int id, int number, int order, QString name, bool transferred = false)
        : id(id), number(number), order(order), name(std::move(name)), transferred(transferred) {}
    int id = 0;
    int number = 0;
    int order = 0;  // 得点入力順
    QString name;
    bool transferred = false;
};

struct ScoreUnit {
    ScoreUnit(QString code, int subject = 10, int order = 1, int term = 1, int half = 4, bool subTest = false)
        : code(std::move(code)), subject(subject), order(order), term(term), half(half), subTest(subTest) {}
    QString code;
    int subject = 10;
    int order = 1;  // 実施順
    int term = 1;   // 実施時期三学期制
    int half = 4;   // 実施時期前後期制
    bool subTest = false;
    bool used = true;
    bool scoreLock = false;
    QString count = u"1"_qs;  // 回数
    QString name;             // 単元名; "単元<code>" when empty
};

struct ScoreViewpoint {
    ScoreViewpoint(QString unit, int viewpoint, int rank, QString name, int fullMarks = 50, bool back = false,
                   int subject = 10, unsigned colour = 0xFFFFFF)
        : unit(std::move(unit)),
          viewpoint(viewpoint),
          rank(rank),
          name(std::move(name)),
          fullMarks(fullMarks),
          back(back),
          subject(subject),
          colour(colour) {}
    QString unit;
    int viewpoint = 0;
    int rank = 1;
    QString name;
    int fullMarks = 50;
    bool back = false;
    int subject = 10;
    unsigned colour = 0xFFFFFF;  // 背景色: red in bits 16 to 23
};

struct StoredScore {
    int pupil = 0;
    QString unit;
    int viewpoint = 0;
    int rank = 1;
    int score = -1;
};

struct StoredAbsence {
    StoredAbsence(int pupil, QString unit, QString flag = u"1"_qs)
        : pupil(pupil), unit(std::move(unit)), flag(std::move(flag)) {}
    int pupil = 0;
    QString unit;
    QString flag = u"1"_qs;
};

struct ScoreClassData {
    std::vector<ScorePupil> pupils;
    std::vector<ScoreUnit> units;
    std::vector<ScoreViewpoint> viewpoints;
    std::vector<StoredScore> scores;
    std::vector<StoredAbsence> absences;
    // アプリケーション状態: 欠席の扱い, 音声再生 and 言語と漢字言葉.
    bool absentCountsAsZero = false;
    bool soundOn = false;
    // 言語と漢字言葉: 国語 shows 言語 in place of 漢字 and 言葉.
    bool languageMerged = true;
    // カレントセルカラム and カレントセル行: the cell of the entry screen at the last logout.
    QString currentCellColumn;
    int currentCellRow = 0;
};

// Writes the rows into "class.xml" of the class archive and saves it; the document is released afterwards.
void WriteScoreData(const QString& archive, const ScoreClassData& data);

// A 国語 unit test of term 1 with the viewpoints of the subject: 関意態 (the attitude viewpoint), 話・聞, 書く on the
// back, 言語 and its parts 漢字 and 言葉.
std::vector<ScoreViewpoint> JapaneseViewpoints(const QString& unit, int fullMarks = 10);

// Four pupils on the roster in 得点入力順 3, 1, 2, 4 (ids 10 to 13), and a fifth (id 14) who transferred out.
std::vector<ScorePupil> FivePupils();

}  // namespace tests
