#pragma once

#include "gridloom/GridloomMessages.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

namespace tests {

// Stands for the program's message boxes: records every message and answers questions from a list (No when
// the list is empty).
class RecordingMessages : public gridloom::GridloomMessages {
public:
    RecordingMessages() { gridloom::installMessages(this); }
    ~RecordingMessages() override { gridloom::installMessages(nullptr); }

    bool show(const QString& text, const QString& caption, gridloom::MessageButtons buttons) override {
        shown << caption + QStringLiteral(": ") + text;
        if (buttons == gridloom::MessageButtons::Ok) {
            return true;
        }
        if (onQuestion) {
            onQuestion();
        }
        if (answers.empty()) {
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    QStringList shown;
    std::deque<bool> answers;
    std::function<void()> onQuestion;
};

}  // namespace tests
