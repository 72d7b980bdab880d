#pragma once

#include "controls/CExButton.h"
#include "platform/ui/Dialog.h"

#include <memory>

namespace settings {

class CChgCfgExamScreen;

// The test settings screen of the settings menu: the test settings page above, the note and the save bar below.
// Saving writes only the slots that changed since loading, after removing the class data entered for their old
// tests, and reloads the class.
class CChgCfgExamScreenBottom : public platform::ui::Dialog {
public:
    explicit CChgCfgExamScreenBottom(QWidget* parent = nullptr);
    ~CChgCfgExamScreenBottom() override;

    // Null until the shell asked the screen to build its page.
    CChgCfgExamScreen* page() const { return m_page.get(); }

    // Writes the changed slots and reloads the class; false (told once) when the class document could not be written
    // or a settings file did not fit it, and then the class stays as it was. Throws store::CExceptionAppDb on an
    // unrecoverable data error.
    bool SaveTestSettings();

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void onOK() override {}
    void onCancel() override {}

private:
    enum class SaveOutcome { Saved, Failed, LoggedOut };

    long OnCreatePage();
    long OnQueryLeave();
    void OnSaveClicked();
    void OnCancelClicked();
    // Saves under the wait window; on success the menu is set up again and the settings page re-entered.
    SaveOutcome saveAndReenter();
    void logoutAfterFatalError();
    bool askScoresDeleted(bool fromLeave);

    std::unique_ptr<CChgCfgExamScreen> m_page;
    controls::CExButton m_saveButton;
    controls::CExButton m_cancelButton;
};

}  // namespace settings
