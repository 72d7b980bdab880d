#pragma once

#include "sentences/screens/CRepPointSentenceDlg.h"

namespace sentences::screens {

// The yearly-results view's sentence editor: the per-viewpoint editor on the whole year (期コード 0), with its
// own title and the single period "年間".
class CTransYrRsltSentence : public CRepPointSentenceDlg {
public:
    CTransYrRsltSentence(int pupilId, int subjectCode, QWidget* parent, classcontext::CClassContext& context,
                         app::SentenceEditorOwner* owner = nullptr);

protected:
    bool onInitDialog() override;
};

}  // namespace sentences::screens
