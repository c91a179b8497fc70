#pragma once

#include <QString>
#include <QStringList>

class CKisotan;
class CSekou;

namespace db {
class Database;
}

// What the explorer writes after its editors close, and its deletes, without
// any window. Results are 0 for success, -1 for a unit price that is not
// there, otherwise the database error number (3022 for a code that is taken)
// with its text in msg. Each call is one transaction: on failure nothing of it
// stays written.
//
// Only the current prices (単価管理番号 0) are written; the past generations
// of a code are never touched by a save.
namespace ExploreEditing {

enum class SaveMode {
    // The stored current price of the code the editor was opened on is
    // replaced; a changed code moves it (rows included) to the new code.
    Edit,
    // Added under the code the editor gave it; the source stays as it was.
    Copy,
    // A new unit price.
    New,
};

// Saves a basic unit price edited from originalCode (empty for a new one).
[[nodiscard]] int SaveKiso(db::Database& db0, CKisotan& dat, const QString& originalCode,
                           SaveMode mode, QString& msg);

// Saves a construction unit price with its rows on db1. After an edit or a
// copy each row's 区分 is written into the current price the row refers to:
// construction prices on db1, basic prices on the basic database, which is
// attached to db1 for the transaction (kisoPath opened with kisoConnect, the
// file of the explorer's basic connection); an empty kisoPath leaves basic
// prices alone.
[[nodiscard]] int SaveSekou(db::Database& db1, CSekou& dat, const QString& originalCode,
                            SaveMode mode, const QString& kisoPath, const QString& kisoConnect,
                            QString& msg);

// The first of the codes that may not be deleted: named by a table of the
// conditional database, by a current row of a construction unit price, or
// carrying the used flag in its own table (kind 1 basic on db0, 2
// construction on db1). usedCode is empty when none is used.
[[nodiscard]] int FindUsed(db::Database& db3, db::Database& db1, db::Database& own, int kind,
                           const QStringList& codes, QString& usedCode, QString& msg);

// Deletes every generation of the codes: basic prices (kind 1) from
// D_基礎単価, construction prices (kind 2) from D_施工単価H with their rows.
[[nodiscard]] int DeleteCodes(db::Database& database, int kind, const QStringList& codes,
                              QString& msg);

} // namespace ExploreEditing
