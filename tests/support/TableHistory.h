#pragma once

#include "HistoryBoxScript.h"
#include "job/core/VrkTables.h"
#include "job/core/VrkTblFileIO.h"

#include <QComboBox>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

// The main program's history tables (remarks, formulas, subcontractors,
// footers) as their windows write them.
namespace tablehistory {

// The table's file as stored.
inline QStringList stored(int kind)
{
    TblList list;
    QString description;
    EXPECT_EQ(VrkTblFileIO::TblListIO(VrkTblFileIO::ModeRead, kind, list, description), 0);
    return list.Item;
}

// The file holds the words, the list in memory none: a table the program
// could not read at start-up.
inline void storeThenLose(int kind, TblList& table, const QStringList& words)
{
    table.Item = words;
    QString description;
    ASSERT_EQ(VrkTblFileIO::TblListIO(VrkTblFileIO::ModeWrite, kind, table, description), 0);
    table.Item.clear();
}

// The words a user types into a history box (historyscript) stand in the
// table, in memory and in its file, before the word it held: open shows the
// box's window and gives the box, close closes the window as a user does.
inline void expectTypedWordsStored(int kind, TblList& table, int bytes,
                                   const std::function<QComboBox*()>& open,
                                   const std::function<void()>& close, bool enterMovesOn = true)
{
    table.Item = {QStringLiteral("既存")};
    QComboBox* box = open();
    ASSERT_TRUE(box->isVisible());
    const QStringList written = historyscript::typeLeaveAndClose(box, bytes, close, enterMovesOn) +
                                QStringList{QStringLiteral("既存")};
    EXPECT_EQ(table.Item, written);
    EXPECT_EQ(stored(kind), written) << "written when the window closes";
}

} // namespace tablehistory
