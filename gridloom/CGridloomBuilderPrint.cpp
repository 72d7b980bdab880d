/*
 * Stores the print settings of the current sheet as raw XML elements, and its repeated title rows
 * and columns as a defined name in the workbook. Earlier settings are removed before new ones are
 * appended, so calling SetPrintLayout again replaces the layout instead of piling up duplicates.
 */
#include "gridloom/CGridloomBuilder.h"
#include "platform/spreadsheet/CellRange.h"
#include "platform/spreadsheet/Workbook.h"

#include <QStringList>

#include <algorithm>

namespace gridloom {

using namespace platform::spreadsheet;

namespace {

const QString kPrintTitlesName = QStringLiteral("_xlnm.Print_Titles");
constexpr int kA4 = 9;

// An apostrophe inside a quoted sheet name is written twice, so a'b becomes 'a''b' and the
// reference still parses.
QString quotedSheet(const QString& name) {
    QString doubled = name;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

// The header and footer codes: the page number as the preview prints it ("1/10ページ"), the date at the right.
QByteArray headerFooterXml(const PrintLayout& layout) {
    QByteArray xml = "<headerFooter>";
    if (layout.printDate) {
        xml += "<oddHeader>&amp;R&amp;D</oddHeader>";
    }
    if (layout.pageNumber) {
        xml += QStringLiteral("<oddFooter>&amp;C&amp;P/&amp;Nページ</oddFooter>").toUtf8();
    }
    return xml + "</headerFooter>";
}

}  // namespace

bool CGridloomBuilder::SetPrintLayout(const PrintLayout& layout) {
    return guarded(false, [&] {
        if (!need(Needs::Sheet)) {
            return false;
        }
        std::vector<PassElement>& kept = m_sheet->pass().elements;
        std::erase_if(kept, [](const PassElement& e) {
            return e.name == QLatin1String("pageSetup") || e.name == QLatin1String("headerFooter");
        });
        kept.push_back({QStringLiteral("pageSetup"),
                        QStringLiteral("<pageSetup paperSize=\"%1\" orientation=\"%2\"/>")
                            .arg(kA4)
                            .arg(layout.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"))
                            .toUtf8()});
        // With both flags off no headerFooter element is added, and the one removed above stays
        // gone.
        if (layout.printDate || layout.pageNumber) {
            kept.push_back({QStringLiteral("headerFooter"), headerFooterXml(layout)});
        }
        const int index = m_workbook->indexOf(m_sheet);
        // Print titles are tied to one sheet by its index, so other sheets keep theirs.
        std::erase_if(m_workbook->definedNames(), [&](const DefinedName& defined) {
            return defined.sheet == index && defined.name.compare(kPrintTitlesName, Qt::CaseInsensitive) == 0;
        });
        const QString sheet = quotedSheet(m_sheet->name());
        QStringList areas;
        if (layout.titleColumns > 0) {
            areas << QStringLiteral("%1!$A:$%2").arg(sheet, columnLetters(layout.titleColumns));
        }
        if (layout.titleRows > 0) {
            areas << QStringLiteral("%1!$1:$%2").arg(sheet).arg(layout.titleRows);
        }
        // For a sheet S with two title columns and three title rows the value is
        // 'S'!$A:$B,'S'!$1:$3. With neither, the old name has been removed and none takes its
        // place.
        if (!areas.isEmpty()) {
            m_workbook->definedNames().push_back({kPrintTitlesName, index, areas.join(u','), false});
        }
        return SetErrorCode(EGridloomErrorCode::Success);
    });
}

}  // namespace gridloom
