/*
 * Creates, names, selects, copies, counts and deletes the sheets of the open workbook. The methods
 * share m_sheet, the current sheet, and m_range, the selection on it; whenever m_sheet changes,
 * the range is reset, because it belonged to the sheet before. Sheet numbers taken from callers
 * start at 1, while workbook indexes start at 0. After a failed SelectSheet or a successful
 * DeleteSheet no sheet is current, and one must be selected before calls that need it.
 */
#include "gridloom/CGridloomBuilder.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/text/WholeCharacters.h"

namespace gridloom {

using namespace platform::spreadsheet;

namespace {

// The switch has no default, so a compiler can warn when a new problem lacks a text. None yields
// an empty string.
QString nameProblemText(SheetNameProblem problem, const QString& name) {
    switch (problem) {
        case SheetNameProblem::Empty:
            return QStringLiteral("シート名が空です。");
        case SheetNameProblem::TooLong:
            return QStringLiteral("シート名「%1」は31文字を超えています。").arg(name);
        case SheetNameProblem::BadCharacter:
            return QStringLiteral("シート名「%1」に使えない文字（: \\ / ? * [ ]）が含まれています。").arg(name);
        case SheetNameProblem::Taken:
            return QStringLiteral("シート名「%1」は、すでに使われています。").arg(name);
        case SheetNameProblem::None:
            break;
    }
    return {};
}

}  // namespace

// The sheet is inserted and made current before its name is checked, so a refused name returns
// false with the new sheet in place under the name it was inserted with.
bool CGridloomBuilder::NewSheet(const QString& name) {
    return guarded(false, [&] {
        if (!need(Needs::Workbook)) {
            return false;
        }
        const int index = m_workbook->insertSheetBeforeActive();
        m_sheet = &m_workbook->sheet(index);
        m_range.reset();
        return SetSheetName(name);
    });
}

bool CGridloomBuilder::GetSheetName(QString& buffer, int size) {
    return guarded(false, [&] {
        if (!need(Needs::Sheet)) {
            return false;
        }
        buffer = platform::text::cutCharacters(m_sheet->name(), size);
        return SetErrorCode(EGridloomErrorCode::Success);
    });
}

bool CGridloomBuilder::SetSheetName(const QString& name) {
    return guarded(false, [&] {
        if (!need(Needs::Sheet)) {
            return false;
        }
        // A null string means "keep the present name" and succeeds. An empty string that is not
        // null goes on to the name check.
        if (name.isNull()) {
            return SetErrorCode(EGridloomErrorCode::Success);
        }
        const int index = m_workbook->indexOf(m_sheet);
        const SheetNameProblem problem = m_workbook->checkSheetName(name, index);
        if (problem != SheetNameProblem::None) {
            return fail(nameProblemText(problem, name));
        }
        m_workbook->renameSheet(index, name);
        return SetErrorCode(EGridloomErrorCode::Success);
    });
}

// Takes whatever usableSheetName makes of the wanted name, so it has no refusal branch like the
// one in SetSheetName. A null name again keeps the present one.
bool CGridloomBuilder::NameSheet(const QString& wanted) {
    return guarded(false, [&] {
        if (!need(Needs::Sheet)) {
            return false;
        }
        if (wanted.isNull()) {
            return SetErrorCode(EGridloomErrorCode::Success);
        }
        const int index = m_workbook->indexOf(m_sheet);
        m_workbook->renameSheet(index, m_workbook->usableSheetName(wanted, index));
        return SetErrorCode(EGridloomErrorCode::Success);
    });
}

bool CGridloomBuilder::SelectSheet(const QString& name) {
    return guarded(false, [&] {
        if (!need(Needs::Workbook)) {
            return false;
        }
        // A range of the sheet left behind is no range of this one.
        m_range.reset();
        const int index = m_workbook->findSheet(name);
        if (index < 0) {
            m_sheet = nullptr;
            return SetErrorCode(EGridloomErrorCode::NoSheet);
        }
        m_sheet = &m_workbook->sheet(index);
        // The workbook's active sheet is kept in step with m_sheet, since NewSheet inserts before
        // the active one.
        m_workbook->setActiveSheet(index);
        return SetErrorCode(EGridloomErrorCode::Success);
    });
}

bool CGridloomBuilder::SelectSheet(unsigned index) {
    return guarded(false, [&] {
        if (!need(Needs::Workbook)) {
            return false;
        }
        m_range.reset();
        // Sheet 1 is workbook index 0, so 0 is out of range and, like a number past the last
        // sheet, leaves no sheet current.
        if (index < 1 || index > static_cast<unsigned>(m_workbook->sheetCount())) {
            m_sheet = nullptr;
            return SetErrorCode(EGridloomErrorCode::NoSheet);
        }
        m_sheet = &m_workbook->sheet(static_cast<int>(index) - 1);
        m_workbook->setActiveSheet(static_cast<int>(index) - 1);
        return SetErrorCode(EGridloomErrorCode::Success);
    });
}

bool CGridloomBuilder::CopySheet(const QString& name, unsigned before) {
    return guarded(false, [&] {
        if (!need(Needs::Sheet)) {
            return false;
        }
        const auto count = static_cast<unsigned>(m_workbook->sheetCount());
        if (before > count) {
            return SetErrorCode(EGridloomErrorCode::NoTarget);
        }
        // Zero places the copy after the last sheet. Otherwise it goes before the given sheet: 2
        // gives index 1.
        const int position = before == 0 ? static_cast<int>(count) : static_cast<int>(before) - 1;
        const int copy = m_workbook->copySheet(m_workbook->indexOf(m_sheet), position);
        m_sheet = &m_workbook->sheet(copy);
        m_range.reset();
        // The copy is already made and current at this point, so a refused name returns false but
        // leaves it in the workbook.
        return SetSheetName(name);
    });
}

// Returns 0 when need finds no workbook to count.
unsigned CGridloomBuilder::GetSheetCount() {
    return guarded(0u, [&] {
        if (!need(Needs::Workbook)) {
            return 0u;
        }
        return static_cast<unsigned>(m_workbook->sheetCount());
    });
}

bool CGridloomBuilder::DeleteSheet() {
    return guarded(false, [&] {
        if (!s_pApplication) {
            return SetErrorCode(EGridloomErrorCode::NoApplication);
        }
        // Without a current workbook or sheet this returns false and sets no error code of its
        // own.
        if (!m_workbook || !m_sheet) {
            return false;
        }
        if (m_workbook->sheetCount() <= 1) {
            return fail(QStringLiteral("ブックには少なくとも1枚のシートが必要なため、最後のシートは削除できません。"));
        }
        m_workbook->deleteSheet(m_workbook->indexOf(m_sheet));
        // The pointer must be dropped here, as its sheet has just been deleted; no neighbour is
        // selected in its place.
        m_sheet = nullptr;
        m_range.reset();
        return SetErrorCode(EGridloomErrorCode::Success);
    });
}

}  // namespace gridloom
