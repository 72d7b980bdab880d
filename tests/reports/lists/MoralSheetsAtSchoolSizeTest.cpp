// The moral-education sheets of a class of 45 pupils (one transferred out, grade 5, three terms) and of 50 (the last
// two numbered 99 and 100, grade 2, two terms), with a term of portfolio marks and the questionnaire answered:
// the portfolio sheet through the preview at every print zoom it offers, the per-pupil sheets of every pupil, the
// class analysis on paper and in workbooks. Every pupil listed is on the paper once and in the workbook once; the
// analysis's rates and marks are worked out again here from the answers and the master's points.
#include "app/CMainFrame.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "classcontext/CClassContext.h"
#include "common/ConfigPaths.h"
#include "moral/HeartCheckAnswers.h"
#include "moral/MoralAnalysis.h"
#include "moral/MoralEvaluations.h"
#include "moral/MoralSentenceRule.h"
#include "moral/reports/CReportMoralClass.h"
#include "moral/reports/CReportMoralPersonal.h"
#include "moral/screens/CMoralReportClass.h"
#include "moral/screens/CMoralReportPersonal.h"
#include "moral/screens/MoralScreenIds.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Notifications.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "reports/engine/PrintPreviewIds.h"
#include "store/XmlTableCursor.h"
#include "tests/reports/lists/SchoolSizeClass.h"
#include "tests/support/LegacyWorkbookReaders.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>

namespace tests::moralsheets {
namespace {

using namespace reports::preview;

// One test parameter. The three numbers reach the class through OptionsOf, while changes goes to
// SchoolSizeClass on its own. The grade also decides which rows of the master tables the expected
// values are taken from.
struct MoralClass {
    int pupils;
    int grade;
    int terms;
    // A nonzero transferred value means that one pupil fewer is listed, which SetUp checks. The
    // pairs after it give pupils other attendance numbers.
    RosterChanges changes;
};

// Carries over size, grade and term division. The roster changes are not among the options, so
// SetUp has to pass them separately.
FullClassOptions OptionsOf(const MoralClass& size) {
    FullClassOptions options;
    options.pupils = size.pupils;
    options.grade = size.grade;
    options.termDivision = size.terms;
    return options;
}

// Drops the transferred pupil and keeps the roster's order. The class analysis test relies on that
// order: the pupil at index i is expected on row 5 + i of the list page and of its workbook.
std::vector<RosterPupil> Listed(const std::vector<RosterPupil>& roster) {
    std::vector<RosterPupil> listed;
    for (const RosterPupil& p : roster) {
        if (!p.transferred) {
            listed.push_back(p);
        }
    }
    return listed;
}

// Takes the list by value, so the caller's own order stays as it was. The per-pupil sheets are
// checked against this order by position.
std::vector<RosterPupil> ByNumber(std::vector<RosterPupil> pupils) {
    std::stable_sort(pupils.begin(), pupils.end(),
                     [](const RosterPupil& a, const RosterPupil& b) { return a.number < b.number; });
    return pupils;
}

// A workbook's cells by row and column, as the reader of the old format reads them.
std::map<int, std::map<int, QString>> WorkbookCells(const QString& path, int sheet = 0) {
    std::map<int, std::map<int, QString>> cells;
    const QJsonArray sheets = readWithXlrd(path).value(u"sheets"_qs).toArray();
    // A sheet that is not there gives an empty map, and the callers' checks on rows then fail
    // instead of reading past the end.
    if (sheet >= sheets.size()) {
        return cells;
    }
    for (const QJsonValue cell : sheets.at(sheet).toObject().value(u"cells"_qs).toArray()) {
        const QJsonObject c = cell.toObject();
        const QJsonValue value = c.value(u"value"_qs);
        // Numbers become text so that they compare directly with QString::number of an int: a cell
        // holding 5.0 is returned as "5".
        cells[c.value(u"r"_qs).toInt()][c.value(u"c"_qs).toInt()] =
            value.isDouble() ? QString::number(value.toDouble()) : value.toString();
    }
    return cells;
}

// How often each listed pupil is on the paper: his number with his name right after it (the class has pupils of
// the same name), and whether a sheet carries no pupil.
struct OnPaper {
    // Keyed by attendance number. A pupil who was never seen has no entry, which TimesOnPaper
    // reports as 0.
    std::map<int, int> pupils;
    int sheetsWithoutPupils = 0;
};

// Finds the key where it does not continue a longer number. With the key "5佐藤", the word "15佐藤" is
// refused because a digit stands before the 5; that word belongs to pupil 15.
bool HoldsAfterNumber(const QString& word, const QString& key) {
    // The search goes on one character after a refused hit, so a proper hit later in the same word
    // is still found.
    for (qsizetype at = word.indexOf(key); at >= 0; at = word.indexOf(key, at + 1)) {
        if (at == 0 || !word.at(at - 1).isDigit()) {
            return true;
        }
    }
    return false;
}

// At the smallest print zooms the capture of the paper puts the ink of 「佐」 on a line of its own (its top reaches
// above the others), so a name is also taken without its first character, still right after the number.
bool NamesPupil(const QString& word, const RosterPupil& p) {
    const QString number = QString::number(p.number);
    const QString name = Squeezed(p.name);
    // The shortened form is taken strictly: the word must begin with the number and have exactly
    // the length of number and name less one. For number 12 and a name of four characters that is
    // a word of five characters, so a longer word cannot match by chance.
    return HoldsAfterNumber(word, number + name) ||
           (word.startsWith(number + name.mid(1)) && (word.size() == number.size() + name.size() - 1));
}

// Tests each word of each sheet against each listed pupil. A word adds at most one to a pupil's
// count, so a count of 2 means that two words name him, on one sheet or on two.
OnPaper PupilsOnPaper(const PaperTexts& paper, const std::vector<RosterPupil>& listed) {
    OnPaper seen;
    for (const PrintedSheet& sheet : paper.sheets()) {
        int onSheet = 0;
        for (const QString& word : WholeWords(sheet)) {
            for (const RosterPupil& p : listed) {
                if (NamesPupil(word, p)) {
                    ++seen.pupils[p.number];
                    ++onSheet;
                }
            }
        }
        // Counts a sheet on which no word named a listed pupil, such as a follow-on sheet that
        // carries headings alone.
        seen.sheetsWithoutPupils += onSheet == 0 ? 1 : 0;
    }
    return seen;
}

// The words of the paper that hold the pupil's given name, to show what stands there instead.
QString WordsNear(const PaperTexts& paper, const RosterPupil& p) {
    QStringList near;
    // The last two characters of the name without its spaces. The tests call this in failure
    // messages alone, which GoogleTest evaluates when a check has failed, so the extra pass over
    // the paper costs nothing otherwise.
    const QString given = Squeezed(p.name).right(2);
    for (const PrintedSheet& sheet : paper.sheets()) {
        for (const QString& word : WholeWords(sheet)) {
            if (word.contains(given)) {
                near << word;
            }
        }
    }
    return near.join(u' ');
}

// Looks the number up with find because the map is const here and operator[] would have to insert
// an entry.
int TimesOnPaper(const OnPaper& seen, const RosterPupil& p) {
    const auto found = seen.pupils.find(p.number);
    return found == seen.pupils.end() ? 0 : found->second;
}

// Keeps the newest print job for a person to look at: a copy of the PDF and PNG pictures of its
// pages at 50 dpi, both named after the tag. Call it after printing, because it takes the last
// entry of the job list, which must not be empty.
QString KeepPdf(SchoolSizeClass& school, const QString& tag) {
    const QString pdf = school.printer().system.jobFiles().back();
    const QString kept = testOutputFolder(kListReportsSuite) + u'/' + tag;
    // QFile::copy does not overwrite, so a copy left by an earlier run has to go first or it would
    // stay in place.
    QFile::remove(kept + u".pdf"_qs);
    QFile::copy(pdf, kept + u".pdf"_qs);
    runTool(u"pdftoppm"_qs, {u"-r"_qs, u"50"_qs, u"-png"_qs, pdf, kept});
    return pdf;
}

// A term of portfolio marks for every active pupil, the sentences made by the sentence rule, saved; and the
// questionnaire answered: every pupil all questions the screen offers, the second pupil question 1 alone, the last
// pupil nothing.
void FillMoral(SchoolSizeClass& school, int grade) {
    classcontext::CClassContext& context = school.frame().ClassContext();
    moral::MoralEvaluationSet set;
    moral::LoadMoralEvaluations(context, set);
    moral::MoralSentenceRule rule;
    rule.LoadSentenceMasters(grade, 0);
    // The count is the divisor for the material below, so it must not be zero. The masters have to
    // be loaded before it is asked for.
    ASSERT_GT(rule.materialCount(), 0);
    for (size_t t = 0; t < set.terms.size(); ++t) {
        moral::MoralTermRecords& term = set.terms[t];
        for (size_t i = 0; i < term.size(); ++i) {
            moral::MoralEvaluationRecord& r = term[i];
            // The marks cycle through 1 to 4 with different steps, so neighbouring pupils differ.
            // For i = 1 in the first term, A is 1 + 1 % 4 = 2, B is 1 + 3 % 4 = 4, C is 1 + 6 % 4
            // = 3 and D is 1 + 9 % 4 = 2. A and B also shift with the term, C and D do not.
            r.markA = 1 + static_cast<int>(i + t) % 4;
            r.markB = 1 + static_cast<int>(i * 3 + t) % 4;
            r.markC = 1 + static_cast<int>(i * 5 + 1) % 4;
            r.material = 1 + static_cast<int>(i) % rule.materialCount();
            r.markD = 1 + static_cast<int>(i * 7 + 2) % 4;
            // Comes after the marks and the material are set, since the sentence is to be made
            // from them.
            rule.RegenerateRecord(r);
        }
        // Each term is saved under its own code. The portfolio test later loads the records back
        // from the context and compares the workbook with them.
        ASSERT_TRUE(moral::SaveMoralEvaluations(context, term, set.termCodes[t], true));
    }
    std::vector<classcontext::_stPupilInfo> roster(context.roster().AllPupils().begin(),
                                                   context.roster().AllPupils().end());
    moral::HeartCheckAnswerMap answers = moral::MakeHeartCheckAnswerMap(roster);
    int p = 0;
    for (auto& [id, record] : answers) {
        ++p;
        // The last record of the map is left as it was made, which gives the class a pupil without
        // answers.
        if (p == static_cast<int>(answers.size())) {
            break;
        }
        for (int q = 1; q <= moral::kHeartCheckQuestions; ++q) {
            for (int m = 1; m <= 3; ++m) {
                // Which parts get an answer: question 19 has its first part alone, grade 2 is not
                // asked question 20, and the second pupil answers question 1 only. The other slots
                // are set to -1, the value for no answer.
                const bool offered = (q != 19 || m == 1) && (grade != 2 || q != 20) && (p != 2 || q == 1);
                // An offered part gets an answer from 1 to 3. For pupil 1, question 1, part 1 the
                // sum is 7 + 3 + 1 = 11, and 1 + 11 % 3 is 3; parts 2 and 3 give 1 and 2. The
                // question's term is a multiple of 3, so it does not change the result.
                record.answers[static_cast<size_t>(moral::HeartCheckSlot(q, m))] =
                    offered ? 1 + (p * 7 + q * 3 + m) % 3 : -1;
            }
        }
    }
    ASSERT_TRUE(moral::SaveAnswers(school.archive(), answers));
}

// Builds a fresh class for each test and each parameter, with marks and answers already stored, so
// a test may move the current pupil or page without disturbing another.
class MoralSheetsAtSchoolSize : public testing::TestWithParam<MoralClass> {
protected:
    void SetUp() override {
        const MoralClass size = GetParam();
        m_school = std::make_unique<SchoolSizeClass>(OptionsOf(size), size.changes);
        // Checked first, because the roster and the filling below need a class that was set up
        // without error.
        ASSERT_TRUE(m_school->error().isEmpty()) << m_school->error().toStdString();
        m_listed = Listed(m_school->Roster());
        // Confirms that the transfer took effect: 44 pupils are listed of the 45, and 50 of the
        // 50.
        ASSERT_EQ(static_cast<int>(m_listed.size()), size.pupils - (size.changes.transferred ? 1 : 0));
        // The data is stored before a test opens a screen, so the screens find it when they load.
        FillMoral(*m_school, size.grade);
        // Goes into the names of the output files, for example "moral-45-analysis", so the two
        // parameters do not overwrite each other's files.
        m_tag = QStringLiteral("moral-%1").arg(size.pupils);
    }
    void TearDown() override { m_school.reset(); }

    std::unique_ptr<SchoolSizeClass> m_school;
    std::vector<RosterPupil> m_listed;
    QString m_tag;
};

// The print zoom list's entries.
struct ZoomChoice {
    const char* name;
    // Used directly as the index of the entry in the preview's combo box, so these values must
    // match the order of its rows.
    int mode;
};
const ZoomChoice kZooms[] = {
    {"whole-page", kWholePage}, {"width", kFitWidth}, {"height", kFitHeight}, {"actual-size", kActualSize}};

// Prints the sheet once for each zoom choice, each time through a newly opened preview, and then
// writes the workbook from the same screen and compares it with the stored records.
TEST_P(MoralSheetsAtSchoolSize, PortfolioSheetListsEveryPupilOnceOnPaperAndInTheWorkbook) {
    platform::ui::Dialog* screen = m_school->Open(app::kMoralPage, app::kMoralPortfolio);
    ASSERT_NE(screen, nullptr);
    for (const ZoomChoice& zoom : kZooms) {
        SCOPED_TRACE(zoom.name);
        ASSERT_TRUE(PressButton(*screen, moral::screens::portfolio::kPrint));
        reports::CPrintPreviewDlg* preview = m_school->ShownPreview();
        ASSERT_NE(preview, nullptr);
        auto* modes = preview->itemAs<QComboBox>(kPrintModeCombo);
        ASSERT_NE(modes, nullptr);
        modes->setCurrentIndex(zoom.mode);
        // The selection notice is sent by hand after the index is set, so the dialog handles the
        // change with the new entry already current.
        preview->notifyCommand(kPrintModeCombo, platform::ui::CBN_EX_SELCHANGE);
        SchoolSizeClass::Settle(*preview);
        const int shownZoom = preview->itemAs<QSlider>(kPrintZoomTrack)->value();
        // The report holds the zoom as a factor and the slider as a percentage, so a factor of
        // 0.754 has to show as 75.
        EXPECT_EQ(qRound(preview->report()->printZoom() * 100), shownZoom) << "the paper follows the zoom shown";

        // Stands before OnPrint so that it is there to capture the job, and inside the loop so
        // that each zoom's sheets are counted by themselves.
        PaperTexts paper;
        preview->OnPrint();
        preview->OnClose();
        SettleEvents();
        ASSERT_FALSE(paper.sheets().empty()) << "nothing printed";
        KeepPdf(*m_school, m_tag + u"-portfolio-"_qs + QString::fromUtf8(zoom.name));
        const OnPaper seen = PupilsOnPaper(paper, m_listed);
        EXPECT_EQ(seen.sheetsWithoutPupils, 0) << "a sheet of headings only";
        for (const RosterPupil& p : m_listed) {
            // The count runs over all sheets of the job: 0 means that the pupil was lost, for
            // instance at a page break, and 2 that he was printed again on another sheet.
            EXPECT_EQ(TimesOnPaper(seen, p), 1)
                << p.number << " " << p.name.toStdString() << ": " << WordsNear(paper, p).toStdString();
        }
        const QStringList faults = PaperFaults(paper);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }

    // The workbook: a row per pupil in 得点入力順, marks 1-4, the material, the 80-character sentence as stored and
    // its length beside it.
    moral::MoralEvaluationSet stored;
    moral::LoadMoralEvaluations(m_school->frame().ClassContext(), stored);
    // The workbook shows the term that is current on the screen, so the expected records are taken
    // from the same position in the stored set.
    const int shownTerm = m_school->frame().ClassContext().screen().currentTermPosition();
    ASSERT_TRUE(shownTerm >= 0 && shownTerm < static_cast<int>(stored.terms.size()));
    const moral::MoralTermRecords& term = stored.terms[static_cast<size_t>(shownTerm)];
    // Records and listed pupils must agree in number, which also shows that the transferred pupil
    // has no record in the term.
    ASSERT_EQ(term.size(), m_listed.size());
    const QString workbook = testOutputFolder(kListReportsSuite) + u'/' + m_tag + u"-portfolio.xls"_qs;
    // Removes the file of an earlier run, which could otherwise be read in place of the new one.
    QFile::remove(workbook);
    // The file name has to be ready before the button is pressed, because the prompt is answered
    // during the press.
    m_school->prompts().answerFile(workbook);
    ASSERT_TRUE(PressButton(*screen, moral::screens::portfolio::kWorkbook));
    SettleEvents();
    const auto cells = WorkbookCells(workbook);
    std::vector<std::map<int, QString>> rows;
    for (const auto& [r, row] : cells) {
        // Pupil rows begin at index 5 and have a cell in the name column. The outer map is sorted
        // by row, so rows keeps the order of the workbook and its index matches the record's index
        // in the term.
        if (r >= 5 && row.count(1)) {
            rows.push_back(row);
        }
    }
    ASSERT_EQ(rows.size(), term.size());
    int figures = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const moral::MoralEvaluationRecord& r = term[i];
        // Not const, so that operator[] can be used: a missing cell reads as empty text and fails
        // the comparison without stopping the test.
        std::map<int, QString>& row = rows[i];
        EXPECT_EQ(row[0], QString::number(r.attendanceNo)) << i;
        EXPECT_EQ(row[1], r.name) << i;
        // In the order of columns 2 to 6. The material sits at index 3 and is left out of the 1 to
        // 4 check below, because its range is the number of materials.
        const int marks[] = {r.markA, r.markB, r.markC, r.material, r.markD};
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(row[2 + c], QString::number(marks[c])) << i << " column " << 2 + c;
            if (c != 3) {
                EXPECT_TRUE(row[2 + c].toInt() >= 1 && row[2 + c].toInt() <= 4) << i;
            }
            ++figures;
        }
        EXPECT_EQ(row[7], r.sentence1) << i;
        EXPECT_FALSE(row[7].isEmpty()) << i;
        EXPECT_EQ(row[8], QString::number(row[7].size())) << "the count is the sentence's length, row " << i;
        figures += 2;
    }
    // Seven figures are compared for each pupil, five marks, the sentence and its length, which
    // makes 308 for 44 pupils and 350 for 50.
    RecordProperty("figures", figures);
}

// The per-pupil sheets of every pupil: one sheet each, in attendance-number order, each with its pupil's name.
TEST_P(MoralSheetsAtSchoolSize, PerPupilSheetsOfEveryPupilOneSheetEach) {
    platform::ui::Dialog* screen = m_school->Open(app::kMoralPage, app::kMoralPersonalReport);
    ASSERT_NE(screen, nullptr);
    // The answer is registered before the print button is pressed, since the dialog opens during
    // that press. It chooses all pupils and then starts the print from within the dialog.
    m_school->dialogs().answer(moral::screens::personalprint::kTemplate, [](platform::ui::Dialog& d) {
        EXPECT_TRUE(PressButton(d, moral::screens::personalprint::kEveryPupil));
        EXPECT_TRUE(PressButton(d, moral::screens::personalprint::kPrint));
        return platform::ui::IDOK;
    });
    PaperTexts paper;
    ASSERT_TRUE(PressButton(*screen, moral::screens::personal::kPrint));
    SettleEvents();
    ASSERT_EQ(paper.sheets().size(), m_listed.size());
    KeepPdf(*m_school, m_tag + u"-per-pupil"_qs);
    const std::vector<RosterPupil> inOrder = ByNumber(m_listed);
    for (size_t i = 0; i < inOrder.size(); ++i) {
        const QStringList words = WholeWords(paper.sheets()[i]);
        // Number and name are joined by 番, as the sheet prints them. Since sheet i is compared
        // with pupil i of the sorted list, a wrong order fails as well as a missing pupil.
        const QString title = QString::number(inOrder[i].number) + u"番"_qs + Squeezed(inOrder[i].name);
        EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const QString& w) { return w.contains(title); }))
            << "sheet " << i << " " << title.toStdString() << "\n"
            << words.join(u' ').toStdString();
    }

    // The workbook of the sheet shown: the pupil's title, the sheet named after him.
    RosterPupil shown = inOrder.front();
    const classcontext::CClassContext& context = m_school->frame().ClassContext();
    for (const classcontext::_stPupilInfo* p : context.roster().ActivePupils()) {
        // The workbook holds the one pupil shown on the screen, so his number and name are looked
        // up by the current pupil's id. The first pupil in number order stands in until a match is
        // found.
        if (p->pupilId == context.screen().values.Number(classcontext::kRowCurrentPupil)) {
            shown.number = p->attendanceNo;
            shown.name = p->name;
        }
    }
    const QString workbook = testOutputFolder(kListReportsSuite) + u'/' + m_tag + u"-per-pupil.xls"_qs;
    QFile::remove(workbook);
    m_school->prompts().answerFile(workbook);
    ASSERT_TRUE(PressButton(*screen, moral::screens::personal::kWorkbook));
    SettleEvents();
    ASSERT_TRUE(QFile::exists(workbook)) << "no workbook written";
    const QJsonArray sheets = readWithXlrd(workbook).value(u"sheets"_qs).toArray();
    ASSERT_EQ(sheets.size(), 1);
    const QString sheetName =
        QStringLiteral("%1年%2組%3番 %4").arg(GetParam().grade).arg(u"1"_qs).arg(shown.number).arg(shown.name);
    // Excel allows 31 characters in a sheet name, so a longer title is expected to be cut there.
    EXPECT_EQ(sheets.at(0).toObject().value(u"name"_qs).toString(), sheetName.left(31));
    const auto cells = WorkbookCells(workbook);
    // Checked before the at() calls below, which would throw if the row or the cell were not
    // there.
    ASSERT_TRUE(cells.count(0) && cells.at(0).count(2));
    // The title in the cell has a full-width space after 番 and the name with its own spaces,
    // unlike the squeezed words compared on paper.
    EXPECT_TRUE(cells.at(0).at(2).contains(QString::number(shown.number) + u"番　"_qs + shown.name))
        << cells.at(0).at(2).toStdString();
}

// ---- the class analysis worked out again

// The master's rows by position, read through the store.
struct PointsRow {
    // The content items that the lesson counts towards. Both receive the same pair of codes.
    int items[2];
    // Three points for each of the lesson's three parts, at 3 × (part - 1) + answer - 1. Answer 2
    // of part 3 is therefore at index 7.
    double points[9];
};

// Returns the rows keyed by their first column, which CodesOf takes as the lesson number. If the
// table cannot be opened or selected the map is empty, and the class analysis test stops on that.
std::map<int, PointsRow> MasterPoints(int grade) {
    std::map<int, PointsRow> rows;
    store::XmlTableCursor c;
    if (!c.Open(common::GetBaseArchivePath(), u"BaseXML.xml"_qs) ||
        !c.Select(u"道徳配点表"_qs, u"[@学年 = \"%1\"]"_qs.arg(grade), true)) {
        return rows;
    }
    for (; c.HasRow(); c.MoveNext()) {
        PointsRow row;
        row.items[0] = c.GetIntAt(3);
        row.items[1] = c.GetIntAt(4);
        for (int i = 0; i < 9; ++i) {
            // The nine points are in columns 6 to 14, part by part and within a part by answer.
            row.points[i] = c.GetDoubleAt(6 + i);
        }
        rows[c.GetIntAt(0)] = row;
    }
    return rows;
}

// Picks the item numbers marked "1" in the column of the grade's band: grades 1 and 2, 3 and 4, or
// 5 and above. The order of the rows is kept, because the item's position decides its row on the
// graph page and its columns on the list page.
std::vector<int> MasterItems(int grade) {
    std::vector<int> items;
    const QString band = grade <= 2 ? u"低学年"_qs : grade <= 4 ? u"中学年"_qs : u"高学年"_qs;
    store::XmlTableCursor c;
    if (c.Open(common::GetBaseArchivePath(), u"BaseXML.xml"_qs) &&
        c.Select(u"道徳内容項目"_qs, u"[@%1 = \"1\"]"_qs.arg(band), true)) {
        for (; c.HasRow(); c.MoveNext()) {
            items.push_back(c.GetIntAt(0));
        }
    }
    return items;
}

// A pupil's 22 (understanding, action) codes, -1 where none.
using Codes = std::array<std::array<int, 2>, 23>;

// Turns a pupil's answers into codes by item. The array has 23 places so that items 1 to 22 index
// it directly and place 0 stays unused. The lessons come in ascending order from the map, so when
// two lessons count towards the same item the later one wins.
Codes CodesOf(const moral::HeartCheckRecord& record, const std::map<int, PointsRow>& points) {
    Codes codes;
    for (auto& pair : codes) {
        pair = {-1, -1};
    }
    for (const auto& [lesson, row] : points) {
        // A lesson outside 1 to 20 is passed over; the slot computed below from the lesson number
        // must stay within the questionnaire's answers.
        if (lesson < 1 || lesson > 20) {
            continue;
        }
        const auto answer = [&](int sub) { return record.answers[static_cast<size_t>(3 * (lesson - 1) + sub - 1)]; };
        const auto pointOf = [&](int sub) -> double {
            const int a = answer(sub);
            // An answer from 1 to 3 is replaced by its point. Another value, such as -1 for no
            // answer, is passed on as it is.
            return a >= 1 && a <= 3 ? row.points[3 * (sub - 1) + a - 1] : a;
        };
        const int u = static_cast<int>(pointOf(1));
        const double p2 = pointOf(2);
        const double p3 = pointOf(3);
        // The action code is the product of the points of parts 2 and 3, and -1 if either is
        // unanswered. The product is cut after multiplying, so points of 1.5 and 2 would give 3.
        // Lesson 19, where FillMoral answers part 1 alone, therefore has no action code.
        const int k = p2 == -1 || p3 == -1 ? -1 : static_cast<int>(p2 * p3);
        for (const int item : row.items) {
            // Keeps the index within the array and passes over a column that names no item.
            if (item >= 1 && item <= 22) {
                codes[static_cast<size_t>(item)] = {u, k};
            }
        }
    }
    return codes;
}

QString UnderstandingMarkOf(int code) {
    // A code that is none of the three, including -1 for no answer, gives an empty mark, as a
    // blank cell does.
    return code == 8 ? u"◎"_qs : code == 4 ? u"○"_qs : code == 0 ? u"▲"_qs : QString();
}

// Maps the product of the two action points to its mark, for example 6 to ◎0 and 3 to ○0. A
// product without an entry, and -1, give an empty mark.
QString ActionMarkOf(int code) {
    static const std::map<int, QString> marks{{8, u"◎+"_qs}, {6, u"◎0"_qs}, {2, u"◎-"_qs}, {4, u"○+"_qs},
                                              {3, u"○0"_qs}, {1, u"○-"_qs}, {0, u"▲"_qs}};
    const auto found = marks.find(code);
    return found == marks.end() ? QString() : found->second;
}

// A missing page or cell reads as empty text, so an expected blank mark fits both an empty cell
// and one that was never made.
QString CellText(const reports::CReportBook& book, int page, int column, int row) {
    const reports::CReportPage* p = book.pageAt(page);
    const reports::CReportCell* cell = p ? p->cellAt(column, row) : nullptr;
    return cell ? cell->text : QString();
}

// Works out codes and rates from the stored answers first, and then holds them against the graph
// page, the list page, the printed paper and the list's workbook in turn.
TEST_P(MoralSheetsAtSchoolSize, ClassAnalysisFiguresAndEveryPupilOnPaperAndInTheWorkbook) {
    const MoralClass size = GetParam();
    auto* screen =
        dynamic_cast<moral::screens::CMoralReportClass*>(m_school->Open(app::kMoralPage, app::kMoralClassReport));
    ASSERT_NE(screen, nullptr);

    // Each listed pupil's codes, by 得点入力順, from the answers in class.xml.
    const std::map<int, PointsRow> points = MasterPoints(size.grade);
    const std::vector<int> items = MasterItems(size.grade);
    ASSERT_FALSE(points.empty());
    // Makes sure that the band filter found its items; with an empty list the loops below would
    // compare nothing and still pass.
    ASSERT_GE(items.size(), 19u);
    classcontext::CClassContext& context = m_school->frame().ClassContext();
    std::vector<Codes> codes;
    std::vector<bool> answered;
    for (const RosterPupil& p : m_listed) {
        int id = 0;
        for (const classcontext::_stPupilInfo* info : context.roster().ActivePupils()) {
            // Looks the pupil up by number, since names are not unique in this class. The id stays
            // 0 if no active pupil has the number.
            id = info->attendanceNo == p.number ? info->pupilId : id;
        }
        const Codes c = CodesOf(moral::LoadPupilRecord(context, id), points);
        codes.push_back(c);
        // Starts after the unused place 0. One code other than -1 is enough to count as answered,
        // so the second pupil with his single question counts and the last pupil does not.
        answered.push_back(std::any_of(c.begin() + 1, c.end(),
                                       [](const std::array<int, 2>& pair) { return pair[0] != -1 || pair[1] != -1; }));
    }
    // Held at 1 or more because it is the divisor of the mean below.
    const int count = std::max<int>(1, static_cast<int>(std::count(answered.begin(), answered.end(), true)));
    // The rates: each code as code × 100 / 8, cut; their mean over every pupil with an answer rounded half up.
    std::map<int, std::array<int, 2>> rates;
    for (const int item : items) {
        for (int kind = 0; kind < 2; ++kind) {
            int sum = 0;
            std::vector<int> values;
            for (size_t i = 0; i < codes.size(); ++i) {
                const int code = codes[i][static_cast<size_t>(item)][static_cast<size_t>(kind)];
                if (answered[i]) {
                    // For a pupil with answers, an item he left counts as 0 and lowers the mean. A
                    // pupil without any answer is left out of the values and of the divisor. Code
                    // 3 gives 300 / 8 = 37, code 6 gives 75.
                    values.push_back(code == -1 ? 0 : code * 100 / 8);
                }
                sum += code == -1 ? 0 : code * 100 / 8;
            }
            // Rounds half up in whole numbers. With a sum of 175 over 2 pupils it is (350 + 2) / 4
            // = 88, where the exact mean is 87.5.
            rates[item][static_cast<size_t>(kind)] = (2 * sum + count) / (2 * count);
            // Against what a teacher expects: within 0-100, and between the smallest and largest mark shown on
            // the list page (a pupil with answers shows ▲, 0, for what he left).
            const int rate = rates[item][static_cast<size_t>(kind)];
            EXPECT_TRUE(rate >= 0 && rate <= 100) << item;
            // The smallest and largest element are dereferenced, so the list must not be empty.
            if (!values.empty()) {
                EXPECT_GE(rate, *std::min_element(values.begin(), values.end())) << item;
                EXPECT_LE(rate, *std::max_element(values.begin(), values.end()) + 1) << item;
            }
        }
    }

    moral::CReportMoralClass* sheet = screen->sheet();
    ASSERT_NE(sheet, nullptr);
    int graphFigures = 0;
    int listFigures = 0;
    // The graph page: each item's two rates.
    sheet->BuildPage(moral::kMoralGraphPage);
    // Page 0 of the book is the graph and page 1 the list. Each is read after its own BuildPage
    // call.
    const reports::CReportBook& book = *sheet->book();
    for (size_t k = 0; k < items.size(); ++k) {
        // Each item takes two rows, understanding and then action: the item at position 3 has rows
        // 10 and 11.
        const int row = 4 + 2 * static_cast<int>(k);
        EXPECT_EQ(CellText(book, 0, 1, row), QString::number(rates[items[k]][0]) + u'%') << items[k];
        ++graphFigures;
        // Item 21 has a single value, so no action rate is expected for it here and no action mark
        // on the list page.
        if (items[k] != 21) {
            EXPECT_EQ(CellText(book, 0, 1, row + 1), QString::number(rates[items[k]][1]) + u'%') << items[k];
            ++graphFigures;
        }
    }
    // The list page: every pupil's marks, a pupil with answers ▲ where he left a lesson.
    sheet->BuildPage(moral::kMoralListPage);
    for (size_t i = 0; i < m_listed.size(); ++i) {
        const int row = 5 + static_cast<int>(i);
        EXPECT_EQ(CellText(book, 1, 0, row), QString::number(m_listed[i].number)) << i;
        EXPECT_EQ(CellText(book, 1, 1, row), m_listed[i].name) << i;
        for (size_t k = 0; k < items.size(); ++k) {
            std::array<int, 2> pair = codes[i][static_cast<size_t>(items[k])];
            // For a pupil with answers a missing code is shown as ▲, so -1 becomes 0. A pupil
            // without answers keeps -1 and his row has to stay blank.
            if (answered[i]) {
                pair = {pair[0] == -1 ? 0 : pair[0], pair[1] == -1 ? 0 : pair[1]};
            }
            // Number and name take columns 0 and 1, then come two columns for each item: the item
            // at position 4 has columns 10 and 11.
            const int column = 2 + 2 * static_cast<int>(k);
            EXPECT_EQ(CellText(book, 1, column, row), UnderstandingMarkOf(pair[0])) << i << " item " << items[k];
            ++listFigures;
            if (items[k] != 21) {
                EXPECT_EQ(CellText(book, 1, column + 1, row), ActionMarkOf(pair[1])) << i << " item " << items[k];
                ++listFigures;
            }
        }
    }
    RecordProperty("graphFigures", graphFigures);
    RecordProperty("listFigures", listFigures);

    // Both pages printed: every pupil once on the list page's paper.
    m_school->dialogs().answer(moral::screens::analysisprint::kTemplate, [](platform::ui::Dialog& d) {
        auto* graph = d.itemAs<QAbstractButton>(moral::screens::analysisprint::kGraph);
        auto* list = d.itemAs<QAbstractButton>(moral::screens::analysisprint::kList);
        // Pressed only when it is not checked yet, so that a choice the dialog already offers is
        // not switched off again.
        if (graph && !graph->isChecked()) {
            EXPECT_TRUE(PressButton(d, moral::screens::analysisprint::kGraph));
        }
        if (list && !list->isChecked()) {
            EXPECT_TRUE(PressButton(d, moral::screens::analysisprint::kList));
        }
        EXPECT_TRUE(PressButton(d, moral::screens::analysisprint::kPrint));
        return platform::ui::IDOK;
    });
    {
        PaperTexts paper;
        ASSERT_TRUE(PressButton(*screen, moral::screens::analysis::kPrint));
        SettleEvents();
        // One sheet for each page, with the graph first; the list is therefore read from index 1
        // below.
        ASSERT_EQ(paper.sheets().size(), 2u);
        KeepPdf(*m_school, m_tag + u"-analysis"_qs);
        const OnPaper seen = PupilsOnPaper(paper, m_listed);
        for (const RosterPupil& p : m_listed) {
            EXPECT_EQ(TimesOnPaper(seen, p), 1)
                << p.number << " " << p.name.toStdString() << ": " << WordsNear(paper, p).toStdString();
        }
        const QStringList faults = PaperFaults(paper);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        // The list's narrowest group heading (Ｄ …崇高なもの…) is read at 5 pt or more, not squeezed into its columns.
        constexpr double kReadableMm = 5 * 25.4 / 72;
        const PrintedSheet& list = paper.sheets()[1];
        bool found = false;
        for (const platform::paint::DrawnText& t : list.texts) {
            if (t.text.contains(u'崇')) {
                found = true;
                // The font height is in printer dots, and dividing by the dots per millimetre
                // gives millimetres. The limit of 5 pt is about 1.76 mm; at 600 dpi, some 23.6
                // dots to the millimetre, a height of 42 dots would just pass.
                EXPECT_GE(t.fontHeight / list.dotsPerMm, kReadableMm);
            }
        }
        // Without this the loop would pass silently on a list where the heading is not printed or
        // is broken into other pieces.
        EXPECT_TRUE(found) << "the heading of the group Ｄ is on the list";
        // Each pupil's number stands apart from his name ("1", "加藤", not "1加藤").
        for (const RosterPupil& p : m_listed) {
            const QStringList words = PrintedLineWords(list, QString::number(p.number));
            // The second word of the line must be the family name, the part before the first
            // full-width or ordinary space. value(1) gives empty text when number and name ran
            // together into one word, so that case fails here without an index error.
            EXPECT_EQ(words.value(1), Squeezed(p.name.section(u'　', 0, 0).section(u' ', 0, 0)))
                << p.number << ": " << words.join(u'|').toStdString();
        }
    }

    // The list page's workbook: a row per pupil, once, its marks as on the page.
    ASSERT_TRUE(PressButton(*screen, moral::screens::analysis::kToggle));
    SettleEvents();
    // The toggle must have brought up the list page, since the workbook read below is expected to
    // hold the list.
    ASSERT_EQ(screen->shownPage(), moral::kMoralListPage);
    const QString workbook = testOutputFolder(kListReportsSuite) + u'/' + m_tag + u"-analysis-list.xls"_qs;
    QFile::remove(workbook);
    m_school->prompts().answerFile(workbook);
    ASSERT_TRUE(PressButton(*screen, moral::screens::analysis::kWorkbook));
    SettleEvents();
    const auto cells = WorkbookCells(workbook);
    // Counts rows by number and name together, as pupils may share a name. Heading rows may be
    // counted too, but they are never looked up.
    std::map<std::pair<QString, QString>, int> pupils;
    for (const auto& [r, row] : cells) {
        if (row.count(0) && row.count(1)) {
            ++pupils[{row.at(0), row.at(1)}];
        }
    }
    for (size_t i = 0; i < m_listed.size(); ++i) {
        EXPECT_EQ((pupils[{QString::number(m_listed[i].number), m_listed[i].name}]), 1)
            << m_listed[i].number << " " << m_listed[i].name.toStdString();
        // Besides being there once, the pupil must stand on the same row as on the page.
        const auto row = cells.find(5 + static_cast<int>(i));
        ASSERT_NE(row, cells.end()) << i;
        for (size_t k = 0; k < items.size(); ++k) {
            const int column = 2 + 2 * static_cast<int>(k);
            const auto shown = row->second.find(column);
            // A cell missing from the workbook counts as empty, just as CellText does for the
            // page. The page's own marks were checked against the answers above, so this
            // comparison ties the workbook to them as well.
            EXPECT_EQ(shown == row->second.end() ? QString() : shown->second,
                      CellText(book, 1, column, 5 + static_cast<int>(i)))
                << i << " item " << items[k];
        }
    }
}

// ---- the per-pupil tendencies worked out again

struct Wording {
    // The understanding and action codes together select the comment; they are compared with the
    // pair worked out from a pupil's answers.
    int understanding;
    int action;
    QString comment;
};

std::vector<Wording> MasterWordings() {
    std::vector<Wording> wordings;
    store::XmlTableCursor c;
    if (c.Open(common::GetBaseArchivePath(), u"BaseXML.xml"_qs) &&
        c.Select(u"ハートチェック内容項目文言"_qs, {}, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            // The codes are in columns 0 and 1 and the comment in column 4. The order of the rows
            // is kept, because the lookup takes the first row that fits.
            wordings.push_back({c.GetIntAt(0), c.GetIntAt(1), c.GetStringAt(4)});
        }
    }
    return wordings;
}

// The grade text of each item of the grade's band, in row order.
std::vector<std::pair<int, QString>> MasterGradeTexts(int grade) {
    std::vector<std::pair<int, QString>> items;
    const QString band = grade <= 2 ? u"低学年"_qs : grade <= 4 ? u"中学年"_qs : u"高学年"_qs;
    // The column that holds the grade's text: 1 for grade 1, and 3 + grade after that, so grade 2
    // reads column 5 and grade 5 reads column 8.
    const int at = grade == 1 ? 1 : 3 + grade;
    store::XmlTableCursor c;
    if (c.Open(common::GetBaseArchivePath(), u"BaseXML.xml"_qs) &&
        c.Select(u"道徳内容項目"_qs, u"[@%1 = \"1\"]"_qs.arg(band), true)) {
        for (; c.HasRow(); c.MoveNext()) {
            items.emplace_back(c.GetIntAt(0), c.GetStringAt(at));
        }
    }
    return items;
}

// Every pupil's sheet: each item's tendency text is the grade text and the comment of the wording that the pupil's
// pair of values for the item names, or nothing when the answers give no pair.
TEST_P(MoralSheetsAtSchoolSize, PerPupilTendenciesFollowTheAnswers) {
    const MoralClass size = GetParam();
    auto* screen =
        dynamic_cast<moral::screens::CMoralReportPersonal*>(m_school->Open(app::kMoralPage, app::kMoralPersonalReport));
    ASSERT_NE(screen, nullptr);
    moral::CReportMoralPersonal* sheet = screen->sheet();
    ASSERT_NE(sheet, nullptr);
    const std::map<int, PointsRow> points = MasterPoints(size.grade);
    const std::vector<Wording> wordings = MasterWordings();
    const std::vector<std::pair<int, QString>> items = MasterGradeTexts(size.grade);
    ASSERT_FALSE(wordings.empty());
    // Group sizes A, B, C of the grade; the single-value item's place is the one of item 21 in the list.
    const int a = size.grade <= 4 ? 5 : 6;
    // With the size of group A above this gives 5, 4 and 7 items for grade 2, and 6, 5 and 7 for
    // grade 5. What remains is the last group.
    const int b = size.grade <= 2 ? 4 : 5;
    const int c = 7;
    classcontext::CClassContext& context = m_school->frame().ClassContext();
    int figures = 0;
    int tendencies = 0;
    for (const classcontext::_stPupilInfo* pupil : context.roster().ActivePupils()) {
        const moral::HeartCheckRecord record = moral::LoadPupilRecord(context, pupil->pupilId);
        // The pairs by item: question by question, the later question winning; item 21 takes question 19's action.
        std::map<int, std::array<int, 2>> pairs;
        for (int q = 1; q <= 20; ++q) {
            const auto found = points.find(q);
            // Stands in for a question without a row in the master, with zero items and zero
            // points, so that the steps below need no case of their own.
            PointsRow row{{0, 0}, {}};
            if (found != points.end()) {
                row = found->second;
            }
            const auto answer = [&](int sub) { return record.answers[static_cast<size_t>(3 * (q - 1) + sub - 1)]; };
            const auto pointOf = [&](int sub) -> double {
                const int value = answer(sub);
                return value >= 1 && value <= 3 ? row.points[3 * (sub - 1) + value - 1] : value;
            };
            const int u = static_cast<int>(pointOf(1));
            // The same rule as in CodesOf: no action code unless parts 2 and 3 are both answered,
            // otherwise their product, cut to a whole number.
            const int k = pointOf(2) == -1 || pointOf(3) == -1 ? -1 : static_cast<int>(pointOf(2) * pointOf(3));
            for (const int item : row.items) {
                if (item != -1) {
                    pairs[item] = {u, k};
                }
            }
            if (q == 19) {
                // Done after the question's own items are stored, so an understanding value
                // already there for item 21 is kept and the action alone is replaced. If the item
                // has no pair yet it starts with understanding 0.
                pairs.try_emplace(21, std::array<int, 2>{0, -1});
                pairs[21][1] = k;
            }
        }
        // The record has to be loaded before the page is built, because the sheet object is used
        // again for each pupil and would otherwise show the one before.
        sheet->LoadPupilRecord(pupil->pupilId);
        sheet->BuildPage(0);
        for (size_t i = 0; i < items.size(); ++i) {
            const int k = static_cast<int>(i);
            // Three rows stand above the first item, and one more row comes before each later
            // group. With groups of 6, 5 and 7, position 5 is on row 8, position 6 on row 10,
            // position 11 on row 16 and position 18 on row 24.
            const int row = 3 + k + (k >= a ? 1 : 0) + (k >= a + b ? 1 : 0) + (k >= a + b + c ? 1 : 0);
            const auto pair = pairs.find(items[i].first);
            QString expected;
            if (pair != pairs.end()) {
                const auto [u, act] = pair->second;
                const bool single = items[i].first == 21;
                // Item 21 needs one of its two values to show a text, the other items need both.
                // Unlike on the class list, a missing value is not turned into 0 here.
                if (single ? (u != -1 || act != -1) : (u != -1 && act != -1)) {
                    QString comment;
                    for (const Wording& w : wordings) {
                        // The first wording with the same pair is taken. If none fits, the comment
                        // stays empty and the grade text is expected alone.
                        if (w.understanding == u && w.action == act) {
                            comment = w.comment;
                            break;
                        }
                    }
                    expected = items[i].second + comment;
                }
            }
            EXPECT_EQ(CellText(*sheet->book(), 0, 3, row), expected)
                << pupil->attendanceNo << " item " << items[i].first;
            ++figures;
            tendencies += expected.isEmpty() ? 0 : 1;
        }
    }
    // Guards against a run in which nearly all expected texts are empty and blank cells match
    // them. The pupils who answered little or nothing are few enough for more than half of the
    // items to have a text.
    EXPECT_GT(tendencies, figures / 2) << "the answered pupils show their tendencies";
    RecordProperty("figures", figures);
}

// The two classes differ in grade band, group sizes, number of terms and roster change, so both
// branches of these rules are exercised.
INSTANTIATE_TEST_SUITE_P(Classes, MoralSheetsAtSchoolSize,
                         testing::Values(MoralClass{45, 5, 3, {7, {}}},
                                         MoralClass{50, 2, 2, {0, {{49, 99}, {50, 100}}}}),
                         [](const testing::TestParamInfo<MoralClass>& info) {
                             // GoogleTest wants parameter names that are unique and made of plain
                             // letters and digits; these become Pupils45 and Pupils50.
                             return "Pupils" + std::to_string(info.param.pupils);
                         });

namespace moralnumbers {

// A class whose last pupils carry the numbers 99 and 100, as the roster allows.
class MoralNumberHundred : public testing::Test {
protected:
    void SetUp() override {
        FullClassOptions options;
        options.pupils = 50;
        // Two pupils of the fifty are given the numbers 99 and 100. The grade is left at the
        // default of the options, and the same value is handed to FillMoral so that the sentences
        // suit the class.
        m_school = std::make_unique<SchoolSizeClass>(options, RosterChanges{0, {{49, 99}, {50, 100}}});
        ASSERT_TRUE(m_school->error().isEmpty()) << m_school->error().toStdString();
        FillMoral(*m_school, options.grade);
    }
    // Finds an active pupil's id by attendance number. It returns 0 when nobody has the number,
    // which the caller checks before using the id.
    int idOfNumber(int number) {
        for (const classcontext::_stPupilInfo* p : m_school->frame().ClassContext().roster().ActivePupils()) {
            if (p->attendanceNo == number) {
                return p->pupilId;
            }
        }
        return 0;
    }
    std::unique_ptr<SchoolSizeClass> m_school;
};

// The per-pupil sheet opened on pupil 100: the number field shows 100, and leaving the field keeps him.
TEST_F(MoralNumberHundred, PerPupilSheetKeepsPupilOneHundredInItsNumberField) {
    const int hundred = idOfNumber(100);
    ASSERT_NE(hundred, 0);
    // Set before the screen is opened, so that it opens on this pupil.
    m_school->frame().ClassContext().screen().values.SetNumber(classcontext::kRowCurrentPupil, hundred);
    auto* screen = m_school->Open(app::kMoralPage, app::kMoralPersonalReport);
    ASSERT_NE(screen, nullptr);
    auto* number = screen->itemAs<QLineEdit>(moral::screens::kMoralPupilSelector.numberEdit);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text(), u"100"_qs);
    // Leaving the field is what makes the screen act on the number in it. Were the text cut to two
    // digits, "10" would lead to pupil 10, which the check on the current pupil would show.
    screen->notifyCommand(moral::screens::kMoralPupilSelector.numberEdit, platform::ui::EN_KILLFOCUS);
    SettleEvents();
    EXPECT_EQ(m_school->frame().ClassContext().screen().values.Number(classcontext::kRowCurrentPupil), hundred)
        << "leaving the number field moved to another pupil";
    EXPECT_EQ(number->text(), u"100"_qs);
}

// The sentence editor moved to pupil 100: the number field shows 100, and leaving the field keeps him.
TEST_F(MoralNumberHundred, SentenceEditorKeepsPupilOneHundredInItsNumberField) {
    auto* screen = m_school->Open(app::kMoralPage, app::kMoralPortfolio);
    ASSERT_NE(screen, nullptr);
    // Filled in by the dialog's handler, which runs during the button press further down. If the
    // dialog never opens this stays empty and the comparison with "100" fails, even though after
    // and last would still be equal.
    QString shown;
    int after = -1;
    int last = -1;
    m_school->dialogs().answer(moral::screens::editor::kTemplate, [&](platform::ui::Dialog& d) {
        auto* names = d.itemAs<QComboBox>(moral::screens::editor::kNameCombo);
        auto* number = d.itemAs<QLineEdit>(moral::screens::editor::kNumberEdit);
        if (!names || !number) {
            ADD_FAILURE() << "no pupil controls";
            return platform::ui::IDCANCEL;
        }
        // The last name in the list is expected to be pupil 100; the number field, read after the
        // change is reported, confirms it.
        last = names->count() - 1;
        names->setCurrentIndex(last);
        d.notifyCommand(moral::screens::editor::kNameCombo, platform::ui::CBN_SELCHANGE);
        shown = number->text();
        d.notifyCommand(moral::screens::editor::kNumberEdit, platform::ui::EN_KILLFOCUS);
        // Read after the notice of leaving the field, so that a move to another pupil shows as a
        // different index.
        after = names->currentIndex();
        // The dialog is closed with its own button, after the values to be compared have been
        // taken from its controls.
        EXPECT_TRUE(PressButton(d, moral::screens::editor::kClose));
        return platform::ui::IDCANCEL;
    });
    ASSERT_TRUE(PressButton(*screen, moral::screens::portfolio::kEditSentences));
    SettleEvents();
    EXPECT_EQ(shown, u"100"_qs);
    EXPECT_EQ(after, last) << "leaving the number field moved to another pupil";
}

}  // namespace moralnumbers

}  // namespace
}  // namespace tests::moralsheets
