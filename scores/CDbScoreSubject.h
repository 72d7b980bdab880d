#pragma once

#include "classdata/CDbBase.h"
#include "classdata/SaveWritten.h"
#include "scores/ScoreRows.h"
#include "scores/UnitScoreRecords.h"

#include <QString>

#include <optional>

namespace scores {

// The scores and absences of one unit test (単元別得点 and 単元別出欠 of "class.xml") for the pupils of the roster
// who have not transferred out, and the unit's flags 得点入力フラグ and 得点ロックフラグ. The per-unit-test screen owns
// one; it edits the pupil records in place and hands them back to Save.
class CDbScoreSubject : public classdata::CDbBase {
public:
    // Works on the class the context holds (by default the main frame's).
    explicit CDbScoreSubject(classcontext::CClassContext* context = nullptr);

    // Replaces the pupil list by the unit's pupils in 得点入力順 order, each with its scores in ランク order and its
    // absence (国語's 言語 made whole with its parts: CompleteLanguageRows); the number of pupils; nullopt without a
    // class. store::CExceptionAppDb when "class.xml" cannot be read (every operation throws it then); the list is empty
    // then.
    std::optional<int> Load(const QString& unitCode);
    // Replaces the rows of the listed pupils in both tables by the list's values (rows of other pupils stay),
    // recomputes 得点入力フラグ and saves. True when the document was saved; the store has told why it was not.
    // Not saved, nothing of it stays in the loaded document.
    [[nodiscard]] bool Save(const QString& unitCode, UnitScorePupils& pupils,
                            classdata::SaveTo to = classdata::SaveTo::Archive);
    // 得点入力フラグ of the unit in the document, and in `flags` for the class context: set when a pupil of the roster
    // with an entry order who has not transferred out has a score (0 counts, -1 does not). Not saved.
    [[nodiscard]] bool UpdateScoreInputFlag(store::XmlTableCursor& cursor, const QString& unitCode,
                                            ScoresEntered& flags);
    // Writes 得点ロックフラグ of the unit and saves; true when saved.
    [[nodiscard]] bool SetScoreLock(const QString& unitCode, bool locked);

    UnitScorePupils& pupils() { return m_pupils; }
    const UnitScorePupils& pupils() const { return m_pupils; }

private:
    // Opens "class.xml" unless open; store::CExceptionAppDb when it cannot be read.
    void open();

    UnitScorePupils m_pupils;
};

}  // namespace scores
