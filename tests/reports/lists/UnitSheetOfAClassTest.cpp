// The unit settings workbook of a class of every subject of its grade, three terms and two, every term slot and a
// choice of them: each unit row of the workbook holds what class.xml holds of the unit, its viewpoints and their
// standard opinions, worked out again here from the rows of class.xml as the exchange format lays them out.
#include "classcontext/CClassContext.h"
#include "settings/UnitSettingExport.h"
#include "store/XmlTableCursor.h"
#include "tests/reports/lists/SchoolSizeClass.h"
#include "tests/support/LegacyWorkbookReaders.h"
#include "tests/support/TestOutput.h"

#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace tests {
namespace {

constexpr int kLanguage = 10;
constexpr int kEnglish = 50;
constexpr int kLanguageViewpoint = 105;
// A viewpoint with this code does not move the number of a language block on.
constexpr int kUncountedViewpoint = 101;
// Both kinds of block, viewpoint and language, have this many places in a row.
constexpr int kBlocks = 5;

struct UnitRow {
    QString code;
    QString name;
    int subject = 0;
    int threeTerm = 0;
    int twoTerm = 0;
    int order = 0;
    QStringList fixed;  // the nine columns after the name
};

// ReadClassRows fills this by a braced list, so the members must stay in the order of the values
// there.
struct ViewpointRow {
    QString unit;
    int code = 0;
    QString back;
    int rank = 0;
    QString fullMarks;
    QString expected;
    int subject = 0;
    QString name;
};

// Filled by a braced list too; rank and code are both int, so swapping them would compile and
// match the wrong sentences.
struct Opinion {
    QString unit;
    int rank = 0;
    int code = 0;
    QString mark;
    QString sentence;
};

// The class.xml rows the sheet is made of.
struct ClassRows {
    std::vector<UnitRow> units;
    std::vector<ViewpointRow> viewpoints;
    std::vector<Opinion> opinions;
};

// Returns empty lists when class.xml cannot be opened, and leaves a list empty when its table
// cannot be selected; the test asserts that there are units before it compares anything.
ClassRows ReadClassRows(const QString& archive) {
    ClassRows rows;
    store::XmlTableCursor c;
    if (!c.Open(archive, u"class.xml"_qs)) {
        return rows;
    }
    if (c.Select(u"単元情報"_qs)) {
        for (; c.HasRow(); c.MoveNext()) {
            UnitRow u;
            u.code = c.GetString(u"単元コード"_qs);
            u.name = c.GetString(u"単元名"_qs);
            u.subject = c.GetInt(u"教科コード"_qs);
            u.threeTerm = c.GetInt(u"実施時期三学期制"_qs);
            u.twoTerm = c.GetInt(u"実施時期前後期制"_qs);
            u.order = c.GetInt(u"実施順"_qs);
            // These seven fields stand in the order of the sheet's columns. With the name and the
            // term before them they make the nine columns ahead of the viewpoint blocks. They are
            // kept as text because the cells are compared as text.
            for (const char16_t* field : {u"回数", u"重み", u"使用フラグ", u"自作フラグ", u"得点ロックフラグ",
                                          u"関意態ロックフラグ", u"配点ロックフラグ"}) {
                u.fixed << c.GetString(QString::fromUtf16(field));
            }
            rows.units.push_back(u);
        }
    }
    // 単元観点評価 and 標準単元所見文 by the places of their fields.
    if (c.Select(u"単元観点評価"_qs, {}, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            // Places 4 to 7 are not needed for the sheet and are skipped.
            rows.viewpoints.push_back({c.GetStringAt(0), c.GetIntAt(1), c.GetStringAt(2), c.GetIntAt(3),
                                       c.GetStringAt(8), c.GetStringAt(9), c.GetIntAt(10), c.GetStringAt(11)});
        }
    }
    if (c.Select(u"標準単元所見文"_qs, {}, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            rows.opinions.push_back(
                {c.GetStringAt(0), c.GetIntAt(1), c.GetIntAt(2), c.GetStringAt(3), c.GetStringAt(4)});
        }
    }
    return rows;
}

// Takes the first row that agrees in unit, rank, viewpoint code and mark. Without one the result
// is empty, which stands for an empty cell; "-" is kept for blocks that are not used at all.
QString OpinionOf(const ClassRows& rows, const ViewpointRow& v, const QString& mark) {
    for (const Opinion& o : rows.opinions) {
        if (o.unit == v.unit && o.rank == v.rank && o.code == v.code && o.mark == mark) {
            return o.sentence;
        }
    }
    return {};
}

// The sheet's rows of one subject as the exchange format lays them out: the units of the chosen term slots, slot by
// slot in the order they are held; after the unit's nine columns up to five viewpoint blocks (the attitude
// viewpoint and, in 国語, the language viewpoint left out) and "-" in the blocks left over; in 国語 the language
// blocks, numbered by the viewpoints before them that count.
std::vector<QStringList> ExpectedRows(const ClassRows& rows, int subject, bool twoTerms, std::array<bool, 3> flags) {
    std::vector<QStringList> sheet;
    for (int slot = 1; slot <= 3; ++slot) {
        if (!flags[static_cast<size_t>(slot - 1)]) {
            continue;
        }
        std::vector<UnitRow> units;
        for (const UnitRow& u : rows.units) {
            // In two terms slot 1 is stored as 4 and slot 2 as 5, in three terms the slot number
            // is stored as it is.
            if (u.subject == subject && (twoTerms ? u.twoTerm == slot + 3 : u.threeTerm == slot)) {
                units.push_back(u);
            }
        }
        // The sort is stable, so units of equal order stay as class.xml lists them.
        std::stable_sort(units.begin(), units.end(),
                         [](const UnitRow& a, const UnitRow& b) { return a.order < b.order; });
        for (const UnitRow& u : units) {
            QStringList row{u.name, QString::number(twoTerms ? u.twoTerm : u.threeTerm)};
            row << u.fixed;
            std::vector<ViewpointRow> viewpoints;
            for (const ViewpointRow& v : rows.viewpoints) {
                if (v.unit == u.code) {
                    viewpoints.push_back(v);
                }
            }
            std::stable_sort(viewpoints.begin(), viewpoints.end(),
                             [](const ViewpointRow& a, const ViewpointRow& b) { return a.rank < b.rank; });
            int blocks = 0;
            for (const ViewpointRow& v : viewpoints) {
                // The attitude viewpoint is known by its name, which differs in English.
                const QString attitude = v.subject == kEnglish ? u"態度"_qs : u"関意態"_qs;
                // Viewpoints left out do not use up a block, so the limit of five counts the
                // written ones; from the sixth on they are dropped.
                if (v.name == attitude || (subject == kLanguage && v.code == kLanguageViewpoint) || blocks == kBlocks) {
                    continue;
                }
                row << v.name << v.back << v.fullMarks << v.expected << OpinionOf(rows, v, u"A"_qs)
                    << OpinionOf(rows, v, u"B"_qs) << OpinionOf(rows, v, u"C"_qs);
                ++blocks;
            }
            // A unit with three written viewpoints gets two empty blocks, 14 cells of "-", so
            // every row has the same width.
            for (; blocks < kBlocks; ++blocks) {
                row << QStringList(7, u"-"_qs);
            }
            if (subject == kLanguage) {
                // The number of a language block is 1 plus the viewpoints before it in rank order
                // whose code is neither 101 nor 105. With the codes 101, 102, 103, 105 in that
                // order, 101 leaves it at 1, 102 and 103 raise it to 3, and the block is written
                // with 3. Viewpoints beyond the five written blocks count as well.
                int order = 1;
                int language = 0;
                for (const ViewpointRow& v : viewpoints) {
                    // A language viewpoint past the fifth block fails both conditions: it is
                    // neither written nor counted.
                    if (v.code == kLanguageViewpoint && language < kBlocks) {
                        row << QString::number(order) << OpinionOf(rows, v, u"A"_qs) << OpinionOf(rows, v, u"B"_qs)
                            << OpinionOf(rows, v, u"C"_qs);
                        ++language;
                    } else if (v.code != kUncountedViewpoint && v.code != kLanguageViewpoint) {
                        ++order;
                    }
                }
                for (; language < kBlocks; ++language) {
                    row << QStringList(4, u"-"_qs);
                }
            }
            sheet.push_back(row);
        }
    }
    return sheet;
}

struct SheetCase {
    const char* name;
    int grade;
    int termDivision;
    // The term slots to export, the same for all subjects of the case; the expected rows are built
    // from the same flags.
    std::array<bool, 3> flags;
    // The awkward class (five levels, 欠席の扱い on, 言語 merged) in place of a plain class of the grade.
    bool awkward = false;
};

class UnitSheetOfAClass : public testing::TestWithParam<SheetCase> {};

// Lets GoogleTest print a failing case by its name instead of its bytes.
void PrintTo(const SheetCase& c, std::ostream* out) {
    *out << c.name;
}

TEST_P(UnitSheetOfAClass, EveryUnitRowHoldsWhatTheClassHolds) {
    const SheetCase& c = GetParam();
    FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    FullClassOptions options = c.awkward ? AwkwardClass(c.termDivision, 5, true, true) : FullClassOptions{};
    // Set after the choice of the options, so the case decides grade and term division for the
    // awkward class too.
    options.grade = c.grade;
    options.termDivision = c.termDivision;
    if (!c.awkward) {
        // Nothing of the pupils is compared here, so a handful will do.
        options.pupils = 5;
    }
    const auto made = folder.MakeClass(options);
    ASSERT_TRUE(made) << folder.lastError().toStdString();
    classcontext::CClassContext context;
    ASSERT_TRUE(folder.OpenClass(context, made->archive));
    // Read straight from the archive and not through the context, so that the expected rows do not
    // depend on what the export reads.
    const ClassRows rows = ReadClassRows(made->archive);
    ASSERT_FALSE(rows.units.empty());

    std::vector<settings::UnitListSubject> subjects;
    // The order of this list is the order expected of the sheets, which are paired with the
    // subjects by index below.
    for (const classcontext::SubjectInfo& s : context.screen().classSubjects) {
        subjects.push_back({s.subjectCode, s.subjectName, c.flags});
    }
    ASSERT_FALSE(subjects.empty());
    const QString path =
        testOutputFolder(kListReportsSuite) + u"/unit-sheet-"_qs + QString::fromUtf8(c.name) + u".xls"_qs;
    QFile::remove(path);
    ASSERT_TRUE(settings::WriteUnitList(context, subjects, path));

    const QJsonArray sheets = readWithXlrd(path).value(u"sheets"_qs).toArray();
    ASSERT_EQ(sheets.size(), static_cast<qsizetype>(subjects.size()));
    int figures = 0;
    int unitRows = 0;
    for (size_t k = 0; k < subjects.size(); ++k) {
        SCOPED_TRACE(subjects[k].subjectName.toStdString());
        const QJsonObject sheet = sheets.at(static_cast<qsizetype>(k)).toObject();
        EXPECT_EQ(sheet.value(u"name"_qs).toString(), subjects[k].subjectName);
        // Row, then column, both counted from 0. The map is sparse: a cell the reader does not
        // report is simply absent.
        std::map<int, std::map<int, QString>> cells;
        for (const QJsonValue cell : sheet.value(u"cells"_qs).toArray()) {
            const QJsonObject o = cell.toObject();
            const QJsonValue v = o.value(u"value"_qs);
            // Numbers come back as doubles and are turned into the text class.xml would hold:
            // 200.0 becomes "200", and 15 significant digits keep the binary tail of a fraction
            // out.
            cells[o.value(u"r"_qs).toInt()][o.value(u"c"_qs).toInt()] =
                v.isDouble() ? QString::number(v.toDouble(), 'g', 15) : v.toString();
        }
        const std::vector<QStringList> expected =
            ExpectedRows(rows, subjects[k].subjectCode, c.termDivision == 2, c.flags);
        // 9 columns and 5 blocks of 7 make 44; 国語 has 5 language blocks of 4 more, which makes 64.
        const int columns = subjects[k].subjectCode == kLanguage ? 64 : 44;
        // Rows 0 to 2 lie above the units, so a last row of 9 means 7 units, and a sheet without
        // units gives 0. This has to be worked out before the loop below, whose lookups add
        // missing cells to the map.
        int lastRow = 2;
        for (const auto& [r, row] : cells) {
            lastRow = std::max(lastRow, r);
        }
        ASSERT_EQ(lastRow - 2, static_cast<int>(expected.size())) << "a row a unit";
        for (size_t i = 0; i < expected.size(); ++i) {
            // Checks the expected row itself, so that a wrong width in ExpectedRows is not taken
            // for a fault of the workbook.
            ASSERT_EQ(expected[i].size(), columns);
            QStringList written;
            for (int col = 0; col < columns; ++col) {
                // A missing cell reads as an empty string and so matches an opinion the class does
                // not have.
                written << cells[static_cast<int>(i) + 3][col];
            }
            EXPECT_EQ(written, expected[i]) << "unit row " << i;
            figures += columns;
        }
        unitRows += static_cast<int>(expected.size());
    }
    // A single subject may have no unit in the chosen slots and still pass with 0 rows; over all
    // subjects there must be at least one, or nothing was compared.
    EXPECT_GT(unitRows, 0);
    std::cout << "[ unit sheet ] " << c.name << ": " << unitRows << " unit rows, " << figures
              << " cells compared with class.xml\n";
}

INSTANTIATE_TEST_SUITE_P(Classes, UnitSheetOfAClass,
                         testing::Values(SheetCase{"fourth-grade-three-terms", 4, 3, {true, true, true}},
                                         SheetCase{"fourth-grade-first-and-third", 4, 3, {true, false, true}},
                                         SheetCase{"sixth-grade-two-terms", 6, 2, {true, true, true}},
                                         SheetCase{"sixth-grade-second-half", 6, 2, {false, true, false}},
                                         SheetCase{"awkward-three-terms", 3, 3, {true, true, true}, true},
                                         SheetCase{"awkward-two-terms", 3, 2, {true, true, false}, true}),
                         [](const testing::TestParamInfo<SheetCase>& info) -> std::string {
                             // The case names hold dashes, which GoogleTest does not allow in test
                             // names, so each is mapped to one without. A name that is not listed
                             // falls through to the last one of its branch, and doubled names are
                             // refused: a new case needs its own entry.
                             const std::string name = info.param.name;
                             if (info.param.awkward) {
                                 return name == "awkward-three-terms" ? std::string("AwkwardThreeTerms")
                                                                      : std::string("AwkwardTwoTerms");
                             }
                             return std::string(info.param.name) == "fourth-grade-three-terms" ? "FourthGradeThreeTerms"
                                    : std::string(info.param.name) == "fourth-grade-first-and-third"
                                        ? "FourthGradeFirstAndThird"
                                    : std::string(info.param.name) == "sixth-grade-two-terms" ? "SixthGradeTwoTerms"
                                                                                              : "SixthGradeSecondHalf";
                         });

}  // namespace
}  // namespace tests
