#pragma once

#include "controls/CExButton.h"
#include "platform/ui/Dialog.h"

#include <QDateTime>
#include <QString>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}

namespace accounts {

struct BackupRestore;

// The file and backup settings page of the settings menu: where the open class's data and its automatic backups
// lie, whether the logout backs the class up, a manual backup copy of the class archive, and restoring the class's
// settings and scores from an automatic or a manual backup. Every action takes effect at once.
class CChgCfgFileCfg : public platform::ui::Dialog {
public:
    explicit CChgCfgFileCfg(QWidget* parent = nullptr);

    // The buttons' work.
    void SetAutoBackup(bool on);
    void CopyFolder(int editId);
    void ChooseAutoBackup();
    void ChooseManualBackupTarget();
    void ChooseManualBackup();
    void SaveManualBackup();
    // Replaces the open class's "class.xml" (a special-subject teacher's own document) by the backup's, after the
    // question; false when nothing was restored or the restored class cannot be read.
    bool RestoreClassFromBackup(const QString& question, const QString& backupPath);

    // "Talliard2019_<grade>年<class>組<yyyyMMdd_hhmmss>.zip"
    static QString DefaultManualBackupName(int grade, const QString& className, const QDateTime& when);

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    // A child screen: Enter and Esc belong to the page around it.
    void onOK() override {}
    void onCancel() override {}

private:
    classcontext::CClassContext& context() const;
    void fill();
    void showAutoBackup(bool on);
    void restoreFrom(int editId, const char16_t* question);
    // The page and the class context follow a restored class; false when the class cannot be read any more (the
    // user is logged out).
    bool showRestored(const BackupRestore& restore);
    void choose(int editId, bool open, const QString& startFolder, const QString& startName);

    controls::CExButton m_copyDataFolder;
    controls::CExButton m_copyAutoFolder;
    controls::CExButton m_autoBrowse;
    controls::CExButton m_autoRestore;
    controls::CExButton m_manualSaveBrowse;
    controls::CExButton m_manualSave;
    controls::CExButton m_manualBrowse;
    controls::CExButton m_manualRestore;
    QString m_dataFolder;
    QString m_autoFolder;
};

}  // namespace accounts
