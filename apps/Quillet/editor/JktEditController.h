#pragma once

#include "apps/Quillet/app/QuilletWindows.h"
#include "apps/Quillet/editor/JktEditRules.h"
#include "conditional/core/ClsJKT.h"

#include <QString>

#include <array>
#include <functional>

// What the table editor window decides about its one table: opening in its
// three modes, the changed flag, the checks, the name and specification
// test, the save and the close procedure. The window hands in what its
// fields and grids show through the hooks; tests drive it without widgets.
class JktEditController
{
public:
    struct Header
    {
        QString taioucode;
        QString meisyo;
        QString kikaku;
        QString tekiyo;
        QString tani;
        double ksuryo = 0;
        // 基準数量 as its box holds it, which the checks read.
        QString ksuryoText;
    };

    // The window's fields and grids.
    std::function<Header()> readHeader;
    // Takes every grid row's editable cells into its price row.
    std::function<void()> collectGrid;
    // The text of a price-row grid cell and the grid's last column.
    std::function<QString(qint32 row, qint32 col)> cellText;
    std::function<qint32()> lastCol;
    // Puts the focus where a refusal points.
    std::function<void(const JktEdit::Refusal&)> showRefusal;

    ClsJKT table;
    int mode = 3; // 1 新規作成, 2 複写後修正, 3 修正
    QString dbName;
    bool changed = false;
    bool loading = false;
    qint32 result = -1;
    // Where the variable editor looks for numeric formula tables.
    std::array<QString, 4> suhyoBunrui;

    // Opening: 0 when the window may be shown, else what FormShow returns
    // without showing it (the message shown already).
    [[nodiscard]] qint32 open(const QuilletWindows::JktEditRequest& request);

    // A change by the user (ignored while loading).
    void touch();

    // The checks before a test run or a save; false after the message.
    [[nodiscard]] bool validate();
    // Header fields and grid cells into the table.
    void collect();
    // 名称 and 規格 used by no other table (in mode 3 the table's own pair
    // passes); false after the message.
    [[nodiscard]] bool checkDuplicate();
    // The whole table in one transaction; a new or copied table takes its
    // 管理番号 inside it. True with result 0.
    [[nodiscard]] bool save();

    // The close procedure: true when the window may close. ownCommand is
    // false for the close box and the system's close.
    [[nodiscard]] bool requestClose(bool ownCommand);
};
