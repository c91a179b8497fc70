#include "platform/db/GroupedWrite.h"

#include "platform/db/Database.h"

namespace db {

GroupedWrite::GroupedWrite(Database& database, std::chrono::milliseconds interval)
    : database_(database), interval_(interval)
{}

GroupedWrite::~GroupedWrite()
{
    (void)commit();
}

Error GroupedWrite::item(const std::function<Error()>& write)
{
    if (!group_.isActive()) {
        auto begun = database_.transaction();
        if (!begun)
            return begun.error();
        group_ = std::move(*begun);
        begun_ = std::chrono::steady_clock::now();
    }
    auto savepoint = database_.transaction();
    if (!savepoint)
        return savepoint.error();
    Error error = write();
    if (error.ok())
        error = savepoint->commit();
    if (!error.ok()) {
        (void)savepoint->rollback();
        // A failure that ended the whole transaction (a full disk) took the
        // group with it; the next item begins a new one.
        if (!database_.isInTransaction())
            group_ = Transaction();
        return error;
    }
    if (std::chrono::steady_clock::now() - begun_ >= interval_)
        return commit();
    return {};
}

Error GroupedWrite::commit()
{
    if (!group_.isActive())
        return {};
    return group_.commit();
}

} // namespace db
