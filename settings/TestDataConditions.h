#pragma once

#include "settings/TestSettingsRecords.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace settings {

// XPath predicates that pick the rows belonging to slots of the test settings, appended by the table cursor to a
// table's row path. A yearly record stands for every period of its subject, so the records of the same subject
// right after it add nothing. A list that yields nothing gives a predicate that selects nothing.

using TestRecords = std::vector<_stTestInfo>;

// Selects no row.
inline const QString kNoRowCondition = u"[1 = 0]"_qs;

// [@field="v1" or @field="v2" …], or kNoRowCondition for no value.
QString AnyOfCondition(const QString& field, const QStringList& values);

// Unit rows (単元情報, or the unit elements of the unit master) of the records' subjects and periods; with the
// test code also of their tests, and for self-made choices without sub-test units.
QString BuildUnitCondition(const TestRecords& records, bool withTestCode);
// テスト設定 rows of the records' subjects and slots.
QString BuildTestSettingCondition(const QString& table, const TestRecords& records);
// Rows of the subjects of yearly records only (評価項目, 教科種類).
QString BuildYearlySubjectCondition(const QString& table, const TestRecords& records);
// 評価の観点 rows of the subjects of yearly records.
QString BuildViewpointCondition(const QString& table, const TestRecords& records);
// Term-end rows (学習の記録評価, 個別期末所見文1例) of the records' subjects and periods.
QString BuildRecordEvaluationCondition(const QString& table, const TestRecords& records, int termDivision);
// Term-end rows (個別期末所見文2例, 学習の記録ロック, 期末観点評価, 期末教科評価) of the records' subjects and periods.
QString BuildTermEndEvaluationCondition(const QString& table, const TestRecords& records, int termDivision);
// 標準期末所見文 rows of the records' subjects and periods.
QString BuildTermEndSentenceCondition(const QString& table, const TestRecords& records, int termDivision);

// The periods (期コード) of the term-end evaluations a slot feeds: the slot itself when the test follows the
// class's term system, otherwise the periods of the other system it maps to.
QString TermEndPeriodPredicate(int termDivision, int termsCovered, int slotCode, const QString& table);
// The periods of the standard term-end sentences a slot feeds.
QString TermEndSentencePeriodPredicate(int termDivision, int slotCode, const QString& table);
// The periods of the standard term-end sentences of a yearly test: the terms, and in a two-term class also the
// halves.
QString YearlySentencePeriods(int termDivision);
// The periods of the standard term-end sentences of a test in the slot: a yearly test's, or the slot's.
QString SentencePeriodsOfSlot(int termDivision, int slotCode, const QString& table);

}  // namespace settings
