/*
 * Keeps the tests a subject offers and the user's choice among them as a tree: subject, slot,
 * publisher entry, kind, test. A record is filed by passing it down through the AddTest methods,
 * which make a missing level on the way. The choice is a publisher code and two indexes, looked up
 * from the publisher downwards on each question, so a change of publisher must be followed by
 * SelectKind, which then settles the textbook too. Snapshot and Restore copy the choice to and
 * from the saved fields and leave the filed tests alone.
 */
#include "settings/TestSettingsRecords.h"

namespace settings {

namespace {

// A first kind with this code (the review prints) is chosen without asking.
constexpr int kAutomaticKindCode = 99;
// A lone test of this textbook publisher is chosen without asking.
const QString kNoTextbookName = u"なし"_qs;

template <typename T>
const T* itemAt(const std::vector<T>& items, int index) {
    // An index of -1 from a Find method gives null here, so lookups can be chained without a test
    // between them. The pointer leads into the vector and is lost when an item is added.
    return index >= 0 && static_cast<size_t>(index) < items.size() ? &items[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

int ModeOfSlot(int slotCode) {
    if (slotCode == kYearlySlot) {
        return kYearlyMode;
    }
    // Any code that is neither yearly nor 1 to 3 counts as a volume slot: 2 gives mode 3, while 4
    // and 5 give mode 2.
    return slotCode >= 1 && slotCode <= 3 ? kTermMode : kVolumeMode;
}

// ---- _stTestKind

int _stTestKind::FindTextbook(int textbookCode) const {
    return IndexWhere(tests, [&](const auto& item) { return item.textbook == textbookCode; });
}

const _stTestInfo* _stTestKind::GetTest(int index) const {
    return itemAt(tests, index);
}

void _stTestKind::AddTest(const _stTestInfo& record) {
    tests.push_back(record);
}

// ---- _stTestPublisher

int _stTestPublisher::FindKind(int kindCode) const {
    return IndexWhere(kinds, [&](const auto& item) { return item.code == kindCode; });
}

const _stTestKind* _stTestPublisher::GetKind(int index) const {
    return itemAt(kinds, index);
}

void _stTestPublisher::AddTest(_stTestInfo record) {
    // The record came by value, so the stamp stays on this copy: one filed under both publishers
    // carries 1 in one entry and 0 in the other.
    record.filedPublisher = code;
    const int index = FindKind(record.testKind);
    if (index >= 0) {
        kinds[static_cast<size_t>(index)].AddTest(record);
        return;
    }
    // The first record of a kind gives it its name; a later one with the same code but another
    // name does not change it.
    _stTestKind kind;
    kind.code = record.testKind;
    kind.name = record.testKindName;
    kind.AddTest(record);
    kinds.push_back(std::move(kind));
}

// ---- _stTestTerm

int _stTestTerm::FindPublisher(int publisherCode) const {
    return IndexWhere(publishers, [&](const auto& item) { return item.code == publisherCode; });
}

const _stTestPublisher* _stTestTerm::GetPublisher(int index) const {
    return itemAt(publishers, index);
}

const _stTestPublisher* _stTestTerm::ChosenPublisherEntry() const {
    return GetPublisher(FindPublisher(chosenPublisher));
}

// Null when the publisher has no entry or chosenKind is -1; the callers take either as no kind
// chosen.
const _stTestKind* _stTestTerm::ChosenKindEntry() const {
    const _stTestPublisher* publisher = ChosenPublisherEntry();
    return publisher ? publisher->GetKind(chosenKind) : nullptr;
}

void _stTestTerm::AddTest(const _stTestInfo& record) {
    if (!record.usable || record.testCode.isEmpty()) {
        return;
    }
    // Works with an index because adding an entry may move the others in memory.
    const auto fileUnder = [this](int publisherCode, const _stTestInfo& r) {
        int index = FindPublisher(publisherCode);
        if (index < 0) {
            _stTestPublisher entry;
            entry.code = publisherCode;
            publishers.push_back(std::move(entry));
            index = static_cast<int>(publishers.size()) - 1;
        }
        publishers[static_cast<size_t>(index)].AddTest(r);
    };
    // The maker entry is made first, so in a slot filled through here it stands at the front of
    // the publishers, where SelectKind looks.
    fileUnder(kMakerPublisher, record);
    if (record.selfMadeTemplate) {
        fileUnder(kSelfMadePublisher, record);
    }
}

// A valid index is taken as it is. Any other, such as the -1 from StartChoice, leaves the kind to
// the rules below, which may also end in no kind at all.
void _stTestTerm::SelectKind(int index) {
    const _stTestPublisher* publisher = ChosenPublisherEntry();
    if (publisher && index >= 0 && static_cast<size_t>(index) < publisher->kinds.size()) {
        chosenKind = index;
    } else if (publisher && publisher->kinds.size() == 1 && publisher->kinds.front().name.isEmpty()) {
        // The teacher's own tests of a subject without templates: one kind without a name, nothing to choose.
        chosenKind = 0;
    } else {
        chosenKind = -1;
        if (!publishers.empty() && !publishers.front().kinds.empty()) {
            const _stTestKind& first = publishers.front().kinds.front();
            if (first.code == kAutomaticKindCode || first.name.isEmpty()) {
                chosenKind = 0;
            }
        }
    }
    // A textbook is chosen unasked only when the kind has a single test and that test names no
    // textbook; otherwise -1 leaves the choice open.
    int textbook = -1;
    if (const _stTestKind* kind = ChosenKindEntry(); kind && kind->tests.size() == 1) {
        const _stTestInfo& only = kind->tests.front();
        if ((chosenPublisher == kSelfMadePublisher && only.textbookName.isEmpty()) ||
            only.textbookName == kNoTextbookName) {
            textbook = 0;
        }
    }
    // Must come after chosenKind is set, because the index is checked against the tests of that
    // kind.
    SelectTextbook(textbook);
}

void _stTestTerm::SelectTextbook(int index) {
    const _stTestKind* kind = ChosenKindEntry();
    // With two tests, index 1 is kept and 2 becomes -1; without a chosen kind the result is -1 for
    // any index.
    chosenTextbook = kind && index >= 0 && static_cast<size_t>(index) < kind->tests.size() ? index : -1;
}

const _stTestInfo* _stTestTerm::GetSelectedTest() const {
    const _stTestKind* kind = ChosenKindEntry();
    return kind ? kind->GetTest(chosenTextbook) : nullptr;
}

// Hands out copies, which stay valid when the slot changes later.
std::vector<_stTestKind> _stTestTerm::GetChosenPublisherKinds() const {
    const _stTestPublisher* publisher = ChosenPublisherEntry();
    return publisher ? publisher->kinds : std::vector<_stTestKind>();
}

std::vector<_stTestInfo> _stTestTerm::GetChosenKindTests() const {
    const _stTestKind* kind = ChosenKindEntry();
    return kind ? kind->tests : std::vector<_stTestInfo>();
}

bool _stTestTerm::CanChooseKind() const {
    if (!registered) {
        return false;
    }
    // One maker kind is enough to offer the choice, whereas self-made tests need at least two
    // kinds.
    if (chosenPublisher == kMakerPublisher) {
        return HasMakerTests();
    }
    if (chosenPublisher == kSelfMadePublisher) {
        const _stTestPublisher* selfMade = GetPublisher(FindPublisher(kSelfMadePublisher));
        return selfMade && selfMade->kinds.size() > 1;
    }
    return false;
}

bool _stTestTerm::CanChooseTextbook() const {
    if (!CanChooseKind()) {
        return false;
    }
    const _stTestKind* kind = ChosenKindEntry();
    // A lone test still counts as a choice when it belongs to a textbook publisher, that is, when
    // its code is not 0.
    return kind && (kind->tests.size() > 1 || (kind->tests.size() == 1 && kind->tests.front().textbook != 0));
}

void _stTestTerm::StartChoice(bool on) {
    registered = on;
    // A choice started anew, or a slot given up, reads no settings file.
    settingsFile.clear();
    // The publisher is set before the kind, since SelectKind looks among the kinds of the chosen
    // publisher. The saved fields stay, so ChoiceChanged can still compare with them.
    chosenPublisher = DefaultPublisher();
    SelectKind(-1);
}

bool _stTestTerm::ChoiceChanged() const {
    return registered != savedRegistered || chosenPublisher != savedPublisher || chosenKind != savedKind ||
           chosenTextbook != savedTextbook;
}

// ---- _stTestSubject

int _stTestSubject::FindTerm(int slotCode) const {
    return IndexWhere(terms, [&](const auto& item) { return item.code == slotCode; });
}

_stTestTerm* _stTestSubject::GetTerm(int index) {
    // The cast only takes off the const that itemAt adds: terms is not const in this overload.
    return const_cast<_stTestTerm*>(itemAt(terms, index));
}

const _stTestTerm* _stTestSubject::GetTerm(int index) const {
    return itemAt(terms, index);
}

_stTestTerm* _stTestSubject::GetTermByCode(int slotCode) {
    return GetTerm(FindTerm(slotCode));
}

const _stTestTerm* _stTestSubject::GetTermByCode(int slotCode) const {
    return GetTerm(FindTerm(slotCode));
}

void _stTestSubject::AddTest(const _stTestInfo& record) {
    _stTestTerm* slot = GetTermByCode(record.slotCode);
    if (!slot) {
        _stTestTerm created;
        created.code = record.slotCode;
        terms.push_back(std::move(created));
        // Points at the slot just added and is good only until the next one is added.
        slot = &terms.back();
    }
    slot->AddTest(record);
}

// Switching on and switching off both put the subject back to the yearly mode with a fresh,
// registered yearly choice; the other slots are not touched.
void _stTestSubject::SetUsed(bool on) {
    used = on;
    mode = kYearlyMode;
    if (_stTestTerm* yearly = GetTermByCode(kYearlySlot)) {
        yearly->StartChoice(true);
    }
}

void _stTestSubject::SetMode(int newMode) {
    mode = newMode;
    if (_stTestTerm* yearly = GetTermByCode(kYearlySlot)) {
        // Leaving the yearly mode unregisters the yearly slot; registering term or volume slots is
        // left to the caller.
        yearly->StartChoice(newMode == kYearlyMode);
    }
}

bool _stTestSubject::CanChoosePublisher() const {
    const _stTestTerm* yearly = GetTermByCode(kYearlySlot);
    return usable && used && mode == kYearlyMode && yearly && yearly->registered && yearly->HasMakerTests();
}

std::vector<_stTestKind> _stTestSubject::GetYearlyKinds() const {
    const _stTestTerm* yearly = GetTermByCode(kYearlySlot);
    return yearly ? yearly->GetChosenPublisherKinds() : std::vector<_stTestKind>();
}

void _stTestSubject::Snapshot() {
    savedUsed = used;
    savedMode = mode;
    for (_stTestTerm& slot : terms) {
        slot.savedRegistered = slot.registered;
        slot.savedPublisher = slot.chosenPublisher;
        slot.savedKind = slot.chosenKind;
        slot.savedTextbook = slot.chosenTextbook;
    }
}

void _stTestSubject::Restore() {
    used = savedUsed;
    mode = savedMode;
    // A slot made after the last Snapshot still has the initial saved values, so it comes back
    // unregistered.
    for (_stTestTerm& slot : terms) {
        slot.registered = slot.savedRegistered;
        slot.chosenPublisher = slot.savedPublisher;
        slot.chosenKind = slot.savedKind;
        slot.chosenTextbook = slot.savedTextbook;
        // A saved choice never reads a settings file: a file taken since is given up with the other edits.
        slot.settingsFile.clear();
    }
}

}  // namespace settings
