#pragma once

#include "design_ui/SekkeiWindows.h"
#include "design_ui/window/SekkeiMainController.h"
#include "shell/kit/FormDialog.h"

#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QList>

#include <array>
#include <functional>

class CCText;
class CVRKTvw;
class Grid;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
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
class frmVrkSekkeiMain : public FormDialog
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

    // The tree and row pictures by name.
    [[nodiscard]] static QHash<QString, QIcon> treeImages();

protected:
    void formLoad() override;
    bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return state_.RetStatus; }

private:
    void buildMenus();
    void buildPanels();
    QAction* command(QMenu* menu, const QString& text, const char* name,
                     const QKeySequence& key = {});
    // Marks a command as built here: DispNodeState may enable it.
    void build(QAction* action, std::function<void()> handler);
    void buildOpener(QAction* action, SekkeiWindows::Id id, std::function<void()> handler);
    void enableCmd(QAction* action, bool on);
    void enableButton(QPushButton* button, bool on);
    void makeUnavailable(QWidget* widget);

    void applyColWidths();
    void applyCodeDisp(int disp);
    void readLayout();
    void writeLayout();
    void storeCurrentSheet();
    void tvwTree_NodeClick(QTreeWidgetItem* node);
    void tvwTree_Popup(QTreeWidgetItem* node, const QPoint& at);
    void optS_Click(int side);
    void mnuFileSave_Click();
    void mnuFilePrint_Click();
    void mnuFilePrinter_Click();
    void mnuEditF_Open_Click();
    void sideCaptions();
    void refreshTaisyo();
    void fillDocument();

    SekkeiMainController state_;
    SekkeiWindows windows_;
    CVRKTvw* tvw_ = nullptr;
    QTreeWidgetItem* CurNode = nullptr;
    bool flgSideStore = false;
    bool flgDisp = false;
    int SpreadCodeDisp = 0;
    std::array<double, 11> ColWidths{};
    QHash<QAction*, bool> built_;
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
    QLineEdit* txtMeisyo = nullptr;
    QLineEdit* txtKikaku = nullptr;
    QLineEdit* txtTani = nullptr;
    QPushButton* cmdTani = nullptr;
    QLineEdit* txtSuryoDay = nullptr;
    QComboBox* cboTekiyo = nullptr;
    QLineEdit* txtMemo = nullptr;
    QLabel* lblShijoTankaCodeCaption = nullptr;
    QLabel* lblShijoTankaCode = nullptr;
    QLabel* lblRWari = nullptr;
    QLabel* lblGaicyu = nullptr;
    QLabel* lblGyosyaMei = nullptr;
    QComboBox* cboGyosyaMei = nullptr;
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
    QMenu* mnuOpt = nullptr;
    std::array<QAction*, 2> mnuOptTaisyo{};
    std::array<QAction*, 2> mnuOptTankaSet{};
    std::array<QAction*, 2> mnuOptCodeDisp{};
    QMenu* mnuEditM = nullptr;

private:
    std::array<CCText*, 7> texts_{};
};
