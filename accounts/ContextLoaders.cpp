#include "accounts/ContextLoaders.h"

#include "accounts/AccountNames.h"
#include "accounts/SubjectTeachers.h"
#include "app/CClassContext.h"
#include "classdata/CDbNameList.h"
#include "classdata/CExceptionAppDb.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "platform/notices/Notices.h"
#include "platform/xml/XPathText.h"
#include "store/XmlTableCursor.h"

#include <QFileInfo>

#include <algorithm>

namespace accounts {

namespace {

using platform::xml::attributeCondition;

constexpr int kThreeTerms = 3;
constexpr int kThreeLevels = 3;

// Text lengths of the records.
constexpr int kUnitCodeLength = 12;
constexpr int kUnitNameLength = 30;
constexpr int kTestCodeLength = 10;
constexpr int kCountLength = 10;
constexpr int kItemNameLength = 7;
constexpr int kViewpointNameLength = 12;
constexpr int kSubTestNameLength = 8;
constexpr int kTestKindNameLength = 19;
constexpr int kTextbookNameLength = 10;
constexpr int kTakenOutAtLength = 39;

// Positions in a row of 単元情報.
enum UnitField {
    kUnitCode,
    kBaseUnitCode,
    kUnitName,
    kUnitSubject,
    kUnitSubTest,
    kUnitPrint,
    kUnitTestCode,
    kUnitThreeTermPeriod,
    kUnitTwoTermPeriod,
    kUnitCount,
    kUnitOrder,
    kUnitImage,
    kUnitImageA,
    kUnitImageB,
    kUnitImageC,
    kUnitImageD,
    kUnitImageE,
    kUnitWeight,
    kUnitThresholdA,
    kUnitThresholdB,
    kUnitThresholdC,
    kUnitThresholdD,
    kUnitUsed,
    kUnitSelfMade,
    kUnitScoreLock,
    kUnitAttitudeLock,
    kUnitScoresEntered,
    kUnitAttitudeEntered,
    kUnitTallied,
    kUnitPointsLock,
};

// Positions in a row of 評価項目.
enum ItemField {
    kItemCode,
    kItemSubject,
    kItemUsed,
    kItemName,
    kItemRank,
    kItemInputFormat,
    kItemThresholdA,
    kItemThresholdB,
    kItemThresholdC,
    kItemThresholdD,
};

// Positions in a row of 単元観点評価.
enum CriteriaField {
    kCriteriaUnit,
    kCriteriaViewpoint,
    kCriteriaBack,
    kCriteriaRank,
    kCriteriaThresholdA,
    kCriteriaThresholdB,
    kCriteriaThresholdC,
    kCriteriaThresholdD,
    kCriteriaFullMarks,
    kCriteriaExpected,
    kCriteriaSubject,
    kCriteriaName,
    kCriteriaColour,
};

// Positions in a row of テスト情報.
enum TestField {
    kTestCode,
    kTestGrade,
    kTestSubject,
    kTestKind,
    kTestTextbook,
    kTestMaker,
    kTestTextbookName,
    kTestSubTest,
    kTestSubTestName,
    kTestSelfMadeTemplate,
    kTestKindName,
};

// Positions in a row of テスト設定.
enum SlotField {
    kSlotUsed,
    kSlotRegistered,
    kSlotMaker,
    kSlotTestCode,
    kSlotSubject,
    kSlotTerm,
};

// The default items' thresholds at three and at five levels.
constexpr int kDefaultThresholds3[] = {80, 66, 0, 0};
constexpr int kDefaultThresholds5[] = {90, 80, 60, 40};

bool openClassXml(store::XmlTableCursor& cursor, const app::CClassContext& context) {
    return store::OpenDocument(cursor, context.archivePath(), documents::kClassXml);
}

bool tellLogout(const char16_t* message) {
    platform::notices::tell(QString::fromUtf16(message));
    return false;
}

app::_stClassUnit readUnit(store::XmlTableCursor& c, const std::set<int>& assigned) {
    app::_stClassUnit u;
    u.unitCode = c.GetStringAt(kUnitCode).left(kUnitCodeLength);
    u.baseUnitCode = c.GetStringAt(kBaseUnitCode).left(kUnitCodeLength);
    u.unitName = c.GetStringAt(kUnitName).left(kUnitNameLength);
    u.subjectCode = c.GetIntAt(kUnitSubject);
    u.subTest = c.GetBoolAt(kUnitSubTest);
    u.print = c.GetBoolAt(kUnitPrint);
    u.testCode = c.GetStringAt(kUnitTestCode).left(kTestCodeLength);
    u.threeTermPeriod = c.GetIntAt(kUnitThreeTermPeriod);
    u.twoTermPeriod = c.GetIntAt(kUnitTwoTermPeriod);
    u.count = c.GetStringAt(kUnitCount).left(kCountLength);
    u.order = c.GetIntAt(kUnitOrder);
    u.imageFile = c.GetStringAt(kUnitImage);
    u.imageA = c.GetStringAt(kUnitImageA);
    u.imageB = c.GetStringAt(kUnitImageB);
    u.imageC = c.GetStringAt(kUnitImageC);
    u.imageD = c.GetStringAt(kUnitImageD);
    u.imageE = c.GetStringAt(kUnitImageE);
    u.weight = c.GetIntAt(kUnitWeight);
    u.thresholdA = c.GetIntAt(kUnitThresholdA);
    u.thresholdB = c.GetIntAt(kUnitThresholdB);
    u.thresholdC = c.GetIntAt(kUnitThresholdC);
    u.thresholdD = c.GetIntAt(kUnitThresholdD);
    u.used = c.GetBoolAt(kUnitUsed);
    u.selfMade = c.GetBoolAt(kUnitSelfMade);
    // Only the user's own subjects can be edited.
    const bool mine = assigned.contains(u.subjectCode);
    u.scoreLocked = !mine || c.GetBoolAt(kUnitScoreLock);
    u.attitudeLocked = !mine || c.GetBoolAt(kUnitAttitudeLock);
    u.scoresEntered = c.GetBoolAt(kUnitScoresEntered);
    u.attitudeEntered = c.GetBoolAt(kUnitAttitudeEntered);
    u.tallied = c.GetBoolAt(kUnitTallied);
    u.pointsLocked = c.GetBoolAt(kUnitPointsLock);
    return u;
}

app::_stUnitPointEval readCriteriaRow(store::XmlTableCursor& c) {
    app::_stUnitPointEval r;
    r.unitCode = c.GetStringAt(kCriteriaUnit).left(kUnitCodeLength);
    r.viewpointCode = c.GetIntAt(kCriteriaViewpoint);
    r.back = c.GetBoolAt(kCriteriaBack);
    r.rank = c.GetIntAt(kCriteriaRank);
    r.thresholdA = c.GetIntAt(kCriteriaThresholdA);
    r.thresholdB = c.GetIntAt(kCriteriaThresholdB);
    r.thresholdC = c.GetIntAt(kCriteriaThresholdC);
    r.thresholdD = c.GetIntAt(kCriteriaThresholdD);
    r.fullMarks = c.GetIntAt(kCriteriaFullMarks);
    // An empty expected score is none, as the unit settings write it.
    r.expectedScore = c.GetStringAt(kCriteriaExpected).isEmpty() ? -1 : c.GetIntAt(kCriteriaExpected);
    r.subjectCode = c.GetIntAt(kCriteriaSubject);
    r.viewpointName = c.GetStringAt(kCriteriaName).left(kViewpointNameLength);
    r.backColor = c.GetStringAt(kCriteriaColour).toUInt();
    return r;
}

app::_stClassTestInfo readTest(store::XmlTableCursor& c) {
    app::_stClassTestInfo t;
    t.testCode = c.GetStringAt(kTestCode).left(kTestCodeLength);
    t.grade = c.GetIntAt(kTestGrade);
    t.testKind = c.GetIntAt(kTestKind);
    t.textbook = c.GetIntAt(kTestTextbook);
    t.subjectCode = c.GetIntAt(kTestSubject);
    t.maker = c.GetIntAt(kTestMaker);
    t.subTest = c.GetBoolAt(kTestSubTest);
    t.subTestName = c.GetStringAt(kTestSubTestName).left(kSubTestNameLength);
    t.selfMadeTemplate = c.GetBoolAt(kTestSelfMadeTemplate);
    t.testKindName = c.GetStringAt(kTestKindName).left(kTestKindNameLength);
    t.textbookName = c.GetStringAt(kTestTextbookName).left(kTextbookNameLength);
    return t;
}

}  // namespace

bool LoadClassSubjects(app::CClassContext& context) {
    auto& subjects = context.screen().classSubjects;
    subjects.clear();
    store::XmlTableCursor kinds;
    store::XmlTableCursor settings;
    if (!openClassXml(kinds, context) || !openClassXml(settings, context)) {
        return false;
    }
    if (!kinds.Select(tables::kSubjectKinds)) {
        return true;
    }
    kinds.Sort({fields::kRank});
    const QString usedSetting = attributeCondition(fields::kUsed, 1);
    for (; kinds.HasRow(); kinds.MoveNext()) {
        const int code = kinds.GetInt(fields::kSubjectCode);
        if (!settings.Exists(tables::kTestSettings, usedSetting + attributeCondition(fields::kSubjectCode, code))) {
            continue;
        }
        app::SubjectInfo subject;
        subject.largestTestKind = 0;
        subject.subjectCode = code;
        subject.subjectName = kinds.GetString(fields::kSubjectName).left(app::kSubjectNameLength);
        subjects.push_back(std::move(subject));
    }
    return true;
}

bool LoadRosterIntoContext(app::CClassContext& context, bool keep) {
    app::CClassRoster& roster = context.roster();
    roster.Clear();
    store::CDbNameList names(&context);
    if (names.Load() < 0) {
        return tellLogout(store::kDatabaseMissingLogoutMessage);
    }
    for (const app::_stPupilInfo& pupil : names.pupils()) {
        roster.AddPupil(pupil);
    }
    if (!keep) {
        context.screen().values.SetFlag(app::kRowEnlargeEntryFields, true);
    }
    return true;
}

bool LoadClassTerms(app::CClassContext& context) {
    auto& terms = context.screen().fullTerms;
    terms.clear();
    store::XmlTableCursor cursor;
    if (!openClassXml(cursor, context)) {
        return false;
    }
    const QString& code = fields::kTermCode;
    const QString condition = context.screen().classSetting.termDivision == kThreeTerms
                                  ? u"[@"_qs + code + u"<=3]"_qs
                                  : u"[@"_qs + code + u"=0 or @"_qs + code + u">3]"_qs;
    if (cursor.Select(tables::kTermKinds, condition)) {
        for (; cursor.HasRow(); cursor.MoveNext()) {
            terms.push_back(
                {cursor.GetInt(fields::kTermCode), cursor.GetString(fields::kTermName).left(app::kTermNameLength)});
        }
    }
    return true;
}

void LoadClassUnits(app::CClassContext& context) {
    app::CUnitList& units = context.units();
    units.Clear();
    store::XmlTableCursor cursor;
    if (!openClassXml(cursor, context)) {
        throw store::CExceptionAppDb{};
    }
    if (cursor.Select(tables::kUnits, {}, true)) {
        for (; cursor.HasRow(); cursor.MoveNext()) {
            units.Add(readUnit(cursor, context.assignedSubjects()));
        }
    }
    units.Sort();
}

bool LoadEvaluationItems(app::CClassContext& context, bool defaults) {
    app::CEvalItemList& items = context.evalItems();
    store::XmlTableCursor cursor;
    bool readable = true;
    if (!defaults) {
        items.ClearItems();
        readable = openClassXml(cursor, context);
        if (readable && cursor.Select(tables::kEvalItems, {}, true)) {
            for (; cursor.HasRow(); cursor.MoveNext()) {
                items.AddItem({cursor.GetIntAt(kItemCode), cursor.GetIntAt(kItemSubject), cursor.GetBoolAt(kItemUsed),
                               cursor.GetStringAt(kItemName).left(kItemNameLength), cursor.GetIntAt(kItemRank),
                               cursor.GetIntAt(kItemInputFormat), cursor.GetIntAt(kItemThresholdA),
                               cursor.GetIntAt(kItemThresholdB), cursor.GetIntAt(kItemThresholdC),
                               cursor.GetIntAt(kItemThresholdD)});
            }
        }
    } else {
        items.ClearDefaults();
        readable = store::OpenDocument(cursor, app::GetBaseArchivePath(), documents::kMasterXml);
        const int* thresholds =
            context.screen().classSetting.evaluationLevels == kThreeLevels ? kDefaultThresholds3 : kDefaultThresholds5;
        if (readable && cursor.Select(tables::kEvalItems, {}, true)) {
            for (; cursor.HasRow(); cursor.MoveNext()) {
                items.AddDefault({cursor.GetIntAt(kItemCode), cursor.GetIntAt(kItemSubject),
                                  cursor.GetBoolAt(kItemUsed), cursor.GetStringAt(kItemName).left(kItemNameLength),
                                  cursor.GetIntAt(kItemRank), 0, thresholds[0], thresholds[1], thresholds[2],
                                  thresholds[3]});
            }
        }
    }
    items.SortDefaults();
    return readable;
}

bool LoadUnitViewpointCriteria(app::CClassContext& context) {
    auto& rows = context.criteria();
    rows.clear();
    store::XmlTableCursor cursor;
    if (!openClassXml(cursor, context)) {
        return tellLogout(store::kXmlMissingLogoutMessage);
    }
    if (cursor.Select(tables::kCriteria, {}, true)) {
        for (; cursor.HasRow(); cursor.MoveNext()) {
            rows.push_back(readCriteriaRow(cursor));
        }
    }
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.subjectCode != b.subjectCode ? a.subjectCode < b.subjectCode : a.rank < b.rank;
    });
    return true;
}

bool LoadClassTestInfo(app::CClassContext& context) {
    app::ClassTestList& tests = context.tests();
    tests.Clear();
    store::XmlTableCursor info;
    store::XmlTableCursor usedSlots;
    if (!openClassXml(info, context) || !openClassXml(usedSlots, context)) {
        return tellLogout(store::kXmlMissingLogoutMessage);
    }
    const bool haveTests = info.Select(tables::kTestInfo, {}, true);
    const bool haveUsedSlots = usedSlots.Select(
        tables::kTestSettings, attributeCondition(fields::kUsed, 1) + attributeCondition(fields::kRegistered, 1), true);
    for (; haveTests && info.HasRow(); info.MoveNext()) {
        app::_stClassTestInfo test = readTest(info);
        bool named = false;
        if (haveUsedSlots) {
            for (usedSlots.MoveFirst(); usedSlots.HasRow(); usedSlots.MoveNext()) {
                if (usedSlots.GetStringAt(kSlotTestCode) == info.GetStringAt(kTestCode)) {
                    test.termCode = usedSlots.GetIntAt(kSlotTerm);
                    tests.AddTest(test);
                    named = true;
                }
            }
        }
        if (!named) {
            test.termCode = -1;
            tests.AddTest(test);
        }
    }
    if (haveUsedSlots) {
        for (usedSlots.MoveFirst(); usedSlots.HasRow(); usedSlots.MoveNext()) {
            tests.AddSlot({usedSlots.GetIntAt(kSlotSubject), usedSlots.GetIntAt(kSlotTerm),
                           usedSlots.GetBoolAt(kSlotMaker), usedSlots.GetStringAt(kSlotTestCode)});
        }
    }
    return true;
}

bool LoadTakeOutState(app::CClassContext& context) {
    auto& records = context.takeOutStates();
    records.clear();
    store::XmlTableCursor cursor;
    if (!openClassXml(cursor, context)) {
        return tellLogout(store::kXmlMissingLogoutMessage);
    }
    if (cursor.Select(tables::kTakeOut)) {
        for (; cursor.HasRow(); cursor.MoveNext()) {
            records.push_back({cursor.GetInt(fields::kSubjectCode), cursor.GetBool(fields::kOutside),
                               cursor.GetString(fields::kTakenOutAt).left(kTakenOutAtLength),
                               cursor.GetString(fields::kDestination)});
        }
    }
    return true;
}

std::set<int> LoadAssignedSubjects(const QString& classArchive) {
    const app::CConfig& config = app::GetConfig();
    if (config.adminMode()) {
        return {};
    }
    const QString rows = config.specialTeacherMode() ? SpecialTeacherRows(config.specialTeacherName())
                                                     : attributeCondition(fields::kId, kClassTeacherId);
    store::XmlTableCursor cursor;
    if (!store::OpenDocument(cursor, classArchive, documents::kMiniClassXml) ||
        !cursor.Select(tables::kClassInfo, rows, true) || !cursor.HasRow()) {
        return {};
    }
    const std::vector<int> codes = ReadSubjectCodesOfRow(cursor, true);
    return {codes.begin(), codes.end()};
}

bool IsExternalWork() {
    const QString configArchive = app::GetConfigArchivePath();
    if (!QFileInfo(configArchive).isFile()) {
        return false;
    }
    store::XmlTableCursor cursor;
    return store::OpenDocument(cursor, configArchive, documents::kConfigXml) && cursor.Select(tables::kEnvironment) &&
           cursor.GetString(fields::kExternalWork) == u"1";
}

void SetOpenClassArchivePath(const QString& path) {
    if (app::CClassContext* context = store::OpenClassContext()) {
        context->SetArchivePath(path);
    }
}

}  // namespace accounts
