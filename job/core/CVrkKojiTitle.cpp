/*
 * Reads, checks and writes the single title row of a job database, and changes its password and
 * in-use flag without touching the rest. The table kFields ties each column to a member, a kind
 * and a byte limit; reading, writing, the length check and TitleTable all walk it, so a new text
 * or money field needs only an entry there and its member. KojiFol and KojiHozonmei must be set
 * before any method that opens the job itself, and ReadChkMode and ReadPassword before ReadTitle.
 * The methods that change only the flag or password work on the stored row and leave the members
 * UsedFlag and password as they were.
 */
#include "job/core/CVrkKojiTitle.h"

#include "base/core/FieldBytes.h"
#include "base/core/VrkDBIO.h"
#include "job/core/KojiDbNames.h"
#include "platform/db/Database.h"
#include "platform/paths/Paths.h"
#include "platform/text/Cp932.h"

#include <array>

using namespace KojiDbNames;

namespace {

// One text for both ways of finding a job taken: the check while reading and the attempt to take
// the flag.
const QString kInUse = QStringLiteral("指定工事は他で使用中です");

// The original engine's number for a value its field cannot take.
constexpr int kFieldTooSmall = 3163;
// Marks a field without a byte limit: checkLengths skips it and TitleTable lists it as
// FieldBytes::Free.
constexpr int kNoLimit = 0;

// Long carries no member pointer in Field; the read and write loops name KeihiType directly. A
// second Long field would need a pointer of its own, or it would share that member.
enum class Kind { Text, Long, Money };

// Describes one column. The member pointers belong to the class and not to an object, so one
// constant table serves every CVrkKojiTitle; only the pointer that fits kind is set, and the loops
// must choose by kind before they follow it.
struct Field
{
    QStringView name;
    Kind kind;
    QString CVrkKojiTitle::*text = nullptr;
    vb::Currency CVrkKojiTitle::*money = nullptr;
    // What a Null reads as (texts only).
    QStringView nullValue = u"";
    int limit = kNoLimit;
};

constexpr Field text(QStringView name, QString CVrkKojiTitle::*member, int limit,
                     QStringView nullValue = u"")
{
    return {name, Kind::Text, member, nullptr, nullValue, limit};
}

constexpr Field money(QStringView name, vb::Currency CVrkKojiTitle::*member)
{
    return {name, Kind::Money, nullptr, member};
}

using T = CVrkKojiTitle;

// The 46 fields in the order the record is read and written.
const std::array<Field, 46> kFields = {{
    text(FldCorvanFol, &T::corvanfol, kNoLimit),
    text(FldSekotanFol, &T::sekotanfol, kNoLimit),
    text(FldKisotanFol, &T::kisotanfol, kNoLimit),
    {FldKeihiType, Kind::Long},
    text(FldMituNo, &T::MituNo, LenMituNo),
    text(FldNendo, &T::nendo, LenYear),
    text(FldNen, &T::Nen, LenYear),
    text(FldTuki, &T::Tuki, LenMonthDay),
    text(FldHi, &T::hi, LenMonthDay),
    text(FldHaccyusya, &T::haccyusya, LenName),
    text(FldKojimei, &T::Kojimei, LenName),
    text(FldSekouKubun, &T::SekouKubun, LenKubun),
    text(FldKojiBasyo, &T::KojiBasyo, LenName),
    text(FldKokiJiNen, &T::KokiJiNen, LenYear),
    text(FldKokiJiTuki, &T::KokiJiTuki, LenMonthDay),
    text(FldKokiJiHi, &T::KokiJiHi, LenMonthDay),
    text(FldKokiItNen, &T::KokiItNen, LenYear),
    text(FldKokiItTuki, &T::KokiItTuki, LenMonthDay),
    text(FldKokiItHi, &T::KokiItHi, LenMonthDay),
    text(FldSetumei1, &T::Setumei1, LenName),
    text(FldSetumei2, &T::Setumei2, LenName),
    text(FldSetumei3, &T::Setumei3, LenName),
    text(FldGaiyo1, &T::Gaiyo1, LenName),
    text(FldGaiyo2, &T::Gaiyo2, LenName),
    text(FldGaiyo3, &T::Gaiyo3, LenName),
    money(FldKakaku, &T::Kakaku),
    money(FldZei, &T::Zei),
    money(FldKojihi, &T::kojihi),
    text(FldYosanKamoku, &T::YosanKamoku, LenKubun, u"0"),
    text(FldMoku, &T::Moku, LenKubun, u"0"),
    text(FldMokuSaibun, &T::MokuSaibun, LenKubun, u"0"),
    text(FldJigyoMei, &T::JigyoMei, LenKubun, u"0"),
    text(FldSuireiKigen, &T::SuireiKigen, LenName),
    text(FldJoken, &T::Joken, LenName),
    text(FldBiko, &T::Biko, LenName),
    text(FldAtesaki1, &T::Atesaki1, LenName),
    text(FldAtesaki2, &T::Atesaki2, LenName),
    text(FldAddr1, &T::Addr1, LenName),
    text(FldAddr2, &T::Addr2, LenName),
    text(FldKeiyakusyamei, &T::Keiyakusyamei, LenName),
    text(FldToiawase, &T::toiawase, LenName),
    text(FldTanto, &T::Tanto, LenKubun),
    text(FldTel, &T::tel, LenTel),
    text(FldFax, &T::fax, LenTel),
    text(FldPassword, &T::password, kNoLimit),
    text(FldUsedFlag, &T::UsedFlag, kNoLimit, u"0"),
}};

// Opens the job database; a save name that is no plain file name opens
// nothing, so no path outside the job folder is ever reached through it.
// 0 when open, otherwise the database error number (-1 for such a name),
// with the message that names the file and the reason in failure.
int openJob(const CVrkKojiTitle& title, db::Database& database, QString& failure)
{
    QString description = paths::fileNameError(title.KojiHozonmei, KojiExt.toString());
    // Stays -1 when the name is refused, because OpenDB is then not called at all.
    int status = -1;
    if (description.isEmpty())
        status = VrkDBIO::OpenDB(2, title.KojiFol, title.KojiHozonmei, database, description);
    if (status != 0)
        failure = VrkDBIO::JobOpenFailure(description);
    return status;
}

// The engine's number (SQLITE_BUSY) for a file another connection kept locked
// for longer than the busy timeout.
constexpr int kEngineBusy = 5;

// Builds the column list and the placeholders in the same pass, so they cannot drift apart.
// Parameter numbers start at 1: field 0 becomes ?1 and field 45 becomes ?46, the same numbering
// writeRow binds by.
QString insertSql()
{
    QString columns;
    QString values;
    for (size_t i = 0; i < kFields.size(); ++i) {
        if (i > 0) {
            columns += u", ";
            values += u", ";
        }
        columns += kFields[i].name;
        values += u'?' + QString::number(i + 1);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(TblTitle, columns, values);
}

} // namespace

// Whatever number openJob gives, the caller sees -2 and the reason in msg; takeUsedFlag is the one
// method that looks at the number itself.
int CVrkKojiTitle::ReadTitle()
{
    db::Database database;
    if (openJob(*this, database, msg) != 0)
        return -2;
    return ReadTitle(database);
}

// Numbers are held to db::NumberBytes and texts to the limit that checkLengths also applies when
// writing.
db::ReadTable CVrkKojiTitle::TitleTable()
{
    db::ReadTable table{TblTitle.toString(), {}};
    for (const Field& field : kFields) {
        const int bytes = field.kind != Kind::Text  ? db::NumberBytes
                          : field.limit == kNoLimit ? FieldBytes::Free
                                                    : field.limit;
        table.columns.append({field.name.toString(), bytes});
    }
    return table;
}

// Reads the row with the lowest rowid. The results of the read check are reset here and filled in
// at the end, so they describe this read only when 0 is returned.
int CVrkKojiTitle::ReadTitle(db::Database& database)
{
    ReadChkMsg.clear();
    ReadChkStatus = 0;

    auto query =
        database.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY rowid LIMIT 1").arg(TblTitle));
    if (!query) {
        msg = query.error().text;
        return query.error().number;
    }
    // No row can mean an empty table or a failed read; the error is asked first so that a failure
    // is not reported as missing title data.
    if (!query->next()) {
        if (!query->error().ok()) {
            msg = query->error().text;
            return query->error().number;
        }
        msg = QStringLiteral("タイトルデータがありません");
        return -1;
    }
    // The members are assigned one by one, so after an error those before the failing field hold
    // new values and the rest the old ones. Use the record only after a 0.
    for (const Field& field : kFields) {
        switch (field.kind) {
        case Kind::Text:
            // A Null in-use flag becomes "0" and so counts as free, while a Null password becomes
            // an empty text, which the read check reports as no password.
            this->*field.text =
                query->isNull(field.name) ? field.nullValue.toString() : query->text(field.name);
            break;
        case Kind::Long:
            KeihiType = qint32(query->integer(field.name));
            break;
        case Kind::Money:
            this->*field.money = query->currency(field.name);
            break;
        }
        // Asked after each field because the accessors return the value itself, leaving the query
        // as the only place where a failed conversion or read shows.
        if (!query->error().ok()) {
            msg = query->error().text;
            return query->error().number;
        }
    }
    // Must come after the loop, since it compares the password and the flag just read.
    runReadCheck();
    return 0;
}

// Adds to ReadChkStatus, which ReadTitle has set to 0 before. With mode 5, a wrong password on a
// job in use gives 1 + 256 = 257, and the message is the one about use because it is set last.
// Status 8 and 1 exclude each other: an empty job password is refused as such, even if
// ReadPassword is empty too.
void CVrkKojiTitle::runReadCheck()
{
    if (ReadChkMode & 1) {
        if (password.isEmpty()) {
            ReadChkStatus += 8;
            ReadChkMsg = QStringLiteral("パスワードが指定されていません");
        } else if (password != ReadPassword) {
            ReadChkStatus += 1;
            ReadChkMsg = QStringLiteral("パスワードが一致しません");
        }
    }
    if ((ReadChkMode & 4) && UsedFlag == u"1") {
        ReadChkStatus += 256;
        ReadChkMsg = kInUse;
    }
}

// Stops at the first text over its limit and names it in msg. The limit is in CP932 bytes, so a
// limit of 20 takes ten kanji or twenty ASCII letters.
int CVrkKojiTitle::checkLengths()
{
    for (const Field& field : kFields) {
        if (field.kind != Kind::Text || field.limit == kNoLimit)
            continue;
        if (text::cp932Length(this->*field.text) > field.limit) {
            msg = QStringLiteral("「%1」が長すぎます（%2バイトまで）")
                      .arg(field.name)
                      .arg(field.limit);
            return kFieldTooSmall;
        }
    }
    return 0;
}

int CVrkKojiTitle::WriteTitle()
{
    msg.clear();
    // Checked before anything is opened: a value that does not fit changes
    // nothing.
    if (const int status = checkLengths(); status != 0)
        return status;
    db::Database database;
    if (openJob(*this, database, msg) != 0)
        return -2;
    return writeRow(database);
}

// Checks the lengths itself, as callers with an open database do not pass through the other
// overload.
int CVrkKojiTitle::WriteTitle(db::Database& database)
{
    msg.clear();
    if (const int status = checkLengths(); status != 0)
        return status;
    return writeRow(database);
}

// Deletes whatever rows there are and inserts one, so the table holds exactly one row after a
// commit. Both callers have checked the lengths already; this method does not.
int CVrkKojiTitle::writeRow(db::Database& database)
{
    auto transaction = database.transaction();
    if (!transaction) {
        msg = transaction.error().text;
        return transaction.error().number;
    }
    db::Error error = database.execute(QStringLiteral("DELETE FROM %1").arg(TblTitle));
    if (error.ok()) {
        auto insert = database.prepare(insertSql());
        if (insert) {
            for (size_t i = 0; i < kFields.size(); ++i) {
                const Field& field = kFields[i];
                // SQL parameters count from 1, the array from 0.
                const int index = int(i + 1);
                switch (field.kind) {
                case Kind::Text:
                    insert->bind(index, this->*field.text);
                    break;
                case Kind::Long:
                    insert->bind(index, qint64(KeihiType));
                    break;
                case Kind::Money:
                    insert->bind(index, this->*field.money);
                    break;
                }
            }
            error = insert->exec();
        } else {
            error = insert.error();
        }
    }
    // The commit is reached only when both the delete and the insert went through; its own failure
    // lands in the same exit below.
    if (error.ok())
        error = transaction->commit();
    if (!error.ok()) {
        // The transaction rolls back as it goes, so the old row stays.
        msg = error.text;
        return error.number;
    }
    return 0;
}

// The UPDATE has no condition, so it overwrites the flag whatever it holds, and a table without a
// row still gives 0.
int CVrkKojiTitle::SetUsedFlagTitle(int flag)
{
    msg.clear();
    db::Database database;
    if (openJob(*this, database, msg) != 0)
        return -2;
    const db::Error error =
        database.execute(QStringLiteral("UPDATE %1 SET %2 = ?1").arg(TblTitle, FldUsedFlag),
                         {QString::number(flag)});
    msg = error.text;
    return error.number;
}

int CVrkKojiTitle::SetPasswordUsedFlagTitle(const QString& newPassword, int flag)
{
    msg.clear();
    db::Database database;
    if (openJob(*this, database, msg) != 0)
        return -2;
    // One statement sets both columns, so the password is never stored without the flag or the
    // other way round.
    const db::Error error = database.execute(
        QStringLiteral("UPDATE %1 SET %2 = ?1, %3 = ?2").arg(TblTitle, FldPassword, FldUsedFlag),
        {newPassword, QString::number(flag)});
    msg = error.text;
    return error.number;
}

int CVrkKojiTitle::takeUsedFlag()
{
    msg.clear();
    db::Database database;
    // Another program that keeps the job locked past the busy timeout has it
    // in use as surely as one that set the flag; the file itself is fine.
    const int opened = openJob(*this, database, msg);
    // Must be tested before the general case below, which would turn a locked file into -2, the
    // answer for a file that cannot be opened.
    if (opened == kEngineBusy) {
        msg = kInUse;
        return -1;
    }
    if (opened != 0)
        return -2;
    // The first row is the one ReadTitle reports, so it is the one taken. The
    // test and the change are one statement: a second machine's update waits
    // for the write lock and then finds the flag set.
    const db::Error error = database.execute(
        QStringLiteral("UPDATE %1 SET %2 = '1' WHERE rowid = (SELECT rowid FROM %1 ORDER BY "
                       "rowid LIMIT 1) AND (%2 IS NULL OR %2 <> '1')")
            .arg(TblTitle, FldUsedFlag));
    // The lock can also be met here, when another program takes it after the file was opened; the
    // answer is the same as above.
    if (error.number == kEngineBusy) {
        msg = kInUse;
        return -1;
    }
    if (!error.ok()) {
        msg = error.text;
        return error.number;
    }
    // One changed row means the flag was free and is now set. No changed row has two possible
    // reasons, a flag already "1" or a table without rows, and the count below tells them apart.
    if (database.changes() == 1)
        return 0;
    const auto rows = database.recordCount(TblTitle.toString());
    if (!rows) {
        msg = rows.error().text;
        return rows.error().number;
    }
    msg = *rows == 0 ? QStringLiteral("タイトルデータがありません") : kInUse;
    return -1;
}

// Puts together one UPDATE from the parts that are to change. With both, the values are new
// password, read password, new flag, read flag: the columns are set to ?1 and ?3 while the
// conditions test ?2 and ?4. The conditions are joined by AND, so if either value has changed
// meanwhile, neither is written.
int CVrkKojiTitle::SetPasswordUsedFlagIfUnchanged(const QString& readPassword,
                                                  const QString& newPassword, bool flagChanged,
                                                  const QString& readFlag, const QString& newFlag)
{
    msg.clear();
    QStringList sets;
    QStringList conditions;
    QVariantList values;
    // The values are appended before the numbers are taken, so size() - 1 is the new value and
    // size() the one read before. For the flag alone that gives ?1 and ?2.
    if (newPassword != readPassword) {
        values << newPassword << readPassword;
        sets << QStringLiteral("%1 = ?%2").arg(FldPassword).arg(values.size() - 1);
        // ReadTitle hands out a Null password as an empty text, and a plain comparison with Null
        // would never match; COALESCE makes both sides agree. The flag below is treated alike with
        // '0'.
        conditions << QStringLiteral("COALESCE(%1, '') = ?%2").arg(FldPassword).arg(values.size());
    }
    if (flagChanged) {
        values << newFlag << readFlag;
        sets << QStringLiteral("%1 = ?%2").arg(FldUsedFlag).arg(values.size() - 1);
        conditions << QStringLiteral("COALESCE(%1, '0') = ?%2").arg(FldUsedFlag).arg(values.size());
    }
    // Nothing differs, so the job database is not even opened.
    if (sets.isEmpty())
        return 0;
    db::Database database;
    if (openJob(*this, database, msg) != 0)
        return -2;
    // The first row is the one ReadTitle reports; test and change are one
    // statement, as in takeUsedFlag.
    const db::Error error = database.execute(
        QStringLiteral("UPDATE %1 SET %2 WHERE rowid = (SELECT rowid FROM %1 ORDER BY rowid "
                       "LIMIT 1) AND %3")
            .arg(TblTitle, sets.join(QStringLiteral(", ")),
                 conditions.join(QStringLiteral(" AND "))),
        values);
    if (!error.ok()) {
        msg = error.text;
        return error.number;
    }
    if (database.changes() == 1)
        return 0;
    // A table without a row also ends here, since the update changes nothing then either.
    msg = QStringLiteral("他で変更されています");
    return -1;
}

// The two parts are independent bits for ReadChkMode: no master rights with a login password gives
// 1 + 4 = 5, master rights without one give 0, no check at all. Only whether loginPassword is
// empty counts here; the caller still has to put the password to compare into ReadPassword.
int CVrkKojiTitle::editCheckMode(bool masterRights, const QString& loginPassword)
{
    return (masterRights ? 0 : 1) + (loginPassword.isEmpty() ? 0 : 4);
}
