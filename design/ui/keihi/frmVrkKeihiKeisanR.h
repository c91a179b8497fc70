#pragma once

#include "base/ui/FormDialog.h"
#include "design/ui/keihi/VrkKeihiGyakusan.h"
#include "overhead/core/KeihiCalc.h"
#include "overhead/core/KeihiParam.h"
#include "overhead/ui/KeihiFamilyTraits.h"

class CVrkKeihi;
class QLabel;
class QLineEdit;
class QPushButton;

// The reverse computation from a target construction price (工事費逆計算) of
// one rule family (frmVrkKeihiKeisanR / frmVrkKeihiKeisanNR): 計算 finds the
// direct cost that reaches the target and rescales the job's design document
// to it in memory; 採用 saves the document, the overhead and the title
// together. 採用 is offered only after a 計算 that succeeded.
class frmVrkKeihiKeisanR : public FormDialog
{
    Q_OBJECT

public:
    // input: the input window's overhead inputs, their Cyokko the current
    // direct cost; kakaku the current construction price. keihi is the set
    // the input and result windows work on, of the job its KojiFol and
    // KojiHozonmei name.
    frmVrkKeihiKeisanR(KeihiFamily family, CVrkKeihi& keihi, const KeihiInput& input,
                       vb::Currency kakaku, int side, QWidget* parent = nullptr);
    ~frmVrkKeihiKeisanR() override;

    // Shows the window modally; true when a result was adopted and saved,
    // after which the windows it was opened from close as well.
    static bool FormShow(QWidget* parent, KeihiFamily family, CVrkKeihi& keihi,
                         const KeihiInput& input, vb::Currency kakaku, int side);

    [[nodiscard]] bool saved() const { return saved_; }

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return saved_ ? 1 : 0; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    // The message refusing the target box's figure (no number, or too large),
    // else empty with target its figure formed "#,##0" (0 when empty).
    [[nodiscard]] QString targetRefusal(vb::Currency& target) const;
    // False, after the refusal and with the focus kept in the box, when its
    // figure cannot be taken.
    bool leaveTarget();
    void cmdCal_Click();
    void cmdEnd_Click();

    const KeihiFamilyTraits& traits_;
    CVrkKeihi& keihi_;
    KeihiInput input_;
    vb::Currency kakaku_;
    int side_;
    KeihiParam param_;
    VrkKeihiGyakusan::Calculation calculation_;
    bool saved_ = false;
    bool refocusing_ = false;

    QLabel* lblSekkeiKubun = nullptr;
    QLabel* lblGenTyoku = nullptr;
    QLabel* lblGenKakaku = nullptr;
    QLabel* lblKekkaTyoku = nullptr;
    QLabel* lblKekkaKakaku = nullptr;
    QLineEdit* txtMokuKakaku = nullptr;
    QPushButton* cmdCal = nullptr;
    QPushButton* cmdEnd = nullptr;
    QPushButton* cmdCancel = nullptr;
};
