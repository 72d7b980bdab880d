#pragma once

#include <QString>

namespace store {

// While one lives, an archive's "class.xml" is read and saved as the class teacher has it, whoever is logged in. A
// special-subject teacher's view of another archive (a take-out copy) holds that teacher's rows alone: whatever is
// decided from it, or written back whole from it, would leave out everyone else's. The document is read afresh on
// entry and let go on exit, so that neither view is taken for the other; what is not saved by then is not kept.
class WholeClassDocument {
public:
    explicit WholeClassDocument(const QString& archive);
    ~WholeClassDocument();
    WholeClassDocument(const WholeClassDocument&) = delete;
    WholeClassDocument& operator=(const WholeClassDocument&) = delete;

private:
    QString m_archive;
};

// Whether the archive's "class.xml" is read whole now.
bool IsWholeClassDocument(const QString& archive);

}  // namespace store
