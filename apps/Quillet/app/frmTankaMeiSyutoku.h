#pragma once

#include "conditional/core/TankaMeiSyutoku.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The name refresh's progress window: the run starts once the window is
// shown, キャンセル asks it to stop at its next tenth row, and the window
// closes after the run's message.
class frmTankaMeiSyutoku : public QDialog
{
    Q_OBJECT

public:
    explicit frmTankaMeiSyutoku(TankaMeiSyutoku::Folders folders, QWidget* parent = nullptr);

    [[nodiscard]] const TankaMeiSyutoku::Outcome& outcome() const { return outcome_; }
    [[nodiscard]] bool cancelRequested() const { return cancel_; }

    QLabel* lblCnt = nullptr;
    QProgressBar* prgTankaMeiSyutoku = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void run();

    TankaMeiSyutoku::Folders folders_;
    TankaMeiSyutoku::Outcome outcome_;
    bool started_ = false;
    bool running_ = false;
    bool cancel_ = false;
};
