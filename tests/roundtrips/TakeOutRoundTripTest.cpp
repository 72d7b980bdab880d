// The take-out of generated classes, taken both ways: subjects taken out to a stick, the copy started there on its
// own settings and data folder, the teacher's work done in it, and the subjects taken back. Every table of the class
// then holds what was worked on over there for the subjects taken out, what was done at school meanwhile for the
// subject that stayed, and nothing else changed.
#include "accounts/CDbClassList.h"
#include "accounts/CDbTakeOut.h"
#include "accounts/ClassSettingAccess.h"
#include "accounts/TakeOutWorkflow.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "common/RunMode.h"
#include "platform/fs/ProgramFiles.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/notices/Progress.h"
#include "platform/xml/XPathText.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"
#include "store/XmlTableCursor.h"
#include "tests/support/ClassTables.h"
#include "tests/support/FullClass.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

namespace tests {
namespace takeout_trip {
namespace {

const QString kClassXml = u"class.xml"_qs;
const QString kDate = u"2026/12/15"_qs;

// What an installation has beside the program and the test's program folder lacks: a take-out copies all of it.
void writeProgramFiles(const QString& folder) {
    const QStringList names = platform::fs::programFiles() << platform::fs::takeOutLauncherFileName();
    for (const QString& name : names) {
        QFile file(QDir(folder).filePath(name));
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (!file.exists() && file.open(QIODevice::WriteOnly)) {
            file.write("a stand-in for " + name.toUtf8());
        }
    }
}

// How the teacher changes a field over there.
enum class Change { Score, Flag, Mark, Text, Remove };

// The work a teacher does in the copy: one row of each table the subjects carry, of a subject taken out, changed
// as the copy's screens change it (a score, an absence taken off, an attitude or term mark, an opinion rewritten, a
// lock, an evaluation item's name, an attitude threshold).
// A field of a row the teacher writes anew, as the screen that writes the table lays it out: its value from the pupil,
// unit, viewpoint and subject the row is for, or the teacher's entry.
enum class From { Pupil, Unit, Viewpoint, Subject, FirstTerm, Year, Opinion, Mark, Locked };
struct NewField {
    QString name;
    From from;
    bool attribute;  // also an attribute of the row
};

struct Edit {
    QString table;
    QString field;
    Change change;
    // Only rows of this field's value are the teacher's to change there ({} any row).
    std::pair<QString, QStringList> only = {};
    // Where the subjects have no row yet, the row the teacher writes ({} none).
    std::vector<NewField> written = {};
};
const std::vector<NewField> kUnitOpinion = {{u"児童管理番号"_qs, From::Pupil, true},
                                            {u"単元コード"_qs, From::Unit, true},
                                            {u"所見"_qs, From::Opinion, false},
                                            {u"ロックフラグ"_qs, From::Locked, false},
                                            {u"教科コード"_qs, From::Subject, true}};
const std::vector<NewField> kViewpointOpinion = {
    {u"児童管理番号"_qs, From::Pupil, true},   {u"観点コード"_qs, From::Viewpoint, true},
    {u"期コード"_qs, From::FirstTerm, true},   {u"所見"_qs, From::Opinion, false},
    {u"ロックフラグ"_qs, From::Locked, false}, {u"教科コード"_qs, From::Subject, true}};
const std::vector<NewField> kSubjectOpinion = {{u"児童管理番号"_qs, From::Pupil, true},
                                               {u"教科コード"_qs, From::Subject, true},
                                               {u"期コード"_qs, From::FirstTerm, true},
                                               {u"所見"_qs, From::Opinion, false},
                                               {u"ロックフラグ"_qs, From::Locked, false}};
const std::vector<NewField> kRecordMark = {{u"児童管理番号"_qs, From::Pupil, true},
                                           {u"観点コード"_qs, From::Viewpoint, true},
                                           {u"期コード"_qs, From::FirstTerm, true},
                                           {u"評価"_qs, From::Mark, false},
                                           {u"教科コード"_qs, From::Subject, true}};
const std::vector<NewField> kRecordLock = {{u"教科コード"_qs, From::Subject, true},
                                           {u"期コード"_qs, From::FirstTerm, true},
                                           {u"ロックフラグ"_qs, From::Locked, false}};
const std::vector<NewField> kYearGrade = {{u"教科コード"_qs, From::Subject, true},
                                          {u"児童管理番号"_qs, From::Pupil, true},
                                          {u"期コード"_qs, From::Year, true},
                                          {u"評定"_qs, From::Mark, false}};
// The attitude viewpoints' thresholds are the teacher's own; the others are the master's.
const std::pair<QString, QStringList> kAttitude = {u"観点名"_qs, {u"関意態"_qs, u"態度"_qs}};
const Edit kEdits[] = {
    {u"単元別得点"_qs, u"得点"_qs, Change::Score},
    {u"単元別出欠"_qs, {}, Change::Remove},
    {u"単元別関意態"_qs, u"評価"_qs, Change::Mark},
    {u"単元別関意態総評価"_qs, u"総評価"_qs, Change::Mark},
    {u"個別単元所見文1例"_qs, u"所見"_qs, Change::Text, {}, kUnitOpinion},
    {u"個別単元所見文2例"_qs, u"所見"_qs, Change::Text, {}, kUnitOpinion},
    {u"個別期末所見文1例"_qs, u"所見"_qs, Change::Text, {}, kViewpointOpinion},
    {u"個別期末所見文2例"_qs, u"所見"_qs, Change::Text, {}, kSubjectOpinion},
    {u"学習の記録評価"_qs, u"評価"_qs, Change::Mark, {}, kRecordMark},
    {u"学習の記録ロック"_qs, u"ロックフラグ"_qs, Change::Flag, {}, kRecordLock},
    {u"指導要録評定"_qs, u"評定"_qs, Change::Mark, {}, kYearGrade},
    {u"評価項目"_qs, u"評価項目"_qs, Change::Text},
    {u"評価の観点"_qs, u"評価の観点"_qs, Change::Text},
    {u"単元情報"_qs, u"得点ロックフラグ"_qs, Change::Flag},
    {u"単元観点評価"_qs, u"A評価"_qs, Change::Score, kAttitude},
};
// Where the class has five levels, the lower thresholds too.
const Edit kFiveLevelEdit = {u"単元観点評価"_qs, u"D評価"_qs, Change::Score, kAttitude};

// The tables the subjects carry, each once.
QStringList carriedTables() {
    QStringList tables;
    for (const Edit& edit : kEdits) {
        if (!tables.contains(edit.table)) {
            tables << edit.table;
        }
    }
    return tables;
}

QString changed(const QString& value, Change change) {
    bool number = false;
    const int n = value.toInt(&number);
    switch (change) {
        case Change::Score:
            return QString::number(number && n >= 1 ? n - 1 : 1);
        case Change::Flag:
            return number && n == 1 ? u"0"_qs : u"1"_qs;
        case Change::Mark:
            if (number) {
                return QString::number(n > 1 ? n - 1 : n + 1);
            }
            return value == u"A"_qs ? u"B"_qs : u"A"_qs;
        case Change::Text:
            return value.left(20) + u"（持出し先で書き直し）"_qs;
        case Change::Remove:
            break;
    }
    return value;
}

// The subject a row belongs to: its own 教科コード, or that of its unit or viewpoint.
struct Keys {
    std::map<QString, QString> unitSubject;
    std::map<QString, QString> viewpointSubject;

    explicit Keys(const ClassTables& tables) {
        for (const TableRow& row : tables.at(u"T_単元情報"_qs)) {
            unitSubject[row.at(u"単元コード"_qs)] = row.at(u"教科コード"_qs);
        }
        for (const TableRow& row : tables.at(u"T_観点種類"_qs)) {
            viewpointSubject[row.at(u"観点コード"_qs)] = row.at(u"教科コード"_qs);
        }
    }
    QString subjectOf(const TableRow& row) const {
        for (const QString& key : {u"@教科コード"_qs, u"教科コード"_qs}) {
            if (const auto found = row.find(key); found != row.end()) {
                return found->second;
            }
        }
        if (const auto unit = row.find(u"単元コード"_qs); unit != row.end()) {
            const auto found = unitSubject.find(unit->second);
            return found == unitSubject.end() ? QString() : found->second;
        }
        if (const auto viewpoint = row.find(u"観点コード"_qs); viewpoint != row.end()) {
            const auto found = viewpointSubject.find(viewpoint->second);
            return found == viewpointSubject.end() ? QString() : found->second;
        }
        return {};
    }
};

// The row's attributes as a condition that finds it alone, but for the field changed.
QString conditionOf(const TableRow& row, const QString& except) {
    QString condition;
    for (const auto& [name, value] : row) {
        if (name.startsWith(u'@') && name.mid(1) != except) {
            condition += platform::xml::attributeCondition(name.mid(1), value);
        }
    }
    return condition;
}

// Writes the row the teacher writes anew for a pupil, a unit and a viewpoint of the first subject that has both;
// the row as the document holds it then.
std::optional<TableRow> writeRow(store::XmlTableCursor& cursor, const Edit& edit, const Keys& keys,
                                 const ClassTables& tables, const std::set<QString>& subjects) {
    const auto of = [](const std::map<QString, QString>& keyed, const QString& subject) {
        const auto found =
            std::find_if(keyed.begin(), keyed.end(), [&](const auto& key) { return key.second == subject; });
        return found == keyed.end() ? QString() : found->first;
    };
    const auto subject = std::find_if(subjects.begin(), subjects.end(), [&](const QString& code) {
        return !of(keys.unitSubject, code).isEmpty() && !of(keys.viewpointSubject, code).isEmpty();
    });
    const auto pupils = tables.find(u"T_名簿"_qs);
    if (subject == subjects.end() || pupils == tables.end() || pupils->second.empty()) {
        return std::nullopt;
    }
    const std::map<From, QString> values = {{From::Pupil, pupils->second.front().at(u"児童管理番号"_qs)},
                                            {From::Unit, of(keys.unitSubject, *subject)},
                                            {From::Viewpoint, of(keys.viewpointSubject, *subject)},
                                            {From::Subject, *subject},
                                            {From::FirstTerm, u"1"_qs},
                                            {From::Year, u"0"_qs},
                                            {From::Opinion, u"持出し先で書いた所見です。"_qs},
                                            {From::Mark, u"2"_qs},
                                            {From::Locked, u"1"_qs}};
    TableRow row;
    for (const NewField& field : edit.written) {
        const QString& value = values.at(field.from);
        if (field.attribute) {
            cursor.AddAttribute(field.name, value);
            row[u'@' + field.name] = value;
        }
        cursor.AddField(field.name, value);
        row[field.name] = value;
    }
    if (!cursor.Insert({}, {}, edit.table)) {
        return std::nullopt;
    }
    return row;
}

// Makes each edit on a row of the subjects in the archive's document and saves it; the tables as they are to be
// afterwards. Where the subjects have no row, the teacher writes one; the edits that found none and write none are
// listed in `untouched`.
ClassTables editRows(const QString& archive, const ClassTables& tables, const std::set<QString>& subjects,
                     const std::vector<Edit>& edits, QStringList& untouched, QString& error) {
    const Keys keys(tables);
    ClassTables expected = tables;
    store::XmlTableCursor cursor;
    if (!classdata::OpenDocument(cursor, archive, kClassXml)) {
        error = u"the document cannot be opened"_qs;
        return {};
    }
    for (const Edit& edit : edits) {
        std::vector<TableRow>& rows = expected[u"T_"_qs + edit.table];
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const TableRow& r) {
            const auto only = r.find(edit.only.first);
            return subjects.contains(keys.subjectOf(r)) &&
                   (edit.only.first.isEmpty() || (only != r.end() && edit.only.second.contains(only->second))) &&
                   (edit.change == Change::Remove || (r.contains(edit.field) && !conditionOf(r, {}).isEmpty()));
        });
        if (row == rows.end()) {
            if (edit.written.empty()) {
                untouched << edit.table;
                continue;
            }
            const std::optional<TableRow> added = writeRow(cursor, edit, keys, tables, subjects);
            if (!added) {
                error = u"cannot write a row of "_qs + edit.table;
                return {};
            }
            rows.push_back(*added);
            continue;
        }
        if (edit.change == Change::Remove) {
            if (!cursor.Delete(edit.table, conditionOf(*row, {}))) {
                error = u"cannot remove a row of "_qs + edit.table;
                return {};
            }
            rows.erase(row);
            continue;
        }
        const QString value = changed(row->at(edit.field), edit.change);
        if (!cursor.Update(edit.field, value, edit.table, conditionOf(*row, edit.field))) {
            error = u"cannot change "_qs + edit.table;
            return {};
        }
        (*row)[edit.field] = value;
        if (row->contains(u'@' + edit.field)) {
            (*row)[u'@' + edit.field] = value;
        }
    }
    for (auto& [name, rows] : expected) {
        std::sort(rows.begin(), rows.end());
    }
    if (!cursor.Save()) {
        error = u"the document cannot be saved"_qs;
        return {};
    }
    cursor.Close();
    store::MyXmlRWApp::ReleaseXML(archive, kClassXml);
    return expected;
}

// The tables of the subjects' rows, as they are compared between the class and its copy.
ClassTables subjectRows(const ClassTables& all, const std::set<QString>& subjects) {
    const Keys keys(all);
    ClassTables kept;
    for (const QString& table : carriedTables()) {
        if (table == u"単元情報"_qs || table == u"単元観点評価"_qs) {
            continue;  // the units stay; their flags and thresholds are compared once back
        }
        std::vector<TableRow>& rows = kept[u"T_"_qs + table];
        if (const auto found = all.find(u"T_"_qs + table); found != all.end()) {
            std::copy_if(found->second.begin(), found->second.end(), std::back_inserter(rows),
                         [&](const TableRow& row) { return subjects.contains(keys.subjectOf(row)); });
        }
    }
    return kept;
}

// The program as it starts from the take-out folder on the other computer: its own program folder, settings and
// data folder, "TakeOut.ini" beside it. Ended, the program is this computer's again.
class StartedThere {
public:
    explicit StartedThere(const QString& copyFolder) : m_home(platform::fs::programFolder()) {
        store::resetStoreState();
        platform::fs::overrideProgramFolder(copyFolder);
        common::runMode() = common::RunMode{};
        common::runMode().takeOut = QFileInfo::exists(QDir(copyFolder).filePath(u"TakeOut.ini"_qs));
        common::runMode().removableMedia = common::runMode().takeOut;
        common::GetConfig().Load();
    }
    ~StartedThere() {
        store::resetStoreState();
        platform::fs::overrideProgramFolder(m_home);
        common::runMode() = common::RunMode{};
        common::GetConfig().Load();
    }
    StartedThere(const StartedThere&) = delete;
    StartedThere& operator=(const StartedThere&) = delete;

    // The class archives its login screen lists.
    static QStringList listedArchives() {
        accounts::CDbClassList list;
        accounts::ClassRecords records;
        list.LoadClassList(records);
        QStringList archives;
        for (const auto* record : records) {
            archives << record->archivePath;
        }
        return archives;
    }

private:
    QString m_home;
};

class TakeOutAndBack : public testing::TestWithParam<quint64> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.ok()) << m_folder.lastError().toStdString();
        const auto made = m_folder.MakeClass(GeneratedClass(GetParam()));
        ASSERT_TRUE(made) << m_folder.lastError().toStdString();
        m_made = *made;
        ASSERT_GE(m_made.subjects.size(), 2u);
        writeProgramFiles(platform::fs::programFolder());
        ASSERT_EQ(accounts::MissingProgramFiles(platform::fs::programFolder()), QStringList());
        classcontext::_stClassSetting setting;
        ASSERT_EQ(accounts::ReadClassSetting(m_made.archive, setting), accounts::RowRead::Read);
        m_destination = m_stick.file(u"usb"_qs);
        ASSERT_TRUE(QDir().mkpath(m_destination));
        m_job.classArchive = m_made.archive;
        m_job.configArchive = common::GetConfigArchivePath();
        m_job.masterArchive = common::GetBaseArchivePath();
        m_job.programFolder = platform::fs::programFolder();
        m_job.paths = accounts::MakeTakeOutPaths(m_destination, m_made.archive);
        m_job.classId = setting.id;
        m_job.evaluationLevels = setting.evaluationLevels;
        // Every subject but the last goes out; the last stays at school.
        m_taken.assign(m_made.subjects.begin(), m_made.subjects.end() - 1);
        m_stayed = m_made.subjects.back();
        for (const int code : m_taken) {
            m_takenCodes.insert(QString::number(code));
        }
    }

    // The take-out is made from the open class: its documents are loaded, as after a login.
    accounts::TakeOutJob job(bool out) const {
        store::MyXmlRWApp::LoadXML(m_made.archive, kClassXml);
        accounts::TakeOutJob job = m_job;
        job.subjects = m_taken;
        for (const int code : m_taken) {
            job.states.push_back({code, out, out ? kDate : QString(), out ? m_destination : QString()});
        }
        return job;
    }

    FullClassFolder m_folder;
    FullClassContents m_made;
    TempFolder m_stick;
    QString m_destination;
    accounts::TakeOutJob m_job;
    std::vector<int> m_taken;
    std::set<QString> m_takenCodes;
    int m_stayed = 0;
};

TEST_P(TakeOutAndBack, WorkDoneInTheStartedCopyComesBackAndNothingElseChanges) {
    const QString name = u"seed %1, %2 levels"_qs.arg(GetParam()).arg(m_job.evaluationLevels);
    const ClassTables before = ReadClassTables(m_made.archive);
    ASSERT_EQ(accounts::TakeOutFirst(job(true)), accounts::TakeOutResult::Done);

    // The copy holds the subjects' rows as the class holds them.
    const TableComparison carried = CompareTables(subjectRows(before, m_takenCodes),
                                                  subjectRows(ReadClassTables(m_job.paths.classArchive), m_takenCodes));
    RecordRoundTrip(u"持出し (the copy's subjects)"_qs, name, carried);
    EXPECT_TRUE(carried.differences.isEmpty()) << carried.differences.mid(0, 12).join(u'\n').toStdString();

    // Over there: the copy runs on its own settings, lists its own archive in its own data folder, and is worked on.
    ClassTables expected;
    QStringList untouched;
    {
        const StartedThere there(m_job.paths.folder);
        EXPECT_TRUE(common::runMode().takeOut);
        EXPECT_EQ(QDir::cleanPath(common::GetConfig().dataPaths().dataFolder), QDir::cleanPath(m_job.paths.dataFolder));
        const QStringList listed = StartedThere::listedArchives();
        ASSERT_EQ(listed.size(), 1) << listed.join(u", "_qs).toStdString();
        ASSERT_EQ(QFileInfo(listed.front()).canonicalFilePath(),
                  QFileInfo(m_job.paths.classArchive).canonicalFilePath());
        const ClassTables copy = ReadClassTables(listed.front());
        QString error;
        std::vector<Edit> edits(std::begin(kEdits), std::end(kEdits));
        if (m_job.evaluationLevels == 5) {
            edits.push_back(kFiveLevelEdit);
        }
        const ClassTables edited = editRows(listed.front(), copy, m_takenCodes, edits, untouched, error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // What the class is to hold: its own rows, with the subjects' rows of the copy as worked on there.
        expected = before;
        const Keys keys(before);
        for (const QString& carried : carriedTables()) {
            const QString table = u"T_"_qs + carried;
            std::vector<TableRow>& rows = expected[table];
            if (carried == u"単元情報"_qs) {
                expected[table] = edited.at(table);
                continue;
            }
            std::erase_if(rows, [&](const TableRow& row) { return m_takenCodes.contains(keys.subjectOf(row)); });
            if (const auto found = edited.find(table); found != edited.end()) {
                std::copy_if(found->second.begin(), found->second.end(), std::back_inserter(rows),
                             [&](const TableRow& row) { return m_takenCodes.contains(keys.subjectOf(row)); });
            }
            std::sort(rows.begin(), rows.end());
        }
    }
    // At school meanwhile: a score of the subject that stayed.
    {
        QString error;
        QStringList none;
        const ClassTables home = editRows(m_made.archive, ReadClassTables(m_made.archive), {QString::number(m_stayed)},
                                          {{u"単元別得点"_qs, u"得点"_qs, Change::Score}}, none, error);
        ASSERT_TRUE(error.isEmpty() && none.isEmpty()) << error.toStdString();
        expected[u"T_単元別得点"_qs] = [&] {
            std::vector<TableRow> rows = home.at(u"T_単元別得点"_qs);
            const Keys keys(before);
            std::erase_if(rows, [&](const TableRow& row) { return m_takenCodes.contains(keys.subjectOf(row)); });
            for (const TableRow& row : expected.at(u"T_単元別得点"_qs)) {
                if (m_takenCodes.contains(keys.subjectOf(row))) {
                    rows.push_back(row);
                }
            }
            std::sort(rows.begin(), rows.end());
            return rows;
        }();
    }

    ASSERT_EQ(accounts::TakeSubjectsBack(job(false), true), accounts::TakeBackResult::Done);
    EXPECT_FALSE(QFileInfo::exists(m_job.paths.folder));
    const TableComparison comparison = CompareTables(expected, ReadClassTables(m_made.archive));
    RecordRoundTrip(u"持出し → 持ち帰り (every table)"_qs, name, comparison);
    RecordEditedFile(
        u"持出し → 持ち帰り"_qs, u"worked on in the copy, a score at school (%1)"_qs.arg(name),
        comparison.differences.isEmpty()
            ? u"all back, each to its own row; nothing else changed; no row to edit in: "_qs + untouched.join(u", "_qs)
            : comparison.differences.mid(0, 3).join(u"; "_qs));
    EXPECT_TRUE(comparison.differences.isEmpty()) << comparison.differences.join(u'\n').toStdString();
    EXPECT_GT(comparison.fields, 0);
}

// A copy that does not hold the take-out the class records is refused, the class left as it is, every table, and
// the copy with the work in it kept: a copy of an earlier take-out, given up and made again to another stick, and a
// copy of last year's class of the same name, both worked on.
TEST_P(TakeOutAndBack, ACopyOfAnotherTakeOutIsRefusedAndChangesNothing) {
    const struct {
        const char* copy;
        bool classMovedOn;  // the class records a later take-out; else the copy records an earlier one
    } cases[] = {{"of an earlier take-out, given up and made again elsewhere", true},
                 {"of last year's class of the same name", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copy);
        QDir(m_job.paths.folder).removeRecursively();
        ASSERT_TRUE(accounts::CDbTakeOut().WriteArchiveTakeOutState(m_made.archive, job(false).states));
        ASSERT_EQ(accounts::TakeOutFirst(job(true)), accounts::TakeOutResult::Done);
        QString error;
        QStringList none;
        editRows(m_job.paths.classArchive, ReadClassTables(m_job.paths.classArchive), m_takenCodes,
                 {{u"単元別得点"_qs, u"得点"_qs, Change::Score}}, none, error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        accounts::TakeOutJob other = job(true);
        for (classcontext::_stTakeOutState& state : other.states) {
            state.takenOutAt = c.classMovedOn ? u"2026/12/20"_qs : u"2025/12/15"_qs;
            state.destination = c.classMovedOn ? m_stick.file(u"another stick"_qs) : m_destination;
        }
        ASSERT_TRUE(accounts::CDbTakeOut().WriteArchiveTakeOutState(
            c.classMovedOn ? m_made.archive : m_job.paths.classArchive, other.states));
        store::resetStoreState();

        const ClassTables before = ReadClassTables(m_made.archive);
        EXPECT_EQ(accounts::TakeSubjectsBack(job(false), true), accounts::TakeBackResult::NotItsOwn);
        const TableComparison comparison = CompareTables(before, ReadClassTables(m_made.archive));
        RecordEditedFile(u"持ち帰り"_qs, u"a copy "_qs + QString::fromUtf8(c.copy) + u" (seed %1)"_qs.arg(GetParam()),
                         comparison.differences.isEmpty() ? u"refused; the class unchanged, the copy kept"_qs
                                                          : comparison.differences.mid(0, 3).join(u"; "_qs));
        EXPECT_TRUE(comparison.differences.isEmpty()) << comparison.differences.mid(0, 12).join(u'\n').toStdString();
        EXPECT_TRUE(QFileInfo(m_job.paths.classArchive).isFile());
    }
}

// Ends the process (as a pulled stick or a killed program would) when the take-out reports the step.
class EndAtStep final : public platform::notices::Progress {
public:
    explicit EndAtStep(const platform::notices::ProgressStep& step) : m_step(step) {
        platform::notices::installProgress(this);
    }
    void show(const platform::notices::ProgressStep& step) override {
        if (step.percent == m_step.percent && step.text == m_step.text) {
            ::raise(SIGKILL);
        }
    }

private:
    platform::notices::ProgressStep m_step;
};

// A take-out killed while the copy was being marked, done again, gives a whole copy: every table of the copy holds
// what the class holds, but the marks of the take-out itself.
TEST_P(TakeOutAndBack, ATakeOutKilledHalfWayAndDoneAgainGivesAWholeCopy) {
    const pid_t child = ::fork();
    if (child == 0) {
        const EndAtStep end(accounts::takeout::kStepEditing);
        accounts::TakeOutFirst(job(true));
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_FALSE(QFileInfo::exists(m_job.paths.folder));
    store::resetStoreState();

    ASSERT_EQ(accounts::TakeOutFirst(job(true)), accounts::TakeOutResult::Done);
    const QStringList files = platform::fs::programFiles() << u"TakeOut.ini"_qs;
    for (const QString& file : files) {
        EXPECT_TRUE(QFileInfo(QDir(m_job.paths.folder).filePath(file)).isFile()) << file.toStdString();
    }
    EXPECT_TRUE(QFileInfo(m_job.paths.launcher).isFile());
    // The take-out's own marks: the state, the tests in use there, the copy's start screen.
    const QStringList marks = {u"持出し状態"_qs, u"テスト設定"_qs, u"アプリケーション状態"_qs, u"画面設定値"_qs};
    const TableComparison comparison =
        CompareTables(ReadClassTables(m_made.archive), ReadClassTables(m_job.paths.classArchive), marks);
    RecordRoundTrip(u"持出し killed and done again (the copy)"_qs, u"seed %1"_qs.arg(GetParam()), comparison);
    EXPECT_TRUE(comparison.differences.isEmpty()) << comparison.differences.mid(0, 12).join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(GeneratedClasses, TakeOutAndBack, testing::Values(5, 26, 37),
                         [](const testing::TestParamInfo<quint64>& info) {
                             return "seed" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace takeout_trip
}  // namespace tests
