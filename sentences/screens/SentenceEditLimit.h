#pragma once

class QPlainTextEdit;

namespace sentences::screens {

// Sets a sentence edit up: lines wrap at its width, and it holds to the sentence length as stored (a line break
// counts two, CR LF): what is typed or pasted beyond it is refused and the text that was there stays.
void HoldToSentenceLength(QPlainTextEdit& edit);

}  // namespace sentences::screens
