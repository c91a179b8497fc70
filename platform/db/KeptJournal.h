#pragma once

#include <memory>

namespace db {

struct Connection;

// While it lives, its connection keeps the rollback journal file from one
// write transaction to the next, clearing its header at each commit, instead
// of creating the file and deleting it again every time. A run of many small
// transactions (a merge writes each item in its own) then spends no file
// creation, deletion or directory sync per item; every sync a commit needs
// stays, and connections elsewhere, which delete their journals, share the
// file as before. When it goes the connection deletes its journal again, and
// the journal file goes with it. Taken from Database::keepJournal().
class KeptJournal
{
public:
    KeptJournal() = default;
    ~KeptJournal();
    KeptJournal(KeptJournal&& other) noexcept;
    KeptJournal& operator=(KeptJournal&& other) noexcept;
    KeptJournal(const KeptJournal&) = delete;
    KeptJournal& operator=(const KeptJournal&) = delete;

    // False when the connection could not keep its journal (read only, not
    // open, inside a transaction): it then runs on as before.
    [[nodiscard]] bool isActive() const { return connection_ != nullptr; }

private:
    friend class Database;
    explicit KeptJournal(std::shared_ptr<Connection> connection);
    void release();

    std::shared_ptr<Connection> connection_;
};

} // namespace db
