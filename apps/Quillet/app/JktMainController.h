#pragma once

#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JKTKosyuList.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

// What the main window of the table editor program decides: the four
// classification levels and the two table lists as data, the current level,
// the search positions, the focused table list and every command with its
// preconditions and messages. The window only shows this state and passes
// the user's actions on; tests drive it without widgets.
class QWidget;
struct QuilletContext;

class JktMainController
{
public:
    // The classification name dialog's request and answer.
    struct NameRequest
    {
        int exetype = 0; // 0 new, 1 rename
        int level = 1;   // 1 大分類 … 4 細分類
        QString d, t, s; // parent names
        QStringList siblings;
        QString meisyo; // in: initial name; out: accepted name
    };
    using NameDialog = std::function<bool(NameRequest&)>;

    JktMainController();

    // Hooks the window (or a test) sets.
    NameDialog nameDialog;
    std::function<void()> beep;
    std::function<void()> changed; // the state changed; the window refreshes
    // The classification picker of 複写後修正: opens at the path and leaves the
    // chosen one in it; false when cancelled.
    std::function<bool(std::array<QString, 4>& path)> classPicker;
    // The window the editors open over (none in tests).
    QWidget* parentWindow = nullptr;
    // Handed to the table editor for its Options menu.
    QuilletContext* context = nullptr;

    [[nodiscard]] QString jkdPath() const;

    // Level lists (index 0-3) and their selection (-1 none).
    std::array<QList<JKTKosyuList::BunruiEntry>, 4> levels;
    std::array<int, 4> levelSel{-1, -1, -1, -1};
    // Table lists: 0 conditional tables, 1 numeric formula tables.
    std::array<QList<JKTEditCom::JktListRec>, 2> tables;
    std::array<int, 2> tableSel{-1, -1};

    int currentLevel = 0; // 1-4, 0 none
    qint32 kbSearchOrder = -1;
    qint32 kbSearchLevel = -1;
    qint32 tableSearchKno = -1;
    qint32 tableSearchKind = -1; // 1 tables, 2 numeric formula tables
    int focusedTable = -1;       // 0, 1, or -1 none
    bool tablesLoadedOnMouseDown = false;

    [[nodiscard]] static QString tableText(int list, const JKTEditCom::JktListRec& rec);

    // Start: the 大分類 list filled, everything else empty.
    void load();

    // Classification lists.
    void mouseDownLevel(int index);
    void clickLevel(int index, int row);
    // The four texts of the selected entries down to the current level.
    [[nodiscard]] std::array<QString, 4> classPath() const;
    // Fills the lists along a path and selects it down to level index.
    void selectPath(const std::array<QString, 4>& path, int index);

    // Classification commands (titles as their menu items).
    void kbNew();
    void kbRename();
    void kbDelete();
    void kbMove(bool up);

    // Table lists.
    void focusTable(int list);
    void clickTable(int list, int row);
    // The precondition of a table command: button 0-7. Empty when it may run.
    [[nodiscard]] bool checkTableCommand(int button);
    // Whether the window of a table command is part of the program.
    [[nodiscard]] static bool tableCommandAvailable(int button);
    // cmd(0)-cmd(7): 新規作成, 修正, 複写後修正 and 削除 of either list.
    void tableCommand(int button);
    void deleteTable(int list);
    void moveTable(bool up);

    // Searches: direction 0 検索 (from the start), 1 次, 2 前.
    void searchKB(const QString& text, int direction);
    void searchTable(const QString& text, int direction);
    void searchCode(const QString& code);

    // After a merge: everything refilled from level 0, both table lists cleared.
    void reloadAll();

private:
    void fillLevel(int index);
    void clearBelow(int index);
    void fillTables();
    void clearTables();
    void setCurrent(int level);
    [[nodiscard]] bool selectTableByKno(int list, qint32 kno);
    void selectHit(const JKTKosyuList::SearchHit& hit, int list);
    void refillTables(int list);
    [[nodiscard]] qint32 nextTreeNo(int list, const std::array<QString, 4>& path,
                                    const QString& title, qint32& number);
    void notify();
    void ring();
};
