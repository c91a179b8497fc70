#pragma once

#include "base/ui/FormDialog.h"
#include "designprint/core/VrkPrtParam.h"

#include <array>

class QButtonGroup;
class QLineEdit;

// "設計書（表入力）印刷": the title, page numbers and footer of the table-input
// document and the kind of output. The caller shows it modally and reads
// Status (6 an output was chosen, 7 closed), Prev, CSV, the options and
// HyoTitle. The settings are written back whichever button closed it.
class frmVrkPrtHyoInpParam : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkPrtHyoInpParam(QWidget* parent = nullptr);

    [[nodiscard]] qint32 Status() const { return status_; }
    [[nodiscard]] bool Prev() const { return prev_; }
    [[nodiscard]] bool CSV() const { return csv_; }
    [[nodiscard]] const HyoInpParam& param() const { return param_; }

public slots:
    // 0 印刷, 1 プレビュー, 2 CSV出力.
    void cmdPrt_Click(int index);

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return status_; }

private:
    HyoInpParam param_;
    qint32 status_ = 7;
    bool prev_ = true;
    bool csv_ = false;
    QLineEdit* txtHyoTitle = nullptr;
    std::array<QButtonGroup*, 3> groups_{};
};
