#pragma once

#include <QString>

namespace classcontext {

// The records of the open class that the current-class context holds, one row of a table of "class.xml" each.
// Texts are cut to the lengths the tables allow when they are read (characters as the teacher sees them,
// platform/text/WholeCharacters.h).

// One pupil of the roster 名簿.
struct _stPupilInfo {
    int pupilId = 0;           // 児童管理番号; -1 marks a pupil not yet written
    int attendanceNo = 0;      // 出席番号
    int entryOrder = 0;        // 得点入力順
    QString name;              // 氏名, up to 40
    QString reading;           // ふりがな, up to 40
    int sexCode = 0;           // 性別コード
    bool transferred = false;  // 転出フラグ
    QString schoolPupilNo;     // 生徒管理番号, up to 80
};
inline constexpr int kSchoolPupilNoLength = 80;

// One subject of a grade (教科種類).
struct SubjectInfo {
    int largestTestKind = -1;  // the largest positive テスト種類コード of the subject's used tests, -1 none
    int subjectCode = 0;       // 教科コード
    QString subjectName;       // 教科名, up to 6
    bool hasUsedTest = false;
    int inputFormat = 0;  // 入力形式フラグ
};

// One term of 期種類.
struct _stTermInfo {
    int termCode = 0;  // 期コード
    QString termName;  // 期名, up to 18
};
inline constexpr int kTermNameLength = 18;

// One unit of 単元情報.
struct _stClassUnit {
    QString unitCode;                                // 単元コード, up to 12
    QString baseUnitCode;                            // BaseDB単元コード, up to 12
    QString unitName;                                // 単元名, up to 30
    int subjectCode = 0;                             // 教科コード
    bool subTest = false;                            // サブテスト
    bool print = false;                              // プリント
    QString testCode;                                // テストコード, up to 10
    int threeTermPeriod = 0;                         // 実施時期三学期制
    int twoTermPeriod = 0;                           // 実施時期前後期制
    QString count;                                   // 回数, up to 10
    int order = 0;                                   // 実施順
    QString imageFile;                               // 画像保存先ファイル名共通
    QString imageA, imageB, imageC, imageD, imageE;  // 画像保存先ファイル名A to E
    int weight = 0;                                  // 重み
    int thresholdA = 0, thresholdB = 0, thresholdC = 0, thresholdD = 0;
    bool used = false;             // 使用フラグ
    bool selfMade = false;         // 自作フラグ
    bool scoreLocked = false;      // 得点ロックフラグ
    bool attitudeLocked = false;   // 関意態ロックフラグ
    bool scoresEntered = false;    // 得点入力フラグ
    bool attitudeEntered = false;  // 関意態入力フラグ
    bool tallied = false;          // 集計使用フラグ
    bool pointsLocked = false;     // 配点ロックフラグ
};

// One evaluation item of 評価項目.
struct _stEvalItem {
    int itemCode = 0;     // 評価項目コード
    int subjectCode = 0;  // 教科コード
    bool used = false;    // 使用フラグ
    QString itemName;     // 評価項目, up to 7
    int rank = 0;         // ランク
    int inputFormat = 0;  // 入力形式フラグ: 0 marks, otherwise numbers
    int thresholdA = 0, thresholdB = 0, thresholdC = 0, thresholdD = 0;  // the lowest number earning the mark
};

// One row of the unit viewpoint criteria 単元観点評価.
struct _stUnitPointEval {
    QString unitCode;       // 単元コード, up to 12
    int viewpointCode = 0;  // 観点コード
    bool back = false;      // 裏フラグ
    int rank = 0;           // ランク
    int thresholdA = 0, thresholdB = 0, thresholdC = 0, thresholdD = 0;
    int fullMarks = 0;       // 満点
    int expectedScore = -1;  // 期待得点, -1 none
    QString viewpointName;   // 観点名, up to 12
    int subjectCode = 0;     // 教科コード
    unsigned backColor = 0;  // 背景色
};

// One test of テスト情報, as registered for one term.
struct _stClassTestInfo {
    QString testCode;               // テストコード, up to 10
    int termCode = 0;               // 期コード of its test setting; 0 the test serves every term, -1 not registered
    int grade = 0;                  // 学年
    int testKind = 0;               // テスト種類コード
    int textbook = 0;               // 教科書出版社コード
    int subjectCode = 0;            // 教科コード
    int maker = 0;                  // テスト発行会社コード
    bool subTest = false;           // サブテスト
    QString subTestName;            // サブテスト名称, up to 8
    bool selfMadeTemplate = false;  // 自作テストテンプレート
    QString testKindName;           // テスト種類名, up to 19: the longer caption of the subject pages
    QString textbookName;           // 教科書出版社名, up to 10: the shorter caption
};

// One used and registered slot of テスト設定.
struct _stClassTestSlot {
    int subjectCode = 0;  // 教科コード
    int termCode = 0;     // 期コード; 0 every term
    bool maker = false;   // テスト発行会社
    QString testCode;     // テストコード; empty when the slot names no test
};

// One subject's row of 持出し状態.
struct _stTakeOutState {
    int subjectCode = 0;   // 教科コード
    bool outside = false;  // 外部作業状態: the subject is out on another computer
    QString takenOutAt;    // 持出し日時, up to 39
    QString destination;   // 持出し先パス, up to 260
};

// The row of アプリケーション状態, and the software keyboards' places kept in memory only.
struct _stApplicationState {
    int id = 0;
    bool unitScoreDirection1 = false;  // 単元別得点入力方向1
    bool unitScoreDirection2 = false;  // 単元別得点入力方向2
    bool unitScoreDirection3 = false;  // 単元別得点入力方向3
    bool attitudeDirection = false;    // 関意態入力方向
    int softKeyboard = 0;              // ソフトキーボード状態
    bool scoreKeyboardPlaced = false;
    int scoreKeyboardX = 0, scoreKeyboardY = 0;
    int evaluationKeyboardState = 0;
    bool evaluationKeyboardPlaced = false;
    int evaluationKeyboardX = 0, evaluationKeyboardY = 0;
    bool languageAndKanji = false;    // 言語と漢字言葉
    QString studyRecordTitle;         // 学習の記録タイトル, up to 20
    QString miniReportTitle;          // ミニ通知表タイトル, up to 20
    bool runningTotals = false;       // 集計逐次更新
    bool absentCountsAsZero = false;  // 欠席の扱い
    bool soundOn = false;             // 音声再生
    int currentPage = 0;              // カレントダイアログ: main-menu page id
    int currentSubScreen = 0;         // カレントサブダイアログ
    QString currentCellColumn;        // カレントセルカラム, up to 16
    int currentCellRow = 0;           // カレントセル行
    bool restoreCurrentCell = false;  // set at a login: the first entry screen selects that cell once
    int currentInputMode = 0;         // カレント入力モード
    bool loaded = false;              // set by a read
};
inline constexpr int kCellColumnNameLength = 16;

// The row of クラス設定 (without the password and the secret answer, which are never held in memory).
struct _stClassSetting {
    int id = 0;
    int grade = 0;                // 学年
    QString className;            // 組, up to 5
    QString teacherName;          // 担任氏名, up to 10
    int secretQuestionCode = 0;   // 秘密の質問コード
    int termDivision = 0;         // 期区分: 3 three terms, 2 two terms
    int evaluationLevels = 0;     // 評価段階: 3 or 5
    bool defaultSave = false;     // デフォルトセーブフラグ
    bool autoBackup = false;      // 自動バックアップフラグ
    QString autoBackupFolder;     // 自動バックアップフォルダパス, resolved
    QString externalClassFolder;  // 外部クラスDB保存フォルダパス, resolved
};

// The texts a report header shows for the current choice.
struct ClassHeaderTexts {
    QString termName;
    QString subjectName;
    QString unitCode;
    QString studyRecordTitle;  // 学習の記録タイトル
    QString miniReportTitle;   // ミニ通知表タイトル
    // What the class reports chose: one term (1) or the whole year (0), the item of a report that has items, by
    // its place and its key (a 単元コード), and whether the subject changed since the report last looked.
    int periodMode = 0;
    int currentItemIndex = 0;
    QString itemKey;
    bool subjectChanged = false;
};

// The attendance-number range chosen for the per-pupil reports.
struct PupilRange {
    int from = 0;
    int to = 0;
};

}  // namespace classcontext
