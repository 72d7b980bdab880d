#pragma once

#include "evaluation/EvaluationDisplayMarks.h"
#include "reports/book/CReportBase.h"
#include "reports/class/beans/PointReportData.h"

#include <utility>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}
namespace evaluation {
class CGuideRepEvaluationMgr;
}

namespace reports::classdefinitions {

// The report of the per-viewpoint score totals (観点別得点集計表) of one class: a title and two caption lines, the
// fixed headings, a block per viewpoint (a column per unit or term, and the viewpoint's total, rate and mark), the
// attitude block, a line per pupil, the class averages and a footer with the pupils per level. The bean fills the
// data object and the rows this definition owns; the definition only places, styles and frames them.
//
// Two layouts, chosen on every build by the class's viewpoints-on-top setting: A (on) puts the pupils down the
// page and the viewpoints across; B (off) is the same table transposed, the pupils across the page. The table runs
// along lines: the fixed ones (number, name, the subject's score, rate and mark, the attitude mark), then a line per
// unit and total of every block. Across the lines stand places: the block name, the label, the unit name and the full
// marks, then a place per pupil and one for the class. Layout A's lines are columns and its places rows, layout B's
// the other way round; each layout says where its parts stand and what it sets its own way (`Layout`), and one run
// builds the blocks, the pupils, the class and the frames of both.
class CReportClsPoint : public CReportBase {
public:
    // The marks come from the manager; without one every mark is empty.
    CReportClsPoint(CReportBook& book, const ReportSource& source, ReportView* view,
                    evaluation::CGuideRepEvaluationMgr* manager);

    // With no pupils to show the control goes blank and the page is left as it was; else the page is built.
    int BuildPage(int page) override;
    // The class report font set.
    int SetupFonts() override;
    int SetupHeadings() override;
    // Blocks, pupils, the class line, the footer and the frames.
    int SetupExtras() override;
    // The bean's texts into the table, then the finishing of the page.
    int SetupBody() override;

    _stPointReportData& data() { return m_data; }
    ReportRows& rows() { return m_rows; }

    // What the last build laid out: the last line of every block, the fixed ones first; the first attitude line;
    // the line after the table (layout A: the column count, B: the spacer row); the place after the class (A: the
    // spacer row, B: the column count).
    const std::vector<int>& blockEnds() const { return m_blockEnds; }
    int firstAttitudeLine() const { return m_firstAttitude; }
    int lineEnd() const { return m_lineEnd; }
    int pupilEnd() const { return m_pupilEnd; }

    // The layout the class's setting chooses now.
    bool viewpointsOnTop() const;

protected:
    // Where a layout puts the table's parts and what it sets its own way; numbers are the page's rows and columns.
    struct Layout {
        bool linesAreRows;
        int groupPlace;
        int labelPlace;
        int namePlace;
        int fullMarksPlace;
        int firstPupilPlace;
        // The name, score, rate, mark and attitude lines follow the number line.
        int numberLine;
        double lineSize;       // millimetres of a block's line
        double pupilSize;      // millimetres of a pupil's and the class's place
        double pupilNameDrop;  // the pupil's name moved along its line
        int captionColumns;    // the second caption and the footer span at least this many columns
        int blockSides;        // the thin lines of a block's headings
        bool attitudeNamesUnderlined;
        int fixedEndStyle;  // the line after the fixed lines
        // Formats by what the cell holds.
        int groupFormat;
        int termFormat;  // a viewpoint's term in the year's table
        int unitNameFormat;
        int totalFormat;  // 観点合計, 到達度, 評価
        int attitudeTermFormat;
        int attitudeLabelFormat;
        int pupilNameFormat;
        int classFormat;
        // The fixed headings, and the captions' width with what the layout finishes after the frames.
        void (CReportClsPoint::*headings)();
        void (CReportClsPoint::*captions)();

        int nameLine() const { return numberLine + 1; }
        int scoreLine() const { return numberLine + 2; }
        int subjectMarkLine() const { return numberLine + 4; }
        int attitudeLine() const { return numberLine + 5; }
    };
    static const Layout kLayoutA;
    static const Layout kLayoutB;
    const Layout& layout() const;

    // ---- layout A: pupils down the page
    void headingsA();
    void captionsA();
    // ---- layout B: pupils across the page
    void headingsB();
    void captionsB();

    // ---- both layouts
    void blocks();
    void pupils();
    // The class, the footer and the frames.
    void footer();
    void body();
    // A block's last line that holds marks: the subject's and the attitude's mark, every block's 評価.
    bool isEvaluationLine(int line) const;
    // Frames over lines first..last: across the headings, the pupils and the class apart.
    void frameLines(int first, int last, int sides, int lineStyle);
    // The row after the table (the spacer), whichever way the table runs.
    int rowEnd() const;

    // The title, caption and setting caption cells both layouts share; the caption spans this many columns.
    void putTitles(int captionColumns);
    // A cell of the bean at its place, styled by what it holds: a mark in its level's colour, "欠", or a number.
    void putBodyText(int column, int row, const RowCell& value, bool evaluationPlace);
    // "総合評価　A：05人　…" over the class's levels.
    QString footerText() const;
    // The attitude heading: "態度" in 英語, else "関意態", read from the caption's subject.
    QString attitudeName() const;
    int pupilCount() const;

    // Shorthands on the current page.
    void merge(int column, int row, int columns, int rows);
    void text(int column, int row, const QString& text);
    // Font slot (black text) and format; the text and background stay.
    void style(int column, int row, int slot, int format);
    void put(int column, int row, int slot, int format, const QString& text);
    void offsets(int column, int row, double left, double top);
    void fill(int column, int row, ColorRef background);
    void border(int column, int row, int sides, int style);
    void width(int column, double millimetres);
    void height(int row, double millimetres);
    CReportPage* page() const;

    // The same by line and place of the current layout; an offset moves the text towards the next line or place.
    void mergeAt(int line, int place, int lines, int places);
    void styleAt(int line, int place, int slot, int format);
    void putAt(int line, int place, int slot, int format, const QString& text);
    void offsetsAt(int line, int place, double alongLines, double alongPlaces);
    void fillAt(int line, int place, ColorRef background);
    void borderAt(int line, int place, int sides, int style);
    void blockBorderAt(int line, int place, int lines, int places, int sides, int style);
    void frameAt(int firstLine, int firstPlace, int lastLine, int lastPlace, int sides, int style);
    void lineSize(int line, double millimetres);
    void placeSize(int place, double millimetres);
    // A line or place that starts a block the printed sheets are cut between.
    void lineBreak(int line);
    void placeBreak(int place);
    // A line and a place (or two spans, two offsets) as the page's column and row.
    template <typename T>
    std::pair<T, T> onPage(T line, T place) const {
        return layout().linesAreRows ? std::pair{place, line} : std::pair{line, place};
    }

private:
    const classcontext::CClassContext& m_context;
    evaluation::CGuideRepEvaluationMgr* m_manager;
    evaluation::DisplayMarks m_marks;

    _stPointReportData m_data;
    ReportRows m_rows;

    std::vector<int> m_blockEnds;
    int m_firstAttitude = 0;
    int m_lineEnd = 0;
    int m_pupilEnd = 0;
};

}  // namespace reports::classdefinitions
