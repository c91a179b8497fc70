/*
 * Edits the five table names and the common footer held in VrkDec::gHyomeiFoot, and keeps a
 * history of footers in VrkDec::gFooterTbl. formLoad fills the fields from these two globals.
 * Leaving the footer box cuts its text and adds it to the list, OK saves names and footer, and
 * closeEvent writes the list back whichever way the dialog was closed. A footer typed and then
 * cancelled can therefore still turn up in the history.
 */
#include "report/frmVrkPrtHyomeiFootInp.h"

#include "design/VrkSekkeiCom.h"
#include "design_ui/VrkSekkeiComUi.h"
#include "platform/ui/WindowPlacement.h"
#include "report/PrtDialogKit.h"
#include "shell/core/VrkDec.h"
#include "shell/core/VrkTblFileIO.h"
#include "shell/kit/CCText.h"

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
// The table number under which the footer history is written. The 9 that cmdOK_Click passes to
// saveKitei is a separate argument and does not follow this constant.
constexpr int kFooterTable = 9;

} // namespace

frmVrkPrtHyomeiFootInp::frmVrkPrtHyomeiFootInp(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkPrtHyomeiFootInp"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);

    auto* names = new QGroupBox(QStringLiteral("単価表の表名"), this);
    auto* grid = new QGridLayout(names);
    // The position of a caption is also the index into Hyoudai, so reordering the captions would
    // put the names on the wrong tables.
    const char* const captions[] = {"設計内訳書", "一位単価", "施工単価", "共通単価", "基礎単価"};
    for (int i = 0; i < 5; ++i) {
        txtHyomei[i] = new QLineEdit(names);
        txtHyomei[i]->setObjectName(QStringLiteral("txtHyomei_%1").arg(i));
        txtHyomei[i]->setMinimumWidth(280);
        grid->addWidget(new QLabel(QString::fromUtf8(captions[i]), names), i, 0);
        grid->addWidget(txtHyomei[i], i, 1);
        auto* hook = new CCText(this);
        hook->Hook(txtHyomei[i]);
        hook->MaxLength(HyomeiMaxBytes);
        hook->SelectText(true);
        hook->EnterKey(false);
        PrtDialogKit::refuseComma(txtHyomei[i]);
    }

    auto* footer = new QGroupBox(QStringLiteral("帳表のフッタ（全帳表共通）"), this);
    auto* footerLayout = new QVBoxLayout(footer);
    cboFooter = new QComboBox(footer);
    cboFooter->setObjectName(QStringLiteral("cboFooter"));
    cboFooter->setEditable(true);
    // Keeps Qt from adding typed text to the list on Enter; entries come in through
    // cboFooter_Leave, which cuts them first.
    cboFooter->setInsertPolicy(QComboBox::NoInsert);
    cboFooter->setMinimumWidth(380);
    PrtDialogKit::refuseComma(cboFooter->lineEdit());
    footerLayout->addWidget(cboFooter);
    cboFooter->installEventFilter(this);
    cboFooter->lineEdit()->installEventFilter(this);

    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    auto* cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {cmdOK, cmdCancel})
        b->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmVrkPrtHyomeiFootInp::cmdOK_Click);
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

void frmVrkPrtHyomeiFootInp::formLoad()
{
    ui::centreOnScreen(this);
    cboFooter->clear();
    cboFooter->addItems(VrkDec::gFooterTbl.Item.mid(0, HistoryMax));
    for (int i = 0; i < 5; ++i)
        txtHyomei[i]->setText(VrkDec::gHyomeiFoot.Hyoudai[i]);
    // Must come after addItems: filling an empty combo box selects its first entry, which would
    // otherwise replace the current footer in the edit field.
    cboFooter->setEditText(VrkDec::gHyomeiFoot.Footer);
}

bool frmVrkPrtHyomeiFootInp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut &&
        (watched == cboFooter || watched == cboFooter->lineEdit())) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening the drop-down list or switching to another window also takes the focus away, but
        // the user has not finished with the field, so a half-typed footer must not enter the
        // history.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            cboFooter_Leave();
    }
    return FormDialog::eventFilter(watched, event);
}

void frmVrkPrtHyomeiFootInp::cboFooter_Leave()
{
    const QString cut = VrkSekkeiCom::LeftByteSjis(cboFooter->currentText(), FooterMaxBytes);
    // The cut text goes back into the box because cmdOK_Click stores whatever stands there,
    // without a length check of its own.
    cboFooter->setEditText(cut);
    VrkSekkeiCom::PushHistoryItem(cut, *cboFooter, HistoryMax);
}

void frmVrkPrtHyomeiFootInp::cmdOK_Click()
{
    HyomeiFootRec rec;
    for (int i = 0; i < 5; ++i)
        rec.Hyoudai[i] = txtHyomei[i]->text();
    rec.Footer = cboFooter->currentText();
    // saveKitei is handed no record, so the new one has to stand in the global before the call.
    // The copy undoes that when saving fails, and the dialog then stays open with the input
    // intact.
    const HyomeiFootRec before = VrkDec::gHyomeiFoot;
    VrkDec::gHyomeiFoot = rec;
    if (!PrtDialogKit::saveKitei(9, kCaption)) {
        // What every later print reads stays what the file holds.
        VrkDec::gHyomeiFoot = before;
        return;
    }
    close();
}

void frmVrkPrtHyomeiFootInp::closeEvent(QCloseEvent* event)
{
    // The base class decides first whether the dialog may close; a refused close leaves the global
    // history and its file untouched.
    FormDialog::closeEvent(event);
    if (!event->isAccepted())
        return;
    // The history is kept whichever button closed the dialog.
    VrkSekkeiCom::TransferHistoryList(2, VrkDec::gFooterTbl, *cboFooter, HistoryMax);
    QString description;
    (void)VrkTblFileIO::TblListIO(VrkTblFileIO::ModeWrite, kFooterTable, VrkDec::gFooterTbl,
                                  description);
}
