#pragma once

#include "base/ui/FormDialog.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiHyoInp.h"
#include "design/core/SekkeiHyoStore.h"
#include "design/ui/SekkeiWindows.h"
#include "overhead/core/CVrkKeihi.h"
#include "platform/vb/TypedFigure.h"

#include <QPersistentModelIndex>
#include <QRect>

#include <array>
#include <memory>

class Grid;
class HyoGridRows;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

// 設計書作成（表入力）: the whole design document as one grid of folder rows
// (工事区分, 工種, 種別) and sheet rows (数量 × 単価 = 金額). It reads and
// rewrites the folder and sheet tables itself and, when it saves, sets the
// job's price and tax from its own totals.
class frmVrkSekkeiHyoInp : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkSekkeiHyoInp(QWidget* parent = nullptr, SekkeiWindows windows = {});
    ~frmVrkSekkeiHyoInp() override;

    // 6 when at least one save succeeded, 7 otherwise (also when the
    // document could not be opened or was refused).
    static int FormShow(QWidget* parent, const QString& pFol, const QString& pHozonmei,
                        SekkeiWindows windows);

    // Reads the job and its document; false (after any message) when the
    // window must not be shown.
    [[nodiscard]] bool Open(const QString& pFol, const QString& pHozonmei);

    [[nodiscard]] bool isChanged() const { return changed_; }
    [[nodiscard]] bool isSaved() const { return saved_; }
    [[nodiscard]] int shownSide() const { return side_; }
    [[nodiscard]] int sekkeitaisyo() const { return taisyo_; }
    // The grid as a table of row texts.
    [[nodiscard]] SekkeiHyoInp::Table table() const;

    // ﾃﾞｰﾀ保存.
    void mnuHozon_Click();
    // 再計算: the totals of every cell as shown, the one being edited
    // included.
    void cmdKeisanDisp_Click();
    void SetRowColor();
    void DispKingaku();

    Grid* ss = nullptr;
    QLabel* lblTyokuKin = nullptr;
    QLabel* lblKojiKin = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdIns = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdDown = nullptr;
    QPushButton* cmdUp = nullptr;
    QPushButton* cmdKjKbn = nullptr;
    QPushButton* cmdKosyuYogo = nullptr;
    QPushButton* cmdTani = nullptr;
    QPushButton* cmdSijoTan = nullptr;
    QPushButton* cmdPrt = nullptr;
    QPushButton* cmdKeisanDisp = nullptr;
    QPushButton* cmdKeihiKeisan = nullptr;
    QPushButton* cmdKinUdt = nullptr;
    std::array<QRadioButton*, 2> optS{};
    QAction* mnuPrt = nullptr;
    QAction* mnuPrtHyosi = nullptr;
    QAction* mnuHozon = nullptr;
    QAction* mnuClose = nullptr;
    QAction* mnuAdd = nullptr;
    QAction* mnuIns = nullptr;
    QAction* mnuDel = nullptr;
    QAction* mnuUp = nullptr;
    QAction* mnuDown = nullptr;
    QAction* mnuKjKbn = nullptr;
    QAction* mnuKosyuYogo = nullptr;
    QAction* mnuTani = nullptr;
    QAction* mnuSijoTan = nullptr;
    QAction* mnuKeisanDisp = nullptr;
    std::array<QAction*, 2> mnuSekkeiItem{};
    QAction* mnuSyokiHaba = nullptr;
    QMenu* mnuEdit = nullptr;

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return saved_ ? 6 : 7; }
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildWindow();
    void buildMenus();
    QPushButton* button(const QString& text, const char* name);
    void connectCommand(QPushButton* b, QAction* a, void (frmVrkSekkeiHyoInp::*handler)());
    // A command that works on the rows: the cell confirmed last is taken
    // first (Enter leaves the cursor on it), and a figure it refuses stops
    // the command.
    void connectRowCommand(QPushButton* b, QAction* a, void (frmVrkSekkeiHyoInp::*handler)());
    void offerWindow(QPushButton* b, QAction* a, SekkeiWindows::Id id);

    void DispHyo();
    void setRow(int row, const SekkeiHyoInp::Row& data);
    [[nodiscard]] SekkeiHyoInp::Row rowAt(int row) const;
    void setTable(const SekkeiHyoInp::Table& rows);
    void applyRowLook(int row);
    void markChanged();
    [[nodiscard]] bool isLevelRow(int row) const;
    [[nodiscard]] bool save();
    void WriteKojiKakaku();

    void ss_LeaveCell(int col, int row, bool* cancel);
    // The rules of leaving a cell; false, after the message, when the cell
    // is refused. goCol is the column of the row to mend: the cell left, or
    // a figure beside it that its rule needs.
    [[nodiscard]] bool leaveRules(int col, int row, int& goCol);
    [[nodiscard]] bool leaveLevelCell(int col, int row);
    [[nodiscard]] bool leaveFigureCell(int col, int row, int& goCol);
    // The cell shows again what it held when its edit began; unedited, it
    // shows `unedited`.
    void restoreEdited(int col, int row, const QString& unedited);
    // Takes every cell as shown: an edit still open is ended and the rules
    // of the cell edited last run as if it were left. False, with the cell
    // to mend active, when they refuse it.
    [[nodiscard]] bool takeEntries();
    // Reads every figure of every sheet row again, both sides, as it was
    // read where its cell was left; false, naming the first that cannot be
    // taken under title, with the keyboard in its cell (the side not shown
    // shown for it first, where the document shows both).
    [[nodiscard]] bool figuresRead(const QString& title);
    // Why a figure of the sheet row cannot be taken (数量, 単価, 金額 of one
    // side: columns 6, 8, 9 or 11, 12, 13), and its column; an empty message
    // when all can.
    struct FigureFault
    {
        int col = 0;
        QString message;
    };
    [[nodiscard]] FigureFault figureFault(int row, const QString& meisyo,
                                          const std::array<vb::TypedFigure, 3>& figures,
                                          bool hiddenSide) const;
    // The first figure of the sheet rows, in grid order and the side shown
    // first, that cannot be taken; its row into row.
    [[nodiscard]] FigureFault firstFigureFault(int& row);
    // False, with the message shown under title, when the grid's totals
    // cannot be given: a faulty structure, a total that cannot be held, or a
    // 工事費 (工事価格 with its tax) that cannot; the keyboard is then in the
    // cell to mend.
    [[nodiscard]] bool totalsHeld(const QString& title);
    // Names a total that cannot be held (withKojihi: 工事費 too) and the
    // 金額 that takes it past what it holds, with the keyboard in that cell;
    // where no 金額 is found to take it, the total alone.
    void refuseUnheld(const QString& title, bool withKojihi);
    // 工事価格 of the grid, its tax and 工事費 into the title; false, with
    // the title as it was, when one cannot be held.
    [[nodiscard]] bool jobPrice(CVrkKojiTitle& title) const;
    void cmdAdd_Click();
    void cmdIns_Click();
    void cmdDel_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void moveRow(int delta);
    void cmdKjKbn_Click();
    void cmdKosyuYogo_Click();
    void cmdTani_Click();
    void cmdSijoTan_Click();
    // Shows the side; false, with the side and its option as they were, when
    // a cell being typed is refused.
    [[nodiscard]] bool optS_Click(int side);
    void mnuSekkeiItem_Click(int item);
    void mnuSyokiHaba_Click();
    void cmdKeihiKeisan_Click();
    void cmdKinUdt_Click();
    void adoptKeihi();
    void cmdPrt_Click();
    void mnuPrtHyosi_Click();
    [[nodiscard]] bool findFixedRows(std::array<int, 3>& rows) const;
    // 計算, 金額修正 and 表紙印刷: every cell taken and read again, and the
    // totals and the job's 工事費 held.
    [[nodiscard]] bool readyToUse(const QString& title);
    void readLayout();
    void writeLayout();

    SekkeiWindows windows_;
    QString kojiFol_;
    QString hozonmei_;
    std::unique_ptr<SekkeiHyoStore> store_;
    HyoGridRows* rows_ = nullptr;
    CVrkSekkei sekkei_;
    CVrkKeihi keihi_;
    int taisyo_ = 0;
    int side_ = 0;
    bool changed_ = false;
    bool saved_ = false;
    bool loading_ = false;
    QRect normalRect_;
    // The cell the user changed last whose leave rules have not run yet:
    // Enter ends an edit and leaves the cursor on the cell.
    QPersistentModelIndex pending_;
    // The cell being edited and what it held when the edit began.
    struct EditStart
    {
        int col = 0;
        int row = 0;
        QString text;
        // The totals were held then.
        bool held = true;
    } editStart_;
    // Why the last totals could not be held; empty when they were, or when
    // the structure is faulty.
    QString unheld_;
};
