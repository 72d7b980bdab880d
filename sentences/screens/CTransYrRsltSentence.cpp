/*
 * Runs the per-viewpoint editor with term code 0.
 */
#include "sentences/screens/CTransYrRsltSentence.h"

#include "sentences/screens/PointSentenceEditorIds.h"

namespace sentences::screens {

using namespace pointeditor;

CTransYrRsltSentence::CTransYrRsltSentence(int pupilId, int subjectCode, QWidget* parent,
                                           classcontext::CClassContext& context, app::SentenceEditorOwner* owner)
    : CRepPointSentenceDlg(pupilId, 0, subjectCode, parent, context, owner) {}

bool CTransYrRsltSentence::onInitDialog() {
    if (!CRepPointSentenceDlg::onInitDialog()) {
        return false;
    }
    setWindowTitle(QString::fromUtf16(pointeditor::kYearlyTitle));
    // Follows the base's initialisation, which fills the combo with the class's terms; called
    // earlier, the single yearly entry would be overwritten by that list.
    OfferYearOnly();
    return true;
}

}  // namespace sentences::screens
