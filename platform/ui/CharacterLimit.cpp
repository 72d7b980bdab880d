
#include "platform/ui/CharacterLimit.h"
#include "platform/text/WholeCharacters.h"

#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QValidator>

#include <algorithm>

namespace platform::ui {

namespace {

using platform::text::countCharacters;
using platform::text::cutCharacters;

// A line edit's own maximum when none is set.
constexpr int kOpenMaximum = 32767;

// The character boundary at or before `at`.
qsizetype boundaryAtOrBefore(const QString& text, qsizetype at) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(at);
    return finder.isAtBoundary() ? at : std::max<qsizetype>(finder.toPreviousBoundary(), 0);
}

// The character boundary at or after `at`.
qsizetype boundaryAtOrAfter(const QString& text, qsizetype at) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(at);
    if (finder.isAtBoundary()) {
        return at;
    }
    const qsizetype next = finder.toNextBoundary();
    return next < 0 ? text.size() : next;
}

// `after` is `before` with something put in (and perhaps something taken out) between a common start and end: what
// came in is cut to the room the limit leaves, whole characters only. `cursor` ends after what was kept.
QString fitted(const QString& before, const QString& after, int limit, int& cursor) {
    const qsizetype shortest = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shortest && before[head] == after[head]) {
        ++head;
    }
    qsizetype tail = 0;
    while (tail < shortest - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    head = boundaryAtOrBefore(after, head);
    const qsizetype tailStart = boundaryAtOrAfter(after, after.size() - tail);
    const QString start = after.left(head);
    const QString end = after.mid(tailStart);
    const qsizetype room = limit - countCharacters(start) - countCharacters(end);
    const QString kept = cutCharacters(after.mid(head, tailStart - head), room);
    QString result = start + kept + end;
    if (countCharacters(result) > limit) {
        result = cutCharacters(result, limit);  // what was there already exceeds the limit (set by the program)
    }
    cursor = static_cast<int>(std::min(start.size() + kept.size(), result.size()));
    return result;
}

class CharacterLimitValidator : public QValidator {
public:
    CharacterLimitValidator(int limit, QLineEdit& field) : QValidator(&field), m_limit(limit), m_before(field.text()) {}

    int limit() const { return m_limit; }

    // Every change of the field's text comes here before it stands: what it accepts is what the field holds next.
    State validate(QString& input, int& cursor) const override {
        if (countCharacters(input) > m_limit) {
            input = fitted(m_before, input, m_limit, cursor);
        }
        m_before = input;
        return Acceptable;
    }

private:
    int m_limit;
    mutable QString m_before;
};

}  // namespace

void limitCharacters(QLineEdit& field, int characters) {
    delete dynamic_cast<const CharacterLimitValidator*>(field.validator());
    field.setMaxLength(kOpenMaximum);
    field.setValidator(new CharacterLimitValidator(std::max(characters, 0), field));
    // What the field already holds is held to the new limit too.
    if (countCharacters(field.text()) > characters) {
        field.setText(cutCharacters(field.text(), characters));
    }
}

int characterLimit(const QLineEdit& field) {
    const auto* validator = dynamic_cast<const CharacterLimitValidator*>(field.validator());
    return validator ? validator->limit() : -1;
}

void showPickedPath(QLineEdit* field, const QString& path) {
    if (!field) {
        return;
    }
    const int limit = characterLimit(*field);
    if (limit >= 0) {
        limitCharacters(*field, std::max(limit, static_cast<int>(countCharacters(path))));
    } else if (field->maxLength() < path.size()) {
        field->setMaxLength(static_cast<int>(path.size()));
    }
    field->setText(path);
}

}  // namespace platform::ui
