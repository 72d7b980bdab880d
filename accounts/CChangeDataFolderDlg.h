#pragma once

#include "controls/CExButton.h"
#include "platform/ui/Dialog.h"

#include <QString>

class QCloseEvent;

namespace accounts {

class CDbClassList;

// "データフォルダの変更": points the program at another data folder (DATA_FILE_PATH of config.ini) and switches
// the local copies (NORMAL_FLG). Ends with 1 after a change was applied, 2 after 取消 and 0 when its window is
// closed; Enter and Escape do not end it. A changed local-copy setting needs the program to end: the caller looks
// at the setting before and after.
class CChangeDataFolderDlg : public platform::ui::Dialog {
public:
    explicit CChangeDataFolderDlg(QWidget* parent = nullptr);

    void OnBrowse();
    // 変更: checks the new folder and writes the settings.
    virtual void Apply();

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    void onOK() override {}
    void onCancel() override {}
    void closeEvent(QCloseEvent* event) override;

    // The typed path without one trailing separator.
    QString enteredPath() const;
    // Tells the user (caption "エラー", exclamation) and puts the focus on 参照.
    void refuse(const QString& message);
    // Refuses, with its path, a folder that is there but cannot be listed, or written when it is to be written.
    bool refuseUnusable(const QString& folder, bool written);
    // Refuses an empty text, a control character and a folder not given from the root (or as a network folder),
    // each with its message: a relative folder would be checked below the folder the program was started from
    // and kept for the program folder.
    bool refuseUnformed(const QString& folder);

private:
    bool CheckDataFolder(const QString& folder);

    controls::CExButton m_browseButton;
    controls::CExButton m_changeButton;
    controls::CExButton m_cancelButton;
    controls::CExButton m_adminChangeButton;
    controls::CExButton m_adminCancelButton;
};

// "読み込みフォルダの変更": the administrator's read path (ADMIN_READ_PATH), below which every data folder is
// read. A path below which no data folder is found is refused and the previous one kept.
class CChangeDataFolderAdmin : public CChangeDataFolderDlg {
public:
    // The class-list service collects the read data folders; without one the main frame's is used.
    explicit CChangeDataFolderAdmin(QWidget* parent = nullptr, CDbClassList* classList = nullptr);

    void Apply() override;

protected:
    bool onInitDialog() override;

private:
    bool CheckReadFolder(const QString& folder);

    CDbClassList* m_classList;
};

// A path as the dialog shows it: doubled separators made single, a leading double one (a network path) kept.
QString NormalisedFolderPath(const QString& path);

}  // namespace accounts
