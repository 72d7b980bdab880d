#pragma once

class QTextDocument;

namespace controls {

// After `added` units came in at `position`: what went beyond `limit` characters (platform/text/WholeCharacters.h, a
// line break counting as many as it is stored with: two for CR LF, one for a bare line feed) is taken out again, whole
// characters from the end of what came in, so the text that was there stays and no character is parted from its
// selector or mark. Nothing when the text is within the limit.
void HoldDocumentToLimit(QTextDocument& document, int position, int added, int limit, int lineBreakUnits = 2);

}  // namespace controls
