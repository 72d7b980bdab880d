// A view changes what is shown, never what is computed. Every figure a teacher reads by its row and column (a rate,
// a mark, a 評定, a rank, a count) stays the same whichever display choice is made:
// - 言語 merged or apart (the class's 言語と漢字言葉): every screen, dialog and file read under each;
// - every other display choice a registered screen offers (an order, 得点 or ABC, the viewpoints on top, the columns
//   and subjects shown, the range printed, names in full or shortened): each chosen in turn on the screen that offers
//   it, the screen read again. A total over the subjects chosen (総合) is another total when they change.
// Choices that pick other figures by design (a period, what is tallied, a score or its mark, the mark symbols, the
// sentences) are not views of the same figures and are left out. The tables go to
// build/test-output/differentials/in-another-view-*.md.

#include "app/ScreenRegistry.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"
#include "tests/differentials/ClassSessions.h"
#include "tests/differentials/DifferentialClasses.h"
#include "tests/support/FullClass.h"
#include "tests/support/ProgramFrame.h"

#include <QAbstractButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <iostream>

#include <gtest/gtest.h>

namespace tests::differentials {
namespace {

// Writes the class's 言語と漢字言葉 and saves it.
bool setLanguageMerged(const QString& archive, bool merged) {
    store::XmlTableCursor c;
    if (!c.Open(archive, u"class.xml"_qs) || !c.Select(u"アプリケーション状態"_qs)) {
        return false;
    }
    const bool saved = c.UpdateBool(u"言語と漢字言葉"_qs, merged, u"アプリケーション状態"_qs) && c.Save();
    c.Close();
    store::MyXmlRWApp::ReleaseXML(archive, u"class.xml"_qs);
    return saved;
}

QString flatText(const platform::ui::ControlTemplate& c) {
    QString text = c.text;
    return text.remove(u'\n').remove(u'\r').remove(u' ').remove(u'　');
}

// The kinds of display choice: radio buttons of a kind choose among each other; a check box stands alone.
enum class ChoiceKind { None, Check, Order, Range, Abbreviation, Subject };

bool isLanguageChoice(const platform::ui::ControlTemplate& c) {
    return flatText(c).contains(u"言語"_qs);
}

ChoiceKind kindOf(const platform::ui::ControlTemplate& c) {
    static const QRegularExpression subject(u"^(国語|社会|算数|理科|英語|生活|音楽|図工|家庭|体育)$"_qs);
    static const QRegularExpression shown(
        u"(言語.*まとめる|上に表示|表示する|を表示|^単元ごと得点$|^観点合計$|^到達度$|^評価$|^関・意・態$)"_qs);
    const QString text = flatText(c);
    if (c.kind == u"check"_qs) {
        return subject.match(text).hasMatch() ? ChoiceKind::Subject
               : shown.match(text).hasMatch() ? ChoiceKind::Check
                                              : ChoiceKind::None;
    }
    if (c.kind != u"radio"_qs) {
        return ChoiceKind::None;
    }
    if (text.endsWith(u'順')) {
        return ChoiceKind::Order;
    }
    if (text == u"表示中の児童"_qs || text == u"出席番号で指定"_qs) {
        return ChoiceKind::Range;
    }
    if (text.startsWith(u"省略表示"_qs) || text.startsWith(u"通常表示"_qs)) {
        return ChoiceKind::Abbreviation;
    }
    return ChoiceKind::None;
}

// The display choices of a dialog's template: a check box or radio button that shows the same figures otherwise.
std::vector<platform::ui::ControlTemplate> viewChoices(int templateId) {
    std::vector<platform::ui::ControlTemplate> out;
    if (const std::optional<platform::ui::DialogTemplate> t = platform::ui::DialogTemplate::load(templateId)) {
        for (const platform::ui::ControlTemplate& c : t->controls) {
            if (kindOf(c) != ChoiceKind::None) {
                out.push_back(c);
            }
        }
    }
    return out;
}

QString controlName(const platform::ui::ControlTemplate& c) {
    return u"%1 %2"_qs.arg(c.id).arg(QString(c.text).remove(u'\n'));
}

TEST(InAnotherView, EveryFigureIsTheSameWithLanguageMergedOrApart) {
    FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    QString error;
    const std::optional<QString> archive = MakeReadClass(folder, ClassB(), error);
    ASSERT_TRUE(archive) << error.toStdString();
    // A 評定 that followed the view would show it: a minimum lies between a pupil's two means of 国語.
    const std::optional<LanguageSensitiveGrade> pinned = PinGradeBetweenLanguageViews(*archive);
    ASSERT_TRUE(pinned) << "no pupil's 国語 means part between 言語 apart and merged";
    std::cout << "[ differential ] pupil " << pinned->pupil << " period " << pinned->period << ": apart "
              << pinned->apartMean.toStdString() << ", merged " << pinned->mergedMean.toStdString() << ", minimum "
              << pinned->minimum.toStdString() << "\n";
    SetProgramFolderShownAs(platform::fs::programFolder());
    QTemporaryDir files;
    std::map<bool, Reading> readings;
    for (const bool merged : {false, true}) {
        ASSERT_TRUE(setLanguageMerged(*archive, merged));
        readings[merged] = ReadInAFrameOfItsOwn(*archive, files.path());
        ASSERT_FALSE(HasFailure());
    }
    const Differences differences = CompareByLabels(readings[false], readings[true], {}, true);
    QStringList rows = DifferenceRows(differences, u"言語 apart / merged"_qs);
    int compared = 0;
    for (const auto& [screen, d] : differences) {
        SCOPED_TRACE(testing::Message() << "screen " << screen);
        EXPECT_EQ(d.differing, 0) << d.examples.join(u"\n"_qs).toStdString();
        compared += d.compared;
    }
    EXPECT_GT(compared, 0);
    rows << u"| all | | %1 | | | %2 screens |"_qs.arg(compared).arg(differences.size());
    WriteDifferenceTable(u"in-another-view-language.md"_qs, u"Every screen and file, 言語 apart against merged"_qs,
                         rows);
}

TEST(InAnotherView, EveryFigureIsTheSameUnderEveryDisplayChoiceOfItsScreen) {
    FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    QString error;
    const std::optional<QString> archive = MakeReadClass(folder, ClassB(), error);
    ASSERT_TRUE(archive) << error.toStdString();
    SetProgramFolderShownAs(platform::fs::programFolder());
    QTemporaryDir files;
    QStringList rows;
    int compared = 0;
    int choices = 0;
    std::set<int> swept;
    ReadingOptions options;
    options.files = false;
    options.onScreen = [&](platform::ui::Dialog& screen, const QString& where) {
        const int id = screen.templateId();
        if (!swept.insert(id).second) {
            return;
        }
        Reading before;
        ReadDialog(screen, where, before);
        for (const platform::ui::ControlTemplate& choice : viewChoices(id)) {
            auto* button = screen.itemAs<QAbstractButton>(choice.id);
            if (!button || !button->isEnabled() || !button->isVisible()) {
                continue;
            }
            // The radio button of its kind chosen before, to choose again afterwards; a check box is clicked back.
            int previous = 0;
            const ChoiceKind kind = kindOf(choice);
            if (choice.kind == u"radio"_qs) {
                if (button->isChecked()) {
                    continue;
                }
                for (const platform::ui::ControlTemplate& other : viewChoices(id)) {
                    const auto* chosen = screen.itemAs<QAbstractButton>(other.id);
                    if (other.id != choice.id && kindOf(other) == kind && chosen && chosen->isChecked()) {
                        previous = other.id;
                    }
                }
                if (previous == 0) {
                    continue;
                }
            }
            ++choices;
            PressButton(screen, choice.id);
            SettleEvents();
            Reading after;
            ReadDialog(screen, where, after);
            // The subjects chosen are those a total over them (総合) takes: another total, not the same one shown
            // otherwise.
            const Differences d = CompareByLabels(
                before, after,
                [kind](const QString& key) { return kind == ChoiceKind::Subject && key.contains(u"総合"_qs); },
                isLanguageChoice(choice));
            for (const auto& [s, difference] : d) {
                SCOPED_TRACE(testing::Message() << "screen " << s << " choice " << controlName(choice).toStdString());
                EXPECT_EQ(difference.differing, 0) << difference.examples.join(u"\n"_qs).toStdString();
                compared += difference.compared;
            }
            rows += DifferenceRows(d, controlName(choice));
            if (previous != 0) {
                PressButton(screen, previous);
            } else {
                PressButton(screen, choice.id);
            }
            SettleEvents();
        }
    };
    ReadInAFrameOfItsOwn(*archive, files.path(), options);
    EXPECT_GT(choices, 0);
    EXPECT_GT(compared, 0);
    rows << u"| all | %1 choices | %2 | | | %3 screens |"_qs.arg(choices).arg(compared).arg(swept.size());
    WriteDifferenceTable(u"in-another-view-choices.md"_qs, u"Every screen under each of its display choices"_qs, rows);
}

}  // namespace
}  // namespace tests::differentials
