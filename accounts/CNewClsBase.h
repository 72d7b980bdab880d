#pragma once

#include "accounts/CNewClsAdd.h"
#include "accounts/CNewClsExam.h"
#include "accounts/ClassCreateInfo.h"
#include "platform/ui/Dialog.h"

class QWidget;

namespace accounts {

class CDbClassCreate;

// The new-class wizard: the class page, then either the test page and a confirmation (a class of its own) or a
// class settings file (a copy of another class's settings), and the class made by the class-creation service
// under the wait window. It ends after a creation, whether made or not, and on キャンセル.
class CNewClsBase : public platform::ui::Dialog {
public:
    // The creation service of the main frame, or one of its own without a frame.
    explicit CNewClsBase(QWidget* parent = nullptr);
    ~CNewClsBase() override;

    CNewClsAdd& classPage() { return m_classPage; }
    CNewClsExam& testPage() { return m_testPage; }
    const _stClassCreateInfo& record() const { return m_record; }
    // A class was made during this run.
    bool classCreated() const { return m_created; }

protected:
    bool onInitDialog() override;
    long onMessage(int message, const std::any& payload) override;

private:
    void toTestPage();
    void confirmAndCreate();
    void createFromSettingsFile();
    // Runs the creation under the wait window and ends the wizard.
    template <class Create>
    void createUnderWaitWindow(Create create);

    CNewClsAdd m_classPage;
    CNewClsExam m_testPage;
    _stClassCreateInfo m_record;
    std::unique_ptr<CDbClassCreate> m_ownService;
    CDbClassCreate* m_service;
    bool m_created = false;
    // The grade whose tests the test page holds; 0 before the first visit.
    int m_testsGrade = 0;
};

// Runs the new-class wizard over the owner (the login screen); true when a class was made.
bool RunNewClassWizard(QWidget* owner);

}  // namespace accounts
