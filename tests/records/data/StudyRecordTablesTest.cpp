// The study record's tables: the wording of the class's grade and of the master, the saved marks in the table's
// order, the locks, and the editor's save as one change that reaches the archive or is undone.

#include "common/ConfigPaths.h"
#include "records/data/CDbIndividualRecord.h"
#include "store/ClassXml.h"
#include "store/StoreFaults.h"
#include "store/StoreMessages.h"
#include "store/XmlTableCursor.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/records/data/RecordRows.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/NoticeRecorder.h"

#include <gtest/gtest.h>

#include <QFile>

namespace tests {
namespace {

using records::_stIndStudyEval;
using records::_stIndStudyPupil;
using records::_stIndStudySubject;

// The same names build the fixture's tables and read the rows back, so both sides of each check
// refer to one table.
const QString kWordingTable = u"評価の観点"_qs;
const QString kEvalTable = u"学習の記録評価"_qs;
const QString kLockTable = u"学習の記録ロック"_qs;

class StudyRecordTablesTest : public OpenClassTest {
protected:
    // An argument left out gives its table no rows, so a test names only the rows it depends on.
    void open(const QString& wording, const QString& evaluations = {}, const QString& locks = {}) {
        FixtureClassOptions o;
        o.extraTables = FixtureTable(kWordingTable, wording) + FixtureTable(kEvalTable, evaluations) +
                        FixtureTable(kLockTable, locks);
        openClass(o);
    }

    // Each viewpoint as "subject:code name wording".
    static QStringList listed(const records::StudyWording& wording) {
        // The lines keep the order in which the service returns subjects and viewpoints, so
        // comparing the list checks the grouping and sorting as well as the texts.
        QStringList out;
        for (const _stIndStudySubject& s : wording) {
            for (const records::_stIndStudyViewpoint& v : s.viewpoints) {
                out << u"%1:%2 %3 %4"_qs.arg(s.subjectCode).arg(v.viewpointCode).arg(v.name, v.wording);
            }
        }
        return out;
    }

    records::CDbIndividualRecord service;
};

TEST_F(StudyRecordTablesTest, WordingOfTheGradeGroupedBySubjectAndViewpointAndCut) {
    const QString longWording = QString(46, u'あ');
    // The rows are deliberately out of order, 302 first and 101 last, so the sorted result cannot
    // come from document order. The grade 4 row and the row flagged false must both drop out.
    open(WordingRow(3, 302, 30, u"知識"_qs, u"計算"_qs) + WordingRow(3, 102, 10, u"話・聞"_qs, u"話す"_qs) +
         WordingRow(4, 103, 10, u"書く"_qs, u"四年"_qs) + WordingRow(3, 104, 10, u"読む"_qs, u"使わない"_qs, false) +
         WordingRow(3, 101, 10, u"関心意欲態度のなが"_qs + u"いなまえ"_qs, longWording));
    const auto wording = service.LoadViewpointWording(*context, false);
    ASSERT_EQ(wording->size(), 2u);
    EXPECT_EQ(listed(*wording), (QStringList{u"10:101 関心意欲態度のながいなま "_qs + QString(45, u'あ'),
                                             u"10:102 話・聞 話す"_qs, u"30:302 知識 計算"_qs}))
        << "grade 3 in use only; a 46-character wording and a 13-character name are cut";

    // The master's defaults come from "BaseXML.xml".
    writeArchive(common::GetBaseArchivePath(),
                 {{u"BaseXML.xml"_qs,
                   u"<基本>\n"_qs + FixtureTable(kWordingTable, WordingRow(3, 102, 10, u"話・聞"_qs, u"既定"_qs)) +
                       u"</基本>"_qs}});
    // The master's row has the same grade, subject and viewpoint as one of the class's and differs
    // in its wording, 既定 against 話す, which shows which source was read.
    const auto master = service.LoadViewpointWording(*context, true);
    EXPECT_EQ(listed(*master), QStringList{u"10:102 話・聞 既定"_qs});
    EXPECT_EQ(listed(*wording).size(), 3) << "the class's snapshot stays as it was";
}

TEST_F(StudyRecordTablesTest, EvaluationsFollowTheTableOrderAndTakeTheirSubjectFromTheViewpointKinds) {
    // Two rows carry values that must not come through unchanged: the mark AB is reduced to its
    // first letter, and 999 has no viewpoint kind, so its subject reads -1 although the row stores
    // 99.
    open({}, EvalRow(2, 102, 1, u"B"_qs, 10) + EvalRow(1, 101, 0, u"AB"_qs, 10) + EvalRow(1, 102, 1, u"A"_qs, 10) +
                 EvalRow(1, 101, 1, u"C"_qs, 10) + EvalRow(1, 999, 1, u"A"_qs, 99));
    const auto evaluations = service.LoadStudyEvaluations(*context);
    // By viewpoint then period: 1/101/0, 1/101/1, then 102/1 of pupils 2 and 1 in document order, then 999.
    QStringList runs;
    // A new entry starts whenever the pupil changes between neighbouring sorted rows. Pupil 1
    // therefore appears twice, before and after pupil 2, and entries must not be taken as one per
    // pupil.
    for (const _stIndStudyPupil& p : *evaluations) {
        QStringList marks;
        for (const _stIndStudyEval& e : p.evaluations) {
            marks << u"%1/%2/%3/%4"_qs.arg(e.viewpointCode).arg(e.period).arg(e.mark).arg(e.subjectCode);
        }
        runs << QString::number(p.pupilId) + u": "_qs + marks.join(u' ');
    }
    EXPECT_EQ(runs, (QStringList{u"1: 101/0/A/10 101/1/C/10"_qs, u"2: 102/1/B/10"_qs, u"1: 102/1/A/10 999/1/A/-1"_qs}));
}

TEST_F(StudyRecordTablesTest, TheSaveUpdatesAndAddsRowsAndReachesTheArchive) {
    open(WordingRow(3, 102, 10, u"話・聞"_qs, u"旧"_qs) + WordingRow(4, 102, 10, u"話・聞"_qs, u"旧"_qs) +
             WordingRow(3, 101, 10, u"関意態"_qs, u"そのまま"_qs),
         EvalRow(0, 101, 1, u"A"_qs, 10) + EvalRow(0, 101, 0, u"B"_qs, 10) + EvalRow(1, 101, 1, u"C"_qs, 10),
         LockRow(10, 1, false) + LockRow(30, 1, true));
    // The new wording has 3 + 45 = 48 characters, three more than are kept, so the saved text is
    // the first 3 plus 42.
    const _stIndStudySubject wording{10, {{102, u"話・聞"_qs, u"新しい"_qs + QString(45, u'い')}}};
    // Here the order is viewpoint, subject, period, mark, unlike EvalRow, which takes the subject
    // last. Periods 0 and 1 already have rows for this pupil; period 2 has none and must be added.
    const _stIndStudyPupil pupil{0, {{101, 10, 0, u"C"_qs}, {101, 10, 2, u"Z"_qs}, {101, 10, 1, u"B"_qs}}};
    ASSERT_TRUE(records::SaveStudyRecord(*context, wording, pupil, {{0, false}, {1, true}, {2, false}, {3, true}}, 10));

    const QString cut = u"新しい"_qs + QString(42, u'い');
    EXPECT_EQ(savedRows(kWordingTable).filter(u"話・聞"_qs).size(), 2);
    // The commas on both sides make this match the whole field, so a wording saved uncut would
    // fail.
    for (const QString& row : savedRows(kWordingTable).filter(u"話・聞"_qs)) {
        EXPECT_TRUE(row.contains(u',' + cut + u','))
            << "every grade's row of the viewpoint, cut to 45: " << row.toStdString();
    }
    EXPECT_TRUE(savedRows(kWordingTable).filter(u"そのまま"_qs).size() == 1);
    // Updated rows keep their place in the table and the new one goes to the end. The part after
    // the bar repeats the row's values without the mark.
    EXPECT_EQ(savedRows(kEvalTable), (QStringList{u"0,101,1,B,10|0,101,1,10"_qs, u"0,101,0,C,10|0,101,0,10"_qs,
                                                  u"1,101,1,C,10|1,101,1,10"_qs, u"0,101,2,Z,10|0,101,2,10"_qs}))
        << "two rows updated, one added, the other pupil's untouched";
    // Subject 10's period 1 is switched on in place, and its missing periods follow at the end in
    // ascending order. Subject 30 also has a period 1 row, which shows that locks are matched by
    // subject as well as period.
    EXPECT_EQ(savedRows(kLockTable), (QStringList{u"10,1,1|10,1"_qs, u"30,1,1|30,1"_qs, u"10,0,0|10,0"_qs,
                                                  u"10,2,0|10,2"_qs, u"10,3,1|10,3"_qs}));
    EXPECT_EQ(records::LoadStudyLocks(*context, 10),
              (records::StudyLockMap{{0, false}, {1, true}, {2, false}, {3, true}}));
    EXPECT_EQ(records::LoadStudyLocks(*context, 30), (records::StudyLockMap{{1, true}}));
}

TEST_F(StudyRecordTablesTest, AFailedSaveIsToldAndUndoneAndCanBeMadeAgain) {
    open({}, EvalRow(0, 101, 1, u"A"_qs, 10));
    NoticeRecorder notices;
    // One mark changes an existing row and the other needs a new one, so undoing has to restore a
    // value and also remove a row.
    const _stIndStudyPupil pupil{0, {{101, 10, 1, u"B"_qs}, {101, 10, 0, u"B"_qs}}};
    const auto save = [&] { return records::SaveStudyRecord(*context, {}, pupil, {{1, true}}, 10); };
    {
        // The fault lasts only until the end of this block; otherwise the later attempts would
        // fail for the wrong reason.
        const store::ScopedStoreFault fault(
            Failing({store::StoreWrite::Save, context->archivePath(), u"class.xml"_qs}));
        EXPECT_FALSE(save());
    }
    EXPECT_FALSE(notices.texts().isEmpty()) << "the failed save is told";
    EXPECT_EQ(loadedRows(kEvalTable), QStringList{u"0,101,1,A,10|0,101,1,10"_qs}) << "undone in memory";
    // The lock belongs to the same change as the marks, so its new row must go too.
    EXPECT_TRUE(loadedRows(kLockTable).isEmpty());

    {
        // A refused write saves nothing at all.
        const store::ScopedStoreFault fault(
            Failing({store::StoreWrite::Insert, context->archivePath(), u"class.xml"_qs}));
        EXPECT_FALSE(save());
    }
    // Period 1 needs only an update, yet it must still read A in the archive, because the refused
    // insert of period 0 stops the whole save.
    EXPECT_EQ(savedRows(kEvalTable), QStringList{u"0,101,1,A,10|0,101,1,10"_qs});

    // The identical save now succeeds. Exactly two marks and one lock afterwards show that the
    // failed attempts left no duplicate rows behind.
    EXPECT_TRUE(save());
    EXPECT_EQ(savedRows(kEvalTable), (QStringList{u"0,101,1,B,10|0,101,1,10"_qs, u"0,101,0,B,10|0,101,0,10"_qs}));
    EXPECT_EQ(savedRows(kLockTable), QStringList{u"10,1,1|10,1"_qs});
}

}  // namespace
}  // namespace tests
