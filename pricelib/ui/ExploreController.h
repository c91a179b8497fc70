#pragma once

#include "base/core/CCodeHdr.h"
#include "pricelib/core/Interface.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class CVrkKitei;

namespace db {
class Database;
}

// The unit-price explorer without its widgets: which commands show and work,
// the tree it starts with, the list on show (ListData), choosing a unit price,
// positioning on a code and the searches over the list. frmVrkExplore draws it
// and hands it the user's clicks; tests drive it directly.
class ExploreController
{
public:
    // Commands whose visibility or state follows the flags, the mode and the
    // node on show.
    enum Command {
        CmdSel,          // "選択"
        CmdBulkEntry,    // "単価一括入力" button, menu entry and separator
        CmdImportKB,     // "建設物価取込み(&I)"
        CmdMergeS,       // "施工単価併合(&S)"
        CmdMergeT,       // "基礎単価併合(&T)"
        CmdRecalc,       // "施工単価一括再計算(&K)"
        CmdEditMenu,     // "編集(&H)" with the label "編集"
        CmdNew,          // "新規作成" button and menu entries
        CmdModify,       // "修正"
        CmdCopyEdit,     // "複写後修正"
        CmdDelete,       // "削除(&D)"
        CmdSFlag,        // "使用ﾌﾗｸﾞ付与"
        CmdSearchMenu,   // "検索(&S)"
        CmdCodeSearch,   // "コード検索"
        CmdTextSearch,   // "文字検索"
        CmdBunruiSearch, // "分類検索"
        CmdNext,         // "次"
        CmdPrev,         // "前"
        CmdTreeProperty, // the tree menu's "ﾌﾟﾛﾊﾟﾃｨｰ(P)"
        CmdPrintList,    // "一覧表印刷"
        CommandCount
    };
    struct CommandState
    {
        bool visible = true;
        bool enabled = true;
    };

    struct TreeNode
    {
        QString key;
        QString parentKey; // empty for the root
        QString text;
        QString tag;
    };

    // What the last search compared (see rowMatches).
    enum FindTypeValue { FindCode = 0, FindTextWords = 1, FindBunrui = 2 };

    // Inputs, set before Initialise.
    qint32 TanMode = 0;
    qint32 flags = 0;
    qint32 EModeFlag = 0;
    qint32 SFlagDspMode = 0;
    bool PrtMode = false;
    db::Database* db0 = nullptr;
    db::Database* db1 = nullptr;
    db::Database* db3 = nullptr;
    CVrkKitei* kit = nullptr;
    CCodeHdr cdhdr;

    // Entry i is bit i of flags; the recalculation switch (2) only with the
    // edit switch (0).
    std::array<bool, 8> FlagSw{};
    std::array<CommandState, CommandCount> commands{};

    // Key of the node whose list is on show; "" makes the next click reload.
    QString CurKey;
    // Row r of the list is ListData[r - 1]; its column numbers are the grid's,
    // column 2 the code.
    std::vector<QStringList> ListData;
    // 1 basic list, 2 construction list, 3 rows of one construction price.
    int ListKind = 1;
    QString ParentCode;
    // The hidden code box.
    QString CodeBox;

    // The outcome of the window.
    qint32 RtStatus = GCRTVAL_CANCEL;
    TankaObject tanka;
    QString DefaultCode;
    QString DefaultCodeK;
    QString DefaultCodeS;
    QString DefaultCodeC;

    // The search state.
    QString FindText;
    qint32 FindItems = 0;
    qint32 FindType = 0;
    qint32 BunruiKind = 0;
    bool BunruiHead = true;
    QString LastBunrui;

    // Reads counter: how often a list was read from a database.
    int listReads = 0;

    // How a list that cannot be read is reported: the titles of the basic
    // and construction lists' messages, and whether the rows read before the
    // failure stay on show (the explorer shows none).
    struct ListErrors
    {
        QString kisoTitle = QStringLiteral("基礎単価");
        QString sekouTitle = QStringLiteral("基礎単価表示");
        bool keepRead = false;
    };
    ListErrors listErrors;

    void computeFlags();
    // The commands as they stand before any node is clicked.
    void Initialise();
    [[nodiscard]] QList<TreeNode> initialTree() const;
    // The text of a letter node: the letter and its caption.
    [[nodiscard]] QString letterText(QChar letter) const;

    // Fills the list for the node; true when the list on show changed.
    bool NodeClick(const QString& key, const QString& text);
    [[nodiscard]] int ListCnt() const { return int(ListData.size()); }
    [[nodiscard]] QString cell(int row, int col) const;
    // Columns of the grid for the list kind (8 or 10).
    [[nodiscard]] int columnCount() const { return ListKind == 1 ? 8 : 10; }
    [[nodiscard]] static QStringList headings(int listKind);
    [[nodiscard]] static QList<double> widths(int listKind);
    // True when the row is flagged as used and the flags are on show.
    [[nodiscard]] bool showsUsed(int row) const;

    // Fills the lists; false after an error (shown), the list then empty
    // unless listErrors keeps what was read.
    bool FillKisoList(QChar letter);
    bool FillSekouList(QChar letter);
    bool FillGyoList(const QString& parentCode);

    // The codes of the rows the tree's double click adds under a node: every
    // row of a construction letter's list, or the construction rows of one
    // construction unit price.
    [[nodiscard]] QStringList unitNodeTexts(bool letterNode) const;

    // Choosing. nodeKey/nodeText: the selected tree node ("" for none);
    // selectedRows: the rows selected in the grid. Returns what the window
    // does next.
    enum class SelectResult { Nothing, Beep, Chosen };
    SelectResult Select(const QString& nodeKey, const QString& nodeText,
                        const QList<int>& selectedRows, int& currentRow);

    // The first row from 1 whose code contains the code exactly (letter case
    // counts); 0 when none.
    [[nodiscard]] int findCode(const QString& code) const;
    // The row tests of the searches.
    [[nodiscard]] bool rowMatches(int row, qint32 items, const QString& text) const;
    // The first matching row from `from` to `to`, going up the list when
    // backwards; 0 when none.
    [[nodiscard]] int findRow(int from, int to, qint32 items, const QString& text,
                              bool backwards = false) const;

    // Remembers the active row's code for the mode when the window closes.
    void rememberCode(int activeRow);

private:
    void setListError(const QString& message, const QString& title);
    template <typename Record, typename MakeRow>
    bool fillPriceList(int kind, db::Database* database, QChar letter, const QString& title,
                       MakeRow makeRow);
    bool chooseKiso(const QString& code);
    bool chooseSekou(const QString& code);
    [[nodiscard]] const QString& folded(int row, int col) const;
    [[nodiscard]] bool matches(int row, qint32 items, const QString& text,
                               const QString& needle) const;

    // Folded texts of the searched columns, made on the first search of a
    // list and dropped when the list changes.
    mutable std::vector<std::array<QString, 5>> folded_;
};
