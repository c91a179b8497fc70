#include "platform/db/KeptJournal.h"

#include "platform/db/Connection_p.h"

namespace db {

KeptJournal::KeptJournal(std::shared_ptr<Connection> connection)
    : connection_(std::move(connection))
{}

KeptJournal::~KeptJournal()
{
    release();
}

KeptJournal::KeptJournal(KeptJournal&& other) noexcept : connection_(std::move(other.connection_))
{}

KeptJournal& KeptJournal::operator=(KeptJournal&& other) noexcept
{
    if (this != &other) {
        release();
        connection_ = std::move(other.connection_);
    }
    return *this;
}

void KeptJournal::release()
{
    if (!connection_)
        return;
    // Back to the mode every connection opens with; SQLite removes the kept
    // file as it switches, unless another connection is writing just then
    // (its header is cleared, so nobody takes it for a journal to play back,
    // and that writer removes it as it commits).
    (void)detail::exec(connection_->handle, "PRAGMA journal_mode = DELETE");
    connection_.reset();
}

} // namespace db
