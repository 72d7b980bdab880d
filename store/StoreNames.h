#pragma once

#include <QString>

namespace store {

// Names of archives and documents the store itself knows beside the four documents of ClassXml.h, MiniClassXml.h,
// ConfigXml.h and BaseXml.h.
inline const QString kClassTemplateArchive = u"ClassXMLTemp.zip"_qs;
inline const QString kCommonXml = u"CommonXML.xml"_qs;
// The key an entry gets when XmlLoadDataUpdate retires it.
inline const QString kRetiredName = u"DELETE"_qs;

// What the fatal-error message tells when the document layer cannot go on.
inline constexpr char16_t kDocumentMissingError[] = u"開かれていない文書が参照されました。";
inline constexpr char16_t kTableFullError[] = u"同時に開ける文書の数を超えました。";

}  // namespace store
