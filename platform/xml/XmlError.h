#pragma once

#include <QString>

#include <stdexcept>

namespace platform::xml {

// An error of the document layer that the caller cannot get past (a document that is gone, a broken DOM).
// It carries the description the fatal-error message shows.
class XmlError : public std::runtime_error {
public:
    explicit XmlError(const QString& description)
        : std::runtime_error(description.toStdString()), m_description(description) {}
    const QString& description() const { return m_description; }

private:
    QString m_description;
};

}  // namespace platform::xml
