#pragma once

#include "tests/support/Exact.h"
#include "tests/support/TeacherGradebook.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace tests {

// A lesson of the moral questionnaire as the masters give it for a grade (道徳配点表): the content items it asks about
// (-1 none) and the points of answers 1, 2, 3 of its three questions, exact.
struct MoralLesson {
    int number = 0;
    std::array<int, 2> items{-1, -1};
    std::array<Fraction, 9> points{};
    // The points of the answer (1-3) to the question (1-3).
    Fraction Points(int question, int answer) const {
        return points[static_cast<size_t>(3 * (question - 1) + answer - 1)];
    }
};
// The grade's lessons by number; none when the masters cannot be read.
std::map<int, MoralLesson> ReadMoralLessons(const QString& masterArchive, int grade);

// The masters of the shipped program, which every class reads.
QString ShippedMasterArchive();

inline constexpr int kMoralLessons = 20;
inline constexpr int kMoralContentItems = 22;
inline constexpr int kUnderstandingOnlyItem = 21;

// The moral questionnaire of a class worked out a second time, from its answers and the masters, by the rules a
// teacher applies (TeacherRules.md, rules 17 to 21), in exact fractions.
class TeacherMoral {
public:
    // `publisher`: the class's textbook publisher (会社管理番号), -1 none.
    TeacherMoral(const TeacherGradebook& book, const QString& classArchive, const QString& masterArchive,
                 int publisher);

    bool ok() const { return m_ok; }

    struct Item {
        int number = 0;
        QString name;
        QString gradeText;  // the words of the pupil's grade the per-pupil sheet prints before the tendency
    };
    // The items of the grade's band, in the masters' order: the columns and bands of the analysis.
    const std::vector<Item>& items() const { return m_items; }
    // The viewpoints' item counts A, B, C, D of the grade.
    std::array<int, 4> viewpointCounts() const;

    // A pupil's understanding and action code of an item; -1 none.
    using Codes = std::array<int, 2>;
    // The pupil's answers as read (rule 11): 60, each 1-3 or -1.
    std::array<int, 60> answers(int pupil) const;
    // The pupil's codes of items 1 to 22 (at place item - 1); none when the pupil answered nothing (rule 18).
    std::optional<std::array<Codes, kMoralContentItems>> codes(int pupil) const;
    // The pupils who answered: they are the divisor of every rate.
    int answered() const { return m_answered; }

    // The class's understanding and action rate of an item, percent.
    std::array<int, 2> rates(int item) const;
    // The same before they are rounded: the shares' sum over the pupils who answered, exact.
    std::array<Fraction, 2> exactRates(int item) const;
    // 総合評価 of the item: the two rates' mean cut, the understanding rate alone for item 21.
    int combined(int item) const;
    // The items of the three comments, in their order.
    const std::vector<int>& highItems() const { return m_high; }
    const std::vector<int>& lowItems() const { return m_low; }
    const std::vector<int>& gapItems() const { return m_gap; }
    // The comments as printed.
    QString HighComment() const;
    QString LowComment() const;
    QString GapComment() const;
    QString ViewpointComment() const;
    // The viewpoint chart's averages, A to D: understanding and action.
    std::array<std::array<Fraction, 2>, 4> ChartAverages() const;

    // The marks of the list page (rule 19): a pupil who answered shows ▲ for a missing code, one who did not nothing.
    static QString UnderstandingMark(int code);
    static QString ActionMark(int code);
    // The list page's marks of the pupil for the item, understanding and action.
    std::array<QString, 2> Marks(int pupil, int item) const;

    // The per-pupil sheet's tendency of an item (rule 21): the grade's words and the comment the pupil's values pick,
    // and its picture; none when the answers give no tendency.
    struct Tendency {
        QString text;
        QString picture;
    };
    std::optional<Tendency> TendencyOf(int pupil, int item) const;
    // The sheet's lessons of an item (rule 21): the first three materials of the class's publisher for the grade that
    // name it, a line each; empty without a publisher.
    QString LessonsOf(int item) const;

private:
    void read(const TeacherGradebook& book, const QString& classArchive, const QString& masterArchive, int publisher);
    void compute();
    QString itemName(int item) const;
    bool eligible(int item) const;
    QString comment(const QString& lead, const std::vector<int>& items, bool explain) const;

    bool m_ok = false;
    int m_grade = 0;
    bool m_hasPublisher = false;
    std::vector<Item> m_items;
    std::vector<int> m_excluded;
    std::map<int, MoralLesson> m_lessons;
    struct Material {
        int item = 0;
        int number = 0;
        QString name;
    };
    std::vector<Material> m_materials;  // the publisher's of the grade, in the masters' order
    struct Wording {
        int understanding = 0;
        int action = 0;
        QString picture;
        QString comment;
    };
    std::vector<Wording> m_wording;
    std::map<int, std::array<int, 60>> m_answers;  // pupils with a row, transferred pupils left out
    std::map<int, std::array<Codes, kMoralContentItems>> m_codes;
    int m_answered = 0;
    std::array<std::array<int, 2>, kMoralContentItems> m_rates{};
    std::array<std::array<Fraction, 2>, kMoralContentItems> m_exactRates{};
    std::array<int, kMoralContentItems> m_combined{};
    std::vector<int> m_high;
    std::vector<int> m_low;
    std::vector<int> m_gap;
};

}  // namespace tests
