/*
 * Exports the pages of a report book to a spreadsheet file by driving a gridloom builder. A Write
 * method first fixes the column limit for the file's form, then passes run a body; run makes the
 * builder, cuts the workbook down to one sheet, calls the body and saves. The templated export
 * formats one sheet from the first output page, copies it and fills the copies, while the by-sheet
 * export formats and fills a sheet per page. Builder calls act on the current sheet and selection,
 * so the selecting call has to come first. A failed step throws Stopped, which run turns into
 * false.
 */
#include "reports/engine/ReportWorkbookWriter.h"

#include "gridloom/CGridloomBuilder.h"
#include "platform/fs/TemporaryFiles.h"
#include "platform/notices/Notices.h"
#include "platform/notices/Progress.h"
#include "platform/paint/PaintContext.h"
#include "reports/book/ReportTexts.h"
#include "reports/engine/BookPrinter.h"
#include "reports/engine/ReportExportTexts.h"
#include "reports/engine/WorkbookExportFormats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>

namespace reports {

namespace {

using gridloom::CGridloomBuilder;
using gridloom::EAlignment;
using gridloom::EBorder;
using gridloom::EGridloomErrorCode;
using gridloom::ELineStyle;
using gridloom::ELineWeight;

const QString kBold = QString::fromUtf16(kBoldStyle);
const QString kPlain = QString::fromUtf16(kPlainStyle);
// The graph picture's resolution, and the ints of the draw request that follow the graph data.
constexpr double kPicturePixelsPerMm = 2.0;
// The graph pictures hold 2.5 pixels per point: at this scale the printer fonts draw text at its printed size there.
constexpr double kExportFontScale = 0.5;
// Half a point per tenth of a point at that scale is the formula of a 360-dpi device.
constexpr int kExportFontDpi = 360;
// Progress: the template takes 5 to 50, the pages up to 90, the save 95.
constexpr int kTemplateStart = 5;
constexpr int kTemplateShare = 45;
constexpr int kPagesShare = 90;
constexpr int kSavingPercent = 95;

// The six lines of a cell go to these borders.
constexpr std::array<EBorder, kEdgeCount> kEdgeBorders{EBorder::EdgeTop,   EBorder::EdgeBottom, EBorder::EdgeLeft,
                                                       EBorder::EdgeRight, EBorder::DiagonalUp, EBorder::DiagonalDown};

// The right flag wins over the centre flag, and a cell with neither is left-aligned.
// chooseDefaults tests the flags in the same order, so a cell is counted under the placement it
// will be given.
int horizontalOf(int format) {
    if (format & kFormatRight) {
        return static_cast<int>(EAlignment::Right);
    }
    return static_cast<int>(format & kFormatCentre ? EAlignment::Center : EAlignment::Left);
}

// Bottom wins over middle in the same way, and a cell with neither flag sits at the top.
int verticalOf(int format) {
    if (format & kFormatBottom) {
        return static_cast<int>(EAlignment::Bottom);
    }
    return static_cast<int>(format & kFormatMiddle ? EAlignment::Center : EAlignment::Top);
}

// A page without rows, or with only null cells in them, has no cells.
bool hasCells(const CReportPage& page) {
    return std::any_of(page.rows.begin(), page.rows.end(), [](const auto& row) {
        return std::any_of(row.begin(), row.end(), [](const auto& cell) { return cell != nullptr; });
    });
}

}  // namespace

// The report must already have a book, since the pointer is dereferenced here.
ReportWorkbookWriter::ReportWorkbookWriter(BookPrinter& report) : m_report(report), m_book(*report.book()) {}

// run drops the pictures itself on the exceptions it catches; files left by an exception of
// another type go here.
ReportWorkbookWriter::~ReportWorkbookWriter() {
    dropPictures();
}

void ReportWorkbookWriter::progress(int percent, const QString& text) {
    platform::notices::reportProgress({std::clamp(percent, 0, 100), text});
}

// Turns a false result into Stopped, so the bodies can be written as straight sequences and the
// first failure ends the export in run.
void ReportWorkbookWriter::check(bool result) {
    if (!result) {
        throw Stopped{};
    }
}

// The builder is dropped before the throw because run reads a null builder as a sign that the user
// has been told. Without the reset the general error message would follow this one.
void ReportWorkbookWriter::refuse(const char16_t* message) {
    platform::notices::tell(QString::fromUtf16(message));
    m_builder.reset();
    throw Stopped{};
}

// Runs one export: the builder, the body, the save, and one message when anything failed. The builder has shown
// its own message for a failure of its own (code 2) and for a missing converter; the export adds none then.
bool ReportWorkbookWriter::run(const QString& path, bool xlsx, const std::function<void()>& body) {
    // The fonts come first because graph cells drawn by the body take their labels from them.
    m_pictureFonts.Build(m_book.fontSlots, kExportFontDpi, kExportFontScale, 1, true);
    progress(0, QString::fromUtf16(kWorkbookPreparing));
    m_builder = std::make_unique<CGridloomBuilder>();
    if (!CGridloomBuilder::isExcel()) {
        platform::notices::tell(QString::fromUtf16(kNoSpreadsheetMessage), platform::notices::MessageButtons::Ok,
                                platform::notices::MessageIcon::Exclamation);
        return false;
    }
    try {
        deleteAllButFirstSheet();
        body();
        save(path, xlsx);
    } catch (const Stopped&) {
        // A null builder marks a stop whose message refuse or buildPage has already shown. A stop
        // from check, or from an owner that could not build its page, leaves the builder in place,
        // and then its error code decides whether the general message is still due.
        const bool told = m_builder == nullptr || m_builder->errorCode() == EGridloomErrorCode::Failure;
        if (!told) {
            platform::notices::tell(QString::fromUtf16(kWorkbookErrorMessage));
        }
        progress(0, {});
        dropPictures();
        m_builder.reset();
        return false;
    } catch (const std::exception&) {
        platform::notices::tell(QString::fromUtf16(kWorkbookErrorMessage));
        progress(0, {});
        dropPictures();
        m_builder.reset();
        return false;
    }
    progress(100, QString::fromUtf16(kWorkbookSaved));
    dropPictures();
    m_builder.reset();
    platform::notices::reportProgress(platform::notices::kProgressCleared);
    return true;
}

void ReportWorkbookWriter::deleteAllButFirstSheet() {
    // Sheets are numbered from 1 and deleted from the end, so the numbers of those still to go
    // stay valid: with three sheets, 3 goes first and then 2.
    for (unsigned k = m_builder->GetSheetCount(); k > 1; --k) {
        check(m_builder->SelectSheet(k));
        check(m_builder->DeleteSheet());
    }
}

CReportPage& ReportWorkbookWriter::buildPage(int page) {
    ReportOwner* owner = m_report.owner();
    // A rebuild starts the page afresh under the name of a page made without one; the name the screen gave the page
    // before the export is the sheet's, unless the rebuild names the page itself.
    const CReportPage* before = m_book.pageAt(page);
    // The name is copied out now, because the page that before points to may not survive the
    // rebuild.
    const std::optional<QString> named = before ? std::optional<QString>(before->sheetName) : std::nullopt;
    if (!owner || owner->BuildReportPage(page) != 0) {
        throw Stopped{};
    }
    // The owner can report success while the book still lacks the page. That case has its own
    // message, and the builder is reset so that run adds no second one.
    CReportPage* built = existingPage(page);
    if (!built) {
        platform::notices::tell(QString::fromUtf16(kPageMissingMessage), platform::notices::MessageButtons::Ok,
                                platform::notices::MessageIcon::Stop);
        m_builder.reset();
        throw Stopped{};
    }
    // A page that was not in the book before the rebuild has no earlier name and keeps the one it
    // was built with.
    if (named && built->sheetName == QString::fromUtf16(kUnnamedSheetFormat).arg(page)) {
        built->sheetName = *named;
    }
    return *built;
}

// Gives null when the book lacks the page; buildPage answers that with a message, WriteTemplated
// with a failed check. The pointer is taken before the recalculation and returned after it, so
// RecalcPage must leave the page object where it is.
CReportPage* ReportWorkbookWriter::existingPage(int page) {
    CReportPage* found = m_book.pageAt(page);
    if (found) {
        m_book.RecalcPage(page);
    }
    return found;
}

// By place, not by A1 text: an .xlsx page may run past column ZZ.
void ReportWorkbookWriter::select(int column, int row, int columns, int rows) {
    // The book counts from 0 and takes the column first, the builder counts from 1 and takes the
    // row first. A single cell at column 2, row 0 becomes SelectBlock(1, 3, 1, 1).
    check(m_builder->SelectBlock(static_cast<unsigned>(row + 1), static_cast<unsigned>(column + 1),
                                 static_cast<unsigned>(rows), static_cast<unsigned>(columns)));
}

// The slot is used as an index without a check, so callers pass one in range: formatCell clamps it
// and chooseDefaults picks it from the slot array.
void ReportWorkbookWriter::setSlotFont(int slot, int mode, const QString& style, const QString& numberFormat) {
    const ReportFontSlot& font = m_book.fontSlots[static_cast<size_t>(slot)];
    const ExportFace face = exportFace(font);
    check(m_builder->SetFont(face.face, exportFontPoints(font.size, face.percent, mode), style, kNoUnderline,
                             numberFormat));
}

// The font most cells use becomes the sheet's (on a tie the lower slot), and so do the placements most cells use.
ReportWorkbookWriter::Defaults ReportWorkbookWriter::chooseDefaults(const CReportPage& page, int columnBound) {
    std::array<int, 3> verticals{};    // top, centre, bottom
    std::array<int, 3> horizontals{};  // left, centre, right
    std::array<int, kFontSlots> slotUses{};
    for (int c = 0; c <= columnBound; ++c) {
        for (int r = 0; r <= page.lastUsedRow; ++r) {
            // Cells covered by a merge are not skipped here, so their own formats and slots count
            // as well.
            const CReportCell* cell = page.cellAt(c, r);
            if (!cell) {
                continue;
            }
            ++verticals[cell->format & kFormatBottom ? 2 : cell->format & kFormatMiddle ? 1 : 0];
            ++horizontals[cell->format & kFormatRight ? 2 : cell->format & kFormatCentre ? 1 : 0];
            // A cell whose slot is out of range or not created still counts for the placements,
            // but not for the font.
            if (cell->fontSlot >= 0 && cell->fontSlot < kFontSlots &&
                m_book.fontSlots[static_cast<size_t>(cell->fontSlot)].created) {
                ++slotUses[static_cast<size_t>(cell->fontSlot)];
            }
        }
    }
    Defaults defaults;
    // max_element returns the first of equal maxima: if the counts begin 0, 4, 4 and none is
    // higher, slot 1 is chosen. With no uses at all it is slot 0.
    defaults.slot = static_cast<int>(std::max_element(slotUses.begin(), slotUses.end()) - slotUses.begin());
    if (!m_book.fontSlots[static_cast<size_t>(defaults.slot)].created) {
        defaults.slot = 0;
    }
    const auto [top, middle, bottom] = verticals;
    // Top must beat both others; otherwise bottom wins a tie with middle. Counts of 5, 5, 0 for
    // top, middle, bottom give centre, and 5, 0, 5 gives bottom. A page without cells ends up at
    // the bottom.
    defaults.vertical = static_cast<int>(top > middle && top > bottom ? EAlignment::Top
                                         : bottom >= middle           ? EAlignment::Bottom
                                                                      : EAlignment::Center);
    const auto [left, centre, right] = horizontals;
    // Left must beat both others, and centre must beat right, so right takes the remaining ties:
    // 4, 4, 1 gives centre, while 4, 0, 4 gives right.
    defaults.horizontal = static_cast<int>(left > centre && left > right ? EAlignment::Left
                                           : centre > right              ? EAlignment::Center
                                                                         : EAlignment::Right);
    return defaults;
}

void ReportWorkbookWriter::formatCell(const CReportCell& cell, int column, int row, const Defaults& defaults,
                                      int fontMode) {
    select(column, row);
    // The merged area stays selected for the lines, fill, placement and font below, so they apply
    // to all of it. A merge count of 0 is taken as 1.
    if (cell.isAnchor) {
        select(column, row, std::max(cell.mergeColumns, 1), std::max(cell.mergeRows, 1));
        check(m_builder->MergeCells(true));
    }
    for (size_t e = 0; e < kEdgeCount; ++e) {
        // A style without an export line leaves that edge untouched. The index serves both arrays,
        // so kEdgeBorders must keep the order of the cell's borders.
        if (const auto line = exportBorderLine(cell.borders[e].style, m_book.hairlineStyles)) {
            check(m_builder->SetBorder(kEdgeBorders[e], static_cast<ELineStyle>(line->lineStyle),
                                       static_cast<ELineWeight>(line->weight),
                                       static_cast<long>(cell.borders[e].colour)));
        }
    }
    // A covered cell adds only its own lines; the rest of its look comes from the anchor, which
    // the column by column walk reaches earlier.
    if (cell.isCovered()) {
        return;
    }
    if (cell.background != kNoFill) {
        check(m_builder->SetBackgroundColor(static_cast<long>(cell.background)));
    }
    const int horizontal = horizontalOf(cell.format);
    const int vertical = verticalOf(cell.format);
    // formatSheet has already given the whole sheet the default placement, so only cells that
    // differ need a call. Both directions are set together even when one of them matches.
    if (horizontal != defaults.horizontal || vertical != defaults.vertical) {
        check(m_builder->SetAlignment(static_cast<EAlignment>(horizontal), static_cast<EAlignment>(vertical)));
    }
    if (cell.format & kFormatVertical) {
        check(m_builder->SetOrient(EAlignment::Vertical));
    }
    // A slot outside the range is moved to the nearest valid one, so -1 is formatted with slot 0.
    const int slot = std::clamp(cell.fontSlot, 0, kFontSlots - 1);
    const bool textFormat = (m_book.fontSlots[static_cast<size_t>(slot)].style & kSlotTextFormat) != 0;
    // The sheet's default font is set without a number format. A slot with the text format
    // therefore needs its own call even when it is the default slot.
    if (slot != defaults.slot || textFormat) {
        const bool bold = (m_book.fontSlots[static_cast<size_t>(slot)].style & kSlotBold) != 0;
        setSlotFont(slot, fontMode, bold ? kBold : kPlain,
                    textFormat ? QString::fromUtf16(kTextNumberFormat) : QString());
    }
    if (cell.format & kFormatWrap) {
        check(m_builder->WrapText(true));
    }
}

// Sizes, the default font and placement, and every cell's merge, lines, fill, placement, orientation, font and
// wrapping.
void ReportWorkbookWriter::formatSheet(const CReportPage& page, int rowMode, int columnMode, int fontMode,
                                       int columnBound) {
    // heightMm and widthMm take a first and a last index, both included, so passing the same index
    // twice gives the size of one row or column.
    for (int r = 0; r <= page.lastUsedRow; ++r) {
        select(0, r);
        check(m_builder->SetRowSize(exportRowPoints(page.heightMm(r, r), rowMode)));
    }
    for (int c = 0; c <= columnBound; ++c) {
        select(c, 0);
        check(m_builder->SetColSize(exportColumnUnits(page.widthMm(c, c), columnMode)));
    }
    // The defaults are laid over the whole used block before the cells are visited. Done
    // afterwards, they would overwrite what formatCell has set.
    select(0, 0, columnBound + 1, page.lastUsedRow + 1);
    check(m_builder->ShrinkToFit(true));
    const Defaults defaults = chooseDefaults(page, columnBound);
    m_book.exportDefaultSlot = defaults.slot;
    const bool bold = (m_book.fontSlots[static_cast<size_t>(defaults.slot)].style & kSlotBold) != 0;
    setSlotFont(defaults.slot, fontMode, bold ? kBold : kPlain);
    check(m_builder->SetAlignment(static_cast<EAlignment>(defaults.horizontal),
                                  static_cast<EAlignment>(defaults.vertical)));
    // The sheet takes number 0 because copyTemplates numbers its copies from 1, which keeps the
    // names apart.
    check(m_builder->SetSheetName(QString::fromUtf16(kNumberedSheetFormat).arg(0)));
    const double cells = double(columnBound + 1) * (page.lastUsedRow + 1);
    int done = 0;
    for (int c = 0; c <= columnBound; ++c) {
        for (int r = 0; r <= page.lastUsedRow; ++r, ++done) {
            if (const CReportCell* cell = page.cellAt(c, r)) {
                formatCell(*cell, c, r, defaults, fontMode);
            }
        }
        const int percent = std::min(100, static_cast<int>(done * 100 / cells));
        // Empty places count as done too, so the share runs to its end on a sparse page. With 4
        // columns of 10 rows, two finished columns make 20 of 40: the text shows 50 and the bar
        // stands at 5 + 22 = 27.
        progress(kTemplateStart + static_cast<int>(kTemplateShare * done / cells),
                 QString::fromUtf16(kWorkbookTemplateProgress).arg(percent));
    }
}

// Texts, colours and the pictures of graph and picture cells. Every page writes its own columns.
void ReportWorkbookWriter::fillSheet(CReportPage& page, int pageIndex, bool dropCarriageReturns) {
    // The limit is a count and the bound an index, hence the minus one: a limit of 10 columns
    // makes 9 the last index.
    const int columnBound = std::min(page.lastUsedColumn, m_columnLimit - 1);
    for (int c = 0; c <= columnBound; ++c) {
        for (int r = 0; r <= page.lastUsedRow; ++r) {
            const CReportCell* cell = page.cellAt(c, r);
            if (!cell || cell->isCovered()) {
                continue;
            }
            const int columns = cell->isAnchor ? std::max(cell->mergeColumns, 1) : 1;
            const int rows = cell->isAnchor ? std::max(cell->mergeRows, 1) : 1;
            // An object takes precedence over text, so a cell with both gets only the picture. The
            // picture spans the whole merged area, while text goes into the anchor cell alone.
            if (cell->object) {
                select(c, r, columns, rows);
                placePicture(*cell, pageIndex, {page.widthMm(c, c + columns - 1), page.heightMm(r, r + rows - 1)});
            } else if (!cell->text.isEmpty()) {
                select(c, r);
                // A text colour of 0 is not sent, so such a cell keeps the colour it already has
                // on the sheet.
                if (cell->textColour != 0) {
                    check(m_builder->SetForegroundColor(static_cast<long>(cell->textColour)));
                }
                check(m_builder->SetText(dropCarriageReturns ? withoutCarriageReturns(cell->text) : cell->text));
            }
        }
    }
}

// A graph cell is drawn by the owner, a picture cell's picture scaled into the area; both on the cell's
// background, saved as a 24-bit picture in the export's private folder and placed over the selection.
void ReportWorkbookWriter::placePicture(const CReportCell& cell, int page, QSizeF areaMm) {
    // An area that comes out with no pixels is passed over without an error, and the export goes
    // on.
    const QSize size = exportPictureSize(areaMm.width(), areaMm.height());
    if (size.isEmpty()) {
        return;
    }
    QImage picture(size, QImage::Format_RGB888);
    // A new QImage holds undefined pixels, so it is filled before anything is drawn. The fill is
    // also what shows beside a picture that keeps its aspect.
    picture.fill(platform::paint::toQColor(cell.background));
    const CReportCellObject& object = *cell.object;
    if (object.kind == kObjectGraph) {
        // Without an owner the cell still gets a picture, of the background alone. The painter
        // lives only inside this block, so it has finished with the image before the image is
        // saved.
        if (ReportOwner* owner = m_report.owner()) {
            QPainter painter(&picture);
            platform::paint::PaintContext context(painter);
            ReportGraphDrawRequest request;
            request.graphId = object.graphId;
            request.rect = QRect(QPoint(0, 0), size);
            request.pixelsPerMm = kPicturePixelsPerMm;
            request.page = page;
            request.data = object.graphData.get();
            request.printing = true;
            request.picture = true;
            request.fonts = &m_pictureFonts;
            request.context = &context;
            owner->DrawReportGraph(request);
        }
    } else if (!object.picture.isNull()) {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QRectF target(QPointF(0, 0), QSizeF(size));
        // The picture is fitted inside the area and centred: a 50 by 50 picture in a 200 by 100
        // area is scaled to 100 by 100 and drawn from x = 50, y = 0.
        if (object.keepAspect) {
            const QSizeF own = QSizeF(object.picture.size()).scaled(target.size(), Qt::KeepAspectRatio);
            target = QRectF(QPointF((size.width() - own.width()) / 2, (size.height() - own.height()) / 2), own);
        }
        painter.drawImage(target, object.picture);
    }
    // The folder is made for the first picture and then kept, so an export without pictures
    // creates none.
    if (!m_pictures) {
        m_pictures.emplace(platform::fs::temporaryFilesFolder() + QStringLiteral("/talliard-export-XXXXXX"));
        check(m_pictures->isValid());
    }
    // The number is padded to four digits, so 7 becomes 0007. The counter is not set back when
    // files are dropped, so a later page does not reuse a name.
    const QString file =
        m_pictures->filePath(QString::fromUtf16(kExportPictureFormat).arg(m_pictureCounter++, 4, 10, QChar(u'0')));
    // The file is listed before it is written, so one that a failed save leaves half done is
    // removed too.
    m_pictureFiles.push_back(file);
    check(picture.save(file, "BMP"));
    check(m_builder->PasteImage(file, false, 0));
}

// Clearing the list makes a second call do nothing. A file that cannot be removed is passed over,
// and the folder itself stays for further pictures.
void ReportWorkbookWriter::dropPictures() {
    for (const QString& file : m_pictureFiles) {
        QFile::remove(file);
    }
    m_pictureFiles.clear();
}

// Orientation, date and page number belong to the book, but the title rows and columns to the
// page, so the layout is set for each filled sheet.
void ReportWorkbookWriter::setPrintLayout(const CReportPage& page) {
    gridloom::PrintLayout layout;
    layout.landscape = m_book.orientation == kLandscape;
    layout.titleRows = page.titleRows;
    layout.titleColumns = page.titleColumns;
    layout.printDate = m_book.printDate;
    layout.pageNumber = m_book.printPageNumber;
    check(m_builder->SetPrintLayout(layout));
}

void ReportWorkbookWriter::save(const QString& path, bool xlsx) {
    check(m_builder->SelectSheet(1u));
    progress(kSavingPercent, QString::fromUtf16(kWorkbookSaving));
    // mkdir creates only the last folder of the path. Its result is ignored because it is also
    // false when the folder already exists.
    QDir().mkdir(QFileInfo(path).absolutePath());
    check(m_builder->Save(path, writesXlsx(path, xlsx)));
}

// Has to be called before run, since the width check and fillSheet read the limit set here. save
// asks writesXlsx with the same arguments, so the limit matches the form that is written.
void ReportWorkbookWriter::takeFileForm(const QString& path, bool xlsx) {
    const bool wide = writesXlsx(path, xlsx);
    m_columnLimit = wide ? kXlsxColumns : kXlsColumns;
    m_tooWideMessage = wide ? kTooManyColumnsXlsx : kTooManyColumnsXls;
}

// A page is refused whole, never written with its right part cut.
void ReportWorkbookWriter::refuseWiderThanTheFile(const CReportPage& page) {
    // lastUsedColumn is an index, so a value equal to the limit is already one column too many.
    if (page.lastUsedColumn >= m_columnLimit) {
        refuse(m_tooWideMessage);
    }
}

// A fresh empty sheet after the last: a new sheet is copied to the end and the new one deleted.
void ReportWorkbookWriter::freshLastSheet(int number) {
    // For number 3 the new sheet is expected at position 2 and its copy at the end, at 4. Deleting
    // position 2 moves the copy to 3, the number WriteBySheet selects next.
    check(m_builder->NewSheet(QString::fromUtf16(kFreshSheetFormat).arg(number)));
    check(m_builder->CopySheet(QString::fromUtf16(kFreshSheetCopy), 0));
    check(m_builder->SelectSheet(static_cast<unsigned>(number - 1)));
    check(m_builder->DeleteSheet());
}

void ReportWorkbookWriter::copyTemplates(const std::vector<int>& outputs) {
    const int count = static_cast<int>(outputs.size());
    // A single page needs no copy: the formatted template is sheet 1 already and is filled itself.
    if (count < 2) {
        return;
    }
    for (int k = 0; k < count; ++k) {
        // All output pages are built and checked before the first is filled, so a page that is too
        // wide stops the export before any text is written.
        refuseWiderThanTheFile(buildPage(outputs[static_cast<size_t>(k)]));
        check(m_builder->SelectSheet(1u));
        check(m_builder->CopySheet(QString::fromUtf16(kNumberedSheetFormat).arg(k + 1), 0));
        progress(kTemplateStart + kTemplateShare,
                 QString::fromUtf16(kWorkbookCopyProgress).arg(k + 1, 2).arg(count, 2));
    }
    progress(kTemplateStart + kTemplateShare, QString::fromUtf16(kWorkbookCopied));
    // The copies stand behind the template in output order, so deleting it gives each page its
    // final number: with three pages, copies 2 to 4 become sheets 1 to 3, as the fill loop
    // expects.
    check(m_builder->SelectSheet(1u));
    check(m_builder->DeleteSheet());
}

bool ReportWorkbookWriter::WriteTemplated(const QString& path, int mode) {
    takeFileForm(path, false);
    return run(path, false, [&] {
        // The list is copied, so a change to the book's list while pages are built does not
        // disturb the walk. It must name at least one page, because the first entry is read at
        // once.
        const std::vector<int> outputs = m_book.outputPages;
        CReportPage& first = buildPage(outputs.front());
        refuseWiderThanTheFile(first);
        check(m_builder->SelectSheet(1u));
        // Sizes, merges, lines and fonts of all sheets come from this first page. The other pages
        // add only their texts, text colours, pictures, names and print layouts.
        formatSheet(first, mode, mode, mode, first.lastUsedColumn);
        copyTemplates(outputs);
        const int count = static_cast<int>(outputs.size());
        progress(kTemplateStart + kTemplateShare, QString::fromUtf16(kWorkbookFillPreparing));
        for (int k = 0; k < count; ++k) {
            const int index = outputs[static_cast<size_t>(k)];
            // The pages have been built by now, the first above and any others in copyTemplates,
            // so here they are only fetched and recalculated.
            CReportPage* page = existingPage(index);
            check(page != nullptr);
            check(m_builder->SelectSheet(static_cast<unsigned>(k + 1)));
            check(m_builder->NameSheet(page->sheetName));
            fillSheet(*page, index, true);
            setPrintLayout(*page);
            // The fill runs from 50 to 95, multiplying before dividing to keep the steps even:
            // three pages end at 65, 80 and 95.
            progress(
                kTemplateStart + kTemplateShare + (kSavingPercent - kTemplateStart - kTemplateShare) * (k + 1) / count,
                QString::fromUtf16(kWorkbookDataProgress).arg(k + 1, 2).arg(count, 2));
            // The files go as soon as their page is filled, so they do not pile up over a long
            // book. This counts on PasteImage having no further need of them.
            dropPictures();
        }
    });
}

// With an empty body run still removes the extra sheets and saves, which leaves a workbook with
// just its first sheet.
bool ReportWorkbookWriter::WriteEmpty(const QString& path) {
    takeFileForm(path, false);
    return run(path, false, [] {});
}

bool ReportWorkbookWriter::WriteBySheet(const QString& path) {
    takeFileForm(path, false);
    return run(path, false, [&] {
        const std::vector<int> outputs = m_book.outputPages;
        const int count = static_cast<int>(outputs.size());
        for (int k = 1; k <= count; ++k) {
            const int index = outputs[static_cast<size_t>(k - 1)];
            // Pages are built one at a time as their sheet comes up. If a later one is refused,
            // the sheets already made are lost with the builder, because run saves only after the
            // body has returned.
            CReportPage& page = buildPage(index);
            refuseWiderThanTheFile(page);
            // The first page uses the sheet that run has left in the workbook.
            if (k > 1) {
                freshLastSheet(k);
            }
            progress(kPagesShare / count * (k - 1), QString::fromUtf16(kWorkbookDataProgress).arg(k, 2).arg(count, 2));
            // One page without cells ends the whole export with an error; it is not skipped.
            check(hasCells(page));
            check(m_builder->SelectSheet(static_cast<unsigned>(k)));
            formatSheet(page, kExportModePixels, kExportModePixels, kExportModePoints, page.lastUsedColumn);
            check(m_builder->SelectSheet(static_cast<unsigned>(k)));
            // The page's name is set after formatSheet, which gives the sheet its numbered name
            // and would otherwise replace it.
            check(m_builder->NameSheet(page.sheetName));
            // Carriage returns stay in the texts here, while the templated export removes them.
            fillSheet(page, index, false);
            setPrintLayout(page);
            dropPictures();
        }
    });
}

}  // namespace reports
