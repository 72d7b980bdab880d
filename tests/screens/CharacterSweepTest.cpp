// Every field with a length limit and every number field of the program takes the characters of a roster as the
// teacher sees them, on a machine speaking Japanese, C or a language of decimal commas. The screens come from the
// program's registry as the teacher reaches them (each page of the menu and each of its buttons, the dialogs those
// open over themselves, then every registered screen no button shows, made as a screen asking for it makes it), so a
// screen nobody named is swept too. On each, every one-line field with a limit is given 𠮷, 葛󠄀 (葛 and its
// variation selector), a decomposed が and a full-width digit, each as many times as the limit, then once more: it
// holds them all, whole, and takes no more. Every grid column with a limit of characters or bytes is checked the same
// way through the grid's validation (a column that cuts is also pasted into past its limit: the paste refuses and
// tells, never cuts unseen), and every number column takes its number in full-width digits (and signs, where it
// takes negative numbers). Every 参照 button is pressed and answered with a file or folder longer than any field, of
// 𠮷 alone: the field it fills holds the path whole (for the screen's length check to refuse), never a cut of it. The
// table (screen × field × limit × character × locale × verdict) goes to build/test-output/character_sweep/.

#include "controls/CExButton.h"
#include "controls/grid/CExGrid.h"
#include "controls/grid/GridCellValidation.h"
#include "controls/grid/GridColumn.h"
#include "platform/text/Kana.h"
#include "platform/text/WholeCharacters.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "tests/screens/EveryRegisteredScreen.h"
#include "tests/screens/LookingTeacher.h"
#include "tests/support/FullClass.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include <map>
#include <set>

#include <gtest/gtest.h>

namespace tests::charactersweep {
namespace {

const QString kSuite = u"character_sweep"_qs;
// A line edit's own maximum when none is set.
constexpr int kNoLimit = 32767;

// The characters of a roster that UTF-16 does not hold one unit each, and a full-width digit.
struct Sample {
    QString name;
    QString text;
};
const std::vector<Sample>& Samples() {
    static const std::vector<Sample> samples{
        {u"𠮷"_qs, QStringLiteral("𠮷")},
        {u"葛󠄀 (葛+異体字セレクタ)"_qs, QStringLiteral("葛\U000E0100")},
        {u"が (か+結合濁点)"_qs, QStringLiteral("か\u3099")},
        {u"全角数字 １"_qs, u"１"_qs},
    };
    return samples;
}

// A field of a window the sweep met, by the window's template and the control's id.
struct FieldKey {
    int window = 0;
    int control = 0;
    bool operator<(const FieldKey& other) const {
        return std::tie(window, control) < std::tie(other.window, other.control);
    }
};

struct Verdict {
    QString window;
    QString field;
    QString limit;
    QString sample;
    QString result;
    bool pass = false;
    FieldKey key;
};

// A file and a folder longer than any path field, named in 𠮷 alone, that exist: what a 参照 is answered with.
class LongPaths {
public:
    LongPaths() {
        QString folder = m_root.path();
        for (int i = 0; i < 5; ++i) {
            folder += u'/' + QStringLiteral("𠮷").repeated(60);  // 240 bytes, within a name's 255
        }
        m_folder = folder;
        m_file = folder + u"/𠮷.zip"_qs;
        m_ok = m_root.isValid() && QDir().mkpath(m_folder) && QFile(m_file).open(QIODevice::WriteOnly);
    }
    bool ok() const { return m_ok; }
    const QString& folder() const { return m_folder; }
    const QString& file() const { return m_file; }

private:
    QTemporaryDir m_root;
    QString m_folder;
    QString m_file;
    bool m_ok = false;
};

// While a 参照 is probed, the long file or folder its question is answered with, and the path last given.
struct Probe {
    static inline const LongPaths* paths = nullptr;
    static inline std::optional<QString> lastPicked;
    static std::optional<QString> Pick(bool folder) {
        if (!paths) {
            return std::nullopt;
        }
        lastPicked = folder ? paths->folder() : paths->file();
        return lastPicked;
    }
};

// A window by its template and the name the teacher knows it by: its caption, or its title.
QString WindowName(const platform::ui::Dialog& window) {
    const std::optional<platform::ui::DialogTemplate> shape = platform::ui::DialogTemplate::load(window.templateId());
    QString name = shape ? shape->caption.simplified() : QString();
    if (name.isEmpty()) {
        name = window.windowTitle().simplified();
    }
    return name.isEmpty() ? QString::number(window.templateId()) : u"%1 %2"_qs.arg(window.templateId()).arg(name);
}

// The sweep of one window and the windows it holds: what it found, each field once.
class Sweep {
public:
    explicit Sweep(QString locale) : m_locale(std::move(locale)) {}

    void Window(const platform::ui::Dialog& window) {
        for (QWidget* w : window.findChildren<QWidget*>()) {
            const platform::ui::Dialog* on = DialogHolding(w);
            if (!on) {
                continue;
            }
            const int control = w->property("controlId").toInt();
            const QString windowName = WindowName(*on);
            if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                const FieldKey key{on->templateId(), control};
                if (m_seen.insert(key).second) {
                    Edit(windowName, key, *edit);
                }
            } else if (auto* grid = dynamic_cast<controls::CExGrid*>(w)) {
                Grid(windowName, on->templateId(), control, *grid);
            }
        }
        // After the fields, which a picked path would widen.
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
            const platform::ui::Dialog* on = DialogHolding(button);
            const FieldKey key{on ? on->templateId() : 0, button->property("controlId").toInt()};
            if (on && button->text().remove(u'&') == u"参照"_qs && m_seen.insert(key).second) {
                Browse(WindowName(*on), key, *on, *button);
            }
        }
    }

    bool picksReady() const { return m_paths.ok(); }
    int browseButtons() const { return m_browse; }

    const std::vector<Verdict>& verdicts() const { return m_verdicts; }
    int editsWithLimits() const { return m_edits; }
    int gridColumns() const { return m_columns; }
    int numberColumns() const { return m_numbers; }

private:
    void Add(Verdict v) { m_verdicts.push_back(std::move(v)); }

    // A one-line field: the limit filled with the character, then once more.
    void Edit(const QString& window, const FieldKey& key, QLineEdit& edit) {
        const int characters = platform::ui::characterLimit(edit);
        const bool countsUnits = characters < 0 && edit.maxLength() < kNoLimit;
        if ((characters < 0 && !countsUnits) || characters == 0) {
            return;
        }
        ++m_edits;
        const int limit = countsUnits ? edit.maxLength() : characters;
        const QString field = u"欄 %1"_qs.arg(key.control);
        const QString limitText = countsUnits ? u"%1 (UTF-16 単位)"_qs.arg(limit) : u"%1 文字"_qs.arg(limit);
        // The window is not told: nothing of the probing reaches what it keeps.
        const QSignalBlocker quiet(edit);
        const QString before = edit.text();
        for (const Sample& s : Samples()) {
            edit.setText(QString());
            const QString full = s.text.repeated(limit);
            edit.insert(full);
            const QString held = edit.text();
            edit.insert(s.text);
            const QString after = edit.text();
            const bool pass = held == full && after == full;
            QString result =
                pass ? u"○ %1 文字を丸ごと受け、それ以上は受けない"_qs.arg(limit)
                     : u"× %1 文字 (%2 単位) を受けた、続けて %3 文字"_qs.arg(platform::text::countCharacters(held))
                           .arg(held.size())
                           .arg(platform::text::countCharacters(after));
            if (platform::text::hasLoneSurrogate(after)) {
                result += u"、サロゲートの片割れが残った"_qs;
            }
            Add({window, field, limitText, s.name, result, pass, key});
        }
        edit.setText(before);
    }

    // A 参照 answered with the long file or folder: a field it changes holds the path whole.
    void Browse(const QString& window, const FieldKey& key, const platform::ui::Dialog& on, QAbstractButton& button) {
        const QString field = u"参照 %1"_qs.arg(key.control);
        if (!button.isEnabled()) {
            Add({window, field, QString(), u"長いパス"_qs, u"－ 押せない"_qs, true, key});
            return;
        }
        ++m_browse;
        std::map<QLineEdit*, QString> before;
        for (QLineEdit* edit : on.findChildren<QLineEdit*>()) {
            before[edit] = edit->text();
        }
        Probe::paths = &m_paths;
        Probe::lastPicked.reset();
        // The program's own buttons click as the mouse does; Qt's as Qt's.
        if (auto* own = dynamic_cast<controls::CExButton*>(&button)) {
            own->Click();
        } else {
            button.click();
        }
        SettleEvents();
        Probe::paths = nullptr;
        const std::optional<QString> picked = Probe::lastPicked;
        if (!picked) {
            Add({window, field, QString(), u"長いパス"_qs, u"－ 何も選ばせない"_qs, true, key});
            return;
        }
        const QString limit = u"%1 文字のパス"_qs.arg(platform::text::countCharacters(*picked));
        bool changed = false;
        for (const auto& [edit, text] : before) {
            if (edit->text() == text) {
                continue;
            }
            changed = true;
            const bool whole = edit->text().contains(QDir::toNativeSeparators(*picked));
            Add({window, u"%1 → 欄 %2"_qs.arg(field).arg(edit->property("controlId").toInt()), limit, u"長いパス"_qs,
                 whole ? u"○ 丸ごと見せる"_qs
                       : u"× %1 文字に切った"_qs.arg(platform::text::countCharacters(edit->text())),
                 whole, key});
            const QSignalBlocker quiet(edit);
            edit->setText(text);
        }
        if (!changed) {
            Add({window, field, limit, u"長いパス"_qs, u"○ 欄は変わらない (画面が断った)"_qs, true, key});
        }
    }

    // Every column of the grid with a limit of characters or bytes, and every number column, by its first cell
    // that has the limit.
    void Grid(const QString& window, int templateId, int control, controls::CExGrid& grid) {
        using namespace controls;
        for (int c = 0; c < grid.columnCount(); ++c) {
            const GridColumn* column = grid.column(c);
            const GridCell* text = nullptr;
            const GridCell* number = nullptr;
            for (int r = 0; column && r < column->cellCount(); ++r) {
                const GridCell* cell = column->cellAt(r);
                if (!cell || cell->type != GridCellType::Text) {
                    continue;
                }
                // A column of listed values takes those alone, whatever its length.
                const bool listed = cell->hasLimit(kLimitAllowedValues) && !cell->allowedValues.isEmpty();
                if (!text && !listed && (cell->hasLimit(kLimitMaxChars) || cell->hasLimit(kLimitMaxBytes))) {
                    text = cell;
                }
                if (!number &&
                    (cell->hasFlag(kCellDigits) || cell->hasLimit(kLimitMinValue) || cell->hasLimit(kLimitMaxValue))) {
                    number = cell;
                }
            }
            // A column with no rows yet (a unit not chosen) is read by the limits it gives its cells.
            controls::GridCell columnCell;
            if (column && column->cellCount() == 0 && column->type == GridCellType::Text) {
                columnCell.limits = column->limits;
                columnCell.flags = column->defaultFlags;
                columnCell.column = const_cast<GridColumn*>(column);
                if (columnCell.hasLimit(kLimitMaxChars)) {
                    text = &columnCell;
                }
                if (columnCell.hasFlag(kCellDigits) || columnCell.hasLimit(kLimitMinValue) ||
                    columnCell.hasLimit(kLimitMaxValue)) {
                    number = &columnCell;
                }
            }
            const FieldKey key{templateId, control * 1000 + c};
            if ((!text && !number) || !m_seen.insert(key).second) {
                continue;
            }
            const QString field = u"表 %1 の列「%2」"_qs.arg(control).arg(column->name);
            if (text) {
                ++m_columns;
                TextColumn(window, field, key, *text, text == &columnCell ? nullptr : &grid);
            }
            if (number) {
                ++m_numbers;
                NumberColumn(window, field, key, *number);
            }
        }
    }

    // `grid` is the cell's own grid, or none for a column without rows: a cutting column is pasted into there too.
    void TextColumn(const QString& window, const QString& field, const FieldKey& key, const controls::GridCell& cell,
                    controls::CExGrid* grid) {
        using namespace controls;
        const bool bytes = !cell.hasLimit(kLimitMaxChars);
        const int limit = bytes ? cell.maxBytes : cell.limits.maxChars;
        const bool cuts = cell.hasLimit(kLimitCut);
        const QString limitText = bytes ? u"%1 バイト"_qs.arg(limit) : u"%1 文字"_qs.arg(limit);
        for (const Sample& s : Samples()) {
            // Every sample is two bytes wide, as 葛 is.
            const int fits = bytes ? limit / 2 : limit;
            if (fits == 0) {
                continue;
            }
            const QString full = s.text.repeated(fits);
            const ValidatedText taken = ValidateCellText(cell, full);
            const ValidatedText over = ValidateCellText(cell, full + s.text);
            const bool whole = taken.text == full && !platform::text::hasLoneSurrogate(over.text.value_or(QString()));
            const bool heldToLimit = cuts ? over.text == full : !over.accepted();
            // Pasted, the value a cut would shorten is refused and told, the cell left as it was.
            const std::optional<bool> pasteTold = cuts && grid ? PasteOver(*grid, cell, full + s.text) : std::nullopt;
            const bool pass = whole && heldToLimit && pasteTold.value_or(true);
            QString result;
            if (pass) {
                result = u"○ %1 文字を丸ごと受け、もう 1 文字は%2"_qs.arg(fits).arg(
                    !cuts       ? u"断る"_qs
                    : pasteTold ? u"切る (貼り付けは断って知らせる)"_qs
                                : u"切る"_qs);
            } else {
                result = u"× %1 文字に「%2」、もう 1 文字に「%3」"_qs.arg(fits).arg(taken.text.value_or(taken.refusal),
                                                                                    over.text.value_or(over.refusal));
                if (pasteTold == false) {
                    result += u"、貼り付けで黙って切った"_qs;
                }
            }
            Add({window, field, limitText, s.name, result, pass, key});
        }
    }

    // Pastes the text on the cell alone, as the teacher's Ctrl+V on it: true when the paste refused it as a value it
    // could not take and left the cell as it was; none for a locked cell. What was chosen is chosen again.
    static std::optional<bool> PasteOver(controls::CExGrid& grid, const controls::GridCell& cell, const QString& text) {
        auto* target = const_cast<controls::GridCell*>(&cell);
        if (target->isLockedOrDisabled()) {
            return std::nullopt;
        }
        const std::vector<controls::GridCell*> chosen = grid.selection();
        const QString before = target->text;
        grid.ClearSelection();
        grid.SelectCell(target);
        constexpr int kRefusedByCell = 0x2;
        const bool told = grid.PasteText(text) == kRefusedByCell && target->text == before;
        target->text = before;
        grid.ClearSelection();
        grid.SelectCells(chosen);
        return told;
    }

    void NumberColumn(const QString& window, const QString& field, const FieldKey& key,
                      const controls::GridCell& cell) {
        using namespace controls;
        const int lowest = cell.hasLimit(kLimitMinValue) ? cell.limits.minValue : 0;
        const int highest = cell.hasLimit(kLimitMaxValue) ? cell.limits.maxValue : 99;
        const int value = std::clamp(12, lowest, highest);
        QString limitText = u"%1〜%2"_qs.arg(lowest).arg(highest);
        const auto check = [&](const QString& name, const QString& text, const QString& stored) {
            const ValidatedText read = ValidateCellText(cell, text);
            const bool pass = read.text == stored;
            const QString result = pass ? u"○ 「%1」を %2 と読む"_qs.arg(text, stored)
                                        : u"× 「%1」は「%2」"_qs.arg(text, read.text.value_or(read.refusal));
            Add({window, field, limitText, name, result, pass, key});
        };
        check(u"全角数字"_qs, platform::text::toFullwidth(QString::number(value)), QString::number(value));
        if (lowest < 0 && !cell.hasFlag(kCellDigits)) {
            check(u"全角の符号 －"_qs, platform::text::toFullwidth(QString::number(lowest)), QString::number(lowest));
            check(u"負の記号 −"_qs, u"−"_qs + platform::text::toFullwidth(QString::number(-lowest)),
                  QString::number(lowest));
        }
    }

    QString m_locale;
    LongPaths m_paths;
    int m_browse = 0;
    std::set<FieldKey> m_seen;
    std::vector<Verdict> m_verdicts;
    int m_edits = 0;
    int m_columns = 0;
    int m_numbers = 0;
};

// Every registered screen of the class swept as each opens, the login screen too.
bool SweepEveryScreen(const QString& archive, Sweep& sweep, std::set<int>& reached, int& registeredCount,
                      QString& error) {
    LookingTeacher teacher(&Probe::Pick);
    ScreenVisitor visitor;
    visitor.note = [&](const platform::ui::Dialog& window, const QString&) {
        reached.insert(window.templateId());
        sweep.Window(window);
    };
    visitor.noteLoginScreen = true;
    std::vector<int> registered;
    const bool visited = VisitEveryRegisteredScreen(archive, visitor, registered, error);
    registeredCount = static_cast<int>(registered.size());
    return visited;
}

class CharacterSweepTest : public testing::TestWithParam<const char*> {};

TEST_P(CharacterSweepTest, EveryLimitAndNumberTakesTheCharactersOfARoster) {
    const ScopedLocale locale(GetParam());
    ASSERT_TRUE(locale.ok()) << "the locale " << GetParam() << " is not installed";
    FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    const auto made = folder.MakeClass(GeneratedClass(FigureSeeds().front()));
    ASSERT_TRUE(made) << folder.lastError().toStdString();
    Sweep sweep(QString::fromLatin1(GetParam()));
    std::set<int> reached;
    int registered = 0;
    QString error;
    ASSERT_TRUE(SweepEveryScreen(made->archive, sweep, reached, registered, error)) << error.toStdString();

    QStringList table{u"| 画面 | 欄 | 上限 | 文字 | ロケール | 判定 |"_qs, u"|---|---|---|---|---|---|"_qs};
    int failed = 0;
    for (const Verdict& v : sweep.verdicts()) {
        if (!v.pass) {
            ++failed;
            ADD_FAILURE() << v.window.toStdString() << " " << v.field.toStdString() << " " << v.sample.toStdString()
                          << ": " << v.result.toStdString();
        }
        table << u"| %1 | %2 | %3 | %4 | %5 | %6 |"_qs.arg(v.window, v.field, v.limit, v.sample,
                                                           QString::fromLatin1(GetParam()), v.result);
    }
    EXPECT_GT(sweep.editsWithLimits(), 0);
    EXPECT_GT(sweep.gridColumns(), 0);
    EXPECT_GT(sweep.numberColumns(), 0);
    EXPECT_TRUE(sweep.picksReady());
    EXPECT_GT(sweep.browseButtons(), 0);
    QStringList summary{u"# 文字数の上限と数の欄 (%1)"_qs.arg(QString::fromLatin1(GetParam())),
                        QString(),
                        u"- 開いた画面・ダイアログ: %1 (登録簿の画面 %2)"_qs.arg(reached.size()).arg(registered),
                        u"- 上限のある一行の欄: %1、上限のある表の列: %2、数の列: %3"_qs.arg(sweep.editsWithLimits())
                            .arg(sweep.gridColumns())
                            .arg(sweep.numberColumns()),
                        u"- 押した参照: %1"_qs.arg(sweep.browseButtons()),
                        u"- 判定: %1、不合格: %2"_qs.arg(sweep.verdicts().size()).arg(failed),
                        QString()};
    QFile file(testOutputFolder(kSuite) + u"/limits-%1.md"_qs.arg(QString::fromLatin1(GetParam())));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write((summary + table).join(u'\n').toUtf8());
}

INSTANTIATE_TEST_SUITE_P(Locales, CharacterSweepTest, testing::Values(kJapaneseLocale, kDecimalCommaLocale, "C"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return info.index == 0   ? std::string("Japanese")
                                    : info.index == 1 ? std::string("DecimalComma")
                                                      : std::string("C");
                         });

}  // namespace
}  // namespace tests::charactersweep
