// The three moral sheets filled with no main frame and no widget, from a class made by class creation: their cells,
// the charts' geometry, the printed PDF and the workbooks as the office program reads them.

#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "moral/HeartCheckAnswers.h"
#include "moral/MoralEvaluations.h"
#include "moral/MoralSentenceRule.h"
#include "moral/reports/CReportMoralClass.h"
#include "moral/reports/CReportMoralPersonal.h"
#include "moral/reports/CReportMoralPortfolio.h"
#include "moral/reports/MoralReportColours.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/paint/PaintContext.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/book/ReportOwner.h"
#include "reports/engine/BookPrinter.h"
#include "reports/engine/WorkbookExportFormats.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/reports/engine/ReportFixture.h"
#include "tests/support/FullClass.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/OfficeConversion.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/SealFramePictures.h"
#include "tests/support/TestOutput.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace moral {
namespace {

const QString kSuite = QStringLiteral("moral");

QString outputPath(const QString& name) {
    return tests::testOutputFolder(kSuite) + u'/' + name;
}

QString textAt(const reports::CReportBook& book, int page, int column, int row) {
    const reports::CReportPage* p = book.pageAt(page);
    const reports::CReportCell* cell = p ? p->cellAt(column, row) : nullptr;
    return cell ? cell->text : QString();
}

// The print zoom's fit of the whole page onto the sheet.
constexpr int kWholePageFit = 1;

// The owner of a report in the tests: builds pages through the definition and draws its charts.
struct SheetOwner : reports::ReportOwner {
    std::function<int(int)> build;
    std::function<void(const reports::ReportGraphDrawRequest&)> draw;
    int BuildReportPage(int page) override { return build ? build(page) : 1; }
    void DrawReportGraph(const reports::ReportGraphDrawRequest& request) override {
        if (draw) {
            draw(request);
        }
    }
};

struct PrintHost final : reports::ReportHost {
    int PrintCopies() const override { return 1; }
    int CurrentSheet() const override { return 0; }
};

class MoralSheets : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.ok()) << m_folder.lastError().toStdString();
        tests::FullClassOptions options;
        options.grade = 5;
        options.className = u"2"_qs;
        options.pupils = 11;
        const auto made = m_folder.MakeClass(options);
        ASSERT_TRUE(made) << m_folder.lastError().toStdString();
        m_archive = made->archive;
        ASSERT_TRUE(m_folder.OpenClass(m_context, m_archive));
        m_context.screen().values.SetNumber(classcontext::kRowMoralTextbook, 0);
        ASSERT_GT(tests::installMoralPictures(platform::fs::programFolder()), 20);
        m_paper.SetOwner(&m_owner);
        m_paper.SetHost(&m_host);
    }
    void TearDown() override {
        m_paper.SetHost(nullptr);
        m_paper.SetOwner(nullptr);
        m_paper.SetBook(nullptr, reports::kPageView, reports::kPortrait);
    }

    // The book goes to paper and to files through a printer of its own: no main frame, no widget.
    void bindPaper() { m_paper.SetBook(&m_book, reports::kPageView, m_book.orientation); }

    // Everyone answers; pupil 2 answers question 1 alone, the last pupil nothing.
    void answerQuestionnaire() {
        std::vector<classcontext::_stPupilInfo> roster(m_context.roster().AllPupils().begin(),
                                                       m_context.roster().AllPupils().end());
        HeartCheckAnswerMap answers = MakeHeartCheckAnswerMap(roster);
        int p = 0;
        for (auto& [id, record] : answers) {
            if (p + 1 == static_cast<int>(answers.size())) {
                break;
            }
            for (int q = 1; q <= kHeartCheckQuestions && (p != 1 || q == 1); ++q) {
                for (int m = 1; m <= 3; ++m) {
                    record.answers[static_cast<size_t>(HeartCheckSlot(q, m))] = 1 + (p + q + m) % 3;
                }
            }
            ++p;
        }
        ASSERT_TRUE(SaveAnswers(m_archive, answers));
    }

    // Prints the book's output pages as one job; the PDF, kept under the suite's output with a picture of it.
    QString printToPdf(const QString& name) {
        bindPaper();
        // As the moral screens print: every page whole on one sheet.
        EXPECT_EQ(m_owner.BuildReportPage(m_book.outputPages.front()), 0);
        m_paper.SetCurrentPage(m_book.outputPages.front(), false);
        m_paper.SetPrintZoom(m_paper.CalcFitZoom(reports::kFitPrinter, kWholePageFit));
        EXPECT_TRUE(tests::QueueOutputPages(m_paper, m_owner));
        const size_t before = m_printer.system.jobFiles().size();
        tests::PaperTexts paper;
        EXPECT_EQ(m_paper.PrintJob(), 1);
        m_printed = paper.sheets();
        const QStringList faults = tests::PaperFaults(paper);
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n" << faults.join(u'\n').toStdString();
        EXPECT_EQ(m_printer.system.jobFiles().size(), before + 1);
        const QString pdf = m_printer.system.jobFiles().back();
        tests::keepOutput(pdf, name + u".pdf"_qs);
        QFile::remove(outputPath(name + u".pdf"_qs));
        QFile::copy(pdf, outputPath(name + u".pdf"_qs));
        tests::runTool(u"pdftoppm"_qs, {u"-r"_qs, u"80"_qs, u"-png"_qs, pdf, outputPath(name)});
        return pdf;
    }

    // The output pages as a workbook, read back sheet by sheet as the office program saves them as CSV.
    std::vector<std::vector<QStringList>> workbook(const QString& name) {
        const QString path = outputPath(name + u".xls"_qs);
        QFile::remove(path);
        tests::NoticeRecorder notices;
        bindPaper();
        EXPECT_EQ(m_paper.ExportXls(path, reports::kExportModePoints), 1) << notices.texts().join(u'\n').toStdString();
        std::vector<std::vector<QStringList>> sheets;
        for (const QString& file : tests::convertWithOffice(path, tests::kCsvPerSheetFilter, m_csv.path())) {
            sheets.push_back(tests::readWithPythonCsv(file));
        }
        return sheets;
    }

    tests::FullClassFolder m_folder;
    classcontext::CClassContext m_context;
    QString m_archive;
    tests::InstalledPdfPrinter m_printer;
    reports::CReportBook m_book;
    reports::BookPrinter m_paper;
    SheetOwner m_owner;
    PrintHost m_host;
    QTemporaryDir m_csv;
    // The sheets of the last print, with the texts drawn on them.
    std::vector<tests::PrintedSheet> m_printed;
};

// The characters the settings keep off the start of a line ([K_FONT] HEAD of the shipped config.ini).
QString noBeginList() {
    return common::GetConfig().lineBreakHead();
}

// The lines of the sheet that begin with a character that must not begin one.
QStringList linesBeginningBadly(const tests::PrintedSheet& sheet) {
    QStringList bad;
    for (const QString& line : tests::DrawnLines(sheet.texts)) {
        const QString first = line.trimmed().left(1);
        if (!first.isEmpty() && noBeginList().contains(first)) {
            bad << line;
        }
    }
    return bad;
}

// Each 、 written down a column between two characters of it, with whether it stands as vertical writing puts it:
// in the upper right of its place, so that it sits close under the character before and right of the column.
std::vector<std::pair<QString, bool>> verticalCommas(const tests::PrintedSheet& sheet) {
    std::vector<std::pair<QString, bool>> commas;
    const auto& texts = sheet.texts;
    for (size_t i = 1; i + 1 < texts.size(); ++i) {
        if (texts[i].text != u"、"_qs) {
            continue;
        }
        const QRectF before = texts[i - 1].ink;
        const QRectF after = texts[i + 1].ink;
        const QRectF comma = texts[i].ink;
        // Down one column: the characters around it stand over each other.
        const double column = (before.center().x() + after.center().x()) / 2;
        if (std::abs(before.center().x() - after.center().x()) > before.width() / 2 || after.top() <= before.bottom()) {
            continue;
        }
        const bool upperRight =
            comma.center().x() > column && comma.top() - before.bottom() < after.top() - comma.bottom();
        commas.emplace_back(texts[i - 1].text + texts[i].text + texts[i + 1].text, upperRight);
    }
    return commas;
}

TEST_F(MoralSheets, PortfolioSheetPrintedAndSavedAsAWorkbook) {
    MoralEvaluationSet set;
    LoadMoralEvaluations(m_context, set);
    MoralSentenceRule rule;
    rule.LoadSentenceMasters(5, 0);
    MoralTermRecords& term = set.terms[0];
    for (size_t i = 0; i < term.size(); ++i) {
        MoralEvaluationRecord& r = term[i];
        r.markA = 1 + static_cast<int>(i) % 4;
        r.markB = 4;
        r.markC = i == 3 ? 0 : 3;
        r.material = i == 4 ? 0 : static_cast<int>(i) + 1;
        r.markD = 2;
        rule.RegenerateRecord(r);
    }
    term[2].sentence2 = u"一行目\n二行目"_qs;

    CReportMoralPortfolio sheet(m_book, reports::ReportSourceOf(m_context));
    m_owner.build = [&](int page) { return sheet.BuildPage(page) ? 0 : 1; };
    for (const bool shortSentence : {false, true}) {
        sheet.SetRecords(&term, shortSentence);
        sheet.BuildPage(0);
        const reports::CReportBook& book = *sheet.book();
        EXPECT_EQ(textAt(book, 0, 0, 0), u"道徳　所見文　一覧表"_qs);
        EXPECT_EQ(textAt(book, 0, 2, 0), u"１学期　5年2組"_qs);
        EXPECT_EQ(textAt(book, 0, 1, 5), term[0].name);
        EXPECT_EQ(textAt(book, 0, 4, 8), QString()) << "a mark of 0 prints empty";
        EXPECT_EQ(textAt(book, 0, 5, 9), QString()) << "a material of 0 prints empty";
        const QString sentence = shortSentence ? term[2].sentence1 : term[2].sentence2;
        EXPECT_EQ(textAt(book, 0, 7, 7), sentence);
        EXPECT_EQ(textAt(book, 0, 8, 7), QString::number(sentence.size()));
    }
    EXPECT_EQ(textAt(*sheet.book(), 0, 8, 5).toInt(), term[0].sentence1.size());
    EXPECT_EQ(sheet.book()->pageAt(0)->cellAt(2, 8)->textColour, MoralMarkColour(4));

    m_book.ClearOutputPages();
    m_book.AddOutputPage(0);
    const QString text = tests::pdfText(printToPdf(u"portfolio-sheet"_qs));
    EXPECT_TRUE(text.contains(u"所見文"_qs)) << text.toStdString();
    // pdftotext spreads the name's ideographic space.
    EXPECT_TRUE(text.contains(term[10].name.section(u'　', 0, 0))) << text.toStdString();
    EXPECT_TRUE(text.contains(term[10].sentence1.left(20))) << text.toStdString();

    const auto sheets = workbook(u"道徳所見文一覧表(5年2組)"_qs);
    ASSERT_EQ(sheets.size(), 1u);
    const std::vector<QStringList>& rows = sheets[0];
    ASSERT_GE(rows.size(), 16u);
    EXPECT_EQ(rows[0].value(0), u"道徳　所見文　一覧表"_qs);
    EXPECT_EQ(rows[5].value(1), term[0].name);
    EXPECT_EQ(rows[5].value(2), u"1"_qs);
    EXPECT_EQ(rows[5].value(7), term[0].sentence1);
    EXPECT_EQ(rows[15].value(7), term[10].sentence1);
}

TEST_F(MoralSheets, PerPupilSheetOfAGradeFiveClass) {
    answerQuestionnaire();
    CReportMoralPersonal sheet(m_book, reports::ReportSourceOf(m_context));
    const classcontext::_stPupilInfo& first = *m_context.roster().ActivePupils().front();
    sheet.LoadPupilRecord(first.pupilId);
    m_owner.build = [&](int page) { return sheet.BuildPage(page) ? 0 : 1; };
    sheet.BuildPage(0);
    const reports::CReportBook& book = *sheet.book();
    EXPECT_EQ(textAt(book, 0, 0, 0), u"個人票"_qs);
    EXPECT_EQ(textAt(book, 0, 2, 0), u"5年 2組 "_qs + QString::number(first.attendanceNo) + u"番　"_qs + first.name);
    EXPECT_EQ(sheet.lastRow(), 27);
    EXPECT_EQ(textAt(book, 0, 0, 2), u"　　Ａ　主として自分自身に関すること"_qs);
    EXPECT_EQ(textAt(book, 0, 0, 9), u"　　Ｂ　主として人との関わりに関すること"_qs);
    EXPECT_FALSE(textAt(book, 0, 0, 27).isEmpty()) << "the last item of D";
    EXPECT_FALSE(textAt(book, 0, 3, 3).isEmpty()) << "an answered item shows its tendency";
    EXPECT_FALSE(textAt(book, 0, 5, 3).isEmpty()) << "and its lessons";
    const reports::CReportCell* picture = book.pageAt(0)->cellAt(2, 3);
    ASSERT_TRUE(picture && picture->object);

    sheet.SetLandscape();
    sheet.BuildPage(0);
    m_book.ClearOutputPages();
    m_book.AddOutputPage(0);
    const QString text = tests::pdfText(printToPdf(u"per-pupil-sheet"_qs));
    EXPECT_TRUE(text.contains(u"個人票"_qs)) << text.toStdString();
    // A printer with no window breaks the lines by the settings' no-begin list as the screens do: no line of the
    // sheet begins with 。 or another character of it.
    ASSERT_TRUE(noBeginList().contains(u"。"_qs));
    ASSERT_EQ(m_printed.size(), 1u);
    const QStringList lines = tests::DrawnLines(m_printed.front().texts);
    EXPECT_GT(lines.filter(u"について"_qs).size(), 10) << "the tendency comments are printed";
    EXPECT_EQ(linesBeginningBadly(m_printed.front()), QStringList());

    // The last pupil answered nothing: names, band texts and lessons, no tendency.
    sheet.LoadPupilRecord(m_context.roster().ActivePupils().back()->pupilId);
    sheet.BuildPage(0);
    EXPECT_TRUE(textAt(*sheet.book(), 0, 3, 3).isEmpty());
    EXPECT_FALSE(textAt(*sheet.book(), 0, 1, 3).isEmpty());
}

TEST_F(MoralSheets, ClassAnalysisPagesPrintedAndSavedAsWorkbooks) {
    answerQuestionnaire();
    CReportMoralClass analysis(m_book, reports::ReportSourceOf(m_context));
    analysis.SetPupils(LoadMoralAnalysisPupils(m_context));
    m_book.InsertPage(1);
    m_owner.build = [&](int page) { return analysis.BuildPage(page) ? 0 : 1; };
    m_owner.draw = [&](const reports::ReportGraphDrawRequest& request) { analysis.DrawGraph(request); };

    analysis.BuildPage(kMoralGraphPage);
    const reports::CReportBook& book = *analysis.book();
    EXPECT_EQ(textAt(book, 0, 0, 0), u"　道徳に関するアンケート 分析表 (1/2)"_qs);
    EXPECT_EQ(textAt(book, 0, 9, 0), u"5年 2組"_qs);
    EXPECT_TRUE(textAt(book, 0, 1, 4).endsWith(u'%'));
    EXPECT_TRUE(textAt(book, 0, 20, 26).startsWith(u"道徳的価値の理解が高く"_qs));
    EXPECT_TRUE(textAt(book, 0, 20, 26).contains(u"・教科書との関連…"_qs));
    ASSERT_TRUE(book.pageAt(0)->cellAt(19, 2)->object);

    analysis.BuildPage(kMoralListPage);
    EXPECT_EQ(textAt(book, 1, 0, 0), u"　道徳に関するアンケート 分析表 (2/2)"_qs);
    const classcontext::_stPupilInfo& second = *m_context.roster().ActivePupils()[1];
    EXPECT_EQ(textAt(book, 1, 1, 6), second.name);
    // The second pupil answered question 1 alone: ▲ for every other item.
    EXPECT_EQ(textAt(book, 1, 4, 6), u"▲"_qs);
    EXPECT_EQ(textAt(book, 1, 5, 6), u"▲"_qs);
    EXPECT_EQ(textAt(book, 1, 2, 15), QString()) << "the last pupil answered nothing";
    EXPECT_EQ(textAt(book, 1, 28, 55), u"これから道徳的な行動について学んでいきたい"_qs);
    EXPECT_EQ(book.pageAt(1)->cellAt(0, 5)->background, reports::kAlternateRowColour);

    // The screen prints on landscape paper.
    analysis.SetLandscape();
    m_book.ClearOutputPages();
    analysis.BuildPage(kMoralGraphPage);
    m_book.AddOutputPage(0);
    m_book.AddOutputPage(1);
    const QString text = tests::pdfText(printToPdf(u"class-analysis"_qs));
    EXPECT_TRUE(text.contains(u"結果分析"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"マークの意味"_qs)) << text.toStdString();
    // The item names down the list page write 、 as vertical writing does, in the upper right of its place.
    ASSERT_EQ(m_printed.size(), 2u);
    const auto commas = verticalCommas(m_printed[1]);
    EXPECT_GE(commas.size(), 10u) << "正直、誠実 and the other names of two parts";
    for (const auto& [where, inPlace] : commas) {
        EXPECT_TRUE(inPlace) << where.toStdString();
    }

    for (const int page : {kMoralGraphPage, kMoralListPage}) {
        m_book.ClearOutputPages();
        analysis.BuildPage(page);
        m_book.AddOutputPage(page);
        const auto sheets = workbook(MoralAnalysisWorkbookName(page, 5, u"2"_qs).chopped(4));
        ASSERT_EQ(sheets.size(), 1u) << page;
        const std::vector<QStringList>& rows = sheets[0];
        if (page == kMoralGraphPage) {
            ASSERT_GE(rows.size(), 27u);
            EXPECT_TRUE(rows[4].value(1).endsWith(u'%')) << rows[4].join(u',').toStdString();
            EXPECT_TRUE(rows[26].value(20).startsWith(u"道徳的価値の理解が高く"_qs));
        } else {
            ASSERT_GE(rows.size(), 7u);
            EXPECT_EQ(rows[6].value(1), second.name);
            EXPECT_EQ(rows[6].value(4), u"▲"_qs);
            const QStringList marks = rows[5].mid(2);
            EXPECT_TRUE(std::any_of(marks.begin(), marks.end(), [](const QString& m) {
                return m == u"◎"_qs || m == u"○"_qs;
            })) << rows[5].join(u',').toStdString();
        }
    }
}

// The pixels of a chart cell drawn at 10 device units per millimetre.
QImage drawnChart(const MoralChartRecord& chart, int graphId, bool singleValue = false) {
    QImage image(832, 72, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    platform::paint::PaintContext context(painter);
    DrawMoralBarChart(context, image.rect(), 10, chart, graphId, nullptr, nullptr, false, singleValue);
    return image;
}

bool isDiamond(QColor c) {
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

bool isBar(QColor c) {
    return (c.red() > 200 && c.green() > 150 && c.blue() < 60) || (c.green() > 150 && c.red() < 60);
}

TEST(MoralChart, DiamondCentredAtFiftyAndNoBarsAtZero) {
    const QImage half = drawnChart({50, 50, {}}, 3);
    half.save(outputPath(u"chart-50-50.png"_qs));
    const QRect diamond = tests::pixelsWhere(half, half.rect(), isDiamond);
    ASSERT_FALSE(diamond.isEmpty());
    EXPECT_NEAR(diamond.center().x(), half.width() / 2.0, 1.5);
    EXPECT_NEAR(diamond.center().y(), half.height() / 2.0, 1.5);
    const QRect bars = tests::pixelsWhere(half, half.rect(), isBar);
    EXPECT_NEAR(bars.right(), half.width() / 2.0, 2);

    const QImage none = drawnChart({0, 0, {}}, 3);
    none.save(outputPath(u"chart-0-0.png"_qs));
    EXPECT_TRUE(tests::pixelsWhere(none, none.rect(), isDiamond).isEmpty());
    EXPECT_TRUE(tests::pixelsWhere(none, none.rect(), isBar).isEmpty());
    EXPECT_FALSE(tests::pixelsWhere(none, none.rect(), tests::isDark).isEmpty()) << "the dashed guide lines";

    // Full rates: the centre 0.04 mm left of the right edge; item 21 by its understanding rate alone.
    EXPECT_NEAR(MoralDiamondCentre(0, 832, 10, 100, 100, false), 832 - 0.4, 1e-9);
    EXPECT_DOUBLE_EQ(MoralDiamondCentre(0, 832, 10, 50, 0, true), 416);
}

TEST(MoralChart, ItemNamesAndFileNames) {
    EXPECT_EQ(WrapItemName(u"希望と勇気、努力"_qs), u"希望と勇気、努力"_qs);
    EXPECT_EQ(WrapItemName(u"善悪の判断、自律、自由と責任"_qs), u"善悪の判断、自律、\n自由と責任"_qs);
    EXPECT_EQ(WrapItemName(u"あいうえおかきくけこさし"_qs), u"\nあいうえおかきくけこさし"_qs);
    EXPECT_EQ(MoralAnalysisWorkbookName(1, 3, u"2"_qs), u"道徳に関するアンケート 分析表 (2-2)(3年2組).xls"_qs);
    EXPECT_EQ(MoralPersonalSheetName(3, u"2"_qs, 5, u"山田花子"_qs), u"3年2組5番 山田花子"_qs);
}

}  // namespace
}  // namespace moral
