#include "design/ui/joken/JokenTanka.h"

#include "conditional/ui/frmJktHyoSel.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/CVrkTanka.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/ui/joken/JokenInput.h"
#include "design/ui/joken/frmVrkSekkeiJoken.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "platform/ui/BusyScope.h"

namespace JokenTanka {

namespace {

QString jkdOf(const CVrkSekkei& sekkei)
{
    return paths::locateFixedName(sekkei.Title.corvanfol, QStringLiteral("Tan.jkd"));
}

// The recalculation of a sheet the condition input created; on failure
// the document's unit-price state goes back to backup (shown, titled title).
int recalc(CVrkSekkei& sekkei, CVrkTanka& sheet, const CVrkSekkei& backup, const QString& title)
{
    QString message;
    int status = 0;
    {
        ui::BusyScope busy;
        status = JktSheetBuild::Recalc(sekkei, sheet, message);
    }
    if (status != 0) {
        VrkSekkeiCom::CopySekkeiTanka(backup, sekkei);
        // A row formula that failed has shown the evaluator's message and
        // left none: that one box says it.
        if (!message.isEmpty())
            MsgBox(message, vbCritical, title);
    }
    return status;
}

} // namespace

Dialogs RealDialogs()
{
    Dialogs dialogs;
    dialogs.conditionInput = [](QWidget* parent, CVrkSekkei& sekkei, int houhou,
                                std::shared_ptr<ClsJKT> table, const QString& dbname,
                                CVrkTanka& tanka) {
        frmVrkSekkeiJoken dialog(parent);
        dialog.input.sekkei = &sekkei;
        dialog.input.TankaSetteihouhou = houhou;
        dialog.input.Corvan = std::move(table);
        dialog.input.dbname = dbname;
        dialog.input.tanka = &tanka;
        dialog.exec();
        return int(dialog.Status());
    };
    dialogs.tableSelector = [](QWidget* parent, const QString& dbname) {
        frmJktHyoSel selector(parent);
        selector.exetype = 2;
        selector.JktDBName = dbname;
        selector.kno = 0;
        selector.exec();
        return selector.Status() == 1 ? selector.kno : 0;
    };
    return dialogs;
}

int Make(QWidget* parent, SekkeiWindows::Call& call, const Dialogs& dialogs)
{
    if (!call.sekkei || !call.tanka)
        return -1;
    CVrkSekkei& sekkei = *call.sekkei;
    const QString title = QStringLiteral("単価作成");
    const QString dbname = jkdOf(sekkei);
    const qint32 kno = dialogs.tableSelector(parent, dbname);
    if (kno == 0)
        return -1;
    auto table = std::make_shared<ClsJKT>();
    QString message;
    if (const qint32 n = JokenInput::ReadTable(dbname, kno, *table, message); n != 0) {
        MsgBox(message, vbCritical, title);
        return n;
    }
    call.tanka->JKTParam.kno = table->kno;
    CVrkSekkei backup;
    VrkSekkeiCom::CopySekkeiTanka(sekkei, backup);
    if (dialogs.conditionInput(parent, sekkei, call.kind, table, dbname, *call.tanka) != 1)
        return -1;
    const int status = recalc(sekkei, *call.tanka, backup, title);
    return status == 0 ? 0 : status;
}

int ReNew(QWidget* parent, SekkeiWindows::Call& call, const Dialogs& dialogs)
{
    if (!call.sekkei || !call.tanka)
        return 1;
    CVrkSekkei& sekkei = *call.sekkei;
    CVrkTanka& sheet = *call.tanka;
    const QString title = QStringLiteral("条件単価による再作成");
    if (sheet.sakuseikubun != 1) {
        MsgBox(QStringLiteral("この単価は、条件単価から作成されたものではありません"), vbCritical,
               title);
        return 1;
    }
    // The sheet replaced is named, as the tree's menu that asks for it acts
    // on the node the user right-clicked.
    if (MsgBox(QStringLiteral("表示データを消去します。よろしいですか？\n（一位単価「") +
                   sheet.meisyo + QStringLiteral("」）"),
               vbExclamation | vbYesNo, title) != vbYes)
        return 1;
    const QString dbname = jkdOf(sekkei);
    auto table = std::make_shared<ClsJKT>();
    QString message;
    if (const qint32 n = JokenInput::ReadTable(dbname, sheet.JKTParam.kno, *table, message);
        n != 0) {
        MsgBox(message, vbCritical, title);
        return n;
    }
    CVrkSekkei backup;
    VrkSekkeiCom::CopySekkeiTanka(sekkei, backup);
    const CVrkTanka before = sheet;
    if (dialogs.conditionInput(parent, sekkei, call.kind, table, dbname, sheet) != 1)
        return 1;
    // The quantity typed is the shown side's. The other side keeps its own
    // where it is its own (変更 changed since, or 当初 while 変更 is
    // shown); a 変更 side that follows 当初 takes it with the rest.
    const int other = sekkei.Sekkeikubun == 1 ? 0 : 1;
    const bool follows = other == 1 && !(before.flgHenko && sekkei.sekkeitaisyo == 1);
    if (!follows)
        (other == 1 ? sheet.Hen : sheet.Gen).Suryo = (other == 1 ? before.Hen : before.Gen).Suryo;
    const int status = recalc(sekkei, sheet, backup, title);
    if (status != 0) {
        sheet = before;
        return status;
    }
    // Made of 当初's rows, it is priced at 当初's prices too, not at those
    // 変更 kept from before.
    if (follows)
        sekkei.CopyGentoHenOf(sheet);
    return 0;
}

void InstallOpeners()
{
    SekkeiWindows::install(
        SekkeiWindows::Id::JokenTankaMake,
        [](QWidget* parent, SekkeiWindows::Call& call) { return Make(parent, call); });
    SekkeiWindows::install(
        SekkeiWindows::Id::JokenTankaReNew,
        [](QWidget* parent, SekkeiWindows::Call& call) { return ReNew(parent, call); });
}

} // namespace JokenTanka
