/*
 * Turns what an open class shows into named tables of text, which two readings can then be
 * compared by. ReadEveryScreen drives the main menu and hands the screens it opens to ReadDialog,
 * which makes a Surface of each grid and filled report page and one of the remaining fields; files
 * written by output buttons go through readFile into the same Reading. While it runs, a
 * ReadingTeacher answers the prompts and a modal runner the dialogs, both steered by state that is
 * set just before a button is pressed. SetProgramFolderShownAs has to come before the reading,
 * because paths are replaced as texts are stored. WriteReading and ReadReading carry a reading
 * through a JSON file.
 */
#include "tests/differentials/ClassReading.h"

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CMenuPage.h"
#include "app/CScoreEvalBase.h"
#include "app/CScoreEvalSetBase.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "classcontext/ClassScreenSettings.h"
#include "controls/CExImageButton.h"
#include "controls/grid/CExGrid.h"
#include "platform/spreadsheet/Cell.h"
#include "platform/spreadsheet/CsvTable.h"
#include "platform/spreadsheet/LegacyConverter.h"
#include "platform/spreadsheet/Sheet.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsxReader.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Prompts.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/engine/CExReport.h"
#include "settings/UnitListWorkbookIds.h"
#include "tests/support/OpenScreenInFrame.h"
#include "tests/support/ProgramFrame.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextEdit>

#include <algorithm>

namespace tests::differentials {

namespace {

// Empty until SetProgramFolderShownAs assigns it, and shown() then leaves texts as they are.
QString& programFolder() {
    static QString folder;
    return folder;
}

// The run's program folder, in both styles a path is shown in, reads as one token.
QString shown(QString text) {
    // The cleaned path has forward slashes and no slash at its end, so the separator after it
    // stays in the text: with the folder "C:/run/", the text "C:\run\a.csv" becomes
    // "<program>\a.csv" by the second replacement.
    const QString folder = QDir::cleanPath(programFolder());
    if (!folder.isEmpty()) {
        text.replace(folder, u"<program>"_qs);
        text.replace(QString(folder).replace(u'/', u'\\'), u"<program>"_qs);
    }
    return text;
}

// Grows rows and heads together, so both keep the same shape; WriteReading indexes one by the size
// of the other. Rows may differ in length, and cells skipped on the way are empty texts. Storing
// to a cell again replaces both its text and its head.
void put(Surface& s, size_t row, size_t column, const QString& text, const QString& head) {
    if (s.rows.size() <= row) {
        s.rows.resize(row + 1);
        s.heads.resize(row + 1);
    }
    if (s.rows[row].size() <= column) {
        s.rows[row].resize(column + 1);
        s.heads[row].resize(column + 1);
    }
    s.rows[row][column] = shown(text);
    s.heads[row][column] = shown(head);
}

// The dialog a control stands on: the nearest dialog holding it.
const platform::ui::Dialog* dialogOf(const QWidget* w) {
    // The search starts at the parent, so a dialog passed in yields the dialog around it and not
    // itself.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (const auto* dialog = dynamic_cast<const platform::ui::Dialog*>(p)) {
            return dialog;
        }
    }
    return nullptr;
}

// Both passes address the grid column first, while the surface is stored row first. A cell the
// grid does not hold is skipped: it reads as empty through Surface::at, and has no column name as
// its head.
Surface gridSurface(const controls::CExGrid& grid) {
    Surface s;
    for (int c = 0; c < grid.columnCount(); ++c) {
        const controls::GridColumn* column = grid.column(c);
        s.columnNames.push_back(column ? shown(column->name) : QString());
    }
    for (int r = 0; r < grid.GetRowCount(); ++r) {
        for (int c = 0; c < grid.columnCount(); ++c) {
            const controls::GridCell* cell = grid.GetCell(c, r);
            if (!cell) {
                continue;
            }
            // A check box shows whether it is checked; whether the login may click it is its right, not the class's.
            const QString text = cell->type == controls::GridCellType::CheckBox
                                     ? (cell->text.startsWith(u'1') ? u"☑"_qs : u"☐"_qs)
                                     : cell->text;
            put(s, size_t(r), size_t(c), text, s.columnNames[size_t(c)]);
        }
    }
    return s;
}

Surface pageSurface(const reports::CReportPage& page) {
    Surface s;
    // Both bounds are inclusive, the last used row and column being indexes and not counts.
    for (int r = 0; r <= page.lastUsedRow; ++r) {
        for (int c = 0; c <= page.lastUsedColumn; ++c) {
            const reports::CReportCell* cell = page.cellAt(c, r);
            if (!cell || !cell->used) {
                continue;
            }
            // A covered cell takes its head from the block's anchor, any other cell from itself. A
            // block "国語" over columns 3 and 4 gives the texts "国語" and "", and the head "国語" for
            // both, so a figure below column 4 can still be named.
            const reports::CReportCell* anchor =
                cell->isCovered() ? page.cellAt(cell->anchorColumn, cell->anchorRow) : cell;
            put(s, size_t(r), size_t(c), cell->isCovered() ? QString() : cell->text, anchor ? anchor->text : QString());
        }
    }
    return s;
}

// Works in two passes: the texts first, with empty heads, then the merged blocks. Unlike on a
// report page, a cell outside a merge keeps an empty head here.
Surface sheetSurface(const platform::spreadsheet::Sheet& sheet) {
    Surface s;
    for (const auto& [row, cells] : sheet.cellRows()) {
        for (const auto& [column, cell] : cells) {
            put(s, size_t(row), size_t(column), platform::spreadsheet::valueText(cell), QString());
        }
    }
    // This has to follow the first pass, since a block's head is the text already stored for its
    // top left cell.
    for (const platform::spreadsheet::CellRange& range : sheet.merges()) {
        const QString head = s.at(size_t(range.top), size_t(range.left));
        for (int r = range.top; r <= range.bottom; ++r) {
            for (int c = range.left; c <= range.right; ++c) {
                // The cell's own text is handed back unchanged because put stores text and head
                // together. For a position the sheet holds no cell for, at() gives an empty text
                // and put makes the place.
                put(s, size_t(r), size_t(c), s.at(size_t(r), size_t(c)), head);
            }
        }
    }
    return s;
}

// Answers as a teacher who looks and writes out: no to a question, OK to a notice, a path in the folder for every
// file asked for (kept in `files`), no folder and no colour.
class ReadingTeacher final : public platform::ui::Prompter {
public:
    // The previous prompter is noted before this one is installed and put back by the destructor,
    // so the object must live exactly as long as its answers are wanted. A copy would restore the
    // prompter a second time, hence the deleted copy operations.
    explicit ReadingTeacher(QString folder) : m_folder(std::move(folder)), m_previous(&platform::ui::prompter()) {
        platform::ui::installPrompter(this);
    }
    ~ReadingTeacher() override { platform::ui::installPrompter(m_previous); }
    ReadingTeacher(const ReadingTeacher&) = delete;
    ReadingTeacher& operator=(const ReadingTeacher&) = delete;

    // Set while an output button's work runs: the files it asks for are given.
    QString name;

    // Only the two kinds that offer a No are refused; any other set of buttons is answered with
    // OK.
    int messageBox(const platform::ui::MessageBoxRequest& request) override {
        using platform::notices::MessageButtons;
        return request.buttons == MessageButtons::YesNo || request.buttons == MessageButtons::YesNoCancel
                   ? platform::ui::IDNO
                   : platform::ui::IDOK;
    }
    // A folder is given while an output's work runs, that is while `name` is set; at other times
    // the request counts as cancelled.
    std::optional<QString> chooseFolder(const platform::ui::FolderRequest&) override {
        return name.isEmpty() ? std::nullopt : std::optional<QString>(m_folder);
    }
    // A request to open a file is cancelled even during an output, so no file is read into the
    // class.
    std::optional<QString> chooseFile(const platform::ui::FileRequest& request) override {
        if (!request.save || name.isEmpty()) {
            return std::nullopt;
        }
        // The suffix comes from the suggested name, or from the filter when that name has none.
        // With `name` "6007-2194" and a suggested "a.xls" as the first file asked for, the path
        // ends in "6007-2194-1.xlsx".
        QString suffix = QFileInfo(request.fileName).suffix();
        if (suffix.isEmpty()) {
            suffix = request.filter.contains(u"csv"_qs, Qt::CaseInsensitive) ? u"csv"_qs : u"xls"_qs;
        }
        // A workbook is asked for in the newer format, which the writer writes from the same book and this reader
        // reads.
        if (suffix.compare(u"xls"_qs, Qt::CaseInsensitive) == 0) {
            suffix = u"xlsx"_qs;
        }
        // The counter runs on through the whole reading, so two requests never get the same path
        // from one teacher.
        const QString path = m_folder + u'/' + name + u'-' + QString::number(++m_asked) + u'.' + suffix;
        // A file left under this path from before would otherwise pass for this output's, should
        // the output write nothing.
        QFile::remove(path);
        return path;
    }
    std::optional<QColor> chooseColour(platform::ui::ColourRequest&) override { return std::nullopt; }

private:
    QString m_folder;
    int m_asked = 0;
    platform::ui::Prompter* m_previous;
};

// The dialog an output opens to ask where and what (the unit list's folder, subjects and terms), answered as a
// teacher who writes everything into the folder.
void answerOutputDialog(platform::ui::Dialog& dialog, const QString& folder) {
    // Any other dialog met during an output is left with the choices it opened with; the modal
    // runner then answers it with OK.
    if (dialog.templateId() != settings::unitlist::kTemplate) {
        return;
    }
    dialog.setItemText(settings::unitlist::kPathEdit, folder);
    // The path is entered before the check button is pressed, and the boxes are looked at after
    // it, so their enabled state is the one the check leaves behind.
    PressButton(dialog, settings::unitlist::kCheckButton);
    std::vector<int> boxes(std::begin(settings::unitlist::kTermBoxes), std::end(settings::unitlist::kTermBoxes));
    for (const settings::unitlist::SubjectBox& box : settings::unitlist::kSubjectBoxes) {
        boxes.push_back(box.id);
    }
    for (const int id : boxes) {
        // Boxes that are disabled or already checked are left alone. For the others the command is
        // sent by hand, because setChecked on a Qt button does not emit clicked.
        if (auto* box = dialog.itemAs<QAbstractButton>(id); box && box->isEnabled() && !box->isChecked()) {
            box->setChecked(true);
            dialog.notifyCommand(id, 0);
        }
    }
    PressButton(dialog, settings::unitlist::kExecuteButton);
    SettleEvents();
}

// The menu's band as the teacher clicks it: each button and the page it shows.
constexpr std::pair<int, int> kBand[] = {
    {app::kScoreButton, app::kScorePage},
    {app::kEvaluationButton, app::kEvaluationPage},
    {app::kMoralButton, app::kMoralPage},
    {app::kClassReportButton, app::kClassReportPage},
    {app::kPersonReportButton, app::kPersonReportPage},
    {app::kGradeTotalButton, app::kGradeTotalPage},
    {app::kSchoolSupportButton, app::kSchoolSupportPage},
    {app::kSettingButton, app::kSettingPage},
    {app::kOtherPcButton, app::kOtherPcPage},
    {app::kUseDatabaseButton, app::kUseDatabasePage},
    {app::kSealButton, app::kSealPage},
};

// The subject and term the class context has chosen, which the screens of one subject and term show.
QString chosen(app::CMainFrame& frame) {
    // Read at the moment a surface is named, so the name carries the choice in force then, such as
    // " (subject 20, term 1)".
    const classcontext::CClassContext& context = frame.ClassContext();
    return u" (subject %1, term %2)"_qs.arg(context.screen().currentSubjectCode).arg(context.CurrentTermCode());
}

// The output buttons of a dialog's template: those that write a file ("Excel形式で出力", "設定ファイル書き出し").
std::vector<int> outputButtons(int templateId) {
    std::vector<int> buttons;
    // The buttons are taken from the template and not from the live dialog, so a disabled one is
    // listed too and readShown can record it as such. A template that cannot be loaded gives no
    // buttons.
    const std::optional<platform::ui::DialogTemplate> t = platform::ui::DialogTemplate::load(templateId);
    if (!t) {
        return buttons;
    }
    for (const platform::ui::ControlTemplate& c : t->controls) {
        QString caption = c.text;
        // A caption may be broken over lines; without this a break inside "出力" would hide the word
        // from the search below.
        caption.remove(u'\n').remove(u'\r');
        // A caption that also holds "書式" is left out, even when it contains "出力".
        if ((c.kind == u"button"_qs || c.kind == u"defbutton"_qs) &&
            (caption.contains(u"出力"_qs) || caption.contains(u"書き出し"_qs)) && !caption.contains(u"書式"_qs)) {
            buttons.push_back(c.id);
        }
    }
    return buttons;
}

// Adds the file's surfaces to `out`: one under `where` for a CSV file, one for each sheet of a
// workbook. A file that cannot be read still leaves a surface with a note, so that a comparison
// meets a difference and not a gap.
void readFile(const QString& path, const QString& where, Reading& out) {
    if (path.endsWith(u".csv"_qs, Qt::CaseInsensitive)) {
        const std::optional<platform::spreadsheet::CsvTable> table =
            platform::spreadsheet::readCsvFile(path, platform::spreadsheet::CsvEncoding::Utf8OrCp932);
        Surface& s = out[where];
        if (!table) {
            put(s, 0, 0, u"(unreadable)"_qs, {});
            return;
        }
        for (size_t r = 0; r < table->size(); ++r) {
            for (size_t c = 0; c < (*table)[r].size(); ++c) {
                put(s, r, c, (*table)[r][c], {});
            }
        }
        return;
    }
    // A legacy workbook (the unit list's) is read as LibreOffice takes it to the newer format.
    QString readable = path;
    platform::spreadsheet::LegacyConverter converter;
    if (path.endsWith(u".xls"_qs, Qt::CaseInsensitive)) {
        const platform::spreadsheet::LegacyConverter::Result converted = converter.convert(path, u"xlsx"_qs);
        // A failed conversion leaves the path empty, which skips the opening below and ends in the
        // "not read" note.
        readable = converted.status == platform::spreadsheet::LegacyConverter::Status::Converted ? converted.output
                                                                                                 : QString();
    }
    QFile file(readable);
    std::unique_ptr<platform::spreadsheet::Workbook> book;
    if (!readable.isEmpty() && file.open(QIODevice::ReadOnly)) {
        book = platform::spreadsheet::readXlsx(file.readAll());
    }
    if (!book) {
        // The size is that of the file the output wrote, not of the converted one.
        put(out[where], 0, 0, u"(%1 bytes, not read)"_qs.arg(QFileInfo(path).size()), {});
        return;
    }
    for (int i = 0; i < book->sheetCount(); ++i) {
        // The sheet's index stands before its name, which keeps the surfaces in sheet order for up
        // to ten sheets.
        out[where + u" sheet %1 %2"_qs.arg(i).arg(book->sheet(i).name())] = sheetSurface(book->sheet(i));
    }
}

}  // namespace

QString Surface::at(size_t row, size_t column) const {
    // A position outside the table reads as empty, so surfaces of different sizes can be walked
    // together, and sheetSurface can ask for cells it has not stored.
    return row < rows.size() && column < rows[row].size() ? rows[row][column] : QString();
}

QString Surface::headAt(size_t row, size_t column) const {
    return row < heads.size() && column < heads[row].size() ? heads[row][column] : QString();
}

// Counts the cells that hold text, not the size of the table; ReadDialog drops report pages where
// it is 0.
int Surface::cells() const {
    int n = 0;
    for (const auto& row : rows) {
        n += static_cast<int>(std::count_if(row.begin(), row.end(), [](const QString& t) { return !t.isEmpty(); }));
    }
    return n;
}

void SetProgramFolderShownAs(const QString& folder) {
    programFolder() = folder;
}

// Walks all widgets below the dialog and files each under the nearest dialog holding it.
// Visibility is not asked for, so hidden controls are read as well. Reading again under the same
// `where` replaces the surfaces of the same name.
void ReadDialog(const platform::ui::Dialog& dialog, const QString& where, Reading& out, bool ownOnly) {
    std::map<std::pair<const platform::ui::Dialog*, QString>, int> ordinals;
    const auto name = [&](const platform::ui::Dialog* on, const QString& kind) {
        // Counted from 0 for each dialog and kind, so the second grid of a dialog is "grid 1". The
        // numbers follow the order in which the widgets are found.
        const int n = ordinals[{on, kind}]++;
        return u"%1 | %2 %3 %4"_qs.arg(where).arg(on->templateId()).arg(kind).arg(n);
    };
    std::map<const platform::ui::Dialog*, Surface> fields;
    const auto field = [&](const platform::ui::Dialog* on, const QString& text) {
        Surface& s = fields[on];
        // Appends to the single row: the first field goes to column 0, the third to column 2. A
        // field's column therefore depends on the fields found before it.
        put(s, 0, s.rows.empty() ? 0 : s.rows[0].size(), text, {});
    };
    std::vector<const QWidget*> all{&dialog};
    for (const QWidget* w : dialog.findChildren<QWidget*>()) {
        all.push_back(w);
    }
    for (const QWidget* w : all) {
        // The dialog itself is no control on its own surface, so it gets no holder and is passed
        // over.
        const platform::ui::Dialog* on = w == &dialog ? nullptr : dialogOf(w);
        if (!on || (ownOnly && on != &dialog)) {
            continue;
        }
        if (const auto* grid = dynamic_cast<const controls::CExGrid*>(w)) {
            out[name(on, u"grid"_qs)] = gridSurface(*grid);
        } else if (const auto* report = dynamic_cast<const reports::CExReport*>(w)) {
            // The name is taken before the book is looked at, so a report without a book still
            // uses up its number and the reports after it keep theirs.
            const QString base = name(on, u"report"_qs);
            const reports::CReportBook* book = report->book();
            for (int p = 0; book && p < book->pageCount(); ++p) {
                // Pages whose last used row is 0 are passed over, as are those without any text.
                if (const reports::CReportPage* page = book->pageAt(p); page && page->lastUsedRow > 0) {
                    Surface s = pageSurface(*page);
                    if (s.cells() > 0) {
                        out[base + u" page %1 %2"_qs.arg(p).arg(page->sheetName)] = std::move(s);
                    }
                }
            }
        } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
            field(on, label->text());
        } else if (const auto* line = qobject_cast<const QLineEdit*>(w)) {
            field(on, line->text());
        } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) {
            field(on, plain->toPlainText());
        } else if (const auto* rich = qobject_cast<const QTextEdit*>(w)) {
            field(on, rich->toPlainText());
        } else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
            QStringList items;
            for (int i = 0; i < combo->count(); ++i) {
                items << combo->itemText(i);
            }
            // The choices are recorded beside the current one, so a list that offers something
            // else counts as a difference too. Both texts are filled in by one call; in chained
            // calls a "%2" inside the first text would be taken for a placeholder.
            field(on, u"[%1] %2"_qs.arg(combo->currentText(), items.join(u'/')));
        } else if (const auto* list = qobject_cast<const QListWidget*>(w)) {
            QStringList items;
            for (int i = 0; i < list->count(); ++i) {
                items << list->item(i)->text();
            }
            // The current row is a number here, -1 when nothing is chosen, as in "[-1] a/b".
            field(on, u"[%1] %2"_qs.arg(list->currentRow()).arg(items.join(u'/')));
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w); button && button->isCheckable()) {
            // Plain push buttons have no state to compare and leave no field.
            field(on, u"%1 %2"_qs.arg(button->text(), button->isChecked() ? u"on"_qs : u"off"_qs));
        }
    }
    for (auto& [on, s] : fields) {
        out[u"%1 | %2 fields"_qs.arg(where).arg(on->templateId())] = std::move(s);
    }
}

int ScreenOf(const QString& surface) {
    // Anchored at the start, so a dialog named "screen 12 over page 3 button 4" gives 12 and not a
    // later number.
    static const QRegularExpression screen(u"^screen (\\d+)"_qs);
    const QRegularExpressionMatch m = screen.match(surface);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

Reading ReadEveryScreen(app::CMainFrame& frame, const QString& folder, const ReadingOptions& options) {
    Reading reading;
    // Ids of screens read and of dialogs that ran. It keeps a screen that several buttons lead to
    // from being read at each of them, and keeps the last loop from making it alone.
    std::set<int> seen;
    // Installed before any screen is opened, so prompts raised while one opens are answered too.
    ReadingTeacher teacher(folder);
    bool writing = false;
    QString opener;
    // A dialog a screen or page opens over itself is read while it runs; given up, but for the one an output asks
    // through (its range, its format), which is taken as it comes.
    platform::ui::Dialog::setModalRunner([&](platform::ui::Dialog& dialog) {
        seen.insert(dialog.templateId());
        // The opener is part of the name, so one dialog opened from two places gives two surfaces.
        ReadDialog(dialog, u"screen %1 over %2"_qs.arg(dialog.templateId()).arg(opener), reading);
        if (writing) {
            answerOutputDialog(dialog, folder);
        }
        return writing ? platform::ui::IDOK : platform::ui::IDCANCEL;
    });
    app::CMainBase* menu = frame.ShellState().mainMenu();
    // What the screen shown now holds, its page around it and the files its output buttons write, named with the
    // subject and term the class context has chosen.
    const auto readShown = [&](const QString& screenName, const app::CMenuPage* page) {
        platform::ui::Dialog* screen = frame.ShellState().subScreen();
        if (!screen) {
            return;
        }
        const int id = screen->templateId();
        // An entry screen shows one subject, which its page chose.
        const auto* entry = dynamic_cast<const app::CScoreEvalSetBase*>(screen);
        const QString where =
            screenName + (entry ? u" subject %1"_qs.arg(entry->subjectCode()) : QString()) + chosen(frame);
        // Read before the output buttons are pressed, as their work may change or replace the
        // screen.
        ReadDialog(*screen, where, reading);
        if (page) {
            ReadDialog(*page, where + u" page"_qs, reading, true);
        }
        for (const int output : options.files ? outputButtons(id) : std::vector<int>{}) {
            // Fetched anew for each button, since the output before it may have closed or rebuilt
            // the screen; the old pointer must not be used after that. If another screen stands
            // there now, the remaining outputs are given up.
            screen = frame.ShellState().subScreen();
            if (!screen || screen->templateId() != id) {
                break;
            }
            // The name, the flag and the opener have to be set before the press, because the
            // prompter and the modal runner read them while the button's work runs. They are
            // cleared after SettleEvents, so work that was only queued by the press is still
            // answered as an output.
            teacher.name = u"%1-%2"_qs.arg(id).arg(output);
            writing = true;
            opener = u"output %1 of %2"_qs.arg(output).arg(id);
            const bool pressed = PressButton(*screen, output);
            SettleEvents();
            writing = false;
            teacher.name.clear();
            if (!pressed) {
                put(reading[u"%1 | output %2"_qs.arg(where).arg(output)], 0, 0, u"(disabled)"_qs, {});
                continue;
            }
            // Whatever the output wrote into the folder, by name.
            const QFileInfoList written = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
            if (written.isEmpty()) {
                put(reading[u"%1 | output %2"_qs.arg(where).arg(output)], 0, 0, u"(nothing written)"_qs, {});
            }
            for (qsizetype f = 0; f < written.size(); ++f) {
                // The surface is named by the file's position and not by its file name, whose
                // counter depends on how many files were asked for earlier and would differ
                // between logins.
                readFile(written[f].filePath(), u"%1 | file %2 %3"_qs.arg(where).arg(output).arg(f), reading);
                QFile::remove(written[f].filePath());
            }
        }
        if (options.onScreen) {
            // The outputs may have replaced the screen, so the callback gets the one standing now,
            // and is not called if that is a different one.
            if (platform::ui::Dialog* again = frame.ShellState().subScreen(); again && again->templateId() == id) {
                options.onScreen(*again, where);
            }
        }
    };
    // The screen the login opened (the one the class was left on) is what the teacher sees first.
    if (const platform::ui::Dialog* first = frame.ShellState().subScreen();
        first && !options.leftOut.contains(first->templateId())) {
        // Marking it as seen makes the menu loop pass over it later. It is read with the subject
        // it was opened on, as `options.subject` is applied only from the menu loop on.
        seen.insert(first->templateId());
        opener = u"login"_qs;
        readShown(u"screen %1"_qs.arg(first->templateId()), menu ? menu->pageOfId(menu->currentPage()) : nullptr);
    }
    std::vector<std::pair<int, int>> band(std::begin(kBand), std::end(kBand));
    if (options.backwards) {
        std::reverse(band.begin(), band.end());
    }
    for (const auto& [bandId, pageId] : band) {
        const QWidget* bandButton = menu ? menu->menuButton(bandId) : nullptr;
        app::CMenuPage* page = menu ? menu->pageOfId(pageId) : nullptr;
        // A page whose band button is missing or disabled is out of this login's reach and is
        // skipped whole.
        if (!page || !bandButton || !bandButton->isEnabled()) {
            continue;
        }
        std::vector<int> buttons{0};
        for (const app::CMenuPage::PageScreen& entry : page->screens()) {
            buttons.push_back(entry.command);
        }
        if (options.backwards) {
            // The leading 0 keeps its place in both orders: {0, a, b} becomes {0, b, a}.
            std::reverse(buttons.begin() + 1, buttons.end());
        }
        for (const int button : buttons) {
            menu->SetCurrentSubScreen(0);
            if (options.subject != 0) {
                // Chosen again for each button, because the subject buttons pressed further down
                // can leave another subject selected.
                frame.ClassContext().SelectSubject(options.subject);
            }
            opener = u"page %1 button %2"_qs.arg(pageId).arg(button);
            platform::ui::Dialog* screen = OpenMenuScreen(frame, pageId, button);
            if (!screen || options.leftOut.contains(screen->templateId()) || seen.contains(screen->templateId())) {
                continue;
            }
            const int id = screen->templateId();
            seen.insert(id);
            readShown(u"screen %1"_qs.arg(id), page);
            // A subject page shows each subject's entry screen by its subject buttons.
            if (auto* subjects = dynamic_cast<app::CScoreEvalBase*>(page)) {
                // The same screen is read once more for each subject button that can be clicked.
                // The surfaces stay apart by the subject in their names; where subject and term
                // are the same as in an earlier reading, the later one replaces it.
                for (int position = 1; position < app::kSubjectButtons; ++position) {
                    auto* subject = subjects->itemAs<QAbstractButton>(subjects->subjectButton(position));
                    if (!subject || !subject->isEnabled() || !subject->isVisible()) {
                        continue;
                    }
                    PressButton(*subjects, subjects->subjectButton(position));
                    SettleEvents();
                    // A button that leads to a screen of another id is not read here.
                    if (platform::ui::Dialog* entry = frame.ShellState().subScreen();
                        entry && entry->templateId() == id) {
                        readShown(u"screen %1"_qs.arg(id), page);
                    }
                }
                // Returns the page to its first position before its next button is opened.
                PressButton(*subjects, subjects->subjectButton(0));
                SettleEvents();
            }
        }
    }
    // The registered screens no button showed, each made as a screen asking for it makes it.
    for (const int id : options.alone ? app::RegisteredScreenIds() : std::vector<int>{}) {
        if (seen.contains(id) || options.leftOut.contains(id)) {
            continue;
        }
        // Declared before `held`, so the owner outlives the screen made over it on every way out
        // of the loop body.
        platform::ui::Dialog owner{id, platform::ui::WindowKind::Screen};
        std::unique_ptr<platform::ui::Dialog> held;
        opener = u"registry"_qs;
        if (options.subject != 0) {
            frame.ClassContext().SelectSubject(options.subject);
        }
        if (!OpenScreenInFrame(frame, id, owner, held)) {
            continue;
        }
        seen.insert(id);
        const auto* entry = dynamic_cast<const app::CScoreEvalSetBase*>(held.get());
        ReadDialog(*held,
                   u"screen %1 alone"_qs.arg(id) + (entry ? u" subject %1"_qs.arg(entry->subjectCode()) : QString()) +
                       chosen(frame),
                   reading);
        // The screen goes first and the events it leaves are settled while its owner still exists.
        held.reset();
        SettleEvents();
    }
    // The runner refers to local variables of this function, so it has to be removed before they
    // go out of scope.
    platform::ui::Dialog::setModalRunner({});
    SettleEvents();
    return reading;
}

bool WriteReading(const Reading& reading, const QString& path) {
    QJsonObject all;
    for (const auto& [where, s] : reading) {
        QJsonArray rows;
        QJsonArray heads;
        // Heads are walked by the rows' index, which relies on put keeping the two the same size.
        for (size_t r = 0; r < s.rows.size(); ++r) {
            rows.append(QJsonArray::fromStringList(QStringList(s.rows[r].begin(), s.rows[r].end())));
            heads.append(QJsonArray::fromStringList(QStringList(s.heads[r].begin(), s.heads[r].end())));
        }
        all[where] = QJsonObject{
            {u"rows"_qs, rows},
            {u"heads"_qs, heads},
            {u"columns"_qs, QJsonArray::fromStringList(QStringList(s.columnNames.begin(), s.columnNames.end()))}};
    }
    QFile file(path);
    // An empty reading still writes "{}", two bytes, and so counts as written; false means the
    // file could not be opened or took nothing.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(QJsonDocument(all).toJson(QJsonDocument::Compact)) > 0;
}

// Adds to `out` without clearing it, replacing surfaces of the same name. On failure `out` is left
// untouched.
bool ReadReading(const QString& path, Reading& out) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    // Text that does not parse gives a null document, which ends here as well.
    if (!document.isObject()) {
        return false;
    }
    // A missing or wrongly typed value reads as an empty list, so an incomplete surface comes back
    // with empty parts and not as a failure.
    const auto strings = [](const QJsonValue& v) {
        std::vector<QString> out;
        for (const QJsonValue& x : v.toArray()) {
            out.push_back(x.toString());
        }
        return out;
    };
    const QJsonObject all = document.object();
    for (auto it = all.begin(); it != all.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        Surface s;
        for (const QJsonValue& row : o.value(u"rows"_qs).toArray()) {
            s.rows.push_back(strings(row));
        }
        for (const QJsonValue& row : o.value(u"heads"_qs).toArray()) {
            s.heads.push_back(strings(row));
        }
        s.columnNames = strings(o.value(u"columns"_qs));
        out[it.key()] = std::move(s);
    }
    return true;
}

}  // namespace tests::differentials
