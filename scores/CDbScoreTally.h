#pragma once

#include "classdata/CDbBase.h"
#include "classdata/SaveWritten.h"
#include "scores/ScoreRows.h"
#include "scores/TallyRecords.h"

#include <optional>

namespace scores {

// How a tally groups a pupil's cells: by viewpoint (in ascending 観点コード, each group's cells by the unit's 実施順,
// then ランク) or by unit (by 実施順, each group's cells by ランク).
enum class TallyGrouping { ByViewpoint, ByUnit };

// The scores and absences of every unit test of one subject in one term, for the pupils of the roster who have not
// transferred out, read into a table and written back from it. The tally screens own one each (CDbScorePoint,
// CDbScoreUnit); they edit the cells in place and hand the table back to Save.
class CDbScoreTally : public classdata::CDbBase {
public:
    // Replaces the table by the subject's used units of the term (in the class's term system; pre-tests only when
    // asked): every listed pupil, every unit, every viewpoint column but the attitude one (国語's 言語 made whole
    // with its parts: CompleteLanguageRows). The number of pupils.
    // Nullopt without a class. store::CExceptionAppDb when "class.xml" cannot be read (every operation throws it
    // then); the table stays as it was.
    std::optional<int> Load(int termCode, int subjectCode, bool withPretests);
    // Writes the table back: the rows of the table's pupils and units in both tables are replaced (other pupils'
    // rows, pre-test units left out and units without a score column stay), every unit's 得点入力フラグ is recomputed
    // and the document saved. True when saved; the store has told why it was not.
    // Not saved, nothing of it stays in the loaded document.
    [[nodiscard]] bool Save(int termCode, int subjectCode, bool withPretests, TallyTable& table,
                            classdata::SaveTo to = classdata::SaveTo::Archive);
    // 得点入力フラグ of every used unit of the class in the document, and in `flags` for the class context: set when
    // any row of 単元別得点 of the unit has a score. Not saved.
    [[nodiscard]] bool UpdateScoreInputFlags(store::XmlTableCursor& cursor, ScoresEntered& flags);
    void Clear() { m_table.clear(); }

    TallyGrouping grouping() const { return m_grouping; }
    TallyTable& table() { return m_table; }
    const TallyTable& table() const { return m_table; }

protected:
    CDbScoreTally(TallyGrouping grouping, classcontext::CClassContext* context);

private:
    struct TermUnit {
        QString unitCode;
        int order = 0;
        int subjectCode = 0;
    };
    void open();
    // The subject's used units of the term, in ascending code order; nullopt when they cannot be selected.
    std::optional<std::vector<TermUnit>> selectUnits(int termCode, int subjectCode, bool withPretests);

    TallyGrouping m_grouping;
    TallyTable m_table;
};

}  // namespace scores
