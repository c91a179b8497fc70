#pragma once

#include "base/ui/FormDialog.h"
#include "design/core/CVrkGouParam.h"

#include <array>
#include <functional>

class CVrkSekkei;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// 単価番号付与: numbers (号) and table names (号表名) for every unit-price sheet
// and for the construction unit prices of the chosen sides, automatically by
// one of two orders or one by one in 単価番号付与（個別）. Works on the
// document in memory; the caller saves.
class frmVrkGou : public FormDialog
{
    Q_OBJECT

public:
    // Reads (mode 3) or writes (mode 4) the numbering record; the program
    // gives the client ini's accessor.
    using ParamAccess = std::function<bool(int mode, CVrkGouParam& param)>;
    // Shows 単価番号付与（個別）with the order, side and common-price prefix;
    // its Status. The dialog's own by default.
    using ManualOpener = std::function<int(QWidget* parent, CVrkSekkei& document, int jun,
                                           int side, const QString& kubun)>;

    explicit frmVrkGou(QWidget* parent = nullptr, ParamAccess access = {},
                       ManualOpener manual = {});

    CVrkSekkei* sekkei = nullptr;
    // 6 labels changed, 7 not.
    [[nodiscard]] int Status() const { return status_; }

    std::array<QRadioButton*, 2> optJun{};
    QLineEdit* txtTop = nullptr;
    QLineEdit* txtTail = nullptr;
    QLineEdit* txtHyoName = nullptr;
    QLineEdit* txtTopSekou = nullptr;
    QLineEdit* txtTailSekou = nullptr;
    QLineEdit* txtHyoNameSekou = nullptr;
    QLineEdit* txtTopKyotu = nullptr;
    QLineEdit* txtTailKyotu = nullptr;
    QLineEdit* txtHyoNameKyotu = nullptr;
    QLineEdit* txtKubun = nullptr;
    QCheckBox* chkIsshiki = nullptr;
    QLineEdit* txtTop1Siki = nullptr;
    QLineEdit* txtTail1Siki = nullptr;
    QLineEdit* txtHyoName1Siki = nullptr;
    QCheckBox* chkKyotu = nullptr;
    QGroupBox* fraSekkei = nullptr;
    std::array<QCheckBox*, 2> chkSekkei{};
    // 0 自動付与, 1 個別付与.
    std::array<QRadioButton*, 2> optFuyo{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return status_; }

private:
    // The input check; the record of the settings when it passes.
    [[nodiscard]] bool checkInput(CVrkGouParam& param);
    [[nodiscard]] int openManual(int jun);

    ParamAccess access_;
    ManualOpener manual_;
    int status_ = 7;
};
