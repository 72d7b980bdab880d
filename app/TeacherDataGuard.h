#pragma once

#include "common/RefusedLines.h"

#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

// What an action may do to what the class already holds. An action changes what the teacher aimed it at and nothing
// else: where it would remove, blank, zero or replace what the class holds (a pupil, a test's scores, an answer), it
// first asks here, naming what goes; where an import cannot take a line as what it means, the line is told here by
// its number and reason and nothing of it is taken. Every screen and import goes through these two, so the rule is
// kept in one place.
namespace app {

// The names joined by "，" (after kListedRemovals, how many more), directly followed by the question the program
// asks for what goes with them (the roster's "を削除します。…"); caption 削除確認, OK and キャンセル. True when the
// teacher lets them go; nothing named asks nothing and answers true.
inline constexpr int kListedRemovals = 10;
inline constexpr char16_t kRemovalSeparator[] = u"，";
inline constexpr char16_t kMoreRemovals[] = u"ほか%1件";
bool ConfirmRemoval(QWidget* owner, const QStringList& named, const QString& questionAfterNames);
// The question ConfirmRemoval asks.
QString RemovalQuestion(const QStringList& named, const QString& questionAfterNames);

// The lines under the heading, then the closing (what the import did not change), caption エラー.
void TellRefusedLines(QWidget* owner, const QString& heading, const std::vector<common::RefusedLine>& lines,
                      const QString& closing = {});

}  // namespace app
