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
    // The grade total has a taking-part class to show: one that could be read when the list opened.
    bool hasClasses() const { return m_hasClasses; }
    // The grade total prepared from the main frame's achievement cache, as the list opens and after the page's tally
    // range; a taking-part class that cannot be read is left out, and the teacher told.
    void PrepareGradeTotals();

protected:
    GradeTotalListScreen(int templateId, reports::classscreens::TallyReportPlace place, CDbGradeTotalSetting& setting,
                         std::span<const int> subjectBoxes, int selection, QWidget* parent);

    static reports::CDbClassAchievement& cache();
    // Reads the offered subjects and sets the boxes from the remembered flags; each offered subject is handed on.
    void SetUpSubjectBoxes(const std::function<void(const GradeTotalSubject&)>& offered);
    // The flags from the boxes, remembered at once.
    void ReadSubjectBoxes();
    // The taking-part classes read again where changed or left out before, and the totals built again; one that
    // cannot be read is left out, and the teacher told. The outputs stay off while no class is left.
    void Reaggregate();
    bool runningTotals() const;
    // After a choice: the list rebuilt and shown at once while 集計逐次更新 is on, otherwise by the next output.
    void ChoiceChanged();
    // The list built again from the choices and the classes as read now, and shown.
    virtual void RebuildList() = 0;
    // The page rebuilt by the definition and shown.
    void ShowPage();
    // Enables the outputs and the choices, or empties the report when no taking-part class could be read.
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
    // The outputs of a list that opened with a class, on while a class is read.
    void offerOutputs();

    std::span<const int> m_outputs;
    // The choices or the classes changed since the shown list was built.
    bool m_listOlder = false;

    std::span<const int> m_subjectBoxes;
    int m_selection;
};

}  // namespace totals::screens
