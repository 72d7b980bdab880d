#pragma once

#include "classcontext/ClassRecords.h"
#include "settings/CDbUnitSetting.h"
#include "settings/UnitTables.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}

namespace settings {

// A viewpoint kind of the class's 観点種類 used in its grade.
struct _stViewpointKind {
    int viewpointCode = 0;
    QString name;  // up to 5
    int subjectCode = 0;
    int rank = 0;
    unsigned backColor = 0;
};

// One row of the viewpoint grid as it shows: side, name (empty for a row not in use), points and expected score.
struct ViewpointGridRow {
    bool back = false;
    QString name;
    QString points;
    QString expected;
    bool operator==(const ViewpointGridRow&) const = default;
};

inline constexpr int kViewpointGridRows = 5;
inline constexpr int kJapaneseSubject = 10;

// What an update to the latest units did.
enum class UnitUpdateOutcome { Changed, Unchanged, TooManyUnits, NoFreeCode };

// The units and viewpoints of one subject while the unit settings screen edits them: copies of the class context's
// units (in display order) with one viewpoint list each, the codes whose pupils' data the next save deletes, the
// units inserted since the last load and the serials of the subject's self-made units. Everything the screen does
// to units happens here; the screen only shows and asks.
class UnitSettingModel {
public:
    void Configure(int grade, int evaluationLevels, int termDivision);
    void SetKinds(std::vector<_stViewpointKind> kinds) { m_kinds = std::move(kinds); }
    void SetEditable(bool on) { m_editable = on; }

    // The subject's units of the class's terms, in term order, and their criteria rows from the context. The edits of
    // the units shown before go, and with them their deletions and replaced codes.
    void Load(const classcontext::CClassContext& context, int subjectCode);
    // Forgets the unsaved deletions and replacements (取消, the answer No to a save prompt, or a save that wrote them):
    // they belong to the edits and live no longer than these.
    void DropDeletions() {
        m_deleted.clear();
        m_replaced.clear();
    }

    // ---- units
    // The new unit's index; nullopt at the limit of units.
    std::optional<int> Insert(int current);
    bool IsNew(int index) const { return m_newUnits.contains(m_units[index].unitCode); }
    bool IsMakerUnit(int index) const { return !m_units[index].selfMade; }
    // A self-made unit that is not new asks first: its pupils' data go with the next save.
    bool DeleteNeedsConfirmation(int index) const { return !m_newUnits.contains(m_units[index].unitCode); }
    // Deletes a self-made unit; the index of the unit then current.
    int Delete(int index);
    // Swaps with the neighbour of the same term; the new index, or nullopt when it cannot move.
    std::optional<int> MoveWithinTerm(int index, int step);
    // Moves into the term before (-1) or after (+1); the new index, or nullopt in the first or last term.
    std::optional<int> MoveToTerm(int index, int step);
    void Renumber();
    // A cell of the unit grid was changed; false when the text is refused (a unit name with half-width katakana).
    bool SetName(int index, const QString& name);

    // ---- viewpoints
    // The names offered in the 観点 column for the subject, the attitude viewpoint and 言語 left out.
    QStringList ViewpointChoices(int subjectCode) const;
    // 観点コード and 背景色 of the first kind of that name in the subject (15 looked up as 10, 35 as 30); -1 and 0
    // when there is none.
    std::pair<int, unsigned> KindOf(const QString& name, int subjectCode) const;
    _stUnitViewpoint EmptyViewpoint(int index) const;
    // The five rows the grid shows for the unit: the attitude viewpoint and 言語 left out, empty rows after.
    std::vector<ViewpointGridRow> ShownRows(int index) const;
    // Rebuilds the unit's list from the grid rows: the attitude viewpoint first, 言語 made in 国語.
    void StoreRows(int index, const std::vector<ViewpointGridRow>& rows);
    // A confirmed viewpoint change of a unit that is not new: its pupils' data go with the next save.
    void MarkViewpointsChanged(int index);

    // ---- defaults (the lists as LoadMasterUnits delivers them)
    // Replaces the units by the defaults; units matching a default with unchanged viewpoints keep their codes.
    void ResetToDefaults(std::vector<classcontext::_stClassUnit> defaults,
                         const std::vector<UnitViewpointList>& defaultLists);
    // Merges the defaults into the units. Works on copies: the model changes only when the outcome is Changed.
    UnitUpdateOutcome UpdateToLatest(const std::vector<classcontext::_stClassUnit>& defaults,
                                     const std::vector<UnitViewpointList>& defaultLists);

    // ---- state
    int subject() const { return m_subject; }
    int termDivision() const { return m_termDivision; }
    int evaluationLevels() const { return m_levels; }
    std::vector<classcontext::_stClassUnit>& units() { return m_units; }
    const std::vector<classcontext::_stClassUnit>& units() const { return m_units; }
    std::vector<UnitViewpointList>& lists() { return m_lists; }
    const std::vector<UnitViewpointList>& lists() const { return m_lists; }
    const QStringList& deletedCodes() const { return m_deleted; }
    // The codes of the edits whose standard unit sentences the opinion update of the next save takes again from the
    // masters.
    const QStringList& replacedCodes() const { return m_replaced; }
    const std::set<int>& serials() const { return m_serials; }
    bool opinionUpdatePending() const { return m_opinionPending; }
    void SetOpinionUpdatePending(bool on) { m_opinionPending = on; }
    // The term of the unit in the class's term system and its label (１ ２ ３, 前 後).
    int TermOf(const classcontext::_stClassUnit& unit) const;
    QString TermLabel(int index) const;
    std::vector<int> Terms() const;

    // The self-made unit code of a serial: 00<subject>0<grade>0<serial>01.
    static QString SelfMadeCode(int subjectCode, int grade, int serial);
    // The serial a self-made unit code holds.
    static int SerialOf(const QString& unitCode);

private:
    bool twoTerms() const { return m_termDivision == 2; }
    int firstTerm() const { return twoTerms() ? 4 : 1; }
    int lastTerm() const { return twoTerms() ? 5 : 3; }
    void setTerm(classcontext::_stClassUnit& unit, int term) const;
    void addDeleted(const QString& code);
    void addReplaced(const QString& code);
    _stUnitViewpoint attitudeViewpoint(const QString& unitCode, const classcontext::_stClassUnit* unit) const;
    void thresholdsOf(const classcontext::_stClassUnit* unit, _stUnitViewpoint& v) const;
    void moveUnit(int from, int to);

    int m_subject = 0;
    int m_grade = 0;
    int m_levels = 3;
    int m_termDivision = 3;
    bool m_editable = true;
    bool m_opinionPending = false;
    std::vector<_stViewpointKind> m_kinds;
    std::vector<classcontext::_stClassUnit> m_units;
    std::vector<UnitViewpointList> m_lists;
    std::set<QString> m_newUnits;
    QStringList m_deleted;
    QStringList m_replaced;
    std::set<int> m_serials;
};

// The attitude viewpoint is never shown; subjects 15 and 35 have none.
bool SubjectHasAttitude(int subjectCode);
// A unit name may not hold half-width katakana.
bool HasHalfWidthKatakana(const QString& text);

}  // namespace settings
