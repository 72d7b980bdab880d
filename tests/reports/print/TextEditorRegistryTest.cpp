// The text fields of the long-text sweep against the program's own editors. Every screen a page of the main menu
// shows, every registered screen (the editors a screen opens over itself) and the dialogs a screen opens by a button
// are opened on the sweep's class, and every control there that takes a teacher's text (a line edit, a text edit, a
// grid's text column) is found with the limit it enforces. Each must be a field the sweep fills, at exactly that
// limit, so that the sweep follows it to every output; or the program itself says why it is none (a validator, a
// password, a cell of digits, values or marks); or the table below says why the sweep leaves it, from what the
// program prints. Every dialog template that holds an edit or a grid is read so, or stands outside the class for a
// reason given; and every field the sweep fills is one of those editors'. An editor or a template no row names fails
// the test: a new text field is caught here, not missed by the sweep. The editors found go to
// build/test-output/long_texts/editors.txt.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CMenuPage.h"
#include "app/CShellState.h"
#include "app/ScreenRegistry.h"
#include "classcontext/ClassScreenSettings.h"
#include "controls/CExEdit.h"
#include "controls/grid/CExGrid.h"
#include "controls/grid/GridColumn.h"
#include "moral/screens/MoralScreenIds.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "records/views/StudyRecordEditIds.h"
#include "records/views/StudyRecordIds.h"
#include "reports/class/screens/ScoreListScreenIds.h"
#include "tests/reports/print/LongTextClass.h"
#include "tests/reports/print/PrintTableClass.h"
#include "tests/support/LongTexts.h"
#include "tests/support/OpenScreenInFrame.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TestOutput.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextStream>
#include <QValidator>

#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>

#include <gtest/gtest.h>

namespace tests::editorregistry {
namespace {

// A control of a screen that takes a teacher's text, with the most characters it keeps.
struct FoundEditor {
    int screen = 0;
    QString control;  // the grid column's name, or the control's id
    int limit = 0;    // characters; -1 where the control sets none
    QString kind;
};

// Why an editor the sweep does not fill needs no filling, or the sweep's field it is. Screen 0: the control of that id
// on every screen that has it (the pupil selector the per-pupil screens share).
struct EditorRow {
    int screen;
    const char16_t* control;
    const char16_t* field;  // the sweep's field; null where `why` says why there is none
    const char* why;
};

constexpr char kFigure[] = "a figure: a pupil's number or a range of them, typed as digits";
constexpr char kMark[] = "an evaluation mark of one character: shown whole or not at all";
constexpr char kPath[] = "a folder or file of this computer: printed nowhere";

const EditorRow kEditors[] = {
    // 名簿設定
    {141, u"氏名(全角20文字)", u"氏名", nullptr},
    {141, u"ふりがな(全角20文字)", u"ふりがな", nullptr},
    // クラス設定: 組 is made with the class; 担任氏名 can be changed here too.
    {140, u"3063", u"担任氏名", nullptr},
    {140, u"3084", nullptr, "the answer to the class's secret question: kept with the account, printed nowhere"},
    // 単元設定: a self-made unit's name (the master's are locked).
    {6008, u"単元（全角文字のみ）", u"単元名", nullptr},
    // 評価項目の編集
    {127, u"評価項目（７文字）", u"評価項目", nullptr},
    // 観点・所見文の設定: the class's sentence bank; a pupil's sentence is made from it and edited on, the sweep
    // fills the pupils' sentences at their own 255.
    {6011, u"所見", nullptr, "a sentence of the bank: printed only as the pupils' sentences made from it"},
    // The titles of the mini report card and of the study record.
    {5502, u"5526", u"ミニ通知表タイトル", nullptr},
    {5174, u"5203", u"学習の記録タイトル", nullptr},
    // The pupils' sentences: per unit (208), on the mini report card with 総評 (210), per viewpoint (8017).
    {208, u"5169", u"単元所見文2例", nullptr},
    {208, u"5170", u"単元所見文1例", nullptr},
    {210, u"8500", u"単元所見文2例", nullptr},
    {210, u"8501", u"単元所見文1例", nullptr},
    {210, u"5507", u"総評", nullptr},
    {8017, u"学習の様子", u"学習の様子", nullptr},
    // 学習の記録の編集
    {209, u"評価の観点", u"評価の観点", nullptr},
    // 児童所見一覧
    {380, u"所見文", u"児童所見", nullptr},
    // 所見文例の編集 (道徳)
    {376, u"10566", u"道徳評価文例1", nullptr},
    {376, u"10565", u"道徳評価文例2", nullptr},
    // 教科名・並び順 of the score list
    {377, u"名前", u"成績一覧表の教科名", nullptr},
    {377, u"名前", u"成績一覧表の列名", nullptr},
    // Figures and marks without a validator of their own.
    {0, u"9522", nullptr, kFigure},
    {0, u"5281", nullptr, kFigure},
    {0, u"5283", nullptr, kFigure},
    {0, u"10250", nullptr, kFigure},
    {0, u"10555", nullptr, kFigure},
    {208, u"5223", nullptr, kFigure},
    {210, u"8525", nullptr, kFigure},
    {8017, u"8006", nullptr, kFigure},
    {209, u"5419", nullptr, kFigure},
    {6008, u"回数", nullptr, "a test's number within its unit"},
    {202, u"単元", nullptr, "the tally range lists the units' names, every row locked: nothing is typed"},
    {230, u"5569", nullptr, "the lowest rate of a mark, in percent"},
    {230, u"7001", nullptr, "the lowest rate of a mark, in percent"},
    {6006, u"10691", nullptr, kMark},
    {6006, u"10692", nullptr, kMark},
    {6006, u"10693", nullptr, kMark},
    {373, u"10535", nullptr, kMark},
    {373, u"10537", nullptr, kMark},
    {373, u"10538", nullptr, kMark},
    {115, u"1014", nullptr, kPath},
    {108, u"9948", nullptr, kPath},
    {116, u"1129", nullptr, kPath},
    {116, u"1138", nullptr, kPath},
    {116, u"1139", nullptr, kPath},
};

// A dialog a screen opens by a button of its own, run over it: what the registry cannot make alone.
struct Opener {
    int screen;
    int button;
    int dialog;
};
const Opener kOpeners[] = {
    {records::views::studyrecord::kTemplate, records::views::studyrecord::kEditButton,
     records::views::studyedit::kTemplate},
    {moral::screens::portfolio::kTemplate, moral::screens::portfolio::kEditSentences,
     moral::screens::editor::kTemplate},
    {reports::classscreens::scorelist::kTemplate, reports::classscreens::scorelist::kSubjectOrder,
     reports::classscreens::scorelist::kOrderDialogTemplate},
    {reports::classscreens::scorelist::kTemplate, reports::classscreens::scorelist::kViewpointOrder,
     reports::classscreens::scorelist::kOrderDialogTemplate},
};

// The dialogs of the program's templates that hold an edit or a grid and that no class screen opens, each with why
// the sweep needs none of them: they stand outside the class, before a login or over the accounts.
struct Unopened {
    int dialog;
    const char* why;
};
constexpr char kOutsideFigure[] = "figures only: a page, a zoom, a number, a mark's rates";
constexpr char kOutsidePath[] = "a folder or file of this computer: printed nowhere";
constexpr char kOutsidePassword[] = "a password: printed only on the account's contact sheet, in ASCII";
const Unopened kUnopened[] = {
    {105, "the login screen: a class's password"},
    {125, "the new class's page: 組 and 担任氏名 are made by the sweep's class creation at their lengths"},
    {135, "the new class's confirmation: 組 and 担任氏名 as the page took them"},
    {138, kOutsidePath},
    {139, "the administrator's secret answer and new password: printed nowhere"},
    {142, kOutsidePath},
    {229, kOutsideFigure},
    {234, kOutsideFigure},
    {236, kOutsidePath},
    {379, "the moral materials of the master data: listed to read, nothing is typed"},
    {381, "the sentence bank to pick from: a picked sentence becomes a moral sentence the sweep fills"},
    {382, "the pupils to print, chosen by ticks: names shown, nothing is typed"},
    {384, kOutsidePath},
    {386, "the year comparison's matching of last year's pupils: 組 and numbers, names shown from the history"},
    {387, kOutsideFigure},
    {389, kOutsideFigure},
    {390, kOutsideFigure},
    {391, kOutsidePassword},
    {392,
     "the administrator's account: its ID (15 characters) is printed on the administrator's contact sheet, "
     "read whole at that length by the contact sheet's own test"},
    {393,
     "the administrator's account: its ID (15 characters) is printed on the administrator's contact sheet, "
     "read whole at that length by the contact sheet's own test"},
    {394,
     "the special-subject teachers' names (10 characters): on their contact sheet, read whole at that length by "
     "the contact sheet's own test"},
    {395, "the special-subject teacher's subjects and classes, chosen by ticks"},
    {402, kOutsidePassword},
    {8049, kOutsidePassword},
    {10204, kOutsidePath},
};

// The sweep's fields no editor of the walk names, each with where the teacher types it.
struct FieldElsewhere {
    const char16_t* field;
    const char* where;
};
const FieldElsewhere kFieldsElsewhere[] = {
    {u"組", "the new class's page (125), before the class exists; the sweep's class is made with it"},
    {u"観点別所見", "the viewpoint sentence editor (8017) opened for a term: the column 学習の様子 holds it"},
};

// The length of the texts written into the class the screens open on.
constexpr int kShortTexts = 4;

// A grid cell that takes digits, a value or one of a list of marks: a figure or a mark, not a teacher's text.
bool TakesFiguresOrMarks(const controls::GridCell& cell) {
    return cell.hasFlag(controls::kCellDigits) || cell.hasLimit(controls::kLimitMaxValue) ||
           cell.hasLimit(controls::kLimitAllowedValues) || !cell.allowedValues.isEmpty();
}

// The limit the grid's editor holds a cell to, in characters a teacher types: a byte limit counts two a character.
int CellLimit(const controls::GridCell& cell) {
    constexpr int kFullWidthBytes = 2;
    if (cell.hasLimit(controls::kLimitMaxBytes)) {
        return cell.maxBytes / kFullWidthBytes;
    }
    if (cell.hasLimit(controls::kLimitMaxChars)) {
        return cell.limits.maxChars;
    }
    return controls::kEditorTextLimit;
}

// The most characters a text edit keeps: a long text put in as a paste would, then the edit given back its own.
int TextEditLimit(QPlainTextEdit& edit) {
    if (auto* cellEditor = qobject_cast<controls::CExEdit*>(&edit)) {
        return cellEditor->textLimit();
    }
    constexpr int kProbe = 4096;
    const QString before = edit.toPlainText();
    QTextCursor cursor(edit.document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(QString(kProbe, u'あ'));
    const int kept = static_cast<int>(edit.toPlainText().size());
    edit.setPlainText(before);
    return kept >= kProbe ? -1 : kept;
}

std::vector<FoundEditor> EditorsOf(platform::ui::Dialog& screen) {
    std::vector<FoundEditor> found;
    const int id = screen.templateId();
    for (QWidget* w : screen.findChildren<QWidget*>()) {
        if (auto* line = qobject_cast<QLineEdit*>(w)) {
            // A list's or a spin box's own line, a password, a field of figures: not a teacher's text.
            // A field held to a number of characters is a teacher's text all the same.
            const int characters = platform::ui::characterLimit(*line);
            if (line->isReadOnly() || qobject_cast<QComboBox*>(line->parentWidget()) ||
                qobject_cast<QAbstractSpinBox*>(line->parentWidget()) || line->echoMode() != QLineEdit::Normal ||
                (line->validator() && characters < 0)) {
                continue;
            }
            const int limit = characters >= 0                                ? characters
                              : line->maxLength() >= QLineEdit().maxLength() ? -1
                                                                             : line->maxLength();
            found.push_back({id, QString::number(platform::ui::controlIdOf(line)), limit, u"欄"_qs});
        } else if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
            // The grid's own cell editor stands for the cells below.
            if (edit->isReadOnly() || dynamic_cast<controls::CExGrid*>(edit->parentWidget())) {
                continue;
            }
            found.push_back({id, QString::number(platform::ui::controlIdOf(edit)), TextEditLimit(*edit), u"文"_qs});
        } else if (auto* grid = dynamic_cast<controls::CExGrid*>(w)) {
            if (grid->readOnly()) {
                continue;
            }
            for (int c = 0; c < grid->columnCount(); ++c) {
                const controls::GridColumn* column = grid->column(c);
                if (column->type != controls::GridCellType::Text) {
                    continue;
                }
                // A cell open to typing now, or a column held to a length for the rows that open (a self-made
                // unit's name among the master's locked ones).
                const controls::GridCell* typed = nullptr;
                for (const auto& cell : column->cells) {
                    const bool limited =
                        cell->hasLimit(controls::kLimitMaxChars) || cell->hasLimit(controls::kLimitMaxBytes);
                    const bool open = !cell->isLockedOrDisabled() && !cell->isMergedInner();
                    if (cell->type == controls::GridCellType::Text && !cell->hasFlag(controls::kCellNoEditor) &&
                        (open || limited)) {
                        typed = cell.get();
                        if (open) {
                            break;
                        }
                    }
                }
                if (typed && !TakesFiguresOrMarks(*typed)) {
                    found.push_back({id, column->name, CellLimit(*typed), u"表"_qs});
                }
            }
        }
    }
    return found;
}

// The row that names the editor; of two for one control (the order dialog's names of a subject and of a column),
// the one whose field the sweep types to the editor's limit.
const EditorRow* RowOf(const FoundEditor& e, const std::map<QString, int>& longest) {
    const EditorRow* first = nullptr;
    for (const EditorRow& row : kEditors) {
        if ((row.screen == e.screen || row.screen == 0) && QString::fromUtf16(row.control) == e.control) {
            const auto it = row.field ? longest.find(QString::fromUtf16(row.field)) : longest.end();
            if (it != longest.end() && it->second == e.limit) {
                return &row;
            }
            first = first ? first : &row;
        }
    }
    return first;
}

TEST(TextEditorRegistry, EveryTextEditorIsFilledBySweepOrSaysWhyNot) {
    // The sweep's class with its texts cut short (each field keeps the length the sweep types it to): the screens
    // stand as they stand for a class of ordinary names.
    std::vector<TeacherField> fields = CreationFields(LongTextClassSize(kShortTexts));
    QString error;
    PrintTableClass table(LongTextClassSize(kShortTexts), [&](FullClassFolder& folder, const QString& archive) {
        auto written = WriteLongTexts(folder, archive, error, kShortTexts);
        if (written) {
            fields.insert(fields.end(), written->begin(), written->end());
        }
        return written.has_value();
    });
    ASSERT_TRUE(table.error().isEmpty()) << table.error().toStdString() << " " << error.toStdString();
    std::map<QString, int> longest;
    for (const TeacherField& f : fields) {
        longest[f.name] = f.longest;
    }

    app::CMainBase* menu = table.frame().ShellState().mainMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<FoundEditor> editors;
    std::set<int> reached;
    std::function<void(platform::ui::Dialog&)> collect = [&](platform::ui::Dialog& screen) {
        reached.insert(screen.templateId());
        // The pages a screen holds inside itself (the test settings' subjects) are read with it.
        for (const platform::ui::Dialog* inner : screen.findChildren<platform::ui::Dialog*>()) {
            reached.insert(inner->templateId());
        }
        for (const FoundEditor& e : EditorsOf(screen)) {
            const bool seen = std::any_of(editors.begin(), editors.end(), [&](const FoundEditor& o) {
                return o.screen == e.screen && o.control == e.control && o.limit == e.limit;
            });
            if (!seen) {
                editors.push_back(e);
            }
        }
        // The dialogs the screen opens by its buttons, read while they run and given up.
        for (const Opener& opener : kOpeners) {
            if (opener.screen != screen.templateId()) {
                continue;
            }
            bool ran = false;
            table.dialogs().answer(opener.dialog, [&](platform::ui::Dialog& dialog) {
                ran = true;
                collect(dialog);
                return platform::ui::IDCANCEL;
            });
            EXPECT_TRUE(PressButton(screen, opener.button))
                << "screen " << opener.screen << ": button " << opener.button << " cannot be pressed";
            SettleEvents();
            EXPECT_TRUE(ran) << "screen " << opener.screen << ": button " << opener.button << " opened no dialog "
                             << opener.dialog;
        }
    };
    int screens = 0;
    for (int slot = 0; slot <= static_cast<int>(classcontext::MainMenuPage::Seal); ++slot) {
        const app::CMenuPage* page = menu->page(static_cast<classcontext::MainMenuPage>(slot));
        if (!page) {
            continue;
        }
        const int pageId = page->templateId();
        reached.insert(pageId);
        // The screen the page shows by itself, then those of its buttons.
        std::vector<int> buttons{0};
        for (const app::CMenuPage::PageScreen& entry : page->screens()) {
            buttons.push_back(entry.command);
        }
        for (const int button : buttons) {
            menu->SetCurrentSubScreen(0);
            if (platform::ui::Dialog* screen = table.Open(pageId, button)) {
                ++screens;
                collect(*screen);
            }
        }
    }
    // The registered screens no button of a page shows (the editors a screen opens over itself), each made as the
    // screen that asks for it makes it, over a screen of its own id.
    for (const int id : app::RegisteredScreenIds()) {
        if (reached.contains(id)) {
            continue;
        }
        platform::ui::Dialog owner{id, platform::ui::WindowKind::Screen};
        // A screen made apart from its page may tell of what it lacks there (the version popup's settings).
        const size_t told = table.prompts().messages().size();
        table.prompts().answerMessage();
        std::unique_ptr<platform::ui::Dialog> screen;
        const platform::ui::Dialog* opened = OpenScreenInFrame(table.frame(), id, owner, screen);
        std::cout << "[ registered ] " << id << (screen ? "" : " not made") << "\n";
        if (!opened) {
            continue;
        }
        ++screens;
        collect(*screen);
        screen.reset();
        SettleEvents();
        if (table.prompts().messages().size() > told) {
            std::cout << "[ registered ] " << id << " told: " << table.prompts().messages().back().text.toStdString()
                      << "\n";
        }
    }
    EXPECT_GT(screens, 0) << "no screen opened from the menu's pages";

    // Every dialog of the program's templates that holds an edit or a grid was read above, or stands outside the
    // class for the reason given.
    for (const QString& file : QDir(u":/dialogs"_qs).entryList({u"*.json"_qs}, QDir::Files)) {
        const int id = file.section(u'.', 0, 0).toInt();
        const std::optional<platform::ui::DialogTemplate> t = platform::ui::DialogTemplate::load(id);
        ASSERT_TRUE(t.has_value()) << file.toStdString();
        const bool takesText = std::any_of(t->controls.begin(), t->controls.end(),
                                           [](const auto& c) { return c.kind == u"edit" || c.kind == u"EXGRID"; });
        const bool explained =
            std::any_of(std::begin(kUnopened), std::end(kUnopened), [&](const Unopened& u) { return u.dialog == id; });
        if (!takesText || reached.contains(id)) {
            EXPECT_FALSE(explained && reached.contains(id)) << "dialog " << id << " was read: its reason is stale";
            continue;
        }
        EXPECT_TRUE(explained) << "dialog " << id << " 「" << t->caption.toStdString()
                               << "」 holds an edit or a grid that no screen of the class opened, and nothing says why";
    }

    // Every field the sweep fills is one a teacher types: an editor above names it, or it is typed elsewhere.
    for (const TeacherField& f : fields) {
        const bool named = std::any_of(editors.begin(), editors.end(), [&](const FoundEditor& e) {
            const EditorRow* row = RowOf(e, longest);
            return row && row->field && QString::fromUtf16(row->field) == f.name;
        });
        const bool elsewhere =
            std::any_of(std::begin(kFieldsElsewhere), std::end(kFieldsElsewhere),
                        [&](const FieldElsewhere& e) { return QString::fromUtf16(e.field) == f.name; });
        EXPECT_TRUE(named || elsewhere) << "the sweep fills " << f.name.toStdString()
                                        << ", which no editor of the program takes";
        EXPECT_FALSE(named && elsewhere) << f.name.toStdString()
                                         << " was found in an editor: where it is typed is stale";
    }

    QFile out(testOutputFolder(u"long_texts"_qs) + u"/editors.txt"_qs);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    QTextStream list(&out);
    for (const FoundEditor& e : editors) {
        const EditorRow* row = RowOf(e, longest);
        QString verdict;
        if (!row) {
            ADD_FAILURE() << "screen " << e.screen << ", " << e.control.toStdString() << " (" << e.kind.toStdString()
                          << ", " << e.limit << " characters): the sweep does not fill it, and nothing says why";
            verdict = u"?"_qs;
        } else if (row->field) {
            const QString field = QString::fromUtf16(row->field);
            const auto it = longest.find(field);
            if (it == longest.end()) {
                ADD_FAILURE() << "screen " << e.screen << ", " << e.control.toStdString() << ": the sweep has no field "
                              << field.toStdString();
            } else {
                EXPECT_EQ(it->second, e.limit)
                    << "screen " << e.screen << ", " << e.control.toStdString() << ": the sweep types "
                    << field.toStdString() << " to " << it->second << " characters, the editor takes " << e.limit;
            }
            verdict = field;
        } else {
            verdict = QString::fromUtf8(row->why);
        }
        const QString line = u"%1\t%2\t%3\t%4\t%5"_qs.arg(e.screen).arg(e.control, e.kind).arg(e.limit).arg(verdict);
        list << line << u'\n';
        std::cout << "[ editor ] " << line.toStdString() << "\n";
    }
}

}  // namespace
}  // namespace tests::editorregistry
