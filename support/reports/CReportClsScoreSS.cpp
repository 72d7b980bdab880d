#include "support/reports/CReportClsScoreSS.h"

#include "classcontext/CClassContext.h"
#include "classdata/ClassArchiveQueries.h"
#include "common/EnteredText.h"
#include "platform/archive/ArchiverApi.h"
#include "platform/notices/Notices.h"
#include "reports/book/ReportBookMessages.h"
#include "store/MyXmlRWApp.h"
#include "support/BaseReportXml.h"
#include "support/FormatArchives.h"
#include "support/reports/FormatTables.h"
#include "support/reports/TemplateLoops.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace support {

CReportClsScoreSS::CReportClsScoreSS(reports::CReportBook& book, const reports::ReportSource& source,
                                     reports::ReportView* view)
    : CReportBase(book, source, view) {}

PlaceholderSource CReportClsScoreSS::placeholderSource() const {
    const classcontext::ClassScreenSettings& screen = classContext().screen();
    const classcontext::_stClassSetting& setting = screen.classSetting;
    PlaceholderClass cls;
    cls.grade = setting.grade;
    cls.className = setting.className;
    cls.teacherName = setting.teacherName;
    cls.termCount = setting.termDivision == 2 ? 2 : 3;
    cls.currentTerm = screen.currentTermPosition();
    cls.evaluationLevels = setting.evaluationLevels;
    cls.today = m_printDate.isValid() ? m_printDate : QDate::currentDate();
    return {cls, &m_layout, &m_rows, m_displayOrder};
}

int CReportClsScoreSS::BuildFromFormat(const QString& archive) {
    // A format whose sheets hold what no page can take says so once for the whole format.
    const reports::bookmessages::TellEachOnce once;
    m_source = placeholderSource();
    m_writesAMark = false;
    m_asksForAMark = false;
    m_fitsThePages = true;
    const int grade = m_source.cls.grade;
    const int sheets = CountFormatSheets(archive, grade);
    ClearTemplateSheets();
    loopRegions().clear();
    if (sheets < 0) {
        return kUnreadableFormat;
    }
    const int pupils = static_cast<int>(m_rows.rows.size());
    for (int number = 1; number <= sheets; ++number) {
        reports::TemplateSheet sheet;
        // A workbook short of a sheet is no workbook of the format, nor is one with a sheet of no cell (an import
        // stores a cell at least): no page could be written of it.
        if (!ReadFormatSheet(archive, grade, number, sheets == 1, sheet) || sheet.empty()) {
            return kUnreadableFormat;
        }
        loopRegions().push_back(ExpandLoopRegion(sheet, pupils));
        templateSheets().push_back(std::move(sheet));
        m_fitsThePages = BuildPageFromTemplate(number - 1, templateSheets().back()) && m_fitsThePages;
    }
    return sheets;
}

void CReportClsScoreSS::OnTemplateCell(int page, int column, int row, reports::ExcelCell& cell) {
    const auto& regions = loopRegions();
    const reports::LoopRegion region = page >= 0 && page < static_cast<int>(regions.size())
                                           ? regions[static_cast<size_t>(page)]
                                           : reports::LoopRegion{};
    PutPlaceholderCell(page, column, row, PupilIndexOfCell(region, column, row, static_cast<int>(m_rows.rows.size())),
                       cell);
}

void CReportClsScoreSS::PutPlaceholderCell(int page, int column, int row, int pupilIndex,
                                           const reports::ExcelCell& cell) {
    const std::optional<int> subject = SubjectOfPupilMark(m_source, cell.value);
    // A pupil's cell naming a mark of a subject the grade learns asks for one, whether the class list holds it or not.
    if (subject && !m_asksForAMark && pupilIndex >= 0 && pupilIndex < static_cast<int>(m_rows.rows.size())) {
        const std::vector<classcontext::SubjectInfo> learnt = classContext().GetSubjectList();
        m_asksForAMark = std::any_of(learnt.begin(), learnt.end(),
                                     [&](const classcontext::SubjectInfo& s) { return s.subjectCode == *subject; });
    }
    if (const std::optional<QString> text = ResolvePlaceholder(m_source, cell.value, pupilIndex)) {
        book()->SetCellText(page, column, row, *text);
        m_writesAMark = m_writesAMark || (subject && common::HoldsAnEntry(*text));
    }
}

FormatImportResult CReportClsScoreSS::ImportFormat(const QString& workbook, const QString& formatFolder) {
    if (!ImportTemplateWorkbook(workbook)) {
        return FormatImportResult::Refused;
    }
    const QString formatName = QFileInfo(workbook).completeBaseName();
    // Every read of a format holds its document to the bound of an archive's entry: a format past it would be
    // imported and then never listed, and building its document could take GBs.
    if (FormatDocumentBytes(formatName, templateSheets()) > static_cast<qint64>(platform::archive::kMaxEntryBytes)) {
        ClearTemplateSheets();
        platform::notices::tell(QString::fromUtf16(kFormatTooLargeMessage), platform::notices::MessageButtons::Ok,
                                platform::notices::MessageIcon::Exclamation);
        return FormatImportResult::Refused;
    }
    // Written under a name the list never shows, the format takes its number only once it is whole: a marked
    // archive without its sheets would be listed as a format.
    const std::optional<store::ArchiveBuildName> staged = CreateStagedFormatArchive(formatFolder);
    if (!staged) {
        return FormatImportResult::NoTemplate;
    }
    const QString& path = staged->path;
    const bool written =
        classdata::WriteDbCode(path, kFormatDbCode) && WriteFormatSheets(path, formatName, templateSheets());
    // The store knows the document by the staged name, which goes.
    store::MyXmlRWApp::ReleaseXML(path, basereportxml::kDocument);
    if (!written || !PublishFormatArchive(formatFolder, path)) {
        QFile::remove(path);
        return FormatImportResult::WriteFailed;
    }
    return FormatImportResult::Imported;
}

}  // namespace support
