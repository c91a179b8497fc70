#pragma once

#include "base/ui/FormDialog.h"
#include "designprint/core/VrkPrtParam.h"

#include <array>

class QButtonGroup;

// "見積工事一覧表印刷": the options of the estimate-job list (page numbers,
// footer) and the kind of output. The caller shows it modally and reads
// Status (6 an output was chosen, 7 closed), Prev, CSV and the options.
class frmVrkPrtMituhyoParam : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkPrtMituhyoParam(QWidget* parent = nullptr);

    [[nodiscard]] qint32 Status() const { return status_; }
    [[nodiscard]] bool Prev() const { return prev_; }
    [[nodiscard]] bool CSV() const { return csv_; }
    [[nodiscard]] qint32 PageDisp() const { return param_.PageDisp; }
    [[nodiscard]] qint32 FooterDisp() const { return param_.FooterDisp; }
    [[nodiscard]] qint32 FooterPoint_H() const { return param_.FooterPoint_H; }

public slots:
    // 0 印刷, 1 プレビュー, 2 CSV出力.
    void cmdPrt_Click(int index);

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return status_; }
    // Esc chooses the CSV output.
    void reject() override { cmdPrt_Click(2); }

private:
    MituParam param_;
    qint32 status_ = 7;
    bool prev_ = true;
    bool csv_ = false;
    std::array<QButtonGroup*, 3> groups_{};
};
