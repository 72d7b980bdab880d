#include "store/DocumentChange.h"

#include "platform/notices/Notices.h"
#include "platform/xml/XmlError.h"
#include "store/GetDocument.h"
#include "store/MyXmlRWApp.h"
#include "store/SaveXmlChecked.h"
#include "store/StoreMessages.h"

namespace store {

DocumentChange::DocumentChange(QString archive, QString xml) : m_archive(std::move(archive)), m_xml(std::move(xml)) {}

DocumentChange::~DocumentChange() {
    Undo();
}

bool DocumentChange::Save(bool written) {
    if (m_ended) {
        return false;
    }
    if (!written) {
        platform::notices::tell(QString::fromUtf16(kSaveFailedMessage));
        Undo();
        return false;
    }
    // A save asked for while another runs (from inside its message) is not made.
    if (SaveInProgress()) {
        Undo();
        return false;
    }
    const int result = SaveXmlCheckedResult(m_archive, m_xml);
    if (result == -2) {
        // Another copy saved the class, or took it away, since it was read: every save of the document is refused
        // so until the class is read again at the next login, as the message tells. Read again now, it would let
        // the screen's next save put its stale rows over the other copy's work; it stays as the teacher made it,
        // for the exit's rescue copy.
        m_ended = true;
        return false;
    }
    if (result != 0) {
        Undo();
        return false;
    }
    m_ended = true;
    return true;
}

void DocumentChange::Keep() {
    m_ended = true;
}

void DocumentChange::Undo() {
    if (m_ended) {
        return;
    }
    m_ended = true;
    UndoDocumentChanges(m_archive, m_xml);
}

namespace {

void readAgainOrDrop(const QString& archive, const QString& xml, Reread reread) {
    bool reloaded = false;
    try {
        reloaded = ReadAgain(archive, xml, reread);
    } catch (const platform::xml::XmlError&) {
        reloaded = false;
    }
    if (!reloaded) {
        DropUndone(archive, xml, reread);
    }
}

}  // namespace

void UndoDocumentChanges(const QString& archive, const QString& xml) {
    readAgainOrDrop(archive, xml, Reread::Undo);
}

void UndoAfterPuttingBack(const QString& archive, const QString& xml) {
    readAgainOrDrop(archive, xml, Reread::UndoOwnWrite);
}

}  // namespace store
