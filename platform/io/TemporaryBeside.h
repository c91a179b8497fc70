#pragma once

#include <QString>

// Hidden files in which a writer builds a file beside its target before it
// renames them over it, and the removal of those that their writer left
// behind when it was killed.
namespace io {

// A new, empty file ".<target's name>.<eight hex digits>.tmp" beside the
// target, marked as in use for as long as this object lives: it holds a lock
// that no other process (and no other opening in this one) can take, so that
// removeLeftovers, run by whichever program of the suite next writes to the
// folder, never removes a file its writer is still using. The lock lies far
// beyond any byte SQLite locks or writes, so a database built in the file is
// not hindered by it. The object never removes the file; its writer renames
// or removes it and then lets the object go.
class TemporaryBeside
{
public:
    explicit TemporaryBeside(const QString& target);
    ~TemporaryBeside();
    TemporaryBeside(const TemporaryBeside&) = delete;
    TemporaryBeside& operator=(const TemporaryBeside&) = delete;

    // Makes the file; false, with the reason in errorString(), when the
    // folder refuses it.
    [[nodiscard]] bool create();
    // Makes the file without a name in the folder where the file system
    // allows one, so that a writer killed while filling it leaves nothing
    // behind; elsewhere as create() does. The file is written through
    // handle(), and name() gives it its hidden name once it is complete.
    [[nodiscard]] bool createUnnamed();
    // Gives a file made by createUnnamed() a name of the pattern, under which
    // it is renamed over the target; nothing to do for a named one. Until it
    // is renamed a kill leaves it there, a leftover for removeLeftovers.
    [[nodiscard]] bool name();

    // Empty while the file has no name.
    [[nodiscard]] QString path() const { return path_; }
    // The file, open for reading and writing; the object keeps it.
    [[nodiscard]] int handle() const { return handle_; }
    [[nodiscard]] QString errorString() const { return error_; }

private:
    QString target_;
    QString path_;
    QString error_;
    int handle_ = -1;
};

// Removes from the folder what killed writers left: files named exactly as
// TemporaryBeside names them, with their "-journal", that no living writer
// holds. Where the file system cannot tell whether a writer holds one, only
// a file nothing has written to for ten minutes goes. Anything else, and
// anything that cannot be removed, stays as it is.
void removeLeftovers(const QString& folder);

} // namespace io
