#include "platform/spreadsheet/XlsDrawing.h"

#include "platform/spreadsheet/BiffStream.h"
#include "platform/spreadsheet/Picture.h"
#include "platform/spreadsheet/SheetGeometry.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsFormat.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cmath>

namespace platform::spreadsheet::xls {

namespace {

constexpr std::uint16_t kDrawingGroupRecord = 0x00EB;
constexpr std::uint16_t kDrawingRecord = 0x00EC;
constexpr std::uint16_t kObjectRecord = 0x005D;

// Drawing records: a header of version and instance, type and length.
constexpr std::uint16_t kDggContainer = 0xF000;
constexpr std::uint16_t kBStoreContainer = 0xF001;
constexpr std::uint16_t kDgContainer = 0xF002;
constexpr std::uint16_t kSpgrContainer = 0xF003;
constexpr std::uint16_t kSpContainer = 0xF004;
constexpr std::uint16_t kDgg = 0xF006;
constexpr std::uint16_t kBse = 0xF007;
constexpr std::uint16_t kDg = 0xF008;
constexpr std::uint16_t kSpgr = 0xF009;
constexpr std::uint16_t kSp = 0xF00A;
constexpr std::uint16_t kOpt = 0xF00B;
constexpr std::uint16_t kClientAnchor = 0xF010;
constexpr std::uint16_t kClientData = 0xF011;
constexpr std::uint16_t kBlipJpeg = 0xF01D;
constexpr std::uint16_t kBlipPng = 0xF01E;
constexpr std::uint16_t kSplitMenuColours = 0xF11E;
constexpr std::uint16_t kContainerVersion = 0xF;

constexpr std::uint8_t kBlipTypeJpeg = 5;
constexpr std::uint8_t kBlipTypePng = 6;
constexpr std::uint16_t kPngInstance = 0x6E0;
constexpr std::uint16_t kJpegInstance = 0x46A;
constexpr std::uint16_t kPictureFrame = 75;
constexpr std::uint32_t kGroupShapeFlags = 0x0005;    // group, patriarch
constexpr std::uint32_t kPictureShapeFlags = 0x0A00;  // has an anchor, has a shape type
constexpr std::uint16_t kBlipProperty = 0x4104;       // the picture's blip, by its 1-based index
constexpr std::uint16_t kMoveWithCells = 0x0002;      // moves with its cells, keeps its size
constexpr int kShapesPerDrawing = 1024;
constexpr double kColumnOffsetUnits = 1024;
constexpr double kRowOffsetUnits = 256;

constexpr std::uint16_t kCommonObject = 0x0015;
constexpr std::uint16_t kClipboardFormat = 0x0007;
constexpr std::uint16_t kPictureFlags = 0x0008;
constexpr std::uint16_t kObjectPicture = 0x0008;
constexpr std::uint16_t kObjectFlags = 0x6011;  // locked, printed, automatic fill and line
constexpr std::uint16_t kUnspecifiedFormat = 0xFFFF;

class Bytes {
public:
    void u8(std::uint8_t value) { m_data.append(static_cast<char>(value)); }
    void u16(std::uint16_t value) { m_data.append(reinterpret_cast<const char*>(&value), 2); }
    void u32(std::uint32_t value) { m_data.append(reinterpret_cast<const char*>(&value), 4); }
    void raw(const QByteArray& bytes) { m_data.append(bytes); }
    void header(std::uint16_t version, std::uint16_t instance, std::uint16_t type, std::uint32_t length) {
        u16(static_cast<std::uint16_t>(version | (instance << 4)));
        u16(type);
        u32(length);
    }
    const QByteArray& data() const { return m_data; }

private:
    QByteArray m_data;
};

const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);
const QByteArray kJpegSignature("\xFF\xD8\xFF", 3);

constexpr std::uint32_t kHeaderBytes = 8;
constexpr std::uint32_t kGroupShapeBytes = kHeaderBytes + (kHeaderBytes + 16) + (kHeaderBytes + 8);
constexpr std::uint32_t kPictureShapeBytes =
    kHeaderBytes + (kHeaderBytes + 8) + (kHeaderBytes + 6) + (kHeaderBytes + 18) + kHeaderBytes;

std::uint16_t offsetIn(double offset, double size, double units) {
    if (size <= 0) {
        return 0;
    }
    return static_cast<std::uint16_t>(std::clamp(std::lround(offset / size * units), 0L, long(units) - 1));
}

}  // namespace

XlsDrawings::XlsDrawings(const Workbook& workbook) {
    m_sheets.resize(static_cast<std::size_t>(workbook.sheetCount()));
    int nextDrawing = 1;
    for (int i = 0; i < workbook.sheetCount(); ++i) {
        const Sheet& sheet = workbook.sheet(i);
        SheetDrawing& drawing = m_sheets[static_cast<std::size_t>(i)];
        int place = 0;
        for (const Picture& picture : sheet.pictures()) {
            ++place;
            if (static_cast<int>(drawing.shapes.size()) >= kMaxPicturesPerSheet) {
                break;
            }
            const QString named = picture.name.isEmpty()
                                      ? QStringLiteral("シート「%1」の%2番目の図").arg(sheet.name()).arg(place)
                                      : QStringLiteral("シート「%1」の図「%2」").arg(sheet.name(), picture.name);
            const GridPosition cornerColumn = columnAt(sheet, picture.rect.left());
            const GridPosition cornerRow = rowAt(sheet, picture.rect.top());
            if (cornerColumn.index > kXlsColumns || cornerRow.index > kXlsRows) {
                m_leftOut << named;
                continue;
            }
            // A PNG or JPEG goes as it is; anything else the engine can read goes as PNG.
            const QString extension = picture.extension.toLower();
            Blip blip;
            blip.jpeg = (extension == u"jpg" || extension == u"jpeg") && picture.bytes.startsWith(kJpegSignature);
            if (blip.jpeg || (extension == u"png" && picture.bytes.startsWith(kPngSignature))) {
                blip.bytes = picture.bytes;
            } else if (const auto image = readPictureBytes(picture.bytes)) {
                blip.bytes = encodePicture(*image);
            }
            if (blip.bytes.isEmpty()) {
                m_leftOut << named;
                continue;
            }
            blip.hash = QCryptographicHash::hash(blip.bytes, QCryptographicHash::Md5);
            auto same = std::find_if(m_blips.begin(), m_blips.end(),
                                     [&](const Blip& known) { return known.hash == blip.hash; });
            if (same == m_blips.end()) {
                m_blips.push_back(std::move(blip));
                same = m_blips.end() - 1;
            }
            ++same->uses;
            Shape shape;
            shape.blip = static_cast<int>(same - m_blips.begin()) + 1;
            const QPointF corners[2] = {picture.rect.topLeft(), picture.rect.bottomRight()};
            for (int c = 0; c < 2; ++c) {
                const GridPosition column = columnAt(sheet, corners[c].x());
                const GridPosition row = rowAt(sheet, corners[c].y());
                shape.anchor.column[c] = static_cast<std::uint16_t>(std::min(column.index - 1, kXlsColumns - 1));
                shape.anchor.columnOffset[c] =
                    offsetIn(column.offset, columnWidthPoints(sheet, column.index), kColumnOffsetUnits);
                shape.anchor.row[c] = static_cast<std::uint16_t>(std::min(row.index - 1, kXlsRows - 1));
                shape.anchor.rowOffset[c] = offsetIn(row.offset, rowHeightPoints(sheet, row.index), kRowOffsetUnits);
            }
            drawing.shapes.push_back(shape);
        }
        if (!drawing.shapes.empty()) {
            drawing.id = nextDrawing++;
        }
    }
}

void XlsDrawings::writeGroup(BiffStream& stream) const {
    Bytes store;
    for (const Blip& blip : m_blips) {
        const auto blipLength = static_cast<std::uint32_t>(16 + 1 + blip.bytes.size());
        const std::uint8_t type = blip.jpeg ? kBlipTypeJpeg : kBlipTypePng;
        store.header(2, type, kBse, 36 + kHeaderBytes + blipLength);
        store.u8(type);
        store.u8(type);
        store.raw(blip.hash);
        store.u16(0x00FF);
        store.u32(kHeaderBytes + blipLength);
        store.u32(static_cast<std::uint32_t>(blip.uses));
        store.u32(0);
        store.u32(0);
        store.header(0, blip.jpeg ? kJpegInstance : kPngInstance, blip.jpeg ? kBlipJpeg : kBlipPng, blipLength);
        store.raw(blip.hash);
        store.u8(0xFF);
        store.raw(blip.bytes);
    }

    std::vector<const SheetDrawing*> drawings;
    for (const SheetDrawing& drawing : m_sheets) {
        if (drawing.id != 0) {
            drawings.push_back(&drawing);
        }
    }
    Bytes group;
    const auto clusters = static_cast<std::uint32_t>(drawings.size());
    std::uint32_t shapes = 0;
    for (const SheetDrawing* drawing : drawings) {
        shapes += static_cast<std::uint32_t>(drawing->shapes.size()) + 1;
    }
    const std::uint32_t dggLength = 16 + 8 * clusters;
    const auto storeLength = static_cast<std::uint32_t>(store.data().size());
    const std::uint32_t optLength = 18;
    const std::uint32_t splitLength = 16;
    group.header(kContainerVersion, 0, kDggContainer,
                 (kHeaderBytes + dggLength) + (kHeaderBytes + storeLength) + (kHeaderBytes + optLength) +
                     (kHeaderBytes + splitLength));
    group.header(0, 0, kDgg, dggLength);
    const SheetDrawing& last = *drawings.back();
    group.u32(static_cast<std::uint32_t>(last.id * kShapesPerDrawing + static_cast<int>(last.shapes.size()) + 1));
    group.u32(clusters + 1);
    group.u32(shapes);
    group.u32(clusters);
    for (const SheetDrawing* drawing : drawings) {
        group.u32(static_cast<std::uint32_t>(drawing->id));
        group.u32(static_cast<std::uint32_t>(drawing->shapes.size()) + 1);
    }
    group.header(kContainerVersion, static_cast<std::uint16_t>(m_blips.size()), kBStoreContainer, storeLength);
    group.raw(store.data());
    // The drawing's default properties: text fitted to its shape, the standard fill and line colours.
    group.header(3, 3, kOpt, optLength);
    group.u16(0x00BF);
    group.u32(0x00080008);
    group.u16(0x0181);
    group.u32(0x08000041);
    group.u16(0x01C0);
    group.u32(0x08000040);
    group.header(0, 4, kSplitMenuColours, splitLength);
    group.u32(0x0800000D);
    group.u32(0x0800000C);
    group.u32(0x08000017);
    group.u32(0x100000F7);
    stream.continued(kDrawingGroupRecord, group.data());
}

void XlsDrawings::writeSheet(BiffStream& stream, int sheet) const {
    const SheetDrawing& drawing = m_sheets[static_cast<std::size_t>(sheet)];
    if (drawing.id == 0) {
        return;
    }
    const auto count = static_cast<std::uint32_t>(drawing.shapes.size());
    const std::uint32_t groupLength = kGroupShapeBytes + count * kPictureShapeBytes;
    const auto base = static_cast<std::uint32_t>(drawing.id * kShapesPerDrawing);
    for (std::uint32_t i = 0; i < count; ++i) {
        const Shape& shape = drawing.shapes[i];
        Bytes bytes;
        if (i == 0) {
            bytes.header(kContainerVersion, 0, kDgContainer, (kHeaderBytes + 8) + kHeaderBytes + groupLength);
            bytes.header(0, static_cast<std::uint16_t>(drawing.id), kDg, 8);
            bytes.u32(count + 1);
            bytes.u32(base + count);
            bytes.header(kContainerVersion, 0, kSpgrContainer, groupLength);
            bytes.header(kContainerVersion, 0, kSpContainer, kGroupShapeBytes - kHeaderBytes);
            bytes.header(1, 0, kSpgr, 16);
            bytes.u32(0);
            bytes.u32(0);
            bytes.u32(0);
            bytes.u32(0);
            bytes.header(2, 0, kSp, 8);
            bytes.u32(base);
            bytes.u32(kGroupShapeFlags);
        }
        bytes.header(kContainerVersion, 0, kSpContainer, kPictureShapeBytes - kHeaderBytes);
        bytes.header(2, kPictureFrame, kSp, 8);
        bytes.u32(base + 1 + i);
        bytes.u32(kPictureShapeFlags);
        bytes.header(3, 1, kOpt, 6);
        bytes.u16(kBlipProperty);
        bytes.u32(static_cast<std::uint32_t>(shape.blip));
        bytes.header(0, 0, kClientAnchor, 18);
        bytes.u16(kMoveWithCells);
        for (int c = 0; c < 2; ++c) {
            bytes.u16(shape.anchor.column[c]);
            bytes.u16(shape.anchor.columnOffset[c]);
            bytes.u16(shape.anchor.row[c]);
            bytes.u16(shape.anchor.rowOffset[c]);
        }
        bytes.header(0, 0, kClientData, 0);
        stream.begin(kDrawingRecord);
        stream.putBytes(bytes.data());
        stream.end();

        stream.begin(kObjectRecord);
        stream.put16(kCommonObject);
        stream.put16(18);
        stream.put16(kObjectPicture);
        stream.put16(static_cast<std::uint16_t>(i + 1));
        stream.put16(kObjectFlags);
        stream.putZeros(12);
        stream.put16(kClipboardFormat);
        stream.put16(2);
        stream.put16(kUnspecifiedFormat);
        stream.put16(kPictureFlags);
        stream.put16(2);
        stream.put16(0);
        stream.put32(0);
        stream.end();
    }
}

}  // namespace platform::spreadsheet::xls
