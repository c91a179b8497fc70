/*
 * Runs one entry of a numeric formula table from start to end. ShowSusikiDlg fills the shared Cur
 * with a new, copied or existing table, then calls the dialogs registered in Dialogs(). Picking
 * calls the value dialog once; the other modes alternate between the two dialogs until one ends
 * the entry, and store Cur if it ended with 0.
 */
#include "conditional/core/SuchisikiDlg.h"

#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JktDb.h"
#include "conditional/core/Suchisiki.h"
#include "platform/msg/MessageService.h"

namespace Suchisiki {
namespace {

const QString kCrLf2 = QStringLiteral("\r\n\r\n");
const QString kUnavailable = QStringLiteral("この機能はまだ使用できません。");

// The number with the reason the read or write gave, else the system's text
// for the number.
QString numberText(qint32 number, const QString& description)
{
    return QStringLiteral("ｴﾗｰ番号=") + QString::number(number) + u'(' +
           (description.isEmpty() ? jktdb::errorText(number) : description) + u')';
}

QString jkdPath(const QString& path)
{
    return path.isEmpty() ? JKTEditCom::CurCorvanFol + QStringLiteral("/Tan.jkd") : path;
}

// Shows the dialogs in turn from the first one until one of them ends the
// entry: its result, after storing the table on 0.
qint32 loop(bool shapeFirst, qint32& kno, const QString& path)
{
    // A dialog returns 1 to switch to the other one, 0 to store, and anything else to leave
    // without storing.
    DialogSlots& dialogs = Dialogs();
    bool onShape = shapeFirst;
    QString picked;
    for (;;) {
        // Checked on every turn, since a switch can lead to a dialog that is not registered.
        if ((onShape && !dialogs.shape) || (!onShape && !dialogs.value)) {
            MsgBox(kUnavailable, vbInformation, QStringLiteral("数値式表"));
            return -1;
        }
        const int flag = onShape ? dialogs.shape() : dialogs.value(picked);
        if (flag == 1) {
            onShape = !onShape;
            continue;
        }
        if (flag != 0)
            return -1;
        QString description;
        const qint32 written = WriteSusiki(jkdPath(path), &description);
        if (written != 0) {
            MsgBox(QStringLiteral("指定データを更新できませんでした") + kCrLf2 +
                       numberText(written, description),
                   vbCritical, QStringLiteral("数値式表更新"));
            return written;
        }
        // Taken here because ShowSusikiDlg empties Cur before it returns.
        kno = Cur.kno;
        return 0;
    }
}

} // namespace

DialogSlots& Dialogs()
{
    // Created on the first call, so dialogs can be registered regardless of static initialisation
    // order.
    static DialogSlots dialogs;
    return dialogs;
}

qint32 ShowSusikiDlg(const QString& mode, const QString& d, const QString& t, const QString& s,
                     const QString& a, qint32& kno, qint32 treeDispNo, QString& picked,
                     const QString& path)
{
    if (mode != u"0" && mode != u"1" && mode != u"2" && mode != u"3")
        return 0;
    Mode = mode;
    picked.clear();
    // ReadSusiki by path takes its number from Cur, so this must precede it.
    Cur.kno = kno;

    if (mode == u"0") {
        NewSusiki(d, t, s, a, treeDispNo);
    } else {
        QString description;
        const qint32 read = ReadSusiki(jkdPath(path), &description);
        if (read == -2) {
            MsgBox(QStringLiteral("数値式表がありません"), vbCritical,
                   QStringLiteral("数値式表読込"));
            return read;
        }
        if (read != 0) {
            MsgBox(QStringLiteral("指定データが読み込めませんでした") + kCrLf2 +
                       numberText(read, description),
                   vbCritical, QStringLiteral("数値式表読込"));
            return read;
        }
        // The source is read under its own number first; then the copy loses it and takes the
        // given classification, keeping title, captions and cells.
        if (mode == u"1") {
            Cur.kno = -1;
            Cur.daiBunrui = d;
            Cur.chuBunrui = t;
            Cur.syoBunrui = s;
            Cur.saiBunrui = a;
            Cur.treeDispNo = treeDispNo;
        }
    }

    Changed = false;
    qint32 result = 0;
    if (mode == u"3") {
        if (!Dialogs().value) {
            MsgBox(kUnavailable, vbInformation, QStringLiteral("数値式表"));
            result = -1;
        } else {
            // Nothing is written when picking, and a request to switch dialogs counts as leaving.
            result = Dialogs().value(picked) == 0 ? 0 : -1;
        }
    } else {
        qint32 stored = kno;
        // New and copied tables start with the shape dialog, existing ones with the values.
        result = loop(mode != u"2", stored, path);
        if (result == 0 && mode != u"2")
            kno = stored;
    }
    Cur = SusikiTable{};
    return result;
}

} // namespace Suchisiki
