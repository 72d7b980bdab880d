#pragma once

#include "platform/ui/Dialog.h"

#include <vector>

class QLineEdit;

namespace evaluation {
class CGuideRepEvaluationMgr;
}  // namespace evaluation

namespace evalscreens {

class GradeThresholdOwner;

// The panel beside the guidance record's grade sheet in which the minimum averages of the grades of the level
// count in use are seen and changed; 再計算 stores them and has the sheet recomputed.
class CEvlRangeDlgBase : public platform::ui::Dialog {
public:
    static constexpr int kRecalculateButton = 7000;
    static constexpr int kMinimum2Edit = 7001;
    static constexpr int kMinimum3Edit = 5569;
    static constexpr int kMinimum4Edit = 7002;
    static constexpr int kMinimum5Edit = 7003;
    static constexpr int kBelow1Edit = 7004;
    static constexpr int kBelow2Edit = 7005;
    static constexpr int kBelow3Edit = 7006;
    static constexpr int kBelow4Edit = 7007;
    static constexpr int kInputLength = 3;

    // The panel is placed at this place and size in its owner.
    static constexpr int kLeft = 784;
    static constexpr int kTop = 113;
    static constexpr int kWidth = 150;
    static constexpr int kHeight = 115;

    // Enables or disables the panel, its edits and the button; false when a control was missing.
    virtual bool EnableControls(bool enable);
    void ShowThresholds();
    // Reads and checks the typed minimums into the value list; false at the first one refused.
    bool ReadThresholds();
    void OnRecalculate();

    const std::vector<double>& values() const { return m_values; }
    double maximum() const { return m_maximum; }
    int levels() const { return m_levels; }

protected:
    CEvlRangeDlgBase(int templateId, double maximum, int levels, GradeThresholdOwner& owner,
                     evaluation::CGuideRepEvaluationMgr& manager, QWidget* parent);

    bool onInitDialog() override;
    void onCommand(int id, int code) override;

    // The ids of the statics in font slot 1, the input edits and their mirrors, in threshold order.
    virtual std::vector<int> labelIds() const;
    virtual std::vector<int> inputIds() const;
    virtual std::vector<int> mirrorIds() const;

private:
    // The class's minimums of the panel's level count, shown in the edits.
    void showStoredThresholds();

    double m_maximum;
    int m_levels;
    GradeThresholdOwner& m_owner;
    evaluation::CGuideRepEvaluationMgr& m_manager;
    std::vector<QLineEdit*> m_inputs;
    std::vector<QLineEdit*> m_mirrors;
    std::vector<double> m_values;
};

// Refusal message of invalid minimums.
inline constexpr char16_t kInvalidThresholdsMessage[] =
    u"評定基準値の範囲が不正です。\n以下のような場合が考えられます。\n\n    ・全角数字で入力されている\n    "
    u"・数値ではない。\n    ・値が重複している。\n    ・下の値が上の値を超えている。\n    "
    u"・最大値を超えている。（ 5段階 = 5.0, 3段階 = 3.0）";
inline constexpr char16_t kRecalculateQuestion[] =
    u"評定を新しい基準値で計算します。\n「はい」を押すと手動で設定した評定はすべてクリアされますがよろしいですか？";

// A typed minimum as the panel counts it: the number read to the end of the text (or a line feed), full-width
// digits as their ASCII forms, cut to its first three characters as "%f" writes it (.55 counts as 0.5), with a decimal
// point whatever the machine's language; nullopt when the text is no number.
std::optional<double> ThresholdValue(const QString& text);

}  // namespace evalscreens
