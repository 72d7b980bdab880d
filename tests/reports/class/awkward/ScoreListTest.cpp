// 児童成績一覧表 of the awkward class in each of its variants: every pupil's cell of every subject, viewpoint and
// period, the 評定 of each subject (a term's of that term's own marks) and the 評定集計 worked out a second time
// from the class's tables by the tally rules, on the screen in every period, in the CSV, the workbook and on the
// printed paper; and the school-support workbook an output format fills from the list.

#include "app/CMainFrame.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "platform/ui/Dialog.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/book/GridloomTemplateReader.h"
#include "reports/class/definitions/CReportClsScore.h"
#include "reports/class/screens/CClsRepScore.h"
#include "reports/class/screens/ScoreListScreenIds.h"
#include "store/MyXmlRWApp.h"
#include "support/BaseReportXml.h"
#include "support/reports/CReportClsScoreSS.h"
#include "support/screens/SchoolSupportDlgIds.h"
#include "tests/reports/class/awkward/AwkwardFrame.h"
#include "tests/reports/class/awkward/HandSheets.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/FullClass.h"
#include "tests/support/OfficeConversion.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TemplateWorkbooks.h"
#include "tests/support/TermResultsByHand.h"
#include "tests/support/TestOutput.h"

#include <QComboBox>
#include <QDir>
#include <QFile>

#include <cmath>
#include <set>

namespace tests::awkward {
namespace {

using namespace reports::classscreens;
const QString kScoreReport = u"児童成績一覧表"_qs;
constexpr int kGradeColumn = 999;

// The 評定 of the guidance record: the grade levels in use (指導要録評価段階), the grades set by hand (指導要録評定).
struct GuideGrades {
    explicit GuideGrades(const QString& archive, int classLevels) {
        std::map<int, bool> chosen;
        for (const ClassTableRow& row : ReadClassTable(archive, u"指導要録評価段階"_qs)) {
            chosen.try_emplace(row.value(u"評価段階"_qs).toInt(), row.value(u"選択フラグ"_qs) == u"1");
        }
        const auto selected = std::find_if(chosen.begin(), chosen.end(), [](const auto& c) { return c.second; });
        levels = selected != chosen.end() ? selected->first : classLevels;
        for (const ClassTableRow& row : ReadClassTable(archive, u"指導要録評定"_qs)) {
            stored[{row.value(u"児童管理番号"_qs).toInt(), row.value(u"教科コード"_qs).toInt(),
                    row.value(u"期コード"_qs).toInt()}] = row.value(u"評定"_qs).toInt();
        }
    }
    int levels = 3;
    std::map<std::tuple<int, int, int>, int> stored;  // pupil, subject, 期コード
};

class ScoreListTest : public AwkwardFrameTest {
protected:
    void SetUp() override {
        AwkwardFrameTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        guide = std::make_unique<GuideGrades>(archive, hand->levels());
        byHand = std::make_unique<TermResultsByHand>(archive);
    }
    reports::classscreens::CClsRepScore* open(bool marks, bool across, int order = 0) {
        // The list reads its options when it opens: a list still open is left first.
        OpenMenuScreen(*frame, app::kClassReportPage);
        classcontext::ScreenSettingValues& v = context().screen().values;
        v.SetNumber(classcontext::kRowScoreShowMarks, marks ? 1 : 0);
        v.SetNumber(classcontext::kRowScorePupilOrder, order);
        v.SetFlag(classcontext::kRowScoreViewpointsOnTop, across);
        v.SetFlag(classcontext::kRowScoreGradeTally, true);
        chooseSubjectAndTerm(10, 0);
        return dynamic_cast<reports::classscreens::CClsRepScore*>(openScoreList());
    }
    // The period codes of the list in order: the terms, then the year.
    std::vector<int> periods() const {
        std::vector<int> codes = hand->termCodes();
        codes.push_back(0);
        return codes;
    }
    int viewpointCode(int subject, const QString& name) const {
        for (const auto& [code, n] : byHand->Viewpoints(subject)) {
            if (n == name) {
                return code;
            }
        }
        return -1;
    }
    int subjectCode(const QString& name) const {
        for (const ClassTableRow& row : ReadClassTable(archive, u"教科種類"_qs)) {
            if (row.value(u"教科名"_qs) == name) {
                return row.value(u"教科コード"_qs).toInt();
            }
        }
        return -1;
    }
    // The cell of a pupil's subject, viewpoint and period by the tally rules.
    QString cell(int pupil, int subject, int period, int viewpoint, const QString& name, bool marks) const {
        if (name == u"関意態" || name == u"態度") {
            if (period == 0) {
                // The year's attitude mark, as the term-end results hold it.
                const QString mark = byHand->Mark(pupil, subject, viewpoint, 0);
                const QString letters = u"ABCDE"_qs;
                return mark == u"-" ? QString() : hand->mark(static_cast<int>(letters.indexOf(mark)));
            }
            const auto term = hand->termResult(pupil, subject, period);
            const auto a = hand->attitude(pupil, subject, period);
            if (!term || !a || a->level < 0) {
                return {};
            }
            return marks ? hand->mark(a->level)
                         : (a->count > 0 ? QString::number(a->numericSum / a->count) : QString());
        }
        if ((viewpoint == 151 || viewpoint == 152) && hand->merged()) {
            return {};
        }
        const auto r = hand->viewpointResult(pupil, subject, period, viewpoint);
        if (!r || r->score < 0) {
            return {};
        }
        return marks ? hand->mark(r->level) : QString::number(r->percent());
    }
    // The 評定 of the subject in the period (its position in the list), -1 none: the grade set by hand, else the one
    // the period's own term-end marks earn, of the viewpoints the class's grade uses (the period's attitude mark
    // among them, 言語 as the class shows 国語), as the grade editor the list opens shows it. A period without a
    // counted mark has no grade, nor have the first and second grades.
    int grade(int pupil, int subject, int position) const {
        if (hand->grade() <= 2) {
            return -1;
        }
        const int period = periods()[static_cast<size_t>(position)];
        std::vector<int> viewpoints;
        for (const auto& [code, name] : byHand->kindViewpoints(subject)) {
            if (subject != 10 || (byHand->merged() ? code != 151 && code != 152 : code != 105)) {
                viewpoints.push_back(code);
            }
        }
        if (const int attitude = byHand->AttitudeViewpoint(subject); attitude != 0) {
            viewpoints.push_back(attitude);
        }
        const QString earned = byHand->GuideGrade(pupil, subject, viewpoints, period);
        if (earned == u"-") {
            return -1;
        }
        if (const auto s = guide->stored.find({pupil, subject, period}); s != guide->stored.end()) {
            return s->second;
        }
        return earned.toInt();
    }

    // The list across the page: the subjects' columns found by their headings, each pupil's rows of the chosen
    // period (every period with the year chosen), the tally after the subjects.
    void expectAcross(const Table& table, int position, bool marks, const QString& output, const QString& where) {
        ASSERT_GT(table.size(), 4u) << where.toStdString();
        struct Column {
            int subject;
            int viewpoint;
            QString name;
        };
        std::vector<Column> columns;
        int tallyColumn = -1;
        QString subjectName;
        const QStringList& subjects = table[2];
        const QStringList& names = table[3];
        for (int c = 2; c < names.size(); ++c) {
            if (!subjects.value(c).isEmpty()) {
                subjectName = subjects.value(c);
            }
            if (names.value(c).isEmpty()) {
                continue;
            }
            if (subjectName == u"評定集計"_qs) {
                tallyColumn = tallyColumn < 0 ? c : tallyColumn;
                continue;
            }
            const int subject = subjectCode(subjectName);
            const int viewpoint = names[c] == u"評定"_qs ? kGradeColumn
                                  : names[c] == u"関意態"_qs || names[c] == u"態度"_qs
                                      ? byHand->AttitudeViewpoint(subject)
                                      : viewpointCode(subject, names[c]);
            EXPECT_GE(viewpoint, 0) << where.toStdString() << ": " << names[c].toStdString();
            columns.push_back({subject, viewpoint, names[c]});
        }
        ASSERT_FALSE(columns.empty()) << where.toStdString();
        // Every subject with 期末教科評価 in the class's grade is there with its viewpoints, 言語 by the setting.
        for (const int subject : hand->subjects()) {
            if (subject == 15 || subject == 35) {
                continue;
            }
            for (const auto& [code, name] : hand->viewpoints(subject)) {
                const bool laidOut = !(hand->merged() && (code == 151 || code == 152));
                bool setting = false;
                for (const int t : periods()) {
                    setting = setting || hand->viewpointThresholds(subject, t, code).has_value();
                }
                const bool present = std::any_of(columns.begin(), columns.end(), [&](const Column& c) {
                    return c.subject == subject && c.viewpoint == code;
                });
                if (setting && std::any_of(columns.begin(), columns.end(),
                                           [&](const Column& c) { return c.subject == subject; })) {
                    EXPECT_EQ(present, laidOut)
                        << where.toStdString() << ": " << hand->subjectName(subject).toStdString() << " "
                        << name.toStdString();
                }
            }
        }
        const std::vector<int> codes = periods();
        const bool year = position == static_cast<int>(codes.size()) - 1;
        const std::vector<TalliesByHand::Pupil> pupils = hand->activePupils();
        int row = 4;
        for (const TalliesByHand::Pupil& p : pupils) {
            EXPECT_EQ(table[static_cast<size_t>(row)].value(0), QString::number(p.number)) << where.toStdString();
            EXPECT_EQ(table[static_cast<size_t>(row)].value(1), p.name) << where.toStdString();
            std::vector<int> counts(static_cast<size_t>(guide->levels), 0);
            for (int i = 0; i < static_cast<int>(codes.size()); ++i) {
                if (!year && i != position) {
                    continue;
                }
                QStringList expected;
                QStringList shown;
                for (size_t c = 0; c < columns.size(); ++c) {
                    const Column& column = columns[c];
                    QString text;
                    if (column.viewpoint == kGradeColumn) {
                        const int g = grade(p.id, column.subject, i);
                        text = g >= 0 ? QString::number(g) : QString();
                    } else {
                        text = cell(p.id, column.subject, codes[static_cast<size_t>(i)], column.viewpoint, column.name,
                                    marks);
                    }
                    expected << text;
                    shown << table[static_cast<size_t>(row)].value(2 + static_cast<int>(c));
                }
                ExpectRow(kScoreReport, output, expected, shown,
                          where + u" "_qs + p.name + u" "_qs + QString::number(codes[static_cast<size_t>(i)]));
                ++row;
            }
            // The tally of the chosen period's grades, highest first, empty without any grade.
            QString lastSubject;
            for (const Column& column : columns) {
                if (column.viewpoint != kGradeColumn) {
                    continue;
                }
                const int g = grade(p.id, column.subject, position);
                if (g >= 1 && g <= guide->levels) {
                    ++counts[static_cast<size_t>(guide->levels - g)];
                }
            }
            if (tallyColumn >= 0 && hand->grade() > 2) {
                const bool any = std::any_of(counts.begin(), counts.end(), [](int n) { return n > 0; });
                QStringList expected;
                for (const int n : counts) {
                    expected << (any ? QString::number(n) : QString());
                }
                const int first = row - (year ? static_cast<int>(codes.size()) : 1);
                ExpectRow(kScoreReport, output, expected,
                          table[static_cast<size_t>(first)].mid(tallyColumn, guide->levels),
                          where + u" "_qs + p.name + u" 評定集計"_qs);
            }
        }
    }

    // Numbers, then marks, in every period of the list.
    void expectEveryPeriod() {
        for (const bool marks : {false, true}) {
            auto* screen = open(marks, true);
            ASSERT_NE(screen, nullptr);
            auto* periodList = screen->itemAs<QComboBox>(scorelist::kPeriodCombo);
            ASSERT_EQ(periodList->count(), static_cast<int>(periods().size()));
            for (int i = 0; i < periodList->count(); ++i) {
                choose(*screen, scorelist::kPeriodCombo, i);
                expectAcross(PageTable(*screen->definition()->book()->pageAt(0)), i, marks, u"screen"_qs,
                             periodList->itemText(i) + (marks ? u" marks"_qs : u" numbers"_qs));
            }
            choose(*screen, scorelist::kPeriodCombo, 0);
        }
    }

    void expectOutputs();
    // A column of the school-support format: a subject's viewpoint or its 評定 (kGradeColumn).
    struct SupportColumn {
        int subject;
        int viewpoint;
        QString name;
    };
    // The format's names of the periods, the class's terms and the year.
    QStringList supportSuffixes() const {
        return hand->terms() == 3 ? QStringList{u"_1学期"_qs, u"_2学期"_qs, u"_3学期"_qs, u"_年間"_qs}
                                  : QStringList{u"_前期"_qs, u"_後期"_qs, u"_年間"_qs};
    }
    void expectSchoolSupportWorkbook();
    // The workbook's rows: a block of `block` rows per pupil, a row per period, of the columns `placed`.
    void expectSupportRows(std::vector<QStringList> rows, const std::vector<SupportColumn>& placed, int block);

    std::unique_ptr<GuideGrades> guide;
    std::unique_ptr<TermResultsByHand> byHand;
};

TEST_P(ScoreListTest, EveryCellOfEveryPeriodFollowsTheTallyRules) {
    expectEveryPeriod();
}

// The first term and the year in the CSV, the workbook and on paper; the CSV and the workbook compared by
// readBack().
void ScoreListTest::expectOutputs() {
    auto* screen = open(true, true);
    ASSERT_NE(screen, nullptr);
    const int year = static_cast<int>(periods().size()) - 1;
    for (const int position : {0, year}) {
        choose(*screen, scorelist::kPeriodCombo, position);
        const QString name = u"score_%1_%2"_qs.arg(GetParam().name).arg(position);
        const QString where = position == year ? u"年間"_qs : hand->termName(hand->termCodes().front());
        exportCsvThen(*screen, scorelist::kCsv, name,
                      [=, this](const Table& rows) { expectAcross(rows, position, true, u"CSV"_qs, where); });
        exportWorkbookThen(*screen, scorelist::kWorkbook, name,
                           [=, this](const Table& rows) { expectAcross(rows, position, true, u"workbook"_qs, where); });
        // On paper every pupil's line reads the screen's cells.
        const Table table = PageTable(*screen->definition()->book()->pageAt(0));
        const std::vector<PrintedSheet> sheets = printPreview(*screen, scorelist::kPreview, name);
        for (size_t r = 4; r < table.size(); ++r) {
            if (table[r].value(1).isEmpty()) {
                continue;
            }
            const QStringList head = PrintedWords({table[r].value(0), table[r].value(1)});
            ExpectRow(kScoreReport, u"PDF"_qs, head + PrintedWords(table[r].mid(2)), PrintedRow(sheets, head),
                      where + u" "_qs + table[r].value(1));
        }
    }
}

// The subjects and viewpoints an output format names, and the 観点コード each stands for.
struct FormatSubject {
    int code;
    QString prefix;
    std::vector<std::pair<QString, int>> viewpoints;
};
const std::vector<FormatSubject>& FormatSubjects() {
    static const std::vector<FormatSubject> subjects = {
        {10,
         u"国語"_qs,
         {{u"関意態"_qs, 101},
          {u"話・聞"_qs, 102},
          {u"書く"_qs, 103},
          {u"読む"_qs, 104},
          {u"言語"_qs, 105},
          {u"漢字"_qs, 151},
          {u"言葉"_qs, 152}}},
        {20, u"社会"_qs, {{u"関意態"_qs, 201}, {u"思・表"_qs, 202}, {u"技能"_qs, 203}, {u"知・理"_qs, 204}}},
        {30, u"算数"_qs, {{u"関意態"_qs, 301}, {u"思・表"_qs, 302}, {u"技能"_qs, 303}, {u"知・理"_qs, 304}}},
        {40, u"理科"_qs, {{u"関意態"_qs, 401}, {u"思・表"_qs, 402}, {u"技能"_qs, 403}, {u"知・理"_qs, 404}}},
        {48, u"生活"_qs, {{u"関意態"_qs, 481}, {u"思・表"_qs, 482}, {u"気付"_qs, 483}}},
        {50, u"英語"_qs, {{u"態度"_qs, 504}, {u"思・表"_qs, 505}, {u"知・技"_qs, 506}}},
        {60, u"音楽"_qs, {{u"関意態"_qs, 601}, {u"創意"_qs, 602}, {u"技能"_qs, 603}, {u"鑑賞"_qs, 604}}},
        {70, u"図工"_qs, {{u"関意態"_qs, 701}, {u"発想"_qs, 702}, {u"技能"_qs, 703}, {u"鑑賞"_qs, 704}}},
        {90, u"家庭"_qs, {{u"関意態"_qs, 901}, {u"創意"_qs, 902}, {u"技能"_qs, 903}, {u"知・理"_qs, 904}}},
        {80, u"体育"_qs, {{u"関意態"_qs, 801}, {u"思・判"_qs, 802}, {u"技能"_qs, 803}, {u"知・理"_qs, 804}}},
    };
    return subjects;
}

// A format of one row per pupil: number, name, then every subject's viewpoints and 評定 in every period of the
// class (each by its period's name), filled through 書式選択 from the list, read back by the office program (by
// readBack()). Each cell is the list's cell of that pupil, subject, viewpoint and period by the tally rules; a subject
// or viewpoint the list has no column for leaves its cell empty.
void ScoreListTest::expectSchoolSupportWorkbook() {
    ASSERT_FALSE(requiredTool(u"soffice"_qs).isEmpty());
    auto* screen = open(true, true);
    ASSERT_NE(screen, nullptr);
    const QStringList suffixes = supportSuffixes();
    ASSERT_EQ(suffixes.size(), static_cast<qsizetype>(periods().size()));

    // A block of a row per period: the row's period is its place in the block.
    std::vector<SupportColumn> placed;
    std::vector<QStringList> texts;
    for (const QString& suffix : suffixes) {
        QStringList row = {u"$番号$"_qs, u"$氏名$"_qs};
        placed.clear();
        for (const FormatSubject& subject : FormatSubjects()) {
            for (const auto& [name, code] : subject.viewpoints) {
                placed.push_back({subject.code, code, name});
                row << u"$"_qs + subject.prefix + u'_' + name + suffix + u'$';
            }
            placed.push_back({subject.code, kGradeColumn, u"評定"_qs});
            row << u"$"_qs + subject.prefix + u"_評定"_qs + suffix + u'$';
        }
        texts.push_back(row);
    }
    const int block = static_cast<int>(texts.size());
    TemplateWorkbookShape shape;
    shape.rows = block + 3;
    shape.columns = static_cast<int>(texts.front().size());
    shape.text = [&](int, int row, int column) -> QString {
        if (row == 1) {
            return column == 1 ? u"$学期$"_qs : QString();
        }
        if (row == 2) {
            return column == 1 ? u"$LoopVertStart$"_qs : QString();
        }
        if (row < block + 3) {
            return texts[static_cast<size_t>(row - 3)].value(column - 1);
        }
        return column == 1 ? u"$LoopVertEnd$"_qs : QString();
    };
    TempFolder files;
    const QString workbook = files.file(u"全員.xlsx"_qs);
    ASSERT_TRUE(WriteTemplateWorkbook(workbook, shape));
    const QString formats = common::GetConfig().dataPaths().formatFolder;
    const auto removeFormats = [&] {
        for (const QString& file : QDir(formats).entryList({u"format_0*.zip"_qs}, QDir::Files)) {
            store::MyXmlRWApp::ReleaseXML(formats + file, support::basereportxml::kDocument);
            QFile::remove(formats + file);
        }
    };
    removeFormats();
    reports::InstallTemplateReaderFactory(reports::MakeGridloomTemplateReader);
    {
        reports::CReportBook book;
        support::CReportClsScoreSS definition(book, reports::ReportSourceOf(context()));
        ASSERT_EQ(definition.ImportFormat(workbook, formats), support::FormatImportResult::Imported)
            << prompts.messageTexts().join(u'|').toStdString();
    }
    reports::InstallTemplateReaderFactory({});

    const QString path = testOutputFolder(kSuite) + u"/support_%1.xls"_qs.arg(GetParam().name);
    QFile::remove(path);
    prompts.answerFile(path);
    {
        ScriptedDialogs dialogs;
        dialogs.answer(support::screens::formats::kTemplate, [](platform::ui::Dialog& dialog) {
            EXPECT_TRUE(PressButton(dialog, support::screens::formats::kSelectButton));
            return dialog.result();
        });
        ASSERT_TRUE(PressButton(*screen, scorelist::kSupportFormats));
        EXPECT_TRUE(dialogs.allAnswersUsed());
    }
    removeFormats();
    readLater(path, true, [=, this](std::vector<QStringList> rows) { expectSupportRows(rows, placed, block); });
}

void ScoreListTest::expectSupportRows(std::vector<QStringList> rows, const std::vector<SupportColumn>& placed,
                                      int block) {
    const bool threeTerms = hand->terms() == 3;
    const QStringList suffixes = supportSuffixes();
    while (!rows.empty() && rows.back().join(QString()).isEmpty()) {
        rows.pop_back();
    }

    ASSERT_FALSE(rows.empty());
    const QString firstTerm = threeTerms ? u"１学期"_qs : u"前期"_qs;
    EXPECT_EQ(rows.front().value(0), u"＜"_qs + firstTerm + u"＞"_qs);
    const std::vector<TalliesByHand::Pupil> pupils = hand->activePupils();
    ASSERT_EQ(rows.size(), pupils.size() * static_cast<size_t>(block) + 1) << "a block per pupil, each once";

    // The list's columns: each subject's attitude, its viewpoints with term-end settings (言語 as the class shows it)
    // and its 評定.
    const std::vector<int> subjects = hand->subjects();
    const auto listed = [&](int subject, int viewpoint) {
        if (subject == 15 || subject == 35 || std::find(subjects.begin(), subjects.end(), subject) == subjects.end()) {
            return false;
        }
        if (viewpoint == kGradeColumn || viewpoint == byHand->AttitudeViewpoint(subject)) {
            return true;
        }
        if (hand->merged() && (viewpoint == 151 || viewpoint == 152)) {
            return false;
        }
        for (const auto& [code, name] : hand->viewpoints(subject)) {
            if (code != viewpoint) {
                continue;
            }
            for (const int t : periods()) {
                if (hand->viewpointThresholds(subject, t, code)) {
                    return true;
                }
            }
        }
        return false;
    };
    const std::vector<int> codes = periods();
    for (size_t i = 0; i < pupils.size(); ++i) {
        const TalliesByHand::Pupil& p = pupils[i];
        for (int position = 0; position < block; ++position) {
            const QStringList& row = rows[1 + i * static_cast<size_t>(block) + static_cast<size_t>(position)];
            QStringList expected = {QString::number(p.number), p.name};
            for (const SupportColumn& at : placed) {
                QString text;
                if (listed(at.subject, at.viewpoint) && at.viewpoint == kGradeColumn) {
                    const int g = grade(p.id, at.subject, position);
                    text = g >= 0 ? QString::number(g) : QString();
                } else if (listed(at.subject, at.viewpoint)) {
                    text = cell(p.id, at.subject, codes[static_cast<size_t>(position)], at.viewpoint, at.name, true);
                }
                expected << text;
            }
            ExpectRow(u"学校支援の成績入力"_qs, u"workbook"_qs, expected, row, p.name + u' ' + suffixes[position]);
        }
    }
}

// The list's CSV, workbook and paper and the school-support workbook, the three workbooks read back by one run of
// the office program.
TEST_P(ScoreListTest, TheCsvTheWorkbookThePaperAndTheSchoolSupportWorkbookHoldTheSameCells) {
    expectOutputs();
    expectSchoolSupportWorkbook();
    readBack();
}

INSTANTIATE_TEST_SUITE_P(Awkward, ScoreListTest, testing::ValuesIn(kVariants), VariantName);
INSTANTIATE_TEST_SUITE_P(Generated, ScoreListTest, testing::ValuesIn(SeedVariants()), VariantName);

// The list of the class with no year row in its term-end settings (期末観点評価): its viewpoints get term marks but
// no year mark, so each term's 評定 and 評定集計 come of that term's marks alone and the year has none.
class ScoreListWithoutYearMarksTest : public ScoreListTest {
protected:
    QString makeArchive(QString& error) override {
        static std::set<std::string> stripped;
        Variant own = GetParam();
        const std::string name = std::string("NoYearSettings") + GetParam().name;
        own.name = name.c_str();
        const QString made = AwkwardArchive(own, error);
        if (!made.isEmpty() && stripped.insert(name).second && !RemoveYearViewpointSettings(made)) {
            error = u"the year's settings could not be removed"_qs;
            return {};
        }
        return made;
    }
};

TEST_P(ScoreListWithoutYearMarksTest, EveryCellOfEveryPeriodFollowsTheTallyRules) {
    for (const int subject : hand->subjects()) {
        for (const auto& [code, name] : hand->viewpoints(subject)) {
            ASSERT_FALSE(hand->viewpointThresholds(subject, 0, code)) << "no year row is left";
        }
    }
    expectEveryPeriod();
}

INSTANTIATE_TEST_SUITE_P(Awkward, ScoreListWithoutYearMarksTest, testing::Values(kVariants[0], kVariants[3]),
                         VariantName);

}  // namespace
}  // namespace tests::awkward
