#pragma once

#include "base/ui/FormDialog.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/CSeqFile.h"

#include <QList>
#include <QString>

class CGyo;
class CVrkBunrui;
class CVrkKitei;
class Grid;
class HistoryBox;
class MemoBox;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
struct StoredChange;

namespace db {
class Database;
}

namespace Melwick {

namespace editor {
class EnterMovesOn;
}
class frmVrkGyo;

// "ﾌﾟﾛﾊﾟﾃｨｰ(施工単価)": one construction unit price of the library, its header
// above and its rows below. It works on the object in memory and hands it
// back after OK; the explorer stores it. Only 再計算 writes, through the
// engine, and only over the stored unit price the window was opened on.
class frmVrkSekou : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkSekou(QWidget* parent = nullptr);
    ~frmVrkSekou() override;

    // The unit price edited; for a new one an empty object on the
    // construction database. After OK the calculated object.
    CSekou dat;
    // 1 new (a code is generated on load), 0 existing or copy.
    qint32 EditMode = 0;
    // 1 the user may edit, 0 view only.
    qint32 EditFlag = 0;
    QString CodeHdr;
    qint32 CodeKetasu = 0;
    qint32 RecalcFlag = 0;
    // -1: dat is a copy of a stored unit price.
    qint32 FukusyaFlag = 0;
    db::Database* db = nullptr;
    db::Database* db_kt = nullptr;
    db::Database* db_jk = nullptr;
    CVrkKitei* kit = nullptr;
    CVrkBunrui* BunruiTb = nullptr;
    // The unit and remark histories; rewritten and saved on OK only.
    CSeqFile* Tani = nullptr;
    CSeqFile* h_tekiyou = nullptr;
    QString TableDir;
    QString IniFile;
    QString Cini;
    QString Sini;
    QString Fini;
    QString TbPathA;
    QString TbPathC;
    QString FmtPath;
    QString pass0;
    QString pass1;
    QString pass2;
    QString Tinf;
    qint32 SanshoFlag = 0;

    qint32 RtStatus = 0;
    // True once 再計算 has run: it writes to the construction database (the
    // unit price, or those it uses before a refusal) whatever way the window
    // closes afterwards, so the opener must read its list again.
    [[nodiscard]] bool wroteDatabase() const { return wroteDatabase_; }

    void DispData(CSekou& data);
    void GetData(CSekou& target, bool NotGRead = false) const;
    void DispGyo(int row, const CGyo& gyo);

    // The commands, as the buttons run them.
    bool cmdKeisan_Click();
    void cmdSaiKeisan_Click();
    void cmdAdd_Click();
    void cmdSAdd_Click();
    void cmdGedit_Click();
    void cmdDel_Click();
    void cmdMove_Click(int index);
    void cmdSiki_Click();

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return RtStatus; }
    [[nodiscard]] bool queryUnload() override;
    void reject() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool editable() const { return EditFlag == 1 || EditMode == 1; }
    [[nodiscard]] int activeRow() const;
    [[nodiscard]] CVrkKitei& kitRef() const;
    void updateRecalc();
    void addRow(bool misc);
    void prepareRowEditor(frmVrkGyo& editor) const;
    void handHistoriesOn();
    void refreshHistories();
    void generateCode(bool ask);
    void cmdCodeChange_Click();
    void cmdKbn_Click();
    void cmdOK_Click();
    void mnuStanPrt_Click();
    void mnuHimokuView_Click();
    void storePlacement();
    void markChanged() { changed_ = true; }
    // 基準数量 and 日当たり施工量 read as they are left and again before every
    // 計算, 再計算, OK and print, and before a row command that calculates: a
    // figure is formed (基準数量 as the calculation reads it, and 単価 beside
    // it worked out again), what cannot be read or held is refused naming the
    // box, and so is a 基準数量 that is empty or 0 as formed. False after the
    // refusal.
    [[nodiscard]] bool headerFigureLeft(QLineEdit* box);
    [[nodiscard]] bool headerFiguresHold();
    // 単価 worked out again on the 基準数量 taken, when it is another; the
    // refusal of a 単価 that cannot be held, the label left as it was.
    [[nodiscard]] QString unitPriceFollows();
    [[nodiscard]] QString closeQuestion() const;
    // The calculation of the price as the window holds it, without showing
    // it; false after the engine's message.
    [[nodiscard]] bool calculated(CSekou& result) const;
    // A calculated price shown and taken as the one edited.
    void adopt(CSekou&& result);
    // What the window shows of a price's figures, as DispData and DispGyo
    // show them.
    [[nodiscard]] QString baseQuantityText(const CSekou& data) const;
    [[nodiscard]] QString unitPriceText(const CSekou& data) const;
    [[nodiscard]] QString totalText(const CSekou& data) const;
    [[nodiscard]] QString rowQuantityText(const CGyo& gyo) const;
    [[nodiscard]] QString rowPriceText(const CGyo& gyo) const;
    [[nodiscard]] QString rowAmountText(const CGyo& gyo) const;
    // The figures the window shows that it would show otherwise with result
    // (the calculation of what it holds), each as shown and as it would be:
    // those the rows no longer give as the window put them on screen, never
    // one that follows from what the user did since.
    [[nodiscard]] QList<StoredChange> changesShown(const CSekou& result) const;

    // A refusal's message is up: the focus leaving for it is no leaving.
    bool refusing_ = false;
    // The 基準数量 the 単価 shown was worked out on.
    QString unitPriceBase_;
    // The price as DispData last put it on screen, and for each grid row the
    // row of it the grid row shows: a move changes their order without a
    // calculation.
    CSekou displayed_;
    QList<qsizetype> rowsDisplayed_;
    QLineEdit* txtCode = nullptr;
    QPushButton* cmdCodeChange = nullptr;
    QPushButton* cmdKbn = nullptr;
    QLabel* lblKubun = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtKikaku = nullptr;
    QLineEdit* txtSaibetu = nullptr;
    HistoryBox* cboTekiyou = nullptr;
    MemoBox* txtMemo = nullptr;
    QLineEdit* txtAmount = nullptr;
    QLineEdit* txtSekouRyou = nullptr;
    HistoryBox* cboTani = nullptr;
    QLabel* lblTanka = nullptr;
    QLabel* lblTotal = nullptr;
    Grid* grdGyo = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdSAdd = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdMove0 = nullptr;
    QPushButton* cmdMove1 = nullptr;
    QPushButton* cmdSiki = nullptr;
    QPushButton* cmdKeisan = nullptr;
    QPushButton* cmdSaiKeisan = nullptr;
    QPushButton* cmdGedit = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdClose = nullptr;
    QAction* mnuStanPrt = nullptr;
    QAction* mnuHimokuView = nullptr;
    QAction* mnuClose = nullptr;
    editor::EnterMovesOn* enter_ = nullptr;

    // Working copies of the histories the row editor adds to; the opener's
    // lists change only on OK.
    CSeqFile taniWork_;
    CSeqFile tekiyouWork_;
    bool activated_ = false;
    bool codeGenerated_ = false;
    QString codeBeforeGeneration_;
    QString codeAtLoad_;
    // Edits not yet stored. 再計算 stores what the window shows, so it clears
    // the flag and sets recalcStored_: ｷｬﾝｾﾙ then no longer undoes it.
    bool changed_ = false;
    bool recalcStored_ = false;
    bool wroteDatabase_ = false;
    bool loading_ = false;
};

} // namespace Melwick
