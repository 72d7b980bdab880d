#pragma once

#include <QString>

namespace store {
class XmlTableCursor;
}

namespace accounts {

// A document read in passing (the class list of every class archive of a folder tree, say): the store forgets it
// again at the end of the scope unless it held it already, so scans over many archives never fill the store's
// table of open documents. Declare it before the cursors that read it.
class TransientDocument {
public:
    TransientDocument(const QString& archive, const QString& xml);
    ~TransientDocument();
    TransientDocument(const TransientDocument&) = delete;
    TransientDocument& operator=(const TransientDocument&) = delete;

    // Opens the cursor on the document; false when it cannot be read.
    bool Open(store::XmlTableCursor& cursor) const;

private:
    QString m_archive;
    QString m_xml;
    bool m_heldBefore;
};

}  // namespace accounts
