#include "report/ui/HyomeiFootForm.h"

#include "base/ui/CCText.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "report/ui/PrtDialogKeys.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("表名・フッタ設定");

} // namespace

HyomeiFootForm::HyomeiFootForm(int count, const QString& frameCaption, QWidget* parent)
    : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkPrtHyomeiFootInp"));
    setWindowTitle(kCaption);
    ui::setWindowChrome(this, {.controlBox = false});

    QWidget* names = frameCaption.isEmpty() ? new QWidget(this) : new QGroupBox(frameCaption, this);
    auto* grid = new QGridLayout(names);
    if (frameCaption.isEmpty())
        grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < count; ++i) {
        auto* label = new QLabel(names);
        label->setObjectName(QStringLiteral("lblHyomei_%1").arg(i));
        auto* box = new QLineEdit(names);
        box->setObjectName(QStringLiteral("txtHyomei_%1").arg(i));
        box->setMinimumWidth(280);
        grid->addWidget(label, i, 0);
        grid->addWidget(box, i, 1);
        auto* hook = new CCText(this);
        hook->Hook(box);
        hook->MaxLength(HyomeiMaxBytes);
        hook->SelectText(true);
        hook->EnterKey(false);
        PrtDialogKit::refuseComma(box);
        lblHyomei << label;
        txtHyomei << box;
    }

    auto* footer = new QGroupBox(QStringLiteral("帳表のフッタ（全帳表共通）"), this);
    auto* footerLayout = new QVBoxLayout(footer);
    cboFooter = new QComboBox(footer);
    cboFooter->setObjectName(QStringLiteral("cboFooter"));
    cboFooter->setEditable(true);
    cboFooter->setInsertPolicy(QComboBox::NoInsert);
    cboFooter->setMinimumWidth(380);
    PrtDialogKit::refuseComma(cboFooter->lineEdit());
    footerLayout->addWidget(cboFooter);
    cboFooter->installEventFilter(this);
    cboFooter->lineEdit()->installEventFilter(this);

    auto* cmdOK = PrtDialogKit::commandButton(this, QStringLiteral("OK"), QStringLiteral("cmdOK"));
    auto* cmdCancel =
        PrtDialogKit::commandButton(this, QStringLiteral("ｷｬﾝｾﾙ"), QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &HyomeiFootForm::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(names);
    layout->addWidget(footer);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    PrtDialogKit::handleEnter(this);
}

QString HyomeiFootForm::caption()
{
    return kCaption;
}

void HyomeiFootForm::formLoad()
{
    ui::centreOnScreen(this);
    loadNames();
}

bool HyomeiFootForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut &&
        (watched == cboFooter || watched == cboFooter->lineEdit())) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            cboFooter_Leave();
    }
    return FormDialog::eventFilter(watched, event);
}

void HyomeiFootForm::cmdOK_Click()
{
    if (saveNames())
        close();
}

void HyomeiFootForm::closeEvent(QCloseEvent* event)
{
    FormDialog::closeEvent(event);
    if (event->isAccepted())
        saveHistory();
}
