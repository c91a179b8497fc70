#pragma once

#include "base/ui/FormDialog.h"
#include "pricelib/ui/CalcuratorMachine.h"

#include <QHash>
#include <QString>

class QLabel;
class QPushButton;

namespace Melwick {

// "電卓": a pocket calculator whose display the row editor and the basic
// unit-price editor adopt as a unit price or a quantity. Every key goes to
// the calculator's buttons first; nothing else of the window takes keys.
class frmVrkCalcurator : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkCalcurator(QWidget* parent = nullptr);
    ~frmVrkCalcurator() override;

    // 1 after 採 用.
    qint32 RtStatus = 0;
    // The display when 採 用 was pressed.
    QString result;
    [[nodiscard]] QString display() const { return machine_.display(); }

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return RtStatus; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void press(const QString& caption);
    void adopt();
    void handleKey(QKeyEvent* event);

    CalcuratorMachine machine_;
    QLabel* lblDisp = nullptr;
    QPushButton* cmdAdopt = nullptr;
    QPushButton* cmdCancel = nullptr;
    QHash<QString, QPushButton*> buttons_;
};

} // namespace Melwick
