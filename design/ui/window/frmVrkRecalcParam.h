#pragma once

#include "base/ui/FormDialog.h"

#include <QString>

#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;

// 再計算: asks whether a recalculation uses the unit prices the job holds or
// first takes them again from the job's unit-price folders, which 外部単価変更
// may change on the way.
class frmVrkRecalcParam : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkRecalcParam(QWidget* parent = nullptr);

    // In: 1 the whole job, 2 the current sheet.
    int taisyo = 0;
    QString kisotanfol;
    QString sekotanfol;
    // Out: 0 with the job's own unit prices, 1 after taking them again from
    // the folders.
    int Calctype = 0;
    // 1 OK, 2 cancelled.
    [[nodiscard]] int Status() const { return status_; }

    // The folder change of the design-document window: 0 when the job's
    // folders changed, which it then puts into the two folder texts. Unset,
    // 外部単価変更 is unavailable.
    std::function<int(QString& kisotanfol, QString& sekotanfol)> changeFolders;

    int showModal();

    QLabel* lblGuide = nullptr;
    std::array<QRadioButton*, 2> optP{};
    QPushButton* cmdTankaFol = nullptr;
    QLabel* lblKisoTankaDir = nullptr;
    QLabel* lblSekouTankaDir = nullptr;
    std::array<QPushButton*, 2> cmdOK{};

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return status_; }

private:
    void cmdTankaFol_Click();

    int status_ = 2;
};
