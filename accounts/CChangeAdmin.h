#pragma once

#include "accounts/AccountDialog.h"
#include "accounts/AdminAccountIds.h"
#include "accounts/ClassInfo.h"
#include "controls/CExButton.h"

#include <QString>

namespace accounts {

// "管理者の登録設定の変更": the administrator's ID, password, or secret question and answer, each changed with its
// own button and saved at once; the dialog stays open for further changes. Ends with 1 when closed and 3 when a
// change could not be written; Enter and Escape do nothing.
class CChangeAdmin : public AccountDialog {
public:
    explicit CChangeAdmin(QWidget* parent = nullptr);

    virtual void OnChangeId();
    virtual void OnChangePassword();
    virtual void OnChangeQuestion();

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    void onCancel() override { endDialog(kAccountDialogDone); }

    // Writes one item of the account; true when saved.
    virtual bool CommitItem(const _stClassInfo& account, int item);
    // The check of one kind of input (1 name, 2 password, 3 secret question), telling the user what is wrong.
    virtual bool ValidateItem(int kind);

    void GatherInput();
    void showMessage(const QString& text) const;

    QString m_confirmation;
    _stClassInfo m_account;
    accountedit::AccountMessages m_messages;

private:
    // Gathers, checks the kind and writes the item, saying so; a failed write ends the dialog.
    void changeItem(int kind, int item, const QString& done);

    controls::CExButton m_closeButton;
    controls::CExButton m_changeIdButton;
    controls::CExButton m_changeNameButton;
    controls::CExButton m_changePasswordButton;
    controls::CExButton m_changeQuestionButton;
};

// The same for one special-subject teacher, whose ID is their name: a change also reaches the teacher's rows in
// the classes they are assigned to, and a name already registered is refused.
class CChangeSpTeacher : public CChangeAdmin {
public:
    // The classes are borrowed and must outlive the dialog.
    CChangeSpTeacher(ClassRecords teacherClasses, const QString& teacherName, QWidget* parent = nullptr);

    // The teacher's name after the changes so far.
    const QString& teacherName() const { return m_teacherName; }

protected:
    bool onInitDialog() override;
    bool CommitItem(const _stClassInfo& account, int item) override;
    bool ValidateItem(int kind) override;

private:
    ClassRecords m_teacherClasses;
    QString m_teacherName;
};

}  // namespace accounts
