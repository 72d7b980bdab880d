#include "tests/support/FullClass.h"

#include "accounts/CDbClassCreate.h"
#include "accounts/ClassListLoaders.h"
#include "accounts/GradeClassScan.h"
#include "classcontext/CClassContext.h"
#include "classcontext/ClassContextLoaders.h"
#include "classdata/CDbNameList.h"
#include "classdata/DocumentAccess.h"
#include "classdata/EvaluationMarks.h"
#include "classdata/GradeClassScan.h"
#include "common/CConfig.h"
#include "common/RunMode.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/fs/StoredPath.h"
#include "platform/xml/XPathText.h"
#include "settings/CTestSettings.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"
#include "store/XmlTableCursor.h"
#include "tests/support/MoralAnswerRows.h"
#include "tests/support/MoralPortfolioRows.h"
#include "tests/support/SplitMix.h"
#include "tests/support/TeacherGradebook.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace tests {

namespace {

const QString kClassXml = u"class.xml"_qs;
constexpr int kJapanese = 10;  // 国語

QString n(int value) {
    return QString::number(value);
}

QString flag(bool on) {
    return on ? u"1"_qs : u"0"_qs;
}

QString shippedConfig(const QString& dataBase) {
    QFile ini(QStringLiteral(TALLIARD_CONFIG_INI));
    if (!ini.open(QIODevice::ReadOnly)) {
        return {};
    }
    QString text = QString::fromUtf8(ini.readAll());
    return text.replace(u"DATA_FILE_PATH=\n"_qs, u"DATA_FILE_PATH="_qs + dataBase + u'\n');
}

constexpr std::array<const char16_t*, 12> kFamilyNames = {u"青木", u"石田", u"上野", u"江口", u"大野", u"加藤",
                                                          u"木村", u"工藤", u"小林", u"佐藤", u"鈴木", u"田中"};
constexpr std::array<const char16_t*, 12> kGivenNames = {u"一郎", u"花子", u"次郎", u"さくら", u"健太", u"美咲",
                                                         u"翔",   u"陽菜", u"大翔", u"結衣",   u"蓮",   u"葵"};

// A viewpoint part of a unit's test, as 単元観点評価 holds it.
struct ScoredViewpoint {
    int viewpoint = 0;
    int rank = 0;
    int fullMarks = 0;
};

struct Unit {
    QString code;
    int subject = 0;
    int threeTermPeriod = 0;             // 実施時期三学期制
    int twoTermPeriod = 0;               // 実施時期前後期制
    int order = 0;                       // 実施順
    std::vector<ScoredViewpoint> parts;  // the scored viewpoints
    bool attitude = false;               // the unit has its attitude viewpoint
    classdata::EvaluationThresholds attitudeThresholds;
};

struct Item {
    int code = 0;
    classdata::EvaluationThresholds thresholds;
};

// Reads back what class creation wrote: the used units with their scored parts and attitude viewpoint, and the
// used evaluation items of each subject.
void readClass(store::XmlTableCursor& c, std::vector<Unit>& units, std::map<int, std::vector<Item>>& items) {
    std::map<QString, size_t> byCode;
    if (c.Select(u"単元情報"_qs, platform::xml::attributeCondition(u"使用フラグ"_qs, 1), true)) {
        for (; c.HasRow(); c.MoveNext()) {
            Unit u;
            u.code = c.GetStringAt(0);
            u.subject = c.GetIntAt(3);
            u.threeTermPeriod = c.GetIntAt(7);
            u.twoTermPeriod = c.GetIntAt(8);
            u.order = c.GetIntAt(10);
            byCode.emplace(u.code, units.size());
            units.push_back(std::move(u));
        }
    }
    if (c.Select(u"単元観点評価"_qs, {}, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            const auto unit = byCode.find(c.GetStringAt(0));
            if (unit == byCode.end()) {
                continue;
            }
            Unit& u = units[unit->second];
            const QString name = c.GetStringAt(11);
            if (name == classdata::kAttitudeViewpoint || name == classdata::kEnglishAttitudeViewpoint) {
                u.attitude = true;
                u.attitudeThresholds = {c.GetIntAt(4), c.GetIntAt(5), c.GetIntAt(6), c.GetIntAt(7)};
            } else if (c.GetIntAt(8) > 0) {
                u.parts.push_back({c.GetIntAt(1), c.GetIntAt(3), c.GetIntAt(8)});
            }
        }
    }
    if (c.Select(u"評価項目"_qs)) {
        for (; c.HasRow(); c.MoveNext()) {
            if (c.GetBool(u"使用フラグ"_qs)) {
                items[c.GetInt(u"教科コード"_qs)].push_back(
                    {c.GetInt(u"評価項目コード"_qs),
                     {c.GetInt(u"A評価"_qs), c.GetInt(u"B評価"_qs), c.GetInt(u"C評価"_qs), c.GetInt(u"D評価"_qs)}});
            }
        }
    }
}

using Pairs = std::vector<std::pair<QString, QString>>;

// A row to insert: its attributes and its fields (child elements), in order.
struct PendingRow {
    Pairs attributes;
    Pairs fields;
};
// A row whose keys are attributes and fields both, followed by further fields.
PendingRow keyed(const Pairs& keys, const Pairs& more) {
    PendingRow row{keys, keys};
    row.fields.insert(row.fields.end(), more.begin(), more.end());
    return row;
}

const QString kScoreTable = u"単元別得点"_qs;
const QString kAbsenceTable = u"単元別出欠"_qs;
const QString kAttitudeItemTable = u"単元別関意態"_qs;
const QString kAttitudeTotalTable = u"単元別関意態総評価"_qs;

// In 国語 the score screens store 言語 with its parts 漢字 and 言葉 whichever of them the teacher enters: 言語 is the
// parts' sum, a part not entered counting 0, and not entered when neither part is. A unit without parts keeps its
// 言語 as entered.
void KeepLanguageTheSumOfItsParts(const Unit& unit, std::vector<int>& scores) {
    if (unit.subject != kJapanese) {
        return;
    }
    std::optional<size_t> language;
    std::vector<size_t> parts;
    for (size_t i = 0; i < unit.parts.size(); ++i) {
        const int viewpoint = unit.parts[i].viewpoint;
        if (viewpoint == store::classxml::kLanguageViewpoint) {
            language = i;
        } else if (viewpoint == store::classxml::kKanjiViewpoint || viewpoint == store::classxml::kWordsViewpoint) {
            parts.push_back(i);
        }
    }
    if (!language || parts.empty()) {
        return;
    }
    int sum = -1;
    for (const size_t part : parts) {
        if (scores[part] >= 0) {
            sum = std::max(sum, 0) + scores[part];
        }
    }
    scores[*language] = sum;
}

// The unit the pick names among the used units; empty when there is none.
QString pickedUnit(const std::vector<Unit>& units, const UnitPick& pick, int termDivision) {
    const std::vector<int> periods = termDivision == 3 ? std::vector<int>{1, 2, 3} : std::vector<int>{4, 5};
    const int term = pick.term < 0 ? static_cast<int>(periods.size()) + pick.term : pick.term;
    if (term < 0 || term >= static_cast<int>(periods.size())) {
        return {};
    }
    std::vector<const Unit*> held;
    for (const Unit& unit : units) {
        const int period = termDivision == 3 ? unit.threeTermPeriod : unit.twoTermPeriod;
        if (unit.subject == pick.subject && period == periods[static_cast<size_t>(term)]) {
            held.push_back(&unit);
        }
    }
    std::stable_sort(held.begin(), held.end(), [](const Unit* a, const Unit* b) { return a->order < b->order; });
    const int nth = pick.nth < 0 ? static_cast<int>(held.size()) + pick.nth : pick.nth;
    return nth >= 0 && nth < static_cast<int>(held.size()) ? held[static_cast<size_t>(nth)]->code : QString();
}

// The 期コード of the pick's term; 0 when the class has no such term.
int pickedPeriod(const TermPick& pick, int termDivision) {
    const std::vector<int> periods = termDivision == 3 ? std::vector<int>{1, 2, 3} : std::vector<int>{4, 5};
    const int term = pick.term < 0 ? static_cast<int>(periods.size()) + pick.term : pick.term;
    return term >= 0 && term < static_cast<int>(periods.size()) ? periods[static_cast<size_t>(term)] : 0;
}

int periodOf(const Unit& unit, int termDivision) {
    return termDivision == 3 ? unit.threeTermPeriod : unit.twoTermPeriod;
}

// Where a unit stands in the year: its term, then its 実施順.
std::pair<int, int> heldAt(const Unit& unit, int termDivision) {
    return {periodOf(unit, termDivision), unit.order};
}

// A mark near the pupil's level: A, B, C and, with five steps, D and E.
QString markFor(int level, SplitMix& random, classdata::EvaluationSteps steps) {
    const int marks = static_cast<int>(steps);
    // level is 0 (weakest) to 99 (strongest).
    int index = (99 - level) * marks / 100 + random.below(3) - 1;
    index = std::clamp(index, 0, marks - 1);
    return QString(QChar(u'A' + index));
}

// The subject's tests become the teacher's own, as a class whose teacher made every test of it holds them: both the
// tests and their settings of テスト種類 99.
bool MakeOwnTestsOnly(const QString& archive, int subject) {
    using store::MyXmlRWApp;
    const QString code = QString::number(subject);
    const QString which = u"[教科コード=\"%1\" or @教科コード=\"%1\"]"_qs.arg(code);
    return MyXmlRWApp::Update(false, archive, kClassXml, u"//R_テスト情報"_qs + which, u"テスト種類コード"_qs, 99) &&
           MyXmlRWApp::Update(true, archive, kClassXml, u"//R_テスト設定"_qs + which, u"テスト種類コード"_qs, 99);
}

}  // namespace

QString FullClassFileName(int grade, const QString& className) {
    return u"class%1_%2.zip"_qs.arg(grade).arg(className);
}

namespace {

// The folders alive, in the order they were made: the program points at the newest; when it goes, at the one before.
std::vector<FullClassFolder*>& liveFolders() {
    static std::vector<FullClassFolder*> folders;
    return folders;
}

}  // namespace

FullClassFolder::FullClassFolder() {
    liveFolders().push_back(this);
    if (!m_program.isValid()) {
        fail(u"no temporary folder"_qs);
        return;
    }
    const QString base = m_program.filePath(u"school"_qs);
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_program.filePath(u"appdata"_qs)));
    QDir().mkpath(m_program.filePath(u"appdata"_qs));
    const QString ini = shippedConfig(base);
    QFile file(m_program.filePath(u"config.ini"_qs));
    if (ini.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(ini.toUtf8()) < 0) {
        fail(u"cannot write config.ini"_qs);
        return;
    }
    file.close();
    platform::fs::overrideProgramFolder(m_program.path());
    common::runMode() = common::RunMode{};
    common::GetConfig().Load();
    store::resetStoreState();
    QDir().mkpath(dataFolder());
    QDir().mkpath(common::GetConfig().dataPaths().outsideFolder);
    for (const QString& name :
         {u"BaseXML.zip"_qs, u"ClassXMLTemp.zip"_qs, u"ConfigXML.zip"_qs, u"interannual.zip"_qs}) {
        const QString target = QDir(dataFolder()).filePath(name);
        if (!QFile::copy(QStringLiteral(TALLIARD_SHIPPED_ARCHIVES "/") + name, target)) {
            fail(u"cannot copy "_qs + name);
            return;
        }
        QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    // The output formats start from the empty format, as start-up puts it into the Format folder.
    const QString formats = common::GetConfig().dataPaths().formatFolder;
    if (!QDir().mkpath(formats) ||
        !QFile::copy(QStringLiteral(TALLIARD_SHIPPED_ARCHIVES "/format_Temp.zip"), formats + u"format_Temp.zip"_qs)) {
        fail(u"cannot copy format_Temp.zip"_qs);
        return;
    }
    QFile(formats + u"format_Temp.zip"_qs).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    m_loaders = std::make_shared<accounts::ClassListLoaders>();
    classcontext::InstallClassContextLoaders(m_loaders);
    accounts::InstallGradeClassScan();
    m_ready = true;
}

FullClassFolder::~FullClassFolder() {
    std::erase(liveFolders(), this);
    if (!liveFolders().empty()) {
        liveFolders().back()->PointTheProgramHere();
        return;
    }
    classcontext::InstallClassContextLoaders(nullptr);
    classdata::InstallGradeClassScan({});
    store::resetStoreState();
    platform::fs::overrideProgramFolder({});
    common::runMode() = common::RunMode{};
    common::GetConfig().Load();
}

void FullClassFolder::PointTheProgramHere() {
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_program.filePath(u"appdata"_qs)));
    platform::fs::overrideProgramFolder(m_program.path());
    common::runMode() = common::RunMode{};
    common::GetConfig().Load();
    store::resetStoreState();
    classcontext::InstallClassContextLoaders(m_loaders);
    accounts::InstallGradeClassScan();
}

void FullClassFolder::Use() {
    if (!pointsHere()) {
        PointTheProgramHere();
    }
}

bool FullClassFolder::pointsHere() const {
    const QString here = platform::fs::programFolder();
    return here == m_program.path() + u'/' && dataFolder().startsWith(here) &&
           classcontext::InstalledClassContextLoaders() == m_loaders.get();
}

QString FullClassFolder::dataFolder() const {
    return common::GetConfig().dataPaths().dataFolder;
}

bool FullClassFolder::fail(const QString& why) {
    m_error = why;
    return false;
}

std::optional<FullClassContents> FullClassFolder::MakeClass(const FullClassOptions& options) {
    if (!m_ready) {
        return std::nullopt;
    }
    const classdata::EvaluationSteps steps = classdata::EvaluationStepsOf(options.evaluationLevels);
    SplitMix random(options.seed);

    // ---- the class, by the class-creation service: a yearly test of every subject that has one
    settings::CTestSettings model;
    try {
        model.LoadForNewClass(options.grade);
    } catch (const store::CExceptionAppDb&) {
        fail(u"the master cannot be read"_qs);
        return std::nullopt;
    }
    model.SetTermDivision(options.termDivision);
    model.SetEvaluationLevels(options.evaluationLevels);
    FullClassContents made;
    for (const settings::_stTestSubject& listed : model.subjects()) {
        settings::_stTestSubject* subject = model.GetSubjectByCode(listed.code);
        settings::_stTestTerm* yearly = subject->GetTermByCode(settings::kYearlySlot);
        if (!subject->usable || !yearly || !yearly->HasMakerTests()) {
            continue;
        }
        subject->SetUsed(true);
        yearly->chosenPublisher = settings::kMakerPublisher;
        yearly->SelectKind(0);
        yearly->SelectTextbook(0);
        if (yearly->GetSelectedTest()) {
            made.subjects.push_back(subject->code);
        } else {
            subject->SetUsed(false);
        }
    }
    std::sort(made.subjects.begin(), made.subjects.end());
    accounts::_stClassCreateInfo record;
    record.input.grade = options.grade;
    record.input.className = options.className;
    record.input.teacherName = options.teacherName;
    record.input.password = u"full-class_1"_qs;
    record.input.passwordConfirmation = record.input.password;
    record.input.secretQuestionCode = 1;
    record.input.secretAnswer = u"さくら"_qs;
    record.termDivision = options.termDivision;
    record.evaluationLevels = options.evaluationLevels;
    record.testSettings = &model;
    accounts::CDbClassCreate service;
    if (!service.CreateClass(record)) {
        fail(u"class creation failed"_qs);
        return std::nullopt;
    }
    made.archive = record.newArchivePath;

    // ---- the roster, by the roster service
    classcontext::CClassContext context;
    context.SetArchivePath(made.archive);
    std::vector<classcontext::_stPupilInfo> pupils;
    std::set<std::pair<size_t, size_t>> named;
    for (int i = 0; i < options.pupils; ++i) {
        classcontext::_stPupilInfo p;
        p.pupilId = -1;
        p.attendanceNo = static_cast<size_t>(i) < options.attendanceNumbers.size()
                             ? options.attendanceNumbers[static_cast<size_t>(i)]
                             : i + 1;
        p.entryOrder = i + 1;
        p.transferred =
            std::find(options.transferred.begin(), options.transferred.end(), i + 1) != options.transferred.end();
        // Names are told apart on paper: a name already given takes the next given name, then the next family
        // name, without drawing again, so that a class whose names differ keeps the same rows.
        // The given name is drawn first, as the classes made before names were told apart drew it.
        size_t given = static_cast<size_t>(random.below(kGivenNames.size()));
        size_t family = static_cast<size_t>(random.below(kFamilyNames.size()));
        const auto taken = [&] {
            return named.contains({family, given}) ||
                   std::find(options.namesTaken.begin(), options.namesTaken.end(),
                             QString::fromUtf16(kFamilyNames[family]) + u'　' +
                                 QString::fromUtf16(kGivenNames[given])) != options.namesTaken.end();
        };
        for (size_t tried = 0; tried < kFamilyNames.size() * kGivenNames.size() && taken(); ++tried) {
            given = (given + 1) % kGivenNames.size();
            family = given == 0 ? (family + 1) % kFamilyNames.size() : family;
        }
        named.emplace(family, given);
        p.name = QString::fromUtf16(kFamilyNames[family]) + u'　' + QString::fromUtf16(kGivenNames[given]);
        p.reading = u"じどう"_qs + n(i + 1);
        p.sexCode = 1 + i % 2;
        p.schoolPupilNo =
            u"S%1%2"_qs.arg(options.codeGrade > 0 ? options.codeGrade : options.grade).arg(i + 1, 3, 10, QChar(u'0'));
        pupils.push_back(p);
    }
    {
        classdata::CDbNameList roster(&context);
        if (!roster.Save(pupils)) {
            fail(u"the roster was not saved"_qs);
            return std::nullopt;
        }
    }
    made.pupils = static_cast<int>(pupils.size());
    for (const classcontext::_stPupilInfo& pupil : pupils) {
        made.pupilIds.push_back(pupil.pupilId);
    }

    // ---- a year of scores, attitude evaluations and absences
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, made.archive, kClassXml)) {
        fail(u"the new class cannot be read"_qs);
        return std::nullopt;
    }
    std::vector<Unit> units;
    std::map<int, std::vector<Item>> items;
    readClass(c, units, items);
    made.units = static_cast<int>(units.size());

    // The units the awkward parts name.
    const auto pick = [&](const UnitPick& wanted, std::vector<QString>& found) {
        found.push_back(pickedUnit(units, wanted, options.termDivision));
        return !found.back().isEmpty() || fail(u"no unit for a pick of subject "_qs + n(wanted.subject));
    };
    std::set<std::pair<int, QString>> absent;
    std::map<std::pair<int, QString>, std::set<int>> blank;
    for (const PupilUnit& a : options.absences) {
        if (!pick(a.unit, made.absenceUnits)) {
            return std::nullopt;
        }
        absent.emplace(a.entryOrder, made.absenceUnits.back());
    }
    for (const auto& [where, viewpoint] : options.blanks) {
        if (!pick(where.unit, made.blankUnits)) {
            return std::nullopt;
        }
        blank[{where.entryOrder, made.blankUnits.back()}].insert(viewpoint);
    }
    for (const UnitPick& unit : options.evaluatedOnly) {
        if (!pick(unit, made.evaluatedOnlyUnits)) {
            return std::nullopt;
        }
    }
    for (const auto& [unit, weight] : options.weights) {
        if (!pick(unit, made.weightedUnits)) {
            return std::nullopt;
        }
    }
    for (const auto& [unit, viewpoint] : options.blankExpected) {
        if (!pick(unit, made.blankExpectedUnits)) {
            return std::nullopt;
        }
    }
    const std::set<QString> unscored(made.evaluatedOnlyUnits.begin(), made.evaluatedOnlyUnits.end());
    for (const PupilUnit& b : options.blankUnits) {
        if (!pick(b.unit, made.wholeBlankUnits)) {
            return std::nullopt;
        }
    }
    const auto byCode = [&](const QString& code) {
        return *std::find_if(units.begin(), units.end(), [&](const Unit& u) { return u.code == code; });
    };
    // The pupils who joined or left during the year: (得点入力順) → where the picked unit stands.
    std::map<int, std::pair<int, int>> joinedAt;
    std::map<int, std::pair<int, int>> leftAt;
    for (const auto& [moves, at, found] : {std::tuple{&options.joined, &joinedAt, &made.joinedUnits},
                                           std::tuple{&options.left, &leftAt, &made.leftUnits}}) {
        for (const PupilUnit& m : *moves) {
            if (!pick(m.unit, *found)) {
                return std::nullopt;
            }
            (*at)[m.entryOrder] = heldAt(byCode(found->back()), options.termDivision);
        }
    }
    // (得点入力順, 単元コード) of every blank or absent unit of the whole-term and whole-subject picks.
    std::set<std::pair<int, QString>> blankUnit;
    std::set<std::pair<int, QString>> blankTerm;
    for (size_t i = 0; i < options.blankUnits.size(); ++i) {
        blankUnit.emplace(options.blankUnits[i].entryOrder, made.wholeBlankUnits[i]);
    }
    // The units of the subject held in the period (0: the whole year), each with the pupil.
    const auto heldIn = [&](int subject, int period, int entryOrder, std::set<std::pair<int, QString>>& into) {
        bool any = false;
        for (const Unit& unit : units) {
            if (unit.subject == subject && (period == 0 || periodOf(unit, options.termDivision) == period)) {
                into.emplace(entryOrder, unit.code);
                any = true;
            }
        }
        return any || fail(u"no unit of subject "_qs + n(subject) + u" in period "_qs + n(period));
    };
    const auto heldInTerm = [&](const PupilTerm& p, std::set<std::pair<int, QString>>& into) {
        const int period = pickedPeriod(p.term, options.termDivision);
        return (period != 0 || fail(u"no such term"_qs)) && heldIn(p.term.subject, period, p.entryOrder, into);
    };
    for (const PupilTerm& b : options.blankTerms) {
        if (!heldInTerm(b, blankTerm)) {
            return std::nullopt;
        }
    }
    for (const PupilSubject& b : options.blankSubjects) {
        if (!heldIn(b.subject, 0, b.entryOrder, blankTerm)) {
            return std::nullopt;
        }
    }
    for (const PupilTerm& a : options.absentTerms) {
        if (!heldInTerm(a, absent)) {
            return std::nullopt;
        }
    }

    std::map<QString, std::vector<PendingRow>> rows;
    std::set<QString> scored;
    std::set<QString> evaluated;
    for (const classcontext::_stPupilInfo& pupil : pupils) {
        // How well this pupil does, 0 to 99; each unit varies around it.
        const int ability = 35 + random.below(65);
        const QString id = n(pupil.pupilId);
        // The unit flags count the pupils of the roster only.
        const bool active = !pupil.transferred;
        const auto scoreRow = [&](const Unit& unit, const ScoredViewpoint& part, int score) {
            rows[kScoreTable].push_back(keyed({{u"児童管理番号"_qs, id},
                                               {u"単元コード"_qs, unit.code},
                                               {u"観点コード"_qs, n(part.viewpoint)},
                                               {u"ランク"_qs, n(part.rank)},
                                               {u"得点"_qs, n(score)},
                                               {u"教科コード"_qs, n(unit.subject)}},
                                              {}));
        };
        for (const Unit& unit : units) {
            const QString subject = n(unit.subject);
            // Before he joined or after he left, a pupil has no row of the unit at all.
            const auto joinedFrom = joinedAt.find(pupil.entryOrder);
            const auto leftFrom = leftAt.find(pupil.entryOrder);
            if ((joinedFrom != joinedAt.end() && heldAt(unit, options.termDivision) < joinedFrom->second) ||
                (leftFrom != leftAt.end() && leftFrom->second < heldAt(unit, options.termDivision))) {
                continue;
            }
            const bool chanceAbsence = random.percent(options.absencePercent);
            const bool absentHere = absent.contains({pupil.entryOrder, unit.code});
            if (chanceAbsence || absentHere) {
                rows[kAbsenceTable].push_back(keyed({{u"児童管理番号"_qs, id},
                                                     {u"単元コード"_qs, unit.code},
                                                     {u"欠席フラグ"_qs, u"1"_qs},
                                                     {u"教科コード"_qs, subject}},
                                                    {}));
                // The score screen saves an absent pupil's parts as not entered; a chance absence leaves none.
                for (size_t i = 0; absentHere && i < unit.parts.size(); ++i) {
                    scoreRow(unit, unit.parts[i], -1);
                }
                continue;
            }
            const int level = std::clamp(ability + random.below(31) - 15, 0, 99);
            std::vector<int> scores;
            for (const ScoredViewpoint& part : unit.parts) {
                int score = -1;
                if (!random.percent(options.missingScorePercent)) {
                    const int share = std::clamp(level + random.below(21) - 10, 0, 100);
                    score = std::min(part.fullMarks, (part.fullMarks * share + 50) / 100);
                }
                scores.push_back(score);
            }
            if (const auto blanks = blank.find({pupil.entryOrder, unit.code}); blanks != blank.end()) {
                for (size_t i = 0; i < unit.parts.size(); ++i) {
                    if (blanks->second.contains(unit.parts[i].viewpoint)) {
                        scores[i] = -1;
                    }
                }
            }
            const bool wholeBlank = blankTerm.contains({pupil.entryOrder, unit.code});
            if (wholeBlank || blankUnit.contains({pupil.entryOrder, unit.code})) {
                std::fill(scores.begin(), scores.end(), -1);
            }
            KeepLanguageTheSumOfItsParts(unit, scores);
            if (!unscored.contains(unit.code)) {
                if (active && std::any_of(scores.begin(), scores.end(), [](int score) { return score >= 0; })) {
                    scored.insert(unit.code);
                }
                for (size_t i = 0; i < unit.parts.size(); ++i) {
                    scoreRow(unit, unit.parts[i], scores[i]);
                }
            }
            // A blank term or subject has no attitude mark either.
            if (!unit.attitude || wholeBlank) {
                continue;
            }
            // Each used item gets a mark near the pupil's level and its number; the unit's overall evaluation is
            // the items' average, marked by the unit's attitude thresholds.
            int sum = 0;
            int count = 0;
            for (const Item& item : items[unit.subject]) {
                const QString mark = markFor(level, random, steps);
                const classdata::EvaluationThresholds& t =
                    item.thresholds.a > 0 ? item.thresholds : unit.attitudeThresholds;
                const int number =
                    mark == u"A" ? classdata::kMarkANumber : classdata::EvaluationMarkValue(mark, t, steps);
                sum += number;
                ++count;
                PendingRow row;
                row.attributes = {{u"児童管理番号"_qs, id},
                                  {u"単元コード"_qs, unit.code},
                                  {u"評価項目コード"_qs, n(item.code)},
                                  {u"教科コード"_qs, subject}};
                row.fields = {{u"評価"_qs, mark},
                              {u"児童管理番号"_qs, id},
                              {u"単元コード"_qs, unit.code},
                              {u"評価項目コード"_qs, n(item.code)},
                              {u"数値評価"_qs, n(number)},
                              {u"評価入力有無フラグ"_qs, u"1"_qs},
                              {u"数値評価入力有無フラグ"_qs, u"1"_qs}};
                rows[kAttitudeItemTable].push_back(std::move(row));
            }
            QString mark;
            int number = 0;
            if (count > 0) {
                number = sum / count;
                mark = classdata::EvaluationMarkFor(number, unit.attitudeThresholds, steps);
            } else {
                mark = markFor(level, random, steps);
                number = mark == u"A" ? classdata::kMarkANumber
                                      : classdata::EvaluationMarkValue(mark, unit.attitudeThresholds, steps);
            }
            if (active) {
                evaluated.insert(unit.code);
            }
            PendingRow total;
            total.attributes = {{u"児童管理番号"_qs, id},
                                {u"単元コード"_qs, unit.code},
                                {u"総評価"_qs, mark},
                                {u"教科コード"_qs, subject}};
            total.fields = {{u"児童管理番号"_qs, id},
                            {u"単元コード"_qs, unit.code},
                            {u"総評価"_qs, mark},
                            {u"数値総評価"_qs, n(number)},
                            {u"総評価入力有無フラグ"_qs, u"1"_qs},
                            {u"数値総評価入力有無フラグ"_qs, u"1"_qs},
                            {u"ロックフラグ"_qs, u"0"_qs},
                            {u"欠席フラグ"_qs, u"0"_qs}};
            rows[kAttitudeTotalTable].push_back(std::move(total));
        }
    }
    // 評定 set by hand, keyed as the grade editor writes them.
    for (const HandGradePick& g : options.handGrades) {
        const int period = g.year ? 0 : pickedPeriod({g.subject, g.term}, options.termDivision);
        if ((!g.year && period == 0) || g.entryOrder < 1 || g.entryOrder > static_cast<int>(made.pupilIds.size())) {
            fail(u"no pupil or term for a grade set by hand"_qs);
            return std::nullopt;
        }
        rows[u"指導要録評定"_qs].push_back(
            keyed({{u"教科コード"_qs, n(g.subject)},
                   {u"児童管理番号"_qs, n(made.pupilIds[static_cast<size_t>(g.entryOrder - 1)])},
                   {u"期コード"_qs, n(period)}},
                  {{u"評定"_qs, n(g.grade)}}));
    }
    for (const auto& [table, pending] : rows) {
        for (const PendingRow& row : pending) {
            for (const auto& [name, value] : row.attributes) {
                c.AddAttribute(name, value);
            }
            for (const auto& [name, value] : row.fields) {
                c.AddField(name, value);
            }
            c.AddRow();
        }
        if (!c.InsertRows({}, {}, table)) {
            fail(table + u" not written"_qs);
            return std::nullopt;
        }
    }
    made.scoreRows = static_cast<int>(rows[kScoreTable].size());
    made.absenceRows = static_cast<int>(rows[kAbsenceTable].size());
    made.attitudeItemRows = static_cast<int>(rows[kAttitudeItemTable].size());
    made.attitudeTotalRows = static_cast<int>(rows[kAttitudeTotalTable].size());
    if (options.moralAnswers && !WriteMoralAnswers(c, options.seed, options.grade, pupils)) {
        return std::nullopt;
    }
    if (options.moralPortfolio && !WriteMoralPortfolio(c, options.seed, options.termDivision, pupils)) {
        return std::nullopt;
    }

    // The units' entry flags, as entering their first score or evaluation sets them, and 欠席の扱い; a store update
    // per value, since each one costs as much as the whole document.
    for (const auto& [field, entered] :
         {std::pair{u"得点入力フラグ"_qs, &scored}, {u"関意態入力フラグ"_qs, &evaluated}}) {
        for (const bool on : {true, false}) {
            QStringList codes;
            for (const Unit& unit : units) {
                if (entered->contains(unit.code) == on) {
                    codes << platform::xml::attributeEquals(u"単元コード"_qs, unit.code);
                }
            }
            if (!codes.isEmpty() && !c.Update(field, flag(on), u"単元情報"_qs, u'[' + codes.join(u" or "_qs) + u']')) {
                fail(u"the entry flags were not written"_qs);
                return std::nullopt;
            }
        }
    }
    std::map<QString, int> weights;
    for (size_t i = 0; i < options.weights.size(); ++i) {
        weights[made.weightedUnits[i]] = options.weights[i].second;
    }
    for (const auto& [term, weight] : options.termWeights) {
        const int period = pickedPeriod(term, options.termDivision);
        if (period == 0) {
            fail(u"no such term"_qs);
            return std::nullopt;
        }
        for (const Unit& unit : units) {
            if (unit.subject == term.subject && periodOf(unit, options.termDivision) == period) {
                weights[unit.code] = weight;
            }
        }
    }
    for (const auto& [code, weight] : weights) {
        if (!c.Update(u"重み"_qs, n(weight), u"単元情報"_qs,
                      u'[' + platform::xml::attributeEquals(u"単元コード"_qs, code) + u']')) {
            fail(u"the weight was not written"_qs);
            return std::nullopt;
        }
    }
    for (size_t i = 0; i < options.blankExpected.size(); ++i) {
        QString condition = u'[' + platform::xml::attributeEquals(u"単元コード"_qs, made.blankExpectedUnits[i]) + u']';
        if (const int viewpoint = options.blankExpected[i].second; viewpoint != 0) {
            condition += u'[' + platform::xml::attributeEquals(u"観点コード"_qs, n(viewpoint)) + u']';
        }
        if (!c.Update(u"期待得点"_qs, QString(), u"単元観点評価"_qs, condition)) {
            fail(u"the blank 期待得点 was not written"_qs);
            return std::nullopt;
        }
    }
    if (!c.Update(u"欠席の扱い"_qs, flag(options.absentCountsAsZero), u"アプリケーション状態"_qs) ||
        !c.Update(u"言語と漢字言葉"_qs, flag(options.languageMerged), u"アプリケーション状態"_qs) || !c.Save()) {
        fail(u"the class was not saved"_qs);
        return std::nullopt;
    }
    c.Close();
    store::MyXmlRWApp::ReleaseXML(made.archive, kClassXml);
    store::MyXmlRWApp::ReleaseXML(made.archive, u"mini_class.xml"_qs);
    if (options.ownTestsSubject > 0 && !MakeOwnTestsOnly(made.archive, options.ownTestsSubject)) {
        fail(u"the tests of subject %1 could not be made the teacher's own"_qs.arg(options.ownTestsSubject));
        return std::nullopt;
    }
    if (options.thresholdsOnMeans && !PinThresholds(made.archive)) {
        return std::nullopt;
    }
    return made;
}

bool FullClassFolder::WriteMoralAnswers(store::XmlTableCursor& c, quint64 seed, int grade,
                                        const std::vector<classcontext::_stPupilInfo>& roster) {
    std::vector<MoralPupil> pupils;
    for (const classcontext::_stPupilInfo& p : roster) {
        pupils.push_back({p.pupilId, p.attendanceNo, p.name, p.transferred});
    }
    QString why;
    const auto drawn = DrawMoralAnswers(seed, pupils, ReadMoralLessons(ShippedMasterArchive(), grade), why);
    if (!drawn) {
        return fail(why);
    }
    const QString table = u"ポートフォリオ所見"_qs;
    for (const MoralAnswerRow& row : *drawn) {
        c.AddAttribute(u"児童管理番号"_qs, n(row.pupil.id));
        c.AddField(u"児童管理番号"_qs, n(row.pupil.id));
        c.AddField(u"児童氏名"_qs, row.pupil.name);
        c.AddField(u"出席番号"_qs, n(row.pupil.number));
        c.AddField(u"ロックフラグ"_qs, flag(row.locked));
        for (int q = 1; q <= 20; ++q) {
            for (int m = 1; m <= 3; ++m) {
                c.AddField(u"問%1_%2"_qs.arg(q).arg(m), row.answers[static_cast<size_t>(3 * (q - 1) + m - 1)]);
            }
        }
        c.AddAttribute(u"教科コード"_qs, u"99"_qs);
        c.AddRow();
    }
    return c.InsertRows({}, {}, table) || fail(table + u" not written"_qs);
}

bool FullClassFolder::WriteMoralPortfolio(store::XmlTableCursor& c, quint64 seed, int termDivision,
                                          const std::vector<classcontext::_stPupilInfo>& roster) {
    std::vector<MoralPupil> pupils;
    for (const classcontext::_stPupilInfo& p : roster) {
        pupils.push_back({p.pupilId, p.attendanceNo, p.name, p.transferred});
    }
    const std::vector<int> termCodes = termDivision == 2 ? std::vector<int>{4, 5} : std::vector<int>{1, 2, 3};
    QString why;
    const auto drawn = DrawMoralPortfolio(seed, pupils, termCodes, why);
    if (!drawn) {
        return fail(why);
    }
    const QString table = u"道徳総評価"_qs;
    for (const MoralPortfolioRow& row : drawn->rows) {
        c.AddAttribute(u"児童管理番号"_qs, n(row.pupil.id));
        c.AddAttribute(u"期コード"_qs, n(row.termCode));
        c.AddField(u"児童管理番号"_qs, n(row.pupil.id));
        c.AddField(u"期コード"_qs, n(row.termCode));
        const QString fields[] = {u"積極性-自発性"_qs, u"多面的-多面性"_qs, u"自分との関わり"_qs, u"心に残った授業"_qs,
                                  u"道徳的価値"_qs};
        for (size_t v = 0; v < row.values.size(); ++v) {
            c.AddField(fields[v], row.values[v]);
        }
        c.AddField(u"評価文例1"_qs, row.sentence1);
        c.AddField(u"評価文例2"_qs, row.sentence2);
        c.AddField(u"ロックフラグ1"_qs, flag(row.lock1));
        c.AddField(u"ロックフラグ2"_qs, flag(row.lock2));
        c.AddAttribute(u"教科コード"_qs, u"99"_qs);
        c.AddRow();
    }
    const QString option = u"ハートチェック出力文字数20文字"_qs;
    return (drawn->rows.empty() || c.InsertRows({}, {}, table) || fail(table + u" not written"_qs)) &&
           (c.Update(option, flag(drawn->shortSentence), option) || fail(option + u" not written"_qs));
}

bool FullClassFolder::PinThresholds(const QString& archive) {
    // The marks follow the thresholds of the rates, and the grades' means the marks: the minimum is picked second.
    for (const bool grades : {false, true}) {
        const TeacherGradebook hand(archive);
        if (!hand.ok()) {
            return fail(u"the class cannot be worked out by hand"_qs);
        }
        std::vector<PinnedThreshold> pins;
        if (!grades) {
            pins = hand.ThresholdsOnMeans();
        } else if (const auto minimum = hand.GradeMinimumOnMeans()) {
            pins.push_back(*minimum);
        }
        if (!WritePins(archive, pins)) {
            return false;
        }
    }
    return true;
}

bool FullClassFolder::WritePins(const QString& archive, const std::vector<PinnedThreshold>& pins) {
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, archive, kClassXml)) {
        return fail(u"the class cannot be read"_qs);
    }
    for (const PinnedThreshold& pin : pins) {
        QString condition;
        for (const auto& [field, value] : pin.keys) {
            condition += u'[' + platform::xml::attributeEquals(field, value) + u']';
        }
        if (!c.Update(pin.field, pin.value, pin.table, condition)) {
            return fail(u"a threshold of "_qs + pin.table + u" was not written"_qs);
        }
    }
    if (!c.Save()) {
        return fail(u"the thresholds were not saved"_qs);
    }
    c.Close();
    store::MyXmlRWApp::ReleaseXML(archive, kClassXml);
    return true;
}

bool RemoveYearViewpointSettings(const QString& archive) {
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, archive, kClassXml) ||
        !c.DeleteRows(u"期末観点評価"_qs, u'[' + platform::xml::attributeEquals(u"期コード"_qs, 0) + u']') ||
        !c.Save()) {
        return false;
    }
    c.Close();
    store::MyXmlRWApp::ReleaseXML(archive, kClassXml);
    return true;
}

bool FullClassFolder::OpenClass(classcontext::CClassContext& context, const QString& archive) {
    context.SetArchivePath(archive);
    context.ForgetRememberedUnit();
    if (!context.Reload(false)) {
        return fail(u"the class cannot be opened"_qs);
    }
    return true;
}

std::optional<std::vector<FullClassContents>> FullClassFolder::MakeGrade(const std::vector<FullClassOptions>& classes) {
    std::vector<FullClassContents> made;
    std::vector<QString> names;
    for (FullClassOptions options : classes) {
        options.namesTaken.insert(options.namesTaken.end(), names.begin(), names.end());
        std::optional<FullClassContents> one = MakeClass(options);
        if (!one) {
            return std::nullopt;
        }
        for (const ClassTableRow& pupil : ReadClassTable(one->archive, u"名簿"_qs)) {
            names.push_back(pupil.value(u"氏名"_qs));
        }
        made.push_back(std::move(*one));
    }
    for (size_t k = 0; k < made.size(); ++k) {
        std::vector<std::pair<QString, QString>> others;
        for (size_t j = 0; j < made.size(); ++j) {
            if (j != k) {
                others.emplace_back(classes[j].className, made[j].archive);
            }
        }
        if (!LinkGradeTotal(made[k].archive, classes[k].className, others)) {
            return std::nullopt;
        }
    }
    return made;
}

bool FullClassFolder::LinkGradeTotal(const QString& ownArchive, const QString& ownClassName,
                                     const std::vector<std::pair<QString, QString>>& others) {
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, ownArchive, kClassXml)) {
        return fail(u"the class cannot be read"_qs);
    }
    std::vector<std::tuple<QString, bool, QString>> rows = {{ownClassName, true, ownArchive}};
    for (const auto& [name, archive] : others) {
        rows.emplace_back(name, false, archive);
    }
    int rank = 0;
    for (const auto& [name, own, archive] : rows) {
        ++rank;
        for (const auto& [field, value] :
             Pairs{{u"組"_qs, name}, {u"使用フラグ"_qs, u"1"_qs}, {u"ランク"_qs, n(rank)}, {u"同PC登録"_qs, u"1"_qs}}) {
            c.AddAttribute(field, value);
        }
        for (const auto& [field, value] : Pairs{{u"組"_qs, name},
                                                {u"使用フラグ"_qs, u"1"_qs},
                                                {u"ランク"_qs, n(rank)},
                                                {u"自クラス"_qs, flag(own)},
                                                {u"同PC登録"_qs, u"1"_qs},
                                                {u"外部クラスDBファイル名"_qs, platform::fs::toStoredPath(archive)}}) {
            c.AddField(field, value);
        }
        c.AddRow();
    }
    if (!c.InsertRows({}, {}, u"学年集計設定"_qs) || !c.Save()) {
        return fail(u"the grade-total settings were not saved"_qs);
    }
    store::MyXmlRWApp::ReleaseXML(ownArchive, kClassXml);
    return true;
}

namespace {

FullClassOptions Sized(int grade, int pupils, int terms, int levels, bool merged) {
    FullClassOptions o;
    o.grade = grade;
    o.pupils = pupils;
    o.termDivision = terms;
    o.evaluationLevels = levels;
    o.languageMerged = merged;
    return o;
}

}  // namespace

const std::vector<SchoolSize>& SchoolSizes() {
    static const std::vector<SchoolSize> sizes = [] {
        std::vector<SchoolSize> all;
        all.push_back({"Class45", Sized(4, 45, 3, 3, false)});
        all.push_back({"Class50", Sized(4, 50, 2, 5, true)});
        all.push_back({"Grade3Of3x40", Sized(3, 40, 2, 5, true), 3});
        all.push_back({"Grade1", Sized(1, 30, 3, 3, false)});
        all.push_back({"Grade2", Sized(2, 32, 2, 5, true)});
        SchoolSize fifth{"Grade5", Sized(5, 38, 3, 5, false)};
        fifth.options.transferred = {17};
        all.push_back(fifth);
        all.push_back({"Grade6History", Sized(6, 36, 2, 3, true), 1, true});
        // The small classes a school has, numbered with gaps as pupils leave and join.
        SchoolSize one{"Class1", Sized(5, 1, 2, 3, false)};
        one.options.attendanceNumbers = {7};
        all.push_back(one);
        SchoolSize two{"Class2", Sized(6, 2, 3, 5, true)};
        two.options.attendanceNumbers = {1, 100};
        all.push_back(two);
        SchoolSize twelve{"Class12", Sized(3, 12, 3, 5, false)};
        twelve.options.attendanceNumbers = {2, 3, 5, 8, 9, 13, 21, 34, 35, 55, 89, 99};
        all.push_back(twelve);
        all.push_back({"Class18", Sized(2, 18, 2, 3, false)});
        SchoolSize nineteen{"Class19", Sized(4, 19, 3, 3, true)};
        for (int n = 1; n <= 20; ++n) {
            if (n != 13) {
                nineteen.options.attendanceNumbers.push_back(n);
            }
        }
        all.push_back(nineteen);
        return all;
    }();
    return sizes;
}

SchoolSize SchoolSizeNamed(const QString& name) {
    for (const SchoolSize& size : SchoolSizes()) {
        if (name == QString::fromUtf8(size.name)) {
            return size;
        }
    }
    return SchoolSizes().front();
}

FullClassOptions AwkwardClass(int termDivision, int evaluationLevels, bool absentCountsAsZero, bool languageMerged) {
    constexpr int kJapaneseSubject = 10;
    constexpr int kArithmetic = 30;
    FullClassOptions o;
    o.grade = 3;
    o.pupils = 8;
    o.termDivision = termDivision;
    o.evaluationLevels = evaluationLevels;
    o.absentCountsAsZero = absentCountsAsZero;
    o.languageMerged = languageMerged;
    o.absencePercent = 0;
    o.missingScorePercent = 0;
    o.attendanceNumbers = {1, 2, 3, 5, 6, 7, 8, 4};
    o.transferred = {6};
    const UnitPick firstJapanese{kJapaneseSubject, 0, 0};
    o.absences = {{2, firstJapanese}, {5, {kArithmetic, 0, 0}}};
    o.blanks = {{{3, firstJapanese}, store::classxml::kKanjiViewpoint}};
    o.evaluatedOnly = {{kArithmetic, -1, -1}};
    o.weights = {{{kArithmetic, 0, 1}, 200}};
    return o;
}

}  // namespace tests
