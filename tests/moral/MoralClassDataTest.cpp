// The moral tables of a class made by the program's class creation: 道徳総評価 saved and read back in roster order,
// the questionnaire's answers, the publisher setting and the regeneration over every term, the change of publisher,
// and failed writes that leave nothing in the loaded document.

#include "classcontext/CClassContext.h"
#include "moral/HeartCheckAnswers.h"
#include "moral/MoralEvaluations.h"
#include "moral/MoralMasters.h"
#include "moral/MoralPublisherChange.h"
#include "moral/MoralSentenceRule.h"
#include "platform/xml/XPathText.h"
#include "store/ClassXml.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"
#include "store/XmlTableCursor.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/FullClass.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/XmlRows.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

namespace moral {
namespace {

namespace cls = store::classxml;

// A row as the archive holds it: its attribute names and its children's names and texts, in order.
struct StoredRow {
    // Names alone are kept for the attributes; their values are not.
    QStringList attributes;
    // Runs in step with texts: texts[i] is the text of children[i], which lets the tests address a
    // field by its position.
    QStringList children;
    QStringList texts;
};

// The store's state is reset before the read so that the rows come from the archive and not from a
// document still held in memory, and again afterwards so that the next access starts afresh.
std::vector<StoredRow> storedRows(const QString& archive, const QString& table) {
    store::resetStoreState();
    platform::xml::NodeList nodes;
    std::vector<StoredRow> rows;
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(
        store::MyXmlRWApp::LoadXML(archive, cls::kDocument, u"/クラス/T_"_qs + table + u"/R_"_qs + table, true, nodes));
    for (const platform::xml::Node& node : nodes) {
        StoredRow row;
        for (const platform::xml::Attribute& a : node.attributes()) {
            row.attributes << a.name;
        }
        for (const platform::xml::Node& child : node.children()) {
            // Nodes that are not elements, such as white space between tags, are passed over;
            // counting them would shift the positions the tests rely on.
            if (child.isElement()) {
                row.children << child.name();
                row.texts << child.text();
            }
        }
        rows.push_back(row);
    }
    store::resetStoreState();
    return rows;
}

// Unlike a folder shared by a suite, this one belongs to the single test, because the tests write
// to the class. makeClass has to come first: it sets m_archive and opens m_context, which the
// other helper and the moral functions work on.
class MoralClassData : public testing::Test {
protected:
    void makeClass(int termDivision, int pupils = 11) {
        ASSERT_TRUE(m_folder.ok()) << m_folder.lastError().toStdString();
        tests::FullClassOptions options;
        // Grade 4 is fixed here, and the tests that load sentence masters directly pass the same
        // grade.
        options.grade = 4;
        options.pupils = pupils;
        options.termDivision = termDivision;
        const auto made = m_folder.MakeClass(options);
        ASSERT_TRUE(made) << m_folder.lastError().toStdString();
        m_archive = made->archive;
        ASSERT_TRUE(m_folder.OpenClass(m_context, m_archive));
    }

    // Marks pupil 3 (by 出席番号) transferred out in the archive and opens the class again.
    void transferThirdPupil() {
        store::XmlTableCursor cursor;
        ASSERT_TRUE(cursor.Open(m_archive, cls::kDocument));
        // The id is taken from the roster as it was before the change; the tests use it later to
        // find the pupil's rows.
        const int id = m_context.roster().FindByAttendanceNo(3).pupilId;
        ASSERT_TRUE(cursor.Update(cls::kTransferredField, u"1"_qs, cls::kRosterTable,
                                  platform::xml::attributeCondition(cls::kPupilIdField, id)));
        // Saving comes before opening the class again, since the reopened context has to find the
        // flag in the archive.
        ASSERT_TRUE(cursor.Save());
        ASSERT_TRUE(m_folder.OpenClass(m_context, m_archive));
        m_transferredId = id;
    }

    tests::FullClassFolder m_folder;
    classcontext::CClassContext m_context;
    QString m_archive;
    // Stays 0 until transferThirdPupil has run.
    int m_transferredId = 0;
};

// A stored value outside its domain, left by another tool or an earlier publisher, reads as not entered: a mark
// outside 1 to 4, a material number the publisher's list of the grade does not have, any material without a publisher.
TEST_F(MoralClassData, ValuesOutsideTheirDomainReadAsNotEntered) {
    makeClass(3, 6);
    // The count comes from the masters, so the cases test the true upper edge whatever number of
    // materials is shipped. The first publisher is the one the cases call number 0.
    const int materials = CountMoralMaterials(LoadMoralPublishers().front().name, m_context.screen().header.grade);
    ASSERT_GT(materials, 2);
    // Each case gives the stored mark, material and publisher, then what must be read. With the
    // count at 30, for example, material 30 is read as 30 and 31 as 0. In the last case the mark 2
    // survives while the material is lost, as the two are judged separately.
    const struct {
        const char* name;
        int mark;
        int material;
        int publisher;
        int readMark;
        int readMaterial;
    } cases[] = {{"marks and materials in range", 4, materials, 0, 4, materials},
                 {"mark 1, material 1", 1, 1, 0, 1, 1},
                 {"mark 5, material past the count", 5, materials + 1, 0, 0, 0},
                 {"mark -1, material below 0", -1, -3, 0, 0, 0},
                 {"mark 12, material 0", 12, 0, 0, 0, 0},
                 {"a material without a publisher", 2, 1, -1, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the save and the reload, because the publisher decides which material numbers
        // count as valid.
        m_context.screen().values.SetNumber(classcontext::kRowMoralTextbook, c.publisher);
        MoralEvaluationSet set;
        // This first load supplies a record with a real pupil id, which the case then overwrites
        // with its own values.
        LoadMoralEvaluations(m_context, set);
        MoralEvaluationRecord record = set.terms[0][0];
        record.markA = record.markB = record.markC = record.markD = c.mark;
        record.material = c.material;
        ASSERT_TRUE(SaveMoralEvaluationRow(m_context, record, set.termCodes[0]));
        LoadMoralEvaluations(m_context, set);
        const MoralEvaluationRecord& read = set.terms[0][0];
        EXPECT_EQ((std::array<int, 4>{read.markA, read.markB, read.markC, read.markD}),
                  (std::array<int, 4>{c.readMark, c.readMark, c.readMark, c.readMark}));
        EXPECT_EQ(read.material, c.readMaterial);
    }
}

TEST_F(MoralClassData, EvaluationsOfATwoTermClassSavedAndReadBack) {
    makeClass(2, 12);
    transferThirdPupil();
    // The class uses a textbook, so that its material numbers name materials.
    m_context.screen().values.SetNumber(classcontext::kRowMoralTextbook, 0);

    MoralEvaluationSet set;
    LoadMoralEvaluations(m_context, set);
    // Two terms use the codes 4 and 5, while a class of three uses 1, 2 and 3. Saves take the code
    // and not the index.
    ASSERT_EQ(set.termCodes, (std::vector<int>{4, 5}));
    ASSERT_EQ(set.terms.size(), 2u);
    // Twelve pupils less the one transferred.
    ASSERT_EQ(set.terms[0].size(), 11u);
    for (const MoralEvaluationRecord& r : set.terms[0]) {
        EXPECT_NE(r.pupilId, m_transferredId);
        EXPECT_EQ(r.markA, 0);
        EXPECT_TRUE(r.sentence1.isEmpty());
    }
    // The transferred pupil's row of an earlier year stays whatever the saves do.
    {
        // Written straight through a cursor, because the loaded set leaves the transferred pupil
        // out and so cannot carry a row for him.
        store::XmlTableCursor cursor;
        ASSERT_TRUE(cursor.Open(m_archive, cls::kDocument));
        MoralEvaluationRecord old;
        old.pupilId = m_transferredId;
        old.markA = 2;
        // Term 4 is also the term saved below, so a save that cleared the whole term would lose
        // this row.
        ASSERT_TRUE(WriteMoralEvaluationRow(cursor, old, 4));
        ASSERT_TRUE(cursor.Save());
    }

    MoralTermRecords& first = set.terms[0];
    for (size_t i = 0; i < first.size(); ++i) {
        // The marks run 1, 2, 3, 4 and start again: index 3 gets 4 and index 4 gets 1. With
        // distinct materials and sentences, a row read back for the wrong pupil shows up.
        first[i].markA = static_cast<int>(i % 4) + 1;
        first[i].material = static_cast<int>(i) + 1;
        first[i].sentence1 = u"短い文"_qs + QString::number(i);
        first[i].lock2 = i == 1;
    }
    ASSERT_TRUE(SaveMoralEvaluations(m_context, first, 4, true));
    // Saved again, the rows are replaced one by one.
    first[0].markD = 4;
    ASSERT_TRUE(SaveMoralEvaluations(m_context, first, 4, true));

    const std::vector<StoredRow> rows = storedRows(m_archive, cls::kMoralOverallTable);
    // Eleven saved rows and the transferred pupil's one. If the second save had added rows instead
    // of replacing them there would be 23.
    ASSERT_EQ(rows.size(), 12u);
    const QStringList children = {u"児童管理番号"_qs,   u"期コード"_qs,       u"積極性-自発性"_qs, u"多面的-多面性"_qs,
                                  u"自分との関わり"_qs, u"心に残った授業"_qs, u"道徳的価値"_qs,    u"評価文例1"_qs,
                                  u"評価文例2"_qs,      u"ロックフラグ1"_qs,  u"ロックフラグ2"_qs};
    for (const StoredRow& row : rows) {
        EXPECT_EQ(row.children, children);
        EXPECT_EQ(row.attributes, (QStringList{u"児童管理番号"_qs, u"期コード"_qs, u"教科コード"_qs}));
    }
    // The old row was written first and the saves left it in place, so it still leads the table.
    EXPECT_EQ(rows[0].texts[0].toInt(), m_transferredId);
    // Position 2 follows the pupil id and the term code, and holds markA.
    EXPECT_EQ(rows[0].texts[2], u"2"_qs);

    LoadMoralEvaluations(m_context, set);
    ASSERT_EQ(set.terms[0].size(), 11u);
    int previousAttendance = 0;
    for (size_t i = 0; i < set.terms[0].size(); ++i) {
        const MoralEvaluationRecord& r = set.terms[0][i];
        // The sequence counts without a gap, whereas the attendance number need only rise, since
        // number 3 is missing from the list.
        EXPECT_EQ(r.sequence, static_cast<int>(i) + 1);
        EXPECT_GT(r.attendanceNo, previousAttendance);
        previousAttendance = r.attendanceNo;
        EXPECT_EQ(r.markA, static_cast<int>(i % 4) + 1);
        EXPECT_EQ(r.material, static_cast<int>(i) + 1);
        EXPECT_EQ(r.sentence1, u"短い文"_qs + QString::number(i));
        EXPECT_EQ(r.lock2, i == 1);
    }
    EXPECT_EQ(set.terms[0][0].markD, 4);
    // The other term has no rows yet: every pupil blank. The editor's save gives one pupil his full row.
    EXPECT_EQ(set.terms[1][5].markA, 0);
    MoralEvaluationRecord edited = set.terms[1][5];
    edited.markC = 3;
    edited.sentence2 = u"先生が直した文"_qs;
    edited.lock2 = true;
    ASSERT_TRUE(SaveMoralEvaluationRow(m_context, edited, 5));
    LoadMoralEvaluations(m_context, set);
    EXPECT_EQ(set.terms[1][5].markC, 3);
    EXPECT_EQ(set.terms[1][5].sentence2, u"先生が直した文"_qs);
    EXPECT_TRUE(set.terms[1][5].lock2);
    // One row more than the 12 before: saving a single pupil writes no blank rows for the rest of
    // the term.
    EXPECT_EQ(storedRows(m_archive, cls::kMoralOverallTable).size(), 13u);
}

TEST_F(MoralClassData, AFailedSaveLeavesNothingInTheLoadedDocument) {
    makeClass(3);
    MoralEvaluationSet set;
    LoadMoralEvaluations(m_context, set);
    ASSERT_EQ(set.termCodes, (std::vector<int>{1, 2, 3}));
    set.terms[1][0].markB = 3;
    {
        // The recorder and the fault live in this block alone, so the reads after it run without
        // the fault.
        tests::NoticeRecorder notices;
        // The fault hits the final save, when the changed rows are already in the loaded document;
        // those are what has to be undone.
        store::ScopedStoreFault fault(tests::Failing({store::StoreWrite::Save, m_archive, cls::kDocument}));
        EXPECT_FALSE(SaveMoralEvaluations(m_context, set.terms[1], 2, true));
        EXPECT_FALSE(notices.texts().isEmpty());
    }
    // A fresh set is needed because the first one still holds the 3 that was typed into it.
    MoralEvaluationSet again;
    LoadMoralEvaluations(m_context, again);
    EXPECT_EQ(again.terms[1][0].markB, 0);

    // A refused row: nothing saved, the change undone, the failure told once.
    HeartCheckAnswerMap answers =
        MakeHeartCheckAnswerMap({m_context.roster().AllPupils().begin(), m_context.roster().AllPupils().end()});
    answers.begin()->second.answers[0] = 2;
    {
        tests::NoticeRecorder notices;
        store::ScopedStoreFault fault(tests::Failing({store::StoreWrite::Insert, m_archive, cls::kDocument, {}, 3}));
        EXPECT_FALSE(SaveAnswers(m_archive, answers));
        EXPECT_EQ(notices.texts().size(), 1);
    }
    store::XmlTableCursor cursor;
    ASSERT_TRUE(cursor.Open(m_archive, cls::kDocument));
    ASSERT_TRUE(cursor.Select(cls::kPortfolioTable, {}, true));
    // Not a single row may remain, including any inserted before the refused one.
    EXPECT_FALSE(cursor.HasRow());
}

TEST_F(MoralClassData, AnswersSavedWholeAndTransferredRowsKept) {
    makeClass(3);
    transferThirdPupil();
    // Copied into a vector, the form the answer functions take. The transferred pupil is in it,
    // and those functions have to leave him out themselves.
    std::vector<classcontext::_stPupilInfo> roster(m_context.roster().AllPupils().begin(),
                                                   m_context.roster().AllPupils().end());
    // The transferred pupil's row, and a row of a pupil the roster lacks with a stored 0.
    {
        store::XmlTableCursor cursor;
        ASSERT_TRUE(cursor.Open(m_archive, cls::kDocument));
        HeartCheckRecord old = DefaultHeartCheckRecord(m_context.roster().FindByPupilId(m_transferredId));
        old.answers[4] = 3;
        HeartCheckRecord stranger;
        stranger.pupilId = 9999;
        stranger.name = u"前の名前"_qs;
        // The slots start as kNoAnswer, so the stored 0 set next is told apart from a question
        // left open.
        stranger.answers.fill(kNoAnswer);
        stranger.answers[HeartCheckSlot(3, 2)] = 0;
        ASSERT_TRUE(WriteAnswerRow(cursor, old) && WriteAnswerRow(cursor, stranger));
        ASSERT_TRUE(cursor.Save());
    }
    HeartCheckAnswerMap answers = MakeHeartCheckAnswerMap(roster);
    EXPECT_EQ(answers.size(), 10u);
    LoadAnswers(m_archive, roster, answers);
    // Ten pupils of the class plus the stranger, whose row is taken in although the roster lacks
    // him; the transferred pupil's row is not.
    ASSERT_EQ(answers.size(), 11u);
    EXPECT_EQ(answers.at(9999).answers[HeartCheckSlot(3, 2)], 0);
    EXPECT_EQ(answers.count(m_transferredId), 0u);
    HeartCheckRecord& first = answers.at(roster[0].pupilId);
    first.answers[HeartCheckSlot(19, 1)] = 2;
    first.locked = true;
    ASSERT_TRUE(SaveAnswers(m_archive, answers));
    // The second save checks that rows are replaced: 11 answers and the transferred pupil's row
    // make 12, where adding would give 23.
    ASSERT_TRUE(SaveAnswers(m_archive, answers));

    const std::vector<StoredRow> rows = storedRows(m_archive, cls::kPortfolioTable);
    ASSERT_EQ(rows.size(), 12u);
    for (const StoredRow& row : rows) {
        EXPECT_EQ(row.attributes, (QStringList{u"児童管理番号"_qs, u"教科コード"_qs}));
        // Four leading fields and 20 questions of three slots each make 64. Fatal, because the
        // last position is read just below.
        ASSERT_EQ(row.children.size(), 64);
        EXPECT_EQ(row.children[3], u"ロックフラグ"_qs);
        EXPECT_EQ(row.children[4], u"問1_1"_qs);
        EXPECT_EQ(row.children[63], u"問20_3"_qs);
    }
    // For ids known to have a row: the result of the search is dereferenced directly.
    const auto rowOf = [&](int id) {
        return *std::find_if(rows.begin(), rows.end(), [&](const StoredRow& r) { return r.texts[0].toInt() == id; });
    };
    // An answer's position is 4 plus its slot; slot 4 was given a 3 above.
    EXPECT_EQ(rowOf(m_transferredId).texts[4 + 4], u"3"_qs);
    EXPECT_EQ(rowOf(9999).texts[1], u"前の名前"_qs);
    EXPECT_EQ(rowOf(roster[0].pupilId).texts[3], u"1"_qs);
    EXPECT_EQ(rowOf(roster[0].pupilId).texts[4 + HeartCheckSlot(19, 1)], u"2"_qs);
    // A question left open is stored as the text -1 and not as an empty field.
    EXPECT_EQ(rowOf(roster[0].pupilId).texts[4 + HeartCheckSlot(19, 2)], u"-1"_qs);

    const HeartCheckRecord sheet = LoadPupilRecord(m_context, roster[0].pupilId);
    EXPECT_EQ(sheet.name, roster[0].name);
    EXPECT_TRUE(sheet.locked);
    EXPECT_EQ(sheet.answers[HeartCheckSlot(19, 1)], 2);
}

TEST_F(MoralClassData, PublisherSettingAndRegenerationOverEveryTerm) {
    makeClass(3);
    auto& values = m_context.screen().values;
    // A new class has no publisher, which is the number -1 and reads as an empty name.
    EXPECT_EQ(values.Number(classcontext::kRowMoralTextbook), -1);
    EXPECT_TRUE(ReadMoralPublisherName(m_context).isEmpty());
    // A number the masters lack counts as none.
    values.SetNumber(classcontext::kRowMoralTextbook, 42);
    EXPECT_FALSE(ChosenMoralPublisher(m_context));
    MoralSentenceRule none;
    // Loading for an unknown publisher leaves the rule empty, so a caller can go on without a
    // special case.
    none.LoadSentenceMasters(4, 42);
    EXPECT_EQ(none.materialCount(), 0);
    EXPECT_TRUE(none.lessons().empty());

    values.SetNumber(classcontext::kRowMoralTextbook, 1);
    ASSERT_TRUE(SaveMoralPublisherSetting(m_context));
    const std::vector<MoralPublisherEntry> publishers = LoadMoralPublishers();
    ASSERT_GE(publishers.size(), 2u);
    // The number is the publisher's index in the list, so 1 names the second entry.
    EXPECT_EQ(ReadMoralPublisherName(m_context), publishers[1].name);

    const MoralClassOptions options = ReadMoralClassOptions(m_context);
    EXPECT_TRUE(options.shortSentence);
    EXPECT_TRUE(options.materialNames);
    // The two options sit in separate tables: this one holds materialNames, and kHeartCheckTable
    // holds shortSentence.
    ASSERT_TRUE(WriteMoralClassOption(m_context, cls::kMoralUnitsTable, false));
    EXPECT_FALSE(ReadMoralClassOptions(m_context).materialNames);
    // An option whose row is missing reads as off and is written back whole.
    {
        store::XmlTableCursor cursor;
        ASSERT_TRUE(cursor.Open(m_archive, cls::kDocument));
        // Deleted without a save, yet the read that follows sees the row gone, since both go
        // through the store.
        ASSERT_TRUE(cursor.Delete(cls::kHeartCheckTable, {}));
    }
    EXPECT_FALSE(ReadMoralClassOptions(m_context).shortSentence);
    ASSERT_TRUE(WriteMoralClassOption(m_context, cls::kHeartCheckTable, true));
    EXPECT_TRUE(ReadMoralClassOptions(m_context).shortSentence);
    // Writing the option back must leave exactly one row in the archive.
    EXPECT_EQ(storedRows(m_archive, cls::kHeartCheckTable).size(), 1u);

    MoralEvaluationSet set;
    LoadMoralEvaluations(m_context, set);
    // Identical marks and material for everybody mean that any two unlocked records must give the
    // same sentences, which the comparisons below rest on.
    for (MoralTermRecords& term : set.terms) {
        for (MoralEvaluationRecord& r : term) {
            r.markA = 4;
            r.markB = 3;
            r.markC = 2;
            r.material = 3;
            r.markD = 4;
        }
    }
    // A number past the publisher's materials, to be cleared by the regeneration.
    set.terms[2][0].material = 99;
    set.terms[0][1].sentence1 = u"先生の文"_qs;
    // Only the first sentence is locked, so that the second can show that the locks work one by
    // one.
    set.terms[0][1].lock1 = true;
    for (size_t t = 0; t < set.terms.size(); ++t) {
        // The last argument is true for the final term alone: with three terms the calls pass
        // false, false, true.
        ASSERT_TRUE(SaveMoralEvaluations(m_context, set.terms[t], set.termCodes[t], t + 1 == set.terms.size()));
    }

    MoralSentenceRule rule;
    // Grade and publisher have to match the class and the setting saved above; the next call
    // repeats the option that was switched off.
    rule.LoadSentenceMasters(4, 1);
    rule.SetMaterialNames(false);
    ASSERT_GE(rule.materialCount(), 30);
    MoralEvaluationSet regenerated;
    ASSERT_TRUE(rule.RegenerateAllTerms(m_context, regenerated, true));
    ASSERT_EQ(regenerated.terms.size(), 3u);
    // The first pupil of the second term has no lock and a valid material, and so serves as the
    // pattern for the other checks.
    const MoralEvaluationRecord& plain = regenerated.terms[1][0];
    EXPECT_TRUE(plain.sentence1.contains(u"特に授業の中で，"_qs)) << plain.sentence1.toStdString();
    EXPECT_LE(plain.sentence1.size(), 80);
    EXPECT_LE(plain.sentence2.size(), 90);
    EXPECT_GT(plain.sentence2.size(), plain.sentence1.size());
    EXPECT_EQ(regenerated.terms[0][1].sentence1, u"先生の文"_qs);
    // The unlocked second sentence was made anew and equals the pattern's, as both records have
    // the same marks.
    EXPECT_EQ(regenerated.terms[0][1].sentence2, plain.sentence2);
    EXPECT_EQ(regenerated.terms[2][0].material, 0);
    // Without a material the sentence drops the part that begins with this word.
    EXPECT_FALSE(regenerated.terms[2][0].sentence1.contains(u"特に"_qs));

    // What was saved is what a new read finds.
    MoralEvaluationSet read;
    LoadMoralEvaluations(m_context, read);
    EXPECT_EQ(read.terms[1][0].sentence2, plain.sentence2);
    EXPECT_EQ(read.terms[2][0].material, 0);
}

// A hash of the whole file reveals a change of a single byte. A file that cannot be opened gives
// an empty array.
QByteArray digest(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

// Flattens the evaluations, term by term and in roster order, into texts that can be compared in
// one step. Marks B and C are not part of them.
QStringList evaluationsOf(const classcontext::CClassContext& context) {
    MoralEvaluationSet set;
    LoadMoralEvaluations(context, set);
    QStringList out;
    for (const MoralTermRecords& term : set.terms) {
        for (const MoralEvaluationRecord& r : term) {
            // Both sentences go into one arg call, which fills them in together; in separate calls
            // a percent sign with a digit in the first sentence could be taken for a place marker.
            out << u"%1 %2 %3|%4|%5"_qs.arg(r.markA).arg(r.material).arg(r.markD).arg(r.sentence1, r.sentence2);
        }
    }
    return out;
}

TEST_F(MoralClassData, APublisherChangeLandsWholeOrNotAtAll) {
    makeClass(3);
    MoralEvaluationSet set;
    // Starts from publisher 0 without edits, so a failed change has a known setting to return to.
    ASSERT_TRUE(ChangeMoralPublisher(m_context, 0, {}, set));
    LoadMoralEvaluations(m_context, set);
    for (MoralTermRecords& term : set.terms) {
        for (MoralEvaluationRecord& r : term) {
            r.markA = 4;
            r.markB = 3;
            r.markC = 2;
            r.material = 5;
            r.markD = 4;
        }
    }
    for (size_t t = 0; t < set.terms.size(); ++t) {
        ASSERT_TRUE(SaveMoralEvaluations(m_context, set.terms[t], set.termCodes[t], t + 1 == set.terms.size()));
    }
    // What the screens hold unsaved: the portfolio's second term, the questionnaire's answers.
    MoralTermRecords shown = set.terms[1];
    // The one difference between the shown term and the saved one, by which the edit can be
    // recognised after the change.
    shown[0].markA = 1;
    HeartCheckAnswerMap answers =
        MakeHeartCheckAnswerMap({m_context.roster().AllPupils().begin(), m_context.roster().AllPupils().end()});
    answers.begin()->second.answers[0] = 2;
    // Holds pointers, not copies: the shown records and the answers have to outlive every call
    // that receives the edits.
    const MoralPublisherEdits edits{&shown, set.termCodes[1], &answers};

    const QStringList before = evaluationsOf(m_context);
    // The list of evaluations covers what the store holds, and this covers the file on disk; a
    // failure could disturb one without the other.
    const QByteArray archived = digest(m_archive);
    // The cases go through the change in order: setting, shown term, answers, regenerated terms,
    // save. Larger numbers reach further in. With 11 pupils, one setting and 11 shown rows make 12
    // inserts, so 14 falls among the answers; 11 answers bring it to 23, so 30 falls among the
    // regenerated rows.
    const struct {
        const char* name;
        tests::WriteToFail fault;
    } cases[] = {
        {"the setting", {store::StoreWrite::Insert, m_archive, cls::kDocument}},
        {"the shown term", {store::StoreWrite::Delete, m_archive, cls::kDocument, {}, 3}},
        {"the answers", {store::StoreWrite::Insert, m_archive, cls::kDocument, {}, 14}},
        {"a regenerated term", {store::StoreWrite::Insert, m_archive, cls::kDocument, {}, 30}},
        {"the save", {store::StoreWrite::Save, m_archive, cls::kDocument}},
    };
    for (const auto& c : cases) {
        tests::NoticeRecorder notices;
        MoralEvaluationSet regenerated;
        {
            // The fault ends with this block, before the checks read the class again.
            store::ScopedStoreFault fault(tests::Failing(c.fault));
            EXPECT_FALSE(ChangeMoralPublisher(m_context, 1, edits, regenerated)) << c.name;
        }
        // One failure gives one message, however many steps had to be undone.
        EXPECT_EQ(notices.texts().size(), 1) << c.name;
        // The checks from here on look at four places that must agree: the screen's value, the
        // publisher's name, the evaluations and the archive.
        EXPECT_EQ(m_context.screen().values.Number(classcontext::kRowMoralTextbook), 0) << c.name;
        EXPECT_EQ(ReadMoralPublisherName(m_context), LoadMoralPublishers()[0].name) << c.name;
        EXPECT_EQ(evaluationsOf(m_context), before) << c.name;
        EXPECT_EQ(digest(m_archive), archived) << c.name;
    }

    MoralEvaluationSet regenerated;
    // The same edits now succeed, so the five failed attempts left nothing behind that blocks a
    // later change.
    ASSERT_TRUE(ChangeMoralPublisher(m_context, 1, edits, regenerated));
    EXPECT_EQ(m_context.screen().values.Number(classcontext::kRowMoralTextbook), 1);
    MoralSentenceRule second;
    second.LoadSentenceMasters(4, 1);
    // Worked out apart from the change, from the shown record and the new publisher's masters, so
    // the stored sentence is compared with an independent result.
    MoralEvaluationRecord expected = shown[0];
    second.RegenerateRecord(expected);
    // Read from the archive, not from what the store holds.
    store::resetStoreState();
    ASSERT_TRUE(m_folder.OpenClass(m_context, m_archive));
    EXPECT_EQ(m_context.screen().values.Number(classcontext::kRowMoralTextbook), 1);
    MoralEvaluationSet read;
    LoadMoralEvaluations(m_context, read);
    ASSERT_EQ(regenerated.terms.size(), read.terms.size()) << "every term regenerated";
    EXPECT_EQ(read.terms[1][0].markA, 1) << "the shown term went with the change";
    EXPECT_EQ(read.terms[1][0].sentence2, expected.sentence2);
    // A pupil of a term that was not on screen, to show that the regeneration reached beyond the
    // shown term.
    EXPECT_EQ(read.terms[2][3].sentence1, regenerated.terms[2][3].sentence1);
    HeartCheckAnswerMap again = answers;
    LoadAnswers(m_archive, {m_context.roster().AllPupils().begin(), m_context.roster().AllPupils().end()}, again);
    EXPECT_EQ(again.begin()->second.answers[0], 2) << "so did the answers";
}

}  // namespace
}  // namespace moral
