#pragma once

#include "totals/GradeTotalRecords.h"

#include <QString>

#include <memory>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext
namespace store {
class DocumentChange;
class XmlTableCursor;
}  // namespace store

namespace totals {

// How a reconciliation ended.
enum class ReconcileResult {
    Done,        // the rows are up to date: saved, or (administrator mode) kept in the loaded document
    Unreadable,  // "class.xml" could not be read: nothing changed
    NotSaved,    // a write or the save failed: the user has been told, and the rows are as the archive holds them
};

// What CheckImportArchive found.
enum class ImportCheck {
    Free,        // the archive's class may be added
    OtherGrade,  // its 学年 differs from the open class's
    Taken,       // a row of that 組 exists
    Unreadable,  // its "class.xml" or クラス設定 cannot be read
};

// The grade-total settings service: which classes of the grade take part in the grade totals, in which order and
// where their archives lie, kept in 学年集計設定 of the open class's "class.xml". The main frame owns one for the
// whole run; the settings screen and the two result lists work through it.
//
// Every operation works on the open class's "class.xml" (the archive of the class context it was given, or of the
// installed open class). A change of the table is one change of the document: it is saved at once, or undone in
// memory when a write or the save failed (the store has told the user). In administrator mode a change stays in the
// loaded document and is never saved. It shows nothing; what could not be read or written is in its result.
class CDbGradeTotalSetting {
public:
    explicit CDbGradeTotalSetting(classcontext::CClassContext* context = nullptr);
    ~CDbGradeTotalSetting();
    CDbGradeTotalSetting(const CDbGradeTotalSetting&) = delete;
    CDbGradeTotalSetting& operator=(const CDbGradeTotalSetting&) = delete;

    // The subjects the result lists offer: per row of 教科種類 the first used row of テスト設定 of its 教科コード,
    // with that row's 教科名. The records stay the service's until the next call.
    bool LoadUsedSubjects(std::vector<const GradeTotalSubject*>& out);
    // Every row, by ランク. The records stay the service's until the next load or import.
    bool LoadClassRows(std::vector<GradeTotalClassRow*>& out);

    // Whether the archive's class can be imported; its 組 given back.
    ImportCheck CheckImportArchive(const QString& archive, QString& className);
    // No row has that 組.
    bool IsClassNameFree(const QString& className);
    // Appends an imported class's row to the service's rows (ランク after the list's last) and to the table.
    [[nodiscard]] bool AddImportedClass(std::vector<GradeTotalClassRow*>& list, const QString& archive,
                                        const QString& className);
    // One row per record; ランク follows the table's highest.
    [[nodiscard]] bool InsertClassRows(const std::vector<GradeTotalClassRow>& records);
    // Deletes the row of that 組 and kind.
    [[nodiscard]] bool DeleteClassRow(const QString& className, bool samePc);
    // Writes ランク and 使用フラグ of every record's row and saves "class.xml", except in administrator mode, where
    // the loaded document alone changes. False when a write or the save failed; the document then holds none of
    // the changes.
    [[nodiscard]] bool SaveRanksAndFlags(const std::vector<GradeTotalClassRow*>& list);

    // Writes a grade-total class archive of the open class at the path: a copy of its archive with DBコード 13 and
    // the tables another installation has no use for emptied. False when any step failed; no file is left then.
    [[nodiscard]] bool ExportClassArchive(const QString& destination);

    // Brings the rows of the grade's classes in this installation's data folder up to date with the archives found
    // there (new classes added, moved ones given their path, removed ones deleted; imported rows untouched), then
    // numbers every row's ランク afresh. In administrator mode the first call after a login uses every class. Saved
    // only when a row changed, so that a failed save later never takes the rows the screen shows.
    [[nodiscard]] ReconcileResult Reconcile(int grade, bool firstOpening);

private:
    classcontext::CClassContext& context() const;
    // Ends a change of the table: kept in the loaded document in administrator mode, saved otherwise.
    static bool EndChange(store::DocumentChange& change, bool written);
    QString archive() const;
    // A pending row of the table built from the record; the cursor inserts it with its other pending rows.
    static void AppendRow(store::XmlTableCursor& c, const GradeTotalClassRow& row);
    static int HighestRank(store::XmlTableCursor& c);

    classcontext::CClassContext* m_context;
    std::vector<std::unique_ptr<GradeTotalSubject>> m_subjects;
    std::vector<std::unique_ptr<GradeTotalClassRow>> m_rows;
};

// The two paths name one file place (made absolute and clean, not resolved through links).
bool SamePathOf(const QString& a, const QString& b);

// The predicate of one row of 学年集計設定: its 組 and its kind.
QString GradeTotalRowCondition(const QString& className, bool samePc);

}  // namespace totals
