#include "pricelib/ui/frmVrkPrtHyomeiFootInp2.h"

#include "platform/msg/MessageService.h"
#include "platform/text/TextFile.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/core/VrkPrtItiran.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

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
    // Ahead of the dialogs' Enter handling, which would swallow the key.
    cboFooter->lineEdit()->removeEventFilter(this);
    cboFooter->lineEdit()->installEventFilter(this);
}

QString frmVrkPrtHyomeiFootInp2::historyPath() const
{
    return TbPathC + QStringLiteral("/Footer.tb");
}

void frmVrkPrtHyomeiFootInp2::loadNames()
{
    QStringList history;
    const text::LinesResult read = text::readLines(historyPath());
    if (read.ok())
        history = read.lines;
    else if (!read.notFound())
        reportFileError(read, historyPath());
    cboFooter->clear();
    cboFooter->addItems(history.mid(0, HistoryMax));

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

void frmVrkPrtHyomeiFootInp2::cboFooter_Leave()
{
    const QString cut = VrkPrtItiran::LeftByteSjis(cboFooter->currentText(), FooterMaxBytes);
    cboFooter->setEditText(cut);
    if (cut.isEmpty() || cboFooter->findText(cut, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    if (cboFooter->count() >= HistoryMax)
        cboFooter->removeItem(cboFooter->count() - 1);
    cboFooter->insertItem(0, cut);
    // Inserting may move the current entry; the box keeps what was typed.
    cboFooter->setEditText(cut);
}

bool frmVrkPrtHyomeiFootInp2::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && (watched == cboFooter || watched == cboFooter->lineEdit())) {
            focusNextChild();
            return true;
        }
    }
    return HyomeiFootForm::eventFilter(watched, event);
}

bool frmVrkPrtHyomeiFootInp2::saveNames()
{
    CVrkKitei kit;
    kit.Filename = Cini;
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
    for (int i = 0; i < cboFooter->count() && i < HistoryMax; ++i)
        history << cboFooter->itemText(i);
    const text::FileResult written = text::writeLines(historyPath(), history);
    if (!written.ok())
        reportFileError(written, historyPath());
}

} // namespace Melwick
