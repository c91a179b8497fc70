#pragma once

#include "pricelib/core/CVrkBunrui.h"
#include "pricelib/ui/ExploreController.h"
#include "pricelib/ui/LibraryEditors.h"

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class CSeqFile;
class Grid;
class frmVrkExploreMg;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTreeWidgetItem;
class QWidget;

namespace ui {
class KeyedTree;
}

// What the search dialog hands back: the search kind (0 code, 1 text), the
// words, the target (1 basic, 2 construction unit prices), the ticked fields
// (名称 2, 規格 3, 摘要 4, summed) and the caption of the target label.
struct ExploreSearchRequest
{
    qint32 SerchType = 0;
    QString Word;
    qint32 Taisho = 1;
    qint32 koumoku = 0;
    QString lblTaishou;
};

// What the classification dialog hands back.
struct ExploreBunruiRequest
{
    qint32 BunruiKind = 0;
    QString Kubun;
    bool BunruiHead = true;
};

// The unit-price explorer ("単価ｴｸｽﾌﾟﾛｰﾗ"): the tree of unit-price groups,
// the list of the group chosen, choosing a unit price and searching.
class frmVrkExplore : public QDialog
{
    Q_OBJECT

public:
    // The search dialog and the classification dialog are separate windows;
    // until they are installed their commands stay unavailable.
    using SearchDialog = std::function<ExploreSearchRequest(QWidget*, const ExploreSearchRequest&,
                                                            qint32 TanMode)>;
    using BunruiDialog =
        std::function<std::optional<ExploreBunruiRequest>(QWidget*, const ExploreBunruiRequest&,
                                                          qint32 dispFlags)>;
    static SearchDialog setSearchDialog(SearchDialog dialog);
    static BunruiDialog setBunruiDialog(BunruiDialog dialog);
    // The library's editors the commands open; tests install stand-ins.
    // Empty functions put the editors back.
    using KisotanEditor = std::function<Melwick::KisotanEditResult(
        QWidget*, const Melwick::EditorHandOver&, const Melwick::EditorOpening&, const CKisotan&)>;
    using SekouEditor = std::function<Melwick::SekouEditResult(
        QWidget*, const Melwick::EditorHandOver&, const Melwick::EditorOpening&, const CSekou&)>;
    static KisotanEditor setKisotanEditor(KisotanEditor editor);
    static SekouEditor setSekouEditor(SekouEditor editor);

    explicit frmVrkExplore(QWidget* parent = nullptr);
    ~frmVrkExplore() override;

    // Members set before the window is shown.
    ExploreController controller;
    bool Cancel = true;
    QString PropertyName;
    QString DefaultCodeArg;
    qint32 sTandep = 10;
    qint32 SanshoFlag = 0;
    qint32 kCodeKetasu = 7;
    qint32 sCodeKetasu = 7;
    QString Tinf;
    QString TbPathC;
    QString pass0;
    // What the editors and the other windows the commands open need: the
    // basic database's file, the ini files, the table folders, the format
    // folder, the construction password and the price-book import database.
    QString Fname0;
    QString IniFile;
    QString Sini;
    QString CIni;
    QString Fini;
    QString TbPathA;
    QString FmtPath;
    QString pass1;
    QString KbImpTb;
    QString KbTaniTb;
    QString KbDaiTb;
    // The password of Bunrui.tb, and its trees for the classification search
    // (read by the caller; empty when none was given).
    QString pass2;
    CVrkBunrui BunruiTb;
    // Placement in twips: state 0 normal, 2 maximised.
    qint32 winState = 0;
    QRect winRect;

    // Builds the commands, tree and list; run before showing.
    void Initialise();
    // The placement when the window closes, in twips; for a maximised window,
    // the place it returns to.
    [[nodiscard]] QRect placementTwips() const;
    [[nodiscard]] qint32 placementState() const;
    // Remembers the active row's code and the used-flag display (unloading).
    void Unload();

    // The operations the commands run.
    void NodeClick(QTreeWidgetItem* node);
    void AddUnitNodes(QTreeWidgetItem* node);
    void Select();
    void CodeSearch();
    void SearchDialogRun(int index);
    void SearchNext(int index);
    void SearchBunrui();
    void SetUsageFlags();
    void setUsedFlagDisplay(bool on);

    // The editing commands.
    void OpenUnitPrice();
    void OpenFromTree();
    void NewUnitPrice();
    void CopyUnitPrice();
    void DeleteUnitPrice();
    void BulkPriceEntry();
    void BulkRecalc();
    // 0 basic (基礎単価併合), 3 construction (施工単価併合).
    void MergeUnitPrices(qint32 TanMode);
    void ImportPriceBook();
    void PrintList();
    void EditKiso(const QString& code);
    void EditSekou(const QString& code);
    void NewKiso(const QString& letter);
    void NewSekou(const QString& letter);
    [[nodiscard]] bool copyMode() const { return CopyMode; }

    // The list rows of a grid from a controller's list; the merge window
    // shows its lists the same way.
    static void fillGridFrom(Grid& grid, const ExploreController& controller);

    [[nodiscard]] ui::KeyedTree* tree() const { return tree_; }
    [[nodiscard]] Grid* grid() const { return grid_; }
    [[nodiscard]] QLineEdit* codeBox() const { return codeBox_; }
    [[nodiscard]] QPushButton* button(const QString& objectName) const;
    [[nodiscard]] QAction* action(const QString& objectName) const;
    [[nodiscard]] QMenuBar* menuBar() const { return menuBar_; }
    [[nodiscard]] int splitterTwips() const { return splitter_; }
    void setSplitterTwips(int twips);

    // The explorer's pictures by name.
    [[nodiscard]] static QHash<QString, QIcon> pictures();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void buildTree();
    void fillGrid();
    void applyCommands();
    void selectGridRow(int row);
    void selectFirstRow();
    void closeExplorer();
    void layoutControls();
    // The width that shows a whole construction list beside the tree.
    [[nodiscard]] int openingWidthTwips();
    void treeMenu(QTreeWidgetItem* node, const QPoint& globalPos);
    void gridMenu(const QPoint& globalPos);
    void onDoubleClickRow();
    void onExpanded(QTreeWidgetItem* node);
    void onCollapsed(QTreeWidgetItem* node);
    [[nodiscard]] bool searchTargetClick(const QString& key, bool construction);
    void notFoundAfterSearch();
    [[nodiscard]] Melwick::EditorHandOver editorHandOver(const QString& caption);
    [[nodiscard]] QString activeCode();
    void rebuildSekouBranch();
    void showCode(const QString& code);

    ui::KeyedTree* tree_ = nullptr;
    Grid* grid_ = nullptr;
    QLineEdit* codeBox_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QWidget* client_ = nullptr;
    QWidget* topPanel_ = nullptr;
    QWidget* selPanel_ = nullptr;
    QWidget* printPanel_ = nullptr;
    QFrame* splitterImage_ = nullptr;
    QFrame* splitterBar_ = nullptr;
    QLabel* editLabel_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* searchMenu_ = nullptr;
    QAction* useOn_ = nullptr;
    QAction* useOff_ = nullptr;
    QAction* bulkSeparator_ = nullptr;
    QAction* treeNew_ = nullptr;
    QAction* treeProperty_ = nullptr;
    QAction* gridDelete_ = nullptr;
    QAction* gridProperty_ = nullptr;
    QList<QAction*> fileSeparators_;
    std::array<QList<QObject*>, ExploreController::CommandCount> controls_;
    QHash<QString, QPushButton*> buttons_;
    QHash<QString, QAction*> actions_;
    int splitter_ = 3000;
    int nodeSeq_ = 0;
    bool activated_ = false;
    bool escCloses_ = false;
    bool dragging_ = false;
    bool CopyMode = false;
    // The unit and remark histories the editors read and extend.
    std::unique_ptr<CSeqFile> TaniTb;
    std::unique_ptr<CSeqFile> TekiTb;
    // The merge window lives as long as the explorer.
    std::unique_ptr<frmVrkExploreMg> merge_;
};
