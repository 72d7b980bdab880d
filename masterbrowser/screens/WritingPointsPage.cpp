// The writing-help page's content: our own advice for class teachers, and its picture drawn here.
#include "masterbrowser/screens/CReportCardPointDlg.h"

#include <QPainter>

namespace masterbrowser::screens {

namespace {

// The img tag in WritingPointsPage repeats this size as plain text, so a change here must be made
// there too, or the picture is scaled.
constexpr int kPictureWidth = 673;
constexpr int kPictureHeight = 506;

}  // namespace

QString WritingPointsPage() {
    // The raw string ends at the first closing bracket followed directly by a double quote, so the
    // text must not contain that pair. The declared charset holds only if the string is encoded as
    // UTF-8 when it is turned into bytes.
    return uR"(<html><head><meta charset="utf-8"></head>
<body style="font-family: 'IPAPGothic', sans-serif; font-size: 11pt;">
<h2>◆通知表の所見欄記入のポイント</h2>
<p>通知表は、子どもの学校での生活や学習の様子を保護者に伝えるものです。同時に、子ども自身も読むものです。
子どもが読んで励まされ、次へ進もうと思えるように、一人一人を思い浮かべながら書きましょう。</p>

<table><tr><td style="border: 1px solid black; padding: 2px 8px;"><b>１</b></td>
<td><b>通知表の所見記入の基本</b></td></tr></table>
<ul>
<li><b>励まし、自信をもたせる書き方をします。</b>できるようになったこと、がんばったことを具体的に認めます。</li>
<li><b>課題は、そのときに口頭で伝えます。</b>直してほしいことは文章に残すより、その場で子どもと話し合う方が伝わります。</li>
<li><b>子どもが大切にとっておき、後で見せたくなる所見を書きます。</b></li>
</ul>
<p style="text-align: center;"><img src="point.png" width="673" height="506"></p>

<table><tr><td style="border: 1px solid black; padding: 2px 8px;"><b>２</b></td>
<td><b>通知表の所見記入のポイント</b></td></tr></table>
<ol>
<li><b>よいところ、伸びたところ、努力したところを認めます。</b>
<ul><li>以前と比べて伸びたところを見つけて書きます。</li>
<li>結果だけでなく、取り組む過程での努力も書きます。</li></ul></li>
<li><b>子どもにも読める、やさしい言葉で書きます。</b>
<ul><li>誤字や脱字、略語、専門用語は避けます。</li>
<li>学期ごとに同じ内容を繰り返さないようにします。</li></ul></li>
<li><b>日々の観察から得た事実をもとに書きます。</b>
<ul><li>授業や生活の中での具体的な場面を記録しておき、それをもとにします。</li>
<li>思い込みや印象だけで書かないようにします。</li></ul></li>
</ol>

<table><tr><td style="border: 1px solid black; padding: 2px 8px;"><b>３</b></td>
<td><b>指導要録と通知表の違い</b></td></tr></table>
<p>指導要録は、子どもの学籍と指導の過程・結果を記録する公簿です。記録としての働きと、証明のための働きをもつので、
事実を簡潔に、客観的に書きます。通知表は、学校が保護者に子どもの様子を知らせるために独自に作るものです。
目的が違うので、同じ言葉をそのまま写すのではなく、それぞれの目的に合わせて書き分けます。</p>

<p><b>＜先生方へ＞</b><br>
この画面の文例は、一般的な例として用意したものです。それぞれの書類の目的に合わせて書き直してお使いください。
文例は指導要録に合わせて漢字を用い、「～できました。」のような丁寧な形で終わっています。いくつかの文例を組み合わせて使うこともできます。
複数の観点にまたがる文例は、主な観点のところに載せています。</p>
</body></html>)"_qs;
}

QImage WritingPointsPicture() {
    QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before anything is drawn.
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QFont title(u"IPAPGothic"_qs);
    title.setPixelSize(26);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(40, 60, 110));
    p.drawText(QRect(0, 16, kPictureWidth, 40), Qt::AlignCenter, u"所見を書くときの三つの基本"_qs);

    struct Circle {
        QPointF centre;
        QColor colour;
        const char16_t* heading;
        const char16_t* text;
    };
    // The upper two centres lie 293 apart, more than two radii (236), so those circles stay clear
    // of each other. The lower one is about 220 from each and overlaps both.
    const Circle circles[] = {
        {{190, 210}, QColor(255, 214, 160), u"励ます", u"できたこと・\nがんばったことを\n具体的に認める"},
        {{483, 210}, QColor(190, 226, 170), u"課題は口頭で", u"直してほしいことは\nその場で話し合う"},
        {{336, 375}, QColor(176, 208, 240), u"残したくなる", u"後で読み返して\nうれしくなる\n言葉を選ぶ"},
    };
    constexpr double kRadius = 118;
    for (const Circle& c : circles) {
        // Only this copy is made translucent, so the overlaps show through while the outline,
        // taken from the original colour, stays opaque.
        QColor fill = c.colour;
        fill.setAlpha(200);
        p.setPen(QPen(c.colour.darker(130), 3));
        p.setBrush(fill);
        p.drawEllipse(c.centre, kRadius, kRadius);
    }
    QFont heading(u"IPAPGothic"_qs);
    heading.setPixelSize(22);
    heading.setBold(true);
    QFont body(u"IPAPGothic"_qs);
    body.setPixelSize(16);
    p.setPen(QColor(30, 30, 30));
    // A second loop, so that no circle is painted over the text of another.
    for (const Circle& c : circles) {
        // The heading gets the top 50 pixels of the box and the text the 90 below. For the first
        // circle that is y 140 to 190 and 190 to 280.
        const QRectF box(c.centre.x() - 100, c.centre.y() - 70, 200, 140);
        p.setFont(heading);
        p.drawText(box.adjusted(0, 0, 0, -90), Qt::AlignCenter, QString::fromUtf16(c.heading));
        p.setFont(body);
        p.drawText(box.adjusted(0, 50, 0, 0), Qt::AlignHCenter | Qt::AlignTop, QString::fromUtf16(c.text));
    }
    p.setFont(heading);
    p.setPen(QColor(180, 60, 60));
    // Drawn last because the lowest circle reaches down to y 375 + 118 = 493, into this strip that
    // begins at 455.
    p.drawText(QRect(0, 455, kPictureWidth, 40), Qt::AlignCenter, u"子どもが読んで、次へ進もうと思える所見に"_qs);
    return picture;
}

}  // namespace masterbrowser::screens
