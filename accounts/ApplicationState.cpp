/*
 * Moves the application state and the screen settings between "class.xml" and the class context.
 * visitFields is the single list that pairs each field name with its member; reading, writing and
 * creating a row pass it different visitors, so a field added there reaches the three of them.
 * Reading keeps the row's ID in the state, and writing uses that ID to find the row again. Write
 * results are gathered without stopping at the first refusal, and the caller gets one combined
 * answer.
 */
#include "accounts/ApplicationState.h"

#include "accounts/AccountMessages.h"
#include "accounts/AccountNames.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "platform/notices/Notices.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassXml.h"
#include "store/DocumentChange.h"
#include "store/XmlTableCursor.h"

namespace accounts {

namespace {

constexpr int kTitleLength = 20;
// Named once because three places must agree on it: the field list, the append for a row without
// the field, and the exception made for a new class.
const QString kSoundField = u"音声再生"_qs;

// Joins several lambdas into one object whose call is chosen by argument type. It has no deduction
// guide, so Overloaded{...} relies on the aggregate deduction of C++20.
template <class... Visits>
struct Overloaded : Visits... {
    using Visits::operator()...;
};

// The fields of the row after its ID, in the row's order, each with its member (and a text's length).
template <class State, class Visit>
void visitFields(State& s, Visit&& visit) {
    // State is a template parameter so that the same list serves a const state when writing and a
    // mutable one when reading. The last argument is a length for texts; the visitors for numbers
    // and flags ignore the 0.
    visit(u"単元別得点入力方向1"_qs, s.unitScoreDirection1, 0);
    visit(u"単元別得点入力方向2"_qs, s.unitScoreDirection2, 0);
    visit(u"単元別得点入力方向3"_qs, s.unitScoreDirection3, 0);
    visit(u"関意態入力方向"_qs, s.attitudeDirection, 0);
    visit(u"ソフトキーボード状態"_qs, s.softKeyboard, 0);
    visit(u"言語と漢字言葉"_qs, s.languageAndKanji, 0);
    visit(u"学習の記録タイトル"_qs, s.studyRecordTitle, kTitleLength);
    visit(u"ミニ通知表タイトル"_qs, s.miniReportTitle, kTitleLength);
    visit(u"集計逐次更新"_qs, s.runningTotals, 0);
    visit(store::classxml::kAbsentHandlingField, s.absentCountsAsZero, 0);
    visit(kSoundField, s.soundOn, 0);
    visit(store::classxml::kCurrentPageField, s.currentPage, 0);
    visit(u"カレントサブダイアログ"_qs, s.currentSubScreen, 0);
    visit(u"カレントセルカラム"_qs, s.currentCellColumn, classcontext::kCellColumnNameLength);
    visit(u"カレントセル行"_qs, s.currentCellRow, 0);
    visit(store::classxml::kCurrentInputModeField, s.currentInputMode, 0);
}

// The storedText overloads let one generic visitor write each member type; true becomes "1", false
// "0".
QString storedText(bool value) {
    return value ? u"1"_qs : u"0"_qs;
}
QString storedText(int value) {
    return QString::number(value);
}
// Texts go out at full length; the cut to the field's length happens on reading.
QString storedText(const QString& value) {
    return value;
}

// What a new class starts with.
classcontext::_stApplicationState newClassState() {
    // Members not set here keep the defaults of _stApplicationState.
    classcontext::_stApplicationState state;
    state.softKeyboard = 1;
    state.studyRecordTitle = u"学習の記録"_qs;
    state.miniReportTitle = u"ミニ通知表"_qs;
    state.runningTotals = true;
    return state;
}

bool openClassXml(store::XmlTableCursor& cursor, const classcontext::CClassContext& context) {
    return classdata::OpenDocument(cursor, context.archivePath(), documents::kClassXml);
}

bool rowHasField(const store::XmlTableCursor& cursor, const QString& field) {
    // The cursor gives names by position, so the row is walked until an empty name, which is taken
    // as its end.
    for (int position = 0;; ++position) {
        const QString name = cursor.GetFieldNameAt(position);
        if (name.isEmpty()) {
            return false;
        }
        if (name == field) {
            return true;
        }
    }
}

// The state into its row; false when the store refused a write.
bool writeState(store::XmlTableCursor& cursor, const classcontext::_stApplicationState& state) {
    // Without a row for this ID there is nothing to update, and that does not count as a refused
    // write.
    if (!cursor.Select(tables::kApplicationState, platform::xml::attributeCondition(fields::kId, state.id), true) ||
        !cursor.HasRow()) {
        return true;
    }
    bool written = true;
    visitFields(state, [&](const QString& field, const auto& value, int) {
        // Update stands left of && so that it runs even after an earlier refusal; swapped, the
        // first failure would skip the remaining fields.
        written = cursor.Update(field, storedText(value)) && written;
    });
    // A new class's row has no 音声再生: without it the teacher's choice of the keyboard's sound would be lost at
    // every logout.
    if (!rowHasField(cursor, kSoundField)) {
        written = cursor.AppendField(kSoundField, storedText(state.soundOn)) && written;
    }
    return cursor.Update(fields::kFirstLogin, u"1"_qs) && written;
}

}  // namespace

RowRead ReadApplicationState(classcontext::CClassContext& context) {
    store::XmlTableCursor cursor;
    if (!openClassXml(cursor, context)) {
        // The user is told here, so a caller that gets Unreadable need not repeat the message.
        platform::notices::tell(QString::fromUtf16(store::kXmlMissingLogoutMessage));
        return RowRead::Unreadable;
    }
    if (!cursor.Select(tables::kApplicationState) || !cursor.HasRow()) {
        return RowRead::NoRow;
    }
    classcontext::_stApplicationState& state = context.applicationState();
    // Cleared only once a row is found, so the NoRow and Unreadable returns leave the context's
    // state untouched. The reset also drops the loaded flag until the end of the read.
    state = {};
    state.id = cursor.GetInt(fields::kId);
    // The member's type picks the lambda: bool, int or QString. References to non-const members
    // allow no conversion between these, so a member of another type fails to compile instead of
    // being read wrongly.
    visitFields(state, Overloaded{
                           [&](const QString& field, bool& value, int) { value = cursor.GetBool(field); },
                           [&](const QString& field, int& value, int) { value = cursor.GetInt(field); },
                           [&](const QString& field, QString& value, int length) {
                               // A stored title longer than 20 characters keeps its first 20.
                               value = platform::text::cutCharacters(cursor.GetString(field), length);
                           },
                       });
    if (common::GetConfig().adminMode()) {
        state.currentPage = 0;
        state.currentSubScreen = 0;
        state.currentCellColumn.clear();
        state.currentCellRow = 0;
        state.currentInputMode = 0;
    }
    state.loaded = true;
    return RowRead::Read;
}

bool WriteApplicationState(const classcontext::CClassContext& context, bool save) {
    store::XmlTableCursor cursor;
    if (!openClassXml(cursor, context)) {
        // The caller tells: a logout that ends a session told why already.
        throw store::CExceptionAppDb{.message = kDatabaseMissingExitMessage};
    }
    // Unsaved, the writes belong to the caller's change, which saves or undoes them.
    if (!save) {
        return writeState(cursor, context.applicationState());
    }
    // The change has to exist before writeState runs, so that it covers those writes; Save then
    // receives their combined result.
    store::DocumentChange change(cursor.GetArchivePath(), cursor.GetXmlName());
    return change.Save(writeState(cursor, context.applicationState()));
}

bool SaveScreenSettings(const classcontext::CClassContext& context) {
    store::XmlTableCursor cursor;
    if (!openClassXml(cursor, context)) {
        return false;
    }
    // An empty condition addresses the whole table. A refused deletion does not stop the inserts
    // below; it only turns the final result to false.
    const bool settingsDeleted = cursor.DeleteRows(tables::kScreenSettings, {});
    for (int row = 0; row < classcontext::kScreenSettingRows; ++row) {
        // Each pass collects one row on the cursor, with its number as ID, and AddRow closes it.
        // The document gets the rows together in InsertRows after the loop.
        cursor.AddAttributeInt(fields::kId, row);
        cursor.AddField(fields::kSettingValue, context.ScreenSettingText(row));
        cursor.AddRow();
    }
    const bool settingsWritten = cursor.InsertRows({}, {}, tables::kScreenSettings) && settingsDeleted;
    const bool textbookDeleted = cursor.DeleteRows(tables::kMoralTextbook, {});
    // This table is rewritten as a single row, keyed by the subject code instead of an ID.
    cursor.AddAttributeInt(fields::kSubjectCode, kMoralSubject);
    cursor.AddField(fields::kSettingValue, context.ScreenSettingText(classcontext::kRowMoralTextbook));
    return cursor.Insert({}, {}, tables::kMoralTextbook) && textbookDeleted && settingsWritten;
}

bool InsertDefaultApplicationState(store::XmlTableCursor& cursor) {
    // The ID is given twice: as the attribute that writeState selects the row by, and as a field
    // of the row.
    cursor.AddAttributeInt(fields::kId, 0);
    cursor.AddFieldInt(fields::kId, 0);
    const classcontext::_stApplicationState state = newClassState();
    visitFields(state, [&](const QString& field, const auto& value, int) {
        // A new class's row has no 音声再生 until the first logout writes it.
        if (field != kSoundField) {
            cursor.AddField(field, storedText(value));
        }
    });
    return cursor.Insert({}, {}, tables::kApplicationState);
}

}  // namespace accounts
