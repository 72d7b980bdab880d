// The walk's dialogs: those a screen's command opens over it. Each is opened by its command on the screen made
// anew, typed into and left by each of its ways; what was typed then stands in the archive, in the dialog still
// open, or on the screen with leaving asking, unless the teacher gave it up (いいえ, キャンセル).

#include "app/CMainFrame.h"
#include "app/CMenuPage.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "store/StoreFaults.h"
#include "tests/screens/ArchiveTexts.h"
#include "tests/screens/EditWalk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <functional>
#include <optional>

namespace tests {

namespace {

// Picks out of what waysOut lists the ways that act on a dialog itself; readModal drops the rest,
// so no case is made from them.
bool leavesTheDialog(const WayOut& way) {
    return way.kind == WayKind::Command || way.kind == WayKind::Switch || way.kind == WayKind::WindowClose ||
           way.kind == WayKind::AltF4 || way.kind == WayKind::Escape;
}

}  // namespace

// Compares whole captions, so a longer caption that merely contains キャンセル does not count. A click
// carries the bare caption as its name, a key press on a button the form ボタン「キャンセル」, hence the two
// comparisons.
bool givesUp(const WayOut& way) {
    for (const QString& caption : {u"キャンセル"_qs, u"取消"_qs, u"取り消し"_qs}) {
        // Enter on the button presses it as a click does.
        if ((way.kind == WayKind::Command && way.name == caption) ||
            (pressesAButton(way) && way.name == u"ボタン「"_qs + caption + u"」"_qs)) {
            return true;
        }
    }
    return false;
}

// Runs `inside` while the dialog is up, by leaving a handler in m_inModal before the opener is
// pressed. False means that the handler never ran: either the screen or the dialog did not open,
// and `screenShown` lets the caller tell which.
bool EditWalk::withModal(const ModalRoute& modal, const std::function<int(platform::ui::Dialog&)>& inside,
                         QPointer<platform::ui::Dialog>* screenShown) {
    platform::ui::Dialog* screen = open(modal.screen);
    if (screenShown) {
        *screenShown = screen;
    }
    if (!screen) {
        return false;
    }
    bool opened = false;
    m_modalTemplate = modal.templateId;
    m_inModal = [&](platform::ui::Dialog& dialog) {
        opened = true;
        dialog.show();
        // Key presses are sent to QApplication::focusWidget(), which belongs to the active window;
        // without this they could miss the dialog.
        QApplication::setActiveWindow(&dialog);
        m_fixture.settle();
        return inside(dialog);
    };
    m_prompts.clear();
    // Holds for questions raised while the dialog is being opened; `inside` sets its own answer
    // before it takes a way out.
    m_prompts.setAnswer(WalkAnswer::No);
    takeOpener(*screen, modal);
    m_fixture.settle();
    // The handler refers to locals of this call and to `inside`, so it must be gone before the
    // return.
    m_inModal = {};
    return opened;
}

// Keeps one route for each template: when two commands open the same dialog, the first one noted
// stands for both.
void EditWalk::noteModal(const ModalRoute& modal) {
    const bool known = std::any_of(m_modalsOpened.begin(), m_modalsOpened.end(),
                                   [&](const ModalRoute& m) { return m.templateId == modal.templateId; });
    if (!known) {
        m_modalsOpened.push_back(modal);
    }
}

// With `onPage` the opener sits on the menu page around the screen, not on the screen itself. If
// that page or button is absent or disabled nothing is pressed, and withModal then reports that no
// dialog opened.
void EditWalk::takeOpener(platform::ui::Dialog& screen, const ModalRoute& modal) {
    if (!modal.onPage) {
        take(screen, modal.opener);
        return;
    }
    auto* page = dynamic_cast<app::CMenuPage*>(screen.parentWidget());
    auto* button = page ? page->itemAs<QAbstractButton>(modal.opener.controlId) : nullptr;
    if (button && button->isEnabled()) {
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

void EditWalk::findDialogs(const ScreenRoute& route, const std::vector<WayOut>& ways) {
    for (const WayOut& way : ways) {
        // Each command gets the screen opened again by takeAlone. Once that fails the loop ends,
        // as the remaining commands need the same route.
        if (way.kind == WayKind::Command && !takeAlone(route, way)) {
            return;
        }
    }
}

// The result tells only whether the screen opened, not whether the command had any effect.
bool EditWalk::takeAlone(const ScreenRoute& route, const WayOut& way) {
    platform::ui::Dialog* screen = open(route);
    if (!screen) {
        return false;
    }
    const WalkCase c{route, {}, WayIn::Keys, way, WalkAnswer::Cancel};
    m_prompts.clear();
    m_prompts.setAnswer(WalkAnswer::Cancel);
    // The line a list is set to, as the switch picks it.
    const auto* list = qobject_cast<const QComboBox*>(find(*screen, way));
    const int line = !list                                      ? -1
                     : list->currentIndex() + 1 < list->count() ? list->currentIndex() + 1
                                                                : list->currentIndex() - 1;
    const QString lineText = list && line >= 0 ? list->itemText(line) : QString();
    // Points at a local, so it is set back to null as soon as the command has settled.
    m_taking = &c;
    take(*screen, way);
    m_fixture.settle();
    m_taking = nullptr;
    noteShownInPlace(route, way, line, lineText);
    closeStrayWindows();
    return true;
}

void EditWalk::takeInDialog(platform::ui::Dialog& dialog, const WayOut& way) {
    switch (way.kind) {
        case WayKind::WindowClose:
            closeAsTheWindowSystemDoes(&dialog);
            return;
        case WayKind::AltF4:
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, Qt::Key_F4,
                            Qt::AltModifier);
            // A key event made by QTest reaches only the widgets, not the window system, so the
            // close that Alt+F4 brings is delivered separately.
            closeAsTheWindowSystemDoes(&dialog);
            return;
        default:
            take(dialog, way);
    }
}

// `targets` is replaced but `ways` is added to, so pass an empty list for one dialog's ways alone.
// If the dialog does not open, both stay as they were.
bool EditWalk::readModal(const ModalRoute& modal, std::vector<EditTarget>& targets, std::vector<WayOut>& ways) {
    const bool opened = withModal(modal, [&](platform::ui::Dialog& dialog) {
        targets = editTargets(dialog);
        for (const WayOut& way : waysOut(dialog)) {
            if (leavesTheDialog(way)) {
                ways.push_back(way);
            }
        }
        dialog.hide();
        return platform::ui::IDCANCEL;
    });
    closeStrayWindows();
    return opened;
}

bool EditWalk::inModal(const ModalRoute& modal, const std::function<void(platform::ui::Dialog&)>& inside) {
    const bool opened = withModal(modal, [&](platform::ui::Dialog& dialog) {
        inside(dialog);
        dialog.hide();
        return platform::ui::IDCANCEL;
    });
    closeStrayWindows();
    return opened;
}

// Takes the same way on a dialog opened afresh with nothing typed, so that a change in the field
// can only come from the button. A way that closes the dialog yields false.
bool EditWalk::commandWritesTheField(const ModalCase& c, const QString& written) {
    bool writes = false;
    withModal(c.modal, [&](platform::ui::Dialog& dialog) {
        const QString before = shownValue(dialog, c.target);
        m_prompts.setAnswer(WalkAnswer::Yes);
        takeInDialog(dialog, c.way);
        m_fixture.settle();
        // A field that already held what the button writes (saved by an earlier case) shows no change.
        const QString now = shownValue(dialog, c.target);
        writes = dialog.isVisible() && (now != before || now == written);
        dialog.hide();
        return platform::ui::IDCANCEL;
    });
    closeStrayWindows();
    return writes;
}

// Takes one case and then sorts what is left by the first test that fits, so the order of the
// tests below matters. `reached` becomes true only where the typed value was found in the archive.
WalkVerdict EditWalk::runModal(const ModalCase& c, bool& reached) {
    WalkVerdict verdict;
    reached = false;
    QPointer<platform::ui::Dialog> screen;
    bool stillOpen = false;
    bool shownInDialog = false;
    QString value;
    QString after;
    QStringList selectedAtTyping;
    QStringList selectedAfter;
    bool usable = true;
    QString missing;
    std::optional<ArchiveTexts> had;
    std::optional<store::ScopedStoreFault> failing;
    const bool opened = withModal(
        c.modal,
        [&](platform::ui::Dialog& dialog) {
            value = type(dialog, c.target, c.in);
            if (value.isEmpty()) {
                dialog.hide();
                return platform::ui::IDCANCEL;
            }
            selectedAtTyping = selectionOf(dialog, dialog);
            // Read after the typing and before the way out, so that a gain found later is owed to
            // what followed the typing.
            had = ArchiveTexts::read(m_fixture.archive);
            m_prompts.clear();
            m_prompts.setAnswer(c.answer);
            if (c.answer == WalkAnswer::FailedSave) {
                // Set up only now, so that opening the dialog and typing run without the fault; it
                // outlives the dialog, covering what the opener does once the dialog has closed.
                failing.emplace(
                    [](const store::StoreWriteCall& call) { return call.write == store::StoreWrite::Save; });
            }
            takeInDialog(dialog, c.way);
            m_fixture.settle();
            // The dialog still there to click, or the program under it.
            usable = !isKeyWay(c.way.kind) || (dialog.isVisible() ? dialog.isEnabled() : programUsable(missing));
            if (dialog.isVisible()) {
                stillOpen = true;
                shownInDialog = showsValue(dialog, c.target, value);
                after = shownValue(dialog, c.target);
                selectedAfter = selectionOf(dialog, dialog);
                // Everything about the field is read before this, because hiding is the walk's own
                // doing and not an effect of the way.
                dialog.hide();
                return platform::ui::IDCANCEL;
            }
            // A dialog that closed itself passes on its own result rather than IDCANCEL, so an
            // accepted dialog is not turned into a cancelled one.
            return dialog.result();
        },
        &screen);
    // Must come before the later steps that save for real, such as leaving the screen with はい.
    failing.reset();
    closeStrayWindows();

    if (!opened) {
        verdict.text = screen ? u"ダイアログが開かない"_qs : u"画面が開けない"_qs;
        return verdict;
    }
    if (value.isEmpty()) {
        verdict.pass = true;
        verdict.text = u"入力を受け付けない"_qs;
        return verdict;
    }
    // Copied here because both commandWritesTheField and the leaving step below clear m_prompts.
    const QStringList asked = m_prompts.questions();
    verdict.asked = !asked.isEmpty();
    const QString question = asked.isEmpty() ? QString() : u" 「"_qs + asked.front().simplified() + u"」"_qs;
    if (!usable) {
        verdict.text = u"何も表示されず操作できない: "_qs + missing + question;
        return verdict;
    }
    // Comes before the tests on the open dialog: a saved value counts as saved even if the field
    // still shows it.
    if (had && ArchiveTexts::read(m_fixture.archive).gained(*had, value)) {
        reached = true;
        verdict.pass = true;
        verdict.text = u"書庫に保存"_qs + question;
        return verdict;
    }
    const bool content = c.target.kind == EditKind::TextEdit || c.target.kind == EditKind::GridCell;
    // The text is still in the field, but the selection moved after typing, so it now stands under
    // another entry. This has to precede the next test, which would pass it as simply kept.
    if (stillOpen && shownInDialog && content && selectedAfter != selectedAtTyping) {
        verdict.text = u"別の児童・単元の欄に残った"_qs + question + u" (入力「%1」)"_qs.arg(value);
        return verdict;
    }
    if (stillOpen && shownInDialog) {
        verdict.pass = true;
        verdict.text = u"ダイアログに残る"_qs + question;
        return verdict;
    }
    if (c.answer == WalkAnswer::No && verdict.asked) {
        verdict.pass = true;
        verdict.text = u"尋ねて、いいえで破棄"_qs + question;
        return verdict;
    }
    if (c.answer != WalkAnswer::No && std::any_of(asked.begin(), asked.end(), [](const QString& q) {
            return q.contains(u"戻します"_qs) || q.contains(u"破棄"_qs);
        })) {
        verdict.pass = true;
        verdict.text = u"戻すかを尋ね、はいで戻した"_qs + question;
        return verdict;
    }
    // The replay stands last in the condition because it opens the screen and dialog again, which
    // is needed only if the button left something other than the typed value.
    if (stillOpen && (c.way.kind == WayKind::Command || pressesAButton(c.way)) && after != value &&
        commandWritesTheField(c, after)) {
        verdict.pass = true;
        verdict.text = u"ボタンが欄に書き込んだ「"_qs + after.left(20) + u"」"_qs + question;
        return verdict;
    }
    // Esc is the dialog's キャンセル wherever the keyboard is.
    if (givesUp(c.way) || (c.canCancel && (c.way.kind == WayKind::WindowClose || c.way.kind == WayKind::AltF4 ||
                                           c.way.kind == WayKind::Escape || c.way.kind == WayKind::KeyEscape))) {
        verdict.pass = true;
        verdict.text = u"キャンセルで破棄"_qs + question;
        return verdict;
    }
    // Back on the screen: what the dialog handed it is still held when leaving asks and はい saves it.
    if (screen && frame() && frame()->IsClassOpen() && shownScreen() == screen) {
        m_prompts.clear();
        m_prompts.setAnswer(WalkAnswer::Yes);
        clickOtherBand();
        m_fixture.settle();
        // Both are required: leaving must ask, and the archive must then hold more of the value
        // than before the way out. A save without a question does not pass here.
        if (!m_prompts.questions().isEmpty() && had && ArchiveTexts::read(m_fixture.archive).gained(*had, value)) {
            reached = true;
            verdict.pass = true;
            verdict.text = u"画面に渡り、離れると尋ね、はいで保存"_qs + question;
            return verdict;
        }
    }
    verdict.text = u"失われた(書庫にも画面にもダイアログにもない)"_qs + question + u" (入力「%1」)"_qs.arg(value);
    return verdict;
}

}  // namespace tests
