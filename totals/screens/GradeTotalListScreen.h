#pragma once

#include "reports/book/CReportBase.h"
#include "reports/class/screens/ClassTallyScreen.h"
#include "totals/GradeTotalListOptions.h"
#include "totals/GradeTotalRecords.h"

#include <span>
#include <vector>

namespace reports {
class CDbClassAchievement;
enum class GradeClassesRead;
}  // namespace reports

namespace totals {
class CDbGradeTotalSetting;
}  // namespace totals

namespace totals::screens {

// What the two grade-total result lists share: the offered subjects and their boxes (each remembered in one of the
// context's subject selections), the grade total prepared from the main frame's achievement cache, the choices
// that re-aggregate and rebuild at once only while the class's 集計逐次更新 is on, and the three outputs of page 0.
class GradeTotalListScreen : public reports::classscreens::ClassTallyScreen {
public:
    const GradeTotalListOptions& options() const { return m_options; }
    reports::CReportBase* definition() const { return m_definition.get(); }
    // The grade total has a taking-part class to show: one the latest read of the grade's classes could read.
    bool hasClasses() const { return m_hasClasses; }
    // The list has something to hand out: a chosen subject, and a pupil of a read class with a rate of one.
    bool somethingToShow() const;
    bool DrawsABody() const override { return somethingToShow(); }
    // The grade total prepared from the main frame's achievement cache, as the list opens; a taking-part class that
    // cannot be read is left out, and the teacher told.
    void PrepareGradeTotals();
    // After the page's tally range: the grade total prepared again and the list built again over it.
    void RefreshAfterRange();

protected:
    GradeTotalListScreen(int templateId, reports::classscreens::TallyReportPlace place, CDbGradeTotalSetting& setting,
                         std::span<const int> subjectBoxes, int selection, QWidget* parent);

    static reports::CDbClassAchievement& cache();
    // Reads the offered subjects and sets the boxes from the remembered flags; each offered subject is handed on.
    void SetUpSubjectBoxes(const std::function<void(const GradeTotalSubject&)>& offered);
    // The flags from the boxes, remembered at once.
    void ReadSubjectBoxes();
    // The taking-part classes read again where changed or left out before, and the totals built again; one that
    // cannot be read is left out, and the teacher told. The outputs and choices stay off while no class is read.
    void Reaggregate();
    bool runningTotals() const;
    // After a choice: the list rebuilt and shown at once while 集計逐次更新 is on, otherwise by the next output.
    void ChoiceChanged();
    // The list built again from the choices and the classes as read now, and shown.
    virtual void RebuildList() = 0;
    // The page rebuilt by the definition and shown.
    void ShowPage();
    // The choices on while a taking-part class is read, the outputs while the list has something to show; the report
    // emptied when no class could be read. The subject boxes stay on while the grade has a taking-part class: a
    // click on one reads the classes again.
    void EnableOutputs(std::span<const int> outputs, std::span<const int> choices);
    // The three outputs, each saying so when there is no definition.
    void Output(int kind, const QString& workbookName, const QString& csvName, const QString& sheetName);
    bool isSubjectBox(int id) const;

    enum { kPreview, kWorkbook, kCsv };

    CDbGradeTotalSetting& m_setting;
    GradeTotalListOptions m_options;
    std::vector<const GradeTotalSubject*> m_subjects;
    std::unique_ptr<reports::CReportBase> m_definition;
    bool m_hasClasses = false;

private:
    // Tells the teacher, once for the read, that a taking-part class is left out of it.
    static void tellClassesLeftOut(reports::GradeClassesRead read);
    // A taking-part class was read: there is a list to show.
    static bool anyClassRead();
    // After a read: the choices on while it found a class, the outputs while there is something to show.
    void followRead();
    // The outputs on while there is something to show.
    void offerOutputs();

    std::span<const int> m_outputs;
    std::span<const int> m_choices;
    // The grade total has taking-part classes, read or not: a read may bring one.
    bool m_takesPart = false;
    // The choices or the classes changed since the shown list was built.
    bool m_listOlder = false;

    std::span<const int> m_subjectBoxes;
    int m_selection;
};

}  // namespace totals::screens
