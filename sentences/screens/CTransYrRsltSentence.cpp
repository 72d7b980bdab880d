#include "sentences/screens/CTransYrRsltSentence.h"

#include "sentences/screens/PointSentenceEditorIds.h"

#include <QComboBox>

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
    if (QComboBox* periods = periodCombo()) {
        periods->clear();
        periods->addItem(QString::fromUtf16(pointeditor::kYearlyPeriod));
        periods->setCurrentIndex(0);
    }
    return true;
}

}  // namespace sentences::screens
