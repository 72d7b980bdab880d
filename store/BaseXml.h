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

}  // namespace store::basexml
