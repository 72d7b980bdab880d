#include "store/DocumentDigest.h"

#include "store/MyXmlRWApp.h"

#include <QCryptographicHash>

namespace store {

QByteArray DocumentDigest(const QString& text) {
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
}

// Read as a load reads an extracted entry, so that the same text gives the same digest.
std::optional<QByteArray> WrittenDocumentDigest(const QString& file) {
    const std::optional<QString> text = MyXmlRWApp::XmlStrings(file);
    if (!text) {
        return std::nullopt;
    }
    return DocumentDigest(*text);
}

}  // namespace store
