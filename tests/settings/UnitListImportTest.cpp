// Reading self-made units back from the unit-list workbook: the checks of each column as a table of cases, and a
// whole import into a class made with the shared third-grade tests, through a workbook taken to .xls.
#include "classcontext/CClassContext.h"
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
    return [rows](int row, int column) {
        const int index = row - kFirstUnitRow;
        if (index < 0 || index >= static_cast<int>(rows.size()) || column > rows[index].size()) {
            return QString();
        }
        return rows[index][column - 1];
    };
}

}  // namespace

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
        if (c.error) {
            ASSERT_TRUE(std::holds_alternative<CellError>(read));
            EXPECT_EQ(std::get<CellError>(read), *c.error);
        } else {
            ASSERT_TRUE(std::holds_alternative<std::vector<ImportedUnit>>(read));
            EXPECT_EQ(std::get<std::vector<ImportedUnit>>(read).size(), static_cast<std::size_t>(c.units));
        }
    }
}

TEST(UnitListImport, ViewpointAndSentenceChecks) {
    const auto block = [](const QString& back, const QString& full, const QString& expected) {
        return QStringList{u"知識"_qs, back, full, expected, u"A文"_qs, u"B文"_qs, u"C文"_qs};
    };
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
        SheetInput input;
        input.merge.subjectCode = kArithmetic;
        input.merge.grade = 3;
        input.merge.terms = {false, {1}};
        input.merge.classUnits = [](int) { return std::vector<classcontext::_stClassUnit>{}; };
        input.merge.makerTerm = [](int) { return false; };
        input.viewpointCode = [](const QString& name) {
            return name == u"知識"_qs ? 302 : name == u"関意態"_qs ? 301 : -1;
        };
        input.keptViewpoints = [](const QString&) { return std::vector<classcontext::_stUnitPointEval>{}; };
        const auto read = ReadUnitListSheet(cellsOf({unitListRow(u"自作"_qs, u"1"_qs, u"1"_qs, c.blocks)}), input);
        if (c.error) {
            ASSERT_TRUE(std::holds_alternative<CellError>(read));
            EXPECT_EQ(std::get<CellError>(read), *c.error);
        } else {
            ASSERT_TRUE(std::holds_alternative<SubjectImport>(read));
            const SubjectImport& result = std::get<SubjectImport>(read);
            ASSERT_EQ(result.units.size(), 1u);
            EXPECT_EQ(result.units[0].unitCode, u"003003000101"_qs);
            ASSERT_EQ(result.viewpoints.size(), 2u);
            EXPECT_EQ(result.viewpoints[0].viewpointCode, 301) << "the attitude viewpoint comes first";
            EXPECT_EQ(result.viewpoints[1].rank, 1);
            ASSERT_EQ(result.opinions.size(), 3u);
            EXPECT_EQ(result.opinions[2].grade, u"C"_qs);
        }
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
    input.classUnits = [&](int term) {
        if (term == 1) {
            return std::vector<classcontext::_stClassUnit>{unit(u"M1"_qs, false), unit(u"003003000101"_qs, true),
                                                           unit(u"M2"_qs, false)};
        }
        return term == 2 ? std::vector<classcontext::_stClassUnit>{unit(u"003003000201"_qs, true)}
                         : std::vector<classcontext::_stClassUnit>{};
    };
    input.makerTerm = [](int term) { return term == 1; };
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
    EXPECT_EQ(merged.back().order, 5);
}

}  // namespace tests

namespace tests {

namespace {

QString field(const TableRow& row, const QString& name) {
    const auto found = row.find(name);
    return found == row.end() ? QString() : found->second;
}

// The third-grade class with 算数 self-made in term 2 only for the user's context, and its units as the class has
// them.
class UnitListImportIntoAClass : public ClassFromTemplate {
protected:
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

    // The dialog after the check, with term 1 and 算数 chosen.
    void runImport(const QString& path, ScriptedPrompter& prompts, int answers) {
        settings::CUnitSettingRedWrt dialog(m_context);
        ASSERT_TRUE(dialog.create());
        dialog.setItemText(kPathEdit, path);
        dialog.notifyCommand(kCheckButton, 0);
        for (const int id : {kTermBoxes[0], 10216}) {
            auto* box = dialog.itemAs<QAbstractButton>(id);
            ASSERT_TRUE(box && box->isEnabled());
            box->setChecked(true);
            dialog.notifyCommand(id, 0);
        }
        prompts.answerMessage();
        for (int i = 1; i < answers; ++i) {
            prompts.answerMessage();
        }
        dialog.notifyCommand(kExecuteButton, 0);
    }

    QByteArray archiveBytes() const {
        QFile file(classArchive());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    settings::CTestSettings m_model;
    classcontext::CClassContext m_context;
    QStringList m_termOne;
};

const QStringList kBlock = unitListBlock();

}  // namespace

TEST_F(UnitListImportIntoAClass, ASelfMadeUnitTakesItsRowAmongTheMakersUnitsInOneSave) {
    ASSERT_GE(m_termOne.size(), 2);
    const QString path =
        workbook({unitListRow(u"既存"_qs, u"1"_qs, u"0"_qs), unitListRow(u"自作の単元"_qs, u"1"_qs, u"1"_qs, kBlock),
                  unitListRow(u"二学期"_qs, u"2"_qs, u"0"_qs)},
                 true);
    ScriptedPrompter prompts;
    runImport(path, prompts, 2);
    ASSERT_FALSE(prompts.messageTexts().isEmpty());
    EXPECT_EQ(prompts.messageTexts().back(), u"読み込みが完了しました。"_qs)
        << prompts.messageTexts().back().toStdString();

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
    expected.insert(1, u"003003000101"_qs);
    EXPECT_EQ(termOne, expected);
    const std::vector<TableRow> viewpoints =
        rows(u"単元観点評価"_qs, attributeCondition(u"単元コード"_qs, u"003003000101"_qs));
    ASSERT_EQ(viewpoints.size(), 2u);
    EXPECT_EQ(field(viewpoints[1], u"背景色"_qs), u"255"_qs) << "the colour of the class's viewpoint kind";
    EXPECT_EQ(count(u"標準単元所見文"_qs, attributeCondition(u"単元コード"_qs, u"003003000101"_qs)), 3);
}

TEST_F(UnitListImportIntoAClass, ACellErrorNamesItsColumnAndWritesNothing) {
    QStringList block = kBlock;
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

}  // namespace tests
