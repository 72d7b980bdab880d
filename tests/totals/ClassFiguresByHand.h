#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

namespace totals {

// One taking-part class's figures on the two grade result lists, worked out a second time from its archive by the
// teacher's gradebook in the open class's terms: a pupil's rate of a subject in a period is his points over his full
// marks of the subject's scored viewpoints (the attitude and 言語's halves left out), the year (period 0) the sum of
// the terms; the class's 学級平均 the mean of its pupils' rates, or its points over its full marks where an absence
// counts as 0.
class ClassFiguresByHand {
public:
    // `open`: the open class's archive, whose terms and subject names the lists take.
    ClassFiguresByHand(const QString& archive, const QString& open);

    bool ok() const { return !m_pupils.empty(); }
    // What differs from the hand's figures on the list's page: on the class list the class's block's 学級平均 of
    // every subject and period, on the pupil list every pupil of the class (組 in column 3) and his rate of every
    // subject and period. Each pupil is listed once and every listed pupil is the class's.
    QStringList DifferencesOnClassList(const std::vector<QStringList>& page, const QString& className) const;
    QStringList DifferencesOnPupilList(const std::vector<QStringList>& page, const QString& className) const;

private:
    // points and full marks of the subject's scored viewpoints, in hundredths after the weights
    using Figure = std::pair<long long, long long>;
    struct Pupil {
        QString name;
        std::map<std::pair<int, int>, Figure> rates;  // (subject, period) → figure
    };
    void read(const QString& archive, const QString& open);
    int subjectNamed(const QString& name) const;
    QString pupilText(const Pupil& pupil, int subject, int period) const;
    QString classText(int subject, int period) const;

    std::vector<int> m_periods;             // the open class's terms, then 0 the year: the lists' columns
    std::map<QString, int> m_subjectCodes;  // the open class's subject names
    std::vector<Pupil> m_pupils;
    bool m_absentAsZero = false;
};

}  // namespace totals
