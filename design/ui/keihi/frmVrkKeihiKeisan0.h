#pragma once

#include "base/ui/FormDialog.h"
#include "design/ui/keihi/frmVrkKeihiKeisan1.h"
#include "overhead/core/CVrkKeihi.h"
#include "overhead/ui/KeihiFamilyTraits.h"

#include <array>
#include <functional>

class CVrkKeihiRec;
class QPushButton;
class Grid;
class QRadioButton;

// The overhead result window of one rule family (frmVrkKeihiKeisan0 /
// frmVrkKeihiKeisanN0): one design side's overhead breakdown at a time,
// recomputed through the input window or corrected by hand, and saved when it
// closes: the job's overhead table and the title's 工事価格, 消費税 and 工事費
// (from the 当初 record, whichever side is shown) in one transaction of the
// job database, then the job list's price.
class frmVrkKeihiKeisan0 : public FormDialog
{
    Q_OBJECT

public:
    // The input and correction windows it opens. Adopted: the user adopted
    // new figures into the side's record of the set; SavedByReverse: a
    // reverse computation saved everything, and this window closes.
    using Opener =
        std::function<KeihiInputResult(QWidget* parent, KeihiFamily, CVrkKeihi&, int side)>;

    frmVrkKeihiKeisan0(KeihiFamily family, const QString& kojiFol, const QString& hozonmei,
                       QWidget* parent = nullptr);
    ~frmVrkKeihiKeisan0() override;

    // Reads the job's overhead (its message and 7 when that fails), opens the
    // input window first while the 当初 side has not been computed (7 when
    // that is cancelled, 6 when a reverse computation from it saved), then
    // shows the window modally. 6 when figures were changed while it was
    // open, else 7.
    static int FormShow(QWidget* parent, KeihiFamily family, const QString& kojiFol,
                        const QString& hozonmei, qint32 sekkeiTaisyo, qint32 sekkeiKubun);

    // The steps of FormShow before the window shows; false when it is not to
    // be shown.
    [[nodiscard]] bool prepare(qint32 sekkeiTaisyo, qint32 sekkeiKubun);
    [[nodiscard]] int status() const { return mUpdateFlag || mGyakuUpdateFlag ? 6 : 7; }
    [[nodiscard]] const CVrkKeihi& keihi() const { return keihi_; }
    [[nodiscard]] int shownSide() const { return side_; }

    Opener inputWindow;
    Opener correctionWindow;
    bool mUpdateFlag = false;
    bool mGyakuUpdateFlag = false;

protected:
    void formLoad() override;
    bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return status(); }

private:
    void buildWindow();
    // Fits the columns to the captions and amounts, then sizes the grid and
    // the window to show every row and column.
    void fitGrid();
    void showSide();
    void takeBack();
    void optSekkeiKubun_Click(int side);
    void cmdKeihiKeisan_Click();
    void cmdKingakuSyusei_Click();
    // What an input or correction window ended with.
    void edited(KeihiInputResult result);
    // False, with the message shown, when the table or the title could not
    // be written; nothing is then written at all.
    [[nodiscard]] bool save();
    [[nodiscard]] CVrkKeihiRec& shownRecord();

    const KeihiFamilyTraits& traits_;
    QString kojiFol_;
    QString hozonmei_;
    CVrkKeihi keihi_;
    int side_ = 0;
    // Whether the grid shows its image-up row.
    bool imageShown_ = true;
    qint32 sekkeiTaisyo_ = 0;
    qint32 sekkeiKubun_ = 0;

    Grid* ss = nullptr;
    QPushButton* cmdClose = nullptr;
    std::array<QRadioButton*, 2> optSekkeiKubun{};
    QPushButton* cmdKeihiKeisan = nullptr;
    QPushButton* cmdKingakuSyusei = nullptr;
};
