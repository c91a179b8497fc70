#include "report/ui/frmVrkFmtSel.h"

#include "platform/ini/ProfileUty.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "report/core/OstrelSub.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

ProfileUty::ProfileKey fmtKey(const QString& ini)
{
    return {ini, QStringLiteral("書式"), QStringLiteral("書式名")};
}

} // namespace

QString frmVrkFmtSel::CurrentFormat(const QString& fmtIni)
{
    QStringList values;
    (void)ProfileUty::GetIniValues(fmtKey(fmtIni), values);
    return values.value(0);
}

frmVrkFmtSel::frmVrkFmtSel(const QString& fmtIni, const QString& fmtFolder, QWidget* parent)
    : QDialog(parent), fmtIni_(fmtIni)
{
    setObjectName(QStringLiteral("frmVrkFmtSel"));
    setWindowTitle(QStringLiteral("帳表様式選択"));
    ui::setWindowChrome(this, {.controlBox = false});

    auto* label = new QLabel(QStringLiteral("様式を選択して下さい"), this);
    label->setStyleSheet(QStringLiteral("color: blue;"));
    lstFmt = new QListWidget(this);
    lstFmt->setObjectName(QStringLiteral("lstFmt"));
    lstFmt->setSortingEnabled(true);
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSizeF(11.25);
    lstFmt->setFont(font);
    lstFmt->setMinimumSize(260, 180);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(lstFmt, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &frmVrkFmtSel::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstFmt, &QListWidget::itemDoubleClicked, this, &frmVrkFmtSel::cmdOK_Click);

    const QString current = CurrentFormat(fmtIni_);
    lstFmt->addItems(OstrelSub::ListFormats(fmtFolder));
    if (lstFmt->count() > 0) {
        lstFmt->setCurrentRow(0);
        for (int i = 0; i < lstFmt->count(); ++i) {
            if (lstFmt->item(i)->text() == current) {
                lstFmt->setCurrentRow(i);
                break;
            }
        }
    }

    ui::centreOnScreen(this);
}

void frmVrkFmtSel::cmdOK_Click()
{
    const QListWidgetItem* item = lstFmt->currentItem();
    if (!item)
        return;
    const QString name = item->text();
    if (MsgBox(QStringLiteral("｢") + name + QStringLiteral("」を選択様式としてよろしいですか？"),
               vbOKCancel | vbQuestion, QStringLiteral("様式選択")) != vbOK)
        return;
    if (!ProfileUty::PutIniFields(fmtKey(fmtIni_), {name})) {
        MsgBox(QStringLiteral("設定の書込みに失敗しました") + u'\n' + fmtIni_, vbCritical,
               QStringLiteral("様式選択"));
        return;
    }
    accept();
}
