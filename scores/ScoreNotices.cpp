/*
 * Reports the progress of a save and raises the exception for an unreadable class.
 */
#include "scores/ScoreNotices.h"

#include "platform/notices/Progress.h"
#include "store/CExceptionAppDb.h"

#include <algorithm>

namespace scores {

namespace {

constexpr char16_t kSavingText[] = u"保存中...";

}  // namespace

void ShowSaveProgress(int percent) {
    platform::notices::reportProgress({percent, kSavingText});
}

void ThrowClassUnreadable() {
    throw store::CExceptionAppDb{.message = store::kXmlMissingLogoutMessage};
}

// At least one step is assumed, so Step never divides by zero.
SaveProgress::SaveProgress(int steps) : m_steps(std::max(steps, 1)) {
    ShowSaveProgress(kStart);
}

void SaveProgress::Step() {
    m_done = std::min(m_done + 1, m_steps);
    // Multiplied before dividing to keep the integer precision: three steps show 36, 53 and 70.
    const int mark = kStart + (kEnd - kStart) * m_done / m_steps;
    if (mark != m_shown) {
        m_shown = mark;
        ShowSaveProgress(mark);
    }
}

}  // namespace scores
