/*
 * Declares the main window as a set of publicly reachable widgets around a controller the window
 * owns. Buttons that belong together sit in arrays, and their slots take an index, so one handler
 * can serve a whole group. The slots are public too and can be called without a click. Building,
 * drawing and closing stay private or protected, next to a few flags held by the window itself.
 */
#pragma once

#include "apps/Quillet/app/JktMainController.h"

#include <QMainWindow>

#include <array>

class CCText;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class HistoryBox;
struct QuilletContext;

// 条件単価編集: the work classification as four linked lists, the tables of
// the selected class and every command on them. Closing it ends the program
// after storing the search histories and the placement.
class frmJktMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmJktMain(QuilletContext& context, QWidget* parent = nullptr);
    ~frmJktMain() override;

    // Returns the window's own member by reference, so the result must not be kept beyond the
    // window's life.
    [[nodiscard]] JktMainController& controller() { return controller_; }

    // Makes level index + 1 current (-1 none) and colours the lists.
    void ChangeCurrentKB(int index);

    // The empty braces start each pointer as null, so no element may be used before its widget has
    // been created.
    std::array<QListWidget*, 4> lstBunrui{};
    std::array<QLabel*, 4> lbl{};
    std::array<QListWidget*, 2> lstJKT{};
    std::array<QPushButton*, 8> cmd{};
    std::array<QPushButton*, 2> cmdMoveH{};
    std::array<QPushButton*, 3> cmdKB{};
    QPushButton* cmdHS = nullptr;
    HistoryBox* cboMojiKB = nullptr;
    std::array<QPushButton*, 3> cmdMojiSearchKB{};
    HistoryBox* cboMojiH = nullptr;
    std::array<QPushButton*, 3> cmdMojiSearchH{};
    QLineEdit* txtTaiouCode = nullptr;
    QPushButton* cmdCodeSearch = nullptr;
    QPushButton* cmdClose = nullptr;

    QMenu* mnuFile = nullptr;
    QMenu* mnuKB = nullptr;
    QMenu* mnuOption = nullptr;
    std::array<QAction*, 2> mnuEditKBMove{};
    QAction* mnuUnten = nullptr;
    QAction* mnuSonryo = nullptr;
    QAction* mnuWarimasi = nullptr;
    QAction* mnuTankaMei = nullptr;
    QAction* mnuMergeJkt = nullptr;
    QAction* mnuMergeUnten = nullptr;
    QAction* mnuMergeSonryo = nullptr;

public slots:
    void cmd_Click(int index);
    void cmdKB_Click(int index);
    void cmdMoveH_Click(int index);
    void cmdHS_Click();
    void cmdMojiSearchKB_Click(int index);
    void cmdMojiSearchH_Click(int index);
    void cmdCodeSearch_Click();
    void mnuWarimasi_Click();
    void mnuTankaMei_Click();
    void mnuMergeJkt_Click();
    // Kind 1 operating-cost tables, 2 machine-loss records.
    void mnuMergeUntenSonryo_Click(int kind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    QWidget* buildClassificationPanel();
    QWidget* buildTablePanel();
    void render();
    void refillSearchBoxes();
    void popupTableMenu(int list, const QPoint& globalPos);
    void saveEnd();
    // Writes the placement to MAINWindowSize.
    void saveEndPlacement();
    // The caller's four strings are passed by reference to be filled in; test the returned bool
    // before using them.
    [[nodiscard]] bool pickCopyClass(std::array<QString, 4>& path);

    // Held by reference, so the context must outlive the window. Members are initialised in
    // declaration order, which binds this one before controller_ is constructed.
    QuilletContext& context_;
    JktMainController controller_;
    bool rendering_ = false;
    bool horizontalScroll_ = false;
    bool ended_ = false;
    CCText* codeHook_ = nullptr;
};
