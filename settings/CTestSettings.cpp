/*
 * Holds the subjects with their test slots and works out which slots have to be written. Records
 * come in through AddTest, which groups them by subject code. NormaliseSlots then resets choices
 * that do not fit the subject's use and mode, and CollectChanges compares what is left with the
 * saved values in the subjects and slots. CheckSelections walks the same data without altering it
 * and stops at the first incomplete choice.
 */
#include "settings/CTestSettings.h"

#include "common/MessageCaptions.h"
#include "platform/notices/Notices.h"

#include <array>

namespace settings {

namespace {

const QString kChooseKindMessage = u"テスト種類を選択してください。"_qs;
const QString kChooseTextbookMessage = u"教科書会社を選択してください。"_qs;

constexpr std::array kSubjectOrder = {10, 20, 30, 40, 50, 48, 60, 70, 90, 80, 15, 35, 99};

// The position in the list is the rank: code 48 gets 5 and so stands between 50 (rank 4) and 60
// (rank 6), whatever its numeric value.
int subjectRank(int code) {
    for (size_t rank = 0; rank < kSubjectOrder.size(); ++rank) {
        if (kSubjectOrder[rank] == code) {
            return static_cast<int>(rank);
        }
    }
    return 0;
}

// What a slot's choice still lacks; empty when it is complete.
QString missingChoice(const _stTestTerm& slot) {
    // The kind is tested first, so a slot that lacks both choices asks for the kind alone.
    if (slot.chosenKind == -1) {
        return kChooseKindMessage;
    }
    if (slot.chosenTextbook == -1) {
        return kChooseTextbookMessage;
    }
    return {};
}

}  // namespace

bool CompareSubjectOrder(const _stTestSubject& a, const _stTestSubject& b) {
    return subjectRank(a.code) < subjectRank(b.code);
}

int CTestSettings::FindSubject(int code) const {
    return IndexWhere(m_subjects, [&](const _stTestSubject& s) { return s.code == code; });
}

_stTestSubject* CTestSettings::GetSubject(int index) {
    // The range test turns a negative or too large index into null, which lets GetSubjectByCode
    // hand on the result of FindSubject unchecked.
    return index >= 0 && static_cast<size_t>(index) < m_subjects.size() ? &m_subjects[static_cast<size_t>(index)]
                                                                        : nullptr;
}

const _stTestSubject* CTestSettings::GetSubject(int index) const {
    return const_cast<CTestSettings*>(this)->GetSubject(index);
}

_stTestSubject* CTestSettings::GetSubjectByCode(int code) {
    return GetSubject(FindSubject(code));
}

const _stTestSubject* CTestSettings::GetSubjectByCode(int code) const {
    return GetSubject(FindSubject(code));
}

void CTestSettings::AddTest(const _stTestInfo& record) {
    _stTestSubject* subject = GetSubjectByCode(record.subjectCode);
    // The first record of a code settles the subject's name and usable flag here; a later record
    // with that code is just added to the subject.
    if (!subject) {
        _stTestSubject created;
        created.code = record.subjectCode;
        created.usable = record.usable;
        created.name = record.subjectName;
        m_subjects.push_back(std::move(created));
        // push_back may move the vector's storage, so the pointer is taken afterwards. Pointers
        // handed out earlier can be invalid from here on.
        subject = &m_subjects.back();
    }
    subject->AddTest(record);
}

void CTestSettings::NormaliseSlots() {
    for (_stTestSubject& subject : m_subjects) {
        for (_stTestTerm& slot : subject.terms) {
            if (!(subject.used && slot.registered && ModeOfSlot(slot.code) == subject.mode)) {
                slot.ResetChoice();
            }
        }
    }
}

void CTestSettings::SnapshotAll() {
    for (_stTestSubject& subject : m_subjects) {
        subject.Snapshot();
    }
}

void CTestSettings::RestoreAll() {
    for (_stTestSubject& subject : m_subjects) {
        subject.Restore();
    }
}

std::vector<_stTestInfo> CTestSettings::CollectChanges() {
    // Resetting first means that a choice left in a slot of another mode is compared as reset, not
    // as the user's choice.
    NormaliseSlots();
    std::vector<_stTestInfo> changes;
    for (const _stTestSubject& subject : m_subjects) {
        // A changed use or mode touches the whole subject, so its slots are collected even where
        // their own choice is the same.
        const bool subjectChanged = subject.used != subject.savedUsed || subject.mode != subject.savedMode;
        for (const _stTestTerm& slot : subject.terms) {
            if (!subjectChanged && !slot.ChoiceChanged() && slot.settingsFile.isEmpty()) {
                continue;
            }
            // An unregistered slot, an incomplete choice or a null from GetSelectedTest ends in a
            // self-made record, so a collected slot yields exactly one record.
            const _stTestInfo* chosen = slot.registered && slot.chosenKind != -1 && slot.chosenTextbook != -1
                                            ? slot.GetSelectedTest()
                                            : nullptr;
            changes.push_back(chosen ? *chosen
                                     : MakeSelfMadeTest(subject.name, slot.code, subject.code, m_loadedGrade));
        }
    }
    return changes;
}

_stTestInfo CTestSettings::MakeSelfMadeTest(const QString& subjectName, int slotCode, int subjectCode, int grade) {
    _stTestInfo record;
    record.grade = grade;
    record.subjectCode = subjectCode;
    record.subjectName = subjectName;
    record.slotCode = slotCode;
    record.usable = true;
    record.filedPublisher = kSelfMadePublisher;
    record.termsCovered = ModeOfSlot(slotCode);
    return record;
}

bool CTestSettings::CheckSelections(int subjectCode) const {
    for (const _stTestSubject& subject : m_subjects) {
        // With -1 the used subjects are all checked; another value narrows the check to that code.
        // Unused subjects are passed over.
        if (!subject.used || (subjectCode != -1 && subject.code != subjectCode)) {
            continue;
        }
        QString message;
        if (subject.mode == kYearlyMode) {
            // The yearly slot is checked whatever its registration says.
            if (const _stTestTerm* yearly = subject.GetTermByCode(kYearlySlot)) {
                message = missingChoice(*yearly);
            }
        } else {
            const std::vector<int> codes =
                subject.mode == kTermMode ? std::vector<int>{1, 2, 3} : std::vector<int>{4, 5};
            for (const int code : codes) {
                const _stTestTerm* slot = subject.GetTermByCode(code);
                if (slot && slot->registered) {
                    // A complete slot gives an empty message and the loop goes on. With slot 1
                    // complete and slot 2 lacking its textbook, slot 3 is not looked at.
                    message = missingChoice(*slot);
                    if (!message.isEmpty()) {
                        break;
                    }
                }
            }
        }
        if (!message.isEmpty()) {
            platform::notices::tell(message, QString::fromUtf16(common::kErrorCaption));
            return false;
        }
    }
    return true;
}

}  // namespace settings
