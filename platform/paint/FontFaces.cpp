#include "platform/paint/FontFaces.h"

#include <QFont>
#include <QFontDatabase>

#include <array>
#include <utility>

namespace platform::paint {

namespace {

struct FaceSubstitution {
    const char16_t* face;
    const char16_t* family;
};

// Fixed-pitch faces go to IPAGothic/IPAMincho, proportional ones to the P families.
constexpr std::array kFaces = {
    FaceSubstitution{u"ＭＳ ゴシック", u"IPAGothic"},    FaceSubstitution{u"MS Gothic", u"IPAGothic"},
    FaceSubstitution{u"ＭＳ Ｐゴシック", u"IPAPGothic"}, FaceSubstitution{u"MS PGothic", u"IPAPGothic"},
    FaceSubstitution{u"MS UI Gothic", u"IPAPGothic"},    FaceSubstitution{u"ＭＳ 明朝", u"IPAMincho"},
    FaceSubstitution{u"MS Mincho", u"IPAMincho"},        FaceSubstitution{u"ＭＳ Ｐ明朝", u"IPAPMincho"},
    FaceSubstitution{u"MS PMincho", u"IPAPMincho"},      FaceSubstitution{u"メイリオ", u"IPAexGothic"},
    FaceSubstitution{u"Meiryo", u"IPAexGothic"},         FaceSubstitution{u"MS Shell Dlg", u"IPAPGothic"},
    FaceSubstitution{u"MS Shell Dlg 2", u"IPAPGothic"},  FaceSubstitution{u"MS Sans Serif", u"IPAPGothic"},
};

// What the IPA families lack (𠮷 and the other characters of the family registers beyond JIS X 0213 that pupils'
// names are written in) is drawn with this family, on screen, on paper and in the PDF files, where it is embedded
// like the others.
constexpr char16_t kNameFallbackFamily[] = u"IPAmjMincho";

QStringList machineFamilies() {
    return QFontDatabase::families(QFontDatabase::Japanese);
}

FamilySource g_familySource = nullptr;

}  // namespace

QStringList japaneseFamilies() {
    QStringList families;
    for (const QString& family : g_familySource ? g_familySource() : machineFamilies()) {
        if (!family.startsWith(u'@') && !families.contains(family)) {
            families << family;
        }
    }
    families.sort();
    return families;
}

FamilySource installFamilySource(FamilySource source) {
    return std::exchange(g_familySource, source);
}

QString substituteFamily(const QString& face) {
    const QString plain = face.startsWith(u'@') ? face.mid(1) : face;
    for (const auto& f : kFaces) {
        if (plain == QString::fromUtf16(f.face)) {
            return QString::fromUtf16(f.family);
        }
    }
    return plain;
}

QString nameFallbackFamily() {
    return QString::fromUtf16(kNameFallbackFamily);
}

void installFaceSubstitutions() {
    const QString fallback = nameFallbackFamily();
    QStringList families;
    for (const auto& f : kFaces) {
        const QString face = QString::fromUtf16(f.face);
        const QString family = QString::fromUtf16(f.family);
        QFont::insertSubstitutions(face, {family, fallback});
        QFont::insertSubstitutions(u'@' + face, {family, fallback});
        if (!families.contains(family)) {
            families << family;
        }
    }
    // A face chosen by its installed family (the seal sheets list them) falls back alike.
    for (const QString& family : families) {
        QFont::insertSubstitution(family, fallback);
    }
}

}  // namespace platform::paint
