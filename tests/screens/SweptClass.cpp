/*
 * Builds a class filled as after a year's teaching, opens it on the program's frame and lets a
 * sweep return to that state. Login gets the archive through the cache, copies it aside before the
 * program opens it, and then shows the frame. The fixture's restart puts that copy back over the
 * archive the program works on, while its relogin reopens the archive with whatever the actions
 * left in it. Selections the open class holds in memory are taken and put back separately. Login
 * must have succeeded before the fixture's functions are called.
 */
#include "tests/screens/SweptClass.h"

#include "app/CMainBase.h"
#include "app/MainMenuIds.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "moral/HeartCheckAnswers.h"
#include "moral/MoralEvaluations.h"
#include "moral/MoralMasters.h"
#include "program/ProgramScreens.h"
#include "store/ClassXml.h"
#include "store/MiniClassXml.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreNames.h"
#include "store/XmlTableCursor.h"
#include "tests/support/ClassArchiveCache.h"
#include "tests/support/FullClassKey.h"
#include "tests/support/ProgramFrame.h"

#include <QFile>

namespace tests {

namespace {

namespace cls = store::classxml;

// Three terms, three levels, 欠席の扱い off, 言語 merged: the awkward pupils.
FullClassOptions sweptOptions() {
    return AwkwardClass(3, 3, false, true);
}

constexpr int kTermCodes[] = {1, 2, 3};
// The moral textbook publisher the class chose: the first of the list.
constexpr int kMoralPublisher = 0;

// The rows are copied out first because the caller goes on to write other tables with the same
// cursor. A table that cannot be selected gives an empty roster, just as one without rows does.
std::vector<classcontext::_stPupilInfo> readRoster(store::XmlTableCursor& c) {
    std::vector<classcontext::_stPupilInfo> roster;
    if (!c.Select(cls::kRosterTable)) {
        return roster;
    }
    for (; c.HasRow(); c.MoveNext()) {
        classcontext::_stPupilInfo pupil;
        pupil.pupilId = c.GetInt(cls::kPupilIdField);
        pupil.attendanceNo = c.GetInt(cls::kAttendanceField);
        pupil.entryOrder = c.GetInt(cls::kEntryOrderField);
        pupil.name = c.GetString(cls::kPupilNameField);
        pupil.transferred = c.GetBool(cls::kTransferredField);
        roster.push_back(pupil);
    }
    return roster;
}

// The value stands in a field with the table's own name, so table is passed for both. An existing
// row is updated; otherwise one is inserted with the moral subject's code as its attribute.
bool writeOption(store::XmlTableCursor& c, const QString& table, bool on) {
    if (c.Exists(table, {})) {
        return c.UpdateInt(table, on ? 1 : 0, table, {});
    }
    c.AddFieldInt(table, on ? 1 : 0);
    c.AddAttributeInt(cls::kSubjectCodeField, cls::kMoralSubjectCode);
    return c.Insert({}, {}, table);
}

// A term's portfolio of a pupil as a teacher leaves it: marks A to D, the lesson he found most memorable among the
// publisher's materials, both sentences, one of them locked for some pupils.
moral::MoralEvaluationRecord portfolioRecord(const classcontext::_stPupilInfo& pupil, int term,
                                             const std::vector<moral::MoralMaterialEntry>& materials) {
    moral::MoralEvaluationRecord record;
    record.pupilId = pupil.pupilId;
    record.attendanceNo = pupil.attendanceNo;
    record.name = pupil.name;
    // Pupil and term shift the values, so that neighbours differ. Pupil 1 in term 1 has the seed 2
    // and the marks 3, 4, 1 and 2; the four marks of one record are four different values from 1
    // to 4.
    const int seed = pupil.pupilId + term;
    record.markA = 1 + seed % 4;
    record.markB = 1 + (seed + 1) % 4;
    record.markC = 1 + (seed + 2) % 4;
    record.markD = 1 + (seed + 3) % 4;
    record.material = materials.empty() ? 0 : materials[static_cast<size_t>(seed) % materials.size()].number;
    record.sentence1 = u"友達の考えを聞いて、自分の考えを深めていました。"_qs;
    record.sentence2 = u"%1期は、登場人物の気持ちを考え、進んで発言していました。"_qs.arg(term);
    record.lock1 = pupil.entryOrder == 3;
    record.lock2 = pupil.entryOrder == 4;
    return record;
}

// The class as a teacher's stands after a year: a moral publisher chosen with its two options, every active pupil's
// portfolio of every term and answers to the questionnaire (1 to 3, question 19 once, one pupil's locked), and every
// pupil's opinion in every term, written as the program writes them; false when they were not saved.
bool writeTeachersRows(const QString& archive, const std::vector<int>& pupilIds, int grade) {
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, archive, cls::kDocument)) {
        return false;
    }
    // Here && stops at the first failure. The loops below call the writer first and combine with
    // written afterwards, so a failed row does not keep the later ones from being tried.
    bool written = moral::WriteMoralPublisherSetting(c, kMoralPublisher) &&
                   writeOption(c, cls::kHeartCheckTable, true) && writeOption(c, cls::kMoralUnitsTable, true);
    const std::optional<moral::MoralPublisherEntry> publisher = moral::FindMoralPublisher(kMoralPublisher);
    const std::vector<moral::MoralMaterialEntry> materials =
        publisher ? moral::LoadMoralMaterials(publisher->name, grade) : std::vector<moral::MoralMaterialEntry>{};
    for (const classcontext::_stPupilInfo& pupil : readRoster(c)) {
        // Transferred pupils get no portfolio and no answers; the opinions further down go by
        // pupilIds and make no such check.
        if (pupil.transferred) {
            continue;
        }
        for (const int term : kTermCodes) {
            written = moral::WriteMoralEvaluationRow(c, portfolioRecord(pupil, term, materials), term) && written;
        }
        moral::HeartCheckRecord record = moral::DefaultHeartCheckRecord(pupil);
        for (int slot = 0; slot < moral::kHeartCheckSlots; ++slot) {
            // Of the three slots of question 19 only the first is answered. The answers run from 1
            // to 3 by pupil and slot: an id and a slot that add up to 7 give 1 + 7 % 3 = 2.
            const bool asked = slot != moral::kQuestion19SecondSlot && slot != moral::kQuestion19ThirdSlot;
            record.answers[static_cast<size_t>(slot)] = asked ? 1 + (pupil.pupilId + slot) % 3 : moral::kNoAnswer;
        }
        record.locked = pupil.entryOrder == 2;
        written = moral::WriteAnswerRow(c, record) && written;
    }
    // The position in pupilIds, counted from 1, is passed as the entry order, so the ids must come
    // in that order for the text to match what SweptOpinion gives for a pupil's 得点入力順.
    for (size_t i = 0; i < pupilIds.size(); ++i) {
        for (const int term : kTermCodes) {
            c.AddFieldInt(cls::kTermCodeField, term);
            c.AddFieldInt(cls::kPupilIdField, pupilIds[i]);
            c.AddField(cls::kSentenceField, SweptOpinion(static_cast<int>(i) + 1, term));
            for (int slot = 0; slot < cls::kOpinionCodeFieldCount; ++slot) {
                c.AddFieldInt(cls::OpinionCodeField(slot), 0);
            }
            c.AddAttributeInt(cls::kTermCodeField, term);
            c.AddAttributeInt(cls::kPupilIdField, pupilIds[i]);
            c.AddRow();
        }
    }
    // The gathered opinions are inserted in any case, but Save runs only if they and the earlier
    // writes succeeded, so a half-filled class is not saved.
    const bool saved = c.InsertRows({}, {}, cls::kPupilOpinionTable) && written && c.Save();
    store::MyXmlRWApp::ReleaseXML(archive, cls::kDocument);
    return saved;
}

}  // namespace

// The text depends on nothing but the two arguments, so a caller can work out what a pupil's
// opinion was: pupil 2 in term 3 begins 2番目の児童、第3期。
QString SweptOpinion(int entryOrder, int termCode) {
    return u"%1番目の児童、第%2期。進んで発表した。\r\n友だちの考えをよく聞いている。"_qs.arg(entryOrder).arg(termCode);
}

bool SweptClassTest::loginForTheSweep(common::Variant variant) {
    m_folder = std::make_unique<FullClassFolder>();
    if (!m_folder->ok()) {
        ADD_FAILURE() << m_folder->lastError().toStdString();
        return false;
    }
    const FullClassOptions options = sweptOptions();
    QString error;
    // The suffix keeps this archive apart from one cached for the same options without the
    // teacher's rows. The lambda makes the class and fills it; nullopt reports that either step
    // failed.
    const auto archives = CachedClassArchives(
        FullClassKey(options) + "+sweep", m_folder->dataFolder(),
        [&]() -> std::optional<QStringList> {
            const auto made = m_folder->MakeClass(options);
            if (!made || !writeTeachersRows(made->archive, made->pupilIds, options.grade)) {
                return std::nullopt;
            }
            return QStringList{made->archive};
        },
        error);
    if (!archives || archives->isEmpty()) {
        ADD_FAILURE() << (error + m_folder->lastError()).toStdString();
        return false;
    }
    m_class.archive = archives->front();
    m_pristine = m_keep.filePath(u"class.zip"_qs);
    // QFile::copy does not overwrite, so a file already there has to go first. The copy is taken
    // before the class is opened, which keeps anything the program writes out of it.
    QFile::remove(m_pristine);
    if (!QFile::copy(m_class.archive, m_pristine)) {
        ADD_FAILURE() << "the class could not be kept as it was made";
        return false;
    }
    program::RegisterProgramScreens();
    common::runMode().variant = variant;
    m_frame = MakeProgramFrame();
    if (!m_frame || !OpenClassInFrame(*m_frame, m_class.archive)) {
        ADD_FAILURE() << "the class could not be opened";
        return false;
    }
    SetupMenuAfterLogin(*m_frame);
    m_frame->show();
    settle();
    return true;
}

SweptClassTest::Selections SweptClassTest::selections() const {
    Selections held;
    if (!m_frame || !m_frame->IsClassOpen()) {
        return held;
    }
    const classcontext::CClassContext& context = m_frame->ClassContext();
    const classcontext::ClassScreenSettings& screen = context.screen();
    held.subject = screen.currentSubjectCode;
    held.values = screen.values;
    held.application = context.applicationState();
    const classcontext::_stApplicationState& a = held.application;
    // The list repeats the held values as text: the subject, the application state in one entry,
    // then one entry for each setting row.
    held.shown << QString::number(held.subject)
               << u"%1 %2 %3 %4 %5 %6 %7 %8"_qs.arg(a.languageAndKanji)
                      .arg(a.absentCountsAsZero)
                      .arg(a.runningTotals)
                      .arg(a.unitScoreDirection1)
                      .arg(a.unitScoreDirection2)
                      .arg(a.unitScoreDirection3)
                      .arg(a.attitudeDirection)
                      .arg(a.softKeyboard);
    for (int row = 0; row < classcontext::kScreenSettingRows; ++row) {
        held.shown << screen.values.StoredText(row);
    }
    return held;
}

// Does nothing while no class is open, and leaves shown aside, as it only repeats the rest. Pass
// selections taken from an open class, since others would set the subject to -1.
void SweptClassTest::restoreSelections(const Selections& held) {
    if (m_frame && m_frame->IsClassOpen()) {
        classcontext::CClassContext& context = m_frame->ClassContext();
        context.screen().currentSubjectCode = held.subject;
        context.screen().values = held.values;
        context.applicationState() = held.application;
    }
}

EditWalk::Fixture SweptClassTest::sweepFixture() {
    // Reopens the class only if it was closed, and from the archive as it now stands, so earlier
    // changes stay in it.
    const auto relogin = [this] {
        if (!m_frame->isVisible()) {
            m_frame->show();
        }
        if (!m_frame->IsClassOpen()) {
            if (!OpenClassInFrame(*m_frame, m_class.archive)) {
                return false;
            }
            SetupMenuAfterLogin(*m_frame);
        }
        settle();
        return true;
    };
    const auto restart = [this] {
        if (m_frame->IsClassOpen()) {
            if (!PressButton(menu(), app::kLogoutButton)) {
                return false;
            }
            settle();
        }
        // The order is fixed: log out, release the three documents, and only then delete and
        // replace the archive, so that none of them is still held from the old file when the class
        // is opened again.
        for (const QString& xml : {cls::kDocument, store::miniclass::kDocument, store::kCommonXml}) {
            store::MyXmlRWApp::ReleaseXML(m_class.archive, xml);
        }
        QFile::remove(m_class.archive);
        if (!QFile::copy(m_pristine, m_class.archive) || !OpenClassInFrame(*m_frame, m_class.archive)) {
            return false;
        }
        SetupMenuAfterLogin(*m_frame);
        settle();
        return true;
    };
    // The lambdas hold this and read its members when called, so the fixture must not outlive the
    // test object.
    return {[this] { return m_frame.get(); }, m_class.archive, relogin, [this] { settle(); }, restart};
}

}  // namespace tests
