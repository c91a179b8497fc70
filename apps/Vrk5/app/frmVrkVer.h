#pragma once

#include "base/ui/FormDialog.h"

class QLabel;
class QPushButton;
class QTimer;

// The version window (バージョン情報): the start-up splash, which closes
// itself at the first tick of its timer, and the version dialog of the help
// menu, which stays until "確  認".
class frmVrkVer : public FormDialog
{
    Q_OBJECT

public:
    enum Mode { ModeSplash = -1, ModeDialog = 0 };

    explicit frmVrkVer(QWidget* parent = nullptr);
    ~frmVrkVer() override;

    // Shows the window modally in the mode (-1 splash, any other value the
    // dialog) and returns once it has closed.
    static void FormShow(int mode, QWidget* parent = nullptr);

    static constexpr int TimerIntervalMs = 1000;

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return 0; }
    void closeEvent(QCloseEvent* event) override;

private:
    void timVer_Timer();
    void cmdEnd_Click();

    QLabel* lblTitleDoboku = nullptr;
    QLabel* lblVer = nullptr;
    QPushButton* cmdEnd = nullptr;
    QTimer* timVer = nullptr;

    int mode_ = ModeDialog;
    int ticks_ = 0;
    bool busyCursor_ = false;
};
