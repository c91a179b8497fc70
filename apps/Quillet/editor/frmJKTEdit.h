#pragma once

#include "apps/Quillet/editor/JktEditController.h"

#include <QDialog>
#include <QRect>

#include <array>
#include <functional>

class CCText;
class Grid;
class QGridLayout;
class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTabWidget;
struct QuilletContext;

// 条件単価: one conditional unit-price table with its header fields, the
// price-row grid (単価表) and the variable grid (変数設定表). Nothing is
// written until the user closes the window and agrees to save.
class frmJKTEdit : public QDialog
{
    Q_OBJECT

public:
    // mode 1 new (conditions given), 2 copy of kno, 3 kno itself. 0 saved,
    // -1 closed without saving (or no such table), else the error number of
    // a failed opening; kno becomes the stored table's number.
    static qint32 FormShow(QWidget* parent, const QuilletWindows::JktEditRequest& request,
                           qint32* storedKno = nullptr);

    explicit frmJKTEdit(QWidget* parent = nullptr);
    ~frmJKTEdit() override;

    // Opens on the request: 0 when the window may be shown.
    [[nodiscard]] qint32 open(const QuilletWindows::JktEditRequest& request);

    [[nodiscard]] JktEditController& controller() { return controller_; }

    // Header fields.
    QLineEdit* txtTaiouCode = nullptr;
    QLineEdit* txtMeisyo = nullptr;
    QLineEdit* txtKikaku = nullptr;
    QLineEdit* txtTekiyo = nullptr;
    QLineEdit* txtKSuryo = nullptr;
    QLineEdit* txtTani = nullptr;
    QPushButton* cmdTani = nullptr;
    QLabel* lblJokenSelNo = nullptr;
    QLabel* lblJokenTitle = nullptr;
    QPushButton* cmdKohoJoken = nullptr;

    QTabWidget* tabH = nullptr;
    Grid* ssT = nullptr;
    Grid* ssH = nullptr;
    // 追加, 挿入, 修正, 削除, ↑, ↓, ﾃｽﾄ実行, 単価編集 of each grid.
    std::array<QPushButton*, 8> cmdT{};
    std::array<QPushButton*, 8> cmdH{};
    QPushButton* cmdClose = nullptr;
    QAction* mnuClose = nullptr;
    QAction* mnuUnten = nullptr;
    QAction* mnuSonryo = nullptr;
    QAction* mnuWidths = nullptr;

    // The number 基準数量 holds (what was typed, not what it shows).
    [[nodiscard]] double kSuryo() const;

    void cmdT_Click(int index);
    void cmdH_Click(int index);
    void cmdKohoJoken_Click();
    void cmdTani_Click();
    // 閉じる and the menu's 閉じる.
    void cmdClose_Click();
    void defaultWidths();
    // ｵﾌﾟｼｮﾝ: 基本運転単価表 and 損料算定表.
    void mnuUnten_Click();
    void mnuSonryo_Click();
    // An edit of a cell by the user, a double-click on one.
    void tankaChanged(int col, int row);
    void tankaDoubleClicked(int col, int row);

    // The stored number of the table after a save.
    [[nodiscard]] qint32 storedKno() const { return controller_.table.kno; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader(QWidget* parent, QGridLayout* grid);
    // 基準数量 left for another control or for a command: formed, or
    // refused naming it (false).
    bool leaveKSuryo();
    QWidget* buildStrip(QWidget* parent, std::array<QPushButton*, 8>& buttons, bool tanka);
    void loadWindow();
    // A figure stored as none can be read or held (基準数量 still shown as
    // stored, a variable's), named with the table once the window shows.
    void nameStoredFigure();
    // The variable tab, with variable k's first row active.
    void showVariable(qint32 k);
    void setupFormulaColumns();
    void fillTanka();
    void drawTankaRow(qint32 r);
    void fillHensu();
    void collectRow(qint32 r);
    void collectGrid();
    void activateRowCell(qint32 r);
    void swapTanka(qint32 r, qint32 other);
    void swapHensu(qint32 k, qint32 other, int col);
    // 削除, ↑, ↓ and 単価編集 of either grid on item `at` of `count`; false
    // for any other command.
    bool commonCommand(int index, qint32 at, qint32 count,
                       const std::function<void(qint32, qint32)>& swap,
                       const std::function<void()>& remove);
    // ﾃｽﾄ実行 of either grid: the checks, then the test run on the table.
    void testRun();
    void storeLayout();
    // The columns sized to what the grids hold, on the default widths.
    void openingWidths();
    void imeOffInFormulas();
    [[nodiscard]] qint32 formulaColumns() const;

    JktEditController controller_;
    // The program's state from the request; none when opened on its own.
    QuilletContext* context_ = nullptr;
    std::array<CCText*, 6> hooks_{};
    QString kSuryoRaw_;
    // A refusal of 基準数量 is showing: the focus its message takes is no
    // second leave.
    bool refusingKSuryo_ = false;
    bool closing_ = false;
    bool stored_ = false;
};
