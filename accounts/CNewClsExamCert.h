#pragma once

#include "controls/CExButton.h"
#include "platform/ui/Dialog.h"

#include <QString>
#include <QStringList>

namespace settings {
class CTestSettings;
struct _stTestInfo;
}  // namespace settings

namespace accounts {

// The last look before a class is made: everything the wizard collected, as text. Ends with 1 after 作成, with 2
// after キャンセル. While it is up it loads the masters the creation reads, so that the creation finds them open.
class CNewClsExamCert : public platform::ui::Dialog {
public:
    CNewClsExamCert(QWidget* parent, int grade, const QString& className, const QString& teacherName, int termDivision,
                    int evaluationLevels, const settings::CTestSettings* model);

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void showEvent(QShowEvent* event) override;
    void onOK() override;
    void onCancel() override;

private:
    int m_grade;
    QString m_className;
    QString m_teacherName;
    QString m_termDivisionName;
    QString m_evaluationLevelsName;
    const settings::CTestSettings* m_model;
    controls::CExButton m_createButton;
    controls::CExButton m_cancelButton;
    QStringList m_preloads;
    int m_preloaded = 0;
};

// "<maker>     " or "自作(他社)", then the test kind and the textbook of the test.
QString DescribeTest(const settings::_stTestInfo* test);
// The confirmation's text: the class, its teacher and term division, the tests of every used subject and the
// review prints (学習の整理), lines ended by CR LF.
QString NewClassSummary(int grade, const QString& className, const QString& teacherName,
                        const QString& termDivisionName, const settings::CTestSettings& model);

}  // namespace accounts
