// The radio buttons of every dialog template answer in their groups: a click chooses one button and clears the
// others of its group only, a click on the chosen button leaves it chosen, and a button the program chooses clears
// the others too. The groups are written out here, so a template whose buttons would group otherwise fails.

#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/RadioGroups.h"

#include <QAbstractButton>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace platform::ui;

namespace {

using Groups = std::vector<std::vector<int>>;

// Every template with radio buttons, and its groups.
const std::map<int, Groups>& expectedGroups() {
    // Built once and returned by reference. Iterators from separate calls may therefore be
    // compared, as the find() and end() checks below do.
    static const std::map<int, Groups> groups = {
        {109,
         {{7191, 7192},
          {2047, 2048},
          {7193, 7194},
          {2049, 2050},
          {7195, 7196},
          {2051, 2052},
          {7197, 7198},
          {2053, 2054},
          {7199, 7200},
          {2060, 2062},
          {2055, 2056},
          {2057, 2058},
          {2059, 2061},
          {2063, 2065},
          {2067, 2069}}},
        {116, {{3145, 3147}}},
        {125, {{3006, 3007}}},
        {131, {{4096, 4097}}},
        {200, {{2104, 2105}, {2109, 2110}, {2111, 2112, 2325}}},
        {201, {{2127, 2128}, {2130, 2131}}},
        {204, {{1206, 3199}}},
        {229, {{1207, 8615, 8616}}},
        {230, {{5279, 5280}, {5514, 5512}}},
        {266, {{7224, 7226}, {7236, 7237}, {7248, 7249}}},
        {276, {{9982, 9983}}},
        {371, {{10829, 10830}, {10552, 10553}}},
        {380, {{10650, 10651}}},
        {382, {{10673, 10674, 10675}}},
        {386, {{10862, 10863, 10864}, {10869, 10870}}},
        {389, {{10898, 10899}}},
        {390, {{1207, 8615, 8616}}},
        {5172, {{5279, 5280}, {1204, 1301, 1302}, {5200, 5199, 5201}}},
        {5173, {{5279, 5280}}},
        {5174, {{5279, 5280}}},
        {5175, {{5279, 5280}, {1205, 5206}}},
        {5502, {{5279, 5280}}},
        {5999, {{5279, 5280}, {5286, 5287}}},
        {6007, {{2180, 2181}, {2187, 2188, 2191}}},
        {6011, {{2315, 2316}}},
        {8052, {{5279, 5280}, {7121, 7122}}},
        {8076, {{9939, 9940}, {9936, 9935}, {9926, 9928, 9927}}},
    };
    return groups;
}

std::vector<int> templatesWithRadioButtons() {
    std::vector<int> ids;
    for (const QString& name : QDir(u":/dialogs"_qs).entryList({u"*.json"_qs})) {
        // chopped(5) takes off ".json", so "109.json" is loaded as template 109. The file name
        // must be the template's number, since toInt() gives 0 for anything else.
        const std::optional<DialogTemplate> t = DialogTemplate::load(name.chopped(5).toInt());
        if (t && std::any_of(t->controls.begin(), t->controls.end(),
                             [](const ControlTemplate& c) { return c.kind == u"radio"; })) {
            ids.push_back(t->id);
        }
    }
    return ids;
}

// The chosen buttons of the dialog, in the order of the groups.
std::set<int> chosen(const Dialog& dialog, const Groups& groups) {
    std::set<int> ids;
    for (const auto& group : groups) {
        for (const int id : group) {
            // An id without a button behind it counts as not chosen, so a missing button shows up
            // as a difference in the sets rather than as a crash.
            if (const auto* button = dialog.itemAs<QAbstractButton>(id); button && button->isChecked()) {
                ids.insert(id);
            }
        }
    }
    return ids;
}

// An ASSERT here ends only this helper. The calling test goes on, and its own comparison of the
// chosen buttons runs as well.
void clickRadio(Dialog& dialog, int id) {
    auto* button = dialog.itemAs<QAbstractButton>(id);
    ASSERT_NE(button, nullptr) << id;
    // A disabled widget ignores mouse clicks, and a template may start with some of its buttons
    // disabled.
    button->setEnabled(true);
    // The click lands near the left edge, over the round indicator. The default point, the middle
    // of the widget, can lie to the right of a short label, where a radio button does not react.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

}  // namespace

TEST(RadioGroup, EveryTemplateWithRadioButtonsHasItsGroupsListed) {
    const std::vector<int> found = templatesWithRadioButtons();
    // Without this, resources that were not linked in would leave the loop with nothing to check.
    ASSERT_FALSE(found.empty());
    for (const int id : found) {
        SCOPED_TRACE(id);
        const auto expected = expectedGroups().find(id);
        // This has to be an ASSERT, as the next line dereferences the iterator.
        ASSERT_NE(expected, expectedGroups().end()) << "a template with radio buttons whose groups are not listed";
        // The order counts, both of the groups and of the ids inside each: template 230 lists 5514
        // before 5512.
        EXPECT_EQ(RadioGroupsOf(*DialogTemplate::load(id)), expected->second);
    }
    // The loop proves that each template found is listed. Equal sizes then prove the reverse, that
    // no listed template has disappeared or lost its radio buttons.
    EXPECT_EQ(found.size(), expectedGroups().size());
}

TEST(RadioGroup, AClickChoosesOneButtonOfItsGroupAndLeavesTheOtherGroupsAlone) {
    for (const auto& [templateId, groups] : expectedGroups()) {
        SCOPED_TRACE(templateId);
        Dialog dialog(templateId, WindowKind::Screen);
        ASSERT_TRUE(dialog.create());
        dialog.show();
        // The button chosen in each group: first the first of each.
        std::vector<int> choice;
        for (const auto& group : groups) {
            clickRadio(dialog, group.front());
            choice.push_back(group.front());
        }
        // The lambda holds choice by reference, so each call gives the set for the choices made so
        // far.
        const auto expected = [&choice] { return std::set<int>(choice.begin(), choice.end()); };
        EXPECT_EQ(chosen(dialog, groups), expected());
        // In template 200 the start is {2104, 2109, 2111}. A click on 2105 must give {2105, 2109,
        // 2111}, and the later groups are walked through while 2105 stays chosen.
        for (size_t g = 0; g < groups.size(); ++g) {
            for (const int id : groups[g]) {
                clickRadio(dialog, id);
                choice[g] = id;
                EXPECT_EQ(chosen(dialog, groups), expected()) << "after a click on " << id;
                clickRadio(dialog, id);
                EXPECT_EQ(chosen(dialog, groups), expected()) << "after a second click on " << id;
            }
        }
        // The program chooses the first buttons again.
        for (const auto& group : groups) {
            // After the clicks the last button of each group is chosen, and every listed group has
            // at least two. Choosing the first is therefore a real change, made here without a
            // click.
            dialog.itemAs<QAbstractButton>(group.front())->setChecked(true);
            for (const int id : group) {
                EXPECT_EQ(dialog.itemAs<QAbstractButton>(id)->isChecked(), id == group.front()) << id;
            }
        }
    }
}

TEST(RadioGroup, TheProgramMayLeaveAGroupWithoutAChosenButton) {
    Dialog dialog(5175, WindowKind::Screen);
    ASSERT_TRUE(dialog.create());
    auto* all = dialog.itemAs<QAbstractButton>(1205);
    auto* two = dialog.itemAs<QAbstractButton>(5206);
    ASSERT_TRUE(all && two);
    all->setChecked(true);
    // In an exclusive QButtonGroup, or with autoExclusive, Qt refuses to uncheck the chosen
    // button. The grouping must not rest on either, or this call would have no effect.
    all->setChecked(false);
    EXPECT_FALSE(all->isChecked());
    EXPECT_FALSE(two->isChecked());
}

// Radios 2 and 4 stay together in the box although a push button stands between them. Radio 5,
// right of the box's edge at 100, starts a new group without any style, and 7 starts one by its
// style. Radio 9 is alone in its group, and a group of one is not listed.
TEST(RadioGroup, ABoxOrTheGroupStyleSeparatesGroups) {
    const auto t = DialogTemplate::parse(R"({"size":[200,100],"controls":[
        {"id":1,"kind":"group","rect":[0,0,100,40],"text":"A"},
        {"id":2,"kind":"radio","rect":[4,10,40,10],"text":"a"},
        {"id":3,"kind":"button","rect":[44,10,20,10],"text":"…"},
        {"id":4,"kind":"radio","rect":[4,24,40,10],"text":"b"},
        {"id":5,"kind":"radio","rect":[120,10,40,10],"text":"c"},
        {"id":6,"kind":"radio","rect":[160,10,40,10],"text":"d"},
        {"id":7,"kind":"radio","rect":[120,30,40,10],"text":"e","style":["group"]},
        {"id":8,"kind":"radio","rect":[160,30,40,10],"text":"f"},
        {"id":9,"kind":"radio","rect":[120,60,40,10],"text":"alone","style":["group"]}]})");
    ASSERT_TRUE(t);
    EXPECT_EQ(RadioGroupsOf(*t), (Groups{{2, 4}, {5, 6}, {7, 8}}));
}
