#pragma once

#include "settings/OpinionSentenceModel.h"

#include <QString>

#include <vector>

namespace settings {

// The opinion-sentence data service of the open class. The main frame owns one for the whole run. It knows the
// evaluation grades as letters: the first three or five of "ABCDE" for a class of 3 or 5 levels; the levels and
// the grade are unset until its first load. It shows no window: a master that cannot be read throws
// store::CExceptionAppDb, and the screen logs out with kMasterUnreadable.
class CDbViewPointData {
public:
    CDbViewPointData() = default;
    CDbViewPointData(const CDbViewPointData&) = delete;
    CDbViewPointData& operator=(const CDbViewPointData&) = delete;

    // Fills an empty model from the class of its context: the listed subjects with their term-end and unit
    // sentences (an empty line per grade where none is stored), the viewpoint names and the tests of the terms.
    void Load(OpinionSentenceModel& model);
    // A copy of the unit's (term entry's) sentences with the master's texts; empty texts where the master has none.
    // The term's list is empty when the subject has no test for it.
    void ReadUnitMasterSentences(const classcontext::CClassContext& context, int unitPosition,
                                 const OpinionSubject& subject, std::vector<OpinionSentence>& out);
    void ReadTermEndMasterSentences(const classcontext::CClassContext& context, std::vector<OpinionSentence>& out,
                                    const OpinionSubject& subject, int termEntry);

    const QString& gradeLetters() const { return m_gradeLetters; }
    int evaluationLevels() const { return m_evaluationLevels; }
    int grade() const { return m_grade; }

private:
    void loadTermEnd(const classcontext::CClassContext& context, OpinionSentenceModel& model);
    void loadUnits(const classcontext::CClassContext& context, OpinionSentenceModel& model);
    void loadTestCodes(const classcontext::CClassContext& context, OpinionSentenceModel& model);
    std::vector<OpinionSentence> emptyLines(int viewpointCode, int rank) const;

    int m_evaluationLevels = 0;
    int m_grade = 0;
    QString m_gradeLetters = QStringLiteral("ABCDE");
};

inline constexpr char16_t kMasterUnreadable[] = u"データベースファイルが開けないためログアウトします。";

}  // namespace settings
