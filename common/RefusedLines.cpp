/*
 * Turns the refused lines of an import into the text of one message.
 */
#include "common/RefusedLines.h"

#include <QStringList>

namespace common {

QString RefusedLinesText(const std::vector<RefusedLine>& lines) {
    QStringList listed;
    for (const RefusedLine& line : lines) {
        // Reached only with another line waiting: ten lines get no closing entry, 12 get one that
        // counts the remaining 2.
        if (listed.size() == kListedRefusedLines) {
            listed << QString::fromUtf16(kMoreRefusedLines).arg(lines.size() - kListedRefusedLines);
            break;
        }
        listed << QString::fromUtf16(kRefusedLineFormat).arg(line.line).arg(line.reason);
    }
    return listed.join(u"\r\n"_qs);
}

}  // namespace common
