#pragma once

#include <QByteArray>
#include <QRectF>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace platform::spreadsheet {
class Workbook;
}

namespace platform::spreadsheet::xls {

class BiffStream;

// The most pictures one sheet's drawing holds: its shape ids are 1024 a drawing, the group shape among them.
inline constexpr int kMaxPicturesPerSheet = 1022;

// The pictures of a workbook as the legacy format holds them: each distinct picture once in the drawing group of
// the workbook's globals, and on each sheet a drawing of picture shapes anchored to cells, each with its object
// record.
class XlsDrawings {
public:
    explicit XlsDrawings(const Workbook& workbook);

    bool empty() const { return m_blips.empty(); }
    // The pictures not carried (no picture the format knows, or their corner past the grid), one line each for
    // the user.
    const QStringList& leftOut() const { return m_leftOut; }
    // The MSODRAWINGGROUP record with its CONTINUE records.
    void writeGroup(BiffStream& stream) const;
    // The sheet's MSODRAWING and OBJ records; nothing for a sheet without pictures.
    void writeSheet(BiffStream& stream, int sheet) const;

private:
    struct Blip {
        QByteArray hash;
        QByteArray bytes;
        bool jpeg = false;
        int uses = 0;
    };
    struct Anchor {
        std::uint16_t column[2];
        std::uint16_t columnOffset[2];
        std::uint16_t row[2];
        std::uint16_t rowOffset[2];
    };
    struct Shape {
        int blip = 0;  // 1-based, as the shape names it
        Anchor anchor;
    };
    struct SheetDrawing {
        int id = 0;  // 0: no drawing
        std::vector<Shape> shapes;
    };

    std::vector<Blip> m_blips;
    std::vector<SheetDrawing> m_sheets;
    QStringList m_leftOut;
};

}  // namespace platform::spreadsheet::xls
