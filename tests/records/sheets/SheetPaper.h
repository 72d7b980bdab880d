#pragma once

// Puts a per-pupil sheet's book on paper with no window: a printer of the test's own prints the output pages into a
// PDF under build/test-output/records_sheets, with a picture of each printed sheet.

#include "records/sheets/PupilSheetOwner.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/book/ReportOwner.h"
#include "reports/engine/BookPrinter.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/reports/engine/ReportFixture.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/TestOutput.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace tests {

inline const QString kSheetSuite = QStringLiteral("records_sheets");

struct TickedSubjects : records::PupilSheetOwner {
    std::set<int> codes;
    bool IsSubjectSelected(int code) const override { return codes.count(code) > 0; }
    int CountSelectedSubjects() const override { return static_cast<int>(codes.size()); }
};

struct SheetOwner : reports::ReportOwner {
    std::function<int(int)> build;
    std::function<void(const reports::ReportGraphDrawRequest&)> draw;
    int BuildReportPage(int page) override { return build ? build(page) : 0; }
    void DrawReportGraph(const reports::ReportGraphDrawRequest& request) override {
        if (draw) {
            draw(request);
        }
    }
};

struct SheetPrintHost final : reports::ReportHost {
    int PrintCopies() const override { return 1; }
    int CurrentSheet() const override { return 0; }
};

inline QString sheetText(const reports::CReportBook& book, int page, int column, int row) {
    const reports::CReportPage* p = book.pageAt(page);
    const reports::CReportCell* cell = p ? p->cellAt(column, row) : nullptr;
    return cell ? cell->text : QString();
}

inline const reports::CReportCell* sheetCell(const reports::CReportBook& book, int page, int column, int row) {
    const reports::CReportPage* p = book.pageAt(page);
    return p ? p->cellAt(column, row) : nullptr;
}

// The book's output pages printed as one job; the PDF's path (kept under the suite's output as `name`.pdf, with
// pictures `name`-n.png).
class SheetPaper {
public:
    SheetPaper() { m_paper.SetHost(&m_host); }
    ~SheetPaper() {
        m_paper.SetHost(nullptr);
        m_paper.SetOwner(nullptr);
        m_paper.SetBook(nullptr, reports::kPageView, reports::kPortrait);
    }

    reports::BookPrinter& printer() { return m_paper; }
    SheetOwner& owner() { return m_owner; }

    void bind(reports::CReportBook& book) {
        m_paper.SetOwner(&m_owner);
        m_paper.SetBook(&book, reports::kPageView, book.orientation);
    }

    QString print(reports::CReportBook& book, const QString& name) {
        bind(book);
        if (!QueueOutputPages(m_paper, m_owner)) {
            return {};
        }
        const size_t before = m_pdf.system.jobFiles().size();
        PaperTexts paper;
        if (m_paper.PrintJob() != 1 || m_pdf.system.jobFiles().size() != before + 1) {
            return {};
        }
        // What the teacher would see wrong on each sheet: no text cut, on the paper's edge or on another.
        const QStringList faults = PaperFaults(paper);
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n" << faults.join(u'\n').toStdString();
        const QString pdf = m_pdf.system.jobFiles().back();
        const QString kept = testOutputFolder(kSheetSuite) + u'/' + name;
        QFile::remove(kept + u".pdf"_qs);
        QFile::copy(pdf, kept + u".pdf"_qs);
        runTool(u"pdftoppm"_qs, {u"-r"_qs, u"80"_qs, u"-png"_qs, pdf, kept});
        return pdf;
    }

private:
    InstalledPdfPrinter m_pdf;
    reports::BookPrinter m_paper;
    SheetOwner m_owner;
    SheetPrintHost m_host;
};

}  // namespace tests
