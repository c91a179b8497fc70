#pragma once

#include "apps/Ostrel/formatedit/OstrelSub2.h"
#include "apps/Ostrel/formatedit/ScreenScale.h"

#include <QColor>
#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class FormatCanvas;
class FormatEditorSession;
class frmPropertySet;
class QGroupBox;
class QAction;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QToolButton;

// "帳表様式編集": one format's cover (表紙) and unit-price sheet (単価表) on
// A4, one at a time, stretched to the drawing area, with a grid, the paper
// orientation, the eight drawing tools, selection, moving and reshaping with
// the mouse, and the save question on closing. Everything edits the format
// in the session's memory; nothing reaches the file before the user answers
// はい on closing.
class frmOstrel : public QDialog
{
    Q_OBJECT

public:
    explicit frmOstrel(FormatEditorSession& session, QWidget* parent = nullptr);
    ~frmOstrel() override;

    // 0 cover, 1 unit-price sheet.
    [[nodiscard]] int target() const { return target_; }
    [[nodiscard]] int tool() const { return tool_; }
    [[nodiscard]] const ScreenScale& scale() const { return scale_; }
    [[nodiscard]] FormatCanvas* canvas(int target) const { return canvases_[std::size_t(target)]; }
    [[nodiscard]] const OstrelSub2::LayoutOnScreen& screen(int target) const
    {
        return screens_[std::size_t(target)];
    }

    // The colour dialog, replaceable by tests: the colour chosen, or nothing
    // when the dialog was cancelled or failed.
    std::function<std::optional<QColor>(QWidget*, QColor)> chooseColor;

public slots:
    void chooseTool(int tool);
    void setTarget(int target);
    // 1 portrait, 2 landscape.
    void setOrientation(int orientation);
    void setGridShown(bool shown);
    // Clears and draws the layouts again.
    void redisplay();

    // 編集: cut, copy, paste, delete (0 to 3), properties and position.
    void editCommand(int index);
    void properties();
    void arrange();
    // 表示 > 方眼間隔, 設定 > 表名位置設定, フッタ設定, 単価表本体の詳細設定.
    void gridPitch();
    void headerSettings();
    void footerSettings();
    void tableDetail();
    // 設定 > 単価表本体の位置設定: enters or leaves the positioning mode.
    void tablePosition();
    void testPreview();

public:
    [[nodiscard]] bool tableBlockMode() const { return tableBlockMode_; }
    [[nodiscard]] frmPropertySet* propertyDialog() const { return properties_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void buildWindow();
    QMenuBar* buildMenus();
    void fillItemCombos();

    // Resize: the drawing area's size, the scales and every screen value,
    // then (unless the window is opening) both layouts drawn again.
    void doResize();
    // Screen values and drawing of a layout whose scale or grid changed.
    void refresh(int target);
    void redraw(int target, int skipGraph = -1, int skipText = -1);

    void canvasPressed(int target, QPoint point, Qt::MouseButton button);
    void canvasMoved(int target, QPoint point, Qt::MouseButtons buttons,
                     Qt::KeyboardModifiers modifiers);
    void canvasReleased(int target, QPoint point, Qt::MouseButton button);
    void openItemCombo();
    void confirmItemCombo(const QString& text);
    void addFigure(const OstrelSub2::NewFigure& figure);

    void select(const OstrelSub2::Selection& selection);
    // Selects what is drawn at the point of the shown layout, or nothing.
    void selectAt(int target, QPoint point);
    void dropSelection();
    void showHandles();
    void updateEditCommands();

    [[nodiscard]] QList<FmtGraph>& graphs(int target);
    [[nodiscard]] QList<FmtText>& texts(int target);
    [[nodiscard]] QComboBox* comboOf(int target, int tool) const;

    [[nodiscard]] bool queryClose();

    void enterTableMode();
    void leaveTableMode();
    void tableModeReleased();
    void setModeControlsEnabled(bool enabled);
    void showDefaults();
    void releaseSelection(int target, QPoint point);

    void widthChosen(int index);
    void styleChosen(int index);
    void colourClicked();
    void showSwatch();

    FormatEditorSession& session_;
    int target_ = 0;
    int tool_ = OstrelSub2::kArrow;
    bool opening_ = true;
    bool tableBlockMode_ = false;
    ScreenScale scale_;
    std::array<OstrelSub2::LayoutOnScreen, 2> screens_;
    std::array<bool, 2> stale_{true, true};

    // Mouse state.
    bool pressed_ = false;
    bool dragStarted_ = false;
    bool dragged_ = false;
    bool shift_ = false;
    QPoint pressPoint_;
    QPoint previous_;
    int comboTool_ = 0;
    bool comboOpen_ = false;

    QWidget* drawArea_ = nullptr;
    std::array<FormatCanvas*, 2> canvases_{};
    // Item-name and data combos of the cover (0, 1) and the sheet (2, 3).
    std::array<QComboBox*, 4> combos_{};
    QLineEdit* txtName = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdPreview = nullptr;
    QRadioButton* optHyosi = nullptr;
    QRadioButton* optTanka = nullptr;
    QRadioButton* optTate = nullptr;
    QRadioButton* optYoko = nullptr;
    QButtonGroup* tools_ = nullptr;
    QComboBox* cboWidth = nullptr;
    QComboBox* cboStyle = nullptr;
    QPushButton* picColor = nullptr;

    frmPropertySet* properties_ = nullptr;
    // The sheet's figures while its table body stands in as their only one.
    QList<FmtGraph> asideGraphs_;
    QGroupBox* fraTarget = nullptr;
    QGroupBox* fraPaper = nullptr;
    QMenu* mnuFile = nullptr;
    QMenu* mnuView = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuCut = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuPaste = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuProperty = nullptr;
    QAction* mnuArrange = nullptr;
    QAction* mnuGridOff = nullptr;
    QAction* mnuGridOn = nullptr;
    QAction* mnuGridPitch = nullptr;
    QAction* mnuTableDetail = nullptr;
    QAction* mnuTablePosition = nullptr;
};
