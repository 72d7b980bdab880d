#pragma once

#include "settings/TestDataConditions.h"

#include <QString>

#include <map>

namespace store {
class XmlTableCursor;
}

namespace settings {

class CTestSettings;

// Registered slots that take their tests from a class settings file, by the file's path (ascending).
using SettingsFileGroups = std::map<QString, TestRecords>;

// The writing sequence shared by both applies: the class's tests, the units, viewpoints and sentences of the own
// records, the test settings, term-end evaluations, evaluation viewpoints and items of all records, then the
// renumbering of the unit order; the model's current choices become its saved ones. Nothing is saved. Throws
// store::CExceptionAppDb when a master or a class table cannot be read or written.
bool WriteClassTestData(const TestRecords& all, const SettingsFileGroups& groups, CTestSettings& model,
                        store::XmlTableCursor& classCursor, const TestRecords& own, int grade, int evaluationLevels,
                        int termDivision);

// The class holds every test of its grade's master (テスト情報): missing ones are added, present ones refreshed.
void MergeMasterTests(store::XmlTableCursor& classCursor, store::XmlTableCursor& master, int grade);
// One テスト設定 row per record.
void WriteTestSettingRows(const CTestSettings& model, store::XmlTableCursor& classCursor, const TestRecords& records);
// The master's term-end thresholds of the records' subjects and periods (期末観点評価, 期末教科評価).
void CopyTermEndViewpointEvaluations(store::XmlTableCursor& classCursor, store::XmlTableCursor& master,
                                     const TestRecords& records, int grade, int evaluationLevels, int termDivision);
void CopyTermEndSubjectEvaluations(store::XmlTableCursor& classCursor, store::XmlTableCursor& master,
                                   const TestRecords& records, int grade, int evaluationLevels, int termDivision);
// The master's evaluation viewpoints (評価の観点) of the subjects of yearly records.
void CopyEvaluationViewpoints(store::XmlTableCursor& classCursor, store::XmlTableCursor& master,
                              const TestRecords& records, int grade);
// The master's evaluation items (評価項目) of the subjects of yearly records, with the default thresholds.
void CopyEvaluationItems(store::XmlTableCursor& master, store::XmlTableCursor& classCursor, const TestRecords& records,
                         int evaluationLevels);

}  // namespace settings
