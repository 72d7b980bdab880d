/*
 * Puts the classes whose database could not be opened into a single message and shows it over the
 * given window; an empty text stands for nothing to tell.
 */
#include "totals/screens/YearComparisonLeftOut.h"

#include "platform/ui/Prompts.h"

namespace totals::screens {

namespace {

constexpr char16_t kCaption[] = u"経年比較";
// Worded as the grade-total lists tell a taking-part class they cannot open.
constexpr char16_t kLeftOutMessage[] =
    u"経年比較の対象のうち，次のクラスのデータベースファイルが開けませんでした。\n"
    u"これらのクラスの児童は経年比較に含まれません。\n";

}  // namespace

QString ClassesLeftOutMessage(const std::vector<YearComparisonClass>& unreadable) {
    if (unreadable.empty()) {
        return {};
    }
    QString text = QString::fromUtf16(kLeftOutMessage);
    for (const YearComparisonClass& c : unreadable) {
        // Each class starts a new line, "3年2組" for grade 3, class 2; the heading already ends in a
        // line break, so an empty line comes between.
        text += u"\n%1年%2組"_qs.arg(c.grade).arg(c.className);
    }
    return text;
}

void TellClassesLeftOut(QWidget* owner, const std::vector<YearComparisonClass>& unreadable) {
    const QString text = ClassesLeftOutMessage(unreadable);
    if (!text.isEmpty()) {
        platform::ui::messageBox(owner, text, QString::fromUtf16(kCaption), platform::ui::MessageIcon::Exclamation);
    }
}

}  // namespace totals::screens
