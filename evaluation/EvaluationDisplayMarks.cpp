/*
 * Loads, saves and looks up the characters by which the class reports show the levels A to E. The
 * marks live in the manager's five slots: GetClassEvaluationMarks fills them from the class on
 * first need, and SaveClassEvaluationMarks puts edited marks there only after the document has
 * been saved. The display lookups read the slots without loading them, so the marks have to be
 * loaded or set before.
 */
#include "evaluation/EvaluationDisplayMarks.h"

#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "classdata/SaveWritten.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "platform/text/WholeCharacters.h"
#include "store/ClassXml.h"
#include "store/DocumentChange.h"
#include "store/XmlTableCursor.h"

namespace evaluation {

namespace {

// The array also holds a closing null character, which is why LevelOfMark counts to kLevels and
// not to the array's size.
constexpr char16_t kLevelLetters[] = u"ABCDE";
constexpr int kLevels = 5;

}  // namespace

void LoadEvaluationMarks(CGuideRepEvaluationMgr& manager) {
    DisplayMarks marks;
    const classcontext::CClassContext* context = manager.classContext();
    store::XmlTableCursor c;
    if (context && classdata::OpenDocument(c, context->archivePath(), store::classxml::kDocument) &&
        c.Select(store::classxml::kClassTotalDisplayTable) && c.HasRow()) {
        for (size_t level = 0; level < marks.size(); ++level) {
            marks[level] =
                platform::text::cutCharacters(c.GetString(QString(QChar(kLevelLetters[level]))), kDisplayMarkLength);
        }
    }
    // The slots are set even when nothing could be read, so a failed load empties them.
    manager.SetMarkTexts(marks);
}

DisplayMarks GetClassEvaluationMarks(CGuideRepEvaluationMgr& manager) {
    // Slot A alone tells whether marks are held: while it is empty, each call reads the class
    // again and replaces all five.
    if (manager.markTexts()[0].isEmpty()) {
        LoadEvaluationMarks(manager);
    }
    return manager.markTexts();
}

void SetClassEvaluationMarks(CGuideRepEvaluationMgr& manager, const DisplayMarks& marks) {
    manager.SetMarkTexts(marks);
}

MarkSave SaveClassEvaluationMarks(CGuideRepEvaluationMgr& manager, const EditedMarks& edited) {
    // Taken before the edit so that D and E, which the teacher does not change, go back into the
    // slots unaltered.
    DisplayMarks marks = GetClassEvaluationMarks(manager);
    const classcontext::CClassContext* context = manager.classContext();
    store::XmlTableCursor cursor;
    if (!context || !classdata::OpenDocument(cursor, context->archivePath(), store::classxml::kDocument)) {
        return MarkSave::ClassUnreadable;
    }
    bool written = true;
    store::DocumentChange change(cursor.GetArchivePath(), cursor.GetXmlName());
    for (size_t level = 0; level < edited.size(); ++level) {
        marks[level] = platform::text::cutCharacters(edited[level], kDisplayMarkLength);
        written = cursor.Update(QString(QChar(kLevelLetters[level])), marks[level],
                                store::classxml::kClassTotalDisplayTable) &&
                  written;
    }
    // The save tells its own failures; the held marks follow only what the file now has.
    const bool saved = classdata::SaveWritten(change, written);
    cursor.Close();
    if (!saved) {
        return MarkSave::NotSaved;
    }
    SetClassEvaluationMarks(manager, marks);
    return MarkSave::Saved;
}

QString DisplayMarkOfLevel(const CGuideRepEvaluationMgr* manager, int level) {
    if (!manager || level < 0 || level >= static_cast<int>(manager->markTexts().size())) {
        return {};
    }
    return manager->markTexts()[static_cast<size_t>(level)];
}

QString DisplayMarkOfMark(const CGuideRepEvaluationMgr* manager, const QString& mark) {
    // LevelOfMark gives -1 for other texts, which DisplayMarkOfLevel turns into an empty text.
    return DisplayMarkOfLevel(manager, LevelOfMark(mark));
}

int LevelOfMark(const QString& mark) {
    for (int level = 0; level < kLevels; ++level) {
        if (mark == QChar(kLevelLetters[level])) {
            return level;
        }
    }
    return -1;
}

QString MarkOfLevel(int level) {
    return level >= 0 && level < kLevels ? QString(QChar(kLevelLetters[level])) : QString();
}

}  // namespace evaluation
