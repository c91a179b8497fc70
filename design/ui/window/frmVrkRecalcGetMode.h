#pragma once

#include "base/ui/FormDialog.h"

#include <array>

class QPushButton;
class QRadioButton;

// 再計算時の摘要・メモの取込方法: whether a recalculation takes the 摘要 and メモ
// of the unit price a row uses into the row (0 always, 1 only into an empty
// field, 2 never).
class frmVrkRecalcGetMode : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkRecalcGetMode(QWidget* parent = nullptr);

    // In and out.
    int GetMode = 1;
    // 1 OK, 2 cancelled.
    [[nodiscard]] int Status() const { return status_; }

    int showModal();

    std::array<QRadioButton*, 3> optG{};
    std::array<QPushButton*, 2> cmdOK{};

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return status_; }

private:
    int status_ = 2;
};
