/*
 * Drives the push, check box and image buttons with simulated mouse and keyboard input, and checks
 * what their parent, the status bar and the screen receive. Most button tests go through Attached,
 * whose dialog logs the click message and the command in the order they arrive. The hint test also
 * sets a process-wide hint lookup and main window, and resets both at its end. The last test draws
 * each kind of button in each state onto one sheet and compares the themed ones with the normal
 * look.
 */
#include "controls/CExButton.h"
#include "controls/CExImageButton.h"
#include "controls/CExStatusBar.h"
#include "controls/ControlHints.h"
#include "platform/ui/AppMessageBox.h"
#include "tests/controls/ControlRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestOutput.h"

#include <QApplication>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace controls;
using platform::paint::rgb;

namespace {

constexpr int kId = 5008;

// A shown dialog whose template button has been replaced by a CExButton. The button is declared
// after the dialog and so is destroyed first: a Qt parent deletes the children it still has, and
// this one is not on the heap.
struct Attached {
    tests::ControlRecorder dialog;
    CExButton button;

    explicit Attached(ButtonKind kind = ButtonKind::Push) {
        // The text is set on the template's button, before the replacement, so a test can see it
        // carried over.
        dialog.placeTemplateControl<QPushButton>(kId)->setText(u"保存"_qs);
        button.SetKind(kind);
        button.SubclassDlgItem(kId, &dialog);
        dialog.show();
    }
};

}  // namespace

TEST(CExButton, TakesTheTemplateControlsPlace) {
    Attached a;
    EXPECT_EQ(a.dialog.item(kId), &a.button);
    EXPECT_EQ(a.button.text(), u"保存"_qs);
    EXPECT_EQ(a.button.geometry(), QRect(10, 10, 100, 30));
    EXPECT_EQ(a.dialog.findChildren<QPushButton*>().size(), 0) << "the template's button is gone";
    // The dialog has no control with id 1, so there is nothing to replace and the call reports
    // failure.
    EXPECT_FALSE(CExButton().SubclassDlgItem(1, &a.dialog));
}

TEST(CExButton, ClickMessagePrecedesTheCommand) {
    Attached push;
    QTest::mouseClick(&push.button, Qt::LeftButton);
    EXPECT_EQ(push.dialog.log, QStringList({u"clicked message (checked 0)"_qs, u"command 5008 0"_qs}));

    Attached check(ButtonKind::CheckBox);
    QTest::mouseClick(&check.button, Qt::LeftButton);
    // The parent hears of the click while the check box still has its old state.
    EXPECT_EQ(check.dialog.log, QStringList({u"clicked message (checked 0)"_qs, u"command 5008 0"_qs}));
    EXPECT_TRUE(check.button.GetCheck());
}

TEST(CExButton, EnterAndSpaceClickOnceEvenBesideADefaultButton) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        Attached a;
        auto* other = new QPushButton(u"OK"_qs, &a.dialog);
        // A default button competes for Enter, so its clicks are counted to show that the focused
        // button keeps the key to itself.
        other->setDefault(true);
        int otherClicks = 0;
        QObject::connect(other, &QPushButton::clicked, [&] { ++otherClicks; });
        a.button.setFocus();
        QTest::keyClick(&a.button, key);
        EXPECT_EQ(a.dialog.log.count(u"command 5008 0"_qs), 1) << key;
        EXPECT_EQ(otherClicks, 0) << key;
    }
}

TEST(CExButton, ADoubleClickIsTwoClicks) {
    Attached check(ButtonKind::CheckBox);
    // The window system sends press, release, double click, release.
    QTest::mouseClick(&check.button, Qt::LeftButton);
    QTest::mouseDClick(&check.button, Qt::LeftButton);
    // The double click event is only the second press; this release completes the second click.
    // The box goes on with the first click and off with the second.
    QTest::mouseRelease(&check.button, Qt::LeftButton);
    EXPECT_EQ(check.dialog.log.count(u"command 5008 0"_qs), 2);
    EXPECT_FALSE(check.button.GetCheck()) << "toggled twice";
}

TEST(CExButton, AReleaseOutsideSendsOnlyTheClickMessage) {
    Attached a;
    QTest::mousePress(&a.button, Qt::LeftButton);
    // The point (500, 500) lies far outside the 100 by 30 button, so the press is abandoned and no
    // command follows.
    QTest::mouseRelease(&a.button, Qt::LeftButton, {}, QPoint(500, 500));
    EXPECT_EQ(a.dialog.log, QStringList({u"clicked message (checked 0)"_qs}));
}

TEST(CExButton, HintShowsInTheStatusBarWhileTheMouseIsOver) {
    setHintLookup([](int id) { return id == kId ? u"データを保存します。"_qs : QString(); });
    QMainWindow window;
    auto* bar = new CExStatusBar(&window);
    const int indicators[] = {ID_SEPARATOR, 150};
    bar->SetIndicators(indicators);
    window.setStatusBar(bar);
    platform::ui::setMainWindow(&window);
    {
        Attached a;
        EXPECT_EQ(a.button.hint(), u"データを保存します。"_qs);
        QTest::mouseMove(&a.button, QPoint(5, 5));
        EXPECT_EQ(bar->GetPaneText(0), u"データを保存します。"_qs);
        EXPECT_TRUE(a.button.isHovered());
        // The leave event is sent by hand, as the simulated mouse never moves off the button.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&a.button, &leave);
        EXPECT_EQ(bar->GetPaneText(0), QString());
        EXPECT_FALSE(a.button.isHovered());

        // The window closes under the mouse: no leave comes, and the hint goes all the same.
        QTest::mouseMove(&a.button, QPoint(6, 6));
        // The hint must be showing here, or the empty pane after hiding would prove nothing.
        ASSERT_EQ(bar->GetPaneText(0), u"データを保存します。"_qs);
        a.dialog.hide();
        EXPECT_EQ(bar->GetPaneText(0), QString());
        EXPECT_FALSE(a.button.isHovered());
    }
    {
        // What was written after the hint stays.
        Attached a;
        QTest::mouseMove(&a.button, QPoint(5, 5));
        // The pane no longer holds the hint, so hiding the dialog must not blank it.
        bar->SetPaneText(0, u"保存中です..."_qs);
        a.dialog.hide();
        EXPECT_EQ(bar->GetPaneText(0), u"保存中です..."_qs);
    }
    // The window is a local of this test, so the global pointer to it is dropped before it is
    // destroyed.
    platform::ui::setMainWindow(nullptr);
    setHintLookup({});
}

TEST(CExButton, ChangedFaceOutlinesInItsBrightenedColour) {
    const struct {
        ColorRef face;
        ColorRef outline;
    } cases[] = {
        {rgb(0x20, 0x80, 0x40), rgb(0x40, 0xFF, 0x80)},
        {rgb(0, 0x7F, 0xFF), rgb(0, 0xFE, 0xFF)},
        {rgb(0xFF, 0xFF, 0xFF), rgb(0xFF, 0xFF, 0xFF)},
    };
    // Each channel is doubled and capped at 0xFF: 0x20 gives 0x40, 0x80 would give 0x100 and stops
    // at 0xFF, and 0x7F gives 0xFE.
    for (const auto& c : cases) {
        EXPECT_EQ(BrightenedColour(c.face), c.outline) << std::hex << c.face;
    }
}

TEST(CExImageButton, PicturePerStateFallingBackToNormal) {
    CExImageButton undo;
    undo.SetPictures({.normal = 10177, .disabled = 10178, .pressed = 10179});
    undo.resize(32, 32);
    undo.show();
    EXPECT_EQ(undo.CurrentPictureId(), 10177);
    QTest::mousePress(&undo, Qt::LeftButton);
    EXPECT_EQ(undo.CurrentPictureId(), 10179);
    QTest::mouseRelease(&undo, Qt::LeftButton);
    EXPECT_EQ(undo.CurrentPictureId(), 10177);
    undo.setEnabled(false);
    EXPECT_EQ(undo.CurrentPictureId(), 10178);

    CExImageButton plain;
    // Only the normal picture is named, so the disabled button has none of its own and shows
    // 10174.
    plain.SetPictures({.normal = 10174});
    plain.setEnabled(false);
    EXPECT_EQ(plain.CurrentPictureId(), 10174);
    const QImage shot = plain.grab().toImage();
    // The centre of the button is compared with its corner, which would match if only the
    // background were painted.
    EXPECT_NE(shot.pixelColor(16, 16), shot.pixelColor(0, 0)) << "the picture is drawn";
}

// Pictures of the buttons in every state, themed and flat, saved for a look.
TEST(CExButton, PicturesOfEveryState) {
    struct State {
        const char* name;
        std::function<void(CExButton&)> set;
    };
    const State states[] = {
        {"normal", [](CExButton&) {}},
        {"hover", [](CExButton& b) { QTest::mouseMove(&b, QPoint(5, 5)); }},
        {"pressed", [](CExButton& b) { QTest::mousePress(&b, Qt::LeftButton); }},
        {"checked", [](CExButton& b) { b.SetCheck(true); }},
        {"focused",
         [](CExButton& b) {
             // A widget has the keyboard focus only while its window is the active one, so the
             // window is activated first.
             QApplication::setActiveWindow(b.window());
             b.setFocus();
         }},
        {"disabled", [](CExButton& b) { b.setEnabled(false); }},
    };
    QImage sheet(6 * 110 + 10, 4 * 50 + 10, QImage::Format_RGB32);
    sheet.fill(QColor(0xF0, 0xF0, 0xE0));
    QPainter painter(&sheet);
    std::vector<QImage> themed;
    // Row 0 is themed, row 1 flat, row 2 flat with its own face and text colours, and row 3 an
    // image button.
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 6; ++col) {
            QWidget host;
            host.resize(110, 50);
            // Declared after its host, so the button is deleted first and takes itself off the
            // host's children; the other order would delete it twice.
            std::unique_ptr<CExButton> button;
            if (row == 3) {
                auto image = std::make_unique<CExImageButton>(&host);
                image->SetPictures({.normal = 10177, .disabled = 10178, .pressed = 10179});
                image->SetBackgroundColor(rgb(0xF0, 0xF0, 0xE0));
                image->setGeometry(40, 9, 32, 32);
                button = std::move(image);
            } else {
                button = std::make_unique<CExButton>(&host);
                button->setGeometry(5, 5, 100, 40);
                button->setText(u"保存"_qs);
                button->SetThemed(row != 1);
                button->SetHoverColor(rgb(0xFF, 0xD8, 0x9B));
                if (row == 2) {
                    button->SetThemed(false);
                    button->SetFaceColor(rgb(0x20, 0x80, 0x40));
                    button->SetTextColor(rgb(0xFF, 0xFF, 0xFF));
                    button->SetPressedTextColor(rgb(0xFF, 0xFF, 0xFF));
                }
            }
            host.show();
            // The state is applied once the host is shown, since hover and focus need a visible
            // widget.
            states[col].set(*button);
            const QImage shot = button->grab().toImage();
            // Cells are 110 by 50 with a margin of 10. The small image buttons move 35 further
            // right to sit near the middle: row 3, column 2 lands at x 10 + 220 + 35 = 265, y 160.
            painter.drawImage(10 + col * 110 + (row == 3 ? 35 : 0), 10 + row * 50, shot);
            if (row == 0) {
                themed.push_back(shot);
            }
        }
    }
    painter.end();
    sheet.save(tests::testOutputFolder(u"CExButton"_qs) + u"/buttons.png"_qs);
    // Entry 0 is the normal look the others are held against, so the loop starts at 1. Only row 0
    // was collected, which makes the index the state's column.
    for (size_t i = 1; i < themed.size(); ++i) {
        EXPECT_NE(themed[i], themed[0]) << states[i].name << " looks like normal";
    }
}
