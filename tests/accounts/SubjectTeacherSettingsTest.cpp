// The administrator's dialog of the special-subject teachers: registering, assigning, renaming and deleting a
// teacher, driven through its lists and the dialogs it opens.
#include "accounts/AccountData.h"
#include "accounts/AccountDialog.h"
#include "accounts/AdminAccountIds.h"
#include "accounts/CAddSpecialSubject.h"
#include "accounts/CChangeSpecialSubject.h"
#include "accounts/SubjectTeacherSettingsIds.h"
#include "accounts/SubjectTeachers.h"
#include "classdata/SecretChecks.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "store/ArchiveBounds.h"
#include "store/MyXmlRWApp.h"
#include "tests/accounts/AccountDriving.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/accounts/WizardDriving.h"
#include "tests/support/CraftedZips.h"
#include "tests/support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace accounts;
using namespace accounts::specialsettings;
using platform::ui::Dialog;
using platform::ui::IDCANCEL;
using platform::ui::IDOK;
using platform::ui::MessageButtons;

namespace tests {

namespace {

// Read from the data, as a class restored from elsewhere brings it: the dialogs refuse a double quote in a name
// typed in, but must handle one they find.
const QString kQuoted = u"O'Neil \"J\""_qs;

// Fixture with two classes, "1" and "2", each with its own archive and a record pointing to it;
// the dialogs show them as 3年1組 and 3年2組. Tests either drive CChangeSpecialSubject and script the
// dialogs it opens through m_dialogs, or create CAddSpecialSubject directly. They then compare the
// lists with what the archives hold.
class SpecialSettingsTest : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        RegisterControlClasses();
        for (const QString& name : {u"1"_qs, u"2"_qs}) {
            ClassOptions options;
            options.className = name;
            auto record = std::make_unique<_stClassInfo>();
            record->archivePath = makeClass(options);
            record->grade = options.grade;
            record->className = name;
            // The pointer is taken before the move. Moving the unique_ptr leaves the record where
            // it is, so the pointer stays good while m_records grows.
            m_classes.push_back(record.get());
            m_records.push_back(std::move(record));
        }
    }
    bool enabled(Dialog& dialog, int id) { return dialog.item(id)->isEnabled(); }
    // Reads the accounts' document out of the config archive, so that a deletion is checked in the
    // file and not just in the dialog's list.
    QString storedAccounts() { return readEntry(common::GetConfigArchivePath(), u"ConfigXML.xml"_qs); }
    // Loads the assignments again on each call, keyed by teacher name and then subject code. The
    // map is a temporary, so indexing it with an absent teacher or subject yields an empty class
    // list and adds nothing that a later call would see.
    TeacherAssignments stored() {
        TeacherAssignments out;
        LoadTeacherAssignments(out, m_classes);
        return out;
    }

    // Owns the records that m_classes points to, so a record must not be dropped from here while a
    // test still uses m_classes.
    std::vector<std::unique_ptr<_stClassInfo>> m_records;
    ClassRecords m_classes;
    // Answers for the dialogs opened by the one under test, by dialog id. Each callback drives the
    // opened dialog, and what it returns is the result the opener gets.
    ScriptedDialogs m_dialogs;
};

TEST_F(SpecialSettingsTest, WithoutTeachersOnlyRecheckAddAndCloseCanBeUsed) {
    CChangeSpecialSubject dialog(m_classes);
    ASSERT_TRUE(dialog.create());
    EXPECT_TRUE(rowTexts(dialog.teacherGrid()).isEmpty());
    EXPECT_TRUE(rowTexts(dialog.assignmentGrid()).isEmpty());
    for (const int id : {kRecheckButton, kAddTeacherButton, kCloseButton}) {
        EXPECT_TRUE(enabled(dialog, id)) << id;
    }
    // Adding an assignment belongs to this group because it needs a chosen teacher, and there is
    // none to choose.
    for (const int id : {kChangeTeacherButton, kDeleteTeacherButton, kAddAssignmentButton, kDeleteAssignmentButton}) {
        EXPECT_FALSE(enabled(dialog, id)) << id;
    }
    click(dialog, kCloseButton);
    EXPECT_EQ(dialog.result(), kAccountDialogCancelled);
}

TEST_F(SpecialSettingsTest, AddsAssignsRenamesAndDeletesATeacher) {
    // The name holds both an apostrophe and a double quote, which no single XPath 1.0 string
    // literal can. Registered before the dialog is created, this teacher is row 0 below.
    RegisterTeacher(kQuoted, u"oneil1"_qs);
    CChangeSpecialSubject dialog(m_classes);
    ASSERT_TRUE(dialog.create());

    // 追加: a second teacher, registered through the registration dialog.
    m_prompts.answerMessage(IDOK);
    // Must be queued before the click on kAddTeacherButton, since the registration dialog opens
    // and ends within that click. The IDOK queued above answers the notice that the teacher was
    // registered.
    m_dialogs.answer(accountedit::kRegisterDialog, [](Dialog& add) {
        type(add, accountedit::kRegisterNameEdit, u"岡'田"_qs);
        type(add, accountedit::kRegisterPasswordEdit, u"okada1"_qs);
        type(add, accountedit::kRegisterConfirmationEdit, u"okada1"_qs);
        click(add, accountedit::kRegisterOkButton);
        return add.result();
    });
    click(dialog, kAddTeacherButton);
    EXPECT_EQ(m_prompts.messageTexts().back(), u"先生を登録しました。"_qs);
    EXPECT_EQ(rowTexts(dialog.teacherGrid()), (QStringList{kQuoted + u" 先生"_qs, u"岡'田 先生"_qs}));

    // Choosing a teacher without subjects: an empty list, and the teacher's buttons.
    clickRow(dialog.teacherGrid(), 0);
    EXPECT_TRUE(rowTexts(dialog.assignmentGrid()).isEmpty());
    for (const int id : {kChangeTeacherButton, kDeleteTeacherButton, kAddAssignmentButton}) {
        EXPECT_TRUE(enabled(dialog, id)) << id;
    }
    // Deleting an assignment needs a chosen row in the assignment list as well, and that list is
    // empty.
    EXPECT_FALSE(enabled(dialog, kDeleteAssignmentButton));

    // Assignment 追加: 音楽 in both classes.
    m_dialogs.answer(kAssignDialog, [](Dialog& base) {
        // The cast holds because the dialog opened under kAssignDialog is a CAddSpecialSubject;
        // the base type does not offer its two grids.
        auto& assign = static_cast<CAddSpecialSubject&>(base);
        EXPECT_EQ(assign.itemText(kAssignHeading), kQuoted + u" 先生の担当クラスを設定します。"_qs);
        const QStringList subjects = rowTexts(assign.subjectGrid());
        EXPECT_FALSE(subjects.contains(u"国プリ"_qs));
        // The row is looked up by its text, so the test does not depend on where 音楽 stands among
        // the subjects.
        clickRow(assign.subjectGrid(), static_cast<int>(subjects.indexOf(u"音楽"_qs)));
        EXPECT_EQ(rowTexts(assign.classGrid()), (QStringList{u"3年1組"_qs, u"3年2組"_qs}));
        EXPECT_FALSE(assign.item(kApplyButton)->isEnabled());
        clickRow(assign.classGrid(), 0);
        // Plain clicks toggle rows in this grid: the second adds 3年2組 and leaves 3年1組 chosen, so
        // one apply assigns both.
        clickRow(assign.classGrid(), 1);
        click(assign, kApplyButton);
        return assign.result();
    });
    click(dialog, kAddAssignmentButton);
    EXPECT_EQ(rowTexts(dialog.assignmentGrid()), (QStringList{u"音楽 - 3年1組"_qs, u"音楽 - 3年2組"_qs}));
    // 60 is the code under which 音楽 is stored. The comparison is of record pointers in order, so
    // both classes must be there, "1" before "2".
    EXPECT_EQ(stored()[kQuoted][60], m_classes);

    // 変更: the teacher takes a new name, in the accounts and in both classes.
    m_prompts.answerMessage(IDOK);
    m_dialogs.answer(accountedit::kChangeDialog, [](Dialog& change) {
        // The dialog opens with the present name, double quote included, although such a name
        // could not be typed in.
        EXPECT_EQ(change.itemText(accountedit::kNameEdit), kQuoted);
        type(change, accountedit::kNameEdit, u"O'Neil"_qs);
        click(change, accountedit::kChangeNameButton);
        click(change, accountedit::kCloseButton);
        return change.result();
    });
    click(dialog, kChangeTeacherButton);
    EXPECT_EQ(m_prompts.messageTexts().back(), u"氏名を変更しました。"_qs);
    EXPECT_EQ(rowTexts(dialog.teacherGrid()), (QStringList{u"O'Neil 先生"_qs, u"岡'田 先生"_qs}));
    // The old name must be gone as well as the new one present; a rename that reached one class
    // but not the other would leave both.
    EXPECT_FALSE(stored().contains(kQuoted));
    EXPECT_EQ(stored()[u"O'Neil"_qs][60], m_classes);

    // Assignment 削除: the second class.
    clickRow(dialog.teacherGrid(), 0);
    // Stops the test here if the list is short, because the next step clicks row 1.
    ASSERT_EQ(rowTexts(dialog.assignmentGrid()).size(), 2);
    clickRow(dialog.assignmentGrid(), 1);
    EXPECT_TRUE(enabled(dialog, kDeleteAssignmentButton));
    // Two answers: the first confirms the question, the second closes the notice that follows the
    // deletion.
    m_prompts.answerMessage(IDOK).answerMessage(IDOK);
    click(dialog, kDeleteAssignmentButton);
    // The notice is the last message by now, so the question is the one before it.
    const auto& asked = m_prompts.messages()[m_prompts.messages().size() - 2];
    EXPECT_EQ(asked.text, u"3年2組 の 音楽 の専科設定を削除しますか？"_qs);
    EXPECT_EQ(asked.caption, u"削除確認"_qs);
    EXPECT_EQ(asked.buttons, MessageButtons::OkCancel);
    EXPECT_EQ(m_prompts.messageTexts().back(), u"削除しました。"_qs);
    EXPECT_EQ(rowTexts(dialog.assignmentGrid()), QStringList{u"音楽 - 3年1組"_qs});
    EXPECT_EQ(stored()[u"O'Neil"_qs][60], ClassRecords{m_classes[0]});

    // Deselecting the teacher empties the list and closes its buttons.
    clickRow(dialog.teacherGrid(), 0, Qt::ControlModifier);
    EXPECT_TRUE(rowTexts(dialog.assignmentGrid()).isEmpty());
    EXPECT_FALSE(enabled(dialog, kChangeTeacherButton));

    // 削除 of the teacher, cancelled and then confirmed: the account and the class's assignment go.
    clickRow(dialog.teacherGrid(), 0);
    // A single answer, since cancelling brings no notice afterwards; the question is therefore
    // still the last message.
    m_prompts.answerMessage(IDCANCEL);
    click(dialog, kDeleteTeacherButton);
    EXPECT_EQ(m_prompts.messageTexts().back(),
              u"O'Neil先生を本当に削除しますか？\n各クラスの専科設定も削除されます。"_qs);
    EXPECT_EQ(rowTexts(dialog.teacherGrid()).size(), 2);
    m_prompts.answerMessage(IDOK).answerMessage(IDOK);
    click(dialog, kDeleteTeacherButton);
    EXPECT_EQ(m_prompts.messageTexts().back(), u"削除しました。"_qs);
    EXPECT_EQ(rowTexts(dialog.teacherGrid()), QStringList{u"岡'田 先生"_qs});
    EXPECT_FALSE(storedAccounts().contains(u"O'Neil"_qs));
    // Class "1" is the one to look at: it still had O'Neil for 音楽 when the teacher was deleted,
    // while class "2" lost the assignment earlier.
    EXPECT_FALSE(readEntry(m_classes[0]->archivePath, u"mini_class.xml"_qs).contains(u"O'Neil"_qs));
    // An answer left over would mean that one of the scripted dialogs never opened.
    EXPECT_TRUE(m_dialogs.allAnswersUsed());
}

TEST_F(SpecialSettingsTest, RecheckBringsBackTheTeachersTheClassesName) {
    RegisterAndAssign(kQuoted, u"oneil1"_qs, 70, m_classes);
    // Removes the account but leaves the classes naming the teacher, the mismatch that the recheck
    // has to mend.
    ASSERT_TRUE(DeleteSpecialTeacherAccount(kQuoted));
    CChangeSpecialSubject dialog(m_classes);
    ASSERT_TRUE(dialog.create());
    EXPECT_TRUE(rowTexts(dialog.teacherGrid()).isEmpty());

    click(dialog, kRecheckButton);
    EXPECT_EQ(rowTexts(dialog.teacherGrid()), QStringList{kQuoted + u" 先生"_qs});
    clickRow(dialog.teacherGrid(), 0);
    EXPECT_EQ(rowTexts(dialog.assignmentGrid()), (QStringList{u"図工 - 3年1組"_qs, u"図工 - 3年2組"_qs}));
    // The old password works again without being typed in, so the recheck restores the account's
    // password along with its name.
    EXPECT_TRUE(classdata::CheckSpecialTeacherPassword(kQuoted, common::GetConfigArchivePath(), u"oneil1"_qs));
}

TEST_F(SpecialSettingsTest, AClassPastTheBoundsIsNamedOnceAndNothingIsAssigned) {
    RegisterTeacher(u"新人"_qs, u"new111"_qs);
    std::map<int, QString> names;
    ASSERT_TRUE(LoadSubjectNames(names));
    const QString archive = m_classes[1]->archivePath;
    const QString sound = m_program.file(u"sound.zip"_qs);
    // Each case is crafted from this untouched copy, so the second does not inherit the first
    // one's oversized document.
    ASSERT_TRUE(QFile::copy(archive, sound));
    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // 3年2組's archive with one document that inflates to a GB: its class list is read when the classes are
    // offered (the class is left out), its class document when the subject is assigned (both classes chosen, neither
    // written).
    const struct {
        const char* name;
        QString document;
        QStringList offered;
        // Whether the case goes on to choose both classes and apply. With the class list
        // oversized, the error has already been told when the classes were offered.
        bool assigned;
    } cases[] = {
        {"the class list", u"mini_class.xml"_qs, {u"3年1組"_qs}, false},
        {"the class document", u"class.xml"_qs, {u"3年1組"_qs, u"3年2組"_qs}, true},
    };
    for (const auto& c : cases) {
        // Both documents are released before the archive is replaced; otherwise the store could
        // answer from what it still holds and never meet the oversized entry.
        store::MyXmlRWApp::ReleaseXML(archive, u"mini_class.xml"_qs);
        store::MyXmlRWApp::ReleaseXML(archive, u"class.xml"_qs);
        const QByteArray inflating = craftedCopy(sound, common::GetConfig().archivePassword(), c.document,
                                                 inflatingEntry({}, 1024U * 1024 * 1024));
        {
            // The inner scope closes the file, so its buffered bytes are on disk before the dialog
            // reads the archive.
            QFile file(archive);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(inflating), inflating.size());
        }
        // Messages pile up over the cases, so each one counts from here: exactly one more may
        // appear.
        const size_t told = m_prompts.messages().size();
        m_prompts.answerMessage();
        std::map<int, ClassRecords> subjects;
        CAddSpecialSubject assign(names, subjects, m_classes, u"新人"_qs);
        ASSERT_TRUE(assign.create()) << c.name;
        const QStringList rows = rowTexts(assign.subjectGrid());
        clickRow(assign.subjectGrid(), static_cast<int>(rows.indexOf(u"図工"_qs)));
        EXPECT_EQ(rowTexts(assign.classGrid()), c.offered) << c.name;
        if (c.assigned) {
            clickRow(assign.classGrid(), 0);
            clickRow(assign.classGrid(), 1);
            ASSERT_TRUE(assign.item(kApplyButton)->isEnabled()) << c.name;
            // Called directly instead of through the button. A result of 0 afterwards means that
            // the dialog has not ended.
            assign.OnApply();
            EXPECT_EQ(assign.result(), 0) << c.name << ": the dialog stays open";
        }
        ASSERT_EQ(m_prompts.messages().size(), told + 1) << c.name;
        EXPECT_EQ(m_prompts.messages().back().text, store::ArchiveTooLargeMessage(archive)) << c.name;
        EXPECT_EQ(m_prompts.messages().back().caption, u"エラー"_qs) << c.name;
        EXPECT_EQ(bytesOf(archive), inflating) << c.name << ": the class is not written";
        EXPECT_TRUE(subjects.empty()) << c.name;
        // Covers 3年1組 too: its archive is sound, yet it must not take the subject when the other
        // chosen class cannot.
        EXPECT_TRUE(stored()[u"新人"_qs].empty()) << c.name << ": no class took the subject";
    }
}

}  // namespace

}  // namespace tests

namespace tests {

namespace {

TEST_F(SpecialSettingsTest, ATeacherOfTwoSubjectsInAClassIsListedTwiceAndRenamedOnce) {
    RegisterAndAssign(u"美術"_qs, u"art111"_qs, 60, {m_classes[0]});
    // The second subject is added in two steps, the assignment and then the teacher's files in the
    // class, because RegisterAndAssign has already registered the account.
    ASSERT_TRUE(AssignSubjectToTeacher(u"美術"_qs, {m_classes[0]}, 70));
    ASSERT_TRUE(PrepareSpecialSubjectFiles({m_classes[0]}, u"美術"_qs));
    CChangeSpecialSubject dialog(m_classes);
    ASSERT_TRUE(dialog.create());
    clickRow(dialog.teacherGrid(), 0);
    // One row for each pair of subject and class, so a single class appears twice, with 60 (音楽)
    // before 70 (図工).
    EXPECT_EQ(rowTexts(dialog.assignmentGrid()), (QStringList{u"音楽 - 3年1組"_qs, u"図工 - 3年1組"_qs}));

    m_prompts.answerMessage(IDOK);
    m_dialogs.answer(accountedit::kChangeDialog, [](Dialog& change) {
        type(change, accountedit::kNameEdit, u"美術科"_qs);
        click(change, accountedit::kChangeNameButton);
        // Changing the name leaves the change dialog open with result 0, so the script returns
        // kAccountDialogDone in its place; any other result is passed on as it is.
        return change.result() == 0 ? kAccountDialogDone : change.result();
    });
    click(dialog, kChangeTeacherButton);
    EXPECT_EQ(m_prompts.messageTexts().back(), u"氏名を変更しました。"_qs);
    EXPECT_EQ(dialog.result(), 0) << "still open";
    EXPECT_EQ(rowTexts(dialog.teacherGrid()), QStringList{u"美術科 先生"_qs});
    // Two subject codes under the new name: the single rename has to carry both.
    EXPECT_EQ(stored()[u"美術科"_qs].size(), 2u);
}

TEST_F(SpecialSettingsTest, TheClassesOfferedAreThoseWhoseTeacherStillHasTheSubject) {
    RegisterAndAssign(u"音楽"_qs, u"music1"_qs, 60, {m_classes[0]});
    RegisterTeacher(u"新人"_qs, u"new111"_qs);
    std::map<int, ClassRecords> subjects;
    std::map<int, QString> names;
    ASSERT_TRUE(LoadSubjectNames(names));
    CAddSpecialSubject assign(names, subjects, m_classes, u"新人"_qs);
    ASSERT_TRUE(assign.create());
    const QStringList rows = rowTexts(assign.subjectGrid());

    clickRow(assign.subjectGrid(), static_cast<int>(rows.indexOf(u"音楽"_qs)));
    // 3年1組 is missing because its 音楽 already belongs to a special-subject teacher.
    EXPECT_EQ(rowTexts(assign.classGrid()), QStringList{u"3年2組"_qs});
    clickRow(assign.classGrid(), 0);
    EXPECT_TRUE(assign.item(kApplyButton)->isEnabled());
    // Clicking a chosen class again lets it go.
    clickRow(assign.classGrid(), 0);
    EXPECT_FALSE(assign.item(kApplyButton)->isEnabled());

    // Another subject starts with no class chosen.
    clickRow(assign.classGrid(), 0);
    clickRow(assign.subjectGrid(), static_cast<int>(rows.indexOf(u"図工"_qs)));
    EXPECT_EQ(rowTexts(assign.classGrid()), (QStringList{u"3年1組"_qs, u"3年2組"_qs}));
    // A choice kept by row number would now mean another class: row 0 was 3年2組 under 音楽 and is
    // 3年1組 under 図工.
    EXPECT_TRUE(assign.classGrid().selection().empty());
    EXPECT_FALSE(assign.item(kApplyButton)->isEnabled());

    // A subject no class teacher has any more offers no class.
    ASSERT_TRUE(AssignSubjectToTeacher(u"音楽"_qs, {m_classes[1]}, 60));
    ASSERT_TRUE(PrepareSpecialSubjectFiles({m_classes[1]}, u"音楽"_qs));
    CAddSpecialSubject again(names, subjects, m_classes, u"新人"_qs);
    ASSERT_TRUE(again.create());
    // The row numbers taken from the first dialog still fit, as both dialogs are built from the
    // same subject names.
    clickRow(again.subjectGrid(), static_cast<int>(rows.indexOf(u"音楽"_qs)));
    EXPECT_TRUE(rowTexts(again.classGrid()).isEmpty());
    EXPECT_FALSE(again.item(kApplyButton)->isEnabled());
}

}  // namespace

}  // namespace tests

namespace tests {

namespace {

TEST_F(SpecialSettingsTest, WithoutTheMastersSubjectNamesTheDialogEndsAsNotReadable) {
    // Released before the file is removed, so that the names cannot be served from a document the
    // store still holds.
    store::MyXmlRWApp::ReleaseXML(common::GetBaseArchivePath(), u"BaseXML.xml"_qs);
    ASSERT_TRUE(QFile::remove(common::GetBaseArchivePath()));
    std::map<int, QString> names;
    ASSERT_FALSE(LoadSubjectNames(names));
    CChangeSpecialSubject dialog(m_classes);
    ASSERT_TRUE(dialog.create());
    // Creating the dialog succeeds even without the names; its result is read after the pending
    // events have run, so that an ending posted to the queue has taken effect.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.result(), kAccountNotWritten);
}

}  // namespace

}  // namespace tests
