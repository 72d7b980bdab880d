#pragma once

#include <QString>

#include <vector>

namespace settings {

// Slot codes (期コード of the test settings) and subject modes.
inline constexpr int kYearlySlot = 0;
inline constexpr int kYearlyMode = 1;
inline constexpr int kVolumeMode = 2;
inline constexpr int kTermMode = 3;
// Test publisher codes of a slot's choice.
inline constexpr int kSelfMadePublisher = 0;
inline constexpr int kMakerPublisher = 1;

// The index of the first item the predicate accepts; -1 when there is none.
template <typename T, typename Accepts>
int IndexWhere(const std::vector<T>& items, Accepts accepts) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (accepts(items[i])) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The mode a slot belongs to: the yearly slot to mode 1, the term slots 1-3 to mode 3, any other to mode 2.
int ModeOfSlot(int slotCode);

// One test of the master, or a self-made or placeholder record; also the unit in which chosen tests are handed
// to class creation and to the apply. Texts keep at most the lengths of their fields.
struct _stTestInfo {
    QString testCode;               // テストコード, up to 10; empty for self-made and placeholder records
    int grade = 0;                  // 学年
    int testKind = 0;               // テスト種類コード
    int textbook = 0;               // 教科書出版社コード
    int subjectCode = 0;            // 教科コード
    int termsCovered = 0;           // 3 three terms, 2 two volumes; self-made: 1 yearly, 3 terms, 2 volumes
    int maker = 0;                  // テスト発行会社コード
    bool subTest = false;           // サブテスト
    QString subTestName;            // サブテスト名称, up to 9
    bool selfMadeTemplate = false;  // 自作テストテンプレート
    bool usable = false;            // the subject exists in the grade
    int filedPublisher = 0;         // the publisher entry the record is filed under: 1 maker, 0 self-made
    int slotCode = 0;               // 期コード of the slot
    QString subjectName;            // 教科名, up to 6
    QString testKindName;           // テスト種類名, up to 19
    QString textbookName;           // 教科書出版社名, up to 10

    bool operator==(const _stTestInfo&) const = default;
};
inline constexpr int kTestCodeLength = 10;
inline constexpr int kSubTestNameLength = 9;
inline constexpr int kTestKindNameLength = 19;
inline constexpr int kTextbookNameLength = 10;

// A test kind of one publisher entry of a slot: its tests, one per textbook publisher, in the order filed.
struct _stTestKind {
    int code = 0;  // テスト種類コード
    QString name;  // テスト種類名
    std::vector<_stTestInfo> tests;

    int FindTextbook(int textbookCode) const;
    const _stTestInfo* GetTest(int index) const;
    void AddTest(const _stTestInfo& record);
};

// The tests of one publisher (1 the maker, 0 self-made or another company) in one slot.
struct _stTestPublisher {
    int code = 0;
    std::vector<_stTestKind> kinds;

    int FindKind(int kindCode) const;
    const _stTestKind* GetKind(int index) const;
    // Stamps the record with this entry's code and files it under the kind of its kind code (made when absent).
    void AddTest(_stTestInfo record);
};

// One test slot of a subject with the user's choice in it, and the choice as last saved.
struct _stTestTerm {
    QString settingsFile;                      // a class settings file this slot imports from; empty otherwise
    int code = 0;                              // 期コード 0-5
    std::vector<_stTestPublisher> publishers;  // at most one per publisher code
    bool registered = false;
    int chosenPublisher = 0;
    int chosenKind = 0;      // index into the chosen publisher's kinds; -1 none
    int chosenTextbook = 0;  // index into the chosen kind's tests; -1 none
    bool savedRegistered = false;
    int savedPublisher = 0;
    int savedKind = 0;
    int savedTextbook = 0;

    int FindPublisher(int publisherCode) const;
    const _stTestPublisher* GetPublisher(int index) const;
    const _stTestPublisher* ChosenPublisherEntry() const;
    bool HasMakerTests() const { return FindPublisher(kMakerPublisher) >= 0; }
    // The maker when the slot has maker tests, else self-made.
    int DefaultPublisher() const { return HasMakerTests() ? kMakerPublisher : kSelfMadePublisher; }

    // Files a master record: usable records with a test code under the maker, self-made templates also under
    // self-made; other records only make the slot.
    void AddTest(const _stTestInfo& record);
    // Chooses a kind (an index outside the chosen publisher's kinds makes the automatic choice), then the
    // textbook automatically.
    void SelectKind(int index);
    void SelectTextbook(int index);
    const _stTestInfo* GetSelectedTest() const;
    std::vector<_stTestKind> GetChosenPublisherKinds() const;
    std::vector<_stTestInfo> GetChosenKindTests() const;
    bool CanChooseKind() const;
    bool CanChooseTextbook() const;
    // Registered or not, with the default publisher and the automatic kind choice.
    void StartChoice(bool on);
    void ResetChoice() { StartChoice(false); }
    bool ChoiceChanged() const;

private:
    const _stTestKind* ChosenKindEntry() const;
};

// One subject of the model (a 教科種類 row of the master) with its slots.
struct _stTestSubject {
    int code = 0;                    // 教科コード
    bool usable = false;             // 使用区分<grade>年 of the master
    QString name;                    // 教科名, up to 6
    std::vector<_stTestTerm> terms;  // in creation order
    bool used = false;               // 使用フラグ
    int mode = kYearlyMode;
    bool savedUsed = false;
    int savedMode = kYearlyMode;

    int FindTerm(int slotCode) const;
    _stTestTerm* GetTerm(int index);
    const _stTestTerm* GetTerm(int index) const;
    _stTestTerm* GetTermByCode(int slotCode);
    const _stTestTerm* GetTermByCode(int slotCode) const;
    // Files the record in the slot of its slot code (made when absent).
    void AddTest(const _stTestInfo& record);
    void SetUsed(bool on);
    void SetMode(int newMode);
    bool CanChoosePublisher() const;
    std::vector<_stTestKind> GetYearlyKinds() const;
    void Snapshot();
    void Restore();
};

}  // namespace settings
