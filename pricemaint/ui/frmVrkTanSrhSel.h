#pragma once

#include "base/ui/FormDialog.h"
#include "pricemaint/core/TanSrhRec.h"

#include <QString>

#include <array>
#include <memory>

class CCText;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The adoption of a searched price: the price being replaced, the one just
// found (editable) and the one picked before it; the adopted price is the
// current one, the mean of the two rounded to a yen unit, the smaller or the
// larger. CloseMode 1 選択実行, 2 ｷｬﾝｾﾙ, 3 追加検索.
class frmVrkTanSrhSel : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkTanSrhSel(QWidget* parent = nullptr);
    ~frmVrkTanSrhSel() override;

    // The unit price being replaced, the current and the previous search
    // price, and the adopted record (out).
    TanSrhRec source;
    TanSrhRec current;
    TanSrhRec previous;
    TanSrhRec adopted;
    int TanIdx = 0;
    int MaruIdx = 0;
    int HasuIdx = 0;
    int CloseMode = 2;

    enum Field { Code, Meisyo, Kikaku, Tanni, Tanka, Tekiyo, Himoku, Bunrui, FieldCount };
    std::array<QLineEdit*, FieldCount> txtMoto{};
    std::array<QLineEdit*, FieldCount> txtS{};
    std::array<QLineEdit*, FieldCount> txtZ{};
    QLineEdit* txtSaTanka = nullptr;
    QGroupBox* fraSaiyo = nullptr;
    QGroupBox* fraMaru = nullptr;
    QGroupBox* fraHasu = nullptr;
    std::array<QRadioButton*, 4> optTan{};
    std::array<QRadioButton*, 4> optMaru{};
    std::array<QRadioButton*, 3> optHasu{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdAdd = nullptr;

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return CloseMode; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recompute();
    void optionsChanged();
    // The current price as its box is left: formed as the search file's
    // price is shown, or refused naming it; false after the refusal.
    bool priceLeft();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdAdd_Click();
    [[nodiscard]] int checkedOf(const QRadioButton* const* buttons, int count) const;
    [[nodiscard]] TanSrhRec recordOf(const std::array<QLineEdit*, FieldCount>& boxes) const;

    std::array<std::unique_ptr<CCText>, 6> hooks_;
    // A refusal's message is up: the focus leaving for it is no leaving.
    bool refusing_ = false;
};
