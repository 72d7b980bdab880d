#pragma once

#include "reports/book/CReportBase.h"
#include "reports/class/beans/ScoreListData.h"
#include "support/FormatPlaceholders.h"

#include <QDate>
#include <QString>

namespace support {

enum class FormatImportResult {
    Imported,
    Refused,      // the workbook cannot be a format, or its format would be too large (the import has said why)
    NoTemplate,   // "format_Temp.zip" could not be copied
    WriteFailed,  // the new archive could not be written; it is removed again
};

// A template whose format document would pass the bound every read of an archive's entry keeps.
inline constexpr char16_t kFormatTooLargeMessage[] =
    u"取込対象Excelファイルの書式が大きすぎるため，取り込めません。\nシートの行数，列数を減らしてください。";

// The school-support workbook from an output format: one page per template sheet of the class's grade, the rows or
// columns of a sheet's loop region repeated once per pupil and every placeholder replaced by the class's value, the
// pupil's or his marks of the term. The subjects and pupils come from a class score list bean built on layout() and
// rows() before BuildFromFormat. The import of a template workbook into a new format archive belongs here too.
class CReportClsScoreSS : public reports::CReportBase {
public:
    CReportClsScoreSS(reports::CReportBook& book, const reports::ReportSource& source,
                      reports::ReportView* view = nullptr);

    // The pages of the archive's sheets for the class's grade; the number of sheets, 0 when it has none for the
    // grade, kUnreadableFormat when its document (or one of the grade's sheets) cannot be read.
    int BuildFromFormat(const QString& archive);
    static constexpr int kUnreadableFormat = -1;
    void OnTemplateCell(int page, int column, int row, reports::ExcelCell& cell) override;
    // Writes the cell's text or the value of its placeholder for the pupil.
    void PutPlaceholderCell(int page, int column, int row, int pupilIndex, const reports::ExcelCell& cell);

    // The last build wrote a mark of some pupil that shows something: a workbook without one holds the headings
    // and the names alone.
    bool WritesAMark() const { return m_writesAMark; }
    // Some pupil's cell of the last build names a mark or 評定 of a subject the grade has, written or blank.
    bool AsksForAMark() const { return m_asksForAMark; }
    // Every sheet of the format fitted its page: none of the pupils' blocks was cut off.
    bool FitsThePages() const { return m_fitsThePages; }

    // Imports the template workbook and writes it as a new format archive into the folder, named after the workbook.
    FormatImportResult ImportFormat(const QString& workbook, const QString& formatFolder);

    reports::ScoreListLayout& layout() { return m_layout; }
    reports::ScoreListRows& rows() { return m_rows; }
    reports::ScoreListFlags& flags() { return m_flags; }
    QString& displayOrder() { return m_displayOrder; }
    // The day "$印刷日$" names; today unless set.
    void SetPrintDate(const QDate& date) { m_printDate = date; }

private:
    PlaceholderSource placeholderSource() const;

    reports::ScoreListLayout m_layout;
    reports::ScoreListRows m_rows;
    reports::ScoreListFlags m_flags;
    QString m_displayOrder;
    QDate m_printDate;
    PlaceholderSource m_source;
    bool m_writesAMark = false;
    bool m_asksForAMark = false;
    bool m_fitsThePages = true;
};

}  // namespace support
