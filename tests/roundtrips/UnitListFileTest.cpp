// The unit-list workbook: a generated class given self-made units in every term of 国語 and 算数 (thresholds a
// teacher set, sentences of every mark, pupils' scores and evaluations) is written out and read back unchanged, and
// every table of the class is the same afterwards. Then the file is edited as a teacher edits it: each row keeps
// the unit of its term and name, a new row is a new unit with what its own row says, and a unit with marks that no
// row names any more is refused with a message, the class left as it was.
#include "classcontext/CClassContext.h"
#include "classcontext/ClassContextLoaders.h"
#include "gridloom/CGridloomBuilder.h"
#include "platform/xml/XPathText.h"
#include "settings/CDbUnitSetting.h"
#include "settings/UnitListFileImport.h"
#include "settings/UnitListImport.h"
#include "settings/UnitListWorkbookIds.h"
#include "settings/UnitSettingExport.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"
#include "tests/support/ClassTables.h"
#include "tests/support/FullClass.h"
#include "tests/support/TestOutput.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace tests {
namespace {

constexpr int kJapanese = 10;
constexpr int kArithmetic = 30;
const QString kClassXml = u"class.xml"_qs;
const QString kUnitTable = u"単元情報"_qs;
const QString kCriteriaTable = u"単元観点評価"_qs;
const QString kSentenceTable = u"標準単元所見文"_qs;
// The pupils' data that hang on a unit, as the score and evaluation screens write them.
const QStringList kPupilTables = {u"単元別得点"_qs, u"単元別出欠"_qs, u"単元別関意態"_qs, u"単元別関意態総評価"_qs};
constexpr int kLastColumn = 64;  // BL, the last column of the 国語 sheet's 言語 blocks

// One generated class the whole suite runs on. The name is for people and goes into file names;
// the other three fields are handed to AwkwardClass and shape the class.
struct ClassCase {
    const char* name;
    // 3 or 2. SetUp turns it into the term codes the class's units carry: 1, 2 and 3 for three
    // terms, 4 and 5 for two.
    int termDivision;
    // 5 or 3. Five levels give sentences for A to E and four thresholds; three give A to C and
    // leave thresholds C and D at 0.
    int levels;
    bool languageMerged;
};

// GoogleTest finds this through the namespace of ClassCase and prints the name in its messages.
// Without it the struct would be shown as raw bytes, pointer included.
void PrintTo(const ClassCase& c, std::ostream* out) {
    *out << c.name;
}

// The rows of a table of the archive whose 単元コード is that unit's, as the pupils' screens wrote them.
std::vector<TableRow> rowsOfUnit(const QString& archive, const QString& table, const QString& unit) {
    // The rows are found by path, for example //T_単元別得点/R_単元別得点 with the condition on the unit
    // code. A table without such rows gives an empty list, and so does a load that fails.
    platform::xml::NodeList nodes;
    std::vector<TableRow> rows;
    if (store::MyXmlRWApp::LoadXML(
            archive, kClassXml,
            u"//T_"_qs + table + u"/R_"_qs + table + platform::xml::attributeCondition(u"単元コード"_qs, unit), true,
            nodes)) {
        for (const platform::xml::Node& node : nodes) {
            rows.push_back(RowValues(node));
        }
    }
    return rows;
}

// A self-made unit as a teacher makes one on the unit settings screen and then works with it.
struct OwnUnit {
    int subject = 0;
    int term = 0;
    QString name;
    bool marked = true;  // its pupils' scores and evaluations are entered
};

// Every test starts from its own freshly made class: SetUp adds the own units, reads the context
// again, keeps all tables in m_before and writes the workbook m_file. The tests then import that
// workbook or an edited copy and compare the class with m_before, so nothing may change the
// archive between the snapshot and the import.
class UnitListFile : public testing::TestWithParam<ClassCase> {
protected:
    void SetUp() override {
        const ClassCase& c = GetParam();
        ASSERT_TRUE(m_folder.ok()) << m_folder.lastError().toStdString();
        const auto made = m_folder.MakeClass(AwkwardClass(c.termDivision, c.levels, false, c.languageMerged));
        ASSERT_TRUE(made) << m_folder.lastError().toStdString();
        m_archive = made->archive;
        ASSERT_TRUE(m_folder.OpenClass(m_context, m_archive));
        m_terms = c.termDivision == 2 ? std::vector<int>{4, 5} : std::vector<int>{1, 2, 3};
        // Two units in the first term, one unmarked; one in every other term.
        std::vector<OwnUnit> own;
        // With three terms each subject gets four own units, with two terms three. The tests find
        // them again by these names and the term, so a name changed here must be changed in the
        // tests too.
        for (const int subject : {kJapanese, kArithmetic}) {
            for (const int term : m_terms) {
                own.push_back({subject, term, u"自作の単元%1"_qs.arg(term)});
                if (term == m_terms.front()) {
                    own.push_back({subject, term, u"まとめの単元"_qs, false});
                }
            }
        }
        // One call per subject, since the units are saved subject by subject and their order is
        // counted from 1 within each.
        for (const int subject : {kJapanese, kArithmetic}) {
            std::vector<OwnUnit> ofSubject;
            std::copy_if(own.begin(), own.end(), std::back_inserter(ofSubject),
                         [subject](const OwnUnit& u) { return u.subject == subject; });
            addOwnUnits(subject, ofSubject);
        }
        classcontext::ClassContextLoaders* loaders = classcontext::InstalledClassContextLoaders();
        ASSERT_NE(loaders, nullptr);
        // The workbook is written from m_context, while addOwnUnits worked on the archive. Units
        // and criteria are therefore loaded again before the export.
        ASSERT_TRUE(loaders->LoadClassUnits(m_context));
        ASSERT_TRUE(loaders->LoadUnitViewpointCriteria(m_context));
        // Taken after the own units are in and before any import, so that a difference found later
        // comes from the import alone.
        m_before = ReadClassTables(m_archive);
        m_file = testOutputFolder(kRoundTripSuite) + u"/unit-list-"_qs + QString::fromUtf8(c.name) + u".xls"_qs;
        // A workbook left by an earlier run must not be there to be read if the writing fails.
        QFile::remove(m_file);
        ASSERT_TRUE(settings::WriteUnitList(m_context, {{kJapanese, u"国語"_qs}, {kArithmetic, u"算数"_qs}}, m_file));
    }

    // A negative index counts from the end: with terms 1, 2 and 3, term(-1) takes position 2 and
    // gives 3. The index must lie within the class's terms, for nothing checks it.
    int term(int index) const {
        return m_terms[static_cast<std::size_t>(index < 0 ? static_cast<int>(m_terms.size()) + index : index)];
    }
    // A unit carries a period for each of the two divisions of the year; the number of terms in
    // m_terms tells which one counts. SetUp must have filled m_terms before this is called.
    int termOf(const classcontext::_stClassUnit& unit) const {
        return m_terms.size() == 2 ? unit.twoTermPeriod : unit.threeTermPeriod;
    }

    // The units, as the unit settings screen saves them: each own unit after the first unit of its term, with that
    // unit's viewpoints, thresholds of the teacher's own (one viewpoint apart from its unit), sentences of every
    // mark the class gives, and, when marked, the pupils' data of that unit.
    void addOwnUnits(int subject, const std::vector<OwnUnit>& own) {
        const bool five = GetParam().levels == 5;
        // The two vectors run in parallel: lists[i] holds the viewpoints of units[i]. Each push to
        // one needs its push to the other, because the sentences below are written by the same
        // index.
        std::vector<classcontext::_stClassUnit> units;
        std::vector<settings::UnitViewpointList> lists;
        for (const int t : m_terms) {
            classcontext::CUnitList::Units ofTerm;
            m_context.units().GetAllUnitsOfPeriod(ofTerm, subject, t);
            // The first unit of the term serves as the model for the own units. A term in which no
            // unit is found gets no own unit.
            bool first = true;
            for (const classcontext::_stClassUnit* u : ofTerm) {
                // Only units whose own term is t are taken. A unit that the query also returned
                // for another period would otherwise stand in the list twice.
                if (termOf(*u) != t) {
                    continue;
                }
                // The units the class already has are listed as well, so that the order given
                // below runs over the whole subject and not just over the new units.
                units.push_back(*u);
                settings::UnitViewpointList list;
                for (const auto* row : classcontext::FindCriteriaRowsOfUnit(m_context.criteria(), u->unitCode)) {
                    list.push_back(*row);
                }
                lists.push_back(list);
                if (!first) {
                    continue;
                }
                first = false;
                const classcontext::_stClassUnit model = *u;
                // A copy and not a reference, since the pushes to lists in the loop below can move
                // its elements.
                const settings::UnitViewpointList modelList = lists.back();
                for (const OwnUnit& o : own) {
                    if (o.term != t) {
                        continue;
                    }
                    classcontext::_stClassUnit unit = model;
                    // The serial is raised before use and goes on from 国語 to 算数, so no two own
                    // units are given the same number.
                    unit.unitCode = settings::unitlist::ImportedUnitCode(subject, 3, ++m_serial);
                    unit.baseUnitCode.clear();
                    unit.testCode.clear();
                    unit.unitName = o.name;
                    unit.count = u"1"_qs;
                    // Each own unit gets a weight of its own, 101 for the first, 102 for the
                    // second, so values exchanged between two units show up in the comparison.
                    unit.weight = 100 + m_serial;
                    unit.selfMade = unit.used = unit.tallied = true;
                    unit.pointsLocked = false;
                    // Units with an even serial are locked and those with an odd one are not, so
                    // the round trip meets both values.
                    unit.attitudeLocked = m_serial % 2 == 0;
                    // An own unit counts as entered only if it is marked and its model was
                    // entered, because its pupils' rows are copied from that model.
                    unit.scoresEntered = o.marked && model.scoresEntered;
                    unit.attitudeEntered = o.marked && model.attitudeEntered;
                    // With three levels, 75 and 55 differ from the 80 and 60 a new unit starts
                    // with, so an import that reset them would be noticed. With five levels, 90
                    // and 80 equal the starting values, and it is the viewpoint set apart below,
                    // with 85 and 70, that would show it.
                    unit.thresholdA = five ? 90 : 75, unit.thresholdB = five ? 80 : 55;
                    unit.thresholdC = five ? 60 : 0, unit.thresholdD = five ? 40 : 0;
                    settings::UnitViewpointList list = modelList;
                    bool apart = false;
                    for (settings::_stUnitViewpoint& v : list) {
                        v.unitCode = unit.unitCode;
                        v.thresholdA = unit.thresholdA, v.thresholdB = unit.thresholdB;
                        v.thresholdC = unit.thresholdC, v.thresholdD = unit.thresholdD;
                        // Only the first viewpoint that has a rank and full marks is set apart, so
                        // the unit holds two sets of thresholds and a file that kept just the
                        // unit's own would lose one.
                        if (!apart && v.rank > 0 && v.fullMarks > 0) {
                            apart = true;
                            v.thresholdA = 85, v.thresholdB = five ? 70 : 65;
                            v.thresholdC = five ? 50 : 0, v.thresholdD = five ? 30 : 0;
                        }
                    }
                    units.push_back(unit);
                    lists.push_back(list);
                    // The model's code is kept because the pupils' rows are later read under it
                    // and written again under the new code.
                    m_own.push_back({unit.unitCode, model.unitCode, o.marked});
                }
            }
        }
        // The order is the place in the list, counted from 1. In the first term the model is 1,
        // 自作の単元 2 and まとめの単元 3, and the unit that followed the model moves to 4.
        for (std::size_t i = 0; i < units.size(); ++i) {
            units[i].order = static_cast<int>(i) + 1;
        }
        {
            // The units are saved, and the service is gone, before the cursor opens the same
            // archive for the sentences and the pupils' rows.
            settings::CDbUnitSetting service(&m_context);
            ASSERT_TRUE(settings::SaveUnitSettings(subject, lists, service, units, {}));
        }
        store::XmlTableCursor cursor;
        ASSERT_TRUE(cursor.Open(m_archive, kClassXml));
        const QStringList grades =
            five ? QStringList{u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs} : QStringList{u"A"_qs, u"B"_qs, u"C"_qs};
        for (std::size_t i = 0; i < units.size(); ++i) {
            // Units that are not in m_own came with the generated class and are left as they are.
            const auto mine =
                std::find_if(m_own.begin(), m_own.end(), [&](const Own& o) { return o.code == units[i].unitCode; });
            if (mine == m_own.end()) {
                continue;
            }
            // Counted through the whole unit and not per viewpoint. With five marks the
            // 52-character text falls on D of the first ranked viewpoint; with three marks that
            // viewpoint ends at n = 2 and the long text falls on A of the next one.
            int n = 0;
            for (const settings::_stUnitViewpoint& v : lists[i]) {
                // A viewpoint of rank 0 gets no sentences.
                if (v.rank == 0) {
                    continue;
                }
                for (const QString& grade : grades) {
                    // One of them empty, one with a line break, one of the longest the class keeps.
                    const QString text = n == 1   ? QString()
                                         : n == 2 ? u"声に出して\r\n読みました"_qs
                                         : n == 3
                                             ? QString(52, u'文')
                                             : u"%1の所見%2（%3）"_qs.arg(units[i].unitName).arg(v.rank).arg(grade);
                    ++n;
                    // These four values are written twice, as attributes of the row and as fields
                    // in it. The subject below is an attribute only and the sentence a field only.
                    for (const auto& [field, value] : {std::pair{u"単元コード"_qs, units[i].unitCode},
                                                       std::pair{u"ランク"_qs, QString::number(v.rank)},
                                                       std::pair{u"観点コード"_qs, QString::number(v.viewpointCode)},
                                                       std::pair{u"評価区分"_qs, grade}}) {
                        cursor.AddAttribute(field, value);
                        cursor.AddField(field, value);
                    }
                    cursor.AddAttribute(u"教科コード"_qs, QString::number(subject));
                    cursor.AddField(u"所見"_qs, text);
                    cursor.AddRow();
                }
            }
            // Done before the check for marks, because an unmarked unit has its sentences too;
            // only the pupils' data are left out for it.
            ASSERT_TRUE(cursor.InsertRows({}, {}, kSentenceTable));
            if (!mine->marked) {
                continue;
            }
            // The pupils' data of the model unit, given to this one.
            for (const QString& table : kPupilTables) {
                const std::vector<TableRow> rows = rowsOfUnit(m_archive, table, mine->model);
                for (const TableRow& row : rows) {
                    for (const auto& [name, value] : row) {
                        // Matching the end of the name catches both forms, the field 単元コード and the
                        // attribute @単元コード, so the copied row names the new unit in both places.
                        const QString v = name.endsWith(u"単元コード"_qs) ? mine->code : value;
                        // RowValues marks an attribute with a leading @, which is taken off again
                        // here: @単元コード is written as the attribute 単元コード.
                        if (name.startsWith(u'@')) {
                            cursor.AddAttribute(name.mid(1), v);
                        } else {
                            cursor.AddField(name, v);
                        }
                    }
                    cursor.AddRow();
                }
                // If the model has no rows in this table, none were added to the cursor and there
                // is nothing to insert.
                if (!rows.empty()) {
                    ASSERT_TRUE(cursor.InsertRows({}, {}, table));
                }
            }
        }
        ASSERT_TRUE(cursor.Save());
    }

    settings::unitlist::FileImportResult import(const QString& path) {
        // Both subjects and all terms are imported even when a test edited one sheet, so the
        // untouched sheet must come through unchanged as well.
        return settings::unitlist::ImportUnitListFile(m_context, path, {kJapanese, kArithmetic}, m_terms);
    }

    QByteArray archiveBytes() const {
        QFile file(m_archive);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The sheet of a subject as rows of cells, row 4 onwards, up to the first row without a term.
    using Sheet = std::vector<QStringList>;
    static Sheet readSheet(gridloom::CGridloomBuilder& builder, const QString& subject) {
        Sheet rows;
        if (!builder.SelectSheet(subject)) {
            return rows;
        }
        for (int row = settings::unitlist::kFirstUnitRow;; ++row) {
            // Column 2 holds the term. Reading stops at the first row where it is empty, so rows
            // below a gap are not seen.
            if (builder.CellText(row, 2, settings::unitlist::kMaxCellChars).isEmpty()) {
                break;
            }
            QStringList cells;
            // Columns count from 1 and the list from 0: the name in column 1 is cells[0] and the
            // term in column 2 is cells[1]. The tests address the cells by the list's index.
            for (int column = 1; column <= kLastColumn; ++column) {
                cells << builder.CellText(row, column, settings::unitlist::kMaxCellChars);
            }
            rows.push_back(cells);
        }
        return rows;
    }
    // The workbook written out, taken once to the newer format, which reads without the office suite.
    const QString& base() {
        // Converted once per test and then kept. The edits are saved under other names, so each
        // one starts from the workbook as it was exported.
        if (m_base.isEmpty()) {
            m_base = testOutputFolder(kRoundTripSuite) + u"/unit-list-"_qs + QString::fromUtf8(GetParam().name) +
                     u".xlsx"_qs;
            QFile::remove(m_base);
            gridloom::CGridloomBuilder builder(m_file);
            EXPECT_TRUE(builder.Save(m_base, true));
        }
        return m_base;
    }
    // The workbook written out, with the subject's rows replaced, saved under a name of the edit.
    QString editedFile(const QString& edit, const QString& subject, const Sheet& rows) {
        gridloom::CGridloomBuilder builder(base());
        const Sheet old = readSheet(builder, subject);
        EXPECT_TRUE(builder.SelectSheet(subject));
        // Runs to the longer of the two row counts: added rows are written below the old ones, and
        // old rows beyond the new end are emptied so that they are not read as units.
        for (std::size_t r = 0; r < std::max(old.size(), rows.size()); ++r) {
            for (int column = 1; column <= kLastColumn; ++column) {
                builder.SelectCells(settings::unitlist::kFirstUnitRow + static_cast<unsigned>(r), column, 1, 1);
                // value() gives an empty text for a column the row does not have, so a short row
                // clears the rest of its cells.
                builder.SetText(r < rows.size() ? rows[r].value(column - 1) : QString());
            }
        }
        const QString path = testOutputFolder(kRoundTripSuite) + u"/unit-list-"_qs +
                             QString::fromUtf8(GetParam().name) + u'-' + edit + u".xlsx"_qs;
        QFile::remove(path);
        EXPECT_TRUE(builder.Save(path, true));
        return path;
    }
    Sheet exported(const QString& subject) {
        gridloom::CGridloomBuilder builder(base());
        return readSheet(builder, subject);
    }
    // The position of the row of an own unit (by name and term) in the sheet.
    static std::size_t rowOf(const Sheet& sheet, const QString& name, int term) {
        for (std::size_t r = 0; r < sheet.size(); ++r) {
            if (sheet[r][0] == name && sheet[r][1] == QString::number(term)) {
                return r;
            }
        }
        // The size stands for "not found". Callers check the result against it before using it as
        // an index.
        return sheet.size();
    }
    QString unitCodeNamed(const QString& name, int term, int subject) const {
        classcontext::CUnitList::Units units;
        // Looks in the context and not in the archive, so after an import it also shows that the
        // context has taken over the new units. An empty code means there is no self-made unit of
        // that name in the term.
        m_context.units().GetAllUnitsOfPeriod(units, subject, term);
        for (const classcontext::_stClassUnit* u : units) {
            if (u->unitName == name && u->selfMade && termOf(*u) == term) {
                return u->unitCode;
            }
        }
        return {};
    }

    struct Own {
        QString code;
        // Code of the generated unit whose pupils' rows were copied to this one.
        QString model;
        bool marked = true;
    };

    FullClassFolder m_folder;
    classcontext::CClassContext m_context;
    QString m_archive;
    std::vector<int> m_terms;
    std::vector<Own> m_own;
    int m_serial = 0;
    ClassTables m_before;
    QString m_file;
    QString m_base;
};

TEST_P(UnitListFile, AFileReadBackUnchangedLeavesEveryTableAsItWas) {
    const auto result = import(m_file);
    ASSERT_EQ(result.outcome, settings::unitlist::FileImport::Imported) << result.message.toStdString();
    const TableComparison comparison = CompareTables(m_before, ReadClassTables(m_archive));
    RecordRoundTrip(u"単元設定データ (unit list)"_qs, QString::fromUtf8(GetParam().name), comparison);
    EXPECT_TRUE(comparison.differences.isEmpty()) << comparison.differences.mid(0, 12).join(u'\n').toStdString();
    // Two empty sets of tables would also show no difference; this makes sure that something was
    // compared.
    EXPECT_GT(comparison.fields, 0);
    // The marked own units still hold their pupils' scores.
    for (const Own& own : m_own) {
        // Both directions are checked: a marked unit must have score rows and an unmarked one must
        // have none. The comparison above would also pass if the copying in SetUp had found no
        // rows.
        EXPECT_EQ(rowsOfUnit(m_archive, u"単元別得点"_qs, own.code).empty(), !own.marked) << own.code.toStdString();
    }
}

TEST_P(UnitListFile, RowsReorderedKeepTheirUnits) {
    Sheet sheet = exported(u"算数"_qs);
    const std::size_t a = rowOf(sheet, u"自作の単元%1"_qs.arg(term(0)), term(0));
    const std::size_t b = rowOf(sheet, u"まとめの単元"_qs, term(0));
    ASSERT_LT(a, sheet.size());
    ASSERT_LT(b, sheet.size());
    // Whole rows change places, so each name keeps its own marks and sentences. Units matched by
    // position instead of by term and name would exchange their contents here.
    std::swap(sheet[a], sheet[b]);
    const auto result = import(editedFile(u"reordered"_qs, u"算数"_qs, sheet));
    RecordEditedFile(u"単元設定データ"_qs, u"two rows of a term swapped"_qs,
                     result.outcome == settings::unitlist::FileImport::Imported ? u"read: each row keeps its unit"_qs
                                                                                : result.message);
    ASSERT_EQ(result.outcome, settings::unitlist::FileImport::Imported) << result.message.toStdString();
    // Only the two units' places change: 実施順 of the term's units.
    const ClassTables after = ReadClassTables(m_archive);
    // The unit table is left out of this comparison, because the order in it is meant to change;
    // it is compared on its own below.
    EXPECT_TRUE(CompareTables(m_before, after, {kUnitTable}).differences.isEmpty())
        << CompareTables(m_before, after, {kUnitTable}).differences.mid(0, 12).join(u'\n').toStdString();
    const auto withoutOrder = [](const ClassTables& tables) {
        std::vector<TableRow> rows = tables.at(u"T_単元情報"_qs);
        for (TableRow& row : rows) {
            row.erase(u"実施順"_qs);
        }
        // Sorted after the order is removed, so that the sequence of the rows in the table does
        // not count either.
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    EXPECT_EQ(withoutOrder(after), withoutOrder(m_before));
}

TEST_P(UnitListFile, ARowAddedAtTheEndIsANewUnitOfItsOwnRow) {
    // A unit of the first term written after the last term's units, with its own marks and sentences.
    Sheet sheet = exported(u"算数"_qs);
    const std::size_t model = rowOf(sheet, u"自作の単元%1"_qs.arg(term(0)), term(0));
    ASSERT_LT(model, sheet.size());
    // Starts as a copy of a marked unit's row, so it has all the cells a unit needs. Only the name
    // and three cells of the first viewpoint are then changed.
    QStringList added = sheet[model];
    added[0] = u"追加した単元"_qs;
    added[11] = u"40"_qs;  // 満点 of the first viewpoint
    added[12] = u"30"_qs;  // its 期待得点
    added[13] = u"追加の所見A"_qs;
    // The row stands below the last term's units but still names the first term in its second
    // cell. That cell must decide where the unit goes, and the lookup by term(0) below checks it.
    sheet.push_back(added);
    const auto result = import(editedFile(u"added"_qs, u"算数"_qs, sheet));
    RecordEditedFile(u"単元設定データ"_qs, u"a first-term row added at the end"_qs,
                     result.outcome == settings::unitlist::FileImport::Imported
                         ? u"read: a new unit with its own row's marks; the others as they were"_qs
                         : result.message);
    ASSERT_EQ(result.outcome, settings::unitlist::FileImport::Imported) << result.message.toStdString();
    const QString code = unitCodeNamed(u"追加した単元"_qs, term(0), kArithmetic);
    ASSERT_FALSE(code.isEmpty());
    const ClassTables after = ReadClassTables(m_archive);
    // Every other unit's viewpoints and sentences as they were.
    const auto others = [&](const ClassTables& tables, const QString& table) {
        std::vector<TableRow> rows;
        for (const TableRow& row : tables.at(u"T_"_qs + table)) {
            if (row.at(u"単元コード"_qs) != code) {
                rows.push_back(row);
            }
        }
        return rows;
    };
    EXPECT_EQ(others(after, kCriteriaTable), others(m_before, kCriteriaTable));
    EXPECT_EQ(others(after, kSentenceTable), others(m_before, kSentenceTable));
    for (const QString& table : kPupilTables) {
        EXPECT_EQ(others(after, table), others(m_before, table)) << table.toStdString();
    }
    // The new unit: what its row said, the thresholds a new unit of the class starts with.
    const auto criteria = classcontext::FindCriteriaRowsOfUnit(m_context.criteria(), code);
    const auto first = std::find_if(criteria.begin(), criteria.end(),
                                    [](const classcontext::_stUnitPointEval* v) { return v->rank == 1; });
    ASSERT_NE(first, criteria.end());
    EXPECT_EQ((*first)->fullMarks, 40);
    EXPECT_EQ((*first)->expectedScore, 30);
    const bool five = GetParam().levels == 5;
    // The copied row belongs to a unit with thresholds the teacher set, such as 75 and 55 with
    // three levels. The new unit must not take those over but start with 80 and 60, or 90 and 80
    // with five levels.
    EXPECT_EQ((*first)->thresholdA, five ? 90 : 80);
    EXPECT_EQ((*first)->thresholdB, five ? 80 : 60);
    // Although its row was copied from a marked unit, the new unit has no pupils' scores.
    EXPECT_EQ(rowsOfUnit(m_archive, u"単元別得点"_qs, code).size(), 0u);
    const std::vector<TableRow> sentences = rowsOfUnit(m_archive, kSentenceTable, code);
    EXPECT_TRUE(std::any_of(sentences.begin(), sentences.end(),
                            [](const TableRow& r) { return r.at(u"所見"_qs) == u"追加の所見A"_qs; }));
}

TEST_P(UnitListFile, AUnitThatCannotBeMatchedIsRefusedOrReplacedByWhatItHolds) {
    // Both cases share one class. The refused one comes first and must leave the class untouched,
    // so the second starts from the same state.
    const struct {
        const char* edit;
        QString name;  // the own unit of the first term renamed
        bool refused;
    } cases[] = {
        {"a marked unit renamed", u"自作の単元%1"_qs.arg(term(0)), true},
        {"an unmarked unit renamed", u"まとめの単元"_qs, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        // Taken before the import, since afterwards the old name may no longer be found.
        const QString oldCode = unitCodeNamed(c.name, term(0), kJapanese);
        ASSERT_FALSE(oldCode.isEmpty());
        Sheet sheet = exported(u"国語"_qs);
        const std::size_t r = rowOf(sheet, c.name, term(0));
        ASSERT_LT(r, sheet.size());
        // Only the name changes, so no row names the old unit any more and the renamed row matches
        // no unit of the class.
        sheet[r][0] = u"名前を変えた単元"_qs;
        const QString path = editedFile(QString::fromUtf8(c.edit).replace(u' ', u'-'), u"国語"_qs, sheet);
        const QByteArray before = archiveBytes();
        const auto result = import(path);
        RecordEditedFile(u"単元設定データ"_qs, QString::fromUtf8(c.edit),
                         result.outcome == settings::unitlist::FileImport::Refused
                             ? u"refused: "_qs + result.message
                             : u"read: the renamed row is a new unit, the old one goes"_qs);
        if (c.refused) {
            ASSERT_EQ(result.outcome, settings::unitlist::FileImport::Refused);
            // The message names term and unit, for example １学期「自作の単元1」 with three terms or
            // 前期「自作の単元4」 with two.
            EXPECT_EQ(
                result.message,
                u"読み込みに失敗しました。\n得点や評価が入力されている次の自作単元が，ファイルにありません。\n"_qs +
                    (m_terms.size() == 2 ? u"前期"_qs : u"１学期"_qs) + u"「"_qs + c.name +
                    u"」\n単元名や学期の変更，単元の削除は単元設定画面で行ってから読み込んでください。"_qs);
            EXPECT_EQ(archiveBytes(), before) << "a refused file changes nothing";
            // The archive's bytes say nothing about the units in memory, so the context is checked
            // for the old name as well.
            EXPECT_EQ(m_context.units().FindUnit(oldCode)->unitName, c.name);
        } else {
            ASSERT_EQ(result.outcome, settings::unitlist::FileImport::Imported) << result.message.toStdString();
            EXPECT_TRUE(unitCodeNamed(c.name, term(0), kJapanese).isEmpty());
            EXPECT_FALSE(unitCodeNamed(u"名前を変えた単元"_qs, term(0), kJapanese).isEmpty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AwkwardClasses, UnitListFile,
                         testing::Values(ClassCase{"three-terms-five-levels", 3, 5, true},
                                         ClassCase{"two-terms-three-levels", 2, 3, false}),
                         [](const testing::TestParamInfo<ClassCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in a test's
                             // name, so the hyphenated name of the case cannot be used here.
                             return info.param.termDivision == 3 ? std::string("ThreeTermsFiveLevels")
                                                                 : std::string("TwoTermsThreeLevels");
                         });

}  // namespace
}  // namespace tests
