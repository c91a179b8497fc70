#pragma once

#include "base/ui/FormDialog.h"
#include "design/core/CVrkTanka.h"
#include "design/ui/SekkeiWindows.h"

#include <array>

class CVrkSekkei;
namespace vb {
class TypedFigure;
}
class HistoryBox;
class MemoBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// 行編集: edits one row of a unit-price sheet on a copy of the sheet, which
// goes back to the caller's sheet only on OK. The panel depends on the row's
// kind: a basic or construction unit price by code, a 諸雑費 row, a free row.
class frmVrkSekkeiGyoEdit : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkSekkeiGyoEdit(QWidget* parent = nullptr,
                                 SekkeiWindows windows = SekkeiWindows::available());

    // In: the document (its side, its folders, its unit-price collections).
    CVrkSekkei* sekkei = nullptr;
    // In/out: the sheet; on OK it holds the edited copy.
    CVrkTanka* tanka = nullptr;
    // In: the 1-based row of the side.
    qint32 CurRow = 0;
    // In: 0 工事内優先, 1 外部再取り込み.
    qint32 TankaSetteihouhou = 0;
    // Out: 1 OK, 2 cancelled.
    qint32 Status = 2;

    int showModal();

    // The working copy and its row, for whoever drives the dialog.
    [[nodiscard]] const CVrkTankaGyo& workRow() const;

    QStackedWidget* stack = nullptr;
    // Price rows (panel 0).
    QLabel* lblCode = nullptr;
    QPushButton* cmdCode = nullptr;
    QLabel* lblKubunT = nullptr;
    QLabel* lblMeisyoT = nullptr;
    QLabel* lblKikakuT = nullptr;
    QLineEdit* txtSuryoT = nullptr;
    QLabel* lblTaniT = nullptr;
    QLabel* lblTankaT = nullptr;
    QLabel* lblKingakuT = nullptr;
    HistoryBox* cboTekiyoT = nullptr;
    MemoBox* txtMemoT = nullptr;
    QLabel* lblSaibetuCaption = nullptr;
    QLabel* lblSaibetuT = nullptr;
    // 諸雑費 rows (panel 1).
    QLabel* lblMeisyoS = nullptr;
    QLineEdit* txtKikakuS = nullptr;
    QLabel* lblSuryoS = nullptr;
    QLabel* lblTaniS = nullptr;
    QLabel* lblTankaS = nullptr;
    QLabel* lblKingakuS = nullptr;
    HistoryBox* cboTekiyoS = nullptr;
    QPushButton* cmdSikiS = nullptr;
    QLabel* lblSikiS = nullptr;
    MemoBox* txtMemoS = nullptr;
    // Free rows (panel 2).
    QComboBox* cboHimoku = nullptr;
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
    void buildPriceRow(QWidget* page);
    void buildShozatsuhi(QWidget* page);
    void buildFree(QWidget* page);
    [[nodiscard]] CVrkTankaS& side();
    [[nodiscard]] CVrkTankaGyo& row();
    [[nodiscard]] HistoryBox* tekiyoBox() const;
    void DispGyoEdit();
    // False, with the amount label emptied, when the amount cannot be held.
    bool showKingaku();
    // False after the figure was refused: the box keeps the focus.
    bool suryoLeft(QLineEdit* box);
    bool tankaLeft();
    // Refuses the figure of the box, naming the row and field: typed's own
    // refusal when given (no number, past the range), else too large.
    bool refuseFigure(QLineEdit* box, const QString& field, const vb::TypedFigure* typed = nullptr);
    [[nodiscard]] bool CheckGyoEdit();
    void SetGyoEdit();
    void cmdCode_Click();
    void cmdSiki_Click();
    void cmdKubunF_Click();
    void cmdTaniF_Click();
    void cmdOK_Click(int index);

    SekkeiWindows windows_;
    CVrkTanka work_;
    int gyotype_ = 0;
    CVrkTankaGyo blank_;
    // A refused figure's message is up: the focus leaving for it is no
    // leaving.
    bool refusing_ = false;
};
