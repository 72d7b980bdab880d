#pragma once

#include "platform/spreadsheet/PassThrough.h"
#include "platform/spreadsheet/Sheet.h"
#include "platform/spreadsheet/StyleTable.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace platform::spreadsheet {

struct DefinedName {
    QString name;
    std::optional<int> sheet;  // 0-based index of the sheet it belongs to; none: the whole workbook
    QString formula;
    bool hidden = false;
};

enum class SheetNameProblem { None, Empty, TooLong, BadCharacter, Taken };

// A workbook: its sheets in order with the active one, the cell formats they share, defined names, and the
// parts of a read file that the engine keeps without modelling.
class Workbook {
public:
    // A new workbook with one empty sheet "Sheet1".
    Workbook();
    // A workbook without sheets, for a reader to fill.
    static std::unique_ptr<Workbook> empty();

    int sheetCount() const { return static_cast<int>(m_sheets.size()); }
    Sheet& sheet(int index) { return *m_sheets.at(static_cast<std::size_t>(index)); }
    const Sheet& sheet(int index) const { return *m_sheets.at(static_cast<std::size_t>(index)); }
    // 0-based index of the sheet of that name (case ignored), or -1.
    int findSheet(const QString& name) const;
    int indexOf(const Sheet* sheet) const;

    int activeSheet() const { return m_active; }
    void setActiveSheet(int index);

    // What is wrong with a name for the sheet at `index` (-1 for a new sheet): at most 31 characters, none of
    // : \ / ? * [ ], not starting or ending with an apostrophe, no other sheet's name whatever the case.
    SheetNameProblem checkSheetName(const QString& name, int index) const;
    // The name a writer gives the sheet at `index` (-1 for a new sheet) when it asks for `wanted`, which may be
    // anything (a pupil's name, a subject's): the characters no name holds become "_", apostrophes at either end
    // go, it is cut to 31 characters (never inside a character), an empty one is "Sheet<n>", and one another sheet
    // has, whatever the case, takes " (2)", " (3)" ... at its end. It always passes checkSheetName.
    QString usableSheetName(const QString& wanted, int index) const;
    // Renames a sheet after that check; defined names that refer to it follow.
    bool renameSheet(int index, const QString& name);

    // A new empty sheet placed before the active one, which it becomes; named "SheetN" with the first free N.
    int insertSheetBeforeActive();
    // A copy of a sheet (cells, formats, merges, sizes, pictures, its own defined names) placed at `position`
    // (0-based; sheetCount() appends). The copy becomes the active sheet. Its name is "<name> (2)", or the next
    // free number.
    int copySheet(int source, int position);
    // Deletes a sheet with its own defined names; refused for the last sheet.
    bool deleteSheet(int index);
    // Appends a read sheet.
    Sheet& appendSheet(const QString& name);

    StyleTable& styles() { return m_styles; }
    const StyleTable& styles() const { return m_styles; }

    std::vector<DefinedName>& definedNames() { return m_names; }
    const std::vector<DefinedName>& definedNames() const { return m_names; }

    // What a read file held beyond the model: of the workbook's part, of its styles part, and the package's own
    // relationships (document properties).
    PassXml& pass() { return m_pass; }
    const PassXml& pass() const { return m_pass; }
    PassXml& stylesPass() { return m_stylesPass; }
    const PassXml& stylesPass() const { return m_stylesPass; }
    std::vector<PassRelation>& packageRelations() { return m_packageRelations; }
    const std::vector<PassRelation>& packageRelations() const { return m_packageRelations; }

private:
    struct NoSheets {};
    explicit Workbook(NoSheets) {}
    QString freeName(const QString& stem, int first, const QString& pattern) const;

    std::vector<std::unique_ptr<Sheet>> m_sheets;
    int m_active = 0;
    StyleTable m_styles;
    std::vector<DefinedName> m_names;
    PassXml m_pass;
    PassXml m_stylesPass;
    std::vector<PassRelation> m_packageRelations;
};

// A formula with every reference to sheet `from` turned into one to sheet `to` ('My sheet'!A1, Sheet1!A1).
QString renameSheetInFormula(const QString& formula, const QString& from, const QString& to);

}  // namespace platform::spreadsheet
