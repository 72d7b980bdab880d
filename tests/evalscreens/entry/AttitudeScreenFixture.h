#pragma once

#include "evalscreens/CEvaluationSetClass.h"
#include "evaluation/AttitudeRecords.h"
#include "tests/scores/ScoreScreenFixture.h"

#include <QStringList>

#include <vector>

namespace app {
class CEvaluation;
}

namespace tests {

// One evaluation item of the subject (評価項目).
struct AttitudeItem {
    int code = 0;
    QString name;
    bool numeric = false;
    int a = 80, b = 60, c = 40, d = 20;
    bool used = true;
};

// A stored overall row of a unit, and its item values (by item code).
struct StoredAttitude {
    int pupil = 0;
    QString unit;
    QString overall;
    int overallNumber = -1;
    bool markEntered = false;
    bool numberEntered = false;
    bool locked = false;
    bool absent = false;
    std::vector<evaluation::_stAttitudeItemValue> items;
};

// A class for the attitude screen: the score tables of the test (pupils, units and the viewpoint rows, whose 関意態
// rows get the criteria below), the subject's items, its overall input form and the stored evaluations.
struct AttitudeClassData {
    ScoreClassData scores;
    int levels = 3;
    std::vector<AttitudeItem> items;
    int subject = 10;
    bool numericOverall = false;
    int criteriaA = 80, criteriaB = 66, criteriaC = 50, criteriaD = 40;
    std::vector<StoredAttitude> stored;
};

// The evaluation page of such a class, logged into as a teacher does, with the program's screens registered.
class AttitudeScreenTest : public ScoreScreenTest {
protected:
    // Makes the class, logs in and opens the evaluation page; the attitude screen it shows.
    evalscreens::CEvaluationSetClass& openAttitude(const AttitudeClassData& data);
    // The same with something done to the class context between the login and the page.
    evalscreens::CEvaluationSetClass& openAttitude(const AttitudeClassData& data,
                                                   const std::function<void()>& beforePage);
    app::CEvaluation& evaluationPage() const;
    evalscreens::CEvaluationSetClass& attitudeScreen() const;
    // The rows of the unit in "class.xml" as saved: "pupil:overall/number" of 単元別関意態総評価, in pupil order.
    QStringList storedOverall(const QString& unit) const;
    // "pupil:item:mark/number/markFlag/numberFlag" of 単元別関意態.
    QStringList storedItems(const QString& unit) const;
    QString storedUnitField(const QString& unit, const QString& field) const;
    QStringList messageTexts() const { return m_prompts.messageTexts(); }
};

// Two 国語 units of term 1 (K1 with a 関意態 row, K2 too) and one of term 2; pupils as FivePupils (14 transferred).
AttitudeClassData TwoUnitClass();
// The three mark items 関心, 意欲, 態度 (codes 1001 to 1003) and the numeric item 発表 (1004).
std::vector<AttitudeItem> MarkAndNumberItems();

}  // namespace tests
