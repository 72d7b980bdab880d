#pragma once

#include "classdata/CRecordsetHolder.h"
#include "store/XmlTableCursor.h"

#include <QString>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}

namespace classdata {

// The base of the class-data services: a table cursor on the open class's "class.xml" and the protocol of the
// loaders around it. A loader opens the document unless the service opened it before, reads, and closes it again
// unless the caller runs several operations in a batch.
class CDbBase : public CRecordsetHolder {
public:
    // Works on the class the context holds (by default the open class's, store::OpenClassContext()); the archive
    // path follows the context.
    explicit CDbBase(classcontext::CClassContext* context = nullptr);
    ~CDbBase();

    // While set, loaders leave the document open for the next operation.
    void SetBatch(bool on) { m_batch = on; }
    bool batch() const { return m_batch; }
    bool openedHere() const { return m_openedHere; }

    QString archivePath() const;
    // An absent pupil counts as 0 points, as the class had it when the service was made.
    bool absentCountsAsZero() const { return m_absentCountsAsZero; }

protected:
    // Loader step 1: opens "class.xml" of the class unless the service has it open; false when it cannot be read.
    bool BeginLoad();
    // Loader step 3: closes the document the service opened, unless in a batch.
    void EndLoad();

    store::XmlTableCursor& cursor() { return m_cursor; }
    classcontext::CClassContext* context() const { return m_context; }

    bool m_batch = false;
    bool m_openedHere = false;

private:
    bool m_absentCountsAsZero = false;
    classcontext::CClassContext* m_context;
    store::XmlTableCursor m_cursor;
};

}  // namespace classdata
