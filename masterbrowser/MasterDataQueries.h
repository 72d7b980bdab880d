#pragma once

#include "masterbrowser/MasterDataSelection.h"

#include <QString>

#include <vector>

// What the master-data browser reads of the master archive ("BaseXML.zip"): the items of its combos and filters and
// the sentences of a selection. A master document that cannot be opened or a table that cannot be selected ends
// the session: store::CExceptionAppDb is thrown with the message to tell.
namespace masterbrowser {

inline constexpr char16_t kMasterUnreadableMessage[] =
    u"データの処理中に継続不可能なエラーが発生したためログアウトします。";

struct ComboItem {
    QString text;
    int data = 0;
    bool operator==(const ComboItem&) const = default;
};

struct FilterItem {
    QString text;
    FilterValue data;
    bool operator==(const FilterItem&) const = default;
};

// One listed sentence: the term end or unit (or theme, item), the viewpoint, the mark and the sentence.
struct SentenceRow {
    QString name;
    QString viewpoint;
    QString mark;
    QString sentence;
    bool operator==(const SentenceRow&) const = default;
};

// The test kind of the class's tests of a subject: 英語 10 or 11, 社会 and 算数 3 or 4, 理科 3 or 5, others 1 or 2
// (three terms or two).
int GetTestKind(int subject, int termDivision);

// 所見文種類 in ランク order.
std::vector<ComboItem> SentenceTypes();
// The subjects that have sentences of the reference (and, for reference 2, kind 701, followed by 外国語活動 and
// 総合的な学習の時間); none for reference 2 with another kind.
std::vector<ComboItem> Subjects(int reference, int sentenceType);
// The grades offered (1 to 6); none for reference 2 with kind 704.
std::vector<int> Grades(int reference, int sentenceType, int subject);
// The publishers whose tests of the subject, grade and kind exist; one empty item (kNoPublisher) when none.
std::vector<ComboItem> Publishers(int subject, int grade, int testKind);

// The list's columns and filter labels.
enum class ListLayout { Test, Integrated, Plain };
ListLayout LayoutOf(const MasterDataSelection& s);
QString Filter1Label(const MasterDataSelection& s);
QString Filter2Label(const MasterDataSelection& s);
bool HasFilter2(const MasterDataSelection& s);

// The filters' items, the item that shows everything first. The second is empty when it is not used.
std::vector<FilterItem> Filter1Items(const MasterDataSelection& s);
std::vector<FilterItem> Filter2Items(const MasterDataSelection& s);

// The sentences of the selection with its filters; test sentences sorted by term or unit order, viewpoint or
// rank, and mark.
std::vector<SentenceRow> SentenceRows(const MasterDataSelection& s);

}  // namespace masterbrowser
