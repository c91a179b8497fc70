/*
 * Ties each kind number to a database file name and its picker texts, and turns a picked file into
 * the folder that holds it. The two table functions take a row position counted from 1 and read
 * the shared gFolTbl, so each checks the range before subtracting 1.
 */
#include "apps/Vrk5/forms/TankaFolderPick.h"

#include "apps/Vrk5/forms/frmFolTable.h"
#include "base/core/CFolTbl.h"
#include "base/core/CFolTblRec.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/ui/Pickers.h"

#include <QFileInfo>
#include <QLineEdit>

namespace tankafolder {

namespace {

struct Kind
{
    const char16_t* file;
    const char16_t* filter;
    const char16_t* title;
};

const Kind kKinds[] = {
    {u"Tan.jkd", u"条件単価ﾌｧｲﾙ(Tan.jkd)|tan.jkd", u"条件単価ﾌｧｲﾙ選択"},
    {u"Tan.std", u"施工単価ﾌｧｲﾙ(tan.std)|tan.std", u"施工単価ﾌｧｲﾙ選択"},
    {u"Tan.ktd", u"基礎単価ﾌｧｲﾙ(tan.ktd)|tan.ktd", u"基礎単価ﾌｧｲﾙ選択"},
};

} // namespace

QString fileName(int kind)
{
    // The kind indexes the table directly, so it must be 0, 1 or 2.
    return QString::fromUtf16(kKinds[kind].file);
}

QString pickFolder(QWidget* owner, int kind, const QString& startFolder)
{
    const Kind& k = kKinds[kind];
    const QString expected = QString::fromUtf16(k.file);
    // A file with another name, say Tan.std for kind 0, reopens the picker in the same start
    // folder.
    for (;;) {
        const QString chosen =
            ui::openFileName(owner, QString::fromUtf16(k.title), QString::fromUtf16(k.filter),
                             startFolder, expected);
        if (chosen.isEmpty())
            return {};
        const QFileInfo info(chosen);
        // For kind 0, "/data/TAN.JKD" passes and gives "/data", without a closing slash.
        if (info.fileName().compare(expected, Qt::CaseInsensitive) == 0)
            return chosen.left(chosen.lastIndexOf(u'/'));
    }
}

void showSetRow(int index, const std::array<QLineEdit*, 3>& boxes)
{
    if (index < 1 || index > VrkDec::gFolTbl.gyo.size())
        return;
    const CFolTblRec& rec = VrkDec::gFolTbl.gyo[index - 1];
    boxes[0]->setText(rec.corvanfol);
    boxes[1]->setText(rec.sekotanfol);
    boxes[2]->setText(rec.kisotanfol);
}

int editSetTable(QWidget* owner, int index)
{
    // The editor gets the row's no, not its position, because rows can move or vanish while it is
    // open.
    const int no =
        index >= 1 && index <= VrkDec::gFolTbl.gyo.size() ? VrkDec::gFolTbl.gyo[index - 1].no : -1;
    frmFolTable editor(owner);
    editor.Initdata(no);
    if (editor.showModal() != 6)
        return -1;
    // A row at position 3 that was moved up once comes back as 2. A missing row gives 0, which
    // keeps it apart from the -1 for no save.
    const int position = VrkTblFileIO::FindFolNo(no, VrkDec::gFolTbl);
    return position > 0 ? position : 0;
}

} // namespace tankafolder
