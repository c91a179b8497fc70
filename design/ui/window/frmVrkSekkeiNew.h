#pragma once

#include "base/ui/FormDialog.h"

#include <array>

class QLabel;
class QPushButton;

// 単価の新規作成: asks how a new unit-price sheet is made.
class frmVrkSekkeiNew : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkSekkeiNew(QWidget* parent = nullptr);

    // In: the titles of the first three folders on the path to the target
    // folder (empty where the path is shorter).
    QString kjkbn;
    QString kosyu;
    QString syubetu;
    // In: the industry variant offers 資材選択(明細なし).
    bool flgShizai = false;
    // In: sheets from conditional tables can be built in this program.
    bool flgJoken = false;
    // Out: the chosen 作成区分.
    qint32 sakuseikubun = 0;
    // Out: 1 made, 2 cancelled.
    qint32 Status = 2;

    int showModal();

    std::array<QLabel*, 3> lblTree{};
    std::array<QPushButton*, 7> cmdMake{};

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return Status; }

private:
    void cmdMake_Click(int index);
};
