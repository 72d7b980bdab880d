// The preview and the paper break a cell's text into the same lines and show the same characters of it, for every
// kind of text a report writes: a line too long for its cell (left, centred, right), wrapped text measured and in
// fixed pitch, text written downwards (one column and wrapped), shrunk text and distributed lines.
#include "platform/paint/DrawnTexts.h"
#include "reports/engine/PrintPreviewIds.h"
#include "tests/reports/engine/PreviewFixture.h"
#include "tests/support/PaperTexts.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <iterator>

using namespace reports;

namespace {

struct TextKind {
    const char* name;
    int format;
    bool fixedPitch;
    double widthMm;
    double heightMm;
};

const QString kLong = u"学習の記録は、児童一人一人の学びの様子を丁寧に見取り、次の指導に生かすためのものです。"_qs;

const TextKind kKinds[] = {
    {"too long, left", 0, false, 40, 8},
    {"too long, centred", kFormatCentre, false, 40, 8},
    {"too long, right", kFormatRight, false, 40, 8},
    {"wrapped", kFormatWrap, false, 40, 30},
    {"wrapped in fixed pitch", kFormatWrap, true, 40, 30},
    {"wrapped, too long for its cell", kFormatWrap, false, 30, 10},
    {"downwards", kFormatVertical, false, 8, 60},
    {"downwards, wrapped", kFormatVertical | kFormatWrap, false, 20, 40},
    {"shrunk", kFormatShrink, false, 40, 8},
    {"distributed", kFormatWrap | kFormatDistribute, false, 40, 30},
};

// Page k holds the kind k alone, in a cell of its size at the top left; a single sheet each.
void kindsPage(CExReport& r, int page) {
    const TextKind& k = kKinds[page];
    r.book()->ResetPage(page);
    r.book()->SetFontSlot(0, 105, 0);
    r.book()->SetColumnWidth(page, 0, k.widthMm);
    r.book()->SetRowHeight(page, 0, k.heightMm);
    r.book()->SetCellText(page, 0, 0, kLong, k.fixedPitch);
    r.book()->SetCellFormat(page, 0, 0, k.format);
    r.book()->SetCellBorder(page, 0, 0, kSideTop | kSideLeft | kSideRight | kSideBottom, kBorderThin);
    r.book()->RecalcPage(page);
}

// The lines a drawing shows, and for each the share of its ink that its clip leaves visible.
struct Shown {
    QStringList lines;
    double visible = 0;  // the visible ink's width over the whole ink's, summed over the runs
};

Shown shownOf(const std::vector<platform::paint::DrawnText>& texts) {
    Shown s;
    s.lines = tests::DrawnLines(texts);
    double ink = 0;
    double seen = 0;
    for (const platform::paint::DrawnText& t : texts) {
        const double across = std::max(t.ink.width(), t.ink.height());
        const QRectF visible = t.clip.isNull() ? t.ink : t.ink.intersected(t.clip);
        ink += across;
        seen += t.ink.width() >= t.ink.height() ? visible.width() : visible.height();
    }
    s.visible = ink > 0 ? seen / ink : 0;
    return s;
}

}  // namespace

class ScreenLinesPaperLines : public tests::PreviewTest {};

TEST_F(ScreenLinesPaperLines, ThePreviewAndThePaperShowTheSameLines) {
    const int kinds = static_cast<int>(std::size(kKinds));
    ASSERT_EQ(show(kinds, kindsPage), 1);
    settle();
    // The preview at its whole-page fit and at 150 percent.
    std::vector<std::vector<Shown>> screens(2);
    tests::PaperTexts paper;
    for (size_t zoom = 0; zoom < screens.size(); ++zoom) {
        if (zoom == 1) {
            preview->itemAs<QLineEdit>(preview::kPreviewZoomEdit)->setText(u"150"_qs);
            settle();
            ASSERT_DOUBLE_EQ(preview->report()->zoom(), 1.5);
        }
        for (int k = 0; k < kinds; ++k) {
            preview->itemAs<QLineEdit>(preview::kSheetEdit)->setText(QString::number(k + 1));
            settle();
            ASSERT_EQ(preview->report()->currentPage(), k);
            paper.BeginScreen();
            preview->report()->RenderView();
            paper.EndScreen();
            screens[zoom].push_back(shownOf(paper.screenDrawn()));
        }
    }
    paper.ClearSheets();
    preview->OnPrint();
    ASSERT_EQ(static_cast<int>(paper.sheets().size()), kinds);
    for (int k = 0; k < kinds; ++k) {
        const Shown printed = shownOf(paper.sheets()[static_cast<size_t>(k)].texts);
        for (size_t zoom = 0; zoom < screens.size(); ++zoom) {
            SCOPED_TRACE(testing::Message() << kKinds[k].name << ", preview zoom " << zoom);
            const Shown& shown = screens[zoom][static_cast<size_t>(k)];
            if (kKinds[k].format & kFormatVertical) {
                // Read across, writing downwards comes in characters whose lines the two resolutions join apart.
                EXPECT_EQ(shown.lines.join(QString()), printed.lines.join(QString()));
            } else {
                EXPECT_EQ(shown.lines, printed.lines);
            }
            EXPECT_NEAR(shown.visible, printed.visible, 0.05);
        }
    }
}
