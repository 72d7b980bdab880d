#pragma once

#include "tests/support/TeacherGradebook.h"

#include <QString>

#include <map>
#include <vector>

namespace tests {

// The moral portfolio of a class worked out a second time from its 道徳総評価 rows and the masters, by the rule a
// teacher applies (TeacherRules.md, rule 27).
class TeacherPortfolio {
public:
    // `publisher`: the class's textbook publisher (会社管理番号), -1 none.
    TeacherPortfolio(const TeacherGradebook& book, const QString& classArchive, const QString& masterArchive,
                     int publisher);

    bool ok() const { return m_ok; }

    // A pupil's row of a term as shown: 番号, 氏名, the marks A, B, C, the material, the mark D (empty where none),
    // the sentence and its length.
    struct Row {
        int pupil = 0;
        QString number;
        QString name;
        QString markA;
        QString markB;
        QString markC;
        QString material;
        QString markD;
        QString sentence;
        QString length;
    };
    // The rows of the term, in 得点入力順.
    std::vector<Row> rows(int termCode) const;
    // The class prints the 80-character sentence (評価文例1).
    bool shortSentence() const { return m_shortSentence; }
    // The publisher's materials of the grade.
    int materials() const { return m_materials; }

    // The mark's text (rule 11: 1 to 4, anything else none).
    static QString Mark(const QString& stored);

private:
    bool m_ok = false;
    bool m_shortSentence = false;
    int m_materials = 0;
    std::vector<TeacherGradebook::Pupil> m_pupils;          // still in the class, in 得点入力順
    std::map<std::pair<int, int>, ClassTableRow> m_stored;  // (term, pupil): his first row of the term
};

}  // namespace tests
