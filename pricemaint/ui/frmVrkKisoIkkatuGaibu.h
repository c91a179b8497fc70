#pragma once

#include "base/ui/FormDialog.h"
#include "pricemaint/core/KisoIkkatuGaibu.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

// "外部単価更新": which kinds of price the write-back after 単価一括修正
// carries into the job's unit-price databases, and whether only the new
// prices or all prices of those kinds.
class frmVrkKisoIkkatuGaibu : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkKisoIkkatuGaibu(QWidget* parent = nullptr);
    ~frmVrkKisoIkkatuGaibu() override;

    // 1: the basic-price kinds and 市場単価 may be chosen.
    int flgKiso = 1;
    // 1: the machine loss of conditional unit prices may be chosen.
    int flgJkt = 1;
    // 1: 新単価のみ is offered and preset; otherwise only 新単価＋非更新単価.
    int flgData = 1;

    // The kinds chosen and TaisyoData, as the boxes stood at OK.
    [[nodiscard]] const kisoikkatu::GaibuChoice& choice() const { return choice_; }
    // 1 OK, 2 cancelled.
    [[nodiscard]] int Status() const { return status_; }

    // chkK by the list index it stands for; optD 0 新単価のみ, 1 新単価＋非更新単価.
    std::array<QCheckBox*, kisoikkatu::ListCount> chkK{};
    std::array<QRadioButton*, 2> optD{};
    std::array<QPushButton*, 2> cmdOK{};

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return status_; }

private:
    void chkK_Click(int index);
    void cmdOK_Click(int index);

    std::array<QLabel*, 3> lbl{};
    kisoikkatu::GaibuChoice choice_;
    int status_ = 2;
};

namespace kisoikkatu {

// The external update that follows the replacement: the rights check, the
// question, the options dialog and the writing, with grids (the bulk window's
// lists) disabled meanwhile. 0 when nothing was written or everything was;
// otherwise the first failure's result, already shown.
int ExternalUpdate(QWidget* parent, QWidget* grids, const CVrkSekkei& document, const Lists& lists,
                   const QString& caption);

} // namespace kisoikkatu
