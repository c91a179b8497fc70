#pragma once

#include "base/ui/FormDialog.h"
#include "overhead/core/KeihiKingaku.h"
#include "overhead/ui/KeihiFamilyTraits.h"

#include <array>

class CVrkKeihi;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The hand correction of one side's overhead amounts (金額修正) for one rule
// family (frmVrkKeihiKeisan2 / frmVrkKeihiKeisanN2). Every entry recomputes
// the totals; 採用 stores the amounts into the side's record of the caller's
// overhead object, which the caller saves.
class frmVrkKeihiKeisan2 : public FormDialog
{
    Q_OBJECT

public:
    frmVrkKeihiKeisan2(KeihiFamily family, CVrkKeihi& keihi, int side, QWidget* parent = nullptr);
    ~frmVrkKeihiKeisan2() override;

    // Shows the window modally; true when the user adopted the amounts.
    static bool FormShow(QWidget* parent, KeihiFamily family, CVrkKeihi& keihi, int side);

    [[nodiscard]] bool adopted() const { return adopted_; }

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return adopted_ ? -1 : 0; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void showBoxes();
    // False, after the refusal, when the box's figure was not taken in.
    [[nodiscard]] bool leaveKin(int i);
    [[nodiscard]] bool leavePer(int i);
    // The box takes the focus back once the focus change under way is done;
    // named, the refusal was a message.
    void refocus(QLineEdit* box, bool named);
    // The message that refuses a figure of item that cannot be held.
    void showUnheld(const QString& item);
    void optTyosei_Click();
    void cmdEnd_Click();
    void cmdCalc_Click();

    const KeihiFamilyTraits& traits_;
    CVrkKeihi& keihi_;
    int side_;
    KeihiKingaku k_;
    bool adopted_ = false;
    bool refocusing_ = false;

    std::array<QLineEdit*, KeihiKingaku::KinCount> txtKin{};
    std::array<QLineEdit*, KeihiKingaku::PerCount> txtPer{};
    std::array<QLabel*, KeihiKingaku::PerCount> lblKinPer{};
    std::array<QRadioButton*, 2> optTyosei{};
    QPushButton* cmdEnd = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdCalc = nullptr;
};
