// Preview, print and PDF are one drawing: a report shown in the preview is printed to PDF, and the PDF page drawn
// at the preview's scale is the preview's sheet.
#include "platform/paint/Font.h"
#include "platform/paint/PaintContext.h"
#include "platform/ui/Notifications.h"
#include "reports/book/CRadarChart.h"
#include "reports/engine/PrintPreviewIds.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/reports/engine/PreviewFixture.h"

#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

using namespace reports;
using namespace reports::preview;

namespace {

constexpr int kTitleRows = 2;
constexpr int kPupils = 30;
constexpr int kScoreColumns = 12;
const char16_t* const kSubjects[] = {u"国語の評価", u"社会の評価", u"算数の評価", u"理科の評価",
                                     u"音楽の評価", u"図工の評価", u"家庭の評価", u"体育の評価",
                                     u"外国語活動", u"総合の学習", u"特別活動",   u"行動の記録"};

// A class list of 30 pupils by 12 subjects: title rows with a picture, a merged heading and vertical subject names,
// pupils' names with wrapped remarks, a merged block holding a radar chart; four printed sheets a page.
tests::PageBuilder classList(const QString& picture) {
    return [picture](CExReport& r, int page) {
        r.book()->ResetPage(page);
        r.book()->SetFontSlot(0, 105, 0);
        r.book()->SetFontSlot(1, 90, kSlotFirstFace);
        r.book()->SetFontSlot(2, 120, kSlotBold);
        r.SetPrintDateAndPageNumber(true, true);
        CReportPage* p = r.book()->GetPage(page);
        r.book()->SetColumnWidth(page, 0, 32);
        for (int c = 1; c <= kScoreColumns; ++c) {
            r.book()->SetColumnWidth(page, c, 14);
        }
        r.book()->SetRowHeight(page, 0, 14);
        r.book()->SetRowHeight(page, 1, 30);
        for (int row = kTitleRows; row < kTitleRows + kPupils; ++row) {
            r.book()->SetRowHeight(page, row, 8);
        }
        r.book()->AddCellImage(page, 0, 0, picture, true);
        r.book()->AddCellImage(page, 0, 1, picture, false);
        for (int half = 0; half < 2; ++half) {
            const int first = 1 + 6 * half;
            r.book()->MergeCells(page, first, 0, 6, 1);
            r.book()->SetCellText(page, first, 0,
                                  QStringLiteral("第%1学期　成績一覧（%2）").arg(page + 1).arg(half + 1));
            r.book()->SetCellFont(2, page, first, 0, 0);
            r.book()->SetCellFormat(page, first, 0, kFormatCentre | kFormatMiddle);
        }
        for (int c = 1; c <= kScoreColumns; ++c) {
            r.book()->SetCellText(page, c, 1, QString::fromUtf16(kSubjects[c - 1]));
            r.book()->SetCellFont(1, page, c, 1, 0);
            r.book()->SetCellFormat(page, c, 1, kFormatVertical | kFormatCentre);
        }
        for (int i = 0; i < kPupils; ++i) {
            const int row = kTitleRows + i;
            // Every third remark in fixed pitch: its lines too break where the paper's do.
            r.book()->SetCellText(
                page, 0, row, QStringLiteral("児童%1　生徒の所見は折り返します。").arg(i + 1, 2, 10, QLatin1Char('0')),
                i % 3 == 0);
            r.book()->SetCellFormat(page, 0, row, kFormatWrap);
            r.book()->SetCellFont(1, page, 0, row, 0);
            for (int c = 1; c <= kScoreColumns; ++c) {
                r.book()->SetCellText(page, c, row, QString::number(50 + (i * 7 + c * 3) % 50));
                r.book()->SetCellFormat(page, c, row, kFormatRight | kFormatMiddle);
            }
            if (i % 2 == 1) {
                r.book()->GetCell(page, 0, row, true)->background = 0xE0FFFF;
            }
        }
        // A chart over a merged block of the first sheet.
        r.book()->MergeCells(page, 1, 10, 6, 6);
        r.book()->SetCellText(page, 1, 10, QString());
        r.book()->AddCellGraph(page, 1, 10, 1, nullptr);
        r.book()->SetFrameBorder(page, 0, 0, kScoreColumns, kTitleRows + kPupils - 1,
                                 kSideTop | kSideBottom | kSideLeft | kSideRight, kBorderThick);
        r.book()->SetBlockBorder(page, 0, 0, kScoreColumns + 1, kTitleRows + kPupils, kSideRight | kSideBottom,
                                 kBorderThin);
        r.book()->SetPrintTitles(page, 1, kTitleRows);
        p->columnBreaks = {1, 7, 13};
        p->rowBreaks = {2, 17, 32};
        r.book()->RecalcPage(page);
    };
}

// The owner draws a radar chart into the graph cell at the request's scale.
void drawRadar(const ReportGraphDrawRequest& request) {
    using platform::paint::Font;
    using platform::paint::FontRequest;
    FontRequest fontRequest;
    fontRequest.face = u"ＭＳ ゴシック"_qs;
    fontRequest.height = std::max(1, static_cast<int>(3 * request.pixelsPerMm));
    const Font font(fontRequest);
    CRadarChart chart({u"知識"_qs, u"思考"_qs, u"表現"_qs, u"態度"_qs, u"技能"_qs}, {u"学級"_qs, u"本人"_qs});
    RadarLayout layout;
    layout.radius = static_cast<int>(std::min(request.rect.width(), request.rect.height()) * 0.35);
    layout.labelFont = &font;
    const int w = std::max(1, static_cast<int>(0.3 * request.pixelsPerMm));
    layout.seriesPens = {{0x808080, w, 0}, {0x0000FF, w, 0}};
    layout.reference = {0xC0C0C0, w, 0};
    layout.axis = {0, w, 0};
    layout.centreX = request.rect.center().x();
    layout.centreY = request.rect.center().y();
    layout.drawReference = true;
    chart.SetLayout(layout);
    chart.SetValues({80, 80, 80, 80, 80});
    request.context->SetTextColor(0);
    chart.Draw(*request.context, {{70, 60, 75, 65, 70}, {90, 50, 85, 40, 95}});
}

QImage grey(const QImage& image) {
    return image.convertToFormat(QImage::Format_Grayscale8);
}

// The mean of each 16 by 16 block: the comparison lets the two renderings of a glyph, and a line rounded to the
// next pixel on one device, differ in their pixels.
constexpr int kBlock = 16;
std::vector<double> blocks(const QImage& image, const QRect& area) {
    std::vector<double> means;
    for (int y = area.top(); y + kBlock <= area.bottom(); y += kBlock) {
        for (int x = area.left(); x + kBlock <= area.right(); x += kBlock) {
            double sum = 0;
            for (int dy = 0; dy < kBlock; ++dy) {
                const uchar* line = image.constScanLine(y + dy);
                for (int dx = 0; dx < kBlock; ++dx) {
                    sum += line[x + dx];
                }
            }
            means.push_back(sum / (kBlock * kBlock));
        }
    }
    return means;
}

}  // namespace

class OneDrawing : public tests::PreviewTest {};

TEST_F(OneDrawing, ThePrintedSheetIsThePreviewsSheet) {
    // A picture of our own: a blue frame with a yellow disc.
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setPen(QPen(Qt::blue, 6));
        painter.drawRect(3, 3, 114, 74);
        painter.setBrush(Qt::yellow);
        painter.drawEllipse(QPoint(60, 40), 25, 25);
    }
    const QString picturePath = m_program.file(u"picture.png"_qs);
    ASSERT_TRUE(picture.save(picturePath));

    screen = std::make_unique<tests::StandInScreen>(book, 2, classList(picturePath));
    screen->drawGraph = drawRadar;
    ASSERT_EQ(view->ShowPrintPreview(true, &book, screen.get(), kActualSize), 1);
    settle();
    ASSERT_EQ(preview->lastPagination(), 4);
    EXPECT_EQ(preview->report()->GetSheetCount(), 8);
    // The preview at the printer's scale of the screen: 100 percent, the whole paper in the window.
    CExReport& control = *preview->report();
    control.resize(800, 1130);
    QLineEdit* zoom = preview->itemAs<QLineEdit>(kPreviewZoomEdit);
    zoom->setText(u"100"_qs);
    settle();
    ASSERT_EQ(qRound(control.zoom() * 100), 100);
    const QImage shown = preview->grab().toImage();
    tests::saveOutput(shown, QStringLiteral("one-drawing-preview-window"));
    const QImage sheet = control.grab().toImage();
    tests::saveOutput(sheet, QStringLiteral("one-drawing-preview"));

    // Printed: every sheet, to PDF; the first is the one on show.
    preview->OnPrint();
    ASSERT_EQ(printer.system.jobFiles().size(), 1u);
    const QString pdf = printer.system.jobFiles().front();
    tests::keepOutput(pdf, QStringLiteral("one-drawing.pdf"));
    const QString prefix = tests::testOutputFolder(QStringLiteral("reports_engine")) + u"/one-drawing-pdf"_qs;
    EXPECT_EQ(tests::pdfPageCount(pdf), 8);
    tests::runTool(u"pdftoppm"_qs, {u"-r"_qs, u"96"_qs, u"-png"_qs, u"-f"_qs, u"1"_qs, u"-singlefile"_qs, pdf, prefix});
    const QImage printed(prefix + u".png"_qs);
    ASSERT_FALSE(printed.isNull());
    EXPECT_NEAR(printed.width(), 794, 1);

    // The paper in the preview, against the PDF page at the same scale.
    const QPoint paper((control.width() - 793) / 2, (control.height() - 1122) / 2);
    const QImage preview96 = grey(sheet.copy(QRect(paper, QSize(793, 1122))));
    const QImage pdf96 = grey(printed.copy(0, 0, 793, 1122));
    const QRect inside(70, 40, 793 - 110, 1122 - 80);  // inside the margins' outline the preview adds
    const std::vector<double> a = blocks(preview96, inside);
    const std::vector<double> b = blocks(pdf96, inside);
    ASSERT_EQ(a.size(), b.size());
    double sum = 0;
    double worst = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double d = std::abs(a[i] - b[i]);
        sum += d;
        worst = std::max(worst, d);
    }
    const double mean = sum / a.size();
    EXPECT_LT(mean, 1.5) << "the mean difference of the blocks, of 255";
    EXPECT_LT(worst, 40.0) << "no block far off: the same things in the same places";
    QImage difference(preview96.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < difference.height(); ++y) {
        for (int x = 0; x < difference.width(); ++x) {
            difference.setPixel(x, y, qRgb(255, 255, 255));
            const int d = std::abs(qGray(preview96.pixel(x, y)) - qGray(pdf96.pixel(x, y)));
            difference.setPixel(x, y, qRgb(255 - d, 255 - d, 255 - d));
        }
    }
    tests::saveOutput(difference, QStringLiteral("one-drawing-difference"));
    // The names and the headings side by side, three times as large, for a person to compare.
    const QRect detail(60, 40, 260, 260);
    QImage sideBySide(detail.width() * 2 + 10, detail.height(), QImage::Format_RGB32);
    sideBySide.fill(Qt::white);
    {
        QPainter painter(&sideBySide);
        painter.drawImage(0, 0, sheet.copy(detail.translated(paper)));
        painter.drawImage(detail.width() + 10, 0, printed.copy(detail));
    }
    tests::saveOutput(sideBySide.scaled(sideBySide.size() * 3), QStringLiteral("one-drawing-detail"));

    // The text lies in the layout's lines, and the Japanese faces travel with the file.
    const QString text = tests::pdfText(pdf);
    EXPECT_TRUE(QRegularExpression(u"第1学期\\s+成績一覧（1）"_qs).match(text).hasMatch());
    EXPECT_TRUE(text.contains(u"児童02"_qs));
    // A pupil's row: the second line of the wrapped name and the scores, in their columns' order.
    EXPECT_TRUE(
        QRegularExpression(u"折り返します。\\s+53\\s+56\\s+59\\s+62\\s+65\\s+68\\s*\n"_qs).match(text).hasMatch())
        << text.toStdString();
    EXPECT_TRUE(tests::hasStamp(text, 1, 8));
    EXPECT_TRUE(tests::hasStamp(text, 8, 8));
    EXPECT_TRUE(text.contains(u"印刷日"_qs));
    const QString fonts = tests::runTool(u"pdffonts"_qs, {pdf});
    EXPECT_TRUE(fonts.contains(u"IPAGothic"_qs)) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(u"IPAMincho"_qs)) << fonts.toStdString();
    for (const QString& line : fonts.split(u'\n').mid(2)) {
        if (!line.trimmed().isEmpty()) {
            EXPECT_TRUE(line.contains(u" yes "_qs)) << "embedded: " << line.toStdString();
        }
    }
}
