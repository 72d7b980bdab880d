#pragma once

#include <QString>

namespace settings {

// The opinion-sentence data service of the open class. The main frame owns one for the whole run. It knows the
// evaluation grades as letters: the first three or five of "ABCDE" for a class of 3 or 5 levels; the levels and
// the grade are unset until its first load.
class CDbViewPointData {
public:
    CDbViewPointData() = default;
    CDbViewPointData(const CDbViewPointData&) = delete;
    CDbViewPointData& operator=(const CDbViewPointData&) = delete;

    const QString& gradeLetters() const { return m_gradeLetters; }
    int evaluationLevels() const { return m_evaluationLevels; }
    int grade() const { return m_grade; }

private:
    int m_evaluationLevels = 0;
    int m_grade = 0;
    QString m_gradeLetters = QStringLiteral("ABCDE");
};

}  // namespace settings
