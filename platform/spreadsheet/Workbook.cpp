#include "platform/spreadsheet/Workbook.h"

#include "platform/spreadsheet/Limits.h"
#include "platform/text/WholeCharacters.h"

#include <QRegularExpression>

#include <algorithm>

namespace platform::spreadsheet {

namespace {

const QStringView kForbiddenInSheetNames(kForbiddenSheetNameCharacters);

QString quotedSheet(const QString& name) {
    QString quoted = name;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

}  // namespace

Workbook::Workbook() {
    m_sheets.push_back(std::make_unique<Sheet>(QStringLiteral("Sheet1")));
}

std::unique_ptr<Workbook> Workbook::empty() {
    return std::unique_ptr<Workbook>(new Workbook(NoSheets{}));
}

int Workbook::findSheet(const QString& name) const {
    for (int i = 0; i < sheetCount(); ++i) {
        if (sheet(i).name().compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

int Workbook::indexOf(const Sheet* wanted) const {
    for (int i = 0; i < sheetCount(); ++i) {
        if (m_sheets[static_cast<std::size_t>(i)].get() == wanted) {
            return i;
        }
    }
    return -1;
}

void Workbook::setActiveSheet(int index) {
    if (index >= 0 && index < sheetCount()) {
        m_active = index;
    }
}

SheetNameProblem Workbook::checkSheetName(const QString& name, int index) const {
    if (name.isEmpty()) {
        return SheetNameProblem::Empty;
    }
    if (name.size() > kMaxSheetNameLength) {
        return SheetNameProblem::TooLong;
    }
    for (const QChar c : name) {
        if (kForbiddenInSheetNames.contains(c) || c.unicode() < 0x20) {
            return SheetNameProblem::BadCharacter;
        }
    }
    if (name.startsWith(u'\'') || name.endsWith(u'\'')) {
        return SheetNameProblem::BadCharacter;
    }
    const int holder = findSheet(name);
    if (holder >= 0 && holder != index) {
        return SheetNameProblem::Taken;
    }
    return SheetNameProblem::None;
}

QString Workbook::usableSheetName(const QString& wanted, int index) const {
    const auto withoutEndApostrophes = [](QString name) {
        while (name.startsWith(u'\'')) {
            name.remove(0, 1);
        }
        while (name.endsWith(u'\'')) {
            name.chop(1);
        }
        return name;
    };
    QString name;
    for (const QChar c : wanted) {
        name += kForbiddenInSheetNames.contains(c) || c.unicode() < 0x20 ? QChar(u'_') : c;
    }
    name = withoutEndApostrophes(text::leftWholeCharacters(withoutEndApostrophes(name), kMaxSheetNameLength));
    if (name.isEmpty()) {
        name = QStringLiteral("Sheet%1").arg(index < 0 ? sheetCount() + 1 : index + 1);
    }
    const auto taken = [&](const QString& candidate) {
        const int holder = findSheet(candidate);
        return holder >= 0 && holder != index;
    };
    const QString base = name;
    for (int n = 2; taken(name); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        name = text::leftWholeCharacters(base, kMaxSheetNameLength - suffix.size()) + suffix;
    }
    return name;
}

bool Workbook::renameSheet(int index, const QString& name) {
    if (index < 0 || index >= sheetCount() || checkSheetName(name, index) != SheetNameProblem::None) {
        return false;
    }
    const QString old = sheet(index).name();
    for (DefinedName& defined : m_names) {
        defined.formula = renameSheetInFormula(defined.formula, old, name);
    }
    sheet(index).setName(name);
    return true;
}

QString Workbook::freeName(const QString& stem, int first, const QString& pattern) const {
    for (int n = first;; ++n) {
        const QString suffix = pattern.arg(n);
        const QString candidate =
            platform::text::cutCharacters(stem, kMaxSheetNameLength - suffix.size(), platform::text::Measure::Units) +
            suffix;
        if (findSheet(candidate) < 0) {
            return candidate;
        }
    }
}

int Workbook::insertSheetBeforeActive() {
    const int position = sheetCount() == 0 ? 0 : m_active;
    const QString name = freeName(QStringLiteral("Sheet"), sheetCount() + 1, QStringLiteral("%1"));
    m_sheets.insert(m_sheets.begin() + position, std::make_unique<Sheet>(name));
    for (DefinedName& defined : m_names) {
        if (defined.sheet && *defined.sheet >= position) {
            ++*defined.sheet;
        }
    }
    m_active = position;
    return position;
}

int Workbook::copySheet(int source, int position) {
    const Sheet& original = sheet(source);
    auto copy = std::make_unique<Sheet>(original);
    QString stem = original.name();
    static const QRegularExpression numbered(QStringLiteral(R"( \(\d+\)$)"));
    stem.remove(numbered);
    copy->setName(freeName(stem, 2, QStringLiteral(" (%1)")));
    position = std::clamp(position, 0, sheetCount());
    const QString copyName = copy->name();
    m_sheets.insert(m_sheets.begin() + position, std::move(copy));
    std::vector<DefinedName> copied;
    for (DefinedName& defined : m_names) {
        if (defined.sheet && *defined.sheet >= position) {
            ++*defined.sheet;
        }
    }
    const int shiftedSource = source >= position ? source + 1 : source;
    for (const DefinedName& defined : m_names) {
        if (defined.sheet && *defined.sheet == shiftedSource) {
            DefinedName local = defined;
            local.sheet = position;
            local.formula = renameSheetInFormula(local.formula, original.name(), copyName);
            copied.push_back(local);
        }
    }
    m_names.insert(m_names.end(), copied.begin(), copied.end());
    m_active = position;
    return position;
}

bool Workbook::deleteSheet(int index) {
    if (sheetCount() <= 1 || index < 0 || index >= sheetCount()) {
        return false;
    }
    m_sheets.erase(m_sheets.begin() + index);
    std::erase_if(m_names, [&](const DefinedName& defined) { return defined.sheet && *defined.sheet == index; });
    for (DefinedName& defined : m_names) {
        if (defined.sheet && *defined.sheet > index) {
            --*defined.sheet;
        }
    }
    if (m_active > index || m_active >= sheetCount()) {
        m_active = std::max(0, m_active - 1);
    }
    return true;
}

Sheet& Workbook::appendSheet(const QString& name) {
    m_sheets.push_back(std::make_unique<Sheet>(name));
    return *m_sheets.back();
}

QString renameSheetInFormula(const QString& formula, const QString& from, const QString& to) {
    if (from.compare(to) == 0 || formula.isEmpty()) {
        return formula;
    }
    QString result = formula;
    result.replace(quotedSheet(from) + u'!', quotedSheet(to) + u'!', Qt::CaseInsensitive);
    // An unquoted reference stands after an operator, a bracket or the start.
    const QRegularExpression bare(
        QStringLiteral(R"((^|[=,(:;+\-*/&^<> ]))") + QRegularExpression::escape(from) + QStringLiteral("!"),
        QRegularExpression::CaseInsensitiveOption);
    result.replace(bare, QStringLiteral("\\1") + quotedSheet(to).replace(u'\\', QStringLiteral("\\\\")) + u'!');
    return result;
}

}  // namespace platform::spreadsheet
