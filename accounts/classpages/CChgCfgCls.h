#pragma once

#include "controls/CExButton.h"
#include "controls/CExEdit.h"
#include "platform/ui/Dialog.h"

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}

namespace accounts {

// The class settings page of the settings menu: shows the open class's grade, class name and term division, and
// changes its teacher name, password, secret question with answer, and whether absences count as zero points in
// tallies. Every change is written at once, after the user agreed.
class CChgCfgCls : public platform::ui::Dialog {
public:
    explicit CChgCfgCls(QWidget* parent = nullptr);

    // The buttons' work.
    void ChangeTeacherName();
    void ChangePassword();
    void ChangeSecretQuestion();
    void ChangeTallySetting();

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A child screen: Enter and Esc belong to the page around it.
    void onOK() override {}
    void onCancel() override {}

private:
    classcontext::CClassContext& context() const;
    void fill();
    // Asked before the page is left: 1 when it may be left.
    long queryLeave();
    bool edited() const;
    // Writes the teacher name into the class list and the class settings and shows it in the title.
    bool writeTeacherName(const QString& name);
    bool writeTallySetting();
    bool absenceTicked() const;
    QString enteredTeacherName() const;
    int ask(const char16_t* question);

    controls::CExEdit m_gradeEdit;
    controls::CExEdit m_classNameEdit;
    controls::CExEdit m_termDivisionEdit;
    controls::CExButton m_teacherButton;
    controls::CExButton m_passwordButton;
    controls::CExButton m_secretButton;
    controls::CExButton m_tallyButton;
    bool m_busy = false;
};

}  // namespace accounts
