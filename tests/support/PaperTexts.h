#pragma once

#include "platform/paint/DrawnTexts.h"

#include <QSizeF>
#include <QStringList>

#include <optional>

#include <vector>

namespace tests {

// One sheet of paper as the printer drew it: its size and resolution, and every text drawn on it.
struct PrintedSheet {
    QSizeF paper;  // device pixels
    double dotsPerMm = 0;
    std::vector<platform::paint::DrawnText> texts;
};

// Records the texts the paint contexts draw while it lives: those drawn between BeginScreen and EndScreen (a screen's
// drawing, on any device), and those of each printed sheet (a printer's paint context begins a sheet).
class PaperTexts final : public platform::paint::DrawnTextObserver {
public:
    PaperTexts();
    ~PaperTexts();
    PaperTexts(const PaperTexts&) = delete;
    PaperTexts& operator=(const PaperTexts&) = delete;

    void BeginScreen();
    // The texts drawn since BeginScreen, each run (a line, a vertical character) on its own.
    QStringList EndScreen();
    // The same texts as they were drawn, with their ink and clip.
    const std::vector<platform::paint::DrawnText>& screenDrawn() const { return m_screenDrawn; }

    const std::vector<PrintedSheet>& sheets() const { return m_sheets; }
    void ClearSheets() { m_sheets.clear(); }

    void PaintBegan(const QPaintDevice* device) override;
    void TextDrawn(const platform::paint::DrawnText& text) override;

private:
    platform::paint::DrawnTextObserver* m_before = nullptr;
    bool m_capturing = false;
    QStringList m_screen;
    std::vector<platform::paint::DrawnText> m_screenDrawn;
    std::vector<PrintedSheet> m_sheets;
};

// What a teacher sees wrong with the texts of a printed sheet, one line per fault: a text cut by its cell or its
// graph's cell, a text within the paper's edge a printer cannot print on, two texts on top of each other.
QStringList SheetFaults(const PrintedSheet& sheet);
// Whether the text's ink reaches past its clip on the sheet: part of it is cut off.
bool CutOnPaper(const platform::paint::DrawnText& text, const PrintedSheet& sheet);
// The faults of every sheet the paper recorded, each after the number of its sheet.
QStringList PaperFaults(const PaperTexts& paper);
// The texts of a screen drawn at its pixels per millimetre that are cut. A screen scaled down (the preview) sets
// its characters closer than their ink, so their overlaps say nothing there.
QStringList ScreenFaults(const std::vector<platform::paint::DrawnText>& texts, double pixelsPerMm);

// A text as compared with a PDF's: every white space (full-width too) left out.
QString Squeezed(QString text);

// The lines of horizontal writing as they were drawn: the texts drawn one after another left to right on the same
// height joined into one line. Vertical writing comes out a character a line.
QStringList DrawnLines(const std::vector<platform::paint::DrawnText>& texts);

// The ink of the first run of texts drawn one after another that spells the text (white space left out): a printer
// draws a text a character at a time, in its order. None when no run spells it.
std::optional<QRectF> DrawnRun(const std::vector<platform::paint::DrawnText>& texts, const QString& wanted);

// A line printed on a sheet: the middle of its first word's ink (device pixels) and its words left to right.
struct PrintedLine {
    double middle = 0;
    QStringList words;
};
// Every line printed on the sheet, in the order of their first word from the left. A printer draws a text character
// by character: characters on one height closer than a millimetre form one word.
std::vector<PrintedLine> PrintedWordLines(const PrintedSheet& sheet);

// The words printed on the sheet's line that begins with the text, left to right. A printer draws a text character
// by character: characters closer than a millimetre form one word. Empty when no line begins so.
QStringList PrintedLineWords(const PrintedSheet& sheet, const QString& first);

// The texts missing from the document's text.
QStringList MissingTexts(const QStringList& texts, const QString& documentText);

}  // namespace tests
