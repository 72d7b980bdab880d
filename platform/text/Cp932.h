#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::text {

// The Japanese ANSI code page of the stored files (ini files, CSV, logs).
// Conversions fail instead of substituting: a character CP932 cannot hold is an error the caller reports.
std::optional<QByteArray> toCp932(const QString& text);
std::optional<QString> fromCp932(const QByteArray& bytes);
// For logs, where a line must be written whatever it holds: a character CP932 cannot hold becomes "?".
QByteArray toCp932Replacing(const QString& text);

bool isValidUtf8(const QByteArray& bytes);

// UTF-8 when the bytes are valid UTF-8 (a BOM is dropped), CP932 otherwise; nullopt when neither decodes.
std::optional<QString> decodeUtf8OrCp932(const QByteArray& bytes, bool* wasCp932 = nullptr);

}  // namespace platform::text
