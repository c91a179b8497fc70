/*
 * Builds the shared part of the dialog and fixes when a subclass's functions run. formLoad calls
 * loadNames; OK calls saveNames and closes only if it returns true. Closing by either button ends
 * in closeEvent, which calls saveHistory, so the footer history is kept even after a cancel.
 */
#include "report/ui/HyomeiFootForm.h"

#include "base/ui/CCText.h"
#include "base/ui/HistoryBox.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "report/ui/PrtDialogKeys.h"

#include <QCloseEvent>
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

    // Without a caption a plain widget takes the place of the frame, with its margins removed so
    // that the names are not indented.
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
        // Both lists grow in step, so the same index finds a label and its box. The hook belongs
        // to the dialog and needs no pointer kept.
        lblHyomei << label;
        txtHyomei << box;
    }

    auto* footer = new QGroupBox(QStringLiteral("帳表のフッタ（全帳表共通）"), this);
    auto* footerLayout = new QVBoxLayout(footer);
    cboFooter = new HistoryBox(HistoryMax, footer);
    cboFooter->setObjectName(QStringLiteral("cboFooter"));
    cboFooter->setMinimumWidth(380);
    footerLayout->addWidget(cboFooter);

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
    // Ties the window to the size its contents ask for, so it cannot be resized by hand.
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
    // Called here and not in the constructor, where the subclass that implements it does not exist
    // yet.
    loadNames();
}

void HyomeiFootForm::cboFooter_Leave()
{
    cboFooter->takeWord();
}

void HyomeiFootForm::cmdOK_Click()
{
    if (saveNames())
        close();
}

void HyomeiFootForm::closeEvent(QCloseEvent* event)
{
    // Closing hides the box; a footer still being typed is taken first.
    cboFooter->takeTypedWord();
    FormDialog::closeEvent(event);
    // A close that was refused leaves the dialog open, so the history is not saved yet.
    if (event->isAccepted())
        saveHistory();
}
