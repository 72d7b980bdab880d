/*
 * Builds a class on disk, edits its roster while no frame has it open, then opens it in the
 * program's frame; the second half turns the texts recorded from a printed sheet back into words
 * and columns. The constructor reports failure through m_error and then leaves the steps after it
 * undone, so error() has to be checked before frame(), which dereferences the frame. Roster()
 * reads the archive again at each call rather than asking the frame.
 */
#include "tests/reports/lists/SchoolSizeClass.h"

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/CShellState.h"
#include "app/PrintPreviewPanel.h"
#include "classdata/DocumentAccess.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Notifications.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "reports/engine/PrintPreviewIds.h"
#include "store/XmlTableCursor.h"
#include "tests/support/ProgramFrame.h"

#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace tests {

namespace {

constexpr int kPublisher = 0;
constexpr int kPreviewMs = 5000;
constexpr double kInkSlackMm = 0.25;

}  // namespace

SchoolSizeClass::SchoolSizeClass(const FullClassOptions& options, const RosterChanges& changes) {
    if (!m_folder.ok()) {
        m_error = m_folder.lastError();
        return;
    }
    const auto made = m_folder.MakeClass(options);
    if (!made) {
        m_error = m_folder.lastError();
        return;
    }
    m_archive = made->archive;
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, m_archive, u"class.xml"_qs)) {
        m_error = u"the class cannot be read"_qs;
        return;
    }
    const auto pupilOf = [](int number) { return u"[出席番号=\"%1\"]"_qs.arg(number); };
    bool changed = true;
    // Runs ahead of the renumbering, so the number given here is the one the pupil had when the
    // class was made.
    if (changes.transferred > 0) {
        changed = c.Update(u"転出フラグ"_qs, u"1"_qs, u"名簿"_qs, pupilOf(changes.transferred));
    }
    // A pupil renumbered is found by its key, which its new number leaves as it was.
    for (const auto& [from, to] : changes.renumbered) {
        // The pairs are applied in the order given, so keep a new number from matching the old
        // number of a later pair: two pupils would then answer to that lookup.
        QString id;
        if (c.Select(u"名簿"_qs, pupilOf(from)) && c.HasRow()) {
            id = c.GetString(u"児童管理番号"_qs);
        }
        // An old number that no pupil has leaves id empty and counts as a failure. After one
        // failure the remaining updates are skipped, and so is the save below.
        changed = changed && !id.isEmpty() &&
                  c.Update(u"出席番号"_qs, QString::number(to), u"名簿"_qs, u"[@児童管理番号=\"%1\"]"_qs.arg(id));
    }
    // The save comes before the frame opens the archive, so that the class is opened with its
    // changed roster.
    if (!changed || !c.Save()) {
        m_error = u"the roster was not changed"_qs;
        return;
    }
    m_frame = OpenClassAfterLogin(m_archive, kPublisher, m_error);
}

// The frame goes first, while the services and the preview factory are still in place. Left to the
// destruction of the members, it would outlive both calls below.
SchoolSizeClass::~SchoolSizeClass() {
    m_frame.reset();
    ForgetProgramFrameServices();
    app::InstallPrintPreviewFactory({});
}

bool SchoolSizeClass::LogoutAndLogin() {
    app::CMainBase* menu = m_frame ? m_frame->ShellState().mainMenu() : nullptr;
    if (!menu) {
        return false;
    }
    // Events are run after the logout, so that work it has queued is done before the frame is
    // asked whether it still shows a class.
    menu->Logout();
    SettleEvents();
    if (m_frame->IsInClass() || !OpenClassInFrame(*m_frame, m_archive)) {
        return false;
    }
    SetupMenuAfterLogin(*m_frame);
    return true;
}

platform::ui::Dialog* SchoolSizeClass::Open(int pageId, int button) {
    return m_frame ? OpenMenuScreen(*m_frame, pageId, button) : nullptr;
}

// Waits for the timers one after another, up to 5 seconds each and so 15 at worst. A timer that is
// not running passes at once, and a wait that runs out is not reported: the caller goes on with
// the preview as it is.
void SchoolSizeClass::Settle(reports::CPrintPreviewDlg& preview) {
    for (const int timer :
         {reports::preview::kPreviewZoomTimer, reports::preview::kPrintZoomTimer, reports::preview::kSheetTimer}) {
        (void)QTest::qWaitFor([&] { return !preview.isTimerActive(timer); }, kPreviewMs);
    }
}

reports::CPrintPreviewDlg* SchoolSizeClass::ShownPreview() {
    auto* preview = m_frame ? dynamic_cast<reports::CPrintPreviewDlg*>(m_frame->mainView()->previewPanel()) : nullptr;
    if (!preview || !QTest::qWaitFor([&] { return preview->isVisible(); }, kPreviewMs)) {
        return nullptr;
    }
    Settle(*preview);
    return preview;
}

// Rows without an order are skipped, and equal orders keep the document's sequence because the
// sort is stable. Transferred pupils are included with their flag set, so callers filter them. An
// unreadable document gives an empty list.
std::vector<RosterPupil> SchoolSizeClass::Roster() const {
    std::vector<std::pair<int, RosterPupil>> ordered;
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, m_archive, u"class.xml"_qs) || !c.Select(u"名簿"_qs)) {
        return {};
    }
    for (; c.HasRow(); c.MoveNext()) {
        const QString order = c.GetString(u"得点入力順"_qs);
        if (order.isEmpty()) {
            continue;
        }
        RosterPupil p;
        p.number = c.GetInt(u"出席番号"_qs);
        p.name = c.GetString(u"氏名"_qs);
        p.reading = c.GetString(u"ふりがな"_qs);
        p.code = c.GetString(u"生徒管理番号"_qs);
        p.transferred = c.GetString(u"転出フラグ"_qs) == u"1"_qs;
        ordered.emplace_back(order.toInt(), p);
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<RosterPupil> pupils;
    for (const auto& [order, p] : ordered) {
        pupils.push_back(p);
    }
    return pupils;
}

// Divides dots by the sheet's resolution: at 10 dots per millimetre, ink starting at dot 250
// starts at 25 mm.
QRectF InkMm(const PrintedSheet& sheet, const platform::paint::DrawnText& text) {
    const double k = 1 / sheet.dotsPerMm;
    return {text.ink.left() * k, text.ink.top() * k, text.ink.width() * k, text.ink.height() * k};
}

QStringList WholeWords(const PrintedSheet& sheet) {
    QStringList words;
    for (const DrawnWord& word : WholeWordPlaces(sheet)) {
        words << word.text;
    }
    return words;
}

// Gives the words line by line from the top, left to right within a line. A word with one cut
// character is dropped entirely rather than shortened, so a caller counting words finds it
// missing.
std::vector<DrawnWord> WholeWordPlaces(const PrintedSheet& sheet) {
    const double slack = kInkSlackMm * sheet.dotsPerMm;
    const QRectF paper(QPointF(0, 0), sheet.paper);
    struct Glyph {
        QRectF ink;
        QString text;
        bool whole;
    };
    std::vector<Glyph> glyphs;
    for (const platform::paint::DrawnText& text : sheet.texts) {
        const QString squeezed = Squeezed(text.text);
        if (squeezed.isEmpty()) {
            continue;
        }
        // A null clip means the text was drawn unclipped, which leaves the paper's edge as its
        // only limit.
        const QRectF within = text.clip.isNull() ? paper : text.clip.intersected(paper);
        glyphs.push_back({text.ink, squeezed, within.adjusted(-slack, -slack, slack, slack).contains(text.ink)});
    }
    // Lines: glyphs whose middles lie within half the tallest glyph's height of the line's first.
    std::sort(glyphs.begin(), glyphs.end(),
              [](const Glyph& a, const Glyph& b) { return a.ink.center().y() < b.ink.center().y(); });
    std::vector<std::vector<Glyph>> lines;
    for (const Glyph& g : glyphs) {
        // Measured from the line's first glyph, not the previous one, so a line cannot drift
        // downwards. With heights of 40 and 30 dots the limit is 20: a middle 19 below the first
        // joins the line, one 21 below opens the next.
        if (lines.empty() || g.ink.center().y() - lines.back().front().ink.center().y() >
                                 0.5 * std::max(g.ink.height(), lines.back().front().ink.height())) {
            lines.emplace_back();
        }
        lines.back().push_back(g);
    }
    std::vector<DrawnWord> words;
    const double k = 1 / sheet.dotsPerMm;
    for (std::vector<Glyph>& line : lines) {
        // The sort by height on the page leaves the glyphs of a line in no useful order across.
        std::sort(line.begin(), line.end(), [](const Glyph& a, const Glyph& b) { return a.ink.left() < b.ink.left(); });
        QString word;
        QRectF ink;
        bool whole = true;
        double right = 0;
        double height = 0;
        const auto close = [&] {
            if (!word.isEmpty() && whole) {
                words.push_back({word, QRectF(ink.left() * k, ink.top() * k, ink.width() * k, ink.height() * k)});
            }
            word.clear();
            ink = QRectF();
            whole = true;
        };
        for (const Glyph& g : line) {
            // Glyph height stands in for character width, as a narrow digit's ink would make the
            // limit too small. With 30 dots as the tallest, a gap of 55 continues the word and one
            // of 65 ends it.
            if (!word.isEmpty() && g.ink.left() - right > 2 * std::max(height, g.ink.height())) {
                close();
            }
            word += g.text;
            ink = ink.isNull() ? g.ink : ink.united(g.ink);
            whole = whole && g.whole;
            right = g.ink.right();
            // The word is longer than the glyph's own text unless this glyph opened it, in which
            // case the previous word's height is dropped. After a heading 60 dots high, a word
            // starting with a 20-dot character has a gap limit of 40, not 120.
            height = std::max(g.ink.height(), word.size() > g.text.size() ? height : 0.0);
        }
        close();
    }
    return words;
}

// Unlike WholeWordPlaces, this does not look at clips or the paper's edge, so a cut character
// still counts. Texts of several characters are left out.
std::vector<DrawnWord> VerticalColumns(const PrintedSheet& sheet) {
    // Single characters by the middle of their ink across; a character whose middle lies within the ink of the
    // characters gathered so far belongs to their column (a narrow sign or a digit turned sideways too).
    std::vector<const platform::paint::DrawnText*> glyphs;
    for (const platform::paint::DrawnText& text : sheet.texts) {
        if (text.text.trimmed().size() == 1) {
            glyphs.push_back(&text);
        }
    }
    std::sort(glyphs.begin(), glyphs.end(),
              [](const auto* a, const auto* b) { return a->ink.center().x() < b->ink.center().x(); });
    std::vector<std::vector<const platform::paint::DrawnText*>> places;
    double right = 0;
    for (const platform::paint::DrawnText* g : glyphs) {
        // The sort by middles lets one running right edge decide. With ink gathered from 100 to
        // 140, a middle at 120 joins and may push the edge further right; a middle at 150 opens
        // the next place.
        if (places.empty() || g->ink.center().x() > right) {
            places.emplace_back();
            right = g->ink.right();
        }
        places.back().push_back(g);
        right = std::max(right, g->ink.right());
    }
    std::vector<DrawnWord> columns;
    for (auto& texts : places) {
        std::sort(texts.begin(), texts.end(), [](const auto* a, const auto* b) { return a->ink.top() < b->ink.top(); });
        DrawnWord column;
        double bottom = -1;
        // The size of the column's characters: the largest ink across or down so far (a sign is smaller).
        double size = 0;
        for (const platform::paint::DrawnText* t : texts) {
            const QRectF ink = InkMm(sheet, *t);
            // The incoming character is counted before the gap is tested. At a size of 5 mm, a gap
            // of 9 mm continues the column and one of 11 mm ends it; the new column then takes its
            // size from this character alone.
            size = std::max({size, ink.width(), ink.height()});
            if (bottom >= 0 && ink.top() - bottom > 2 * size) {
                columns.push_back(column);
                column = {};
                size = std::max(ink.width(), ink.height());
            }
            column.text += t->text.trimmed();
            column.inkMm = column.inkMm.isNull() ? ink : column.inkMm.united(ink);
            bottom = ink.bottom();
        }
        // Each place holds at least one character, so the last column is never empty.
        columns.push_back(column);
    }
    return columns;
}

}  // namespace tests
