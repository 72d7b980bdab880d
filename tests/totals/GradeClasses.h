#pragma once

#include "tests/support/FullClass.h"
#include "totals/GradeTotalRecords.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <vector>

#include <sys/types.h>

namespace app {
class CMainFrame;
}  // namespace app

namespace totals {

class CDbGradeTotalSetting;
namespace screens {
class CSclYearTTLSetClass;
class GradeTotalListScreen;
}  // namespace screens

inline constexpr int kGrade = 3;

// Classes 1, 2 and 3 of the third grade (four pupils each, each class its own) and class 1 of the fourth grade in
// one data folder, made once per test program; each get() points the program at that folder again, since a test
// between may have pointed it elsewhere. Restore() puts the archives back as they were made.
class GradeClasses {
public:
    static GradeClasses& get();

    const QString& error() const { return m_error; }
    tests::FullClassFolder& folder() { return m_folder; }
    QString archive(const QString& className, int grade = kGrade) const;
    // The archive of a third-grade class as it was made.
    QString pristine(const QString& className) const;
    // Releases the classes' documents and copies every third-grade archive back; files added beside them go.
    void Restore();

private:
    GradeClasses();

    tests::FullClassFolder m_folder;
    QString m_error;
    QTemporaryDir m_copies;
    QStringList m_made;  // the data folder's files once the classes were made
};

QByteArray FileDigest(const QString& path);

// Writes what another installation exports: the class at `source` (changed: it becomes class `className`) as a
// grade-total class archive at `to`. False when a step failed.
bool ExportAsAnotherInstallation(const QString& source, const QString& className, const QString& to);

// The rows of 学年集計設定 as the archive on disk holds them, read from a copy so that no loaded document answers.
std::vector<GradeTotalClassRow> RowsOnDisk(const QString& archive);

// The row of that 組 and kind, or null.
const GradeTotalClassRow* FindRow(const std::vector<GradeTotalClassRow>& rows, const QString& className,
                                  bool samePc = true);

// Another process holding a file's lock until released.
class OtherHolder {
public:
    explicit OtherHolder(const QString& path);
    ~OtherHolder();
    OtherHolder(const OtherHolder&) = delete;
    OtherHolder& operator=(const OtherHolder&) = delete;
    // Waits until the other process holds the lock; false when it could not take it.
    bool held();
    void release();

private:
    pid_t m_pid = -1;
    int m_ready[2] = {-1, -1};
    int m_release[2] = {-1, -1};
};

// The program's frame with the class open as after a login, on the grade-total page, whose settings screen the
// page opened (reconciled first). Null when it could not be reached.
struct GradeTotalFrame {
    std::unique_ptr<app::CMainFrame> frame;
    screens::CSclYearTTLSetClass* settings = nullptr;
};
GradeTotalFrame OpenGradeTotalPage(const QString& archive);
void CloseGradeTotalFrame(GradeTotalFrame& opened);
// Opens a result list from the grade-total page's button (the command); null when it did not open.
screens::GradeTotalListScreen* OpenGradeTotalList(GradeTotalFrame& opened, int command);
// The list's page as the screen shows it, as wide and as long as its used cells.
std::vector<QStringList> ShownPage(const screens::GradeTotalListScreen& screen);

}  // namespace totals
