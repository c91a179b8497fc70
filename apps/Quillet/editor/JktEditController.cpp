/*
 * Takes one 条件単価表 from opening to closing without touching a widget. open fills table from the
 * database or the request, the window's hooks report what fields and grids show, and save writes
 * the table. requestClose runs validate, collect, checkDuplicate and save in that order: validate
 * reads the header and cells through the hooks, while the duplicate test and the save read table,
 * so collect has to come between them. mode, changed and result carry the state between calls.
 */
#include "apps/Quillet/editor/JktEditController.h"

#include "conditional/core/JKTEditCom.h"
#include "conditional/ui/JktUiKit.h"
#include "platform/msg/MessageService.h"

namespace {

const QString kCaption = QStringLiteral("条件単価");

QString errorLine(qint32 number)
{
    return QStringLiteral("\r\n\r\nｴﾗｰ番号 = ") + QString::number(number) + u'(' +
           JktUiKit::errorText(number) + u')';
}

} // namespace

qint32 JktEditController::open(const QuilletWindows::JktEditRequest& request)
{
    mode = request.mode;
    dbName = request.dbName;
    result = -1;
    table = ClsJKT();
    if (mode == 1) {
        // The table gets its own copy of the caller's conditions, so that editing them leaves the
        // object in the request alone.
        if (request.kohoJoken)
            table.setKohoJoken(std::make_shared<ClsKohoJoken>(*request.kohoJoken));
    } else {
        const qint32 rc = JKTEditCom::ReadJkt(dbName, request.kno, table);
        if (rc != 0) {
            MsgBox(QStringLiteral("指定データが読み込めませんでした") + errorLine(rc), vbCritical,
                   mode == 2 ? QStringLiteral("複写後修正") : QStringLiteral("修正"));
            return rc;
        }
    }
    // New and copied tables are filed where the request says; a table opened in mode 3 keeps the
    // place and number read with it.
    if (mode != 3) {
        table.DBunrui = request.bunrui[0];
        table.TBunrui = request.bunrui[1];
        table.SBunrui = request.bunrui[2];
        table.ABunrui = request.bunrui[3];
        table.TreeDispNo = request.treeDispNo;
        // Shown for orientation only: the save takes the number inside its
        // own transaction.
        qint32 number = 0;
        const qint32 rc = JKTEditCom::GetNextNo(dbName, QStringLiteral("条件単価表ヘッダ"),
                                                QStringLiteral("管理番号"), number);
        if (rc != 0) {
            MsgBox(QStringLiteral("新しい管理番号をつけることができませんでした") + errorLine(rc),
                   vbCritical,
                   mode == 1 ? QStringLiteral("新規作成") : QStringLiteral("複写後修正"));
            return rc;
        }
        table.kno = number;
    }
    suhyoBunrui = request.bunrui;
    // A copy counts as changed at once, so closing it untouched still asks whether to save it.
    changed = mode == 2;
    return 0;
}

void JktEditController::touch()
{
    if (!loading)
        changed = true;
}

bool JktEditController::validate()
{
    const Header h = readHeader ? readHeader() : Header{};
    std::function<QString(qint32, qint32)> cells = cellText;
    if (!cells)
        cells = [](qint32, qint32) {
            return QString();
        };
    // Without a lastCol hook the checks stop at column 8, the single formula column.
    const JktEdit::Refusal refusal =
        JktEdit::Validate(h.meisyo, h.ksuryoText, table, cells, lastCol ? lastCol() : 8);
    if (!refusal)
        return true;
    MsgBox(refusal.message, vbCritical, kCaption);
    if (showRefusal)
        showRefusal(refusal);
    return false;
}

void JktEditController::collect()
{
    if (readHeader) {
        const Header h = readHeader();
        table.taioucode = h.taioucode;
        table.meisyo = h.meisyo;
        table.Kikaku = h.kikaku;
        table.Tekiyo = h.tekiyo;
        table.Tani = h.tani;
        table.Ksuryo = h.ksuryo;
        table.KsuryoText.clear();
    }
    if (collectGrid)
        collectGrid();
}

bool JktEditController::checkDuplicate()
{
    qint32 found = 0;
    const qint32 rc = JKTEditCom::FindJktByCode(dbName, table, 1, found);
    if (rc != 0) {
        MsgBox(QStringLiteral("名称、規格の重複チェックができませんでした") + errorLine(rc),
               vbCritical, kCaption);
        return false;
    }
    // In mode 3 a hit on the table's own number passes: editing table 12 accepts a found 12 and
    // refuses 15. In modes 1 and 2 a hit of whatever number is a clash, since kno is provisional
    // there.
    if (found > 0 && (mode != 3 || found != table.kno)) {
        MsgBox(QStringLiteral("名称、規格が別の表と重複しています"), vbCritical, kCaption);
        return false;
    }
    return true;
}

bool JktEditController::save()
{
    // The write works on a copy, so a number given to it during a write that then fails does not
    // reach table.
    ClsJKT stored = table;
    const qint32 rc = JKTEditCom::WriteJkt(dbName, stored, mode != 3);
    if (rc != 0) {
        MsgBox(QStringLiteral("保存時にエラーが発生しました") + errorLine(rc), vbCritical,
               QStringLiteral("保存"));
        return false;
    }
    table.kno = stored.kno;
    mode = 3; // stored: a second save replaces it
    result = 0;
    changed = false;
    return true;
}

bool JktEditController::requestClose(bool ownCommand)
{
    if (!ownCommand)
        return false;
    if (!changed)
        return true;
    const int answer =
        MsgBox(QStringLiteral("データを保存しますか"), vbYesNoCancel | vbQuestion, kCaption);
    // Answering No closes with result as it was, still -1 when nothing was saved.
    if (answer == vbNo)
        return true;
    if (answer != vbYes)
        return false;
    if (!validate())
        return false;
    collect();
    return checkDuplicate() && save();
}
