#pragma once

#include "base/ui/FormDialog.h"
#include "design/core/CVrkGouParam.h"
#include "designprint/core/VrkPrtCyosyoData.h"
#include "designprint/core/VrkPrtParam.h"
#include "designprint/ui/VrkPrt.h"

#include <array>

class CVrkSekkei;
class QButtonGroup;
class QCheckBox;
class QLabel;

// "調書等印刷": up to five statements of one design side — 施工単価一覧表,
// 要素別集計書, 使用労務調書, 使用資材調書, 使用機械調書 — printed, previewed or
// written as one CSV file. The caller sets sekkei (recalculated on both
// sides) and Sekkeikubun and shows the window modally.
class frmVrkPrtCyosyo : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkPrtCyosyo(QWidget* parent = nullptr);

    const CVrkSekkei* sekkei = nullptr;
    qint32 Sekkeikubun = 0;
    // Where recorded pages go; the preview or the printer when empty.
    VrkPrt::OutputStep output;

    // Builds the request from the ticks and the document; false after its
    // message (nothing chosen, or statements that cannot be built).
    bool BuildParam();
    [[nodiscard]] const PrtCyosyoParam& request() const { return request_; }

public slots:
    // 0 印刷, 1 プレビュー, 2 CSV出力.
    void cmdPrt_Click(int index);

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return 0; }
    // Esc is the CSV output, which asks for its file first.
    void reject() override { cmdPrt_Click(2); }

private:
    void clearRequest();

    CVrkGouParam gouParam_;
    PrtCyosyoParam request_;
    QLabel* lblSekkeiKubun = nullptr;
    std::array<QCheckBox*, 5> chk{};
    // optGaicyu, optP, optF, optFP.
    std::array<QButtonGroup*, 4> groups_{};
};
