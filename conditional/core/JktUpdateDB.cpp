#include "conditional/core/JktUpdateDB.h"

#include "platform/db/Database.h"
#include "platform/msg/MessageService.h"
#include "shell/base/VrkDBIO.h"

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
    if (has == -1)
        return 0;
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

    auto transaction = database.transaction();
    if (!transaction) {
        showChangeFailed(transaction.error().text);
        return transaction.error().number;
    }
    db::Error e = addMissing(database);
    if (e.ok())
        e = transaction->commit();
    if (!e.ok()) {
        (void)transaction->rollback();
        showChangeFailed(e.text);
        return e.number;
    }
    return 0;
}

} // namespace JktUpdateDB
