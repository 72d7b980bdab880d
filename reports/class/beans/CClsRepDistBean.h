#pragma once

#include "reports/class/beans/CRepBaseBean.h"

#include <QString>

#include <vector>

namespace reports {

// A unit the distribution can show.
struct _stDistUnit {
    QString code;  // 単元コード, up to 12
    QString name;  // 単元名, up to 30
};

// A score viewpoint of a subject.
struct _stDistViewpoint {
    int code = 0;  // 観点コード
    QString name;  // 観点名, up to 12
};

// The tallied units of one subject in one term, in 実施順 order.
struct _stDistTermUnits {
    int term = 0;  // 期コード
    std::vector<_stDistUnit> units;
};

// One subject: its tallied units by term (in the order the terms first occur) and its score viewpoints of the
// class's grade (ランク order).
struct _stDistSubjectLists {
    std::vector<_stDistTermUnits> termUnits;
    std::vector<_stDistViewpoint> viewpoints;
    int subject = 0;  // 教科コード
};

// The display modes of the score distribution.
enum DistributionMode { kDistByUnit = 0, kDistByViewpoint = 1, kDistOverall = 2 };

// The data of the score distribution (得点分布表): the subjects tested with published tests, the tallied units of
// the chosen subject and period, the chosen subject's score viewpoints, and the chosen display mode, unit and
// viewpoint. The header's item index and key name the chosen unit.
class CClsRepDistBean : public CRepBaseBean {
public:
    explicit CClsRepDistBean(classcontext::CClassContext& context);

    // Keeps only subjects tested with published tests.
    void AddSubject(const _stRepSubject& subject) override;
    // Terms, subjects, units and viewpoints of the class, the remembered viewpoint; throws store::CExceptionAppDb
    // when "class.xml" cannot be read.
    void Init();
    // After the tally range changed: the units again.
    void Reload();
    // The units of the chosen subject and period; the remembered unit stays chosen when it is among them. Over the
    // year the chosen unit's term becomes the current term.
    void FillUnits();
    // The chosen subject's viewpoints; the first becomes chosen.
    void FillViewpoints();
    // The unit becomes chosen, its term the current term and it the class's current unit.
    void SelectUnit(int index);
    // The unit at the place; null outside the list.
    const _stDistUnit* GetRow(int index) const;
    // The 期コード of the chosen subject's term that holds the unit; -1 when none does.
    int FindTermOfUnit(const QString& code);

    const std::vector<_stDistUnit>& units() const { return m_units; }
    const std::vector<_stDistViewpoint>& viewpoints() const { return m_viewpoints; }
    const std::vector<_stDistSubjectLists>& subjectLists() const { return m_subjectLists; }
    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    int viewpointIndex() const { return m_viewpointIndex; }
    void setViewpointIndex(int index) { m_viewpointIndex = index; }
    // The 教科コード of the chosen subject; -1 when none is chosen.
    int chosenSubjectCode() const;

private:
    void ClearUnitLists();
    void LoadUnits();
    void LoadViewpoints();
    _stDistSubjectLists& FindSubjectLists(int subject);
    _stDistTermUnits& FindTermUnits(int subject, int term);
    void ClearUnits();
    void AddUnit(const _stDistUnit& unit);
    void SelectUnitIndex(int index);
    // The term that holds the chosen unit becomes the current term (the first term when none does).
    void SelectTermOfChosenUnit();

    int m_mode = kDistByUnit;
    std::vector<_stDistViewpoint> m_viewpoints;
    int m_viewpointIndex = 0;
    std::vector<_stDistSubjectLists> m_subjectLists;
    std::vector<_stDistUnit> m_units;
};

// Whether the chosen subject of the bean is 国語.
bool IsSelectedSubjectJapanese(const CRepBaseBean& bean);
// Whether the chosen subject of the bean is tested with published tests; false when none is chosen.
bool GetSelectedSubjectFlag(const CRepBaseBean& bean);

}  // namespace reports
