// The settings of the list reports live with the class: the seal screen's choices and the name list's pupil-code
// option are kept when the teacher goes to another screen and comes back, written with the class at the logout (the
// seal screen open) and read back at the next login; the seal screen writes nothing itself, and its fixed-pitch
// layout stays with it.
#include "app/CMainFrame.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "classcontext/CClassContext.h"
#include "classcontext/ClassScreenSettings.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Notifications.h"
#include "reports/sheets/CSealMeibo.h"
#include "reports/sheets/SealMeiboIds.h"
#include "settings/NameListIds.h"
#include "store/XmlTableCursor.h"
#include "tests/reports/lists/SchoolSizeClass.h"
#include "tests/support/ProgramFrame.h"

#include <QAbstractButton>
#include <QComboBox>

#include <gtest/gtest.h>

#include <map>

namespace tests {
namespace {

namespace sealids = reports::sealscreen;

// 画面設定値 of the class as the archive holds it: the value of each row by its ID.
std::map<int, QString> StoredScreenSettings(const QString& archive) {
    std::map<int, QString> rows;
    store::XmlTableCursor c;
    if (!c.Open(archive, u"class.xml"_qs) || !c.Select(u"画面設定値"_qs, {}, true)) {
        return rows;
    }
    for (; c.HasRow(); c.MoveNext()) {
        // The ID is the row's attribute only.
        rows[c.GetAttributeAt(0).toInt()] = c.GetStringByTag(u"設定値"_qs);
    }
    return rows;
}

int Shown(platform::ui::Dialog& screen, int list) {
    const auto* combo = screen.itemAs<QComboBox>(list);
    return combo ? combo->currentIndex() : -1;
}

TEST(ListSettings, KeptOnTheWayAwayAndBackAndWrittenWithTheClass) {
    FullClassOptions options;
    options.pupils = 45;
    SchoolSizeClass school(options);
    ASSERT_TRUE(school.error().isEmpty()) << school.error().toStdString();
    const std::map<int, QString> before = StoredScreenSettings(school.archive());

    auto* seals = dynamic_cast<reports::CSealMeibo*>(school.Open(app::kSealPage, app::kSealButtonOfPage));
    ASSERT_NE(seals, nullptr);
    EXPECT_TRUE(ChooseEntry(*seals, sealids::kKindList, 1)) << sealids::kKindList;
    EXPECT_TRUE(ChooseEntry(*seals, sealids::kCopiesList, 2)) << sealids::kCopiesList;
    EXPECT_TRUE(ChooseEntry(*seals, sealids::kStartRowList, 3)) << sealids::kStartRowList;
    EXPECT_TRUE(ChooseEntry(*seals, sealids::kStartColumnList, 1)) << sealids::kStartColumnList;
    EXPECT_TRUE(ChooseEntry(*seals, sealids::kHonorificList, 1)) << sealids::kHonorificList;
    EXPECT_TRUE(ChooseEntry(*seals, sealids::kGradeList, 1)) << sealids::kGradeList;
    EXPECT_TRUE(ChooseEntry(*seals, sealids::kClassList, 2)) << sealids::kClassList;
    ASSERT_TRUE(PressButton(*seals, sealids::kReadingRadio));
    school.prompts().answerColour(QColor(0x20, 0x40, 0x80));
    ASSERT_TRUE(PressButton(*seals, sealids::kNameColourButton));
    EXPECT_TRUE(school.frame().ClassContext().fixedPitchReports()) << "while the seal screen is open";
    EXPECT_EQ(StoredScreenSettings(school.archive()), before) << "the seal screen writes nothing itself";

    // Away to the name list, whose pupil-code option is ticked, and back.
    platform::ui::Dialog* names = school.Open(app::kSettingPage, app::kNameListSettings);
    ASSERT_NE(names, nullptr);
    EXPECT_FALSE(school.frame().ClassContext().fixedPitchReports()) << "the other reports lay out as measured";
    auto* codes = names->itemAs<QAbstractButton>(settings::namelist::kIdOutputCheck);
    ASSERT_NE(codes, nullptr);
    const bool codesWere = codes->isChecked();
    ASSERT_TRUE(PressButton(*names, settings::namelist::kIdOutputCheck));
    seals = dynamic_cast<reports::CSealMeibo*>(school.Open(app::kSealPage, app::kSealButtonOfPage));
    ASSERT_NE(seals, nullptr);
    const auto expectShown = [&](platform::ui::Dialog& screen) {
        EXPECT_EQ(Shown(screen, sealids::kKindList), 1);
        EXPECT_EQ(Shown(screen, sealids::kCopiesList), 2);
        EXPECT_EQ(Shown(screen, sealids::kStartRowList), 3);
        EXPECT_EQ(Shown(screen, sealids::kStartColumnList), 1);
        EXPECT_EQ(Shown(screen, sealids::kHonorificList), 1);
        EXPECT_EQ(Shown(screen, sealids::kGradeList), 1);
        EXPECT_EQ(Shown(screen, sealids::kClassList), 2);
        EXPECT_TRUE(screen.itemAs<QAbstractButton>(sealids::kReadingRadio)->isChecked());
    };
    expectShown(*seals);

    // The logout writes them with the class, the fixed-pitch layout not among them.
    ASSERT_TRUE(school.LogoutAndLogin());
    const std::map<int, QString> stored = StoredScreenSettings(school.archive());
    const std::map<int, QString> expected = {{classcontext::kRowSealSheetKind, u"1"_qs},
                                             {classcontext::kRowSealCopies, u"2"_qs},
                                             {classcontext::kRowSealStartRow, u"4"_qs},
                                             {classcontext::kRowSealStartColumn, u"2"_qs},
                                             {classcontext::kRowSealHonorific, u"1"_qs},
                                             {classcontext::kRowSealGradeForm, u"1"_qs},
                                             {classcontext::kRowSealClassForm, u"2"_qs},
                                             {classcontext::kRowSealNameSource, u"1"_qs},
                                             {classcontext::kRowSealNameColour, QString::number(0x804020)},
                                             {settings::namelist::kRowIdOutput, codesWere ? u"0"_qs : u"1"_qs}};
    for (const auto& [row, value] : expected) {
        EXPECT_EQ(stored.count(row) ? stored.at(row) : u"(none)"_qs, value) << "row " << row;
    }
    // And the next login opens the seal screen and the name list as they were left.
    seals = dynamic_cast<reports::CSealMeibo*>(school.Open(app::kSealPage, app::kSealButtonOfPage));
    ASSERT_NE(seals, nullptr);
    expectShown(*seals);
    names = school.Open(app::kSettingPage, app::kNameListSettings);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->itemAs<QAbstractButton>(settings::namelist::kIdOutputCheck)->isChecked(), !codesWere);
    EXPECT_FALSE(school.frame().ClassContext().fixedPitchReports()) << "not kept with the class";
}

}  // namespace
}  // namespace tests
