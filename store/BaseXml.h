#pragma once

#include "store/ClassXml.h"

#include <QString>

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

}  // namespace store::basexml
