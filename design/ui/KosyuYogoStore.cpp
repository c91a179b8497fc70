/*
 * Reads and edits a table of word pairs in a small database file that is copied from a seed on
 * first use. Read, Delete and Save each open the database through openDatabase, which runs
 * EnsureDatabase first, so callers need no set-up call and no connection is kept between calls.
 * Failures come back as db::Error values.
 */
#include "design/ui/KosyuYogoStore.h"

#include "job/core/VrkDec.h"
#include "platform/db/Database.h"
#include "platform/paths/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace KosyuYogoStore {

namespace {

const QString kFileName = QStringLiteral("KosyuYogo.tb");
const QString kSeedFolder = QStringLiteral("Vrk5cli-seed");

// Takes an open database rather than opening one, so that Save can run the delete inside its own
// transaction.
db::Error deleteRows(db::Database& database, const Term& term)
{
    return database.execute(QStringLiteral("DELETE FROM 工種用語 WHERE かな = ?1 COLLATE VBTEXT "
                                           "AND 名称 = ?2 COLLATE VBTEXT"),
                            {term.kana, term.name});
}

db::Result<db::Database> openDatabase()
{
    EnsureDatabase();
    return db::Database::open(Path());
}

} // namespace

QString Path()
{
    return paths::locateFixedName(VrkDec::gCliPath, kFileName);
}

bool EnsureDatabase()
{
    const QString target = Path();
    if (QFileInfo::exists(target))
        return true;
    const QString seed =
        paths::locateFixedName(paths::locateFixedName(VrkDec::gProgPath, kSeedFolder), kFileName);
    if (!QFileInfo(seed).isFile())
        return false;
    // QFile::copy never replaces a file, so a dictionary that appears
    // meanwhile is kept.
    QFile::copy(seed, target);
    // QFile::copy hands on the seed's permissions, so a read-only seed would otherwise give a
    // dictionary that cannot be written.
    QFile(target).setPermissions(QFile(target).permissions() | QFileDevice::WriteOwner);
    // Judged by the file, not by the copy's result: if another process put a dictionary there
    // first, the copy fails but the answer is still true.
    return QFileInfo::exists(target);
}

db::Result<QList<Term>> Read(const QStringList& letters)
{
    auto database = openDatabase();
    if (!database)
        return database.error();
    // Unused places repeat the first letter: an empty text would match a term
    // without a reading.
    QString first = letters.value(0);
    auto query = database->prepare(
        QStringLiteral("SELECT かな, 名称 FROM 工種用語 "
                       "WHERE substr(かな, 1, 1) COLLATE VBTEXT IN (?1, ?2, ?3) "
                       "ORDER BY かな, 名称"));
    if (!query)
        return query.error();
    // Binds all three places whatever the list's length: two letters leave the third place with
    // the first letter again, which matches nothing new. Letters past the third are ignored.
    for (int i = 0; i < 3; ++i)
        query->bind(i + 1, letters.value(i, first));
    QList<Term> terms;
    while (query->next())
        terms.append({query->text(0), query->text(1)});
    // The loop also ends when a step fails, so without this check a broken read would pass for a
    // shorter list.
    if (!query->error().ok())
        return query->error();
    return terms;
}

db::Error Delete(const Term& term)
{
    auto database = openDatabase();
    if (!database)
        return database.error();
    return deleteRows(*database, term);
}

db::Error Save(const Term& term, const Term* previous)
{
    auto database = openDatabase();
    if (!database)
        return database.error();
    auto transaction = database->transaction();
    if (!transaction)
        return transaction.error();
    // The delete must come before the insert: when only case or width was changed, the old and new
    // terms compare equal, and a later delete would remove the new row too.
    if (previous) {
        const db::Error error = deleteRows(*database, *previous);
        if (!error.ok())
            return error;
    }
    const db::Error error = database->execute(
        QStringLiteral("INSERT INTO 工種用語 (かな, 名称) VALUES (?1, ?2)"), {term.kana, term.name});
    if (!error.ok())
        return error;
    return transaction->commit();
}

} // namespace KosyuYogoStore
