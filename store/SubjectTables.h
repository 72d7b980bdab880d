#pragma once

#include "store/ClassXml.h"

#include <QStringList>

namespace store {

// The tables of "class.xml" whose rows belong to subjects (selected by their 教科コード), in merge order.
inline const QStringList& SubjectTables() {
    static const QStringList tables = {
        classxml::kTestInfoTable,           classxml::kTestSettingTable,
        classxml::kRecordEvaluationTable,   classxml::kTermViewpointTable,
        classxml::kTermSubjectTable,        classxml::kPupilTermSentence1Table,
        classxml::kPupilTermSentence2Table, classxml::kPupilUnitSentence1Table,
        classxml::kPupilUnitSentence2Table, classxml::kRecordMarksTable,
        classxml::kCriteriaTable,           classxml::kUnitTable,
        classxml::kAttitudeItemTable,       classxml::kAttitudeOverallTable,
        classxml::kUnitAbsenceTable,        classxml::kUnitScoreTable,
        classxml::kTermSentenceTable,       classxml::kUnitSentenceTable,
        classxml::kMoralTextbookTable,      classxml::kMoralUnitsTable,
        classxml::kHeartCheckTable,         classxml::kPortfolioTable,
        classxml::kMoralOverallTable,       classxml::kEvaluationViewpointTable,
        classxml::kEvalItemTable,           classxml::kTakeOutTable,
    };
    return tables;
}

// The tables of "class.xml" that hold the state of the whole class, in merge order.
inline const QStringList& ClassWideTables() {
    static const QStringList tables = {classxml::kApplicationStateTable, classxml::kScreenSettingsTable,
                                       classxml::kRecordLockTable, classxml::kRecordLevelsTable,
                                       classxml::kClassTotalDisplayTable};
    return tables;
}

}  // namespace store
