#pragma once

#include "store/ClassXml.h"

#include <QString>

#include <array>

// "BaseXML.xml": the shipped masters a new class is made from. The tables it shares with "class.xml" (教科種類,
// 期種類, テスト情報, 単元情報, 評価項目, 観点種類 …) have the same names, fields and row layouts there.
namespace store::basexml {

inline const QString kDocument = u"BaseXML.xml"_qs;
// The masters of the term-end evaluations, beside the main one.
inline const QString kTermEndDocument = u"BaseXML_kimatsu.xml"_qs;

// ---- tables only the masters have
inline const QString kUnitSentence3Table = u"三段階単元所見文"_qs;
inline const QString kUnitSentence5Table = u"五段階単元所見文"_qs;
inline const QString kTermSentence3Table = u"三段階期末所見文"_qs;
inline const QString kTermSentence5Table = u"五段階期末所見文"_qs;
inline const QString kVersionTable = u"バージョン情報"_qs;
inline const QString kUrlTable = u"URL"_qs;

// ---- fields of those
inline const QString kVersionNumberField = u"バージョン番号"_qs;
inline const QString kLastUpdateField = u"最終更新日"_qs;
inline const QString kSupportPageField = u"サポートページ"_qs;

// ---- the thresholds of the term-end masters (期末教科評価, 期末観点評価): three-level A and B, five-level A to D
inline const QString kThreeLevelAField = u"三段階A評価"_qs;
inline const QString kThreeLevelBField = u"三段階B評価"_qs;
inline const QString kFiveLevelAField = u"五段階A評価"_qs;
inline const QString kFiveLevelBField = u"五段階B評価"_qs;
inline const QString kFiveLevelCField = u"五段階C評価"_qs;
inline const QString kFiveLevelDField = u"五段階D評価"_qs;

// ---- the per-grade unit masters: elements 単元情報 and 単元観点評価 below the rows of a test, their thresholds by
// position (three levels A and B, five levels A to D)
inline constexpr int kMasterUnitThreshold3At = 20;
inline constexpr int kMasterUnitThreshold5At = 22;
inline constexpr int kMasterViewpointThreshold3At = 5;
inline constexpr int kMasterViewpointThreshold5At = 7;
inline constexpr int kMasterViewpointCodeAt = 1;

// ---- moral education: the masters of the portfolio, the questionnaire and its sheets, read by position
inline const QString kMoralItemTable = u"道徳内容項目"_qs;
inline const QString kMoralMaterialTable = u"教科書内容"_qs;
// Not the class's table of the same name (the questionnaire's answers): the portfolio's sentence templates.
inline const QString kPortfolioTemplateTable = u"ポートフォリオ所見"_qs;
inline const QString kMoralLessonSentenceTable = u"道徳ふりかえり"_qs;
inline const QString kMoralPointsTable = u"道徳配点表"_qs;
inline const QString kHeartCheckWordingTable = u"ハートチェック内容項目文言"_qs;

// Attributes that select rows: the publisher's 会社名 and the grade (学年, kGradeField) of materials and lesson
// sentences; the grade flags of the templates; the band flags of the content items ("1" or "0").
inline const QString kPublisherAttribute = u"準拠"_qs;
inline const std::array<QString, 6> kGradeFlagAttributes = {u"一年"_qs, u"二年"_qs, u"三年"_qs,
                                                            u"四年"_qs, u"五年"_qs, u"六年"_qs};
inline const std::array<QString, 3> kBandAttributes = {u"低学年"_qs, u"中学年"_qs, u"高学年"_qs};

// 道徳内容項目: number, name, the band texts of grades 1-2, 3-4, 5-6, the grade texts of grades 2 to 6.
inline constexpr int kMoralItemNumberAt = 0;
inline constexpr int kMoralItemNameAt = 1;
inline constexpr int kMoralItemBandTextAt = 2;
inline constexpr int kMoralItemGradeTextAt = 5;
// 教科書内容: material number, a text kept but not shown (the month), name, related items, content-item number.
inline constexpr int kMaterialNumberAt = 0;
inline constexpr int kMaterialKeptTextAt = 1;
inline constexpr int kMaterialNameAt = 3;
inline constexpr int kMaterialItemsAt = 4;
inline constexpr int kMaterialItemNumberAt = 5;
// ポートフォリオ所見: grade flags 1 to 6, keys A, B, C, the short and the long sentence.
inline constexpr int kTemplateGradeFlagAt = 0;
inline constexpr int kTemplateKeyAAt = 6;
inline constexpr int kTemplateShortAt = 9;
inline constexpr int kTemplateLongAt = 11;
// 道徳ふりかえり: publisher, grade, material number, mark D, sentence, the material's lead.
inline constexpr int kLessonPublisherAt = 0;
inline constexpr int kLessonGradeAt = 1;
inline constexpr int kLessonMaterialAt = 2;
inline constexpr int kLessonMarkAt = 3;
inline constexpr int kLessonSentenceAt = 4;
inline constexpr int kLessonLeadAt = 5;
// 道徳配点表: question number, three content items (-1 none), nine points (answers 1-3 of sub-questions 1-3).
inline constexpr int kPointsQuestionAt = 0;
inline constexpr int kPointsItemAt = 3;
inline constexpr int kPointsValueAt = 6;
// ハートチェック内容項目文言: understanding value, action value, code, picture file name, comment.
inline constexpr int kWordingUnderstandingAt = 0;
inline constexpr int kWordingActionAt = 1;
inline constexpr int kWordingCodeAt = 2;
inline constexpr int kWordingPictureAt = 3;
inline constexpr int kWordingCommentAt = 4;

// ---- school support: the boilerplate sentences and the master-data browser
inline const QString kSentenceKindTable = u"所見文種類"_qs;
inline const QString kSentenceExampleTable = u"所見文例"_qs;
inline const QString kSentenceContentTable = u"所見文内容"_qs;
inline const QString kForeignViewpointTable = u"外国語観点名"_qs;
inline const QString kIntegratedThemeTable = u"総合テーマ"_qs;
inline const QString kIntegratedViewpointTable = u"総合観点"_qs;
inline const QString kIntegratedSentenceTable = u"総合所見文"_qs;

// Fields read by name, and the attributes rows are selected by (観点コード, 教科コード and 学年 of ClassXml.h).
inline const QString kSentenceKindField = u"所見文種類"_qs;
inline const QString kSentenceKindCodeField = u"所見文種類コード"_qs;
inline const QString kSentenceContentCodeField = u"所見文内容コード"_qs;
inline const QString kSentenceContentNameField = u"所見文内容名"_qs;
inline const QString kIntegratedThemeCodeField = u"総合テーマコード"_qs;
inline const QString kIntegratedThemeNameField = u"総合テーマ名"_qs;
inline const QString kIntegratedViewpointCodeField = u"総合観点コード"_qs;
inline const QString kIntegratedViewpointNameField = u"総合観点名"_qs;
// The grade flags of 所見文内容, by name (the same names as kGradeFlagAttributes).
inline const std::array<QString, 6>& kContentGradeFields = kGradeFlagAttributes;

// 所見文例: code, subject, grade flags 1 to 6, sentence, subject name, viewpoint name, item name (kinds 702-704),
// the item's order (of kinds 702-704; the content item's number in 道徳), the foreign-language viewpoint's name,
// the moral item's name.
inline constexpr int kExampleCodeAt = 0;
inline constexpr int kExampleSubjectAt = 1;
inline constexpr int kExampleGradeFlagAt = 3;
inline constexpr int kExampleSentenceAt = 9;
inline constexpr int kExampleSubjectNameAt = 10;
inline constexpr int kExampleViewpointNameAt = 11;
inline constexpr int kExampleItemNameAt = 13;
inline constexpr int kExampleItemOrderAt = 14;
inline constexpr int kExampleForeignNameAt = 15;
inline constexpr int kExampleMoralItemNameAt = 17;
// 総合所見文: code, theme code and name, viewpoint code and name, sentence.
inline constexpr int kIntegratedCodeAt = 0;
inline constexpr int kIntegratedThemeAt = 1;
inline constexpr int kIntegratedThemeNameAt = 2;
inline constexpr int kIntegratedViewpointAt = 3;
inline constexpr int kIntegratedViewpointNameAt = 4;
inline constexpr int kIntegratedSentenceAt = 5;
// 外国語観点名: viewpoint code, name.
inline constexpr int kForeignCodeAt = 0;
inline constexpr int kForeignNameAt = 1;
// The sentence kinds: subjects' viewpoints (with 外国語活動 as subject 75), 特別活動, 行動, その他の活動.
inline constexpr int kSubjectSentenceKind = 701;
inline constexpr int kSpecialActivitySentenceKind = 702;
inline constexpr int kBehaviourSentenceKind = 703;
inline constexpr int kOtherActivitySentenceKind = 704;
inline constexpr int kForeignLanguageSubject = 75;

}  // namespace store::basexml
