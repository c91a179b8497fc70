/*
 * Keeps one job record in memory and moves it to and from the job table. Fields, texts() and the
 * SQL built from them share one index, which ties a column name, a member and a parameter
 * together. The record in use is known by current_, its job number: OpenTable and Move choose it,
 * GetData loads it, Update writes to it, and Add makes the new record current. Without a chosen
 * record GetData and Update return -1.
 */
#include "pricelib/core/CVrkKouji.h"

#include "platform/db/Database.h"
#include "platform/msg/MessageService.h"
#include "pricelib/core/LibraryWindows.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace {

const QString Table = QStringLiteral("D_基本工事情報");

// The position in this list is the field index used everywhere here: as result column, as
// parameter number less one, and as index into texts(). Inserting or moving a name requires the
// same change in texts() and in the number field constants.
constexpr const char16_t* Fields[CVrkKouji::FieldCount] = {
    u"工事管理番号", u"工事番号",     u"工事保存名",   u"基礎単価参照先", u"施工単価参照先",
    u"見積書番号",   u"年度",         u"年",           u"月",             u"日",
    u"工事名",       u"発注者",       u"工事場所",     u"工期開始年",     u"工期開始月",
    u"工期開始日",   u"工期終了年",   u"工期終了月",   u"工期終了日",     u"工事概要1",
    u"工事概要2",    u"工事概要3",    u"工事価格",     u"消費税",         u"工事費",
    u"見積有効期限", u"支払条件",     u"備考",         u"宛先1",          u"宛先2",
    u"住所会社",     u"住所会社2",    u"契約者名",     u"問い合わせ先",   u"担当者名",
    u"tel",          u"fax",
};

// The three number fields; every other field is text.
constexpr int KanriField = 0;
// These indexes must point at the entries that are nullptr in texts(); GetData, Add and Update
// handle them apart from the text loop.
constexpr int KisotanField = 3;
constexpr int SekoutanField = 4;

bool numberField(int index)
{
    return index == KanriField || index == KisotanField || index == SekoutanField;
}

QString quoted(int index)
{
    return db::quoteName(CVrkKouji::fieldName(index));
}

QString columnList()
{
    QStringList names;
    for (int i = 0; i < CVrkKouji::FieldCount; ++i)
        names << quoted(i);
    return names.join(QStringLiteral(", "));
}

} // namespace

// An index out of range gives an empty string instead of reading past the array.
QString CVrkKouji::fieldName(int index)
{
    return index >= 0 && index < FieldCount ? QString::fromUtf16(Fields[index]) : QString();
}

QString CVrkKouji::createTableSql()
{
    QStringList columns;
    for (int i = 0; i < FieldCount; ++i) {
        // The job number is the primary key, so adding a number that is already present fails in
        // Add rather than making a second record.
        if (i == KanriField)
            columns << quoted(i) + QStringLiteral(" INTEGER NOT NULL PRIMARY KEY");
        else
            columns << quoted(i) + (numberField(i) ? QStringLiteral(" INTEGER")
                                                   : QStringLiteral(" TEXT"));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(db::quoteName(Table), columns.join(u", "));
}

// Maps each field index to its member so that loading and saving can share one loop. nullptr marks
// a number field, which the loops skip. The pointers lead into this object, so the array is for
// use within a call.
std::array<QString*, CVrkKouji::FieldCount> CVrkKouji::texts()
{
    return {nullptr,         &Number,         &Name,         nullptr,      nullptr,
            &MituNo,         &Nendo,          &Nen,          &Tuki,        &Hi,
            &Koujimei,       &Hattyusya,      &KoujiBasyo,   &StartNen,    &StartTuki,
            &StartHi,        &EndNen,         &EndTuki,      &EndHi,       &gaiyou_[0],
            &gaiyou_[1],     &gaiyou_[2],     &KoujiKakaku,  &Zei,         &KoujiHi,
            &MituKigen,      &ShiharaiJouken, &Bikou,        &atesaki_[0], &atesaki_[1],
            &JushoKaisha,    &JushoKaisha2,   &Keiyakusya,   &Toiawasesaki, &Tantousya,
            &tel,            &fax};
}

// No counts from 1, the array from 0; a number outside 1 to 3 reads as empty, and the setter
// ignores it.
QString CVrkKouji::KoujiGaiyou(qint16 No) const
{
    return No >= 1 && No <= 3 ? gaiyou_[No - 1] : QString();
}

void CVrkKouji::KoujiGaiyou(qint16 No, const QString& text)
{
    if (No >= 1 && No <= 3)
        gaiyou_[No - 1] = text;
}

QString CVrkKouji::Atesaki(qint16 No) const
{
    return No >= 1 && No <= 2 ? atesaki_[No - 1] : QString();
}

// A number other than 1 or 2 changes nothing and is not reported.
void CVrkKouji::Atesaki(qint16 No, const QString& text)
{
    if (No >= 1 && No <= 2)
        atesaki_[No - 1] = text;
}

// Creates the table when the database has none, then makes the lowest job number current. Returns
// 0 also for an empty table, with no current record, so success does not mean that GetData has
// something to load.
int CVrkKouji::OpenTable()
{
    // Cleared first so that a failure further down cannot leave a record of an earlier database
    // selected.
    current_.reset();
    if (!db || !db->isOpen())
        return -1;
    const auto exists = db->hasTable(Table);
    if (!exists.ok())
        return exists.error().number;
    if (!*exists) {
        // The table is made in a transaction of its own; returning before the commit leaves it
        // uncommitted.
        auto transaction = db->transaction();
        if (!transaction)
            return transaction.error().number;
        const db::Error made = db->execute(createTableSql());
        if (!made.ok())
            return made.number;
        const db::Error committed = transaction->commit();
        if (!committed.ok())
            return committed.number;
    }
    auto first = db->prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 LIMIT 1")
                                 .arg(quoted(KanriField), db::quoteName(Table)));
    if (!first)
        return first.error().number;
    if (first->next())
        current_ = qint32(first->integer(0));
    // next() is false both at the end of the rows and on failure, so only the query's error tells
    // an empty table from a failed read.
    return first->error().ok() ? 0 : first->error().number;
}

// Only checks that the record exists and selects it; the members keep their old contents until
// GetData. When the number is not found the earlier selection stays.
bool CVrkKouji::Move(qint32 KeyKanriNo)
{
    if (!db || !db->isOpen())
        return false;
    auto query = db->prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?1")
                                 .arg(db::quoteName(Table), quoted(KanriField)));
    if (!query)
        return false;
    query->bind(1, qint64(KeyKanriNo));
    if (!query->next())
        return false;
    current_ = KeyKanriNo;
    return true;
}

// Reads the row of current_, not of KanriNo. Until a row has been found the members are left as
// they were.
int CVrkKouji::GetData()
{
    if (!db || !db->isOpen() || !current_)
        return -1;
    auto query = db->prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1")
                                 .arg(columnList(), db::quoteName(Table), quoted(KanriField)));
    if (!query)
        return -1;
    query->bind(1, qint64(*current_));
    if (!query->next())
        return -1;
    const auto fields = texts();
    // Result columns count from 0 in the order of columnList(), so i fits both the column and the
    // member; parameters count from 1.
    for (int i = 0; i < FieldCount; ++i) {
        if (fields[i])
            *fields[i] = query->text(i);
    }
    KanriNo = qint32(query->integer(KanriField));
    KisotanNo = qint32(query->integer(KisotanField));
    SekoutanNo = qint32(query->integer(SekoutanField));
    return query->error().ok() ? 0 : -1;
}

// Uses KanriNo as it stands, so the caller must set an unused number first, for example from
// GetUnuseedNo. On failure it shows a message, which Update does not, and the current record stays
// the same.
int CVrkKouji::Add()
{
    if (!db || !db->isOpen())
        return -1;
    QStringList marks;
    for (int i = 1; i <= FieldCount; ++i)
        marks << QStringLiteral("?%1").arg(i);
    auto insert = db->prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(db::quoteName(Table), columnList(), marks.join(u", ")));
    // Takes the error of a failed prepare so that both ways of failing end in the one message
    // below.
    db::Error error = insert ? db::Error() : insert.error();
    if (insert) {
        const auto fields = texts();
        for (int i = 0; i < FieldCount; ++i) {
            if (fields[i])
                insert->bind(i + 1, *fields[i]);
        }
        // The three numbers were skipped by the loop and are bound here; a field's parameter is
        // its index plus 1.
        insert->bind(KanriField + 1, qint64(KanriNo));
        insert->bind(KisotanField + 1, qint64(KisotanNo));
        insert->bind(SekoutanField + 1, qint64(SekoutanNo));
        error = insert->exec();
    }
    if (!error.ok()) {
        MsgBox(error.text, vbOKOnly, QStringLiteral("工事追加ｴﾗｰ"));
        // 0 means success to the caller, so an error without a number is returned as -1.
        return error.number != 0 ? error.number : -1;
    }
    current_ = KanriNo;
    return 0;
}

// Finds the row by current_ and writes KanriNo as a field, so a changed KanriNo renumbers the
// record: with current_ 5 and KanriNo 8, row 5 becomes row 8.
int CVrkKouji::Update()
{
    if (!db || !db->isOpen() || !current_)
        return -1;
    QStringList sets;
    for (int i = 0; i < FieldCount; ++i)
        sets << quoted(i) + QStringLiteral(" = ?%1").arg(i + 1);
    // The parameters up to FieldCount hold the new values; the one after them holds the old job
    // number for the WHERE clause, since parameter 1 already carries the new one.
    auto update = db->prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?%4")
                                  .arg(db::quoteName(Table), sets.join(u", "), quoted(KanriField))
                                  .arg(FieldCount + 1));
    if (!update)
        return update.error().number;
    const auto fields = texts();
    for (int i = 0; i < FieldCount; ++i) {
        if (fields[i])
            update->bind(i + 1, *fields[i]);
    }
    update->bind(KanriField + 1, qint64(KanriNo));
    update->bind(KisotanField + 1, qint64(KisotanNo));
    update->bind(SekoutanField + 1, qint64(SekoutanNo));
    update->bind(FieldCount + 1, qint64(*current_));
    const db::Error error = update->exec();
    if (!error.ok())
        return error.number != 0 ? error.number : -1;
    // Follows a renumbering, as the old number no longer finds the row.
    current_ = KanriNo;
    return 0;
}

bool CVrkKouji::DoModal(std::optional<double> Left, std::optional<double> Top)
{
    LibraryWindows* windows = libraryWindows();
    // A position needs both coordinates; one alone is refused, while none leaves place empty for
    // the window to deal with.
    if (!windows || (Left.has_value() != Top.has_value()))
        return false;
    std::optional<QPoint> place;
    if (Left)
        place = QPoint(int(std::lround(*Left)), int(std::lround(*Top)));
    return windows->showKoujiTitle(*this, place);
}

// Gives the largest job number plus 1, so gaps are not filled: 1, 2 and 7 give 8, and an empty
// table gives 1. Nothing is reserved, so a second call before Add returns the same number.
qint32 CVrkKouji::GetUnuseedNo()
{
    db::Error error;
    if (db && db->isOpen()) {
        auto query = db->prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 DESC LIMIT 1")
                                     .arg(quoted(KanriField), db::quoteName(Table)));
        if (query) {
            if (query->next()) {
                // Held in 64 bits so that the comparison comes before the addition can overflow;
                // at the 32-bit maximum the result is -1 without a message.
                const qint64 largest = query->integer(0);
                return largest >= std::numeric_limits<qint32>::max() ? -1 : qint32(largest + 1);
            }
            // No row and no error means an empty table; a failed read goes on to the message
            // below.
            if (query->error().ok())
                return 1;
            error = query->error();
        } else {
            error = query.error();
        }
    } else {
        error.text = QStringLiteral("データベースが開かれていません");
    }
    MsgBox(error.text, vbCritical, QStringLiteral("Database Error"));
    return -1;
}
