#include "conditional/core/JktUpdateDB.h"

#include "base/core/VrkDBIO.h"
#include "platform/db/Database.h"
#include "platform/msg/MessageService.h"

namespace JktUpdateDB {
namespace {

const QString kTitle = QStringLiteral("条件単価編集");
const QString kCrLf = QStringLiteral("\r\n");
const QString kDescription = QStringLiteral("2000.07 add");

struct AddedField
{
    const char16_t* table;
    const char16_t* field;
    const char* type;
    bool indexed;
};

// In the order they are added.
constexpr AddedField kFields[] = {
    {u"条件単価表ヘッダ", u"対応コード", "TEXT", true},
    {u"条件単価表ヘッダ", u"工法条件選択番号", "TEXT", true},
    {u"条件単価表明細", u"単価選択番号", "TEXT", true},
    {u"条件単価表変数", u"変数選択番号", "TEXT", true},
    {u"条件単価表運転単価", u"運転単価選択の表示順", "INTEGER DEFAULT 0", false},
    {u"数値式タイトル", u"ヘッダ選択番号", "TEXT", true},
    {u"数値式タイトル", u"行選択番号", "TEXT", true},
    {u"数値式タイトル", u"列選択番号", "TEXT", true},
};

db::Error addMissing(db::Database& database)
{
    for (const AddedField& added : kFields) {
        const QString table = QString::fromUtf16(added.table);
        const QString field = QString::fromUtf16(added.field);
        // A file an earlier conversion left half done gets only what it lacks.
        auto has = database.hasField(table, field);
        if (!has)
            return has.error();
        if (!*has) {
            db::Error e = database.addField(table, field, QString::fromLatin1(added.type),
                                            kDescription);
            if (!e.ok())
                return e;
        }
        if (added.indexed) {
            db::Error e = database.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%1)")
                                               .arg(db::quoteName(field), db::quoteName(table)));
            if (!e.ok())
                return e;
        }
    }
    return {};
}

void showChangeFailed(const QString& description)
{
    MsgBox(QStringLiteral("データベースが変更できませんでした") + kCrLf + kCrLf + description,
           vbCritical, kTitle);
}

// The component formulas of an operation choice row (区分 6) name the offered
// table they belong to by its position from 1. Files written while the
// position counted from 0 hold a 0 beside higher positions in one row; such
// a row moves every entry up by one. A row whose entries are all 0 was
// written before positions were kept and is matched by code alone.
const QString kMisnumbered = QStringLiteral(
    "SELECT u.\"管理番号\", u.\"行管理番号\" FROM \"条件単価表運転単価\" u "
    "JOIN \"条件単価表明細\" m ON m.\"管理番号\" = u.\"管理番号\" "
    "AND m.\"行管理番号\" = u.\"行管理番号\" WHERE m.\"区分\" = 6 "
    "GROUP BY u.\"管理番号\", u.\"行管理番号\" "
    "HAVING MIN(u.\"運転単価選択の表示順\") = 0 AND MAX(u.\"運転単価選択の表示順\") > 0");

// Whether any row needs renumbering: a file that does not is left unwritten,
// so a folder that is only read still opens.
db::Result<bool> misnumbered(db::Database& database)
{
    // A file converted only in part may lack the positions altogether.
    const db::Result<bool> positions = database.hasField(QStringLiteral("条件単価表運転単価"),
                                                         QStringLiteral("運転単価選択の表示順"));
    if (!positions || !*positions)
        return positions;
    auto query = database.prepare(QStringLiteral("SELECT EXISTS (") + kMisnumbered + u')');
    if (!query)
        return query.error();
    if (!query->next())
        return query->error();
    return query->integer(0) != 0;
}

db::Error renumberOperationChoices(db::Database& database)
{
    return database.execute(
        QStringLiteral("UPDATE \"条件単価表運転単価\" SET \"運転単価選択の表示順\" = "
                       "\"運転単価選択の表示順\" + 1 WHERE (\"管理番号\", \"行管理番号\") IN (") +
        kMisnumbered + u')');
}

// Runs the change in one transaction; 0 or the error number after the
// message.
qint32 change(db::Database& database, db::Error (*step)(db::Database&))
{
    auto transaction = database.transaction();
    if (!transaction) {
        showChangeFailed(transaction.error().text);
        return transaction.error().number;
    }
    db::Error e = step(database);
    if (e.ok())
        e = transaction->commit();
    if (!e.ok()) {
        (void)transaction->rollback();
        showChangeFailed(e.text);
        return e.number;
    }
    return 0;
}

} // namespace

qint32 HasField(db::Database& database, const QString& table, const QString& field)
{
    return VrkDBIO::IsField(database, table, field);
}

qint32 UpgradeSchema(const QString& folder)
{
    db::Database database;
    QString description;
    if (const int opened = VrkDBIO::OpenDB(11, folder, {}, database, description); opened != 0) {
        showChangeFailed(description);
        return opened;
    }

    const qint32 has =
        HasField(database, QStringLiteral("条件単価表ヘッダ"), QStringLiteral("対応コード"));
    if (has == -1) {
        const db::Result<bool> renumbering = misnumbered(database);
        if (!renumbering) {
            showChangeFailed(renumbering.error().text);
            return renumbering.error().number;
        }
        return *renumbering ? change(database, renumberOperationChoices) : 0;
    }
    if (has != 0) {
        MsgBox(QStringLiteral("条件単価の形式がチェックできません"), vbCritical, kTitle);
        return -1;
    }

    const QString question =
        QStringLiteral("条件単価を新しい形式に変更します") + kCrLf + kCrLf +
        QStringLiteral("安全のため、") + kCrLf +
        QStringLiteral("保守メニューの「データ保守／条件単価複写」で、現在の条件単価をバックアップし"
                       "ておくことをお勧めします") +
        kCrLf + kCrLf + QStringLiteral("処理を継続してよろしいですか？");
    if (MsgBox(question, vbYesNo | vbDefaultButton2 | vbExclamation, kTitle) != vbYes)
        return -1;
    if (MsgBox(QStringLiteral("変更処理を開始します"), vbOKCancel | vbDefaultButton2 | vbInformation,
               kTitle) != vbOK)
        return -1;

    return change(database, addMissing);
}

} // namespace JktUpdateDB
