// Reading self-made units back from the unit-list workbook: the checks of each column as a table of cases, and a
// whole import into a class made with the shared third-grade tests, through a workbook taken to .xls.
#include "classcontext/CClassContext.h"
#include "classdata/ClassRows.h"
#include "gridloom/CGridloomBuilder.h"
#include "platform/xml/XPathText.h"
#include "settings/CUnitSettingRedWrt.h"
#include "settings/UnitListImport.h"
#include "settings/UnitListWorkbookIds.h"
#include "store/MyXmlRWApp.h"
#include "tests/settings/ClassFromTemplate.h"
#include "tests/settings/UnitListWorkbook.h"
#include "tests/support/ScriptedPrompter.h"

#include <QAbstractButton>
#include <QFile>

#include <map>

using namespace settings::unitlist;
using platform::xml::attributeCondition;

namespace tests {

namespace {

constexpr int kArithmetic = 30;

using Row = QStringList;  // columns A onwards

// The cells of a sheet whose rows start at row 4.
SheetCells cellsOf(const std::vector<Row>& rows) {
    // The rows are captured by value because the callback outlives the argument. Rows are sheet
    // rows and columns count from 1, so row 4, column 1 is rows[0][0]. A cell outside the given
    // rows, or past the end of a short row, reads as empty; below the last row that gives the
    // empty term at which the reader stops.
    return [rows](int row, int column) {
        const int index = row - kFirstUnitRow;
        if (index < 0 || index >= static_cast<int>(rows.size()) || column > rows[index].size()) {
            return QString();
        }
        return rows[index][column - 1];
    };
}

// The input of a 算数 sheet of the third grade read into a class without units, of the one term chosen, whose
// viewpoints are 知識 and 関意態.
SheetInput arithmeticSheet(int term) {
    // The class has no units yet, so the first imported one gets serial 1, and an unknown
    // viewpoint name answers -1. The false in terms goes with the three-term numbering 1 to 3,
    // under which term 4 is refused.
    SheetInput input;
    input.merge.subjectCode = kArithmetic;
    input.merge.grade = 3;
    input.merge.terms = {false, {term}};
    input.merge.classUnits = [](int) { return std::vector<classcontext::_stClassUnit>{}; };
    input.merge.makerTerm = [](int) { return false; };
    input.viewpointCode = [](const QString& name) {
        return name == u"知識"_qs ? 302 : name == u"関意態"_qs ? 301 : -1;
    };
    input.keptViewpoints = [](const QString&) { return std::vector<classcontext::_stUnitPointEval>{}; };
    return input;
}

}  // namespace

// A CellError holds the sheet row and the column counted from 1, so {4, 3} is the count in the
// first unit row. The columns are checked from left to right, which is why a name that is too long
// is reported even when the empty term beside it would have ended the units.
TEST(UnitListImport, EachColumnIsCheckedInTurn) {
    const QString longName(31, u'あ');
    const struct {
        const char* what;
        std::vector<Row> rows;
        std::optional<CellError> error;
        int units;
    } cases[] = {
        {"a row of a term not chosen and a maker's row are skipped unchecked",
         {unitListRow(u"a"_qs, u"2"_qs, u"1"_qs), unitListRow(u"b"_qs, u"1"_qs, u"0"_qs) << u"x"_qs,
          unitListRow(u"c"_qs, u"1"_qs, u"1"_qs)},
         std::nullopt,
         1},
        {"an empty term ends the units",
         {unitListRow(u"a"_qs, u""_qs, u"1"_qs), unitListRow(u"b"_qs, u"1"_qs, u"1"_qs)},
         {},
         0},
        {"the name is checked before the term", {unitListRow(longName, u""_qs, u"1"_qs)}, CellError{4, 1}, 0},
        {"half-width katakana", {unitListRow(u"ｶﾀｶﾅ"_qs, u"1"_qs, u"1"_qs)}, CellError{4, 1}, 0},
        {"a term of the other system", {unitListRow(u"a"_qs, u"4"_qs, u"1"_qs)}, CellError{4, 2}, 0},
        {"a count wider than three", {Row{u"a"_qs, u"1"_qs, u"1234"_qs}}, CellError{4, 3}, 0},
        {"a weight of letters", {Row{u"a"_qs, u"1"_qs, u"1"_qs, u"x"_qs}}, CellError{4, 4}, 0},
        {"a flag of 2", {Row{u"a"_qs, u"1"_qs, u"1"_qs, u""_qs, u"1"_qs, u"1"_qs, u"2"_qs}}, CellError{4, 7}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = ReadUnitRows(cellsOf(c.rows), kArithmetic, {false, {1}});
        // The alternative is asserted first because std::get throws on the wrong one, which would
        // end the test and leave the remaining cases unrun.
        if (c.error) {
            ASSERT_TRUE(std::holds_alternative<CellError>(read));
            EXPECT_EQ(std::get<CellError>(read), *c.error);
        } else {
            ASSERT_TRUE(std::holds_alternative<std::vector<ImportedUnit>>(read));
            EXPECT_EQ(std::get<std::vector<ImportedUnit>>(read).size(), static_cast<std::size_t>(c.units));
        }
    }
}

// Nine fixed columns come first, so block 1 fills columns 10 to 16: name 10, back flag 11, full
// marks 12, expected score 13, sentences 14 to 16. Block 2 starts at 17 and block 3 at 24. A front
// side in block 3 after two back sides is therefore reported at its back flag, column 25.
TEST(UnitListImport, ViewpointAndSentenceChecks) {
    const auto block = [](const QString& back, const QString& full, const QString& expected) {
        return QStringList{u"知識"_qs, back, full, expected, u"A文"_qs, u"B文"_qs, u"C文"_qs};
    };
    // A block of seven dashes ends the viewpoints of a row.
    const QStringList end(7, u"-"_qs);
    const struct {
        const char* what;
        QStringList blocks;
        std::optional<CellError> error;
    } cases[] = {
        {"expected 100 of 100", block(u"0"_qs, u"100"_qs, u"100"_qs) + end, std::nullopt},
        {"expected 101 of 100", block(u"0"_qs, u"100"_qs, u"101"_qs) + end, CellError{4, 13}},
        {"back sides come last",
         block(u"1"_qs, u"1"_qs, u"0"_qs) + block(u"1"_qs, u"1"_qs, u"0"_qs) + block(u"0"_qs, u"1"_qs, u"0"_qs),
         CellError{4, 25}},
        {"an unknown viewpoint", QStringList{u"不明"_qs, u"0"_qs, u"1"_qs, u"0"_qs}, CellError{4, 10}},
        {"a sentence of 52 characters, as the class stores them",
         QStringList{u"知識"_qs, u"0"_qs, u"1"_qs, u"0"_qs, QString(52, u'あ'), u"B"_qs, u"C"_qs} + end, std::nullopt},
        {"a sentence of 53 characters",
         QStringList{u"知識"_qs, u"0"_qs, u"1"_qs, u"0"_qs, QString(53, u'あ'), u"B"_qs, u"C"_qs} + end,
         CellError{4, 14}},
        {"no expected score", block(u"0"_qs, u"100"_qs, QString()) + end, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SheetInput input = arithmeticSheet(1);
        const auto read = ReadUnitListSheet(cellsOf({unitListRow(u"自作"_qs, u"1"_qs, u"1"_qs, c.blocks)}), input);
        if (c.error) {
            ASSERT_TRUE(std::holds_alternative<CellError>(read));
            EXPECT_EQ(std::get<CellError>(read), *c.error);
        } else {
            ASSERT_TRUE(std::holds_alternative<SubjectImport>(read));
            const SubjectImport& result = std::get<SubjectImport>(read);
            ASSERT_EQ(result.units.size(), 1u);
            EXPECT_EQ(result.units[0].unitCode, u"003003000101"_qs);
            // The row names one viewpoint but two come back: 関意態 is added in front with rank 0,
            // and 知識 (302) follows with rank 1.
            ASSERT_EQ(result.viewpoints.size(), 2u);
            EXPECT_EQ(result.viewpoints[0].viewpointCode, 301) << "the attitude viewpoint comes first";
            EXPECT_EQ(result.viewpoints[0].rank, 0) << "where readers find the attitude thresholds";
            EXPECT_EQ(result.viewpoints[1].rank, 1);
            // The three sentences belong to the one block in the row, in the order A, B, C; the
            // added attitude viewpoint brings none.
            ASSERT_EQ(result.opinions.size(), 3u);
            EXPECT_EQ(result.opinions[2].grade, u"C"_qs);
        }
    }
}

// A teacher adding a unit to the workbook types its figures with the input method on: they read as the same figures
// typed half-width, and a figure out of its bounds is refused all the same.
TEST(UnitListImport, FiguresTypedFullWidthReadAsTheirNumbers) {
    // Term 2 is the chosen one, so the row is taken only if the full-width ２ in its term column is
    // read as the number 2.
    const SheetInput input = arithmeticSheet(2);
    const QStringList end(7, u"-"_qs);
    const Row typed =
        Row{u"自作"_qs, u"２"_qs, u"１"_qs, u"１２０"_qs, u"０"_qs, u"１"_qs, u"１"_qs, u"０"_qs, u"１"_qs} +
        QStringList{u"知識"_qs, u"１"_qs, u"５０"_qs, u"４０"_qs, u"A文"_qs, u"B文"_qs, u"C文"_qs} + end;
    const auto read = ReadUnitListSheet(cellsOf({typed}), input);
    ASSERT_TRUE(std::holds_alternative<SubjectImport>(read));
    const SubjectImport& result = std::get<SubjectImport>(read);
    ASSERT_EQ(result.units.size(), 1u);
    const classcontext::_stClassUnit& unit = result.units[0];
    EXPECT_EQ(unit.threeTermPeriod, 2);
    EXPECT_EQ(unit.weight, 120);
    EXPECT_FALSE(unit.used);
    EXPECT_TRUE(unit.selfMade);
    EXPECT_TRUE(unit.scoreLocked);
    ASSERT_EQ(result.viewpoints.size(), 2u);
    // Index 1 is the typed 知識 block, since the attitude viewpoint takes index 0.
    EXPECT_TRUE(result.viewpoints[1].back);
    EXPECT_EQ(result.viewpoints[1].fullMarks, 50);
    EXPECT_EQ(result.viewpoints[1].expectedScore, 40);
    // One list per term, holding the places of the self-made rows within that term, counted from
    // 1: the single row is first in term 2. The extra parentheses keep the commas inside the
    // braces from splitting the macro's arguments.
    EXPECT_EQ(ReadSelfMadeRowPositions(cellsOf({typed}), false), (std::vector<std::vector<int>>{{}, {1}, {}}));

    // Full-width figures go through the same limits as half-width ones: １０００ is a number but has
    // four figures, so full marks are refused at column 12.
    const struct {
        const char* what;
        Row row;
        CellError error;
    } refused[] = {
        {"a full-width term of the other system", unitListRow(u"a"_qs, u"４"_qs, u"1"_qs), CellError{4, 2}},
        {"a full-width flag of 2", Row{u"a"_qs, u"2"_qs, u"1"_qs, u""_qs, u"２"_qs}, CellError{4, 5}},
        {"full marks of four figures", unitListRow(u"a"_qs, u"2"_qs, u"1"_qs, {u"知識"_qs, u"0"_qs, u"１０００"_qs}),
         CellError{4, 12}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        const auto refusal = ReadUnitListSheet(cellsOf({c.row}), input);
        ASSERT_TRUE(std::holds_alternative<CellError>(refusal));
        EXPECT_EQ(std::get<CellError>(refusal), c.error);
    }
}

TEST(UnitListImport, ImportedUnitsTakeTheirRowsAmongTheMakersAndTheSmallestFreeSerials) {
    const auto unit = [](const QString& code, bool selfMade) {
        classcontext::_stClassUnit u;
        u.unitCode = code;
        u.selfMade = selfMade;
        u.threeTermPeriod = 1;
        return u;
    };
    MergeInput input;
    input.subjectCode = kArithmetic;
    input.grade = 3;
    input.terms = {false, {1}};
    // Term 1 holds a self-made unit with serial 1 between two maker's units, and term 2 one with
    // serial 2. As only term 1 is chosen, its old self-made unit is dropped and frees serial 1,
    // while serial 2 stays taken. The two imported units therefore get 1 and 3.
    input.classUnits = [&](int term) {
        if (term == 1) {
            return std::vector<classcontext::_stClassUnit>{unit(u"M1"_qs, false), unit(u"003003000101"_qs, true),
                                                           unit(u"M2"_qs, false)};
        }
        return term == 2 ? std::vector<classcontext::_stClassUnit>{unit(u"003003000201"_qs, true)}
                         : std::vector<classcontext::_stClassUnit>{};
    };
    input.makerTerm = [](int term) { return term == 1; };
    // The code is left empty because the merge assigns it.
    classcontext::_stClassUnit imported = unit({}, true);
    const std::vector<ImportedUnit> rows = {{imported, 5}, {imported, 7}};
    const auto merged = MergeImportedUnits(input, rows, {{2, 4}, {}, {}});
    QStringList codes;
    for (const classcontext::_stClassUnit& u : merged) {
        codes << u.unitCode;
    }
    // Term 1: M1, imported (row position 2), M2, imported (position 4); the old self-made unit of term 1 goes, the
    // one of term 2 (not chosen) keeps its serial 2.
    EXPECT_EQ(codes, (QStringList{u"M1"_qs, u"003003000101"_qs, u"M2"_qs, u"003003000301"_qs, u"003003000201"_qs}));
    // The order runs on through the whole subject instead of restarting in each term: the unit of
    // term 2 comes after the four of term 1 and gets 5.
    EXPECT_EQ(merged.back().order, 5);
}

}  // namespace tests

namespace tests {

namespace {

// A field the row lacks reads as an empty text, which toInt turns into 0, so callers can compare
// and sort without testing for it first.
QString field(const TableRow& row, const QString& name) {
    const auto found = row.find(name);
    return found == row.end() ? QString() : found->second;
}

// The third-grade class with 算数 self-made in term 2 only for the user's context, and its units as the class has
// them.
class UnitListImportIntoAClass : public ClassFromTemplate {
protected:
    // The shared third-grade class is built first, then the context is filled to match it. The
    // units are copied from the archive into the context, because the merge works on the units the
    // context holds and the tests compare the result with what the archive had before.
    void SetUp() override {
        ClassFromTemplate::SetUp();
        applyThirdGradeClass(m_model, 3);
        prepareThirdGradeContext(m_context);
        classcontext::SubjectInfo arithmetic;
        arithmetic.subjectCode = kArithmetic;
        arithmetic.subjectName = u"算数"_qs;
        m_context.screen().classSubjects.push_back(arithmetic);
        m_context.assignedSubjects() = {kArithmetic};
        m_context.tests().AddSlot({kArithmetic, 1, true, u"1330203"_qs});
        m_context.tests().AddSlot({kArithmetic, 2, false, {}});
        m_context.tests().AddSlot({kArithmetic, 3, true, u"1330203"_qs});
        // The viewpoint kinds class creation copies from the masters.
        for (const auto& [code, name] : {std::pair{301, u"関意態"_qs}, std::pair{302, u"知識・技能"_qs}}) {
            addPupilRow(u"観点種類"_qs,
                        {{u"観点コード"_qs, QString::number(code)},
                         {u"観点名"_qs, name},
                         {u"教科コード"_qs, QString::number(kArithmetic)}},
                        {{u"背景色"_qs, u"255"_qs}});
        }
        ASSERT_TRUE(classCursor().Save());
        std::vector<TableRow> units = rows(u"単元情報"_qs, attributeCondition(u"教科コード"_qs, kArithmetic));
        // The order is compared as a number; as text, 10 would come before 2.
        std::sort(units.begin(), units.end(), [](const TableRow& a, const TableRow& b) {
            return field(a, u"実施順"_qs).toInt() < field(b, u"実施順"_qs).toInt();
        });
        for (const TableRow& row : units) {
            classcontext::_stClassUnit unit;
            unit.unitCode = field(row, u"単元コード"_qs);
            unit.subjectCode = kArithmetic;
            unit.threeTermPeriod = field(row, u"実施時期三学期制"_qs).toInt();
            unit.order = field(row, u"実施順"_qs).toInt();
            unit.selfMade = field(row, u"自作フラグ"_qs) == u"1"_qs;
            // Filled after the sort, so m_termOne lists the first term's units in their order
            // before the import.
            if (unit.threeTermPeriod == 1) {
                m_termOne << unit.unitCode;
            }
            m_context.units().Add(unit);
        }
    }

    // The sheet 算数; a legacy one is taken to .xls through the office suite.
    QString workbook(const std::vector<QStringList>& unitRows, bool legacy = false) {
        const QString path = m_program.file(legacy ? u"単元設定データ.xls"_qs : u"単元設定データ.xlsx"_qs);
        EXPECT_TRUE(writeUnitListWorkbook(path, u"算数"_qs, unitRows, legacy));
        return path;
    }

    // The dialog after the check, with term 1 and 算数 chosen; that many messages answered OK first.
    void runImport(const QString& path, ScriptedPrompter& prompts, int answers) {
        settings::CUnitSettingRedWrt dialog(m_context);
        ASSERT_TRUE(dialog.create());
        dialog.setItemText(kPathEdit, path);
        dialog.notifyCommand(kCheckButton, 0);
        for (const int id : {kTermBoxes[0], 10216}) {
            auto* box = dialog.itemAs<QAbstractButton>(id);
            ASSERT_TRUE(box && box->isEnabled());
            // The box is set before its command is sent, so that the handler sees the new state.
            box->setChecked(true);
            dialog.notifyCommand(id, 0);
        }
        for (int i = 0; i < answers; ++i) {
            prompts.answerMessage();
        }
        dialog.notifyCommand(kExecuteButton, 0);
    }

    // Compared before and after an import to show that not one byte of the archive was written. An
    // archive that does not open gives an empty array.
    QByteArray archiveBytes() const {
        QFile file(classArchive());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    settings::CTestSettings m_model;
    classcontext::CClassContext m_context;
    QStringList m_termOne;
};

// Defined ahead of kKeptUnitEdits, which copies it: variables of one source file are initialised
// in the order they are written, so moving it below that table would put an empty list into the
// cases.
const QStringList kBlock = unitListBlock();

}  // namespace

TEST_F(UnitListImportIntoAClass, ASelfMadeUnitTakesItsRowAmongTheMakersUnitsInOneSave) {
    // Two units are needed for the new one to land between them and not just at the end.
    ASSERT_GE(m_termOne.size(), 2);
    const QString path =
        workbook({unitListRow(u"既存"_qs, u"1"_qs, u"0"_qs), unitListRow(u"自作の単元"_qs, u"1"_qs, u"1"_qs, kBlock),
                  unitListRow(u"二学期"_qs, u"2"_qs, u"0"_qs)},
                 true);
    ScriptedPrompter prompts;
    // Two messages are answered: the question before the import and the one that reports its end.
    runImport(path, prompts, 2);
    ASSERT_FALSE(prompts.messageTexts().isEmpty());
    EXPECT_EQ(prompts.messageTexts().back(), u"読み込みが完了しました。"_qs)
        << prompts.messageTexts().back().toStdString();

    // The held class.xml is let go so that the rows below are read from what the import saved.
    ASSERT_TRUE(store::MyXmlRWApp::ReleaseXML(classArchive(), u"class.xml"_qs));
    std::vector<TableRow> units = rows(u"単元情報"_qs, attributeCondition(u"教科コード"_qs, kArithmetic));
    std::sort(units.begin(), units.end(), [](const TableRow& a, const TableRow& b) {
        return field(a, u"実施順"_qs).toInt() < field(b, u"実施順"_qs).toInt();
    });
    QStringList termOne;
    for (const TableRow& row : units) {
        if (field(row, u"実施時期三学期制"_qs) == u"1"_qs) {
            termOne << field(row, u"単元コード"_qs);
        }
    }
    QStringList expected = m_termOne;
    // The self-made row is the second of term 1 in the workbook, so its unit belongs at index 1,
    // behind the first maker's unit. The row of term 2 does not count towards that place.
    expected.insert(1, u"003003000101"_qs);
    EXPECT_EQ(termOne, expected);
    const std::vector<TableRow> viewpoints =
        rows(u"単元観点評価"_qs, attributeCondition(u"単元コード"_qs, u"003003000101"_qs));
    // The attitude viewpoint and the one block of the row; index 1 is 知識・技能, whose kind has the
    // colour 255.
    ASSERT_EQ(viewpoints.size(), 2u);
    EXPECT_EQ(field(viewpoints[1], u"背景色"_qs), u"255"_qs) << "the colour of the class's viewpoint kind";
    EXPECT_EQ(count(u"標準単元所見文"_qs, attributeCondition(u"単元コード"_qs, u"003003000101"_qs)), 3);
}

TEST_F(UnitListImportIntoAClass, ACellErrorNamesItsColumnAndWritesNothing) {
    QStringList block = kBlock;
    // An expected score of 51 exceeds the 50 full marks. The faulty unit is the second one, and
    // units start at row 4, so the message names row 5 and the heading of column 13.
    block[3] = u"51"_qs;
    const QString path =
        workbook({unitListRow(u"既存"_qs, u"1"_qs, u"0"_qs), unitListRow(u"自作の単元"_qs, u"1"_qs, u"1"_qs, block)});
    const QByteArray before = archiveBytes();
    ScriptedPrompter prompts;
    runImport(path, prompts, 2);
    EXPECT_EQ(prompts.messageTexts().back(), u"読み込みに失敗しました。\n｢期待得点1｣の値が不正です。\n5行目"_qs);
    ASSERT_TRUE(store::MyXmlRWApp::ReleaseXML(classArchive(), u"class.xml"_qs));
    EXPECT_EQ(archiveBytes(), before);
}

namespace {

// A self-made unit of term 1 read in from a workbook, a pupil's 45 of 50 on its 知識・技能 entered since; the
// teacher then edits the unit's row and reads the workbook again.
struct KeptUnitEdit {
    // The edit text is also turned into the name of the test, so two cases must not share one.
    const char* edit;
    QStringList block;  // the unit's viewpoint blocks in the second workbook
    bool asked;         // the question naming the unit comes before anything is written
    // Read only when asked is true; the cases without a question just carry IDOK.
    int answer;         // the answer to it
    // Also the expected state of the unit's 得点入力フラグ after an import. It is false for the unit
    // without scores, which has none to keep.
    bool scoresStay;
    bool scored = true;  // a pupil's score entered on the unit before the second reading
};

// GoogleTest finds this by the type of the parameter and shows the edit's text in failures;
// without it the struct would be printed as raw bytes.
void PrintTo(const KeptUnitEdit& c, std::ostream* out) {
    *out << c.edit;
}

// The cells follow the sheet's column order, in which the back flag is second, although it is the
// last argument here so that front-side blocks can leave it out.
QStringList viewpointBlock(const QString& name, const QString& fullMarks, const QString& expected,
                           const QString& back = u"0"_qs) {
    return {name, back, fullMarks, expected, u"A文"_qs, u"B文"_qs, u"C文"_qs};
}
// The block that ends a row's viewpoints.
const QStringList kNoMoreViewpoints(7, u"-"_qs);

const QString kOwnUnit = u"自作の単元"_qs;

class KeptUnitImport : public UnitListImportIntoAClass, public testing::WithParamInterface<KeptUnitEdit> {
protected:
    // Runs a first import to create the unit, finds the code it was given, enters a score on it
    // and then reloads the context, so that the test body's import meets a unit that is already in
    // the class. The viewpoint 思・判・表 is added for the edits that name it. A failed ASSERT in here
    // keeps the test body from running.
    void SetUp() override {
        UnitListImportIntoAClass::SetUp();
        addPupilRow(u"観点種類"_qs,
                    {{u"観点コード"_qs, u"303"_qs},
                     {u"観点名"_qs, u"思・判・表"_qs},
                     {u"教科コード"_qs, QString::number(kArithmetic)}},
                    {{u"背景色"_qs, u"255"_qs}});
        ASSERT_TRUE(classCursor().Save());
        ScriptedPrompter prompts;
        runImport(workbook({unitListRow(kOwnUnit, u"1"_qs, u"1"_qs, kBlock)}), prompts, 2);
        ASSERT_EQ(prompts.messageTexts().back(), QString::fromUtf16(kImportDone));
        ASSERT_TRUE(store::MyXmlRWApp::ReleaseXML(classArchive(), u"class.xml"_qs));
        // The import chose the code, so the unit is looked up by its name.
        for (const TableRow& row : rows(u"単元情報"_qs, attributeCondition(u"教科コード"_qs, kArithmetic))) {
            if (field(row, u"単元名"_qs) == kOwnUnit) {
                m_code = field(row, u"単元コード"_qs);
            }
        }
        ASSERT_FALSE(m_code.isEmpty());
        if (!GetParam().scored) {
            loadContext();
            return;
        }
        // The score sits on viewpoint 302 at rank 1, the place 知識・技能 gets when the attitude
        // viewpoint has rank 0. Both the code and the rank must still match after the second
        // import for the score to fit.
        addPupilRow(u"単元別得点"_qs,
                    {{u"児童管理番号"_qs, u"1"_qs},
                     {u"単元コード"_qs, m_code},
                     {u"観点コード"_qs, u"302"_qs},
                     {u"ランク"_qs, u"1"_qs}},
                    {{u"得点"_qs, u"45"_qs}});
        ASSERT_TRUE(classCursor().Save());
        ASSERT_TRUE(store::MyXmlRWApp::ReleaseXML(classArchive(), u"class.xml"_qs));
        loadContext();
    }

    // The class's units and criteria as the login reads them, the own unit with its scores entered.
    void loadContext() {
        // The context still holds the units from before the first import, so they are cleared and
        // read again; otherwise the second import would not know the self-made unit.
        m_context.units().Clear();
        for (const TableRow& row : rows(u"単元情報"_qs, attributeCondition(u"教科コード"_qs, kArithmetic))) {
            classcontext::_stClassUnit unit;
            unit.unitCode = field(row, u"単元コード"_qs);
            unit.unitName = field(row, u"単元名"_qs);
            unit.subjectCode = kArithmetic;
            unit.threeTermPeriod = field(row, u"実施時期三学期制"_qs).toInt();
            unit.order = field(row, u"実施順"_qs).toInt();
            unit.selfMade = field(row, u"自作フラグ"_qs) == u"1"_qs;
            unit.used = true;
            // Taken from the case and not from the row, because the fixture adds the score
            // directly and leaves the row's 得点入力フラグ alone.
            unit.scoresEntered = unit.unitCode == m_code && GetParam().scored;
            m_context.units().Add(unit);
        }
        m_context.units().Sort();
        store::XmlTableCursor criteria;
        ASSERT_TRUE(criteria.Open(classArchive(), u"class.xml"_qs));
        m_context.criteria().clear();
        if (criteria.Select(u"単元観点評価"_qs, {}, true)) {
            for (; criteria.HasRow(); criteria.MoveNext()) {
                m_context.criteria().push_back(classdata::ReadCriteriaRow(criteria));
            }
        }
    }

    QString m_code;
};

// Reads an edited workbook over a unit that exists already. Scores stay when the viewpoints, their
// ranks, sides and full marks are the same; otherwise the teacher is asked first, and OK deletes
// them while cancel leaves the archive as it was.
TEST_P(KeptUnitImport, AKeptUnitsScoresFollowItsViewpoints) {
    const KeptUnitEdit& c = GetParam();
    const QString path = workbook({unitListRow(kOwnUnit, u"1"_qs, u"1"_qs, c.block)});
    const QByteArray before = archiveBytes();
    ScriptedPrompter prompts;
    // The answers are queued in the order the messages appear: the general question, the question
    // naming the unit if one is due, then the closing message if the import goes through.
    prompts.answerMessage();  // the question every import asks
    if (c.asked) {
        prompts.answerMessage(c.answer);
    }
    const bool read = !c.asked || c.answer == platform::ui::IDOK;
    if (read) {
        prompts.answerMessage();  // done
    }
    runImport(path, prompts, 0);
    // An unused answer means that an expected message did not come, and the count below catches
    // one too many. An unchanged unit gives two messages, lowered full marks three, and the same
    // edit cancelled two.
    EXPECT_TRUE(prompts.allAnswersUsed());
    const QStringList texts = prompts.messageTexts();
    EXPECT_EQ(texts.size(), 1 + (c.asked ? 1 : 0) + (read ? 1 : 0)) << texts.join(u'|').toStdString();
    if (c.asked) {
        EXPECT_EQ(texts.value(1),
                  u"次の自作単元は観点の設定が変更されるため，その単元の得点データ等も削除されます。\n"
                  u"１学期「自作の単元」\n\nファイルを読み込みますか？"_qs);
    }
    if (read) {
        EXPECT_EQ(texts.back(), QString::fromUtf16(kImportDone));
    }
    ASSERT_TRUE(store::MyXmlRWApp::ReleaseXML(classArchive(), u"class.xml"_qs));
    if (!read) {
        EXPECT_EQ(archiveBytes(), before) << "a cancelled import changes nothing";
    }
    const QString ofUnit = attributeCondition(u"単元コード"_qs, m_code);
    // The unit is found under its old code, so reading it again must keep the code and not add a
    // second unit.
    const std::vector<TableRow> units = rows(u"単元情報"_qs, ofUnit);
    ASSERT_EQ(units.size(), 1u);
    const std::vector<TableRow> scores = rows(u"単元別得点"_qs, ofUnit);
    EXPECT_EQ(scores.size(), c.scoresStay ? 1u : 0u);
    // Whatever stays fits the unit: each score on a viewpoint the unit has, within its full marks.
    const std::vector<TableRow> viewpoints = rows(u"単元観点評価"_qs, ofUnit);
    for (const TableRow& score : scores) {
        const auto own = std::find_if(viewpoints.begin(), viewpoints.end(), [&](const TableRow& v) {
            return field(v, u"観点コード"_qs) == field(score, u"観点コード"_qs) &&
                   field(v, u"ランク"_qs) == field(score, u"ランク"_qs);
        });
        // Asserted, not expected, because the next line dereferences the iterator.
        ASSERT_NE(own, viewpoints.end()) << "a score of a viewpoint the unit no longer has";
        EXPECT_LE(field(score, u"得点"_qs).toInt(), field(*own, u"満点"_qs).toInt());
    }
    // After a cancelled import the flag is not compared: the fixture marks the scores as entered
    // in the context only, and nothing has written that to the archive.
    if (read) {
        EXPECT_EQ(field(units[0], u"得点入力フラグ"_qs), c.scoresStay ? u"1"_qs : u"0"_qs);
    }
}

// The entered score is 45 of 50. Changing just the expected score leaves it valid, while full
// marks of 20 would put it over the limit. A block placed in front takes rank 1 and moves 知識・技能 to
// rank 2, so the score no longer matches even though its viewpoint is still there.
const KeptUnitEdit kKeptUnitEdits[] = {
    {"unchanged", kBlock, false, platform::ui::IDOK, true},
    {"only the expected score", viewpointBlock(u"知識・技能"_qs, u"50"_qs, u"30"_qs) + kNoMoreViewpoints, false,
     platform::ui::IDOK, true},
    {"full marks lowered", viewpointBlock(u"知識・技能"_qs, u"20"_qs, u"10"_qs) + kNoMoreViewpoints, true,
     platform::ui::IDOK, false},
    {"full marks lowered, cancelled", viewpointBlock(u"知識・技能"_qs, u"20"_qs, u"10"_qs) + kNoMoreViewpoints, true,
     platform::ui::IDCANCEL, true},
    {"viewpoint replaced", viewpointBlock(u"思・判・表"_qs, u"50"_qs, u"40"_qs) + kNoMoreViewpoints, true,
     platform::ui::IDOK, false},
    {"a viewpoint put before it",
     viewpointBlock(u"思・判・表"_qs, u"30"_qs, u"20"_qs) + viewpointBlock(u"知識・技能"_qs, u"50"_qs, u"40"_qs) +
         kNoMoreViewpoints,
     true, platform::ui::IDOK, false},
    {"put on the back", viewpointBlock(u"知識・技能"_qs, u"50"_qs, u"40"_qs, u"1"_qs) + kNoMoreViewpoints, true,
     platform::ui::IDOK, false},
    // Nothing to lose: no question about it.
    {"full marks lowered, no scores yet", viewpointBlock(u"知識・技能"_qs, u"20"_qs, u"10"_qs) + kNoMoreViewpoints,
     false, platform::ui::IDOK, false, false},
};

INSTANTIATE_TEST_SUITE_P(Edits, KeptUnitImport, testing::ValuesIn(kKeptUnitEdits),
                         [](const testing::TestParamInfo<KeptUnitEdit>& info) {
                             QString name = QString::fromUtf8(info.param.edit);
                             // Test names may hold only letters, digits and underscores. The comma
                             // with its space goes first, so "full marks lowered, cancelled"
                             // becomes full_marks_lowered_cancelled; replacing the spaces first
                             // would leave the comma behind.
                             name.replace(u", "_qs, u"_"_qs).replace(u' ', u'_');
                             return name.toStdString();
                         });

// A unit's name and a sentence are counted in characters as the teacher sees them: thirty with 𠮷 and 葛󠄀 among
// them are taken whole, thirty-one are refused naming the cell.
TEST(UnitListImport, NamesAndSentencesAreCountedInCharacters) {
    const SheetInput input = arithmeticSheet(1);
    // The variation selector is invisible in an editor, so it is written as an escape.
    const QString kuzu = QStringLiteral("葛\U000E0100");
    // 𠮷 takes two UTF-16 units and 葛 with its selector three, so this name has 33 units but 30
    // characters; the sentence below has 55 units and 52 characters. A check by QString::size
    // would refuse both.
    const QString thirty = QString(28, u'単') + u"𠮷"_qs + kuzu;
    const QString sentence = QString(50, u'あ') + u"𠮷"_qs + kuzu;  // 52 characters
    const QStringList end(7, u"-"_qs);
    const QStringList block{u"知識"_qs, u"0"_qs, u"50"_qs, u"40"_qs, sentence, u"B"_qs, u"C"_qs};
    const auto read = ReadUnitListSheet(cellsOf({unitListRow(thirty, u"1"_qs, u"1"_qs, block + end)}), input);
    ASSERT_TRUE(std::holds_alternative<SubjectImport>(read));
    const SubjectImport& result = std::get<SubjectImport>(read);
    ASSERT_EQ(result.units.size(), 1u);
    EXPECT_EQ(result.units[0].unitName, thirty);
    ASSERT_FALSE(result.opinions.empty());
    EXPECT_EQ(result.opinions[0].text, sentence);

    const auto refused =
        ReadUnitListSheet(cellsOf({unitListRow(thirty + u"𠮷"_qs, u"1"_qs, u"1"_qs, block + end)}), input);
    ASSERT_TRUE(std::holds_alternative<CellError>(refused));
    EXPECT_EQ(std::get<CellError>(refused).row, 4);
}

}  // namespace

}  // namespace tests
