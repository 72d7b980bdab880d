/*
 * Reads the class's units and viewpoints, groups them by subject and term, and copies those of the
 * chosen subject and period into the flat lists that are shown. The grouped lists are the source
 * and the flat ones are rebuilt from them, so loading has to come before filling. The chosen unit
 * is remembered by code in the header, which lets it survive a refill even when its position
 * changes. Choosing a unit also moves the current term, and a choice made through SelectUnit is
 * passed on to the class context.
 */
#include "reports/class/beans/CClsRepDistBean.h"

#include "classcontext/CClassContext.h"
#include "platform/text/WholeCharacters.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"

#include <algorithm>

namespace reports {

namespace {

using namespace store::classxml;

using store::classxml::kUnitCodeLength;
using store::classxml::kUnitNameLength;
using store::classxml::kViewpointNameLength;
// The last grade with a field of its own; a grade outside 1 to 5 falls back to this one when the
// field name is built.
constexpr int kLastGradeField = 6;
constexpr char16_t kJapanese[] = u"国語";
// The attitude viewpoints are evaluated, not scored.
using store::classxml::kAttitudeViewpointName;
using store::classxml::kEnglishAttitudeViewpointName;

// Carries the subject, term and order beside the unit while sorting. The order is dropped
// afterwards, as the lists keep it by position.
struct LoadedUnit {
    _stDistUnit unit;
    int subject = 0;
    int term = 0;
    int order = 0;
};

template <typename List>
bool inList(const List& list, int index) {
    // The sign is tested before the cast, as a negative index would turn into a huge size_t.
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

}  // namespace

CClsRepDistBean::CClsRepDistBean(classcontext::CClassContext& context) : CRepBaseBean(context) {}

// Subjects without the flag are dropped here, so subject indexes count the kept subjects and not
// those offered.
void CClsRepDistBean::AddSubject(const _stRepSubject& subject) {
    if (subject.flag) {
        CRepBaseBean::AddSubject(subject);
    }
}

int CClsRepDistBean::chosenSubjectCode() const {
    const int index = currentSubjectIndex();
    return inList(subjects(), index) ? subjects()[static_cast<size_t>(index)].code : -1;
}

// Terms and subjects come first because FillUnits looks up the chosen subject and walks the terms.
// If the current subject index lies past the end, the unit and viewpoint steps are skipped.
void CClsRepDistBean::Init() {
    LoadTerms();
    LoadSubjects();
    if (currentSubjectIndex() >= static_cast<int>(subjects().size())) {
        return;
    }
    ClearUnitLists();
    LoadUnits();
    FillUnits();
    LoadViewpoints();
    FillViewpoints();
    // Read after FillViewpoints, which sets the index back to 0. A remembered place outside the
    // new list becomes 0 as well.
    const int remembered = context().screen().values.Number(classcontext::kRowDistributionViewpoint);
    m_viewpointIndex = inList(m_viewpoints, remembered) ? remembered : 0;
}

// Leaves terms, subjects, viewpoints and the chosen viewpoint as they are.
void CClsRepDistBean::Reload() {
    ClearUnitLists();
    LoadUnits();
    FillUnits();
}

// Empties the units but keeps the subject and term entries, so LoadUnits refills them in place and
// the terms keep their order.
void CClsRepDistBean::ClearUnitLists() {
    for (_stDistSubjectLists& subject : m_subjectLists) {
        for (_stDistTermUnits& term : subject.termUnits) {
            term.units.clear();
        }
    }
}

// Never fails: an unknown subject is appended with empty lists. The append can move the vector, so
// a reference from an earlier call must not be used after another one.
_stDistSubjectLists& CClsRepDistBean::FindSubjectLists(int subject) {
    const auto it = std::find_if(m_subjectLists.begin(), m_subjectLists.end(),
                                 [subject](const _stDistSubjectLists& s) { return s.subject == subject; });
    if (it != m_subjectLists.end()) {
        return *it;
    }
    m_subjectLists.push_back({{}, {}, subject});
    return m_subjectLists.back();
}

// Appends a missing term as well, so merely asking for a term leaves an empty entry behind. The
// returned reference lasts until that subject's terms, or the subject list, grow.
_stDistTermUnits& CClsRepDistBean::FindTermUnits(int subject, int term) {
    std::vector<_stDistTermUnits>& terms = FindSubjectLists(subject).termUnits;
    const auto it =
        std::find_if(terms.begin(), terms.end(), [term](const _stDistTermUnits& t) { return t.term == term; });
    if (it != terms.end()) {
        return *it;
    }
    terms.push_back({term, {}});
    return terms.back();
}

void CClsRepDistBean::LoadUnits() {
    store::XmlTableCursor c;
    if (!c.Open(context().archivePath(), kDocument) || !c.Select(kUnitTable, {}, true)) {
        throw store::CExceptionAppDb{};
    }
    const bool threeTerms = context().screen().classSetting.termDivision == 3;
    std::vector<LoadedUnit> loaded;
    for (; c.HasRow(); c.MoveNext()) {
        // Used units that count in the tally.
        if (!c.GetBoolAt(kUnitUsedAt) || !c.GetBoolAt(kUnitTalliedAt)) {
            continue;
        }
        loaded.push_back({{platform::text::cutCharacters(c.GetStringAt(kUnitCodeAt), kUnitCodeLength),
                           platform::text::cutCharacters(c.GetStringAt(kUnitNameAt), kUnitNameLength)},
                          c.GetIntAt(kUnitSubjectAt),
                          c.GetIntAt(threeTerms ? kUnitThreeTermAt : kUnitTwoTermAt),
                          c.GetIntAt(kUnitOrderAt)});
    }
    // Sorting the whole list once is enough: units are appended to their terms in this order, so
    // each list comes out sorted. Equal order numbers keep document order.
    std::stable_sort(loaded.begin(), loaded.end(),
                     [](const LoadedUnit& a, const LoadedUnit& b) { return a.order < b.order; });
    for (const LoadedUnit& u : loaded) {
        FindTermUnits(u.subject, u.term).units.push_back(u.unit);
    }
}

void CClsRepDistBean::LoadViewpoints() {
    store::XmlTableCursor c;
    if (!c.Open(context().archivePath(), kDocument) || !c.Select(kViewpointKindTable)) {
        throw store::CExceptionAppDb{};
    }
    const int grade = context().screen().classSetting.grade;
    // Grade 4 reads 使用区分4年, while grade 0 or 8 reads 使用区分6年.
    const QString gradeField = u"使用区分%1年"_qs.arg(grade >= 1 && grade < kLastGradeField ? grade : kLastGradeField);
    c.SortByKeys({{store::SortKind::Number, kRankField}});
    for (; c.HasRow(); c.MoveNext()) {
        const QString name = c.GetString(kViewpointNameField);
        if (c.GetInt(gradeField) != 1 || name == kAttitudeViewpointName || name == kEnglishAttitudeViewpointName) {
            continue;
        }
        FindSubjectLists(c.GetInt(kSubjectCodeField))
            .viewpoints.push_back(
                {c.GetInt(kViewpointCodeField), platform::text::cutCharacters(name, kViewpointNameLength)});
    }
}

void CClsRepDistBean::ClearUnits() {
    m_units.clear();
    header().currentItemIndex = 0;
}

// The chosen index follows the remembered code as units arrive. If a code occurs twice, the later
// one is chosen; if it does not occur, the index stays at the 0 set by ClearUnits.
void CClsRepDistBean::AddUnit(const _stDistUnit& unit) {
    m_units.push_back(unit);
    if (unit.code == header().itemKey) {
        header().currentItemIndex = static_cast<int>(m_units.size()) - 1;
    }
}

void CClsRepDistBean::FillUnits() {
    ClearUnits();
    const int subject = chosenSubjectCode();
    if (subject >= 0) {
        if (header().periodMode == 1) {
            const int term = currentTermIndex();
            if (inList(terms(), term)) {
                // A copy: finding the term may add it to the lists.
                const std::vector<_stDistUnit> units =
                    FindTermUnits(subject, terms()[static_cast<size_t>(term)].code).units;
                for (const _stDistUnit& u : units) {
                    AddUnit(u);
                }
            }
        } else {
            // Over the year the units follow the order of the class's terms. A unit stored under a
            // term code the class does not have is left out.
            for (const _stRepTerm& term : terms()) {
                const std::vector<_stDistUnit> units = FindTermUnits(subject, term.code).units;
                for (const _stDistUnit& u : units) {
                    AddUnit(u);
                }
            }
        }
    }
    SelectUnitIndex(header().currentItemIndex);
    // Over the year the chosen unit's term is the current one, as choosing the unit makes it: a unit kept from
    // before, or the first of another subject, is shown with its own term whatever term another screen left.
    if (header().periodMode == 0) {
        SelectTermOfChosenUnit();
    }
}

void CClsRepDistBean::FillViewpoints() {
    m_viewpoints.clear();
    m_viewpointIndex = 0;
    const int subject = chosenSubjectCode();
    if (subject >= 0) {
        m_viewpoints = FindSubjectLists(subject).viewpoints;
    }
}

// With units present, a bad index becomes 0 and the key is rewritten to match. With an empty list
// the key is left alone, so the remembered unit can be found again once the list has units.
void CClsRepDistBean::SelectUnitIndex(int index) {
    if (!m_units.empty()) {
        if (!inList(m_units, index)) {
            index = 0;
        }
        header().itemKey = m_units[static_cast<size_t>(index)].code;
    }
    header().currentItemIndex = index;
}

// Not const because looking up the subject may add it. If a code stands in several terms, the
// first term holding it is returned.
int CClsRepDistBean::FindTermOfUnit(const QString& code) {
    const int subject = chosenSubjectCode();
    if (subject < 0) {
        return -1;
    }
    for (const _stDistTermUnits& term : FindSubjectLists(subject).termUnits) {
        if (std::any_of(term.units.begin(), term.units.end(),
                        [&code](const _stDistUnit& u) { return u.code == code; })) {
            return term.term;
        }
    }
    return -1;
}

void CClsRepDistBean::SelectTermOfChosenUnit() {
    const _stDistUnit* unit = GetRow(header().currentItemIndex);
    if (!unit) {
        return;
    }
    const int term = FindTermOfUnit(unit->code);
    const auto it =
        std::find_if(terms().begin(), terms().end(), [term](const _stRepTerm& t) { return t.code == term; });
    SelectTerm(it == terms().end() ? 0 : static_cast<int>(it - terms().begin()));
}

// Beyond what FillUnits does, this reports the unit to the context. The pointer into m_units is
// still used after the term has been set, so that step must not rebuild the list.
void CClsRepDistBean::SelectUnit(int index) {
    SelectUnitIndex(index);
    const _stDistUnit* unit = GetRow(header().currentItemIndex);
    if (!unit) {
        return;
    }
    SelectTermOfChosenUnit();
    context().SetCurrentUnitCode(unit->code);
}

// The pointer is valid until m_units next changes.
const _stDistUnit* CClsRepDistBean::GetRow(int index) const {
    return inList(m_units, index) ? &m_units[static_cast<size_t>(index)] : nullptr;
}

// Decided by the subject's name, not its code, so a subject with a different name is not matched.
bool IsSelectedSubjectJapanese(const CRepBaseBean& bean) {
    const int index = bean.currentSubjectIndex();
    return inList(bean.subjects(), index) && bean.subjects()[static_cast<size_t>(index)].name == kJapanese;
}

bool GetSelectedSubjectFlag(const CRepBaseBean& bean) {
    const int index = bean.currentSubjectIndex();
    return inList(bean.subjects(), index) && bean.subjects()[static_cast<size_t>(index)].flag;
}

}  // namespace reports
