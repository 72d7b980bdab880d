// Every screen the program registers, taken from its screen registry, is an output whose figures a comparison with
// the second computation counts into the figure table, or a screen that shows no figure of the gradebook. A screen
// added to the program without either fails here, so no output is left out of the comparisons unseen.

#include "app/ScreenRegistry.h"
#include "program/ProgramScreens.h"
#include "tests/support/FigureTable.h"
#include "tests/support/TestOutput.h"

#include <QFile>

#include <map>

#include <gtest/gtest.h>

namespace tests::awkward {
namespace {

struct Output {
    const char* name;
    // Where its figures are compared; empty: it shows none of the gradebook's figures (why, in `name`).
    const char* comparedBy;
};

// The screens by dialog id.
const std::map<int, Output> kOutputs{
    {200, {"観点別得点集計表", "ViewpointTotalsTest, AppliedReportsTest, OddClassTest"}},
    {201, {"単元別得点集計表", "UnitTotalsTest, LeftTermTest"}},
    {6007, {"得点分布表", "DistributionTest"}},
    {8076, {"成績一覧表", "GradeListTest"}},
    {6006, {"児童成績一覧表", "ScoreListTest"}},
    {10181, {"学校支援の成績入力 (workbook formats)", "ScoreListTest"}},
    {5172, {"単元別個人診断表", "AwkwardPupilReportsTest, SecondComputationDiagnosisTest"}},
    {5999, {"観点別個人診断表", "AwkwardPupilReportsTest, SecondComputationDiagnosisTest"}},
    {5502, {"ミニ通知表", "SecondComputationDiagnosisTest"}},
    {5173, {"成績個表", "AwkwardRecordSheetsTest"}},
    {5174, {"学習の記録", "AwkwardRecordSheetsTest"}},
    {230, {"指導要録", "AwkwardRecordSheetsTest"}},
    {5175, {"年間成績推移表", "AwkwardRecordSheetsTest"}},
    {131, {"学年集計 児童一覧", "GradeOfForty"}},
    {136, {"学年集計 学級一覧", "GradeOfForty"}},
    {385, {"年度比較 成績推移", "TransitionThisYear"}},
    {5010, {"関意態入力", "AttitudeClassSizesTest"}},
    {107, {"教科別得点入力", "ScoreClassSizesTest"}},
    {8074, {"単元別得点入力", "ScoreClassSizesTest"}},
    {8051, {"観点別得点集計入力", "ScoreClassSizesTest"}},
    {8052, {"観点別単元別一覧表", "YearTotalsOfTermsTest, SecondComputationDiagnosisTest"}},
    {371, {"道徳 ポートフォリオ: sentences, no gradebook figure", ""}},
    {372, {"道徳 分析: questionnaire answers, not the gradebook's", ""}},
    {10235, {"道徳 心のチェック: questionnaire answers, not the gradebook's", ""}},
    {10236, {"道徳 個人票: questionnaire answers, not the gradebook's", ""}},
    {108, {"テスト設定: settings", ""}},
    {115, {"学年集計 学級選択: settings", ""}},
    {116, {"ファイル設定: settings", ""}},
    {124, {"マスタ閲覧: master data", ""}},
    {127, {"評価項目編集: settings", ""}},
    {128, {"ロック編集: settings", ""}},
    {130, {"評価基準: criteria texts", ""}},
    {140, {"クラス設定: settings", ""}},
    {141, {"名簿: names", ""}},
    {144, {"バージョン: program version", ""}},
    {202, {"集計範囲: settings", ""}},
    {204, {"データ持ち出し: files", ""}},
    {208, {"単元所見文: sentences", ""}},
    {210, {"ミニ通知表所見文: sentences", ""}},
    {276, {"印鑑名簿: names", ""}},
    {373, {"評価記号: settings", ""}},
    {377, {"児童成績一覧表 並び順: settings", ""}},
    {378, {"学校支援: menu page", ""}},
    {380, {"所見一覧: sentences", ""}},
    {6000, {"得点キーボード: entry", ""}},
    {6008, {"単元設定: settings", ""}},
    {6009, {"観点別評価設定: settings", ""}},
    {6011, {"観点設定: settings", ""}},
    {8017, {"観点所見文: sentences", ""}},
    {8075, {"評価キーボード: entry", ""}},
    {8079, {"評定編集: grades set by hand", ""}},
};

TEST(FigureCoverage, EveryRegisteredScreenIsComparedOrShowsNoGradebookFigure) {
    app::ClearScreenRegistry();
    program::RegisterProgramScreens();
    const std::vector<int> ids = app::RegisteredScreenIds();
    ASSERT_FALSE(ids.empty());
    QString table = u"| dialog | output | compared by |\n| ---: | --- | --- |\n"_qs;
    for (const int id : ids) {
        const auto found = kOutputs.find(id);
        EXPECT_NE(found, kOutputs.end()) << "screen " << id << " is registered and neither compared nor described";
        if (found != kOutputs.end()) {
            table += u"| %1 | %2 | %3 |\n"_qs.arg(id).arg(QString::fromUtf8(found->second.name),
                                                          QString::fromUtf8(found->second.comparedBy));
        }
    }
    for (const auto& [id, output] : kOutputs) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end())
            << output.name << " (" << id << ") is no longer registered";
    }
    QFile file(testOutputFolder(kFigureSuite) + u"/outputs.md"_qs);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    file.write(table.toUtf8());
}

}  // namespace
}  // namespace tests::awkward
