// What the grid draws: backgrounds, text, check boxes, buttons, lists, merged areas, the focus frame and the
// grey outside. Each test's picture is kept for a look.
#include "controls/CExEdit.h"
#include "platform/paint/DrawnTexts.h"
#include "tests/controls/grid/GridTestSupport.h"
#include "tests/support/TestOutput.h"

#include <QImage>
#include <QInputMethodEvent>

#include <gtest/gtest.h>

using namespace gridtests;

namespace {

constexpr int kWideColumn = 90;

QColor colourOf(ColorRef colour) {
    return platform::paint::toQColor(colour);
}

// A class list with a cell of every kind.
struct Showcase : GridInWindow {
    Showcase() : GridInWindow(kGridBanded | kGridMultiSelect) {
        window.resize(620, 260);
        grid->setGeometry(0, 0, 620, 260);
        grid->DefineColumn(u"番"_qs, 0, 30, GridCellType::Text, kCellSelectable | kCellCentred | kCellVCentred);
        grid->DefineColumn(u"氏名"_qs, 1, kWideColumn, GridCellType::Text, kCellSelectable | kCellVCentred);
        grid->DefineColumn(u"点"_qs, 2, 50, GridCellType::Text,
                           kCellSelectable | kCellDigits | kCellRight | kCellVCentred);
        grid->DefineColumn(u"所見"_qs, 3, 120, GridCellType::Text,
                           kCellSelectable | kCellMultiLine | kCellCounter | kCellLinesAtTopMargin);
        grid->DefineColumn(u"提出"_qs, 4, 40, GridCellType::CheckBox, kCellSelectable);
        grid->DefineColumn(u"評価"_qs, 5, 60, GridCellType::List, kCellSelectable | kCellCentred | kCellVCentred);
        grid->DefineColumn(u"詳細"_qs, 6, 60, GridCellType::Button, kCellSelectable);
        const QStringList names{u"青木 花子"_qs, u"井上 翔太"_qs, u"上田 美咲"_qs, u"江藤 大輝"_qs, u"小川 結衣"_qs};
        const QStringList scores{u"85"_qs, u"100"_qs, u"7"_qs, {}, u"64"_qs};
        const QStringList checks{u"11"_qs, u"01"_qs, u"10"_qs, u"00"_qs, u"11"_qs};
        const QStringList marks{u"◎"_qs, u"○"_qs, u"△"_qs, u"○"_qs, {}};
        for (int row = 0; row < names.size(); ++row) {
            const int height = 2 * kRowHeight;
            grid->AddCell(u"番"_qs, kAppendPosition, height, QString::number(row + 1));
            grid->AddCell(u"氏名"_qs, kAppendPosition, height, names[row]);
            grid->AddCell(u"点"_qs, kAppendPosition, height, scores[row]);
            grid->AddCell(u"所見"_qs, kAppendPosition, height, row == 0 ? u"よく頑張りました。\r\n次も"_qs : QString());
            grid->AddCell(u"提出"_qs, kAppendPosition, height, checks[row]);
            grid->AddCell(u"評価"_qs, kAppendPosition, height, marks[row], u"◎;○;△"_qs);
            grid->AddCell(u"詳細"_qs, kAppendPosition, height, {});
        }
        grid->GetCell(3, 0)->counterLimit = 20;
        grid->SetCellFlags(u"点"_qs, 3, kCellDisabled, kFlagsAdd);
        grid->SetCellColors(1, 4, 0xC0E0FF, kDefaultColor);
        grid->SetCellFlags(u"詳細"_qs, 2, kCellDisabled, kFlagsAdd);
        grid->MergeCellsDown(grid->GetCell(5, 3), 2);
        grid->Refresh(1);
    }
    QImage picture() {
        const QImage image = grid->grab().toImage();
        const char* test = testing::UnitTest::GetInstance()->current_test_info()->name();
        image.save(tests::testOutputFolder(u"GridPaint"_qs) + u'/' + QString::fromLatin1(test) + u".png"_qs);
        return image;
    }
    // A point inside a cell clear of its text.
    QPoint inside(int column, int row) const { return grid->GetCellOrigin(cell(column, row)) + QPoint(2, 2); }
};

// The counters the grid draws beside its open editor as it paints now.
QStringList counterShown(Showcase& s) {
    struct Painted : platform::paint::DrawnTextObserver {
        QStringList texts;
        platform::paint::DrawnTextObserver* before = platform::paint::installDrawnTextObserver(this);
        ~Painted() { platform::paint::installDrawnTextObserver(before); }
        void TextDrawn(const platform::paint::DrawnText& t) override { texts << t.text; }
    };
    Painted painted;
    s.grid->repaint();
    return painted.texts.filter(QString::fromUtf16(kCounterUnit));
}

}  // namespace

TEST(GridPaint, BandsSelectionOwnColoursDisabledCellsAndTheOutside) {
    Showcase s;
    s.showActive();
    s.makeCurrent(1, 2);
    s.grid->SelectCell(s.cell(2, 2));
    const QImage image = s.picture();
    const auto at = [&](QPoint p) { return image.pixelColor(p); };
    EXPECT_EQ(at(s.inside(3, 1) + QPoint(0, kRowHeight)), colourOf(kBandColor2)) << "odd rows in the second band";
    EXPECT_EQ(at(s.inside(3, 2) + QPoint(0, kRowHeight)), colourOf(kBandColor1)) << "even rows in the first";
    EXPECT_EQ(at(s.inside(2, 2)), colourOf(kSelectionColor));
    EXPECT_EQ(at(s.inside(1, 4)), colourOf(0xC0E0FF)) << "a cell's own background";
    EXPECT_EQ(at(s.inside(2, 3)), QApplication::palette().color(QPalette::Window)) << "disabled";
    EXPECT_EQ(at(s.grid->GetCellOrigin(s.cell(1, 2))), colourOf(kBorderColor)) << "the grey border";
    const QPoint beyond(s.grid->contentSize().width() + 5, 5);
    EXPECT_EQ(at(beyond), colourOf(kOutsideColor)) << "right of the last column";
    // The current cell's frame shows in the inverse of its background while the grid has the focus.
    EXPECT_EQ(at(s.grid->GetCellOrigin(s.cell(1, 2)) + QPoint(1, 1)), colourOf(kWhite - kSelectionColor));
    s.grid->clearFocus();
    const QImage unfocused = s.grid->grab().toImage();
    EXPECT_EQ(unfocused.pixelColor(s.grid->GetCellOrigin(s.cell(1, 2)) + QPoint(1, 1)), colourOf(kSelectionColor));
}

TEST(GridPaint, TextIsDrawnWhereItsFlagsPutIt) {
    Showcase s;
    const QImage image = s.picture();
    // The score is right-aligned: ink in the right half of the cell, none in the left.
    const auto inkIn = [&](QRect area) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (image.pixelColor(x, y).lightness() < 100) {
                    return true;
                }
            }
        }
        return false;
    };
    const QPoint score = s.grid->GetCellOrigin(s.cell(2, 0));
    EXPECT_TRUE(inkIn(QRect(score + QPoint(25, 5), QSize(24, 30))));
    EXPECT_FALSE(inkIn(QRect(score + QPoint(2, 5), QSize(18, 30))));
    // An empty score shows nothing; the merged list area shows one value over two rows.
    EXPECT_FALSE(inkIn(QRect(s.grid->GetCellOrigin(s.cell(2, 3)) + QPoint(2, 5), QSize(45, 30))));
    const QPoint merged = s.grid->GetCellOrigin(s.cell(5, 3));
    EXPECT_FALSE(inkIn(QRect(merged + QPoint(34, 2 * kRowHeight - 3), QSize(20, 6)))) << "no border inside the area";
    EXPECT_TRUE(inkIn(QRect(merged + QPoint(2, 2 * kRowHeight - 8), QSize(30, 16)))) << "the value in its middle";
}

TEST(GridPaint, ASingleLineGivesUpTheAirBetweenItsCharactersBeforeItBreaks) {
    // The viewpoint column of the standard opinion sentences: 65 pixels, rows 42 high, left-aligned and centred
    // vertically. A name that fits with its 3 pixels of air keeps them; one that does not keeps its one line.
    constexpr int kViewpointWidth = 65;
    constexpr int kViewpointRow = 42;
    constexpr int kViewpointFlags = kCellLocked | kCellSelectable | kCellLinesAtLeftMargin | kCellVCentred;
    struct Case {
        QString name;
        bool spaced;  // drawn with the full 3 pixels between characters
    };
    const Case cases[] = {{u"関意態"_qs, true}, {u"話す・聞く"_qs, false}, {u"知識・技能"_qs, false}};
    GridInWindow g;
    g.grid->DefineColumn(u"観点"_qs, 0, kViewpointWidth, GridCellType::Text, kViewpointFlags);
    for (const Case& c : cases) {
        g.grid->AddCell(u"観点"_qs, kAppendPosition, kViewpointRow, c.name);
    }
    g.grid->Refresh(1);
    const QImage image = g.grid->grab().toImage();
    image.save(tests::testOutputFolder(u"GridPaint"_qs) + u"/viewpoint-names.png"_qs);
    const QFontMetrics metrics(g.grid->font());
    for (size_t row = 0; row < std::size(cases); ++row) {
        const Case& c = cases[row];
        const QPoint origin = g.grid->GetCellOrigin(g.cell(0, static_cast<int>(row)));
        QRect ink;
        for (int y = origin.y() + 2; y < origin.y() + kViewpointRow - 1; ++y) {
            for (int x = origin.x() + 2; x < origin.x() + kViewpointWidth - 1; ++x) {
                if (image.pixelColor(x, y).lightness() < 100) {
                    ink |= QRect(x, y, 1, 1);
                }
            }
        }
        ASSERT_FALSE(ink.isEmpty()) << c.name.toStdString();
        EXPECT_LE(ink.height(), metrics.height()) << c.name.toStdString() << ": on one line";
        const int plain = metrics.horizontalAdvance(c.name);
        if (c.spaced) {
            EXPECT_GE(ink.width(), plain + 2 * 3 - 2) << c.name.toStdString() << ": with its air";
        }
    }
}

TEST(GridPaint, TheEditorSitsOverItsCellWithItsCounter) {
    Showcase s;
    s.grid->setLiveText(true);
    s.showActive();
    s.makeCurrent(3, 0);
    QApplication::processEvents();
    pressKey(Qt::Key_F2);
    ASSERT_EQ(s.grid->editedCell(), s.cell(3, 0));
    const QRect cell(s.grid->GetCellOrigin(s.cell(3, 0)), QSize(120, 2 * kRowHeight));
    EXPECT_EQ(s.grid->editor()->geometry(), cell.adjusted(1, 1, 0, 0));
    typeText(u"あ"_qs);
    EXPECT_EQ(s.grid->liveEditorText(), u"よく頑張りました。\n次もあ"_qs);
    s.picture();
    pressKey(Qt::Key_Escape);
}

// The counter box beside an open editor counts what the editor holds as the teacher writes, whether the screen
// asked for the editor's text after each key or not, and whether the text came from a key or from the input method.
TEST(GridPaint, TheCounterBoxCountsWhatTheEditorHoldsAsItIsWritten) {
    for (const bool liveText : {false, true}) {
        SCOPED_TRACE(liveText);
        Showcase s;
        s.grid->setLiveText(liveText);
        s.showActive();
        s.makeCurrent(3, 0);
        QApplication::processEvents();
        pressKey(Qt::Key_F2);
        ASSERT_EQ(s.grid->editedCell(), s.cell(3, 0));
        // "よく頑張りました。" and "次も": 11 characters, the line break not counted.
        EXPECT_EQ(counterShown(s), QStringList{u"11/20文字"_qs});
        typeText(u"あい"_qs);
        EXPECT_EQ(counterShown(s), QStringList{u"13/20文字"_qs});
        QInputMethodEvent composed;
        composed.setCommitString(u"頑張ろう"_qs);
        QApplication::sendEvent(s.grid->editor(), &composed);
        EXPECT_EQ(counterShown(s), QStringList{u"17/20文字"_qs});
        pressKey(Qt::Key_Escape);
    }
}

// The counters count characters as the teacher sees them: 𠮷 is one, the line break none.
TEST(GridPaint, TheCounterCountsACharacterOfTwoUnitsOnce) {
    Showcase s;
    s.cell(3, 1)->text = u"𠮷田\r\nさん"_qs;
    s.cell(3, 1)->counterLimit = 3;
    s.showActive();
    s.makeCurrent(3, 1);
    QApplication::processEvents();
    pressKey(Qt::Key_F2);
    ASSERT_EQ(s.grid->editedCell(), s.cell(3, 1));
    EXPECT_EQ(counterShown(s), QStringList{u"4/3文字"_qs});
    pressKey(Qt::Key_Escape);
}
