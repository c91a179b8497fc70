/*
 * Fills the title and footer boxes from the client ini and the footer list from a text file, and
 * writes each back to its own place. pMode decides which of the two titles the single title box
 * stands for, both on loading and on saving. The ini is handled by loadNames and saveNames, while
 * saveHistory writes only the footer file.
 */
#include "pricelib/ui/frmVrkPrtHyomeiFootInp2.h"

#include "base/ui/HistoryBox.h"
#include "platform/msg/MessageService.h"
#include "platform/text/TextFile.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/core/VrkPrtItiran.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace Melwick {

namespace {

const QString kFileTitle = QStringLiteral("ﾃｰﾌﾞﾙﾌｧｲﾙ読み書き");

void reportFileError(const text::FileResult& result, const QString& path)
{
    MsgBox(result.error + u'\n' + path, vbExclamation, kFileTitle);
}

} // namespace

frmVrkPrtHyomeiFootInp2::frmVrkPrtHyomeiFootInp2(QWidget* parent)
    : HyomeiFootForm(1, QString(), parent)
{
    lblHyomei[0]->setText(QStringLiteral("一覧表の表名"));
    cboFooter->setWordForm(
        [](const QString& text) { return VrkPrtItiran::LeftByteSjis(text, FooterMaxBytes); });
    // Unlike the main program's dialog, a footer already listed keeps its
    // place, and nothing is chosen.
    cboFooter->setPushRule([](QComboBox& box, const QString& word) {
        // The comparison is exact, so "Abc" and "abc" are two entries. An empty footer is never
        // listed.
        if (word.isEmpty() || box.findText(word, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
            return;
        // Removing and inserting entries would otherwise send change signals while the list is
        // half updated.
        const QSignalBlocker quiet(&box);
        // A full list loses its last entry before the new one goes in at the top, so it stays at
        // HistoryMax.
        if (box.count() >= HistoryMax)
            box.removeItem(box.count() - 1);
        box.insertItem(0, word);
        // Inserting may move the current entry; the box keeps what was typed.
        box.setEditText(word);
    });
}

QString frmVrkPrtHyomeiFootInp2::historyPath() const
{
    return TbPathC + QStringLiteral("/Footer.tb");
}

void frmVrkPrtHyomeiFootInp2::loadNames()
{
    QStringList history;
    // A missing file is no error and gives an empty list; other read errors are reported, and the
    // dialog still opens with an empty list.
    const text::LinesResult read = text::readLines(historyPath());
    if (read.ok())
        history = read.lines;
    else if (!read.notFound())
        reportFileError(read, historyPath());
    cboFooter->loadHistory(history);

    CVrkKitei kit;
    kit.Filename = Cini;
    kit.ReadI();
    if (pMode == 1) {
        lblHyomei[0]->setText(QStringLiteral("施工詳細の表名"));
        txtHyomei[0]->setText(kit.SHyoudai);
    } else {
        lblHyomei[0]->setText(QStringLiteral("一覧表の表名"));
        txtHyomei[0]->setText(kit.IHyoudai);
    }
    cboFooter->setEditText(kit.IFooter);
}

bool frmVrkPrtHyomeiFootInp2::saveNames()
{
    CVrkKitei kit;
    kit.Filename = Cini;
    // Read first, so that the title this mode does not edit goes into SaveI with its stored value.
    kit.ReadI();
    if (pMode == 1)
        kit.SHyoudai = txtHyomei[0]->text();
    else
        kit.IHyoudai = txtHyomei[0]->text();
    kit.IFooter = cboFooter->currentText();
    kit.SaveI();
    return true;
}

void frmVrkPrtHyomeiFootInp2::saveHistory()
{
    QStringList history;
    // A box without footers never writes over a file that has them; a
    // missing file is made, empty.
    if (!cboFooter->storeHistory(history) && QFileInfo::exists(historyPath()))
        return;
    const text::FileResult written = text::writeLines(historyPath(), history);
    if (!written.ok())
        reportFileError(written, historyPath());
}

} // namespace Melwick
