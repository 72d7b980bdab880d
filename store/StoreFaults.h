#pragma once

#include <QString>

#include <functional>

namespace store {

// The store's failure switch, for tests: the writes it picks fail as a full disk or a broken archive would make them
// fail, so that every caller's handling of a failed write can be shown. Off unless a test sets it.

enum class StoreWrite {
    Update,        // Update, UpdateAttribute
    Delete,        // Delete, DeleteChildren, DeleteAttribute
    Insert,        // Insert
    Save,          // SaveXML, SaveXMLAll
    CopyDocument,  // CopyFileZipToZip
    TempFolder,    // the new temporary folder of ChangeTempPath
    ReadBack,      // the read of the entry time a completed save wrote (SaveXML, SaveXMLAll)
    Reading,       // the read of a document's entry time after its text (every load and reading again)
};

struct StoreWriteCall {
    StoreWrite write;
    QString archive;
    QString xml;    // SaveXMLAll: its documents, separated by commas
    QString field;  // what an update writes; empty for the other writes
};

using StoreFault = std::function<bool(const StoreWriteCall&)>;

// Sets the switch while it lives: the writes for which the fault answers true fail. The previous switch comes back.
class ScopedStoreFault {
public:
    explicit ScopedStoreFault(StoreFault fault);
    ~ScopedStoreFault();
    ScopedStoreFault(const ScopedStoreFault&) = delete;
    ScopedStoreFault& operator=(const ScopedStoreFault&) = delete;

private:
    StoreFault m_previous;
};

// Whether the switch makes this write fail.
bool WriteFails(StoreWrite write, const QString& archive, const QString& xml, const QString& field = {});

}  // namespace store
