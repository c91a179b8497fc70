#pragma once

#include "base/ui/FormDialog.h"
#include "design/ui/SekkeiWindows.h"
#include "pricelib/core/Interface.h"
#include "pricemaint/core/SekouEditSession.h"

#include <array>
#include <functional>
#include <optional>

class CVrkSekkei;
class Grid;
class MemoBox;
class QAction;
class HistoryBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QWidget;

// 施工単価の編集: a construction unit price that the design document holds for
// one side, with its rows, edited on a working copy of the document's unit
// prices. The user walks down into the construction unit prices its rows use
// and back up; only a confirmed close copies the edits into the caller's
// document.
class frmVrkSekou : public FormDialog
{
    Q_OBJECT

public:
    // Opens the unit-price explorer: mode 0 basic, 3 construction unit
    // prices; true when the user picked one into the object.
    using Explore = std::function<bool(int mode, const QString& code, TankaObject& picked)>;

    explicit frmVrkSekou(QWidget* parent = nullptr,
                         SekkeiWindows windows = SekkeiWindows::available());
    ~frmVrkSekou() override;

    // In: 単価設定方法 of the document.
    qint32 TankaSetteihouhou = 0;
    // In: the 1-based index of the price in the side's construction
    // collection.
    qint32 FirstTankaIdx = 0;
    // In: the level at which that price stands (a sheet is level 1).
    qint32 FirstKaisoFukasa = 2;
    // In: the labour surcharge of the sheet row that uses the price.
    QString RWari;
    qint32 RWariHyo = 0;
    // In: the caller's document.
    CVrkSekkei* sekkei = nullptr;
    // Out: 6 when the edits were taken into sekkei, 7 otherwise.
    qint32 Status = 7;
    // The explorer over the document's unit-price folders unless set; the
    // row editor gets it too.
    Explore explore;

    int showModal();

    [[nodiscard]] SekouEditSession& session() { return session_; }
    [[nodiscard]] bool modified() const { return modified_; }

    // The eleven default widths of the visible grid columns.
    [[nodiscard]] static QList<double> defaultWidths();

    QLabel* lblCode = nullptr;
    QLineEdit* txtMeisyo = nullptr;
    QLineEdit* txtKikaku = nullptr;
    HistoryBox* cboTekiyo = nullptr;
    MemoBox* txtMemo = nullptr;
    QLineEdit* txtSaibetu = nullptr;
    QLabel* lblKubun = nullptr;
    QPushButton* cmdKubun = nullptr;
    QLineEdit* txtTani = nullptr;
    QPushButton* cmdTani = nullptr;
    QLineEdit* txtSuryoDay = nullptr;
    QLineEdit* txtKSuryo = nullptr;
    QLabel* lblKTanka = nullptr;
    QLabel* lblKKingaku = nullptr;
    QLabel* lblRWari = nullptr;
    QLabel* lblKaiso = nullptr;
    Grid* ssT = nullptr;
    QWidget* picGuide = nullptr;
    // 行追加, 行編集, 行削除, 上へ, 下へ, 計算式 (hidden), -, 再計算, 単価検索.
    std::array<QPushButton*, 9> cmdTankaGyo{};
    std::array<QPushButton*, 2> cmdJump{};
    QPushButton* cmdClose = nullptr;
    QMenu* mnuEditM = nullptr;
    std::array<QAction*, 9> mnuEditMItem{};
    std::array<QAction*, 2> mnuEditMJump{};
    QAction* mnuFilePrinterSet = nullptr;
    QAction* mnuFilePrint = nullptr;
    QAction* mnuFileClose = nullptr;
    QAction* mniDispHimoku = nullptr;
    QAction* mnuOptColW = nullptr;

    // The commands, as the buttons and menus run them.
    void cmdTankaGyo_Click(int index);
    void cmdJump_Click(int index);
    void mniDispHimoku_Click();
    void mnuFilePrint_Click();
    void mnuOptColW_Click();

protected:
    void formLoad() override;
    bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return Status; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader(QWidget* panel);
    void buildGuide();
    [[nodiscard]] QMenuBar* buildMenus();
    void dispTanka();
    void fillRow(int line, const CGyo& g);
    void activate(int line, int col);
    [[nodiscard]] bool checkHeader();
    // 基準数量 or 日当り施工量 as the box is left and again at every command:
    // three decimals at most, or refused naming the box; 基準数量 neither
    // empty nor 0.
    [[nodiscard]] bool figureLeft(QLineEdit* box);
    // The box left for another control or for a command: its figure read,
    // 単価 following 基準数量, and the window changed.
    bool headerFigureLeft(QLineEdit* box);
    void takeForm();
    // The shown price's figures as the window shows them now, for a store to
    // compare with what it would put in their place.
    [[nodiscard]] SekouEditSession::Figures figuresShown() const;
    void noteShown();
    // The closing store into the caller's document: the shown price
    // recalculated, and what that changes of the figures shown asked about
    // first. False, with nothing stored, after a failure or いいえ.
    [[nodiscard]] bool store();
    // The shown price recalculated on a copy, and what that would replace of
    // the figures shown asked about (action: what the answer lets happen);
    // none after a failure or いいえ.
    [[nodiscard]] std::optional<SekouEditSession::Trial> askedTrial(const QString& action);
    void showUnitPrice();
    void markModified();
    [[nodiscard]] bool explorePrice(int mode, TankaObject& picked);
    // The recalculation of the shown price under the busy pointer; false
    // after its message.
    [[nodiscard]] bool recalcWhole();
    void jumpInto();
    void goBack();

    // The row commands: true when something changed.
    [[nodiscard]] bool addRow();
    [[nodiscard]] bool editRow(int line);
    [[nodiscard]] bool deleteRow(int line, int& next);
    [[nodiscard]] bool moveRow(int line, int step, int& next);
    [[nodiscard]] bool searchRow(int line);

    SekkeiWindows windows_;
    SekouEditSession session_;
    bool modified_ = false;
    bool displaying_ = false;
    // A refusal's message is up: the focus leaving for it is no leaving.
    bool refusing_ = false;
};
