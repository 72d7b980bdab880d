#pragma once

#include "platform/paint/Font.h"
#include "reports/engine/CellTextLayout.h"

#include <QFont>
#include <QHash>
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
    QHash<QString, std::shared_ptr<platform::paint::Font>> m_fonts;
    QHash<QString, std::shared_ptr<FontMeasure>> m_measures;
};

}  // namespace reports
