/*
 * Lets the user pick one password from VrkDec::gPasswordTbl. password_ carries the value in and
 * out: formLoad() shows it in the label, a click in the list replaces the label's text, and OK
 * copies the label back. OK without a click therefore returns the password passed in.
 */
#include "apps/Vrk5/app/frmVrkPwSelect.h"

#include "job/core/VrkDec.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmVrkPwSelect::frmVrkPwSelect(QWidget* parent) : FormDialog(parent)
{
    setWindowTitle(QStringLiteral("ﾊﾟｽﾜｰﾄﾞ変更"));
    ui::setWindowChrome(this, {.controlBox = false});

    lblPassWord = new QLabel(this);
    lblPassWord->setObjectName(QStringLiteral("lblPassWord"));
    // Keeps a password that looks like markup, such as "<b>", from being rendered as rich text.
    lblPassWord->setTextFormat(Qt::PlainText);
    lblPassWord->setFrameShape(QFrame::Panel);
    lblPassWord->setFrameShadow(QFrame::Sunken);
    // Holds the frame at one line's height even when the password is empty.
    lblPassWord->setMinimumHeight(lblPassWord->fontMetrics().height() + 6);
    lstPassWord = new QListWidget(this);
    lstPassWord->setObjectName(QStringLiteral("lstPassWord"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel(QStringLiteral("ﾊﾟｽﾜｰﾄﾞを選択して下さい"), this));
    top->addWidget(lblPassWord);
    top->addWidget(lstPassWord, 1);
    top->addLayout(buttons);

    connect(lstPassWord, &QListWidget::itemClicked, this, &frmVrkPwSelect::lstPassWord_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmVrkPwSelect::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        status_ = 2;
        close();
    });
}

frmVrkPwSelect::~frmVrkPwSelect() = default;

void frmVrkPwSelect::formLoad()
{
    // Reset on each load, so closing by any way other than OK counts as cancelled.
    status_ = 2;
    ui::centreOnScreen(this);
    lblPassWord->setText(password_);
    lstPassWord->clear();
    lstPassWord->addItem(QString());
    for (const TblPassRec& rec : VrkDec::gPasswordTbl.Rec)
        lstPassWord->addItem(rec.PassWord);
}

void frmVrkPwSelect::lstPassWord_Click()
{
    if (const QListWidgetItem* item = lstPassWord->currentItem())
        lblPassWord->setText(item->text());
}

void frmVrkPwSelect::cmdOK_Click()
{
    // Only here does password_ take the choice; after a cancel it still holds the caller's value.
    password_ = lblPassWord->text();
    status_ = 1;
    close();
}
