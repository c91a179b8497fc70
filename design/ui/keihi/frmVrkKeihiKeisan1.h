#pragma once

#include "base/ui/FormDialog.h"
#include "overhead/core/KeihiCalc.h"
#include "overhead/core/KeihiParam.h"
#include "overhead/ui/KeihiFamilyTraits.h"
#include "platform/vb/VbResult.h"

#include <functional>
#include <vector>

class CCText;
class CVrkKeihi;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// How an input window ends: cancelled; adopted into the side's record; or a
// reverse computation started from it adopted and saved everything, so the
// windows it was opened from close too, asking nothing.
enum class KeihiInputResult { Cancelled, Adopted, SavedByReverse };

// The overhead input-and-compute window of one rule family
// (frmVrkKeihiKeisan1 for the land-ministry rules, frmVrkKeihiKeisanN1 for
// the agriculture-ministry rules): the user picks the work class and the
// region, completes the inputs, computes the chain and adopts the result into
// one side's record of the caller's overhead object.
//
// 採用 is enabled by a successful 計算 and disabled again by any change of
// the inputs, so that what is stored was computed from what is shown.
class frmVrkKeihiKeisan1 : public FormDialog
{
    Q_OBJECT

public:
    // side 0 works on keihi.Gen() (当初設計), any other on keihi.Hen().
    frmVrkKeihiKeisan1(KeihiFamily family, CVrkKeihi& keihi, int side, QWidget* parent = nullptr);
    ~frmVrkKeihiKeisan1() override;

    // Shows the window modally. Adopted: the result is in the side's record
    // of keihi.
    static KeihiInputResult FormShow(QWidget* parent, KeihiFamily family, CVrkKeihi& keihi,
                                     int side);

    [[nodiscard]] bool adopted() const { return adopted_; }
    [[nodiscard]] KeihiInputResult outcome() const;

    // The reverse computation it opens; true when that adopted and saved.
    using ReverseOpener = std::function<bool(QWidget* parent, KeihiFamily, CVrkKeihi&,
                                             const KeihiInput&, vb::Currency kakaku, int side)>;
    ReverseOpener reverseWindow;
    [[nodiscard]] const KeihiResult& result() const { return result_; }

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return int(outcome()); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Kind { Amount, Rate, Winter };
    struct Field
    {
        QLineEdit* box;
        Kind kind;
        // The caption beside the box, which a refusal names.
        QString caption;
    };

    QLineEdit* addField(const char* name, Kind kind, bool enterMoves = true);
    void setCaption(const QLineEdit* box, const QString& caption);
    // The first box whose figure is no number or beyond Currency's range is
    // named and takes the keyboard; false then.
    [[nodiscard]] bool figuresReadable();
    // 工種区分 and 施工地域・工事場所 each chosen; else the first list not
    // chosen is named and takes the keyboard, and false.
    [[nodiscard]] bool listsChosen();
    // After a command's refusal naming a box or list, its message answered:
    // the keyboard goes back to it, so that what is typed next mends it.
    void keyboardToRefused(QWidget* box);
    void buildWindow();
    void fillLists();
    void showRecord();
    [[nodiscard]] static int decimalsOf(Kind kind);
    // The box's figure formed with its pattern: an amount to whole yen, a
    // rate or ratio to two places. 0 for an empty box.
    [[nodiscard]] vb::Result<vb::Currency> valueOf(const QLineEdit* box) const;
    // The message refusing the box's figure; empty when it can be taken.
    [[nodiscard]] QString refusalOf(const Field& field) const;
    // Where a box is left: its figure formed, or refused naming the box
    // (false).
    bool leaveField(const Field& field);
    void cboSekisetu_Click();
    void chkHosyo_Click();
    void cmdKeisan_Click();
    void cmdSaiyo_Click();
    void mnuGyaku_Click();
    // What 採用 stores of the result into rec; false, with the text to show,
    // when a total or the tax cannot be held.
    [[nodiscard]] bool storeRecord(const KeihiInput& input, const KeihiResult& result,
                                   CVrkKeihiRec& rec, QString& error) const;
    [[nodiscard]] CVrkKeihiRec& sideRecord();
    void inputChanged();
    [[nodiscard]] KeihiInput makeInput() const;
    void showResult();

    const KeihiFamilyTraits& traits_;
    CVrkKeihi& keihi_;
    int side_;
    KeihiParam param_;
    KeihiResult result_;
    bool adopted_ = false;
    bool savedByReverse_ = false;
    bool refocusing_ = false;
    std::vector<Field> fields_;
    std::vector<CCText*> hooks_;

    QLabel* lblSide = nullptr;
    QComboBox* cboKosyu = nullptr;
    QComboBox* cboChiiki = nullptr;
    QLineEdit* txtCyokko = nullptr;
    QLineEdit* txtKyotuTumi = nullptr;
    QLineEdit* txtShikyuhin = nullptr;
    QLineEdit* txtKikai = nullptr;
    QLineEdit* txtSonshitu = nullptr;
    QLineEdit* txtKoujo = nullptr;
    QLineEdit* txtImageTumi = nullptr;
    QLabel* lblGenbaTumi = nullptr;
    QLineEdit* txtGenbaKasan = nullptr;
    QComboBox* cboSekisetu = nullptr;
    QLabel* lblToukiritu = nullptr;
    QLineEdit* txtToukiritu = nullptr;
    QLabel* lblIppanTumi = nullptr;
    QLineEdit* txtMaebarai = nullptr;
    QCheckBox* chkHosyo = nullptr;
    QLabel* lblHosyoRitu = nullptr;
    QLineEdit* txtHosyoRitu = nullptr;
    QLabel* lblKyotuRitu = nullptr;
    QLabel* lblKyotuPer = nullptr;
    QLabel* lblImageRitu = nullptr;
    QLabel* lblImagePer = nullptr;
    QLabel* lblKyotu = nullptr;
    QLabel* lblJunKojihi = nullptr;
    QLabel* lblGenbaRitu = nullptr;
    QLabel* lblGenbaPer = nullptr;
    QLabel* lblKojiGenka = nullptr;
    QLabel* lblIppanRitu = nullptr;
    QLabel* lblIppanPer = nullptr;
    QLabel* lblKojiKakaku = nullptr;
    QPushButton* cmdKeisan = nullptr;
    QPushButton* cmdSaiyo = nullptr;
    QPushButton* cmdCancel = nullptr;
    QAction* mnuGyaku = nullptr;
};
