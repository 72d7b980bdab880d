#pragma once

namespace store {

// Names of archives, documents and tables the store itself knows.
inline constexpr char16_t kClassTemplateArchive[] = u"ClassXMLTemp.zip";
inline constexpr char16_t kClassXml[] = u"class.xml";
inline constexpr char16_t kMiniClassXml[] = u"mini_class.xml";
inline constexpr char16_t kCommonXml[] = u"CommonXML.xml";
inline constexpr char16_t kConfigXml[] = u"ConfigXML.xml";
inline constexpr char16_t kSpecialXmlPrefix[] = u"class_s_";
// The key an entry gets when XmlLoadDataUpdate retires it.
inline constexpr char16_t kRetiredName[] = u"DELETE";

inline constexpr char16_t kClassRoot[] = u"クラス";
inline constexpr char16_t kClassInfoTable[] = u"クラス情報";
inline constexpr char16_t kIdAttribute[] = u"ID";
inline constexpr char16_t kTeacherNameAttribute[] = u"担任氏名";
inline constexpr char16_t kSubjectCodeAttribute[] = u"教科コード";
// In a row of the class list: the position of the teacher's ID, followed by the subject codes.
inline constexpr int kClassInfoIdPosition = 7;
inline constexpr int kClassInfoFirstSubjectPosition = 8;

// What the fatal-error message tells when the document layer cannot go on.
inline constexpr char16_t kDocumentMissingError[] = u"開かれていない文書が参照されました。";
inline constexpr char16_t kTableFullError[] = u"同時に開ける文書の数を超えました。";

}  // namespace store
