#include "app/TeacherDataGuard.h"

#include "common/MessageCaptions.h"
#include "platform/ui/Prompts.h"

namespace app {

using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

QString RemovalQuestion(const QStringList& named, const QString& questionAfterNames) {
    QStringList listed = named.mid(0, kListedRemovals);
    if (named.size() > kListedRemovals) {
        listed << QString::fromUtf16(kMoreRemovals).arg(named.size() - kListedRemovals);
    }
    return listed.join(QString::fromUtf16(kRemovalSeparator)) + questionAfterNames;
}

bool ConfirmRemoval(QWidget* owner, const QStringList& named, const QString& questionAfterNames) {
    if (named.isEmpty()) {
        return true;
    }
    return platform::ui::messageBox(owner, RemovalQuestion(named, questionAfterNames),
                                    QString::fromUtf16(common::kDeleteCaption), MessageIcon::Question,
                                    MessageButtons::OkCancel) == platform::ui::IDOK;
}

void TellRefusedLines(QWidget* owner, const QString& heading, const std::vector<common::RefusedLine>& lines,
                      const QString& closing) {
    QString text = heading + u"\r\n"_qs + common::RefusedLinesText(lines);
    if (!closing.isEmpty()) {
        text += u"\r\n"_qs + closing;
    }
    platform::ui::messageBox(owner, text, QString::fromUtf16(common::kErrorCaption), MessageIcon::Exclamation);
}

}  // namespace app
