#pragma once

#include "base/ui/FormDialog.h"

#include <array>

class HistoryBox;
class QPushButton;
class QRadioButton;

// 外注設定: whether a unit-price sheet is the contractor's own work or
// subcontracted, and the subcontractor's name. The subcontractor list is the
// program's history of names, saved whenever the dialog closes.
class frmVrkGaicyuSet : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkGaicyuSet(QWidget* parent = nullptr);

    // In/out: 0 直営, 1 外注.
    qint32 Gaicyu = 0;
    // In/out: the subcontractor's name.
    QString Gyosyamei;
    // Out: 1 OK, 2 cancelled.
    qint32 Status = 2;

    int showModal();

    std::array<QRadioButton*, 2> optG{};
    HistoryBox* cboGyosyaMei = nullptr;
    std::array<QPushButton*, 2> cmdOK{};

protected:
    void formLoad() override;
    bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return Status; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdOK_Click(int index);
};
