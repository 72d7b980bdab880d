#pragma once

namespace platform::spreadsheet::xlsx {

// The elements of a worksheet in the order the file format requires; kept elements go back in their place.
inline constexpr const char* kWorksheetOrder[] = {
    "sheetPr",
    "dimension",
    "sheetViews",
    "sheetFormatPr",
    "cols",
    "sheetData",
    "sheetCalcPr",
    "sheetProtection",
    "protectedRanges",
    "scenarios",
    "autoFilter",
    "sortState",
    "dataConsolidate",
    "customSheetViews",
    "mergeCells",
    "phoneticPr",
    "conditionalFormatting",
    "dataValidations",
    "hyperlinks",
    "printOptions",
    "pageMargins",
    "pageSetup",
    "headerFooter",
    "rowBreaks",
    "colBreaks",
    "customProperties",
    "cellWatches",
    "ignoredErrors",
    "smartTags",
    "drawing",
    "legacyDrawing",
    "legacyDrawingHF",
    "drawingHF",
    "picture",
    "oleObjects",
    "controls",
    "webPublishItems",
    "tableParts",
    "extLst",
};

// The same for the workbook part, around the sheets and the defined names the engine writes.
inline constexpr const char* kWorkbookBeforeSheets[] = {"fileVersion", "fileSharing", "workbookPr",
                                                        "workbookProtection"};
inline constexpr const char* kWorkbookBeforeNames[] = {"functionGroups", "externalReferences"};
inline constexpr const char* kWorkbookAfterNames[] = {
    "calcPr",        "oleSize",       "customWorkbookViews", "pivotCaches",       "smartTagPr",
    "smartTagTypes", "webPublishing", "fileRecoveryPr",      "webPublishObjects", "extLst"};

}  // namespace platform::spreadsheet::xlsx
