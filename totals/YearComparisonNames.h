#pragma once

#include <QString>

#include <array>
#include <span>

namespace totals::yearcomparison {

// The school years the comparison is made between: this year's workbook is named after this one, the import reads
// the workbook written a year before.
inline constexpr int kThisSchoolYear = 2019;
inline constexpr int kLastSchoolYear = kThisSchoolYear - 1;

// "interannual.xml": last year's pupils, each with one 年次情報 per school year they went through.
inline const QString kInterannualXml = u"interannual.xml"_qs;
inline const QString kPupilTable = u"経年情報"_qs;
inline const QString kPupilIdField = u"経年生徒ID"_qs;
inline const QString kLastGradeField = u"前年度学年"_qs;
inline const QString kNameField = u"氏名"_qs;
inline const QString kClassField = u"組"_qs;
inline const QString kNumberField = u"出席番号"_qs;
inline const QString kCodeField = u"生徒管理番号"_qs;
inline const QString kYearElement = u"年次情報"_qs;
inline const QString kGradeField = u"学年"_qs;
inline const QString kMarksElement = u"評価"_qs;
inline const QString kRatingsElement = u"評定"_qs;
inline const QString kSubjectCodeAttribute = u"教科コード"_qs;
inline const QString kViewpointCodeAttribute = u"観点コード"_qs;
// Children of an R_経年情報 row read by position.
inline constexpr int kPupilIdAt = 0;
inline constexpr int kLastGradeAt = 1;
inline constexpr int kNameAt = 2;
inline constexpr int kClassAt = 3;
inline constexpr int kNumberAt = 4;
inline constexpr int kCodeAt = 5;

// "matching.xml": which of last year's pupils is which pupil of this year.
inline const QString kMatchingXml = u"matching.xml"_qs;
inline const QString kMatchTable = u"経年照合情報"_qs;
inline const QString kPupilNumberField = u"児童管理番号"_qs;
inline const QString kLockField = u"ロック状態"_qs;
inline constexpr int kMatchIdAt = 0;
inline constexpr int kMatchGradeAt = 1;
inline constexpr int kMatchClassAt = 2;
inline constexpr int kMatchPupilAt = 3;
inline constexpr int kMatchLockAt = 4;

// The root elements of the two documents.
inline const QString kInterannualRoot = u"経年"_qs;
inline const QString kMatchingRoot = u"照合"_qs;

// The subjects in the order of the year blocks, the workbook's columns and the stored entries, with the viewpoints
// every stored year holds a mark for.
struct FixedSubject {
    int code;
    std::span<const int> viewpoints;
};
inline constexpr int kJapaneseViewpoints[] = {101, 102, 103, 104, 105, 151, 152};
inline constexpr int kSocialViewpoints[] = {201, 202, 203, 204};
inline constexpr int kMathsViewpoints[] = {301, 302, 303, 304};
inline constexpr int kScienceViewpoints[] = {401, 402, 403, 404};
inline constexpr int kEnglishViewpoints[] = {504, 505, 506};
inline constexpr int kLifeViewpoints[] = {481, 482, 483};
inline constexpr int kMusicViewpoints[] = {601, 602, 603, 604};
inline constexpr int kArtViewpoints[] = {701, 702, 703, 704};
inline constexpr int kHomeViewpoints[] = {901, 902, 903, 904};
inline constexpr int kPhysicalViewpoints[] = {801, 802, 803, 804};
inline constexpr std::array<FixedSubject, 10> kSubjects{{{10, kJapaneseViewpoints},
                                                         {20, kSocialViewpoints},
                                                         {30, kMathsViewpoints},
                                                         {40, kScienceViewpoints},
                                                         {50, kEnglishViewpoints},
                                                         {48, kLifeViewpoints},
                                                         {60, kMusicViewpoints},
                                                         {70, kArtViewpoints},
                                                         {90, kHomeViewpoints},
                                                         {80, kPhysicalViewpoints}}};
inline constexpr int kSubjectCount = static_cast<int>(kSubjects.size());
// 国語, whose viewpoints a class shows with 言語 or with 漢字 and 言葉.
inline constexpr int kJapaneseCode = 10;
// The item after a subject's viewpoints.
inline const QString kRatingItemName = u"評定"_qs;
inline constexpr int kRatingItemCode = -1;

// The grades of this year's results and of last year's data: 1 to 5 (the sixth grade leaves the school).
inline constexpr int kLastComparedGrade = 5;
inline constexpr int kGrades = 6;
// The longest texts kept.
inline constexpr int kNameLength = 40;
inline constexpr int kCodeLength = 80;
inline constexpr int kLastYearClassLength = 6;
inline constexpr int kThisYearClassLength = 5;
inline constexpr int kNumberLength = 6;
inline constexpr int kMarkLength = 2;

// The texts of a match's lock box: ticked and clickable, clickable, neither.
inline const QString kLocked = u"11"_qs;
inline const QString kUnlocked = u"01"_qs;
inline const QString kSingle = u"00"_qs;

}  // namespace totals::yearcomparison
