#pragma once

namespace reports {
struct CReportBook;
}

namespace reports::classdefinitions {

// The fifteen font slots that the viewpoint totals, unit totals, grade list and class score list define alike
// before laying out a page, every one without a face name of its own (the settings' report faces apply).
void DefineClassReportFonts(CReportBook& book);

}  // namespace reports::classdefinitions
