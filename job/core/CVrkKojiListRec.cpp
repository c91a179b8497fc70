/*
 * Changes one row of the job list, found by Hozonmei, either in all eight fields or in the price
 * alone. Both public methods go through update, which opens the list, runs a single UPDATE whose
 * subquery picks the row, and turns the number of changed rows into 0 or -1. lengthError guards
 * the full update here and each row of CVrkKojiListRead::WriteList, so both ways of writing keep
 * the same limits.
 */
#include "job/core/CVrkKojiListRec.h"

#include "base/core/VrkDBIO.h"
#include "job/core/KojiDbNames.h"
#include "platform/db/Database.h"
#include "platform/text/Cp932.h"

#include <QStringList>

using namespace KojiDbNames;

namespace {

// The original engine's number for a value its field cannot take.
constexpr int kFieldTooSmall = 3163;

} // namespace

QString CVrkKojiListRec::lengthError() const
{
    // Kakaku is absent because it is no text and has no length to check. The values are held by
    // reference, so no text is copied for the check.
    const struct
    {
        QStringView name;
        const QString& value;
        int limit;
    } fields[] = {
        {FldHozonmei, Hozonmei, LenHozonmei},
        {FldMituNo, MituNo, LenMituNo},
        {FldNen, Nen, LenYear},
        {FldTuki, Tuki, LenMonthDay},
        {FldHi, hi, LenMonthDay},
        {FldHaccyusya, haccyusya, LenName},
        {FldKojimei, Kojimei, LenName},
    };
    for (const auto& field : fields) {
        // The length counts CP932 bytes, not characters: a kanji takes two, so five of them need a
        // limit of 10. A text of exactly the limit passes, and the first field over it decides the
        // message.
        if (text::cp932Length(field.value) > field.limit)
            return QStringLiteral("「%1」が長すぎます（%2バイトまで）")
                .arg(field.name)
                .arg(field.limit);
    }
    return {};
}

int CVrkKojiListRec::Update1Rec()
{
    return update(true);
}

// Needs no length check, since Hozonmei is only compared here and no text is stored.
int CVrkKojiListRec::Update1RecKakaku()
{
    return update(false);
}

int CVrkKojiListRec::update(bool allFields)
{
    msg.clear();
    if (allFields) {
        msg = lengthError();
        if (!msg.isEmpty())
            return kFieldTooSmall;
    }
    db::Database database;
    QString description;
    if (VrkDBIO::OpenDB(1, KojiFol, QString(), database, description) != 0) {
        msg = QStringLiteral("工事一覧ファイルが開けません\n") + description;
        return -2;
    }
    // The first row of that save name; the original engine compared without
    // regard to case, and an exact match goes first where both exist.
    const QString row = QStringLiteral("(SELECT rowid FROM %1 WHERE %2 = ?1 COLLATE VBTEXT "
                                       "ORDER BY %2 = ?1 DESC, rowid LIMIT 1)")
                            .arg(TblKojiList, FldHozonmei);
    db::Error error;
    if (allFields) {
        // The order must match the value list passed to execute below. Hozonmei has to stay first,
        // because ?1 is both its new value and the name the subquery searches for; a row found in
        // another case therefore takes over the spelling of Hozonmei.
        const QStringView names[] = {FldHozonmei, FldMituNo,    FldNen,     FldTuki,
                                     FldHi,       FldHaccyusya, FldKojimei, FldKakaku};
        QStringList assignments;
        for (qsizetype i = 0; i < qsizetype(std::size(names)); ++i)
            assignments.append(names[i].toString() + QStringLiteral(" = ?") +
                               QString::number(i + 1));
        const QString sets = assignments.join(QStringLiteral(", "));
        error = database.execute(
            QStringLiteral("UPDATE %1 SET %2 WHERE rowid = %3").arg(TblKojiList, sets, row),
            {Hozonmei, MituNo, Nen, Tuki, hi, haccyusya, Kojimei, Kakaku.raw()});
    } else {
        // ?1 stays the searched name, as the subquery expects, so the price is ?2.
        error = database.execute(QStringLiteral("UPDATE %1 SET %2 = ?2 WHERE rowid = %3")
                                     .arg(TblKojiList, FldKakaku, row),
                                 {Hozonmei, Kakaku.raw()});
    }
    if (!error.ok()) {
        msg = error.text;
        return error.number;
    }
    // A name that is not in the list is no database error: the subquery gives Null, no rowid
    // equals it, and the statement succeeds with no row changed.
    if (database.changes() == 0) {
        msg = QStringLiteral("工事一覧の指定データがありません");
        return -1;
    }
    return 0;
}
