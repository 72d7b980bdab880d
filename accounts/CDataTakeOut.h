#pragma once

#include "accounts/TakeOutFolder.h"
#include "accounts/TakeOutWorkflow.h"
#include "classcontext/ClassRecords.h"
#include "controls/CExButton.h"
#include "controls/grid/CExGrid.h"
#include "platform/ui/Dialog.h"

#include <QString>

#include <set>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}

namespace accounts {

// The take-out screen of the other-PC page: the open class's subjects on the left, those of a take-out
// destination on the right. Subjects go out to a folder (a removable medium, a network folder) with a runnable
// copy of the program, come back from it, or are given up ("restore before take-out").
class CDataTakeOut : public platform::ui::Dialog {
public:
    explicit CDataTakeOut(QWidget* parent = nullptr);

    // The buttons' work, also for callers that drive the screen without clicks.
    void ChooseDestination();
    void TakeOut();
    void TakeBack();
    void RestoreBeforeTakeOut();

    const QString& destination() const { return m_destination; }
    bool destinationChosen() const { return m_destinationChosen; }
    const std::set<int>& subjectsAtDestination() const { return m_atDestination; }
    controls::CExGrid& subjectGrid() { return m_subjectGrid; }
    controls::CExGrid& destinationGrid() { return m_destinationGrid; }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void paintEvent(QPaintEvent* event) override;
    // A child screen: Enter and Esc belong to the page around it.
    void onOK() override {}
    void onCancel() override {}

private:
    struct Row {
        int subjectCode = 0;
        QString name;
        bool out = false;
    };

    classcontext::CClassContext& context() const;
    void initialise();
    void refresh(bool examine);
    void recolourRows();
    void setRowTexts();
    bool examineDestination(const QString& destination);
    bool examineQuietly(const QString& destination, QString& error);
    void updatePasswordUsable();
    void updateTakeOutButton();
    void updateTakeBackButton();
    void updateRestoreButton();
    void updateButtons();
    void selectAll(controls::CExGrid& grid, bool subjects);
    void clearSelections();
    bool rowSelected(controls::CExGrid& grid, const QString& column, int row) const;
    bool ownPassword() const;
    QString passwordText() const;
    bool checkCopyPassword();
    // What the take-out workflow works on for these subjects.
    TakeOutJob job(const std::vector<int>& subjects) const;
    void tellTakeOutFailed(const TakeOutOutcome& outcome);
    void reloadTakeOutStates();
    void markStates(const std::vector<int>& subjects, bool out, const QString& date);
    void updateMenuButtons();

    controls::CExGrid m_subjectGrid;
    controls::CExGrid m_destinationGrid;
    controls::CExButton m_destinationButton;
    controls::CExButton m_takeOutButton;
    controls::CExButton m_takeBackButton;
    controls::CExButton m_selectAllSubjects;
    controls::CExButton m_restoreButton;
    controls::CExButton m_selectAllDestination;

    std::vector<Row> m_rows;
    std::set<int> m_atDestination;
    bool m_destinationChosen = false;
    bool m_passwordUsable = false;
    bool m_additional = false;
    QString m_destination;
    TakeOutPaths m_paths;
};

}  // namespace accounts
