#pragma once

class QTextDocument;

namespace controls {

// After `added` characters came in at `position`: what went beyond `limit` (a line break counting as many units as
// it is stored with: two for CR LF, one for a bare line feed) is taken out again, so the text that was there stays.
// Nothing when the text is within the limit.
void HoldDocumentToLimit(QTextDocument& document, int position, int added, int limit, int lineBreakUnits = 2);

}  // namespace controls
