#pragma once

#include "base/ui/FormDialog.h"

#include <array>

class QGroupBox;
class QPushButton;
class QRadioButton;

// 行追加 / 行挿入: asks which kind of row is added to a sheet.
class frmVrkSekkeiGyoAdd : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkSekkeiGyoAdd(QWidget* parent = nullptr);

    // In: 1 行追加, 2 行挿入.
    qint32 exetype = 1;
    // In: the industry variant offers 資材.
    bool flgShizai = false;
    // Out: the chosen row kind; -1 before a choice.
    qint32 gyotype = -1;
    // Out: 1 next, 2 cancelled.
    qint32 Status = 2;

    int showModal();

    QGroupBox* fraKbn = nullptr;
    std::array<QRadioButton*, 5> optK{};
    std::array<QPushButton*, 2> cmdOK{};

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return Status; }
    bool eventFilter(QObject* watched, QEvent* event) override;
};
