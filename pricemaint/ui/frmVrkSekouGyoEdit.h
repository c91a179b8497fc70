#pragma once

#include "base/ui/FormDialog.h"
#include "design/core/CVrkSekouTan.h"
#include "design/ui/SekkeiWindows.h"
#include "pricelib/core/Interface.h"

#include <array>
#include <functional>

class CVrkSekkei;
class MemoBox;
class HistoryBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// 行編集 of the job's construction unit-price editor: one row of a
// construction unit price, edited on a copy of the price that goes back to
// the caller only on OK. The frame follows the kind of the row's code: a
// referenced unit price, a machine-loss row made from a conditional operating
// price ("QS"), or any other row.
class frmVrkSekouGyoEdit : public FormDialog
{
    Q_OBJECT

public:
    // Opens the unit-price explorer: mode 0 basic, 3 construction unit
    // prices, at the code; true when the user picked one into the object.
    using Explore = std::function<bool(int mode, const QString& code, TankaObject& picked)>;

    explicit frmVrkSekouGyoEdit(QWidget* parent = nullptr,
                                SekkeiWindows windows = SekkeiWindows::available());

    // In: the unit-price setting method of the document.
    qint32 TankaSetteihouhou = 0;
    // In: the document whose collections hold the unit prices.
    CVrkSekkei* sekkei = nullptr;
    // In/out: the construction unit price; on OK it holds the edited copy.
    CVrkSekouTan* tanka = nullptr;
    // In: the level (階層) of that unit price.
    qint32 CurKaisoFukasa = 2;
    // In: the 1-based row.
    qint32 CurRow = 0;
    // Out: 1 OK, 2 cancelled.
    qint32 Status = 2;
    // The explorer over the document's unit-price folders unless set.
    Explore explore;

    int showModal();

    [[nodiscard]] int rowKind() const { return kind_; }

    QStackedWidget* stack = nullptr;
    // Referenced unit prices (frame 0).
    QLabel* lblCodeT = nullptr;
    QPushButton* cmdCode = nullptr;
    QLabel* lblKubunT = nullptr;
    QLabel* lblMeisyoT = nullptr;
    QLabel* lblKikakuT = nullptr;
    QLabel* lblSaibetuCaption = nullptr;
    QLabel* lblSaibetuT = nullptr;
    QLineEdit* txtSuryoT = nullptr;
    QLabel* lblTaniT = nullptr;
    QLabel* lblTankaT = nullptr;
    QLabel* lblKingakuT = nullptr;
    QLabel* lblTekiyoT = nullptr;
    QLabel* lblMemoT = nullptr;
    // Machine-loss rows (frame 1).
    QLabel* lblCodeK = nullptr;
    QLabel* lblKubunK = nullptr;
    QLabel* lblMeisyoK = nullptr;
    QLineEdit* txtKikakuK = nullptr;
    QLineEdit* txtSuryoK = nullptr;
    QLineEdit* txtTaniK = nullptr;
    QPushButton* cmdTaniK = nullptr;
    QLineEdit* txtTankaK = nullptr;
    QLabel* lblKingakuK = nullptr;
    HistoryBox* cboTekiyoK = nullptr;
    MemoBox* txtMemoK = nullptr;
    // Other rows (frame 2).
    QLabel* lblKubunF = nullptr;
    QPushButton* cmdKubunF = nullptr;
    QLineEdit* txtMeisyoF = nullptr;
    QLineEdit* txtKikakuF = nullptr;
    QLineEdit* txtSuryoF = nullptr;
    QLineEdit* txtTaniF = nullptr;
    QPushButton* cmdTaniF = nullptr;
    QLineEdit* txtTankaF = nullptr;
    QLabel* lblKingakuF = nullptr;
    HistoryBox* cboTekiyoF = nullptr;
    QPushButton* cmdSikiF = nullptr;
    QLabel* lblSikiF = nullptr;
    MemoBox* txtMemoF = nullptr;

    std::array<QPushButton*, 2> cmdOK{};

protected:
    void formLoad() override;
    bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return Status; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPrice(QWidget* page);
    void buildMachine(QWidget* page);
    void buildFree(QWidget* page);
    [[nodiscard]] CGyo& row();
    [[nodiscard]] HistoryBox* tekiyoBox() const;
    void dispRow();
    // False, with the amount label emptied, when the amount cannot be held.
    bool showKingaku();
    // The refusal of an amount that cannot be held; the box keeps the focus.
    bool refuseAmount(QWidget* box);
    // A figure box read as it is left and again at OK and 計算式: a quantity
    // or a unit price, refused naming the box; true for a disabled box.
    [[nodiscard]] bool figureHolds(QLineEdit* box, bool quantity);
    [[nodiscard]] bool checkRow();
    void takeRow();
    void cmdCode_Click();
    void cmdSikiF_Click();
    void cmdOK_Click(int index);

    SekkeiWindows windows_;
    CVrkSekouTan work_;
    CGyo blank_;
    int kind_ = -1;
    // A refusal's message is up: the focus leaving for it is no leaving.
    bool refusing_ = false;
};
