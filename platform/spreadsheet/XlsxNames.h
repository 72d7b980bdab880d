/*
 * Gives the reading and writing code the exact strings by which an .xlsx package identifies its
 * parts, along with the scale of drawing coordinates. They fall into XML namespaces, relationship
 * types that say what a linked part is, and content types that say what a part holds. The reader
 * compares types such as the worksheet one as whole strings, so a changed character makes a part
 * go unrecognized instead of failing to compile. The drawing scale follows from 914400 units and
 * 72 points to the inch: 914400 / 72 = 12700.
 */
#pragma once

// Namespaces, relationship types and content types of the .xlsx package.
namespace platform::spreadsheet::xlsx {

inline constexpr char kMainNs[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr char kRelNs[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// Declared on the root of a .rels part; the r:id attributes inside other parts belong to the
// namespace above instead.
inline constexpr char kPackageRelNs[] = "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr char kContentTypesNs[] = "http://schemas.openxmlformats.org/package/2006/content-types";
inline constexpr char kDrawingNs[] = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
inline constexpr char kDrawingMainNs[] = "http://schemas.openxmlformats.org/drawingml/2006/main";

inline constexpr char kRelOfficeDocument[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr char kRelWorksheet[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
inline constexpr char kRelStyles[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
inline constexpr char kRelSharedStrings[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
inline constexpr char kRelDrawing[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
inline constexpr char kRelImage[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
inline constexpr char kRelTheme[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme";
inline constexpr char kRelCalcChain[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain";

inline constexpr char kTypeWorkbook[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
inline constexpr char kTypeWorksheet[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
inline constexpr char kTypeStyles[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
inline constexpr char kTypeSharedStrings[] =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
inline constexpr char kTypeDrawing[] = "application/vnd.openxmlformats-officedocument.drawing+xml";
// PackageBuilder::finish() registers this type for the extension "rels", so relationships parts
// need no override of their own.
inline constexpr char kTypeRelationships[] = "application/vnd.openxmlformats-package.relationships+xml";

// Points to the drawing's English Metric Units.
inline constexpr double kEmuPerPoint = 12700;

}  // namespace platform::spreadsheet::xlsx
