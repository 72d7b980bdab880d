#pragma once

#include "classcontext/ClassRecords.h"

#include <QString>

#include <array>
#include <initializer_list>
#include <vector>

namespace classcontext {

// The per-screen selections of a class, kept in "class.xml" as the 244 rows of 画面設定値 (ID 0 to 243, one
// 設定値 each). Rows 0-10 are the remembered sub-screens of the eleven main-menu pages and rows 39-40 the pupil
// range: those live with the main menu and in the class context; every other row lives here.
inline constexpr int kScreenSettingRows = 244;
inline constexpr int kMainMenuPages = 11;

// Rows other code names.
inline constexpr int kRowCurrentTerm = 11;
inline constexpr int kRowCurrentSubject = 12;
inline constexpr int kRowCurrentUnitIndex = 13;
inline constexpr int kRowCurrentUnitCode = 14;
inline constexpr int kRowCurrentPupil = 15;
inline constexpr int kRowMoralTextbook = 16;
inline constexpr int kRowScorePreTest = 17;
inline constexpr int kRowEnlargeEntryFields = 18;
inline constexpr int kRowEvaluationPreTest = 19;
// The page the moral class analysis showed when it was left (0 the graph, 1 the list).
inline constexpr int kRowMoralAnalysisPage = 20;
// The class reports' options: the period shared by the viewpoint totals, the grade list and the score list (0 the
// year, 1 one term); the viewpoint totals' attitude columns, score display, order, viewpoint, four column groups
// and layout.
inline constexpr int kRowClassReportPeriod = 21;
inline constexpr int kRowPointAttitude = 22;
inline constexpr int kRowPointScoreDisplay = 23;
inline constexpr int kRowPointOrder = 24;
inline constexpr int kRowPointViewpoint = 25;
inline constexpr int kRowPointUnitScores = 26;
inline constexpr int kRowPointTotals = 27;
inline constexpr int kRowPointRates = 28;
inline constexpr int kRowPointMarks = 29;
inline constexpr int kRowPointViewpointsOnTop = 32;
// The individual records' viewpoint table's period (the class score list sets it and the distribution's to a term
// when it is left with the year chosen).
inline constexpr int kRowIndividualPointPeriod = 53;
// The class score list: viewpoints on top, marks (1) or numbers (0), pupil order, the ten subject columns' show
// flags, whether those flags were stored once, and the grade tally.
inline constexpr int kRowScoreViewpointsOnTop = 181;
inline constexpr int kRowScoreShowMarks = 182;
inline constexpr int kRowScorePupilOrder = 183;
inline constexpr int kRowScoreSubjectShown = 184;  // 10 rows
inline constexpr int kRowScoreSubjectFlagsSet = 194;
inline constexpr int kRowScoreGradeTally = 195;
// The unit totals' attitude column, score display and order.
inline constexpr int kRowUnitAttitude = 33;
inline constexpr int kRowUnitScoreDisplay = 34;
inline constexpr int kRowUnitOrder = 35;
// The score distribution's period (0 the year, 1 one term), display mode (0 by unit, 1 by viewpoint, 2 overall)
// and chosen viewpoint.
inline constexpr int kRowDistributionPeriod = 36;
inline constexpr int kRowDistributionMode = 37;
inline constexpr int kRowDistributionViewpoint = 38;
inline constexpr int kRowPupilRangeTo = 39;
// The criteria screen's cursor direction after an entry: 1 right, 0 down.
inline constexpr int kRowCriteriaDirection = 110;
inline constexpr int kRowPupilRangeFrom = 40;
inline constexpr int kRowReselectSubject = 199;
inline constexpr int kRowOpinionSentenceKind = 201;
inline constexpr int kRowVariantKind1 = 210;
inline constexpr int kRowVariantKind2 = 211;
inline constexpr int kRowVariant1 = 212;
inline constexpr int kRowVariant2 = 213;
// The name-seal settings (the seal screen writes them; the seal report and the print preview read them).
inline constexpr int kRowSealNameSource = 215;
inline constexpr int kRowSealSheetKind = 216;
inline constexpr int kRowSealGradeForm = 217;
inline constexpr int kRowSealClassForm = 218;
inline constexpr int kRowSealHonorific = 219;
inline constexpr int kRowSealCopies = 220;
inline constexpr int kRowSealFontIndex = 221;
inline constexpr int kRowSealFontFace = 222;
inline constexpr int kRowSealNameColour = 223;
inline constexpr int kRowSealGradeClassColour = 224;
inline constexpr int kRowSealCustomColours = 225;  // 16 rows
inline constexpr int kSealCustomColourCount = 16;
inline constexpr int kRowSealBreakAtBlank = 241;
inline constexpr int kRowSealStartRow = 242;
inline constexpr int kRowSealStartColumn = 243;
// A variant row holds text when its kind row holds this value, a number otherwise.
inline constexpr int kVariantKindText = 8;

// The per-pupil screens of the individual records: the print range shared by all of them (0 the shown pupil, 1 an
// attendance-number range), and the unit diagnosis sheet's reference column (0 class average, 1 expected score,
// 2 none) and opinions (0 two examples, 1 one example, 2 none).
inline constexpr int kRowIndividualPrintRange = 41;
inline constexpr int kRowUnitDiagnosisReference = 65;
inline constexpr int kRowUnitDiagnosisOpinion = 66;
// The viewpoint diagnosis sheet: the attitude viewpoint shown, and the class averages drawn on its charts (its
// period kind, 0 the whole year and 1 one term, is kRowIndividualPointPeriod).
inline constexpr int kRowViewpointDiagnosisAttitude = 42;
inline constexpr int kRowViewpointDiagnosisAverages = 54;
// The viewpoint-by-unit list: the attitude row shown, and its values as scores (0) or marks (1).
inline constexpr int kRowScoreStatsAttitude = 77;
inline constexpr int kRowScoreStatsDisplay = 78;
// The transcript's layout (1 the viewpoints across an A4 landscape sheet), and the yearly results' layout (0 all
// four materials on A4 landscape, 1 two on A4 portrait) with the two materials chosen for the portrait layout.
inline constexpr int kRowTranscriptLandscape = 89;
inline constexpr int kRowYearlyLayout = 111;
inline constexpr int kRowYearlyFirstMaterial = 112;
inline constexpr int kRowYearlySecondMaterial = 113;
// The yearly results' "関・意・態を表示する", in a row no screen kept (it starts set, as the row always did).
inline constexpr int kRowYearlyAttitude = 200;

// The ten subject selection arrays: ten flags each, one per subject in kSelectionSubjects order. The guidance
// record's array (rows 149-158) follows them; its flags start set and the resets of the ten leave it alone.
inline constexpr int kSubjectSelections = 10;
inline constexpr int kSubjectSelectionArrays = kSubjectSelections + 1;
inline constexpr std::array<int, kSubjectSelectionArrays> kSubjectSelectionRows = {43,  55,  67,  79,  90, 100,
                                                                                   114, 159, 171, 184, 149};
inline constexpr std::array<int, kSubjectSelections> kSelectionSubjects = {10, 20, 30, 40, 50, 48, 60, 70, 90, 80};
// The selections of the per-pupil screens, by their place in kSubjectSelectionRows: each screen's array stands just
// before the rows of its own options.
inline constexpr int kViewpointDiagnosisSelection = 0;
inline constexpr int kUnitDiagnosisSelection = 1;
inline constexpr int kScoreStatsSelection = 2;
inline constexpr int kTranscriptSelection = 3;
inline constexpr int kStudyRecordSelection = 4;
inline constexpr int kYearlyResultsSelection = 5;
inline constexpr int kMiniReportSelection = 6;
inline constexpr int kGuideRecordSelection = 10;

// The mini report card's options beside its subject selection: the 22 viewpoints shown (国語 101-104, 151, 152,
// 105; 社会, 算数 and 理科 x01-x04; 英語 504-506), 関心・意欲・態度 shown, and the material and marker combos.
inline constexpr int kRowMiniReportViewpoints = 124;
inline constexpr int kRowMiniReportAttitude = 146;
inline constexpr int kRowMiniReportMaterial = 147;
inline constexpr int kRowMiniReportMarker = 148;

// The main-menu pages in the order of rows 0-10.
enum class MainMenuPage {
    Score,
    Evaluation,
    Moral,
    ClassReport,
    PersonReport,
    GradeTotal,
    SchoolSupport,
    Setting,
    OtherPC,
    UseDatabase,
    Seal
};

enum class ScreenValueKind { PageScreen, PupilRange, Number, Flag, Text, Variant };

// What a row holds and what it starts as.
struct ScreenRowShape {
    ScreenValueKind kind = ScreenValueKind::Number;
    int defaultNumber = 0;
    const char16_t* defaultText = u"";
    int maxLength = 0;  // texts
};

const ScreenRowShape& screenRowShape(int row);

// The values of the rows held here, typed by their row.
class ScreenSettingValues {
public:
    ScreenSettingValues();

    // Every value zero or empty.
    void Clear();
    // The start values of rows 11-243.
    void ApplyDefaults();

    int Number(int row) const;
    void SetNumber(int row, int value);
    // A row read as one of the choices its screen offers (first to last, or those listed). A class file edited by
    // hand or written by another version may hold any number there: one the screen does not offer reads as the
    // row's start value, what the screen shows for a class that stored none, so the control checked and the sheet
    // drawn never part.
    int Choice(int row, int first, int last) const;
    int Choice(int row, std::initializer_list<int> offered) const;
    // The number a stored 設定値 holds; a text or nothing leaves the row as it is (its start value on a load).
    void SetStoredNumber(int row, const QString& stored);
    bool Flag(int row) const { return Number(row) != 0; }
    void SetFlag(int row, bool value) { SetNumber(row, value ? 1 : 0); }
    QString Text(int row) const;
    // Cut to the row's length.
    void SetText(int row, const QString& text);

    // Whether a variant row currently holds text (its kind row says so).
    bool VariantIsText(int row) const;

    // The row's value as 設定値 holds it: decimal numbers, "1"/"0" flags, texts as they are.
    QString StoredText(int row) const;

    bool SubjectSelected(int selection, int subjectIndex) const;
    void SetSubjectSelected(int selection, int subjectIndex, bool on);

private:
    struct Cell {
        int number = 0;
        QString text;
    };
    std::array<Cell, kScreenSettingRows> m_cells;
};

// The class header the screens show, copied from the class settings at each load.
struct ClassHeader {
    QString gradeText;  // the grade as a digit
    int grade = 0;
    QString className;
    int termDivision = 0;  // 期区分: 3 or 2
    QString levelsText;    // the evaluation levels as text: "3" or "5"
    QString teacherName;
};

// The screen-settings block of the class context: the header, the term and subject lists with the current choice,
// the class-settings image, the stored per-screen selections and two flags.
struct ClassScreenSettings {
    ClassHeader header;
    // Every 期種類 row of the class's term division; the selection list is the same without its first (yearly)
    // entry, and the current term position indexes it; the opinion-sentence settings read a copy of their own.
    std::vector<_stTermInfo> fullTerms;
    std::vector<_stTermInfo> termSelection;
    std::vector<_stTermInfo> termSelectionCopy;
    // The subjects with a used test setting, in 教科種類 order; the current subject position indexes it.
    std::vector<SubjectInfo> classSubjects;
    int currentSubjectCode = -1;
    _stClassSetting classSetting;
    ScreenSettingValues values;
    // The class's 画面設定値 table had rows at the last load.
    bool savedSettings = false;
    // Every subject is tested with self-made tests only (set by the main menu, not stored).
    bool selfMadeTests = false;

    int currentTermPosition() const { return values.Number(kRowCurrentTerm); }
    void setCurrentTermPosition(int position) { values.SetNumber(kRowCurrentTerm, position); }
    int currentSubjectPosition() const { return values.Number(kRowCurrentSubject); }
    void setCurrentSubjectPosition(int position) { values.SetNumber(kRowCurrentSubject, position); }

    // Every value zero or empty; the lists stay (the start of a load).
    void Reset();
};

}  // namespace classcontext
