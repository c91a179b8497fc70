/*
 * Carries out the table maintenance commands on the tables held in VrkDec and on their files.
 * Editing picks a row of a fixed description table, fills the item editor from it and writes the
 * result through VrkTblFileIO. Backup and restore share one course: list the files, ask, choose a
 * folder, check it, copy, then report the failures. A restore changes files behind the tables in
 * memory, so it ends by reading them all again.
 */
#include "apps/Vrk5/forms/VrkTableMaint.h"

#include "apps/Vrk5/forms/frmVrkFolderSet.h"
#include "base/ui/frmItemEdit.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkTables.h"
#include "job/core/VrkTblBackup.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/WindowPlacement.h"

#include <QFileInfo>
#include <QStringList>

#include <iterator>

namespace VrkTableMaint {
namespace {

// One editable table: its limits and width for the editor, the kind number that TblListIO takes,
// and a pointer to the live table in VrkDec.
struct ItemTable
{
    const char16_t* caption; // the menu entry
    int kind;
    int longest; // input limit in bytes
    int most;    // entries at most
    int widthTwips;
    TblList* table;
};

// The position in this array is the index EditItemTable receives, so a new order would make
// callers open a different table.
const ItemTable kItemTables[] = {
    {u"担当者(&A)", 2, 20, 50, 4640, &VrkDec::gTantoTbl},
    {u"単位名(&T)", 3, 10, 200, 3640, &VrkDec::gTaniMeiTbl},
    {u"摘要(&Y)", 4, 40, 100, 7140, &VrkDec::gTekiyoTbl},
    {u"式(&S)", 5, 255, 50, 7140, &VrkDec::gSikiTbl},
    {u"工事区分(&N)", 6, 40, 50, 5640, &VrkDec::gKjkbnTbl},
    {u"外注業者名(&G)", 8, 50, 100, 7140, &VrkDec::gGyosyaTbl},
    {u"帳票フッタ(&F)", 9, 50, 10, 7140, &VrkDec::gFooterTbl},
};

const QString kBackupTitle = QStringLiteral("ﾃｰﾌﾞﾙﾊﾞｯｸｱｯﾌﾟ");
const QString kRestoreTitle = QStringLiteral("ﾃｰﾌﾞﾙﾘｽﾄｱ");
const QString kIndent = QStringLiteral("      ");

QString backupFolderName()
{
    return QString::fromUtf16(VrkTblBackup::kBackupFolderName);
}

} // namespace

bool EditItemTable(QWidget* parent, int index)
{
    if (index < 0 || index >= int(std::size(kItemTables)))
        return false;
    const ItemTable& item = kItemTables[index];
    // The caption without its accelerator: "担当者(&A)" gives "担当者".
    const QString caption = QString::fromUtf16(item.caption);
    // The accelerator part, such as "(&A)", is four characters long, so every caption in the table
    // must end in that form.
    const QString name = caption.left(caption.size() - 4);

    frmItemEdit form(parent);
    // The table gives only a width. The height comes from the form's own size hint, converted to
    // twips because resizeTwips takes both in that unit.
    const QSize size = ui::pixelsToTwips(form.sizeHint(), &form);
    ui::resizeTwips(&form, item.widthTwips, size.height());
    form.MaxItems(item.most);
    if (item.table->Cnt() > 0)
        form.AddItems(item.table->Item);
    form.EndAlartMsg(name + QStringLiteral("登録を終了します                 \n入力データを保存しますか"));
    form.MsgFlag(vbYesNoCancel + vbQuestion);
    form.setWindowTitle(name + QStringLiteral("登録"));
    form.setHelpText(name + QStringLiteral("を登録してください"));
    form.SetControl(item.longest);
    form.CenterForm();
    form.showModal();
    if (form.OkFlag() != vbYes)
        return false;

    // The table in memory changes only once its file holds the new entries.
    TblList edited;
    edited.Item = form.GetItems();
    QString description;
    // A failed write leaves the live table with its old entries. The result is true even then, as
    // it reports the user's answer and not the outcome of the write.
    if (VrkTblFileIO::TblListIO(VrkTblFileIO::ModeWrite, item.kind, edited, description) == 0)
        *item.table = std::move(edited);
    return true;
}

void TableBackup(QWidget* parent)
{
    QStringList lines;
    for (const VrkTblBackup::TableFile& file : VrkTblBackup::tableFiles())
        lines.append(kIndent + file.caption);
    if (MsgBox(QStringLiteral("以下のﾃｰﾌﾞﾙﾃﾞｰﾀをﾊﾞｯｸｱｯﾌﾟﾌｫﾙﾀﾞ(VrkTblBackup)に\n"
                              "バックアップします\n\n") +
                   lines.join(u'\n'),
               vbOKCancel + vbInformation, kBackupTitle) != vbOK)
        return;
    QString folder = VrkDec::gProgPath;
    if (frmVrkFolderSet::FormShow(
            parent, folder, kBackupTitle,
            QStringLiteral("ﾊﾞｯｸｱｯﾌﾟﾌｫﾙﾀﾞを作成する上位のﾌｫﾙﾀﾞを指定して下さい"), 0) != 1)
        return;
    // The user chooses the parent folder: "/x" gives "/x/VrkTblBackup". The overwrite question
    // therefore has to test the joined path, not the chosen one.
    const QString backup = folder + u'/' + backupFolderName();
    if (QFileInfo::exists(backup) &&
        MsgBox(QStringLiteral("既存のﾃｰﾌﾞﾙﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀがあります\n上書きしますか？"),
               vbOKCancel + vbExclamation, QString()) != vbOK)
        return;

    QList<VrkFileCopy::Failure> failures;
    {
        // The inner block ends the busy state before a message box needs the user.
        ui::BusyScope busy;
        failures = VrkTblBackup::backupTables(backup);
    }
    if (failures.isEmpty())
        MsgBox(QStringLiteral("ﾃｰﾌﾞﾙﾃﾞｰﾀのﾊﾞｯｸｱｯﾌﾟが終了しました"), vbInformation,
               kBackupTitle);
    else
        MsgBox(QStringLiteral("以下のﾃｰﾌﾞﾙﾃﾞｰﾀがﾊﾞｯｸｱｯﾌﾟできませんでした\n\n") +
                   VrkFileCopy::failureLines(failures),
               vbExclamation, kBackupTitle);
}

void TableRestore(QWidget* parent)
{
    // Read once, so that the list shown to the user and the files copied later rest on the same
    // rights.
    const bool master = VrkDec::gMasterFlag == 1;
    QString list;
    // Each of these lines ends with a line break, so the system tables or the note for other users
    // start on a line of their own.
    for (const VrkTblBackup::TableFile& file : VrkTblBackup::restoreFiles(false))
        list += kIndent + file.caption + u'\n';
    if (master) {
        QStringList system;
        for (const VrkTblBackup::TableFile& file : VrkTblBackup::tableFiles()) {
            if (file.system)
                system.append(kIndent + file.caption);
        }
        list += system.join(u'\n');
    } else {
        list += QStringLiteral("（注）マスター以外は分類、ﾊﾟｽﾜｰﾄﾞのリストアはできません");
    }
    // Cancel is the default button here and in the last question, so pressing Enter does not start
    // overwriting the tables.
    if (MsgBox(QStringLiteral("ﾊﾞｯｸｱｯﾌﾟﾌｫﾙﾀﾞ(VrkTblBackup)の以下の\n"
                              "ﾃｰﾌﾞﾙﾃﾞｰﾀをリストアします\n\n") +
                   list,
               vbOKCancel + vbDefaultButton2 + vbExclamation, kRestoreTitle) != vbOK)
        return;
    QString folder = VrkDec::gProgPath + u'/' + backupFolderName();
    if (frmVrkFolderSet::FormShow(parent, folder, kRestoreTitle,
                                  QStringLiteral("ﾊﾞｯｸｱｯﾌﾟﾌｫﾙﾀﾞ(VrkTblBackup)を指定して下さい"),
                                  1) != 1)
        return;
    // The folder is checked before the last question, so the user is asked to confirm only a
    // restore that can begin.
    switch (VrkTblBackup::checkRestoreFolder(folder)) {
    case VrkTblBackup::RestoreFolder::Missing:
        MsgBox(QStringLiteral("ﾃｰﾌﾞﾙﾊﾞｯｸｱｯﾌﾟﾌｫﾙﾀﾞがありません"), vbCritical, kRestoreTitle);
        return;
    case VrkTblBackup::RestoreFolder::NotBackupFolder:
        MsgBox(QStringLiteral("ﾃｰﾌﾞﾙﾊﾞｯｸｱｯﾌﾟﾌｫﾙﾀﾞではありません"), vbCritical, kRestoreTitle);
        return;
    case VrkTblBackup::RestoreFolder::Ok:
        break;
    }
    if (MsgBox(QStringLiteral("現在のﾃｰﾌﾞﾙﾃﾞｰﾀが書き換えられます\n"
                              "リストアを実行してもよろしいですか？"),
               vbOKCancel + vbDefaultButton2 + vbExclamation, kRestoreTitle) != vbOK)
        return;

    QList<VrkFileCopy::Failure> failures;
    {
        ui::BusyScope busy;
        failures = VrkTblBackup::restoreTables(folder, master);
    }
    if (failures.isEmpty())
        MsgBox(QStringLiteral("ﾃｰﾌﾞﾙﾃﾞｰﾀのリストアが終了しました"), vbInformation,
               kRestoreTitle);
    else
        MsgBox(QStringLiteral("以下のﾃｰﾌﾞﾙﾃﾞｰﾀがリストアできませんでした\n\n") +
                   VrkFileCopy::failureLines(failures),
               vbExclamation, kRestoreTitle);
    // This runs after failures too: some files may already have been replaced, and the tables in
    // memory have to match what is now on disk.
    VrkTblFileIO::ReadAllTables();
}

} // namespace VrkTableMaint
