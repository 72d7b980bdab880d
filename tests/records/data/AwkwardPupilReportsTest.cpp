// What the per-pupil reports hold for the awkward class (tests/support/FullClass.h), against the same figures worked
// out a second time from the class's tables: the unit report of every pupil, subject and term (each unit's weighted
// full marks, expected score and the pupil's weighted score, the subject's full marks and its 学期平均 rate, the
// class rate by totals) and the viewpoint report (the pupil's rate and mark per viewpoint, term and year). Two and
// three terms, three and five levels, 欠席の扱い on and off, 言語 merged and apart.

#include "classcontext/CClassContext.h"
#include "records/data/CDbPersonalPointReport.h"
#include "records/data/CDbPersonalUnitReport.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/support/FigureTable.h"
#include "tests/support/FullClass.h"
#include "tests/support/TeacherGradebook.h"
#include "tests/support/TermResultsByHand.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

namespace tests {
namespace {

struct ReportsVariant {
    const char* name;
    int termDivision;
    int levels;
    bool absentCountsAsZero;
    bool languageMerged;
};

void PrintTo(const ReportsVariant& v, std::ostream* out) {
    *out << v.name;
}

const ReportsVariant kReportsVariants[] = {
    {"ThreeTermsThreeLevelsAbsentAsZero", 3, 3, true, true},
    {"ThreeTermsFiveLevels", 3, 5, false, false},
    {"TwoTermsFiveLevelsAbsentAsZero", 2, 5, true, false},
    {"TwoTermsThreeLevels", 2, 3, false, true},
};

int rowInt(const ClassTableRow& row, const QString& field) {
    return row.value(field).toInt();
}

// The unit report's figures, from the one second computation: a unit is listed when it counts (used, tallied,
// scored or evaluated); it has full marks and an expected score only when the class has scored its test, and only
// scored units make up the subject's full marks, whatever 欠席の扱い says.
class UnitReportByHand {
public:
    struct Unit {
        int subject = 0;
        int period = 0;
        bool scored = false;
    };
    struct PupilUnit {
        std::optional<int> score;  // weighted, in hundredths; none without an entered part
        int enteredFullMarks = 0;  // weighted full marks of the entered parts, in hundredths
    };

    explicit UnitReportByHand(const QString& archive) : gradebook(archive) {
        absentAsZero = gradebook.absentAsZero();
        for (const ClassTableRow& row : ReadClassTable(archive, u"単元情報"_qs)) {
            const QString code = row.value(u"単元コード"_qs);
            if (const TeacherGradebook::Unit* u = gradebook.unit(code); u && gradebook.unitLine(0, code)) {
                units[code] = {u->subject, u->term, u->scored};
            }
        }
    }

    int WeightedFullMarks(const QString& code) const { return gradebook.unitLine(0, code)->fullMarks.value_or(0); }
    int WeightedExpected(const QString& code) const { return gradebook.unitLine(0, code)->expected.value_or(0); }

    PupilUnit Pupil(int pupil, const QString& code) const {
        const auto line = gradebook.unitLine(pupil, code);
        return line ? PupilUnit{line->score, line->enteredFullMarks} : PupilUnit{};
    }

    // The subject's full marks in the period: its scored units only.
    int SubjectFullMarks(int subject, int period) const {
        int total = 0;
        for (const auto& [code, u] : units) {
            if (u.subject == subject && u.period == period) {
                total += WeightedFullMarks(code);
            }
        }
        return total;
    }

    // The rate the 学期平均 line prints: the pupil's weighted scores over the full marks that count for him, with
    // absences counted as 0 those of the scored units he sat or is marked absent from (a test given before he joined
    // or not marked yet brings none), else those of his entered parts; none for a total of blanks only. A unit
    // weighted 0 stays out.
    std::optional<int> TermRate(int pupil, int subject, int period) const {
        int scores = 0;
        int full = 0;
        bool any = false;
        for (const auto& [code, u] : units) {
            if (u.subject != subject || u.period != period || gradebook.unit(code)->weight == 0) {
                continue;
            }
            const PupilUnit p = Pupil(pupil, code);
            if (p.score) {
                scores += *p.score;
                any = true;
            }
            if (!absentAsZero) {
                full += p.enteredFullMarks;
            } else if (u.scored && (p.score || gradebook.absent(pupil, code))) {
                full += WeightedFullMarks(code);
                any = true;
            }
        }
        if (!any) {
            return std::nullopt;
        }
        return full > 0 ? Fraction(scores, full).Percent() : 0;
    }

    TeacherGradebook gradebook;
    bool absentAsZero = false;
    std::map<QString, Unit> units;
};

class AwkwardPupilReportsTest : public testing::TestWithParam<ReportsVariant> {
protected:
    static FullClassFolder& folder() {
        static FullClassFolder made;
        made.Use();
        return made;
    }
    void SetUp() override {
        const ReportsVariant& v = GetParam();
        ASSERT_TRUE(folder().ok()) << folder().lastError().toStdString();
        static std::map<std::string, FullClassContents> made;
        auto found = made.find(v.name);
        if (found == made.end()) {
            FullClassOptions options = AwkwardClass(v.termDivision, v.levels, v.absentCountsAsZero, v.languageMerged);
            options.className = u"R"_qs + QString::number(made.size() + 1);
            const auto contents = folder().MakeClass(options);
            ASSERT_TRUE(contents) << folder().lastError().toStdString();
            found = made.emplace(v.name, *contents).first;
        }
        contents = found->second;
        ASSERT_TRUE(folder().OpenClass(context, contents.archive));
        subjectdata::ClearUnitDataCaches();
    }
    void TearDown() override { subjectdata::ClearUnitDataCaches(); }

    std::vector<int> periods() const {
        return GetParam().termDivision == 3 ? std::vector<int>{1, 2, 3} : std::vector<int>{4, 5};
    }
    // The pupils the reports are printed for: on the roster, not transferred.
    std::vector<int> activePupils() const {
        std::vector<int> out;
        for (const ClassTableRow& row : ReadClassTable(contents.archive, u"名簿"_qs)) {
            if (!row.value(u"得点入力順"_qs).isEmpty() && row.value(u"転出フラグ"_qs) == u"0") {
                out.push_back(rowInt(row, u"児童管理番号"_qs));
            }
        }
        return out;
    }

    classcontext::CClassContext context;
    FullClassContents contents;
};

TEST_P(AwkwardPupilReportsTest, TheUnitReportHoldsTheFiguresWorkedOutByHand) {
    const UnitReportByHand hand(contents.archive);
    ASSERT_FALSE(contents.evaluatedOnlyUnits.empty());
    int compared = 0;
    const FigureBlock figures(kFigureSuite, u"単元別個人診断表 (data)"_qs, QString::fromLatin1(GetParam().name),
                              compared);
    for (const int period : periods()) {
        for (const int pupil : activePupils()) {
            SCOPED_TRACE(testing::Message() << "period " << period << " pupil " << pupil);
            records::CDbPersonalUnitReport report(&context);
            ASSERT_EQ(report.LoadUnits(period, nullptr, true), 1);
            ASSERT_EQ(report.LoadShownPupil(nullptr, period, pupil), 1);
            for (const records::_stUnitReportSubject& subject : report.subjects()) {
                if (subject.subjectCode == -1) {
                    break;
                }
                SCOPED_TRACE(testing::Message() << "subject " << subject.subjectCode);
                std::set<QString> listed;
                for (const records::_stUnitReportUnit& unit : subject.units) {
                    SCOPED_TRACE(unit.unitCode.toStdString());
                    listed.insert(unit.unitCode);
                    const auto u = hand.units.find(unit.unitCode);
                    ASSERT_NE(u, hand.units.end()) << "a unit the class does not tally";
                    EXPECT_EQ(unit.fullMarks, hand.WeightedFullMarks(unit.unitCode));
                    EXPECT_EQ(unit.hasExpectedScore, u->second.scored);
                    if (unit.hasExpectedScore) {
                        EXPECT_EQ(unit.expectedScore, hand.WeightedExpected(unit.unitCode));
                    }
                    const UnitReportByHand::PupilUnit own = hand.Pupil(pupil, unit.unitCode);
                    EXPECT_EQ(unit.hasScore, own.score.has_value());
                    if (own.score) {
                        EXPECT_EQ(unit.score, *own.score);
                        EXPECT_EQ(unit.enteredFullMarks, own.enteredFullMarks);
                    }
                    compared += 4;
                }
                for (const auto& [code, u] : hand.units) {
                    EXPECT_TRUE(u.subject != subject.subjectCode || u.period != period || listed.contains(code))
                        << code.toStdString() << " left out";
                }
                // The 学期平均 line: the subject's full marks beside it, the pupil's rate over what counts for him.
                EXPECT_EQ(subject.fullMarksTotal, hand.SubjectFullMarks(subject.subjectCode, period));
                const records::UnitReportTotal total = records::PupilSubjectTotal(subject, hand.absentAsZero);
                EXPECT_EQ(total.Percent(), hand.TermRate(pupil, subject.subjectCode, period));
                compared += 2;
            }
        }
    }
    std::cout << "[ unit report ] " << GetParam().name << ": " << compared << " figures compared\n";
}

TEST_P(AwkwardPupilReportsTest, TheViewpointReportHoldsTheRatesAndMarksWorkedOutByHand) {
    const TermResultsByHand hand(contents.archive);
    const std::vector<int> codes = hand.termCodes();
    int compared = 0;
    const FigureBlock figures(kFigureSuite, u"観点別個人診断表 (data)"_qs, QString::fromLatin1(GetParam().name),
                              compared);
    for (const int pupil : activePupils()) {
        SCOPED_TRACE(testing::Message() << "pupil " << pupil);
        records::CDbPersonalPointReport report(&context);
        ASSERT_EQ(report.LoadSubjectPoints(false), 1);
        ASSERT_EQ(report.LoadPupilReport(pupil, nullptr), 1);
        for (const records::_stPointReportSubject& block : report.blocks()) {
            if (block.subjectCode == -1) {
                break;
            }
            for (size_t column = 0; column <= codes.size(); ++column) {
                const int period = column < codes.size() ? codes[column] : 0;
                for (const records::_stPointReportItem& viewpoint : block.viewpoints) {
                    SCOPED_TRACE(testing::Message() << "subject " << block.subjectCode << " viewpoint "
                                                    << viewpoint.viewpointCode << " period " << period);
                    const std::optional<HandTermResult> expected =
                        hand.Result(pupil, block.subjectCode, viewpoint.viewpointCode, period);
                    const auto& rates = block.pupilRates[column];
                    const auto rate =
                        std::find_if(rates.begin(), rates.end(), [&](const records::_stPointReportItem& i) {
                            return i.viewpointCode == viewpoint.viewpointCode;
                        });
                    const auto& marks = block.marks[column];
                    const auto mark =
                        std::find_if(marks.begin(), marks.end(), [&](const records::_stTermEndPointRecord& r) {
                            return r.viewpointCode == viewpoint.viewpointCode;
                        });
                    if (!expected || expected->rate < 0) {
                        EXPECT_EQ(rate, rates.end()) << "a rate of no one's work";
                        EXPECT_TRUE(mark == marks.end() || mark->mark == u"-") << mark->mark.toStdString();
                        ++compared;
                        continue;
                    }
                    ASSERT_NE(rate, rates.end());
                    EXPECT_EQ(rate->value, expected->rate);
                    ASSERT_NE(mark, marks.end());
                    EXPECT_EQ(mark->mark, expected->mark);
                    compared += 2;
                }
            }
        }
    }
    std::cout << "[ viewpoint report ] " << GetParam().name << ": " << compared << " figures compared\n";
}

INSTANTIATE_TEST_SUITE_P(Variants, AwkwardPupilReportsTest, testing::ValuesIn(kReportsVariants),
                         [](const testing::TestParamInfo<ReportsVariant>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tests
