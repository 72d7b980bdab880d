// The grade totals of a grade of three classes of forty, as the teacher reads them on the screen, on paper and in the
// workbook: every figure worked out a second time from the classes' tables by the rules the teacher is given (a
// pupil's subject rate is his points over his full marks of the subject's scored viewpoints, the year the sum of its
// terms, 総合 the mean of his subjects' rates, a grade's figure over its pupils as their classes take theirs), and
// what any gradebook keeps: every pupil once, rates within 0-100, averages between their values. The second class
// is the awkward one: a pupil numbered out of order, one transferred out, absences, a blank, a unit weighted 200 and
// a unit evaluated before its test is scored.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/CMenuPage.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "platform/print/PdfPrinterSystem.h"
#include "platform/print/PrinterSystem.h"
#include "platform/ui/Notifications.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportCell.h"
#include "reports/book/CReportPage.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "reports/engine/PrintPreviewIds.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/support/Exact.h"
#include "tests/support/FigureTable.h"
#include "tests/support/FullClass.h"
#include "tests/support/OfficeConversion.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TermResultsByHand.h"
#include "tests/support/TestOutput.h"
#include "tests/totals/GradeClasses.h"
#include "totals/screens/CSclYearTtlClassRsltLst.h"
#include "totals/screens/CSclYearTtlCldRsltLst.h"
#include "totals/screens/GradeTotalScreenIds.h"

#include <QComboBox>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace totals {
namespace grade40 {

const QString kSuite = u"totals"_qs;
constexpr int kPupilsPerClass = 40;
const std::vector<QString> kClassNames = {u"1"_qs, u"2"_qs, u"3"_qs};
constexpr int kLanguage = 105;
constexpr int kKanji = 151;
constexpr int kWords = 152;

// A rate as the lists print it: one decimal, half up; a whole hundred without one. Worked in whole numbers.
QString rateText(long long points, long long fullMarks) {
    const long long tenths = (2 * 1000 * points + fullMarks) / (2 * fullMarks);
    return tenths == 1000 ? u"100"_qs : u"%1.%2"_qs.arg(tenths / 10).arg(tenths % 10);
}
QString rateText(double rate) {
    if (rate < 0) {
        return {};
    }
    const long long tenths = std::llround(std::floor(rate * 10 + 0.5 + 1e-9));
    return tenths == 1000 ? u"100"_qs : u"%1.%2"_qs.arg(tenths / 10).arg(tenths % 10);
}

QString squeezed(QString text) {
    return text.remove(QRegularExpression(u"\\s"_qs, QRegularExpression::UseUnicodePropertiesOption));
}

// A pupil of the grade as the second computation sees him.
struct HandPupil {
    QString className;
    QString name;
    int number = 0;  // 出席番号
    int id = -1;
    bool active = false;
    bool absentAsZero = false;  // his class's 欠席の扱い
    // subject → period (0 the year) → points and full marks
    std::map<int, std::map<int, std::pair<long long, long long>>> subjects;

    double rate(int subject, int period) const {
        const auto s = subjects.find(subject);
        if (s == subjects.end()) {
            return -1;
        }
        const auto p = s->second.find(period);
        return p == s->second.end() || p->second.second <= 0 ? -1.0
                                                             : 100.0 * double(p->second.first) / p->second.second;
    }
    QString text(int subject, int period) const {
        const auto s = subjects.find(subject);
        if (s == subjects.end() || !s->second.count(period) || s->second.at(period).second <= 0) {
            return {};
        }
        return rateText(s->second.at(period).first, s->second.at(period).second);
    }
    // The mean of his rates of these subjects.
    double overall(const std::vector<int>& shownSubjects, int period) const {
        double sum = 0;
        int count = 0;
        for (const int subject : shownSubjects) {
            const double r = rate(subject, period);
            if (r >= 0) {
                sum += r;
                ++count;
            }
        }
        return count == 0 ? -1.0 : sum / count;
    }
};

// A class's figure of one key by hand, from its pupils who have a rate: its points over its full marks where it
// counts an absence as 0, the mean of their rates otherwise.
struct ClassTally {
    double rates = 0;
    int pupils = 0;
    long long points = 0;
    long long fullMarks = 0;
    bool absentAsZero = false;

    void Add(double rate, long long score, long long full, bool asZero) {
        rates += rate;
        ++pupils;
        points += score;
        fullMarks += full;
        absentAsZero = asZero;
    }
    double figure() const {
        return absentAsZero && fullMarks > 0 ? 100.0 * double(points) / double(fullMarks) : rates / pupils;
    }
};

// The grade's figure: each class's own, weighted by its pupils with a rate; -1 none.
double gradeFigure(const std::map<QString, ClassTally>& classes) {
    double sum = 0;
    int pupils = 0;
    for (const auto& [name, tally] : classes) {
        sum += tally.figure() * tally.pupils;
        pupils += tally.pupils;
    }
    return pupils ? sum / pupils : -1.0;
}

// Each class of the grade read in the open (first) class's terms: a unit carries its term of either division, and
// the grade total places every class's units by the open class's.
std::vector<tests::TermResultsByHand> gradeHands(const std::vector<QString>& archives) {
    std::vector<tests::TermResultsByHand> hands;
    for (const QString& archive : archives) {
        if (hands.empty()) {
            hands.emplace_back(archive);
        } else {
            hands.emplace_back(archive, hands.front().terms());
        }
    }
    return hands;
}

// The grade's pupils worked out from each class's tables, every class in the open class's terms; `periods` those
// terms, then the year: the lists' columns.
std::vector<HandPupil> handPupils(const std::vector<QString>& archives, std::vector<int>& periods) {
    std::vector<HandPupil> pupils;
    const std::vector<tests::TermResultsByHand> hands = gradeHands(archives);
    for (size_t k = 0; k < archives.size(); ++k) {
        const tests::TermResultsByHand& hand = hands[k];
        std::vector<int> own = hand.termCodes();
        own.push_back(0);
        if (k == 0) {
            periods = own;
        }
        for (const tests::ClassTableRow& row : tests::ReadClassTable(archives[k], u"名簿"_qs)) {
            if (row.value(u"得点入力順"_qs).isEmpty()) {
                continue;
            }
            HandPupil p;
            p.className = kClassNames[k];
            p.name = row.value(u"氏名"_qs);
            p.id = row.value(u"児童管理番号"_qs).toInt();
            p.number = row.value(u"出席番号"_qs).toInt();
            p.active = row.value(u"転出フラグ"_qs) == u"0";
            p.absentAsZero = hand.absentCountsAsZero();
            for (const int subject : hand.subjects()) {
                const int attitude = hand.AttitudeViewpoint(subject);
                for (const int period : own) {
                    long long points = 0;
                    long long full = 0;
                    bool any = false;
                    for (const auto& [code, name] : hand.Viewpoints(subject)) {
                        if (code == attitude || code == kKanji || code == kWords) {
                            continue;
                        }
                        const auto r = hand.Result(p.id, subject, code, period);
                        if (r && r->score >= 0) {
                            points += r->score;
                            full += r->fullMarks;
                            any = true;
                        }
                    }
                    if (any) {
                        p.subjects[subject][period] = {points, full};
                    }
                }
            }
            pupils.push_back(std::move(p));
        }
    }
    return pupils;
}

class GradeOfForty : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::vector<tests::FullClassOptions> classes;
        for (size_t k = 0; k < kClassNames.size(); ++k) {
            tests::FullClassOptions options =
                k == 1 ? tests::AwkwardClass(3, 3, false, false) : tests::FullClassOptions{};
            options.pupils = kPupilsPerClass;
            options.seed += 40 + k;
            classes.push_back(options);
        }
        MakeGradeOpenOnFirst(classes);
    }
    static void TearDownTestSuite() {
        s_archives.clear();
        s_folder.reset();
    }
    // A plain grade of the third year: classes 1, 2, … of these sizes and 期区分 (and 欠席の扱い as asked, pupils 1
    // and 2 of each class joining in its last term when they are to), class 1 open with the others in its grade total.
    static void MakePlainGrade(const std::vector<std::pair<int, int>>& sizesAndDivisions,
                               bool absentCountsAsZero = false, bool lateJoiners = false) {
        std::vector<tests::FullClassOptions> classes;
        for (size_t k = 0; k < sizesAndDivisions.size(); ++k) {
            tests::FullClassOptions options;
            options.pupils = sizesAndDivisions[k].first;
            options.termDivision = sizesAndDivisions[k].second;
            options.absentCountsAsZero = absentCountsAsZero;
            options.absencePercent = absentCountsAsZero ? 10 : options.absencePercent;
            for (int pupil = 1; lateJoiners && pupil <= 2; ++pupil) {
                options.joined.push_back({pupil, {30, -1, 0}});
            }
            options.seed += 70 + k;
            classes.push_back(options);
        }
        MakeGradeOpenOnFirst(classes);
    }
    // Classes 1, 2, … of a grade made in a new data folder, class 1 open with the others in its grade total; a step
    // that fails leaves its error for each test to report.
    static void MakeGradeOpenOnFirst(const std::vector<tests::FullClassOptions>& classes) {
        s_folder = std::make_unique<tests::FullClassFolder>();
        if (!s_folder->ok()) {
            s_error = s_folder->lastError();
            return;
        }
        std::vector<std::pair<QString, QString>> others;
        for (size_t k = 0; k < classes.size(); ++k) {
            tests::FullClassOptions options = classes[k];
            options.className = kClassNames[k];
            const auto made = s_folder->MakeClass(options);
            if (!made) {
                s_error = s_folder->lastError();
                return;
            }
            s_archives.push_back(made->archive);
            if (k > 0) {
                others.emplace_back(kClassNames[k], made->archive);
            }
        }
        if (!s_folder->LinkGradeTotal(s_archives[0], kClassNames[0], others)) {
            s_error = s_folder->lastError();
        }
    }
    void SetUp() override {
        ASSERT_TRUE(s_error.isEmpty()) << s_error.toStdString();
        m_opened = OpenGradeTotalPage(s_archives[0]);
        ASSERT_NE(m_opened.settings, nullptr);
        platform::print::installPrinterSystem(&m_printers);
        m_pupils = handPupils(s_archives, m_periods);
        m_openClass.emplace(s_archives[0]);
    }
    void TearDown() override {
        CloseGradeTotalFrame(m_opened);
        platform::print::installPrinterSystem(nullptr);
    }

    screens::GradeTotalListScreen* open(int command) {
        app::CMenuPage* page = m_opened.frame->ShellState().mainMenu()->page(classcontext::MainMenuPage::GradeTotal);
        EXPECT_TRUE(page && tests::PressButton(*page, command));
        tests::SettleEvents();
        return dynamic_cast<screens::GradeTotalListScreen*>(m_opened.frame->ShellState().subScreen());
    }
    void press(platform::ui::Dialog& screen, int id) {
        ASSERT_TRUE(tests::PressButton(screen, id)) << id;
        tests::SettleEvents();
    }
    void keep(const QString& file, const QString& name) const {
        const QString kept = tests::testOutputFolder(kSuite) + u'/' + name;
        QFile::remove(kept);
        QFile::copy(file, kept);
    }
    // The screen's page, as wide and as long as the page's used cells.
    static std::vector<QStringList> shown(const screens::GradeTotalListScreen& screen) {
        std::vector<QStringList> rows;
        const reports::CReportPage* page = screen.definition()->book()->pageAt(0);
        for (int r = 0; r <= page->lastUsedRow; ++r) {
            QStringList row;
            for (int c = 0; c <= page->lastUsedColumn; ++c) {
                const reports::CReportCell* cell = page->cellAt(c, r);
                row << (cell ? cell->text : QString());
            }
            rows.push_back(row);
        }
        return rows;
    }
    // Prints through the preview; the printed file.
    QString print(screens::GradeTotalListScreen& screen, int button, const QString& stem) {
        press(screen, button);
        auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(m_opened.frame->mainView()->previewPanel());
        if (!preview || !QTest::qWaitFor([&] { return preview->isVisible(); }, 5000)) {
            ADD_FAILURE() << "no preview";
            return {};
        }
        const size_t before = m_printers.jobFiles().size();
        preview->OnPrint();
        preview->OnClose();
        tests::SettleEvents();
        if (m_printers.jobFiles().size() != before + 1) {
            ADD_FAILURE() << "nothing printed";
            return {};
        }
        keep(m_printers.jobFiles().back(), stem + u".pdf"_qs);
        return m_printers.jobFiles().back();
    }
    std::vector<QStringList> csv(screens::GradeTotalListScreen& screen, int button, const QString& stem) {
        const QString path = m_files.filePath(stem + u".csv"_qs);
        m_prompts.answerFile(path);
        press(screen, button);
        keep(path, stem + u".csv"_qs);
        return tests::readWithPythonCsv(path);
    }
    std::vector<QStringList> workbook(screens::GradeTotalListScreen& screen, int button, const QString& stem) {
        const QString path = m_files.filePath(stem + u".xls"_qs);
        m_prompts.answerFile(path);
        press(screen, button);
        keep(path, stem + u".xls"_qs);
        const QStringList sheets = tests::convertWithOffice(path, tests::kCsvPerSheetFilter, m_files.filePath(stem));
        EXPECT_EQ(sheets.size(), 1);
        return sheets.isEmpty() ? std::vector<QStringList>{} : tests::readWithPythonCsv(sheets.front());
    }
    // The code of a subject by the name the open class gives it; 0 for none.
    int subjectNamed(const QString& name) const {
        for (const int code : m_openClass->subjects()) {
            if (!name.isEmpty() && m_openClass->subjectName(code) == name) {
                return code;
            }
        }
        return 0;
    }
    // Names repeat in a grade: a pupil is his class and his number.
    const HandPupil* find(const QString& className, int number) const {
        for (const HandPupil& p : m_pupils) {
            if (p.className == className && p.number == number) {
                return &p;
            }
        }
        return nullptr;
    }

    // How many bits the denominator of the grade's exact yearly mean of its pupils' subject rates takes: how far
    // the sums a grade's figures are made of outgrow a machine word.
    size_t exactMeanBits() const {
        tests::Fraction sum;
        int pupils = 0;
        for (const HandPupil& p : m_pupils) {
            tests::Fraction own;
            int subjects = 0;
            for (const auto& [subject, periods] : p.subjects) {
                if (const auto year = periods.find(0); year != periods.end() && year->second.second > 0) {
                    own += tests::Fraction(year->second.first, year->second.second);
                    ++subjects;
                }
            }
            if (p.active && subjects > 0) {
                sum += own / subjects;
                ++pupils;
            }
        }
        return pupils > 0 ? (sum / pupils).DenominatorBits() : 0;
    }

    // The two lists against the second computation; `grade` names the grade in the figure table, `stem` the files
    // kept.
    void CheckPupilList(const QString& grade, const QString& stem);
    void CheckClassList(const QString& grade, const QString& stem);

    static inline std::unique_ptr<tests::FullClassFolder> s_folder;
    static inline std::vector<QString> s_archives;
    static inline QString s_error;

    tests::ScriptedPrompter m_prompts;
    QTemporaryDir m_printFolder;
    platform::print::PdfPrinterSystem m_printers{m_printFolder.path()};
    QTemporaryDir m_files;
    GradeTotalFrame m_opened;
    std::vector<HandPupil> m_pupils;
    std::vector<int> m_periods;                           // the class's terms, then the year
    std::optional<tests::TermResultsByHand> m_openClass;  // read once: the subjects' names
    bool m_figuresOnly = false;                           // the files and the paper are checked on the fixed grades
    bool m_csvOnly = false;                               // of the files, only the CSV
};

// Every pupil's rate of every subject and period, his 総合 and the grade's averages, against the second computation;
// the CSV and the workbook hold the screen's page, and the paper every pupil once. Every class's pupils have their
// figures under the open class's terms, whatever their own class's division.
void GradeOfForty::CheckPupilList(const QString& grade, const QString& stem) {
    screens::GradeTotalListScreen* screen = open(app::kGradePupilList);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->hasClasses());
    const std::vector<QStringList> page = shown(*screen);
    const int periods = static_cast<int>(m_periods.size());
    // The subjects in the lists' order, by the names over their groups (the first group is 総合).
    std::vector<int> subjects;
    for (qsizetype c = 4 + periods; c < page[3].size(); c += periods) {
        const int code = subjectNamed(page[3][c]);
        ASSERT_GT(code, 0) << "no subject named " << page[3][c].toStdString();
        subjects.push_back(code);
    }
    ASSERT_FALSE(subjects.empty()) << page[3].join(u'|').toStdString();
    const int groups = 1 + static_cast<int>(subjects.size());
    int active = 0;
    for (const HandPupil& p : m_pupils) {
        active += p.active ? 1 : 0;
    }

    // The pupil rows: from row 6 to the lower grade average.
    std::vector<const HandPupil*> listed;
    int compared = 0;
    QStringList differences;
    size_t r = 6;
    const std::vector<GradeRankEntry>& entries = screen->options().rankEntries;
    for (; r < page.size() && page[r].value(0) != u"学年平均"_qs; ++r) {
        const QStringList& row = page[r];
        ASSERT_LT(r - 6, entries.size());
        const GradeRankEntry& entry = entries[r - 6];
        ASSERT_LT(static_cast<size_t>(entry.classPosition), kClassNames.size());
        const HandPupil* p = find(kClassNames[static_cast<size_t>(entry.classPosition)], entry.attendanceNumber);
        ASSERT_NE(p, nullptr) << "row " << r << ": " << row.join(u'|').toStdString();
        EXPECT_EQ(row.value(1), p->name) << r;
        EXPECT_EQ(row.value(3), p->className) << r;
        listed.push_back(p);
        for (int g = 0; g < groups; ++g) {
            for (int t = 0; t < periods; ++t) {
                const int column = 4 + g * periods + t;
                const int period = m_periods[static_cast<size_t>(t)];
                const QString expected = g == 0 ? rateText(p->overall(subjects, period))
                                                : p->text(subjects[static_cast<size_t>(g - 1)], period);
                ++compared;
                if (row.value(column) != expected) {
                    differences << u"%1組 %2 [%3]: %4 by hand %5"_qs.arg(p->className, p->name)
                                       .arg(column)
                                       .arg(row.value(column), expected);
                }
                if (!expected.isEmpty()) {
                    const double v = row.value(column).toDouble();
                    EXPECT_TRUE(v >= 0 && v <= 100) << row.value(column).toStdString();
                }
            }
        }
    }
    ASSERT_LT(r, page.size());
    EXPECT_EQ(listed.size(), static_cast<size_t>(active)) << "every pupil of the three classes, none transferred out";
    EXPECT_EQ(std::set<const HandPupil*>(listed.begin(), listed.end()).size(), listed.size()) << "each once";

    // The grade averages, above and below the pupils. 総合's is the mean of the pupils' 総合; a subject's is each
    // class's own figure (its points over its full marks where it counts an absence as 0, else the mean of its
    // pupils' rates) weighted by the class's pupils who have a rate.
    for (int g = 0; g < groups; ++g) {
        for (int t = 0; t < periods; ++t) {
            const int period = m_periods[static_cast<size_t>(t)];
            double sum = 0;
            int count = 0;
            double low = 101;
            double high = -1;
            std::map<QString, ClassTally> classes;
            for (const HandPupil& p : m_pupils) {
                const double v =
                    g == 0 ? p.overall(subjects, period) : p.rate(subjects[static_cast<size_t>(g - 1)], period);
                if (p.active && v >= 0) {
                    sum += v;
                    ++count;
                    low = std::min(low, v);
                    high = std::max(high, v);
                    if (g > 0) {
                        const auto& [score, full] = p.subjects.at(subjects[static_cast<size_t>(g - 1)]).at(period);
                        classes[p.className].Add(v, score, full, p.absentAsZero);
                    }
                }
            }
            const QString expected = !count ? QString() : rateText(g == 0 ? sum / count : gradeFigure(classes));
            const int column = 4 + g * periods + t;
            for (const size_t row : {size_t(5), r}) {
                ++compared;
                if (page[row].value(column) != expected) {
                    differences << u"学年平均 row %1 [%2]: %3 by hand %4"_qs.arg(row).arg(column).arg(
                        page[row].value(column), expected);
                }
            }
            if (count) {
                const double shownAverage = page[5].value(column).toDouble();
                EXPECT_TRUE(shownAverage >= std::floor(low * 10) / 10 && shownAverage <= std::ceil(high * 10) / 10)
                    << column << ": " << shownAverage << " outside " << low << "-" << high;
            }
        }
    }
    tests::CountFigures(tests::kFigureSuite, u"学年集計 児童一覧 (screen)"_qs, grade, compared,
                        static_cast<int>(differences.size()));
    std::cout << "pupil list: " << compared << " figures compared, " << differences.size() << " differences ("
              << listed.size() << " pupils, " << active << " active)\n";
    EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
    if (m_figuresOnly) {
        return;
    }

    const std::vector<QStringList> file = csv(*screen, screens::pupillist::kCsvButton, stem);
    ASSERT_GE(file.size(), r + 1);
    // A row's empty cells at its end say nothing (the order line, floating over the sheets, keeps none).
    const auto filled = [](QStringList cells) {
        while (!cells.isEmpty() && cells.back().isEmpty()) {
            cells.removeLast();
        }
        return cells;
    };
    for (size_t row = 0; row <= r; ++row) {
        EXPECT_EQ(filled(file[row].mid(0, page[row].size())), filled(page[row]))
            << "the CSV holds the screen's page, row " << row;
    }
    if (m_csvOnly) {
        return;
    }
    const std::vector<QStringList> sheet = workbook(*screen, screens::pupillist::kWorkbookButton, stem);
    ASSERT_GE(sheet.size(), r + 1);
    for (size_t row = 5; row <= r; ++row) {
        for (qsizetype c = 0; c < page[row].size(); ++c) {
            const QString want = page[row][c];
            const QString got = sheet[row].value(c);
            if (!want.isEmpty() && want != got && want.toDouble() != got.toDouble()) {
                ADD_FAILURE() << "workbook row " << row << " column " << c << ": " << got.toStdString() << " shown "
                              << want.toStdString();
            }
        }
    }

    const QString pdf = print(*screen, screens::pupillist::kPreviewButton, stem);
    const QString printed = squeezed(tests::pdfText(pdf));
    // Each pupil's figures of each group stand on paper as on the screen, left to right, and so do the grade's.
    for (size_t row = 5; row <= r; ++row) {
        for (int g = 0; g < groups; ++g) {
            const QString figures = squeezed(page[row].mid(4 + g * periods, periods).join(QString()));
            EXPECT_TRUE(printed.contains(figures))
                << "row " << row << " group " << g << ": " << figures.toStdString() << " not on paper";
        }
    }
    for (const HandPupil* p : listed) {
        const qsizetype times = printed.count(squeezed(p->name));
        const auto sameName =
            std::count_if(listed.begin(), listed.end(), [&](const HandPupil* o) { return o->name == p->name; });
        EXPECT_EQ(times, sameName) << p->name.toStdString() << " printed " << times << " times";
    }
}

// Each class's line per term and the year: every viewpoint's class rate and the 学級平均, the class's figure by its
// own 欠席の扱い, cut to a whole number; the grade's line the classes' figures weighted by their pupils. Every column
// a class's data fill is filled for every class, in each of the open class's terms; the paper shows the same.
void GradeOfForty::CheckClassList(const QString& grade, const QString& stem) {
    screens::GradeTotalListScreen* screen = open(app::kGradeClassList);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->hasClasses());
    const std::vector<QStringList> page = shown(*screen);
    ASSERT_GT(page.size(), 5u);
    const int periods = static_cast<int>(m_periods.size());

    const std::vector<tests::TermResultsByHand> hands = gradeHands(s_archives);
    // The columns: subject and viewpoint (0 the 学級平均).
    struct Column {
        int column;
        int subject;
        int viewpoint;
    };
    std::vector<Column> columns;
    int subject = 0;
    for (qsizetype c = 2; c < page[2].size(); ++c) {
        if (const int named = subjectNamed(page[2][c]); named > 0) {
            subject = named;
        }
        const QString label = page[3][c].isEmpty() ? page[4][c] : page[3][c];
        if (label == u"学級平均"_qs) {
            columns.push_back({static_cast<int>(c), subject, 0});
            continue;
        }
        for (const auto& [code, viewpoint] : hands[0].Viewpoints(subject)) {
            if (viewpoint == label) {
                columns.push_back({static_cast<int>(c), subject, code});
            }
        }
    }
    std::set<int> listedSubjects;
    for (const Column& col : columns) {
        listedSubjects.insert(col.subject);
    }
    ASSERT_GE(listedSubjects.size(), 2u) << page[2].join(u'|').toStdString();
    ASSERT_GT(columns.size(), 2 * listedSubjects.size()) << page[3].join(u'|').toStdString();

    // A figure by hand, of a class (its index) or of the whole grade (-1): a class's by its own rule (ClassTally; the
    // attitude's the mean of the pupils' rates), the grade's each class's weighted by its pupils with a rate; -1 none.
    const auto meanRate = [&](int k, const Column& col, int period) {
        std::map<QString, ClassTally> classes;
        for (const HandPupil& p : m_pupils) {
            if ((k >= 0 && p.className != kClassNames[static_cast<size_t>(k)]) || !p.active) {
                continue;
            }
            const size_t own = static_cast<size_t>(std::find(kClassNames.begin(), kClassNames.end(), p.className) -
                                                   kClassNames.begin());
            if (col.viewpoint == 0) {
                if (const double r = p.rate(col.subject, period); r >= 0) {
                    const auto& [points, fullMarks] = p.subjects.at(col.subject).at(period);
                    classes[p.className].Add(r, points, fullMarks, p.absentAsZero);
                }
            } else if (const auto v = hands[own].Result(p.id, col.subject, col.viewpoint, period); v && v->score >= 0) {
                if (col.viewpoint == hands[own].AttitudeViewpoint(col.subject)) {
                    if (v->rate >= 0) {
                        classes[p.className].Add(v->rate, 0, 0, p.absentAsZero);
                    }
                } else if (v->fullMarks > 0) {
                    classes[p.className].Add(100.0 * v->score / v->fullMarks, v->score, v->fullMarks, p.absentAsZero);
                }
            }
        }
        return gradeFigure(classes);
    };
    const auto classRate = [&](size_t k, const Column& col, int period) {
        return meanRate(static_cast<int>(k), col, period);
    };
    const auto wholeText = [](double rate) {
        return rate < 0 ? u"-"_qs : QString::number(int(std::trunc(rate + 1e-9)));
    };

    int compared = 0;
    QStringList differences;
    const int blockRows = 2 * periods;
    for (size_t k = 0; k < s_archives.size(); ++k) {
        const size_t first = 5 + k * static_cast<size_t>(blockRows);
        ASSERT_LT(first, page.size());
        EXPECT_EQ(page[first].value(0), u"%1年　%2組"_qs.arg(hands[0].grade()).arg(kClassNames[k]));
        for (int t = 0; t < periods; ++t) {
            const size_t rateRow = first + 2 * static_cast<size_t>(t);
            for (const Column& col : columns) {
                const QString expected = wholeText(classRate(k, col, m_periods[static_cast<size_t>(t)]));
                ++compared;
                if (page[rateRow].value(col.column) != expected) {
                    differences << u"%1組 period %2 subject %3 viewpoint %4: %5 by hand %6"_qs.arg(kClassNames[k])
                                       .arg(m_periods[static_cast<size_t>(t)])
                                       .arg(col.subject)
                                       .arg(col.viewpoint)
                                       .arg(page[rateRow].value(col.column), expected);
                }
            }
        }
    }
    // Every mark reads as the legend over the list says, whichever class's levels and thresholds are its own: 国語's
    // year 学級平均 of each class gets the letter the legend gives its printed rate, and no letter lies beyond the
    // legend's levels.
    QString legend;
    for (const QStringList& row : page) {
        for (const QString& cell : row) {
            legend = cell.startsWith(u"【評価設定"_qs) ? cell : legend;
        }
    }
    std::vector<std::pair<QChar, int>> minimums;
    for (const QRegularExpressionMatch& m : QRegularExpression(u"([A-E])=(\\d+)%"_qs).globalMatch(legend)) {
        minimums.emplace_back(m.captured(1).front(), m.captured(2).toInt());
    }
    ASSERT_TRUE(minimums.size() == 2 || minimums.size() == 4) << legend.toStdString();
    const QChar lowest = QChar(u'A' + static_cast<char16_t>(minimums.size()));
    const auto legendMark = [&](int rate) {
        for (const auto& [letter, minimum] : minimums) {
            if (rate >= minimum) {
                return QString(letter);
            }
        }
        return QString(lowest);
    };
    const auto language = std::find_if(columns.begin(), columns.end(),
                                       [](const Column& col) { return col.subject == 10 && col.viewpoint == 0; });
    for (size_t k = 0; k < s_archives.size(); ++k) {
        const size_t first = 5 + k * static_cast<size_t>(blockRows);
        for (int t = 0; t < periods; ++t) {
            const size_t markRow = first + 2 * static_cast<size_t>(t) + 1;
            for (const Column& col : columns) {
                const QString mark = page[markRow].value(col.column);
                ++compared;
                if (mark.size() == 1 && mark.front() > lowest && mark.front() <= u'E') {
                    differences << u"%1組 period %2 column %3: %4 under %5"_qs.arg(kClassNames[k])
                                       .arg(m_periods[static_cast<size_t>(t)])
                                       .arg(col.column)
                                       .arg(mark, legend);
                }
            }
        }
        const size_t yearRow = first + 2 * static_cast<size_t>(periods - 1);
        bool printed = false;
        if (language != columns.end() && (page[yearRow].value(language->column).toInt(&printed), printed)) {
            const QString rate = page[yearRow].value(language->column);
            ++compared;
            if (page[yearRow + 1].value(language->column) != legendMark(rate.toInt())) {
                differences << u"%1組 国語 年間 %2: %3 where the legend %4 gives %5"_qs.arg(kClassNames[k])
                                   .arg(rate, page[yearRow + 1].value(language->column), legend,
                                        legendMark(rate.toInt()));
            }
        }
    }

    // The grade's line: the classes' yearly figures weighted by their pupils, cut once, as the pupil list's 学年平均.
    const size_t gradeRow = 5 + s_archives.size() * static_cast<size_t>(blockRows);
    ASSERT_LT(gradeRow, page.size());
    EXPECT_EQ(page[gradeRow].value(0), u"学年平均"_qs);
    for (const Column& col : columns) {
        const QString expected = wholeText(meanRate(-1, col, 0));
        ++compared;
        if (page[gradeRow].value(col.column) != expected) {
            differences << u"学年平均 subject %1 viewpoint %2: %3 by hand %4"_qs.arg(col.subject)
                               .arg(col.viewpoint)
                               .arg(page[gradeRow].value(col.column), expected);
        }
    }
    tests::CountFigures(tests::kFigureSuite, u"学年集計 学級一覧 (screen)"_qs, grade, compared,
                        static_cast<int>(differences.size()));
    std::cout << "class list: " << compared << " figures compared, " << differences.size() << " differences\n";
    EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
    if (m_figuresOnly) {
        return;
    }

    const std::vector<QStringList> file = csv(*screen, screens::classlist::kCsvButton, stem);
    ASSERT_GE(file.size(), gradeRow + 2);
    for (size_t row = 0; row < gradeRow + 2; ++row) {
        EXPECT_EQ(file[row].mid(0, page[row].size()), page[row]) << "the CSV holds the screen's page, row " << row;
    }
    if (m_csvOnly) {
        return;
    }
    const std::vector<QStringList> sheet = workbook(*screen, screens::classlist::kWorkbookButton, stem);
    ASSERT_GE(sheet.size(), gradeRow + 2);
    for (size_t row = 5; row < gradeRow + 2; ++row) {
        EXPECT_EQ(sheet[row].mid(0, page[row].size()), page[row])
            << "the workbook holds the screen's page, row " << row;
    }
    const QString printed = tests::pdfText(print(*screen, screens::classlist::kPreviewButton, stem));
    for (size_t k = 0; k < s_archives.size(); ++k) {
        EXPECT_TRUE(printed.contains(u"%1組"_qs.arg(kClassNames[k]))) << kClassNames[k].toStdString();
    }
    // Every class's rates and marks of each subject stand on paper as on the screen, left to right, term by term.
    const QString squeezedPaper = squeezed(printed);
    for (size_t row = 5; row < gradeRow + 2; ++row) {
        for (size_t first = 0; first < columns.size();) {
            size_t end = first;
            while (end < columns.size() && columns[end].subject == columns[first].subject) {
                ++end;
            }
            const QString figures = page[row]
                                        .mid(columns[first].column, columns[end - 1].column - columns[first].column + 1)
                                        .join(QString());
            EXPECT_TRUE(squeezedPaper.contains(squeezed(figures)))
                << "row " << row << " subject " << columns[first].subject << ": " << figures.toStdString();
            first = end;
        }
    }
}

TEST_F(GradeOfForty, ThePupilListsFiguresAreThePupilsOwn) {
    CheckPupilList(u"3年 3×40"_qs, u"grade40_pupils"_qs);
}
TEST_F(GradeOfForty, TheClassListsFiguresAreTheClassesOwn) {
    CheckClassList(u"3年 3×40"_qs, u"grade40_classes"_qs);
}

// Classes of one grade set to different term divisions: a unit carries its term of both, and the grade total places
// every class's units in the open class's terms, so a class of 前期 and 後期 has its figures under the open class's
// 1, 2 and 3 (and a class of three terms under 前期 and 後期), and every term's grade figure is every class's.
class MixedDivisionGrade : public GradeOfForty {
protected:
    // Every class has pupils with a figure in each of the open class's terms.
    void ExpectEveryClassInEveryTerm() const {
        for (const QString& className : kClassNames) {
            for (const int period : m_periods) {
                const bool some = std::any_of(m_pupils.begin(), m_pupils.end(), [&](const HandPupil& p) {
                    return p.active && p.className == className &&
                           std::any_of(p.subjects.begin(), p.subjects.end(),
                                       [&](const auto& subject) { return subject.second.count(period) > 0; });
                });
                const bool inGrade = std::any_of(m_pupils.begin(), m_pupils.end(),
                                                 [&](const HandPupil& p) { return p.className == className; });
                EXPECT_TRUE(some || !inGrade) << className.toStdString() << "組 has no figure in period " << period;
            }
        }
    }
};
class ThreeTermGradeWithAHalvesClass : public MixedDivisionGrade {
protected:
    static void SetUpTestSuite() { MakePlainGrade({{6, 3}, {5, 2}, {7, 3}}); }
};
class HalvesGradeWithAThreeTermClass : public MixedDivisionGrade {
protected:
    static void SetUpTestSuite() { MakePlainGrade({{6, 2}, {5, 3}}); }
};

// A grade whose every class counts an absence as 0, with pupils who joined late and so were rated on fewer full
// marks: the grade's figures are all its points over all its full marks, as each class takes its own.
class GradeCountingAbsencesAsZero : public GradeOfForty {
protected:
    static void SetUpTestSuite() { MakePlainGrade({{9, 3}, {7, 3}, {8, 3}}, true, true); }
    void SetUp() override {
        m_figuresOnly = true;
        GradeOfForty::SetUp();
    }
};

TEST_F(GradeCountingAbsencesAsZero, TheGradesFiguresAreItsPointsOverItsFullMarks) {
    CheckPupilList(u"3年 欠席0点"_qs, u"absent0_pupils"_qs);
    CheckClassList(u"3年 欠席0点"_qs, u"absent0_classes"_qs);
}

// Grades of two classes that both count an absence as 0 and differ in how they weigh their units or how far they
// have scored their tests: the grade's figure is each class's own weighted by its pupils, so the weights and the
// tests still to score move the grade no further than they move the class's own figure.
struct ApartGrade {
    const char* name;
    int secondPupils;
    int secondWeight;   // of every 国語 and 算数 unit of class 2
    bool secondBehind;  // class 2's first two 国語 and 算数 tests of term 2 evaluated, not yet scored
};

void PrintTo(const ApartGrade& grade, std::ostream* os) {
    *os << grade.name;
}

class GradeOfClassesApart : public GradeOfForty, public testing::WithParamInterface<ApartGrade> {
protected:
    static void SetUpTestSuite() {}
    void SetUp() override {
        s_archives.clear();
        s_error.clear();
        const ApartGrade& grade = GetParam();
        std::vector<tests::FullClassOptions> classes(2);
        for (size_t k = 0; k < classes.size(); ++k) {
            classes[k].pupils = k == 0 ? 10 : grade.secondPupils;
            classes[k].absentCountsAsZero = true;
            classes[k].absencePercent = 10;
            classes[k].seed += 90 + k;
        }
        for (const int subject : {10, 30}) {
            for (int term = 0; term < 3 && grade.secondWeight != 100; ++term) {
                classes[1].termWeights.push_back({{subject, term}, grade.secondWeight});
            }
            if (grade.secondBehind) {
                classes[1].evaluatedOnly.push_back({subject, 1, 0});
                classes[1].evaluatedOnly.push_back({subject, 1, 1});
            }
        }
        MakeGradeOpenOnFirst(classes);
        m_figuresOnly = true;
        GradeOfForty::SetUp();
    }
};

TEST_P(GradeOfClassesApart, TheGradesFiguresAreTheClassesOwnWeightedByTheirPupils) {
    const QString grade = u"3年 欠席0点 %1"_qs.arg(QString::fromUtf8(GetParam().name));
    CheckPupilList(grade, u"apart_pupils"_qs);
    CheckClassList(grade, u"apart_classes"_qs);
}

INSTANTIATE_TEST_SUITE_P(Cases, GradeOfClassesApart,
                         testing::Values(ApartGrade{"TenAndTenTheSecondAt50", 10, 50, false},
                                         ApartGrade{"TenAndOneTheSecondAt200", 1, 200, false},
                                         ApartGrade{"TenAndTenTheSecondBehind", 10, 100, true}),
                         [](const testing::TestParamInfo<ApartGrade>& info) { return std::string(info.param.name); });

// A grade as a teacher has it in the middle of the year: three classes of 45, about one pupil's unit in twenty
// missed through absence and one test part in thirty-odd not yet entered, so the pupils' full marks differ pupil by
// pupil and the grade's exact means of their rates run to hundreds of bits. Both ways of counting an absence; the
// CSV holds the screen's figures.
class GradeOfFortyFiveWithGaps : public GradeOfForty, public testing::WithParamInterface<bool> {
protected:
    static void SetUpTestSuite() {}
    void SetUp() override {
        s_archives.clear();
        s_error.clear();
        std::vector<tests::FullClassOptions> classes(kClassNames.size());
        for (size_t k = 0; k < classes.size(); ++k) {
            classes[k].grade = 4;
            classes[k].pupils = 45;
            classes[k].absencePercent = 5;
            classes[k].missingScorePercent = 3;
            classes[k].absentCountsAsZero = GetParam();
            classes[k].seed += 549 + k;
        }
        MakeGradeOpenOnFirst(classes);
        m_csvOnly = true;
        GradeOfForty::SetUp();
    }
};

TEST_P(GradeOfFortyFiveWithGaps, BothListsGradeFiguresAreThePupilsAndClassesOwn) {
    // Counting absences as 0 gives every pupil the class's full marks; leaving them out spreads them.
    EXPECT_TRUE(GetParam() || exactMeanBits() > 120) << exactMeanBits() << " bits: the full marks spread too little";
    const QString grade = GetParam() ? u"3年 3×45 欠席0点"_qs : u"3年 3×45"_qs;
    CheckPupilList(grade, GetParam() ? u"gaps45_absent0_pupils"_qs : u"gaps45_pupils"_qs);
    CheckClassList(grade, GetParam() ? u"gaps45_absent0_classes"_qs : u"gaps45_classes"_qs);
}

INSTANTIATE_TEST_SUITE_P(Absences, GradeOfFortyFiveWithGaps, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "CountedAsZero" : "LeftOut");
                         });

TEST_F(ThreeTermGradeWithAHalvesClass, EveryClassIsTalliedInTheOpenClasssTerms) {
    ExpectEveryClassInEveryTerm();
    CheckPupilList(u"3年 3期と前後期"_qs, u"mixed3_pupils"_qs);
    CheckClassList(u"3年 3期と前後期"_qs, u"mixed3_classes"_qs);
}
TEST_F(HalvesGradeWithAThreeTermClass, EveryClassIsTalliedInTheOpenClasssTerms) {
    ExpectEveryClassInEveryTerm();
    CheckPupilList(u"3年 前後期と3期"_qs, u"mixed2_pupils"_qs);
    CheckClassList(u"3年 前後期と3期"_qs, u"mixed2_classes"_qs);
}

// Grades drawn from the figure seeds: three classes set differently (欠席の扱い on and off, three and five levels),
// every shape of data the generator makes, grades 1 to 6 with their own subjects. Each list's figures against the
// second computation, each class by its own settings.
class GeneratedGradeTotals : public GradeOfForty, public testing::WithParamInterface<quint64> {
protected:
    void SetUp() override {
        s_archives.clear();
        s_folder = std::make_unique<tests::FullClassFolder>();
        ASSERT_TRUE(s_folder->ok()) << s_folder->lastError().toStdString();
        const auto made = s_folder->MakeGrade(tests::GeneratedGrade(GetParam()));
        ASSERT_TRUE(made && made->size() == kClassNames.size()) << s_folder->lastError().toStdString();
        for (const tests::FullClassContents& c : *made) {
            s_archives.push_back(c.archive);
        }
        m_figuresOnly = true;
        GradeOfForty::SetUp();
    }
};

TEST_P(GeneratedGradeTotals, BothListsFiguresAreThePupilsAndClassesOwn) {
    EXPECT_GT(exactMeanBits(), 64u) << "the pupils' full marks spread too little to outgrow a machine word";
    const QString grade = u"生成 %1"_qs.arg(GetParam());
    CheckPupilList(grade, u"generated_pupils"_qs);
    CheckClassList(grade, u"generated_classes"_qs);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedGradeTotals, testing::ValuesIn(tests::FigureSeeds()),
                         [](const testing::TestParamInfo<quint64>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

// A fifth grade of two terms, five levels and 言語 merged, in classes of 45 and 50: six groups of three columns are
// wider than a sheet. Every pupil is on paper once, and with him, on a sheet of its own, his 英語.
class FifthGradeOfNinetyFive : public GradeOfForty {
protected:
    static void SetUpTestSuite() {
        std::vector<tests::FullClassOptions> classes;
        for (const int size : {45, 50}) {
            tests::FullClassOptions options;
            options.grade = 5;
            options.pupils = size;
            options.termDivision = 2;
            options.evaluationLevels = 5;
            options.languageMerged = true;
            options.seed += 50 + classes.size();
            classes.push_back(options);
        }
        MakeGradeOpenOnFirst(classes);
    }
};

TEST_F(FifthGradeOfNinetyFive, EveryPupilAndEveryGroupIsOnPaper) {
    screens::GradeTotalListScreen* screen = open(app::kGradePupilList);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->hasClasses());
    const std::vector<QStringList> page = shown(*screen);
    ASSERT_GT(page.size(), 6u);
    const qsizetype english = page[3].indexOf(u"英語"_qs);
    ASSERT_GT(english, 0) << page[3].join(u'|').toStdString();
    EXPECT_EQ(page[3].value(english + 3), QString()) << "three columns a group";
    size_t last = 6;
    while (last < page.size() && page[last].value(0) != u"学年平均"_qs) {
        ++last;
    }
    EXPECT_EQ(last - 6, 95u);

    // The preview's print modes, each printed: the list's own (the preview opens on it), fitted to the width, to
    // the height, at actual size.
    const std::vector<std::pair<const char*, int>> modes = {{"opened", -1},
                                                            {"width", reports::preview::kFitWidth},
                                                            {"height", reports::preview::kFitHeight},
                                                            {"actual-size", reports::preview::kActualSize}};
    for (const auto& [name, mode] : modes) {
        SCOPED_TRACE(name);
        press(*screen, screens::pupillist::kPreviewButton);
        auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(m_opened.frame->mainView()->previewPanel());
        ASSERT_TRUE(preview && QTest::qWaitFor([&] { return preview->isVisible(); }, 5000));
        if (mode >= 0) {
            auto* combo = preview->itemAs<QComboBox>(reports::preview::kPrintModeCombo);
            ASSERT_NE(combo, nullptr);
            combo->setCurrentIndex(mode);
            preview->notifyCommand(reports::preview::kPrintModeCombo, platform::ui::CBN_EX_SELCHANGE);
        }
        for (const int timer :
             {reports::preview::kPreviewZoomTimer, reports::preview::kPrintZoomTimer, reports::preview::kSheetTimer}) {
            (void)QTest::qWaitFor([&] { return !preview->isTimerActive(timer); }, 5000);
        }
        const size_t before = m_printers.jobFiles().size();
        preview->OnPrint();
        preview->OnClose();
        tests::SettleEvents();
        ASSERT_EQ(m_printers.jobFiles().size(), before + 1) << "nothing printed";
        const QString pdf = m_printers.jobFiles().back();
        keep(pdf, u"grade5_pupils_%1.pdf"_qs.arg(QString::fromUtf8(name)));
        const QString printed = squeezed(tests::pdfText(pdf));
        // Every pupil is on every sheet across once, and his 英語 is on paper.
        int across = -1;
        for (size_t r = 6; r < last; ++r) {
            const QStringList& row = page[r];
            const QString englishFigures = squeezed(row.mid(english, 3).join(QString()));
            EXPECT_TRUE(printed.contains(englishFigures))
                << row.value(1).toStdString() << "'s 英語 " << englishFigures.toStdString() << " not on paper";
            const auto sameName = std::count_if(page.begin() + 6, page.begin() + static_cast<qsizetype>(last),
                                                [&](const QStringList& o) { return o.value(1) == row.value(1); });
            const qsizetype times = printed.count(squeezed(row.value(1)));
            EXPECT_EQ(times % sameName, 0) << row.value(1).toStdString();
            if (across < 0) {
                across = static_cast<int>(times / sameName);
                EXPECT_GE(across, 1);
            }
            EXPECT_EQ(times, across * sameName) << row.value(1).toStdString() << ": once on each sheet across";
        }
    }
}

}  // namespace grade40
}  // namespace totals
