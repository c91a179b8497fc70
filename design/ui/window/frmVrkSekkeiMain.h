#pragma once

#include "base/ui/FormDialog.h"
#include "base/ui/SearchTarget.h"
#include "design/ui/SekkeiWindows.h"
#include "design/ui/window/SekkeiMainController.h"
#include "job/core/CVrkSearchString.h"
#include "platform/vb/VbResult.h"

#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QList>

#include <array>
#include <functional>
#include <memory>

class CCText;
class CVRKTvw;
class FigureBoxes;
class CVrkFol;
class Grid;
namespace sekkeifolder {
class SheetAmountCheck;
}
class HistoryBox;
namespace vb {
class TypedFigure;
}
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class MemoBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTreeWidgetItem;
namespace ui {
class KeyedTree;
}

// 設計書作成: the design document of a job as a tree of folders and
// unit-price sheets, with the selected sheet shown for 当初設計 or
// 変更・予算. Edits stay in memory until the save writes the whole job.
class SekkeiPriceWatch;
class frmVrkSekkeiMain : public FormDialog, public SearchTarget
{
    Q_OBJECT

public:
    explicit frmVrkSekkeiMain(QWidget* parent = nullptr,
                              SekkeiWindows windows = SekkeiWindows::available());
    ~frmVrkSekkeiMain() override;

    // Opens the window modally on the job; 6 when a save ran while it was
    // open, else 7 (also when the job could not be read).
    static int FormShow(QWidget* parent, const QString& kojiFol, const QString& kojiHozonmei,
                        const SekkeiWindows& windows = SekkeiWindows::available());

    // Reads the job; false (message shown) when the window must not open.
    [[nodiscard]] bool Open(const QString& kojiFol, const QString& kojiHozonmei);

    [[nodiscard]] SekkeiMainController& state() { return state_; }
    [[nodiscard]] CVRKTvw* treeWrapper() const { return tvw_; }

    // The save sequence behind the busy wrapper; 0 or the failing code.
    int SaveSekkeisyo();
    // Enables or disables the tree and the command strip together.
    void SetCmdEnabled(bool on);

    // The sheet panel.
    void DispTanka(Grid& grid, const CVrkTanka& sheet, int side);
    void GetTankaFromScreen(Grid& grid, CVrkTanka& sheet, int side);
    static void DispTankaGyo(Grid& grid, int gridRow, const CVrkTankaGyo& row);
    [[nodiscard]] static bool GetGyoFromGrid(const Grid& grid, int gridRow, CVrkTankaGyo& row);
    void DispSakuseiKubun(int sakuseikubun);
    void SetSideEnabled(int side);
    void DispNodeState();

    // The folder panel: the folder's sub-folders and sheets with their
    // amounts on the side, and the document's totals of that side.
    void DispFol(Grid& grid, const CVrkFol& folder, int side);

    // The job's unit-price folders changed through the folder dialog: 0, or
    // the dialog's non-zero result when nothing changed.
    int Do_mnuOptTankaFol();

    // One search step with the window's search record: 0 when a hit is
    // shown, -1 when the walk ended without one.
    int SearchString() override;
    [[nodiscard]] CVrkSearchString& searchParam() { return search_; }
    // Where the focus or the last hit is in the shown sheet: 0 nowhere, 1
    // 名称, 2 規格, 3 摘要, 4 the row grid.
    [[nodiscard]] int SearchPos() const { return SearchPos_; }

    // 項目幅初期値: the sheet grid's column widths 1 to 11.
    static constexpr std::array<double, 11> DefaultColWidths = {3, 9, 5, 14.5, 14.5, 6.5,
                                                                6, 7, 9, 14,   20};

    // The build of a new sheet by its 作成区分 (set in target): 0 and target
    // filled, or non-zero when nothing is to be stored.
    int MakeTanka(CVrkTanka& target);

    // The tree and row pictures by name.
    [[nodiscard]] static QHash<QString, QIcon> treeImages();

protected:
    void formLoad() override;
    bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return state_.RetStatus; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildMenus();
    void buildPanels();
    void buildFolderPanel(QWidget* parent);
    QAction* command(QMenu* menu, const QString& text, const char* name,
                     const QKeySequence& key = {});
    // Marks a command as built here: DispNodeState may enable it.
    void build(QAction* action, std::function<void()> handler);
    void buildOpener(QAction* action, SekkeiWindows::Id id, std::function<void()> handler);
    void enableCmd(QAction* action, bool on);
    void enableButton(QPushButton* button, bool on);
    void makeUnavailable(QWidget* widget);

    void applyCodeDisp(int disp);
    void readLayout();
    void writeLayout();
    // A sheet just shown gets the room its 名称 and 規格 need to show whole,
    // as far as the tree can give it down to its default width: the tree
    // cuts its names short and shows them in a tool tip; the boxes cannot.
    void giveNamesTheirRoom();
    void tvwTree_NodeClick(QTreeWidgetItem* node);
    void tvwTree_Popup(QTreeWidgetItem* node, const QPoint& at);
    // Switches the side shown; false, with the side and its option as they
    // were, when the panel of the sheet shown holds a figure its box
    // refuses.
    [[nodiscard]] bool optS_Click(int side);
    void mnuFileSave_Click();
    void mnuFilePrint_Click();
    void mnuFilePrinter_Click();
    void mnuEditT_RWari_Click();
    void mnuEditF_Open_Click();
    void sideCaptions();
    void refreshTaisyo();
    void fillDocument();
    // Names the first figure of the document that its calculation cannot
    // read, and shows its sheet to be mended.
    void nameStoredFault();

    // Folder commands.
    void mnuEditF_KjKbn_Click();
    void mnuEditF_Kosyu_Click();
    void mnuEditF_Rename_Click();
    void mnuEditF_Delete_Click();
    void moveFolder(int step);
    void mnuEditF_AllClose_Click();
    void clearSelection();
    void selectParentAfterChange(const QList<int>& path, int depth);
    void expandAll(QTreeWidgetItem* node);
    void folderChanged();

    // Options.
    void mnuOptTaisyo_Click(int index);
    void mnuOptTankaSet_Click(int index);
    void mnuOptRecalcGetMode_Click();
    void mnuOptTankaEdit_Click();
    void mnuOptColWidth_Click();
    void mnuOptCodeDisp_Click(int index);
    void mnuOptReCalc_Click();

    // Search.
    void mnuSearch_Click(int index);
    void openFindDialog();
    void showSearchHit(const QList<int>& path, int depth, int pos, int row, int col);
    void focusChanged(QWidget* now);

    // Sheet commands.
    void mnuEditT_New_Click();
    void mnuEditT_ReNew_Click();
    void mnuEditT_ReNewJoken_Click();
    void mnuEditT_Copy_Click();
    void mnuEditT_Delete_Click();
    void moveTanka(int step);
    void cmdTanka_Click(int index);
    // The purge of unused unit prices on both sides and the copy of 当初 onto
    // 変更 before a sheet is made; false (message shown) on a failure.
    [[nodiscard]] bool prepareNewTanka();
    // frmVrkSekkeiNew over the folders of the path: the chosen kind, or 0.
    [[nodiscard]] int askSakuseikubun(const QList<int>& path, int depth);
    // Shows a sheet just added to the folder of the path as the selected node.
    void showAddedTanka(const QList<int>& folderPath, int folderDepth, const CVrkTanka& sheet);

    // The other sheet-side commands and the document-wide price commands.
    void mnuEditT_Himoku_Click();
    void mnuEditT_Kaiso_Click();
    void mnuEditT_Gaicyu_Click();
    void mnuOptGou_Click();
    void mnuOptKojiKisoIkkatu_Click();
    void mnuOptGyaku_Click();
    // Stores and recalculates the shown sheet before a view of it; null
    // (message shown) when the recalculation failed or the user declined the
    // question before it (checkSide).
    [[nodiscard]] CVrkTanka* prepareSheetView(const QString& title);
    // Before a command that prices figures of the side again: the question
    // about figures the file held that its rows no longer give
    // (SekkeiMainController::checkSide), under the busy pointer; false when
    // the user declined, or the side cannot be priced for a command of the
    // whole side, and the command is to do nothing.
    [[nodiscard]] bool
    checkSide(int side, const QString& title,
              SekkeiMainController::Priced priced = SekkeiMainController::Priced::Side);
    // The same for the sides a command that makes a sheet prices: 当初, and
    // 変更 where the document has it.
    [[nodiscard]] bool
    checkSheetSides(const QString& title,
                    SekkeiMainController::Priced priced = SekkeiMainController::Priced::Side);
    // After a command that made, re-made or priced the sheet made (a price
    // read again from the unit-price folders, one edited in a view): on each
    // side, every other sheet that uses a job unit price it rewrote is priced
    // again, with the sums above it.
    // Those that showed figures their rows no longer gave are told first
    // (title: the command's): false on いいえ, the job's prices given back
    // for the caller to give back the sheet.
    [[nodiscard]] bool recalcRewritten(const SekkeiPriceWatch& gen, const SekkeiPriceWatch& hen,
                                       const CVrkTanka* made, const QString& title);
    // The purge of the unit prices no sheet of the side uses; a failure is
    // a warning only.
    void purgeUnused(int side);
    // Before a change of the whole side: the screen stored, the commands
    // locked, the unused prices purged and, on 変更, 当初 copied onto the
    // sheets not yet changed. False, with nothing done, when the panel
    // holds a figure its box refuses.
    [[nodiscard]] bool prepareSide();
    // Shows the selected sheet or folder again after a document-wide change.
    void redisplay();

    // Row commands.
    void cmdTankaGyo_Click(int index);
    [[nodiscard]] bool addGyo(int& showRow);
    [[nodiscard]] bool editGyo(int r);
    [[nodiscard]] bool deleteGyo(int r, int& showRow);
    [[nodiscard]] bool moveGyo(int r, int step);
    [[nodiscard]] bool editGyoTanka(int r);
    [[nodiscard]] bool recalcTanka(int& method);
    [[nodiscard]] bool searchGyoTanka(int r);
    // A basic (gyotype 1) or construction (2) unit price picked in the
    // explorer, taken into the side, as a new row; false when none.
    [[nodiscard]] bool pickGyoTanka(int gyotype, CVrkTankaGyo& row);

    // Field editing.
    void setupFieldEditing();
    // The figure boxes of the sheet panel go through FigureBoxes: read where
    // they are left and again, from what they hold, at every store of the
    // panel; a figure refused, or whose amount (the sheet's, a folder's sum
    // or the document's total) cannot be held, is named with its sheet, kept
    // in its box to be mended, and nothing of it is stored.
    void watchFigures();
    // Every figure box the shown sheet has, read again from what it holds;
    // false (refusal shown) when one is refused.
    [[nodiscard]] bool takePanelFigures();
    // The panel read again and stored into the selected sheet on the shown
    // side; false, with nothing stored, when a box is refused. True when no
    // sheet is selected.
    [[nodiscard]] bool storeShownSheet();
    // Why a figure cannot be taken for what it gives: the figure derived
    // from it (derivedField) or the sheet's amount cannot be held, or the
    // amount cannot join the sums beside the sheet. Empty when it can.
    [[nodiscard]] QString amountRefusal(const vb::Result<QString>& derived,
                                        const vb::Result<QString>& amount,
                                        const QString& derivedField);
    // The amounts beside 数量, 基準数量 and 単価 follow from what each box
    // held when the sheet was shown or its figure last taken: a figure read
    // again as it was adds nothing to the sums and derives nothing anew.
    // Only what the user changed is checked against the sums, so that a
    // sheet whose document cannot hold its totals can still be left to
    // mend them elsewhere; the save's recalculation names those totals.
    void settleFigures();
    [[nodiscard]] bool isSettled(const QLineEdit* box, const QString& formed) const;
    // What a figure of 数量, 基準数量 or 単価 gives: the unit price it leads
    // to and the sheet's amount.
    struct Derived
    {
        const QLineEdit* box = nullptr;
        QString formed;
        vb::Result<QString> price = QString();
        vb::Result<QString> amount = QString();
    };
    [[nodiscard]] Derived derive(const QLineEdit* box, const QString& formed) const;
    // The box's refusal derives what its figure gives, and what it derived
    // is shown once the box has taken the figure.
    [[nodiscard]] QString figureRefusal(const QLineEdit* box, const vb::TypedFigure& figure);
    void figureTaken(const QLineEdit* box);
    void setTankaLabel(QLabel* label, const QString& text);
    void lblKKingaku_Change();
    void lblKTanka_Change();
    void lblTanka_Change();
    void markChanged();

    SekkeiMainController state_;
    SekkeiWindows windows_;
    CVRKTvw* tvw_ = nullptr;
    QTreeWidgetItem* CurNode = nullptr;
    bool flgSideStore = false;
    bool flgDisp = false;
    int SpreadCodeDisp = 0;
    std::array<double, 11> ColWidths{};
    QHash<QAction*, bool> built_;
    CVrkSearchString search_;
    int SearchPos_ = 0;
    bool flgSearching = false;
    // Off while several amounts are set together.
    bool flgChain_ = true;
    FigureBoxes* figures_ = nullptr;
    QHash<const QLineEdit*, QString> settled_;
    // What the last figure read derived, for the box that takes it.
    Derived derived_;
    // The last store of the panel was refused.
    bool panelRefused_ = false;
    // The sums beside the shown sheet, for the check of each entry.
    std::unique_ptr<sekkeifolder::SheetAmountCheck> amountCheck_;
    QList<QPushButton*> unavailableButtons_;

public:
    // Controls, named as the system names them; tests drive them.
    ui::KeyedTree* tvwTree = nullptr;
    QSplitter* splitter = nullptr;
    QWidget* picCmd = nullptr;
    QPushButton* cmdFolOpen0 = nullptr; // 全開
    QPushButton* cmdFolOpen1 = nullptr; // 全閉
    std::array<QPushButton*, 6> cmdTanka{};
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdOpt0 = nullptr;
    QFrame* fraS = nullptr;
    std::array<QRadioButton*, 2> optS{};
    QLabel* lblSakuseiKubun = nullptr;

    QWidget* picTankaHyo = nullptr;
    QWidget* picFol = nullptr;
    QLabel* lblFolTitle = nullptr;
    Grid* ssF = nullptr;
    QLabel* lblKingakuFol = nullptr;
    QLabel* lblKingakuCyokko = nullptr;
    QLabel* lblKingakuKyotu = nullptr;
    QLabel* lblKingakuGenba = nullptr;
    QLabel* lblKingakuIppan = nullptr;
    QList<QLabel*> overheadCaptions; // 共通, 現場, 一般 (hidden in the variant)
    QPushButton* cmdFolRecalc = nullptr;
    QLineEdit* txtMeisyo = nullptr;
    QLineEdit* txtKikaku = nullptr;
    QLineEdit* txtTani = nullptr;
    QPushButton* cmdTani = nullptr;
    QLineEdit* txtSuryoDay = nullptr;
    HistoryBox* cboTekiyo = nullptr;
    MemoBox* txtMemo = nullptr;
    QLabel* lblShijoTankaCodeCaption = nullptr;
    QLabel* lblShijoTankaCode = nullptr;
    QLabel* lblRWari = nullptr;
    QLabel* lblGaicyu = nullptr;
    QLabel* lblGyosyaMei = nullptr;
    HistoryBox* cboGyosyaMei = nullptr;
    QLineEdit* txtSuryo = nullptr;
    QLabel* lblTanka = nullptr;
    QLineEdit* txtTanka = nullptr;
    QLabel* lblKingaku = nullptr;
    QLabel* lblKSuryoCaption = nullptr;
    QLineEdit* txtKSuryo = nullptr;
    QLabel* lblKTanka = nullptr;
    QLabel* lblKKingakuCaption = nullptr;
    QLabel* lblKKingaku = nullptr;
    QList<QLabel*> commonCaptions; // 名称, 規格, 摘要, メモ, 単位, 日当り施工量
    Grid* ssT = nullptr;
    QWidget* picGuide = nullptr;
    std::array<QPushButton*, 9> cmdTankaGyo{};

    QMenu* mnuFile = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFilePrinter = nullptr;
    QAction* mnuFilePrint = nullptr;
    QAction* mnuFileClose = nullptr;
    QMenu* mnuEditF = nullptr;
    QAction* mnuEditF_Open = nullptr;
    QAction* mnuEditF_AllOpen = nullptr;
    QAction* mnuEditF_AllClose = nullptr;
    QAction* mnuEditF_KjKbn = nullptr;
    QAction* mnuEditF_Kosyu = nullptr;
    QAction* mnuEditF_Rename = nullptr;
    QAction* mnuEditF_Delete = nullptr;
    QAction* mnuEditF_Prior = nullptr;
    QAction* mnuEditF_Next = nullptr;
    QAction* mnuEditT_New = nullptr;
    QMenu* mnuEditT = nullptr;
    QAction* mnuEditT_ReNew = nullptr;
    QAction* mnuEditT_ReNewJoken = nullptr;
    QAction* mnuEditT_Copy = nullptr;
    QAction* mnuEditT_Delete = nullptr;
    QAction* mnuEditT_RWari = nullptr;
    QAction* mnuEditT_Gaicyu = nullptr;
    QAction* mnuEditT_Himoku = nullptr;
    QAction* mnuEditT_Kaiso = nullptr;
    QAction* mnuEditT_Prior = nullptr;
    QAction* mnuEditT_Next = nullptr;
    QMenu* mnuSearch = nullptr;
    std::array<QAction*, 3> mnuSearchItem{};
    QMenu* mnuOpt = nullptr;
    QAction* mnuOptRecalcGetMode = nullptr;
    QAction* mnuOptReCalc = nullptr;
    QAction* mnuOptTankaEdit = nullptr;
    QAction* mnuOptTankaFol = nullptr;
    QAction* mnuOptColWidth = nullptr;
    QAction* mnuOptKojiKisoIkkatu = nullptr;
    QAction* mnuOptGou = nullptr;
    QAction* mnuOptGyaku = nullptr;
    std::array<QAction*, 2> mnuOptTaisyo{};
    std::array<QAction*, 2> mnuOptTankaSet{};
    std::array<QAction*, 2> mnuOptCodeDisp{};
    QMenu* mnuEditM = nullptr;
    std::array<QAction*, 9> mnuEditMItem{};

private:
    std::array<CCText*, 7> texts_{};
};
