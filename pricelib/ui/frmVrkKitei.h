#pragma once

#include "base/ui/FormDialog.h"

#include <array>

class CVrkKitei;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;

// "既定値２入力": the library's defaults of [既定値2] (era, digits and rounding
// of quantities, unit prices and amounts, level depth, tax rate). 閉じる
// checks the entries, then asks whether to save them; Yes stores what was
// entered into kit and writes it, No closes without writing, Cancel stays.
class frmVrkKitei : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkKitei(QWidget* parent = nullptr);
    ~frmVrkKitei() override;

    // The defaults edited; not owned.
    CVrkKitei* kit = nullptr;
    // 1 after a save.
    qint32 RtStatus = 0;

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return RtStatus; }
    [[nodiscard]] bool queryUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool entriesValid() const;
    void store();

    QLineEdit* txtNengou = nullptr;
    QLineEdit* txtSketa = nullptr;
    QLineEdit* txtTketa = nullptr;
    QLineEdit* txtKketa = nullptr;
    std::array<QRadioButton*, 2> optSketa{};
    std::array<QRadioButton*, 2> optTketa{};
    QComboBox* cboHstype = nullptr;
    QComboBox* cboDep = nullptr;
    QLineEdit* txtZei = nullptr;
    std::array<QLineEdit*, 5> txtHyoumei{};
    QComboBox* cboGou = nullptr;
    QLineEdit* txtKyotu = nullptr;
    QWidget* fraHidden = nullptr;
    QLineEdit* txtTemplete = nullptr;
    QLineEdit* txtUnits = nullptr;
};
