// The class reports of a class that evaluated a unit's attitude before scoring its test, opened in the program's
// main frame as a teacher opens them, with absent pupils counted as 0 points and left out. The attitude marks are
// saved as the attitude screen saves them, which marks the unit as evaluated; what the sheets then show is worked out
// a second time below from the tally rules alone: the unit counts for the attitude and adds nothing to the scores.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "classcontext/CClassContext.h"
#include "common/RunMode.h"
#include "evaluation/CDbEvaluationSetting.h"
#include "platform/ui/ControlClasses.h"
#include "program/ProgramScreens.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportCell.h"
#include "reports/book/CReportPage.h"
#include "reports/book/ReportSource.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/definitions/CReportClsPoint.h"
#include "reports/class/definitions/CReportClsPointTable.h"
#include "reports/class/definitions/CReportClsScore.h"
#include "reports/class/screens/CClsRepPoint.h"
#include "reports/class/screens/CClsRepPointTable.h"
#include "reports/class/screens/CClsRepScore.h"
#include "reports/class/screens/CClsRepUnit.h"
#include "reports/class/screens/ClsRepPointIds.h"
#include "reports/class/screens/GradeListIds.h"
#include "reports/class/screens/ScoreListScreenIds.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/reports/engine/ReportFixture.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/OfficeConversion.h"
#include "tests/support/OpenScreenInFrame.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestOutput.h"
#include "totals/CReportSclYearTtlClassLst.h"
#include "totals/GradeTotalListOptions.h"

#include <QComboBox>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include <gtest/gtest.h>

namespace tests {
namespace evaluatedunit {
namespace {

using namespace reports::classscreens;
using namespace reports::classscreens::clspoint;
using reports::CReportPage;

const QString kSuite = u"class_reports"_qs;
const QString kMarks = u"<R_学級集計得点表示><A>◎</A><B>○</B><C>△</C><D>▲</D><E>×</E></R_学級集計得点表示>\n"_qs;
constexpr int kArithmetic = 30;
constexpr int kKnowledge = 302;
constexpr int kAttitude = 301;
// The term-end thresholds of 算数 and its viewpoints in the first term (A, B; C and D 0: a class of three steps).
constexpr int kThresholdA = 80;
constexpr int kThresholdB = 60;
const QString kLevelMarks[] = {u"◎"_qs, u"○"_qs, u"△"_qs};

// ---- the class, as the teacher keeps it: 算数 in the first term, every test on 知識

struct HandPart {
    QString unit;
    int rank;
    int fullMarks;
};
struct HandUnit {
    QString code;
    bool scored;  // the test has scores; U30-3 is only evaluated
};
const HandUnit kUnits[] = {{u"U30-1"_qs, true}, {u"U30-2"_qs, true}, {u"U30-3"_qs, false}};
const HandPart kParts[] = {{u"U30-1"_qs, 1, 20}, {u"U30-1"_qs, 2, 30}, {u"U30-2"_qs, 1, 50}, {u"U30-3"_qs, 1, 100}};

struct HandPupil {
    int id;
    int number;
    QString name;
    std::map<std::pair<QString, int>, int> points;  // by unit and part
    std::set<QString> absent;
    QString attitudeU1;  // the overall attitude marks of U30-1 (stored) and U30-3 (saved by the test)
    QString attitudeU3;
};
// Listed pupils, in attendance order. 上野 missed U30-2 and part 2 of U30-1; 石田 (number 2) moved away.
const std::vector<HandPupil> kPupils = {
    {0,
     1,
     u"青木 一郎"_qs,
     {{{u"U30-1"_qs, 1}, 16}, {{u"U30-1"_qs, 2}, 24}, {{u"U30-2"_qs, 1}, 40}},
     {},
     u"A"_qs,
     u"A"_qs},
    {2, 3, u"上野 次郎"_qs, {{{u"U30-1"_qs, 1}, 10}}, {u"U30-2"_qs}, u"B"_qs, u"B"_qs},
    {4, 5, u"木村 四郎"_qs, {{{u"U30-1"_qs, 1}, 20}, {{u"U30-1"_qs, 2}, 28}, {{u"U30-2"_qs, 1}, 47}}, {}, {}, u"A"_qs},
};

// The tests' first term: 1学期 of three terms, 前期 of two halves.
int firstTermOf(int termDivision) {
    return termDivision == 3 ? 1 : 4;
}

FixtureClassOptions evaluatedUnitClass(int termDivision) {
    FixtureClassOptions o;
    o.className = u"2"_qs;
    o.termDivision = termDivision;
    const int first = firstTermOf(termDivision);
    o.unitsMarkedEntered = true;
    o.rosterRows = PupilRow(0, 1, u"1"_qs, u"青木 一郎"_qs, false) + PupilRow(1, 2, u"3"_qs, u"石田 花子"_qs, true) +
                   PupilRow(2, 3, u"2"_qs, u"上野 次郎"_qs, false) + PupilRow(4, 5, u"4"_qs, u"木村 四郎"_qs, false);
    // U30-3 is new: neither scored nor evaluated yet.
    o.extraUnitRows = UnitRow(u"U30-3"_qs, kArithmetic, 3, 1, 4, false);
    for (const HandPart& p : kParts) {
        o.extraCriteriaRows += CriteriaRow(p.unit, kKnowledge, p.rank, u"知識"_qs, kArithmetic, p.fullMarks);
    }
    o.extraCriteriaRows += CriteriaRow(u"U30-3"_qs, kAttitude, 2, u"関意態"_qs, kArithmetic, 50);
    o.extraViewpointKindRows = ViewpointKindRow(kKnowledge, u"知識"_qs, kArithmetic);
    o.termViewpointRows = TermViewpointRow(first, kArithmetic, kKnowledge) +
                          TermViewpointRow(0, kArithmetic, kKnowledge) +
                          TermViewpointRow(first, kArithmetic, kAttitude) + TermViewpointRow(0, kArithmetic, kAttitude);
    o.termSubjectRows = TermSubjectRow(first, kArithmetic) + TermSubjectRow(0, kArithmetic);
    o.unitScoreRows = ScoreRow(1, u"U30-1"_qs, kKnowledge, 1, 20, kArithmetic) +
                      ScoreRow(2, u"U30-2"_qs, kKnowledge, 1, -1, kArithmetic);
    QString absences;
    for (const HandPupil& p : kPupils) {
        for (const auto& [part, points] : p.points) {
            o.unitScoreRows += ScoreRow(p.id, part.first, kKnowledge, part.second, points, kArithmetic);
        }
        for (const QString& unit : p.absent) {
            absences += AbsenceRow(p.id, unit, kArithmetic);
        }
        if (!p.attitudeU1.isEmpty()) {
            o.overallRows += OverallRow(p.id, u"U30-1"_qs, p.attitudeU1);
        }
    }
    o.absenceRows = absences;
    o.gradeTotalRows = GradeTotalRow(u"2"_qs, 1, true, {});
    o.extraTables += FixtureTable(u"学級集計得点表示"_qs, kMarks);
    return o;
}

// ---- the second computation, from the tally rules

bool scored(const QString& unit) {
    return std::any_of(std::begin(kUnits), std::end(kUnits),
                       [&](const HandUnit& u) { return u.code == unit && u.scored; });
}
int unitFullMarks(const QString& unit) {
    int sum = 0;
    for (const HandPart& p : kParts) {
        sum += p.unit == unit ? p.fullMarks : 0;
    }
    return sum;
}
int levelOf(double rate) {
    return rate >= kThresholdA ? 0 : rate >= kThresholdB ? 1 : 2;
}
QString levelMark(double rate) {
    return kLevelMarks[levelOf(rate)];
}
QString whole(double value) {
    return QString::number(static_cast<int>(std::floor(value)));
}

// A pupil's points and full marks over the scored tests: with absent pupils counted as 0 points every scored test
// brings its full marks, otherwise only the parts the pupil was given points in. No points, no score.
struct HandSum {
    int points = -1;
    int fullMarks = 0;
    double rate() const { return fullMarks > 0 ? points * 100.0 / fullMarks : 0.0; }
};
HandSum pupilSum(const HandPupil& p, bool absentAsZero) {
    HandSum s;
    for (const HandPart& part : kParts) {
        if (!scored(part.unit)) {
            continue;
        }
        const auto given = p.points.find({part.unit, part.rank});
        if (given != p.points.end()) {
            s.points = std::max(s.points, 0) + given->second;
        }
        if (given != p.points.end() || absentAsZero) {
            s.fullMarks += part.fullMarks;
        }
    }
    return s;
}
// The points of a unit, or none.
std::optional<int> unitPoints(const HandPupil& p, const QString& unit) {
    std::optional<int> sum;
    for (const auto& [part, points] : p.points) {
        if (part.first == unit) {
            sum = sum.value_or(0) + points;
        }
    }
    return sum;
}

// The class: the pupils with a value, and with absent pupils counted as 0 points those absent from a scored test.
struct HandClass {
    double mean = 0.0;
    double percentage = 0.0;
};
HandClass classOf(bool absentAsZero) {
    int counted = 0;
    double points = 0.0;
    double rates = 0.0;
    int fullMarks = 0;
    for (const HandPupil& p : kPupils) {
        const HandSum s = pupilSum(p, absentAsZero);
        const bool absent = std::any_of(p.absent.begin(), p.absent.end(), [](const QString& u) { return scored(u); });
        if (s.points >= 0) {
            ++counted;
            points += s.points;
            rates += s.rate();
            fullMarks = s.fullMarks;
        } else if (absentAsZero && absent) {
            ++counted;
        }
    }
    const double mean = points / counted;
    return {mean, absentAsZero ? mean * 100.0 / fullMarks : rates / counted};
}
// A unit's class average: the pupils with points in it, and those absent from it when they count as 0 points.
QString unitAverage(const QString& unit, bool absentAsZero) {
    int counted = 0;
    int points = 0;
    for (const HandPupil& p : kPupils) {
        if (const std::optional<int> given = unitPoints(p, unit)) {
            ++counted;
            points += *given;
        } else if (absentAsZero && p.absent.count(unit)) {
            ++counted;
        }
    }
    return counted == 0 ? QString() : whole(static_cast<double>(points) / counted);
}

// The rows of 観点別得点集計表 for the first term from its third column on: full marks, the pupils, the class; the
// only viewpoint 知識 has a column per scored test.
struct HandSheet {
    QStringList fullMarks;
    std::vector<QStringList> pupils;
    QStringList classRow;
    QString footer;
};
HandSheet viewpointSheet(bool absentAsZero) {
    HandSheet sheet;
    int subjectFullMarks = 0;
    QStringList unitFull;
    for (const HandUnit& u : kUnits) {
        if (u.scored) {
            subjectFullMarks += unitFullMarks(u.code);
            unitFull << QString::number(unitFullMarks(u.code));
        }
    }
    const QString full = QString::number(subjectFullMarks);
    sheet.fullMarks << full << QString() << QString() << unitFull << full << QString() << QString();

    int counts[3] = {};
    for (const HandPupil& p : kPupils) {
        const HandSum s = pupilSum(p, absentAsZero);
        QStringList totals;
        if (s.points >= 0) {
            totals << QString::number(s.points) << whole(s.rate()) << levelMark(s.rate());
            ++counts[levelOf(s.rate())];
        } else {
            totals << QString() << QString() << QString();
        }
        QStringList row = totals;
        for (const HandUnit& u : kUnits) {
            if (!u.scored) {
                continue;
            }
            const std::optional<int> given = unitPoints(p, u.code);
            row << (p.absent.count(u.code) ? u"欠"_qs : given ? QString::number(*given) : QString());
        }
        sheet.pupils.push_back(row << totals);
    }
    const HandClass c = classOf(absentAsZero);
    QStringList classTotals = {whole(c.mean), whole(c.percentage)};
    sheet.classRow << classTotals << QString();
    for (const HandUnit& u : kUnits) {
        if (u.scored) {
            sheet.classRow << unitAverage(u.code, absentAsZero);
        }
    }
    sheet.classRow << classTotals << QString();
    sheet.footer = u"総合評価　%1：%2人　%3：%4人　%5：%6人　"_qs.arg(kLevelMarks[0])
                       .arg(counts[0], 2, 10, QChar(u'0'))
                       .arg(kLevelMarks[1])
                       .arg(counts[1], 2, 10, QChar(u'0'))
                       .arg(kLevelMarks[2])
                       .arg(counts[2], 2, 10, QChar(u'0'));
    return sheet;
}

// The term's attitude mark: the units' overall marks (A 100, B the criteria's B of 60) averaged, truncated, and
// marked by the term-end thresholds; none without a mark.
QString attitudeMark(const HandPupil& p) {
    int sum = 0;
    int count = 0;
    for (const QString& mark : {p.attitudeU1, p.attitudeU3}) {
        if (!mark.isEmpty()) {
            sum += mark == u"A"_qs ? 100 : 60;
            ++count;
        }
    }
    return count == 0 ? QString() : levelMark(sum / count);
}

// The rows of 単元別得点集計表 for the first term from its third column on, scores as numbers with the attitude:
// the subject's figures and the term's attitude mark, then a block per scored test (知識, the test's points, rate and
// mark by its own thresholds, 80 and 60, and the pupil's attitude mark of it).
HandSheet unitSheet(bool absentAsZero) {
    HandSheet sheet = viewpointSheet(absentAsZero);
    sheet.fullMarks = QStringList{sheet.fullMarks.front(), QString(), QString(), QString()};
    for (const HandUnit& u : kUnits) {
        if (u.scored) {
            const QString full = QString::number(unitFullMarks(u.code));
            sheet.fullMarks << full << full << QString() << QString() << QString();
        }
    }
    for (size_t i = 0; i < kPupils.size(); ++i) {
        const HandPupil& p = kPupils[i];
        QStringList row = sheet.pupils[i].mid(0, 3);
        row << attitudeMark(p);
        for (const HandUnit& u : kUnits) {
            if (!u.scored) {
                continue;
            }
            const QString attitude = u.code == u"U30-1"_qs && !p.attitudeU1.isEmpty()
                                         ? kLevelMarks[p.attitudeU1 == u"A"_qs ? 0 : 1]
                                         : QString();
            const std::optional<int> given = unitPoints(p, u.code);
            if (p.absent.count(u.code)) {
                row << u"欠"_qs << u"欠"_qs << u"欠"_qs << u"欠"_qs;
            } else if (!given) {
                row << QString() << QString() << QString() << QString();
            } else {
                int full = 0;
                for (const HandPart& part : kParts) {
                    if (part.unit == u.code && (absentAsZero || p.points.count({part.unit, part.rank}))) {
                        full += part.fullMarks;
                    }
                }
                const double rate = *given * 100.0 / full;
                row << QString::number(*given) << QString::number(*given) << whole(rate) << levelMark(rate);
            }
            row << attitude;
        }
        sheet.pupils[i] = row;
    }
    QStringList classRow = sheet.classRow.mid(0, 2);
    classRow << QString() << QString();
    for (const HandUnit& u : kUnits) {
        if (!u.scored) {
            continue;
        }
        int counted = 0;
        double points = 0.0;
        double rates = 0.0;
        for (const HandPupil& p : kPupils) {
            if (const std::optional<int> given = unitPoints(p, u.code)) {
                int full = 0;
                for (const HandPart& part : kParts) {
                    if (part.unit == u.code && (absentAsZero || p.points.count({part.unit, part.rank}))) {
                        full += part.fullMarks;
                    }
                }
                ++counted;
                points += *given;
                rates += *given * 100.0 / full;
            } else if (absentAsZero && p.absent.count(u.code)) {
                ++counted;
            }
        }
        const double mean = points / counted;
        const double percentage = absentAsZero ? mean * 100.0 / unitFullMarks(u.code) : rates / counted;
        classRow << unitAverage(u.code, absentAsZero) << whole(mean) << whole(percentage) << QString() << QString();
    }
    sheet.classRow = classRow;
    return sheet;
}

// ---- the frame

class EvaluatedUnitReportsTest : public ClassFixtureTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ClassFixtureTest::SetUp();
        // The frame brings the shell state and the main menu of its own.
        menu.reset();
        shell.reset();
        common::runMode().variant = common::Variant::GradeList;
        if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
        classArchive = writeFixtureClass(evaluatedUnitClass(termDivision));
        program::RegisterProgramScreens();
        frame = MakeProgramFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(OpenClassInFrame(*frame, classArchive));
        SetupMenuAfterLogin(*frame);
        frame->resize(app::kClientWidth, app::kClientHeight + 24);
        frame->show();
        SettleEvents();
        context().applicationState().absentCountsAsZero = absentAsZero();
        chooseOptions();
    }
    void TearDown() override {
        frame.reset();
        ForgetProgramFrameServices();
        common::runMode() = common::RunMode{};
        ClassFixtureTest::TearDown();
    }
    bool absentAsZero() const { return GetParam(); }
    // The class's 期区分.
    int termDivision = 3;
    classcontext::CClassContext& context() const { return frame->ClassContext(); }

    // The first term of 算数, scores as numbers in attendance order, every column but the attitude's.
    void chooseOptions() {
        classcontext::ClassScreenSettings& s = context().screen();
        s.values.SetNumber(classcontext::kRowClassReportPeriod, 1);
        s.values.SetFlag(classcontext::kRowPointAttitude, false);
        s.values.SetNumber(classcontext::kRowPointScoreDisplay, 0);
        s.values.SetNumber(classcontext::kRowPointOrder, 0);
        for (const int row :
             {classcontext::kRowPointUnitScores, classcontext::kRowPointTotals, classcontext::kRowPointRates,
              classcontext::kRowPointMarks, classcontext::kRowPointViewpointsOnTop}) {
            s.values.SetFlag(row, true);
        }
        // The grade list marks ○・×; the score list shows numbers in attendance order (the fixture's stored 1182
        // is no choice, and reads as the marks a class starts with).
        s.values.SetNumber(gradelist::kRowMarkStyle, 0);
        s.values.SetNumber(classcontext::kRowScoreShowMarks, 0);
        s.values.SetNumber(classcontext::kRowScorePupilOrder, 0);
        s.setCurrentTermPosition(0);
        for (size_t i = 0; i < s.classSubjects.size(); ++i) {
            if (s.classSubjects[i].subjectCode == kArithmetic) {
                s.setCurrentSubjectPosition(static_cast<int>(i));
            }
        }
        context().GetHeaderTexts();
    }

    // The teacher marks U30-3's attitude on the attitude screen and saves: the unit is evaluated from now on.
    void evaluateU3() {
        std::vector<evaluation::_stUnitAttitudeEval> rows;
        for (const HandPupil& p : kPupils) {
            evaluation::_stUnitAttitudeEval row;
            row.pupilId = p.id;
            row.overallMark = p.attitudeU3;
            row.overallMarkEntered = true;
            rows.push_back(row);
        }
        evaluation::CDbEvaluationSetting service(&context());
        ASSERT_TRUE(service.SaveUnitAttitude(rows, u"U30-3"_qs));
        const QStringList u3 = ClassTableRows(classArchive, u"単元情報"_qs, u"[@単元コード=\"U30-3\"]"_qs);
        ASSERT_EQ(u3.size(), 1);
        const QStringList fields = u3.front().section(u'|', 0, 0).split(u',');
        ASSERT_GE(fields.size(), 28);
        ASSERT_EQ(fields[26], u"0"_qs) << "得点入力フラグ: no score yet";
        ASSERT_EQ(fields[27], u"1"_qs) << "関意態入力フラグ: evaluated";
    }

    CClsRepPoint* openViewpointTotals() {
        EXPECT_TRUE(PressButton(*frame->ShellState().mainMenu(), app::kClassReportButton));
        SettleEvents();
        return dynamic_cast<CClsRepPoint*>(frame->ShellState().subScreen());
    }
    static QString text(const CReportPage& p, int column, int row) {
        const reports::CReportCell* cell = p.cellAt(column, row);
        return cell ? cell->text : QString();
    }
    static QStringList cells(const CReportPage& p, int row, int from, int count) {
        QStringList out;
        for (int c = from; c < from + count; ++c) {
            out << text(p, c, row);
        }
        return out;
    }
    static int rowOf(const CReportPage& p, int column, const QString& label) {
        for (int row = 0; row <= p.lastUsedRow; ++row) {
            if (text(p, column, row).startsWith(label)) {
                return row;
            }
        }
        return -1;
    }

    ScriptedPrompter prompts;
    std::unique_ptr<app::CMainFrame> frame;
};

// The words printed on a sheet, line by line from the top, each line's words from the left. The printer draws
// character by character; characters closer than half their height make one word, as a cell's text.
std::vector<QStringList> printedLines(const PrintedSheet& sheet) {
    std::vector<platform::paint::DrawnText> texts = sheet.texts;
    std::sort(texts.begin(), texts.end(),
              [](const auto& a, const auto& b) { return a.ink.center().y() < b.ink.center().y(); });
    std::vector<std::vector<platform::paint::DrawnText>> lines;
    for (const platform::paint::DrawnText& t : texts) {
        if (lines.empty() || t.ink.center().y() - lines.back().front().ink.center().y() > t.ink.height() / 2) {
            lines.emplace_back();
        }
        lines.back().push_back(t);
    }
    std::vector<QStringList> out;
    for (auto& line : lines) {
        std::sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.ink.left() < b.ink.left(); });
        QStringList words;
        double right = 0;
        for (const auto& t : line) {
            if (words.isEmpty() || t.ink.left() - right > t.ink.height() / 2) {
                words << QString();
            }
            words.back() += t.text;
            right = t.ink.right();
        }
        out.push_back(words);
    }
    return out;
}
// The words a row of cells prints: the empty cells print nothing, a name prints a word per part.
QStringList printedWords(const QStringList& cells) {
    QStringList words;
    for (const QString& cell : cells) {
        words << cell.split(u' ', Qt::SkipEmptyParts);
    }
    return words;
}
TEST_P(EvaluatedUnitReportsTest, ViewpointTotalsCountTheEvaluatedUnitForTheAttitudeOnly) {
    evaluateU3();
    CClsRepPoint* screen = openViewpointTotals();
    ASSERT_NE(screen, nullptr);
    const CReportPage& p = *screen->report()->book()->GetPage(0);
    const HandSheet hand = viewpointSheet(absentAsZero());
    const int width = static_cast<int>(hand.fullMarks.size());

    // On the screen: 配点, each pupil's figures and marks, the class average and the footer's counts.
    const int classRow = rowOf(p, 0, u"学級平均"_qs);
    ASSERT_EQ(classRow, 6 + static_cast<int>(kPupils.size()));
    EXPECT_EQ(cells(p, 5, 2, width + 1), hand.fullMarks + QStringList{QString()});
    for (size_t i = 0; i < kPupils.size(); ++i) {
        const int row = 6 + static_cast<int>(i);
        EXPECT_EQ(text(p, 1, row), kPupils[i].name);
        EXPECT_EQ(cells(p, row, 2, width + 1), hand.pupils[i] + QStringList{QString()})
            << kPupils[i].name.toStdString();
    }
    EXPECT_EQ(cells(p, classRow, 2, width + 1), hand.classRow + QStringList{QString()});
    EXPECT_EQ(text(p, 0, rowOf(p, 0, u"総合評価"_qs)), hand.footer);
    saveTestPicture(screen->grab().toImage(), kSuite,
                    absentAsZero() ? u"evaluated_unit_totals_absent_as_zero"_qs : u"evaluated_unit_totals"_qs);

    // The CSV holds the same figures.
    const QString folder = testOutputFolder(kSuite);
    const QString csvPath = folder + (absentAsZero() ? u"/evaluated_unit_zero.csv"_qs : u"/evaluated_unit.csv"_qs);
    QFile::remove(csvPath);
    prompts.answerFile(csvPath);
    ASSERT_TRUE(PressButton(*screen, reports::classscreens::clspoint::kCsvButton));
    const std::vector<QStringList> csv = readWithPythonCsv(csvPath);
    ASSERT_GT(csv.size(), static_cast<size_t>(classRow));
    EXPECT_EQ(csv[5].mid(2, width), hand.fullMarks);
    for (size_t i = 0; i < kPupils.size(); ++i) {
        EXPECT_EQ(csv[6 + i].mid(2, width), hand.pupils[i]) << kPupils[i].name.toStdString();
    }
    EXPECT_EQ(csv[static_cast<size_t>(classRow)].mid(2, width), hand.classRow);

    // The workbook, as the office program reads it back.
    ASSERT_FALSE(requiredTool(u"soffice"_qs).isEmpty());
    const QString xlsPath = folder + (absentAsZero() ? u"/evaluated_unit_zero.xls"_qs : u"/evaluated_unit.xls"_qs);
    QFile::remove(xlsPath);
    prompts.answerFile(xlsPath);
    screen->showItem(clspoint::kWorkbookButton, true);
    ASSERT_TRUE(PressButton(*screen, clspoint::kWorkbookButton));
    TempFolder converted;
    const QStringList sheets = convertWithOffice(xlsPath, kCsvPerSheetFilter, converted.path());
    ASSERT_EQ(sheets.size(), 1);
    const std::vector<QStringList> book = readWithPythonCsv(sheets.front());
    ASSERT_GT(book.size(), static_cast<size_t>(classRow));
    EXPECT_EQ(book[5].mid(2, width), hand.fullMarks);
    for (size_t i = 0; i < kPupils.size(); ++i) {
        EXPECT_EQ(book[6 + i].mid(2, width), hand.pupils[i]) << kPupils[i].name.toStdString();
    }
    EXPECT_EQ(book[static_cast<size_t>(classRow)].mid(2, width), hand.classRow);

    // The paper: each pupil's line, the class's line and the footer as printed.
    InstalledPdfPrinter printer;
    PaperTexts paper;
    ASSERT_TRUE(PressButton(*screen, clspoint::kPreviewButton));
    SettleEvents();
    auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(frame->mainView()->previewPanel());
    ASSERT_NE(preview, nullptr);
    preview->OnPrint();
    ASSERT_EQ(paper.sheets().size(), 1u);
    const std::vector<QStringList> lines = printedLines(paper.sheets().front());
    const auto lineOf = [&](const QStringList& head) -> QStringList {
        for (const QStringList& line : lines) {
            if (line.mid(0, head.size()) == head) {
                return line;
            }
        }
        return {};
    };
    for (size_t i = 0; i < kPupils.size(); ++i) {
        const QStringList head = printedWords({QString::number(kPupils[i].number), kPupils[i].name});
        EXPECT_EQ(lineOf(head), head + printedWords(hand.pupils[i])) << kPupils[i].name.toStdString();
    }
    EXPECT_EQ(lineOf({u"学級平均"_qs}), QStringList{u"学級平均"_qs} + printedWords(hand.classRow));
    EXPECT_EQ(lineOf({u"氏名＼配点"_qs}), QStringList{u"氏名＼配点"_qs} + printedWords(hand.fullMarks));
    EXPECT_EQ(lineOf({u"総合評価"_qs}).join(QString()), QString(hand.footer).remove(u'　'));
    QFile::remove(folder + u"/"_qs + csvPath.section(u'/', -1).replace(u".csv"_qs, u".pdf"_qs));
    QFile::copy(printer.system.jobFiles().front(),
                folder + u"/"_qs + csvPath.section(u'/', -1).replace(u".csv"_qs, u".pdf"_qs));
}

TEST_P(EvaluatedUnitReportsTest, ItsAttitudeMarksCountOnTheViewpointTotals) {
    evaluateU3();
    classcontext::ScreenSettingValues& values = context().screen().values;
    values.SetFlag(classcontext::kRowPointAttitude, true);
    values.SetNumber(classcontext::kRowPointScoreDisplay, 1);
    CClsRepPoint* screen = openViewpointTotals();
    ASSERT_NE(screen, nullptr);
    const CReportPage& p = *screen->report()->book()->GetPage(0);
    // The unit's own column among the attitude's, the last unit's, found by its name in the headings; the term's
    // mark follows.
    int u3 = -1;
    for (int row = 0; row < 5 && u3 < 0; ++row) {
        for (int column = 2; column <= p.lastUsedColumn; ++column) {
            if (text(p, column, row) == u"単元U30-3"_qs) {
                u3 = column;
            }
        }
    }
    ASSERT_GE(u3, 0) << "U30-3 has its attitude column";
    for (size_t i = 0; i < kPupils.size(); ++i) {
        const int row = 6 + static_cast<int>(i);
        const QString mark = kPupils[i].attitudeU3 == u"A"_qs ? kLevelMarks[0] : kLevelMarks[1];
        EXPECT_EQ(text(p, u3, row), mark) << kPupils[i].name.toStdString();
        EXPECT_EQ(text(p, 5, row), attitudeMark(kPupils[i])) << kPupils[i].name.toStdString();
        EXPECT_EQ(text(p, u3 + 1, row), attitudeMark(kPupils[i])) << kPupils[i].name.toStdString();
    }
}

// The grade list, the class score list and the grade total's class list read the same calculator.
TEST_P(EvaluatedUnitReportsTest, TheGradeListScoreListAndGradeTotalsShowTheSameRates) {
    evaluateU3();
    // The grade list: 知識 by the rate's step (○, ・, ×), 関意態 by the term's attitude mark.
    ASSERT_TRUE(PressButton(*frame->ShellState().mainMenu(), app::kClassReportButton));
    SettleEvents();
    ASSERT_TRUE(PressButton(*frame->ShellState().mainMenu()->page(classcontext::MainMenuPage::ClassReport),
                            app::kGradeListReport));
    SettleEvents();
    auto* gradeList = dynamic_cast<CClsRepPointTable*>(frame->ShellState().subScreen());
    ASSERT_NE(gradeList, nullptr);
    const reports::_stPointTableData& data = gradeList->definition()->data();
    int knowledgeColumn = -1;
    int attitudeColumn = -1;
    int column = reports::CReportClsPointTable::kFirstViewpointColumn;
    for (const reports::_stPointTableSubject& subject : data.subjects) {
        for (const reports::_stPointTableViewpoint& viewpoint : subject.viewpoints) {
            if (subject.code == kArithmetic && viewpoint.code == kKnowledge) {
                knowledgeColumn = column;
            } else if (subject.code == kArithmetic && viewpoint.code == kAttitude) {
                attitudeColumn = column;
            }
            ++column;
        }
    }
    ASSERT_GE(knowledgeColumn, 0);
    ASSERT_GE(attitudeColumn, 0);
    const CReportPage& list = *gradeList->definition()->book()->pageAt(0);
    const QString steps[] = {u"○"_qs, u"・"_qs, u"×"_qs};
    for (const HandPupil& pupil : kPupils) {
        const int row = rowOf(list, 1, pupil.name);
        ASSERT_GE(row, 0) << pupil.name.toStdString();
        const HandSum s = pupilSum(pupil, absentAsZero());
        EXPECT_EQ(text(list, knowledgeColumn, row), steps[levelOf(s.rate())]) << pupil.name.toStdString();
        const QString attitude = attitudeMark(pupil);
        EXPECT_EQ(text(list, attitudeColumn, row),
                  attitude.isEmpty() ? QString() : steps[attitude == kLevelMarks[0] ? 0 : 1])
            << pupil.name.toStdString();
    }

    // The class score list: the first term's 知識 rate of each pupil.
    platform::ui::Dialog owner{0, platform::ui::WindowKind::Screen};
    std::unique_ptr<platform::ui::Dialog> scoreScreen;
    auto* scoreList = OpenScreenInFrame<CClsRepScore>(*frame, scorelist::kTemplate, owner, scoreScreen);
    ASSERT_NE(scoreList, nullptr);
    const CReportPage& scores = *scoreList->definition()->book()->pageAt(0);
    int arithmetic = -1;
    for (int c = 0; c <= scores.lastUsedColumn && arithmetic < 0; ++c) {
        arithmetic = text(scores, c, 2) == u"算数"_qs ? c : -1;
    }
    ASSERT_GE(arithmetic, 0);
    int knowledge = -1;
    for (int c = arithmetic; c <= scores.lastUsedColumn && knowledge < 0; ++c) {
        knowledge = text(scores, c, 3) == u"知識"_qs ? c : -1;
    }
    ASSERT_GE(knowledge, 0);
    for (const HandPupil& pupil : kPupils) {
        const int row = rowOf(scores, 1, pupil.name);
        ASSERT_GE(row, 0) << pupil.name.toStdString();
        EXPECT_EQ(text(scores, knowledge, row), whole(pupilSum(pupil, absentAsZero()).rate()))
            << pupil.name.toStdString();
    }
    scoreScreen.reset();

    // The grade total's class list, the class taking part alone: 知識 and the subject in the first term and the
    // year, and the grade's year, each cut to a whole percent with its mark.
    reports::CDbClassAchievement& cache = frame->GetAchievementCache(absentAsZero());
    ASSERT_EQ(cache.PrepareForGradeTotals(), reports::GradeClassesRead::AllRead);
    reports::CReportBook book;
    totals::CReportSclYearTtlClassLst classList(book, reports::ReportSourceOf(context()), nullptr, cache);
    totals::GradeTotalListOptions options;
    options.chosen[2] = true;
    options.RebuildChosenCodes();
    classList.SetOptions(&options);
    classList.BuildPage(0);
    const auto cell = [&book](int c, int row) {
        const reports::CReportCell* found = book.GetCell(0, c, row, false);
        return found ? found->text : QString();
    };
    ASSERT_EQ(cell(2, 3), u"知識"_qs);
    ASSERT_EQ(cell(3, 3), u"学級平均"_qs);
    const HandClass hand = classOf(absentAsZero());
    const QString rate = whole(hand.percentage);
    const QString mark = QString(QChar(u'A' + levelOf(hand.percentage)));
    // The class's first term and year (rows 5 and 11), then the grade's year (row 13); all of 算数 is 知識.
    for (const int row : {5, 11, 13}) {
        EXPECT_EQ((QStringList{cell(2, row), cell(3, row)}), (QStringList{rate, rate})) << row;
        EXPECT_EQ((QStringList{cell(2, row + 1), cell(3, row + 1)}), (QStringList{mark, mark})) << row;
    }
}

TEST_P(EvaluatedUnitReportsTest, UnitTotalsShowTheScoredTestsOnly) {
    evaluateU3();
    classcontext::ScreenSettingValues& values = context().screen().values;
    values.SetFlag(classcontext::kRowUnitAttitude, true);
    values.SetNumber(classcontext::kRowUnitScoreDisplay, 0);
    values.SetNumber(classcontext::kRowUnitOrder, 0);
    ASSERT_TRUE(PressButton(*frame->ShellState().mainMenu(), app::kClassReportButton));
    SettleEvents();
    ASSERT_TRUE(PressButton(*frame->ShellState().mainMenu()->page(classcontext::MainMenuPage::ClassReport),
                            app::kClassUnitReportButton));
    SettleEvents();
    auto* unit = dynamic_cast<CClsRepUnit*>(frame->ShellState().subScreen());
    ASSERT_NE(unit, nullptr);
    const CReportPage& p = *unit->report()->book()->GetPage(0);
    const HandSheet hand = unitSheet(absentAsZero());
    const int width = static_cast<int>(hand.fullMarks.size());
    EXPECT_EQ(cells(p, 5, 2, width + 1), hand.fullMarks + QStringList{QString()});
    for (size_t i = 0; i < kPupils.size(); ++i) {
        const int row = 6 + static_cast<int>(i);
        EXPECT_EQ(text(p, 1, row), kPupils[i].name);
        EXPECT_EQ(cells(p, row, 2, width + 1), hand.pupils[i] + QStringList{QString()})
            << kPupils[i].name.toStdString();
    }
    const int classRow = rowOf(p, 0, u"学級平均"_qs);
    ASSERT_EQ(classRow, 6 + static_cast<int>(kPupils.size()));
    EXPECT_EQ(cells(p, classRow, 2, width + 1), hand.classRow + QStringList{QString()});
    EXPECT_EQ(text(p, 0, rowOf(p, 0, u"総合評価"_qs)), hand.footer);
    saveTestPicture(unit->grab().toImage(), kSuite,
                    absentAsZero() ? u"evaluated_unit_units_absent_as_zero"_qs : u"evaluated_unit_units"_qs);
}

INSTANTIATE_TEST_SUITE_P(AbsentPupils, EvaluatedUnitReportsTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "CountedAsZero" : "LeftOut";
                         });

// The class divides its year into two halves now; it kept 3学期 of its three terms as the current term.
class TwoHalvesReportsTest : public EvaluatedUnitReportsTest {
protected:
    TwoHalvesReportsTest() { termDivision = 2; }
};

TEST_P(TwoHalvesReportsTest, ATermTheClassNoLongerHasGivesWayToTheFirst) {
    evaluateU3();
    context().screen().setCurrentTermPosition(2);
    context().GetHeaderTexts();
    CClsRepPoint* screen = openViewpointTotals();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(context().screen().currentTermPosition(), 0);
    EXPECT_EQ(screen->itemAs<QComboBox>(clspoint::kTermList)->currentText(), u"前期"_qs);
    const CReportPage& p = *screen->report()->book()->GetPage(0);
    EXPECT_EQ(text(p, 5, 0), u"【算数】　前期　　3年2組"_qs);
    // Every unit is of 前期: its figures, not the year's full marks beside empty lines.
    const HandSheet hand = viewpointSheet(absentAsZero());
    const int width = static_cast<int>(hand.fullMarks.size());
    EXPECT_EQ(cells(p, 5, 2, width), hand.fullMarks);
    for (size_t i = 0; i < kPupils.size(); ++i) {
        EXPECT_EQ(cells(p, 6 + static_cast<int>(i), 2, width), hand.pupils[i]) << kPupils[i].name.toStdString();
    }
    EXPECT_EQ(cells(p, rowOf(p, 0, u"学級平均"_qs), 2, width), hand.classRow);
    EXPECT_EQ(text(p, 0, rowOf(p, 0, u"総合評価"_qs)), hand.footer);
}

INSTANTIATE_TEST_SUITE_P(AbsentPupils, TwoHalvesReportsTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "CountedAsZero" : "LeftOut";
                         });

}  // namespace
}  // namespace evaluatedunit
}  // namespace tests
