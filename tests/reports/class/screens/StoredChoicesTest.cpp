// A class file edited by hand or written by another version, whose every stored screen value (画面設定値 from row
// 11 on) holds what no screen offers: a number past the choices, one below them, a text. Every registered screen
// opens on it and shows a choice in each of its radio groups and combos; and the grade list draws its grades in
// the marks its checked radio names.

#include "app/CMainFrame.h"
#include "app/MainMenuIds.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/RadioGroups.h"
#include "program/ProgramScreens.h"
#include "reports/class/screens/GradeListIds.h"
#include "tests/records/views/PupilRecordClass.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/support/OpenScreenInFrame.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TeacherGradebook.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tests::storedchoices {
namespace {

namespace gradelist = reports::classscreens::gradelist;

constexpr int kKnowledge = 302;

// Answers every question as a teacher who reads it and goes on; a file asked for goes to the path given.
class GoingOn final : public platform::ui::Prompter {
public:
    GoingOn() : m_previous(&platform::ui::prompter()) { platform::ui::installPrompter(this); }
    ~GoingOn() override { platform::ui::installPrompter(m_previous); }
    GoingOn(const GoingOn&) = delete;
    GoingOn& operator=(const GoingOn&) = delete;

    void saveTo(const QString& path) { m_file = path; }

    int messageBox(const platform::ui::MessageBoxRequest&) override { return platform::ui::IDOK; }
    std::optional<QString> chooseFolder(const platform::ui::FolderRequest&) override { return std::nullopt; }
    std::optional<QString> chooseFile(const platform::ui::FileRequest& request) override {
        return request.save ? std::exchange(m_file, std::nullopt) : std::nullopt;
    }
    std::optional<QColor> chooseColour(platform::ui::ColourRequest&) override { return std::nullopt; }

private:
    std::optional<QString> m_file;
    platform::ui::Prompter* m_previous;
};

struct Stored {
    const char16_t* value;
    const char* label;
};
const Stored kStored[] = {{u"1030", "1030"}, {u"-1", "-1"}, {u"壊れた値", "a text"}};

class StoredChoices : public ClassFixtureTest, public testing::WithParamInterface<Stored> {
protected:
    void SetUp() override {
        ClassFixtureTest::SetUp();
        menu.reset();
        shell.reset();
        if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
        program::RegisterProgramScreens();
        frame = MakeProgramFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(login(QString::fromUtf16(GetParam().value)));
        frame->resize(app::kClientWidth, app::kClientHeight + 24);
        frame->show();
        SettleEvents();
        platform::ui::Dialog::setModalRunner([](platform::ui::Dialog&) { return platform::ui::IDCANCEL; });
    }
    void TearDown() override {
        platform::ui::Dialog::setModalRunner({});
        screen.reset();
        frame.reset();
        ForgetProgramFrameServices();
        ClassFixtureTest::TearDown();
    }

    // Writes the class with every stored screen value from row 11 on as given (none: as the program writes them)
    // and logs into it.
    bool login(std::optional<QString> everyScreenValue) {
        FixtureClassOptions options = PupilRecordClass();
        options.everyScreenValue = std::move(everyScreenValue);
        classArchive = writeFixtureClass(options);
        if (!OpenClassInFrame(*frame, classArchive)) {
            return false;
        }
        SetupMenuAfterLogin(*frame);
        SettleEvents();
        return frame->IsClassOpen();
    }

    platform::ui::Dialog* open(int id) {
        owner = std::make_unique<platform::ui::Dialog>(id, platform::ui::WindowKind::Screen);
        platform::ui::Dialog* view = OpenScreenInFrame(*frame, id, *owner, screen);
        SettleEvents();
        return view;
    }

    GoingOn teacher;
    QTemporaryDir out;
    std::unique_ptr<app::CMainFrame> frame;
    std::unique_ptr<platform::ui::Dialog> owner;
    std::unique_ptr<platform::ui::Dialog> screen;
};

bool offered(const platform::ui::Dialog& view, const QWidget* control) {
    return control && control->isVisibleTo(&view) && control->isEnabled();
}

// Each radio group the dialog offers has a button checked, each combo an item of its list current; the groups seen
// are counted.
void expectChoicesShown(const platform::ui::Dialog& view, const platform::ui::DialogTemplate& layout, int& groupsSeen) {
    for (const std::vector<int>& group : platform::ui::RadioGroupsOf(layout)) {
        bool anyOffered = false;
        bool anyChecked = false;
        for (const int button : group) {
            const auto* radio = view.itemAs<QAbstractButton>(button);
            anyOffered = anyOffered || offered(view, radio);
            anyChecked = anyChecked || (radio && radio->isChecked());
        }
        if (anyOffered) {
            ++groupsSeen;
            EXPECT_TRUE(anyChecked) << "no radio checked of the group from " << group.front();
        }
    }
    for (const platform::ui::ControlTemplate& c : layout.controls) {
        const auto* combo = c.kind == u"combo"_qs ? view.itemAs<QComboBox>(c.id) : nullptr;
        if (offered(view, combo) && combo->count() > 0) {
            EXPECT_TRUE(combo->currentIndex() >= 0 && combo->currentIndex() < combo->count())
                << "combo " << c.id << " shows item " << combo->currentIndex() << " of " << combo->count();
        }
    }
}

// Screens of the main view open in it; the dialogs they open over themselves open as those do, and are looked at
// as they would wait for the teacher.
TEST_P(StoredChoices, EveryScreenShowsAChoiceInEachGroupAndCombo) {
    int groupsSeen = 0;
    int screensSeen = 0;
    for (const int id : app::RegisteredScreenIds()) {
        const std::optional<platform::ui::DialogTemplate> layout = platform::ui::DialogTemplate::load(id);
        if (!layout) {
            continue;
        }
        SCOPED_TRACE(testing::Message() << "screen " << id);
        if (layout->hasStyle(u"child"_qs)) {
            platform::ui::Dialog* view = open(id);
            if (view) {
                ++screensSeen;
                expectChoicesShown(*view, *layout, groupsSeen);
            }
            screen.reset();
            if (!frame->IsClassOpen()) {
                // A screen that logs out on this class must log out on the class as the program writes it too
                // (a table the fixture lacks): the stored values are not why.
                ASSERT_TRUE(login(std::nullopt));
                open(id);
                screen.reset();
                EXPECT_FALSE(frame->IsClassOpen()) << "logged out on the stored values";
                ASSERT_TRUE(login(QString::fromUtf16(GetParam().value)));
            }
            continue;
        }
        owner = std::make_unique<platform::ui::Dialog>(id, platform::ui::WindowKind::Screen);
        const std::unique_ptr<platform::ui::Dialog> dialog = app::MakeScreen(id, *owner);
        if (!dialog) {
            continue;
        }
        platform::ui::Dialog::setModalRunner([&](platform::ui::Dialog& shown) {
            if (shown.templateId() == id) {
                ++screensSeen;
                expectChoicesShown(shown, *layout, groupsSeen);
            }
            return platform::ui::IDCANCEL;
        });
        dialog->doModal();
        SettleEvents();
    }
    platform::ui::Dialog::setModalRunner([](platform::ui::Dialog&) { return platform::ui::IDCANCEL; });
    RecordProperty("screens", screensSeen);
    EXPECT_GT(groupsSeen, 10) << "the class reports' and the per-pupil screens' radio groups, of " << screensSeen
                              << " screens";
}

// The grade list opens on one term (the period row starts there) and its first term: the first pupil's 知識 of
// 算数 stands on his line in the marks of the checked radio.
TEST_P(StoredChoices, TheGradeListDrawsTheMarksItsRadioShowsChecked) {
    const TeacherGradebook hand(classArchive);
    ASSERT_TRUE(hand.ok());
    const std::optional<HandTermResult> term = hand.Result(hand.PupilId(1), kRecordMaths, kKnowledge, 1);
    ASSERT_TRUE(term);
    const qsizetype step = QStringList{u"A"_qs, u"B"_qs, u"C"_qs}.indexOf(term->mark);
    ASSERT_GE(step, 0) << term->mark.toStdString();

    const struct {
        int radio;
        QStringList marks;
    } styles[] = {{gradelist::kCircleDotRadio, {u"○"_qs, u"・"_qs, u"×"_qs}},
                  {gradelist::kDoubleRadio, {u"◎"_qs, u"○"_qs, u"△"_qs}},
                  {gradelist::kLettersRadio, {u"A"_qs, u"B"_qs, u"C"_qs}}};
    platform::ui::Dialog* view = open(gradelist::kTemplate);
    ASSERT_NE(view, nullptr);
    QStringList checked;
    QString expected;
    for (const auto& s : styles) {
        const auto* radio = view->itemAs<QAbstractButton>(s.radio);
        ASSERT_NE(radio, nullptr);
        if (radio->isChecked()) {
            checked << radio->text().simplified();
            expected = s.marks[step];
        }
    }
    ASSERT_EQ(checked.size(), 1) << checked.join(u", "_qs).toStdString();

    const QString path = out.filePath(u"grades.csv"_qs);
    teacher.saveTo(path);
    ASSERT_TRUE(PressButton(*view, gradelist::kCsvButton));
    SettleEvents();
    ASSERT_TRUE(QFile::exists(path)) << "no CSV written";
    const QString kept = testOutputFolder(u"class_reports"_qs) + u"/stored_choices_%1.csv"_qs.arg(GetParam().label);
    QFile::remove(kept);
    QFile::copy(path, kept);
    QStringList line;
    for (const QStringList& row : readWithPythonCsv(path)) {
        if (row.contains(u"青木"_qs)) {
            line = row;
        }
    }
    ASSERT_FALSE(line.isEmpty()) << "the first pupil is not on the list";
    EXPECT_TRUE(line.contains(expected)) << "radio " << checked.join(QString()).toStdString() << ", expected "
                                         << expected.toStdString() << " on " << line.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Stored, StoredChoices, testing::ValuesIn(kStored), [](const testing::TestParamInfo<Stored>& info) {
        return std::string(info.index == 0 ? "PastTheChoices" : info.index == 1 ? "BelowThem" : "AText");
    });

}  // namespace
}  // namespace tests::storedchoices
