/*
 * Builds generated classes, opens one in the program's main frame for each test, and turns what
 * the program exports or prints into rows of text that can be compared with figures worked out by
 * hand. SetUp fetches the archive for the test's variant, works out the hand tallies from it and
 * shows a frame with that class open; TearDown undoes the global settings it changed. Exports go
 * through a queue: pressing a button only writes the file, and readBack later converts and parses
 * the waiting files together and hands each its rows. Print previews take another path, where
 * drawn texts are caught with their positions and regrouped into lines and words. ExpectRow does
 * the comparing and also feeds the counts in the figure table.
 */
#include "tests/reports/class/awkward/AwkwardFrame.h"

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/CMenuPage.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "app/PrintPreviewPanel.h"
#include "classcontext/CClassContext.h"
#include "common/RunMode.h"
#include "platform/print/PrinterSystem.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Dialog.h"
#include "program/ProgramScreens.h"
#include "reports/book/CReportCell.h"
#include "reports/book/CReportPage.h"
#include "reports/class/screens/ScoreListScreenIds.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/FigureTable.h"
#include "tests/support/FullClass.h"
#include "tests/support/OfficeConversion.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <deque>
#include <mutex>

namespace tests::awkward {

namespace {

// The outcome of one build, kept for failures too, so that a class that could not be made is not
// tried again by each test of its variant. A failed build has an empty archive and the reason in
// error.
struct Made {
    QString archive;
    QString error;
};

// One folder for the program, one class per variant, made when first asked for.
FullClassFolder& folder() {
    static FullClassFolder made;
    made.Use();
    return made;
}

// The class the running test logs into, named in the figure table.
QString& currentClass() {
    // Shared state between the fixture and the free function CountFigures, which has no fixture to
    // ask: SetUp writes it, CountFigures reads it.
    static QString name;
    return name;
}

}  // namespace

// Results are remembered by the variant's name alone. Two variants with the same name would share
// the class made for the first, however their other fields differ.
QString AwkwardArchive(const Variant& variant, QString& error) {
    static std::map<std::string, Made> classes;
    const auto found = classes.find(variant.name);
    if (found != classes.end()) {
        error = found->second.error;
        return found->second.archive;
    }
    Made m;
    FullClassOptions options =
        variant.seed != 0 ? GeneratedClass(variant.seed)
                          : AwkwardClass(variant.termDivision, variant.levels, variant.absentAsZero, variant.merged);
    // The size is read before this class is added, so the classes are named "1", "2", "3" and so
    // on. Failed builds are stored as well and use up a number, which keeps the names distinct.
    options.className = QString::number(classes.size() + 1);
    // A seed of 0 means no seed. A seeded class takes its options from the generator as they are,
    // so the changes to pupils, weights and attendance numbers further down do not reach it.
    if (variant.seed != 0) {
        const auto contents = folder().ok() ? folder().MakeClass(options) : std::nullopt;
        m.archive = contents ? contents->archive : QString();
        m.error = contents ? QString() : folder().lastError();
        error = m.error;
        return classes.emplace(variant.name, m).first->second.archive;
    }
    // With 0 pupils the count from AwkwardClass stands. Otherwise whatever refers to pupils beyond
    // the new count must go too: with 5 pupils, an absence of entry order 6 is erased and one of
    // entry order 5 stays.
    if (variant.pupils > 0) {
        options.pupils = variant.pupils;
        options.attendanceNumbers.clear();
        options.transferred.clear();
        const auto gone = [&](const PupilUnit& p) { return p.entryOrder > variant.pupils; };
        std::erase_if(options.absences, gone);
        std::erase_if(options.blanks, [&](const auto& blank) { return gone(blank.first); });
    }
    for (auto& [pick, weight] : options.weights) {
        weight = variant.weight;
    }
    // Has to come after the block for pupils, which clears the attendance numbers and would wipe
    // this list.
    if (variant.numbersTo100) {
        // By 得点入力順: the fifth (absent in a unit) and the seventh pupil, on either side of the transferred one.
        options.attendanceNumbers = {1, 2, 3, 5, 99, 7, 100, 4};
    }
    options.ownTestsSubject = variant.ownTestsSubject;
    if (const auto contents = folder().ok() ? folder().MakeClass(options) : std::nullopt) {
        m.archive = contents->archive;
    } else {
        m.error = folder().lastError();
    }
    error = m.error;
    return classes.emplace(variant.name, m).first->second.archive;
}

const std::vector<Variant>& SeedVariants() {
    static const std::vector<Variant> variants = [] {
        // The variants hold pointers into these strings. A deque does not move its elements when
        // it grows at the end, so earlier pointers stay good; a vector could relocate them. Being
        // static, the strings last as long as the variants.
        static std::deque<std::string> names;
        std::vector<Variant> out;
        for (const quint64 seed : FigureSeeds()) {
            const FullClassOptions o = GeneratedClass(seed);
            names.push_back("Seed" + std::to_string(seed));
            // These fields tell the tests what the seed produced. AwkwardArchive reads only the
            // name and the seed of such a variant and generates the options afresh.
            Variant v{names.back().c_str(), o.termDivision, o.evaluationLevels, o.absentCountsAsZero, o.languageMerged};
            v.ownTestsSubject = o.ownTestsSubject;
            v.pupils = o.pupils;
            v.seed = seed;
            out.push_back(v);
        }
        return out;
    }();
    return variants;
}

// The last used row and column are inclusive, and a place without a cell becomes an empty string,
// so the rows come out equally long. A last used row of -1 gives an empty table.
Table PageTable(const reports::CReportPage& page) {
    Table table;
    for (int r = 0; r <= page.lastUsedRow; ++r) {
        QStringList cells;
        for (int c = 0; c <= page.lastUsedColumn; ++c) {
            const reports::CReportCell* cell = page.cellAt(c, r);
            cells << (cell ? cell->text : QString());
        }
        table.push_back(cells);
    }
    return table;
}

// A '|' or line break inside a cell is not escaped, so the result is for reading, not for parsing
// back.
QString Dump(const Table& table) {
    QStringList lines;
    for (const QStringList& row : table) {
        lines << row.join(u'|');
    }
    return lines.join(u'\n');
}

void CountFigures(const QString& report, const QString& output, int compared, int differences) {
    // The qualification is needed: inside this namespace the plain name finds the function being
    // defined, which takes other arguments.
    tests::CountFigures(kFigureSuite, report + u" ("_qs + output + u')', currentClass(), compared, differences);
}

// Only filled hand cells count as compared, but a figure shown where the hand has none still
// counts as a difference. Hand {"5", "", "7"} against shown {"5", "3"} gives 2 compared and 2
// differences, since value() yields an empty string past the end. Cells shown beyond the hand
// row's length are not checked.
void ExpectRow(const QString& report, const QString& output, const QStringList& hand, const QStringList& shown,
               const QString& where) {
    int compared = 0;
    int differences = 0;
    for (qsizetype i = 0; i < hand.size(); ++i) {
        compared += hand[i].isEmpty() ? 0 : 1;
        if (hand[i] != shown.value(i)) {
            ++differences;
        }
    }
    CountFigures(report, output, compared, differences);
    // A sheet read back as CSV ends its rows at the sheet's last filled column: a row's empty cells after it are
    // as empty as any other.
    QStringList read = shown.mid(0, hand.size());
    while (read.size() < hand.size()) {
        read << QString();
    }
    EXPECT_EQ(read, hand) << where.toStdString() << " (" << output.toStdString() << ")";
}

// Brings expected cells into the form PrintedLines gives, where a gap on paper starts a new word.
// Both the ASCII and the full-width space split, and empty cells vanish because nothing is drawn
// for them: {"A B", "", "85"} becomes {"A", "B", "85"}.
QStringList PrintedWords(const QStringList& cells) {
    QStringList words;
    for (const QString& cell : cells) {
        words << cell.split(QRegularExpression(u"[ 　]"_qs), Qt::SkipEmptyParts);
    }
    return words;
}

// The first of the kana and kanji (U+3040 ひらがな).
constexpr char16_t kFirstWideGlyph = 0x3040;

// Works from ink positions alone: texts are sorted by the height of their middles, cut into lines,
// then sorted from left to right and joined into words by the gaps between them.
std::vector<QStringList> PrintedLines(const PrintedSheet& sheet) {
    std::vector<platform::paint::DrawnText> texts = sheet.texts;
    std::sort(texts.begin(), texts.end(),
              [](const auto& a, const auto& b) { return a.ink.center().y() < b.ink.center().y(); });
    std::vector<std::vector<platform::paint::DrawnText>> lines;
    for (const platform::paint::DrawnText& t : texts) {
        // A small glyph drawn on its own (the point of "13.5" in a cell that squeezes its text) lies within the
        // line's height, however low its middle.
        const QRectF& first = lines.empty() ? t.ink : lines.back().front().ink;
        const bool within = t.ink.top() >= first.top() && t.ink.bottom() <= first.bottom() + 1;
        // Distance is measured from the line's first text, not the latest, so small drops cannot
        // add up and chain two rows together. With a first text spanning 95 to 105, another 10
        // high centred at 104 stays (4 is not over 5) and one at 106 starts a line. A point
        // spanning 103 to 105 is 4 off, over half its height of 2, but stays because it lies
        // within.
        if (lines.empty() || (t.ink.center().y() - first.center().y() > t.ink.height() / 2 && !within)) {
            lines.emplace_back();
        }
        lines.back().push_back(t);
    }
    std::vector<QStringList> out;
    for (auto& line : lines) {
        // The grouping left the texts in order of height, while the gaps below make sense only
        // from left to right.
        std::sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.ink.left() < b.ink.left(); });
        QStringList words;
        double right = 0;
        double height = 0;
        bool wide = false;
        for (const auto& t : line) {
            // Glyphs drawn one by one belong to one word when the gap is less than half the taller's height; kana
            // and kanji (a name) stand apart by their own shapes ("く" leaves much of its square empty), so between
            // two of them the gap is weighed against half the font's height.
            const bool wideNow = !t.text.isEmpty() && t.text.front().unicode() >= kFirstWideGlyph;
            // For two digits 8 high the limit is 4: a gap of 3 joins them and a gap of 5 parts
            // them. Two kana in a font 12 high join up to a gap of 6. Without a known font height
            // the ink decides.
            const double reach = wide && wideNow && t.fontHeight > 0 ? t.fontHeight : std::max(t.ink.height(), height);
            if (words.isEmpty() || t.ink.left() - right > reach / 2) {
                words << QString();
            }
            words.back() += t.text;
            right = t.ink.right();
            height = t.ink.height();
            // One drawn text may hold several characters. Its last one faces the next gap, while
            // its first one, tested above, faces the gap before it.
            wide = !t.text.isEmpty() && t.text.back().unicode() >= kFirstWideGlyph;
        }
        out.push_back(words);
    }
    return out;
}

// Joins a row that is spread over several sheets. With head {"3"} and repeated {"A"}, the lines "3
// A 50 60" and "3 A 70" give "3 A 50 60 70". Any later line starting with head is appended, even
// on the same sheet, so head must identify the row. The result is empty when no line matches.
QStringList PrintedRow(const std::vector<PrintedSheet>& sheets, const QStringList& head, const QStringList& repeated) {
    QStringList words;
    bool found = false;
    for (const PrintedSheet& sheet : sheets) {
        for (const QStringList& line : PrintedLines(sheet)) {
            if (line.mid(0, head.size()) != head) {
                continue;
            }
            if (!found) {
                words << line;
            } else if (line.mid(head.size(), repeated.size()) == repeated) {
                words << line.mid(head.size() + repeated.size());
            } else {
                words << line.mid(head.size());
            }
            found = true;
        }
    }
    return words;
}

QString AwkwardFrameTest::makeArchive(QString& error) {
    return AwkwardArchive(GetParam(), error);
}

void AwkwardFrameTest::SetUp() {
    QString error;
    archive = makeArchive(error);
    ASSERT_FALSE(archive.isEmpty()) << error.toStdString();
    hand = std::make_unique<TalliesByHand>(archive);
    ASSERT_TRUE(hand->ok());
    currentClass() = QString::fromUtf8(GetParam().name);
    common::runMode().variant = common::Variant::GradeList;
    // TearDown leaves this registration in place, so a later test in the same process finds the
    // class already there.
    if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
        platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
    }
    program::RegisterProgramScreens();
    frame = MakeProgramFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(OpenClassInFrame(*frame, archive));
    SetupMenuAfterLogin(*frame);
    frame->resize(app::kClientWidth, app::kClientHeight + 24);
    frame->show();
    SettleEvents();
}

// GoogleTest also calls this after a fatal failure in SetUp, when frame may still be null; reset()
// accepts that.
void AwkwardFrameTest::TearDown() {
    // Makes a test fail if it queues exports and forgets readBack, since its comparisons would
    // otherwise silently not happen.
    EXPECT_TRUE(pending.empty()) << pending.size() << " exports were never read back nor compared";
    frame.reset();
    app::InstallPrintPreviewFactory({});
    ForgetProgramFrameServices();
    common::runMode() = common::RunMode{};
}

classcontext::CClassContext& AwkwardFrameTest::context() const {
    return frame->ClassContext();
}

// The subject is given by code but stored as a position in the class's list. If no subject has the
// code, the former position stays; if several do, the last one wins.
void AwkwardFrameTest::chooseSubjectAndTerm(int subject, int termPosition) {
    classcontext::ClassScreenSettings& s = context().screen();
    s.setCurrentTermPosition(termPosition);
    for (size_t i = 0; i < s.classSubjects.size(); ++i) {
        if (s.classSubjects[i].subjectCode == subject) {
            s.setCurrentSubjectPosition(static_cast<int>(i));
        }
    }
    context().GetHeaderTexts();
}

platform::ui::Dialog* AwkwardFrameTest::openClassReport(int button) {
    return OpenMenuScreen(*frame, app::kClassReportPage, button);
}

platform::ui::Dialog* AwkwardFrameTest::openScoreList() {
    return OpenMenuScreen(*frame, app::kSchoolSupportPage, reports::classscreens::scorelist::kScreenId);
}

// The check may capture rows by reference because readBack runs it before this function returns.
// Other exports already waiting are read and checked in the same call. If the button cannot be
// pressed, the rows stay empty.
std::vector<QStringList> AwkwardFrameTest::exportCsv(platform::ui::Dialog& screen, int button, const QString& name) {
    std::vector<QStringList> rows;
    exportCsvThen(screen, button, name, [&](const std::vector<QStringList>& read) { rows = read; });
    readBack();
    return rows;
}

std::vector<QStringList> AwkwardFrameTest::exportWorkbook(platform::ui::Dialog& screen, int button,
                                                          const QString& name) {
    std::vector<QStringList> rows;
    exportWorkbookThen(screen, button, name, [&](const std::vector<QStringList>& read) { rows = read; });
    readBack();
    return rows;
}

// The old file is removed so that a failed export cannot pass off an earlier run's file as its
// own, and the file prompt's answer is set before the press that needs it. If the press fails,
// nothing is queued and check never runs.
void AwkwardFrameTest::exportCsvThen(platform::ui::Dialog& screen, int button, const QString& name, RowsCheck check) {
    const QString path = testOutputFolder(kSuite) + u'/' + name + u".csv"_qs;
    QFile::remove(path);
    prompts.answerFile(path);
    if (!PressButton(screen, button)) {
        ADD_FAILURE() << "no CSV button";
        return;
    }
    SettleEvents();
    readLater(path, false, std::move(check));
}

void AwkwardFrameTest::exportWorkbookThen(platform::ui::Dialog& screen, int button, const QString& name,
                                          RowsCheck check) {
    const QString path = testOutputFolder(kSuite) + u'/' + name + u".xls"_qs;
    QFile::remove(path);
    prompts.answerFile(path);
    screen.showItem(button, true);
    if (!PressButton(screen, button)) {
        ADD_FAILURE() << "no workbook button";
        return;
    }
    SettleEvents();
    readLater(path, true, std::move(check));
}

// The file is not opened until readBack. Two waiting exports of the same kind and name would share
// one path, and the later file would be read for both, so names must differ within a batch.
void AwkwardFrameTest::readLater(const QString& path, bool workbook, RowsCheck check) {
    pending.push_back({path, workbook, std::move(check)});
}

void AwkwardFrameTest::readBack() {
    // The queue is emptied before any check runs, so a check may queue a further export without
    // disturbing the loop below. That export then waits for another readBack.
    const std::vector<Pending> exports = std::move(pending);
    pending.clear();
    QStringList workbooks;
    for (const Pending& p : exports) {
        if (p.workbook) {
            workbooks << p.path;
        }
    }
    TempFolder converted;
    const std::vector<QStringList> sheets = convertWithOffice(workbooks, kCsvPerSheetFilter, converted.path());
    // The files Python reads: each CSV as exported, each workbook's sheet as the office program wrote it. A workbook
    // read otherwise is checked as empty, so its figures count as differing.
    QStringList files;
    // For each export, its place in files, or -1 if it has none. A CSV, a workbook with two sheets
    // and another CSV give 0, -1, 1.
    std::vector<int> fileOf;
    size_t book = 0;
    for (const Pending& p : exports) {
        if (!p.workbook) {
            fileOf.push_back(static_cast<int>(files.size()));
            files << p.path;
            continue;
        }
        // The conversion results follow the order of the workbooks alone, so book moves on for
        // each workbook, including one rejected below, and never for a CSV.
        const QStringList& made = sheets[book++];
        if (made.size() != 1) {
            ADD_FAILURE() << p.path.toStdString() << " has " << made.size() << " sheets as the office program reads it";
            fileOf.push_back(-1);
            continue;
        }
        fileOf.push_back(static_cast<int>(files.size()));
        files << made.front();
    }
    const std::vector<std::vector<QStringList>> rows = readWithPythonCsv(files);
    for (size_t i = 0; i < exports.size(); ++i) {
        exports[i].check(fileOf[i] < 0 ? std::vector<QStringList>{} : rows[static_cast<size_t>(fileOf[i])]);
    }
}

std::vector<PrintedSheet> AwkwardFrameTest::printPreview(platform::ui::Dialog& screen, int button,
                                                         const QString& name) {
    // Both must exist before the button is pressed and last until the sheets are returned, as the
    // job files and the drawn texts are read from them after printing.
    InstalledPdfPrinter printer;
    PaperTexts paper;
    if (!PressButton(screen, button)) {
        ADD_FAILURE() << "no preview button";
        return {};
    }
    SettleEvents();
    auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(frame->mainView()->previewPanel());
    if (!preview || !QTest::qWaitFor([&] { return preview->isVisible(); }, 5000)) {
        ADD_FAILURE() << "no preview";
        return {};
    }
    preview->OnPrint();
    // Faults on paper fail the test without ending it, so the PDF is still kept for looking at and
    // the texts are still returned.
    const QStringList faults = PaperFaults(paper);
    EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n" << faults.join(u'\n').toStdString();
    const auto& jobs = printer.system.jobFiles();
    if (!jobs.empty()) {
        const QString folder = testOutputFolder(kSuite);
        const QString pdf = folder + u'/' + name + u".pdf"_qs;
        // QFile::copy does not overwrite, so a PDF from an earlier run has to go first.
        QFile::remove(pdf);
        QFile::copy(jobs.back(), pdf);
        QProcess pictures;
        // Page pictures at 60 dpi for viewing only. The outcome is not looked at, and the returned
        // texts do not depend on it.
        pictures.start(u"pdftoppm"_qs, {u"-r"_qs, u"60"_qs, u"-png"_qs, pdf, folder + u'/' + name});
        pictures.waitForFinished(60000);
    } else {
        ADD_FAILURE() << "nothing printed";
    }
    preview->OnClose();
    SettleEvents();
    return paper.sheets();
}

// The assertion ends only this function. A caller that must not go on after a failed click has to
// check for the fatal failure itself.
void AwkwardFrameTest::click(platform::ui::Dialog& screen, int id) {
    ASSERT_TRUE(PressButton(screen, id)) << id << " is missing or disabled";
    SettleEvents();
}

void AwkwardFrameTest::choose(platform::ui::Dialog& screen, int id, int index) {
    auto* combo = screen.itemAs<QComboBox>(id);
    ASSERT_NE(combo, nullptr) << id;
    ASSERT_LT(index, combo->count()) << id;
    combo->setCurrentIndex(index);
    // Qt sends activated only for a user's choice, not for setCurrentIndex, so it is emitted by
    // hand for handlers that listen to it.
    emit combo->activated(index);
    SettleEvents();
}

// A missing button also gives false, so a false result does not show that the button exists.
bool AwkwardFrameTest::checked(const platform::ui::Dialog& screen, int id) {
    const auto* button = screen.itemAs<QAbstractButton>(id);
    return button && button->isChecked();
}

}  // namespace tests::awkward
