#pragma once

#include "platform/db/Error.h"
#include "platform/db/Transaction.h"

#include <chrono>
#include <functional>

namespace db {

class Database;

// Writes a long run of independent items (the items of a merge) in groups:
// one transaction, committed once it has been open for the interval and at
// the end, holds the items, each under its own savepoint. A disk's sync per
// item is what made such a run slow; now it costs one per group.
//
// An item that fails rolls back to its savepoint alone, and the items before
// it stay in the group; only a failure that ends the whole transaction (a full
// disk, a failing device) loses the open group, as a crash would. Whatever ends the run (the end, a stop, an error) goes
// through commit() or the destructor, so what came before is kept; a crash
// loses at most the open group, and never part of an item.
class GroupedWrite
{
public:
    static constexpr std::chrono::milliseconds DefaultInterval{250};

    explicit GroupedWrite(Database& database,
                          std::chrono::milliseconds interval = DefaultInterval);
    // Commits the open group; its failure is lost here, so a caller that
    // wants to know calls commit() first.
    ~GroupedWrite();
    GroupedWrite(const GroupedWrite&) = delete;
    GroupedWrite& operator=(const GroupedWrite&) = delete;

    // Runs write as one item. Its failure (or a group that could not begin
    // or be committed) comes back; the item's changes are then gone and the
    // run may go on.
    Error item(const std::function<Error()>& write);
    // Commits the open group, if any: at the end, and before anything waits
    // on the user (a question, a message), so that no lock is held meanwhile.
    Error commit();

private:
    Database& database_;
    std::chrono::milliseconds interval_;
    Transaction group_;
    std::chrono::steady_clock::time_point begun_;
};

} // namespace db
