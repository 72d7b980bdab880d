/*
 * Holds three fixed lists that sort screens by dialog id into those whose figures are compared,
 * those that show none and those still owed a comparison. Each list is built on the first call of
 * its function and lives until the program ends, so callers may keep the returned reference.
 * Nothing here checks the lists against each other or against the real screens. An id added to one
 * list must therefore be kept out of the other two by hand.
 */
#include "tests/support/ComparedOutputs.h"

namespace tests {

// One row per dialog id, ascending; a screen moves from the owed list to the compared one when its family compares
// it over the seeds.

const std::vector<ComparedOutput>& ComparedOutputs() {
    // Each row gives the id, the name and the test family, in the order of the struct's fields.
    // The family is plain text that the compiler does not check, so renaming or moving a test
    // means editing its row too. Neighbouring string literals are joined into one, which is how
    // the long rows span lines; the space before a closing quote keeps the words apart. A comma
    // lost between name and family would join those two in the same way and leave the family at
    // its default "".
    static const std::vector<ComparedOutput> rows{
        {107, "教科別得点入力", "ScoreEntrySeeds (tests/scores/seeds), a score typed and saved too"},
        {131, "学年集計 児童一覧", "GeneratedGradeTotals (tests/totals/GradeOfFortyTest.cpp)"},
        {136, "学年集計 学級一覧", "GeneratedGradeTotals (tests/totals/GradeOfFortyTest.cpp)"},
        {200, "観点別得点集計表", "ViewpointTotalsTest (tests/reports/class/awkward)"},
        {201, "単元別得点集計表", "UnitTotalsTest (tests/reports/class/awkward)"},
        {208, "単元所見文", "GeneratedSentencesTest (tests/sentences): each unit's 2例 and 1例 by its parts' marks"},
        {210, "ミニ通知表所見文",
         "GeneratedSentencesTest (tests/sentences): each term's unit sentences and 総評 by the marks"},
        {230, "指導要録", "AwkwardRecordSheetsTest (tests/records/views)"},
        {371, "道徳 ポートフォリオ", "MoralPortfolioFiguresTest (tests/moral/screens): screen, paper, workbook"},
        {372, "道徳 心のチェック", "MoralFiguresTest (tests/moral/screens): the answers as read"},
        {385, "年度比較 成績推移", "TransitionOfASeed (tests/totals/yearcomparison/TransitionThisYearTest.cpp)"},
        {5010, "関意態入力", "AttitudeEntrySeeds (tests/scores/seeds), a mark clicked and saved too"},
        {5172, "単元別個人診断表",
         "GeneratedUnitReportTest (tests/records/data/UnitReportCountedUnitsTest.cpp); its sentences "
         "GeneratedPupilScreensTest (tests/records/views)"},
        {5173, "成績個表", "AwkwardRecordSheetsTest (tests/records/views)"},
        {5174, "学習の記録", "AwkwardRecordSheetsTest (tests/records/views)"},
        {5175, "年間成績推移表", "AwkwardRecordSheetsTest (tests/records/views)"},
        {5502, "ミニ通知表",
         "GeneratedPupilScreensTest (tests/records/views), every material, its CSV and workbook too"},
        {5999, "観点別個人診断表", "GeneratedPupilScreensTest (tests/records/views), its CSV and workbook too"},
        {6006, "児童成績一覧表", "ScoreListTest (tests/reports/class/awkward)"},
        {6007, "得点分布表", "DistributionTest (tests/reports/class/awkward)"},
        {8017, "観点所見文",
         "GeneratedSentencesTest (tests/sentences): each viewpoint's sentence of every term and the year by its mark"},
        {8051, "観点別得点集計入力", "ScoreEntrySeeds (tests/scores/seeds), a score typed and saved too"},
        {8052, "観点別単元別一覧表",
         "GeneratedPupilScreensTest (tests/records/views), in points and ABC marks, its CSV and workbook too, on paper "
         "in marks"},
        {8074, "単元別得点入力", "ScoreEntrySeeds (tests/scores/seeds), a score typed and saved too"},
        {8076, "成績一覧表", "GradeListTest (tests/reports/class/awkward)"},
        {8079, "評定編集", "GradeEditorSeeds (tests/reports/class/screens/GradeEditorSeedsTest.cpp)"},
        {10181, "学校支援の成績入力 (出力形式)",
         "ScoreListTest (tests/reports/class/awkward): the school-support workbook"},
        {10235, "道徳 個人票", "MoralFiguresTest (tests/moral/screens): screen, paper, workbook"},
        {10236, "道徳 分析", "MoralFiguresTest (tests/moral/screens): screen, paper, workbook"},
    };
    return rows;
}

// The third field is a reason here, not a test. What decides is whether a pupil's figure is shown,
// not how close the ids or topics are: 8074, where scores are entered, stands in the compared
// list, while 8075, the keyboard for typing marks, stands here. Likewise 373 is listed because it
// shows the symbols used for marks and no pupil's own mark. A screen that starts to show a figure
// has to leave this list, as its reason no longer holds.
const std::vector<FigurelessScreen>& FigurelessScreens() {
    static const std::vector<FigurelessScreen> rows{
        {108, "テスト設定", "the tests' settings: full marks and dates a teacher types, no pupil's figure"},
        {115, "学年集計 学級選択", "the classes a grade total takes"},
        {116, "ファイル設定", "the data and backup folders"},
        {124, "マスタ閲覧", "the master data as shipped"},
        {127, "評価項目編集", "the attitude items' names"},
        {128, "ロック編集", "which entries are locked"},
        {130, "評価基準", "the criteria texts"},
        {140, "クラス設定", "the class's own settings"},
        {141, "名簿", "the pupils' names and numbers"},
        {144, "バージョン", "the program's version"},
        {202, "集計範囲", "the units a tally takes"},
        {204, "データ持ち出し", "the files taken out"},
        {276, "印鑑名簿", "names and seals"},
        {373, "評価記号", "the marks' symbols, not a pupil's mark"},
        {377, "児童成績一覧表 並び順", "the order of the subjects and viewpoints"},
        {378, "学校支援", "the page's buttons"},
        {380, "所見一覧", "sentences"},
        {6000, "得点キーボード", "the keys a score is typed with"},
        {6008, "単元設定", "the units' settings: order, weights and use"},
        {6009, "観点別評価設定", "the thresholds a class sets"},
        {6011, "観点設定", "the viewpoints' names"},
        {8075, "評価キーボード", "the keys a mark is typed with"},
    };
    return rows;
}

// The list is empty, so a loop over it does nothing and every screen named in this manifest stands
// in one of the two lists above. A row added here takes the id, the name and what is owed, and
// must be removed once the screen gets its row among the compared ones, or the id would stand
// twice.
const std::vector<OwedComparison>& OwedComparisons() {
    static const std::vector<OwedComparison> rows{};
    return rows;
}

}  // namespace tests
