#pragma once

#include "platform/paint/Font.h"
#include "reports/engine/CellTextLayout.h"

#include <QFont>
#include <QHash>
#include <QHashFunctions>
#include <QString>

#include <memory>

namespace reports {

// Measures a face's characters at a font height, with no hinting, so that lengths grow with the height alone and
// the layout measured at the printer's resolution holds on every device.
class FontMeasure final : public TextMeasure {
public:
    FontMeasure(QString face, int weight);

    void SetHeight(int pixels) override;
    int height() const override { return m_height; }
    double advance(const QString& character) const override;
    double lineHeight() const override;
    // The width of a whole string at the current height.
    double width(const QString& text) const;

private:
    struct Size {
        QFont font;
        double lineHeight = 0;
        mutable QHash<QString, double> advances;
    };

    QString m_face;
    int m_weight;
    int m_height = 0;
    Size* m_current = nullptr;
    QHash<int, std::shared_ptr<Size>> m_sizes;
};

// The fonts and measures a control makes while it draws text, kept between cells and drawings.
class TextFontCache {
public:
    const platform::paint::Font& font(const platform::paint::FontRequest& fontRequest);
    FontMeasure& measure(const QString& face, int weight);
    void Clear();

private:
    // What tells two of the fonts the text makes apart: every cell asks for its font, so no key text is built.
    struct FontKey {
        QString face;
        int height = 0;
        int weight = 0;
        int escapement = 0;
        platform::paint::FontQuality quality = platform::paint::FontQuality::Default;
        bool operator==(const FontKey&) const = default;
    };
    struct MeasureKey {
        QString face;
        int weight = 0;
        bool operator==(const MeasureKey&) const = default;
    };
    friend size_t qHash(const FontKey& key, size_t seed) {
        return qHashMulti(seed, key.face, key.height, key.weight, key.escapement, static_cast<int>(key.quality));
    }
    friend size_t qHash(const MeasureKey& key, size_t seed) { return qHashMulti(seed, key.face, key.weight); }

    QHash<FontKey, std::shared_ptr<platform::paint::Font>> m_fonts;
    QHash<MeasureKey, std::shared_ptr<FontMeasure>> m_measures;
};

}  // namespace reports
