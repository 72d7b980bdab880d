#pragma once

#include <QString>

#include <map>
#include <vector>

namespace evaluation {

// Texts are cut to these lengths when read (characters as the teacher sees them, platform/text/WholeCharacters.h).
inline constexpr int kOverallMarkLength = 12;

// One evaluation item's value for one pupil and unit (a row of 単元別関意態).
struct _stAttitudeItemValue {
    int itemCode = 0;            // 評価項目コード
    QString mark;                // 評価: one character, empty for none
    int number = -1;             // 数値評価, -1 for none
    bool markEntered = false;    // 評価入力有無フラグ: the user entered the mark
    bool numberEntered = false;  // 数値評価入力有無フラグ: the user entered the number

    friend bool operator==(const _stAttitudeItemValue&, const _stAttitudeItemValue&) = default;
};

// One pupil's attitude evaluation of one unit: the item values in the order of the subject's used items and the
// overall evaluation (a row of 単元別関意態総評価).
struct _stUnitAttitudeEval {
    int pupilId = 0;                          // 児童管理番号
    std::vector<_stAttitudeItemValue> items;  // the item values
    QString overallMark;                      // 総評価, up to 12
    int overallNumber = -1;                   // 数値総評価, -1 for none
    bool locked = false;                      // ロックフラグ: kept out of automatic recalculation
    bool overallMarkEntered = false;          // 総評価入力有無フラグ
    bool overallNumberEntered = false;        // 数値総評価入力有無フラグ
    bool absent = false;                      // 欠席フラグ

    // Takes the values of another row of the same pupil: each of its item values goes to the item of the same
    // code here (items without a match stay), then the overall values and flags.
    void ApplyValues(const _stUnitAttitudeEval& source);

    friend bool operator==(const _stUnitAttitudeEval&, const _stUnitAttitudeEval&) = default;
};

// A unit's attitude rows by 児童管理番号.
using UnitAttitudeMap = std::map<int, _stUnitAttitudeEval>;

// One used unit as the lock editor shows it.
struct _stUnitLockState {
    QString unitCode;             // 単元コード, up to 12
    QString unitName;             // 単元名, up to 30
    bool scoreLocked = false;     // 得点ロックフラグ
    bool attitudeLocked = false;  // 関意態ロックフラグ

    friend bool operator==(const _stUnitLockState&, const _stUnitLockState&) = default;
};

}  // namespace evaluation
