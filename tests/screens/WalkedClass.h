#pragma once

#include "tests/screens/EditWalk.h"
#include "tests/screens/ProgramClass.h"

#include <QTemporaryDir>

namespace tests {

// The awkward class logged into for a walk, with the walk's fixture: the frame, the class's archive, a login again
// after a logout or a closed frame, and a restart on the class as it was made.
class WalkedClassTest : public ProgramClassTest {
protected:
    // Logs into the awkward class and keeps a copy of its archive as it was made; false when that failed.
    bool loginForTheWalk();
    EditWalk::Fixture walkFixture();

private:
    QTemporaryDir m_keep;
    QString m_pristine;
};

}  // namespace tests
