#pragma once

#include "classcontext/ClassScreenSettings.h"
#include "common/RunMode.h"
#include "tests/screens/EditWalk.h"
#include "tests/screens/ProgramClass.h"

#include <QString>
#include <QTemporaryDir>

namespace tests {

// The class the sweep of actions runs on: the awkward class with 言語 shown merged (a pupil's 漢字 left blank where
// his 言語 is his 言葉 alone), the moral questionnaire's answers and portfolio, and an opinion of two lines for every
// pupil in every term, so that whatever an action takes from a pupil shows in the archive. Made once per test program
// and copied from then on; logged into on the program's frame, with the walk's fixture over it.
class SweptClassTest : public ProgramClassTest {
protected:
    // Logs into a copy of the class on a frame of the program's variant and keeps the copy as it was made; false when
    // that failed.
    bool loginForTheSweep(common::Variant variant = common::Variant::Standard);
    EditWalk::Fixture sweepFixture();
    // The class as it was made, before any action.
    const QString& pristine() const { return m_pristine; }
    // The selections the open class holds in memory (each screen's remembered choices, the subject, the application
    // state: 言語 merged or apart): an action that changed them leaves the next screen opened otherwise than the class
    // was made. They are put back as they were while the class itself is unchanged.
    struct Selections {
        QStringList shown;
        int subject = -1;
        classcontext::ScreenSettingValues values;
        classcontext::_stApplicationState application;
    };
    Selections selections() const;
    void restoreSelections(const Selections& held);

private:
    QTemporaryDir m_keep;
    QString m_pristine;
};

// The opinion the class holds for a pupil (by 得点入力順, from 1) in a term: two lines, as a teacher writes it.
QString SweptOpinion(int entryOrder, int termCode);

}  // namespace tests
