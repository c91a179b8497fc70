/*
 * Lets the user pick one name from VrkDec::gTaniMeiTbl. FormShow builds the dialog on the stack,
 * hands the caller's name in through TaniMei, and copies the choice back only when status_ is 1.
 * formLoad fills the list and preselects that name; the OK button and a double click both end in
 * cmdOK_Click.
 */
#include "apps/Vrk5/forms/frmVrkTaniSel.h"

#include "job/core/VrkDec.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/WindowPlacement.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("単位名選択");

} // namespace

frmVrkTaniSel::frmVrkTaniSel(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkTaniSel"));
    setWindowTitle(kCaption);
    lstTani = new QListWidget(this);
    lstTani->setObjectName(QStringLiteral("lstTani"));
    lstTani->setMinimumSize(200, 260);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmVrkTaniSel::cmdOK_Click);
    connect(lstTani, &QListWidget::itemDoubleClicked, this, &frmVrkTaniSel::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        status_ = 2;
        close();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(lstTani, 1);
    top->addLayout(buttons);
}

frmVrkTaniSel::~frmVrkTaniSel() = default;

int frmVrkTaniSel::FormShow(QWidget* parent, QString& taniMei)
{
    frmVrkTaniSel form(parent);
    form.TaniMei = taniMei;
    form.exec();
    if (form.status_ == 1)
        taniMei = form.TaniMei;
    return form.status_;
}

void frmVrkTaniSel::formLoad()
{
    status_ = 2;
    ui::centreOnScreen(this);
    lstTani->clear();
    lstTani->addItems(VrkDec::gTaniMeiTbl.Item);
    // The list starts with no row chosen, so when the given name is not in the table, OK is
    // refused until the user picks one.
    lstTani->setCurrentRow(-1);
    lstTani->clearSelection();
    const int found = static_cast<int>(VrkDec::gTaniMeiTbl.Item.indexOf(TaniMei));
    if (found >= 0) {
        lstTani->setCurrentRow(found);
        lstTani->scrollToItem(lstTani->item(found));
    }
    lstTani->setFocus();
}

void frmVrkTaniSel::cmdOK_Click()
{
    QListWidgetItem* item = lstTani->currentItem();
    // In a Qt list a row can be current without being selected, for instance once the list gets
    // the focus, so a current item alone does not prove a choice.
    if (!item || !item->isSelected()) {
        MsgBox(QStringLiteral("単位名が未選択です"), vbCritical, kCaption);
        return;
    }
    TaniMei = item->text();
    status_ = 1;
    close();
}
