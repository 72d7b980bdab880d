#pragma once

#include "controls/CExButton.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Prompts.h"
#include "settings/UnitListSubject.h"

#include <QStringList>

#include <array>
#include <set>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}

namespace settings {

// The unit-list workbook dialog of the unit settings screen: in import mode it checks a workbook and reads the
// self-made units of the chosen terms and subjects back into the class; in export mode it writes the unit list of
// the chosen terms and subjects into a workbook in a folder.
class CUnitSettingRedWrt : public platform::ui::Dialog {
public:
    explicit CUnitSettingRedWrt(classcontext::CClassContext& context, QWidget* parent = nullptr);

    // Set by the creator before the dialog runs.
    bool exportMode = false;

    void OnBrowse();
    void OnCheckFile();
    void OnExecute();
    void OnPathChanged();
    void UpdateButtons();

    // The terms of the checked term boxes (1-3, or 4-5 in a two-term class) and the subjects of the checked and
    // enabled subject boxes, in box order.
    std::vector<int> ChosenTerms() const;
    std::vector<int> ChosenSubjects() const;
    // The export's subjects with the checked term slots, and the workbook it writes in the chosen folder.
    std::vector<UnitListSubject> ChosenListSubjects() const;
    QString ChosenListPath(const std::vector<UnitListSubject>& subjects) const;

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    void onOK() override {}
    void onCancel() override { endDialog(platform::ui::IDCANCEL); }

private:
    bool twoTerms() const;
    // Checks the folder, asks before overwriting and writes the chosen subjects' sheets; ends with OK once written.
    void exportUnitList();
    bool boxChecked(int id) const;
    void setBox(int id, bool enabled, bool checked);

    classcontext::CClassContext& m_context;
    std::array<controls::CExButton, 4> m_buttons;
};

// The class's subject name of the code; empty when it has none.
QString SubjectNameOf(const classcontext::CClassContext& context, int subjectCode);
// The class's subject of that name; 0 when it has none.
int SubjectCodeFromName(const classcontext::CClassContext& context, const QString& name);

// The subjects whose box the file check enables: the class has them, they are assigned to the user, a self-made
// test slot covers one of the class's terms, and a sheet bears the name (compared on its first six characters).
std::set<int> EligibleImportSubjects(const classcontext::CClassContext& context, const QStringList& sheetNames);

// Runs the dialog in import mode over the open class; true when it ended with OK (the units were read in, and the
// screen shows them anew).
bool RunUnitListImport(QWidget* parent);
// Runs the dialog in export mode over the open class; true when the workbook was written.
bool RunUnitListExport(QWidget* parent);

}  // namespace settings
