#pragma once

#include "shell/kit/FormDialog.h"

#include <array>

class QButtonGroup;
class QLabel;
class QLineEdit;

// "頁付与ｵﾌﾟｼｮﾝ設定": how page numbers read (texts before and after the
// number) and where they stand (above or below the table, how far, left,
// centre or right). OK stores them in the client ini for every later print.
class frmVrkPageOptInp : public FormDialog
{
    Q_OBJECT

public:
    static constexpr int StyleMaxBytes = 6;
    static constexpr int PointMaxBytes = 5;

    explicit frmVrkPageOptInp(QWidget* parent = nullptr);

public slots:
    void cmdOK_Click();

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return 0; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void optPoint_Click(int index);
    void updateSample();

    bool loading_ = false;
    std::array<QLineEdit*, 2> txtStyle{};
    std::array<QLineEdit*, 2> txtPoint{};
    QLabel* lblSample = nullptr;
    QButtonGroup* optPoint = nullptr;
    QButtonGroup* optPointH = nullptr;
};
