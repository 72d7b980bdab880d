#pragma once

#include "controls/CExButton.h"
#include "platform/ui/Dialog.h"
#include "settings/CTestSettings.h"

namespace settings {

// The test settings page: for each of twelve subject rows whether the class uses tests of the subject, one test
// for the year or tests per term, and the publisher, test kind and textbook of its tests. The page edits its
// model only; whoever shows it (the new-class wizard, or the settings menu's save bar) loads and applies the
// model. Under the save bar it also writes the open class's settings file and reads another class's settings file
// into the open class.
class CChgCfgExamScreen : public platform::ui::Dialog {
public:
    // backgroundSlot: the frame brush the page stands on (0 in the wizard, 17 under the save bar).
    explicit CChgCfgExamScreen(QWidget* parent = nullptr, int backgroundSlot = 0);

    CTestSettings& model() { return m_model; }
    const CTestSettings& model() const { return m_model; }

    // The tests of the grade's master: for a new class nothing chosen yet, otherwise the open class's choices;
    // every row redrawn. Throws store::CExceptionAppDb when the master cannot be read.
    void LoadTestSettings(int grade, bool newClass);
    // The wizard's notes on; the settings-file groups off.
    void ShowNewClassLayout();
    // Tests per term only once the term division and evaluation levels are chosen: rows whose per-term choice
    // is no longer open go back to one test for the year.
    void EnableSubjectRows();
    void RefreshSubjectRow(int row);
    void RefreshAllRows();
    // The per-term popup of the row's subject; the row redrawn afterwards.
    void OpenTermPopup(int row);
    // Writes the open class's settings file where the user chooses.
    void OnExportSettings();
    // The settings file to read, chosen by the user into the file edit.
    void OnBrowseSettingsFile();
    // Reads the settings file of the file edit into the open class, after two confirmations, and rebuilds the
    // settings page from the class.
    void OnImportSettings();

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    void paintEvent(QPaintEvent* event) override;
    // A child page: Enter and Esc belong to the window around it.
    void onOK() override {}
    void onCancel() override {}

private:
    bool rowEditable(const _stTestSubject& subject) const;
    // The file edit names an existing file; otherwise tells the user.
    bool CheckSettingsFilePath();
    void refreshTextbookList(int row, const _stTestSubject& subject, const _stTestTerm& yearly, bool editable);
    void refreshPublisherAndKind(int row, const _stTestSubject& subject, const _stTestTerm& yearly, bool editable);
    void showTermSummary(int row, const _stTestSubject& subject);
    void onRowCommand(int row, int id);
    void applyColours();

    CTestSettings m_model;
    int m_backgroundSlot;
    controls::CExButton m_browseButton;
    controls::CExButton m_importButton;
    controls::CExButton m_exportButton;
};

}  // namespace settings
