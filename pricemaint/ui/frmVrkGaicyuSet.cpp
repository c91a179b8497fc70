/*
 * Lets the user choose between own work and subcontracting and name the subcontractor. The caller
 * sets Gaicyu and Gyosyamei, calls showModal() and reads them back with Status. Gaicyu follows the
 * radio buttons at once, even if the dialog is then cancelled, while Gyosyamei changes only on OK;
 * a caller must therefore check Status before using either. The name history is transferred back
 * to the shared table on closing.
 */
#include "pricemaint/ui/frmVrkGaicyuSet.h"

#include "base/ui/HistoryBox.h"
#include "design/ui/DialogParts.h"
#include "design/ui/VrkSekkeiComUi.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "pricemaint/ui/SekouDialogParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kGyosyaMax = 100;
constexpr int kGyosyaBytes = 50;
// The subcontractor history among the program's text tables.
constexpr int kGyosyaTable = 8;

} // namespace

frmVrkGaicyuSet::frmVrkGaicyuSet(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkGaicyuSet"));
    setWindowTitle(QStringLiteral("外注設定"));
    ui::setWindowChrome(this, {.controlBox = false});
    auto* root = new QVBoxLayout(this);
    auto* fraS = new QGroupBox(QStringLiteral("外注区分"), this);
    fraS->setObjectName(QStringLiteral("fraS"));
    auto* options = new QHBoxLayout(fraS);
    const QStringList captions = {QStringLiteral("直営"), QStringLiteral("外注")};
    for (int i = 0; i < 2; ++i) {
        optG[size_t(i)] = new QRadioButton(captions[i], fraS);
        optG[size_t(i)]->setObjectName(QStringLiteral("optG%1").arg(i));
        options->addWidget(optG[size_t(i)]);
        // Changing the choice toggles both buttons, one off and one on; only the one switched on
        // stores its index.
        connect(optG[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                Gaicyu = i;
        });
        optG[size_t(i)]->installEventFilter(this);
    }
    options->addStretch();
    root->addWidget(fraS);
    auto* name = new QHBoxLayout();
    name->addWidget(new QLabel(QStringLiteral("外注業者名"), this));
    cboGyosyaMei = dialogparts::historyBox("cboGyosyaMei", this, kGyosyaMax, kGyosyaBytes);
    cboGyosyaMei->setMinimumContentsLength(30);
    name->addWidget(cboGyosyaMei, 1);
    root->addLayout(name);

    cmdOK = sekouparts::okCancel(this, root, [this](int i) { cmdOK_Click(i); });
}

int frmVrkGaicyuSet::showModal()
{
    exec();
    return Status;
}

// Fills the controls from the values the caller set, so those must be in place before the dialog
// is shown.
void frmVrkGaicyuSet::formLoad()
{
    {
        // Filling the list and setting the text are not user input, so the combo's signals are
        // held back until this block ends.
        const QSignalBlocker quiet(cboGyosyaMei);
        VrkSekkeiCom::TransferHistoryList(1, VrkDec::gGyosyaTbl, *cboGyosyaMei, kGyosyaMax);
        cboGyosyaMei->setEditText(Gyosyamei);
    }
    const int checked = Gaicyu == 1 ? 1 : 0;
    // setChecked runs the toggled handler, which overwrites Gaicyu. With 5 given, button 0 is
    // checked and Gaicyu becomes 0, so the saved 5 is put back afterwards.
    const qint32 given = Gaicyu;
    optG[size_t(checked)]->setChecked(true);
    // A value other than 0 or 1 stays as it came unless the user picks one.
    Gaicyu = given;
    adjustSize();
    setFixedSize(sizeHint());
    ui::centreOnScreen(this);
}

// On the radio buttons, Return and the keypad's Enter move the focus on. Returning true swallows
// the key, so it does not reach the dialog as well.
bool frmVrkGaicyuSet::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return FormDialog::eventFilter(watched, event);
}

void frmVrkGaicyuSet::cmdOK_Click(int index)
{
    if (index == 0) {
        // The typed word is taken before the text is read, so Gyosyamei gets the text as the box
        // leaves it.
        cboGyosyaMei->takeWord();
        Gyosyamei = cboGyosyaMei->currentText();
        Status = 1;
    } else {
        // Status is set before close() in both branches because resultCode() reports it.
        Status = 2;
    }
    close();
}

bool frmVrkGaicyuSet::queryUnload()
{
    // The names typed count even when the dialog is cancelled.
    QString description;
    if (VrkSekkeiCom::TransferHistoryList(2, VrkDec::gGyosyaTbl, *cboGyosyaMei, kGyosyaMax))
        (void)VrkTblFileIO::TblListIO(VrkTblFileIO::ModeWrite, kGyosyaTable, VrkDec::gGyosyaTbl,
                                      description);
    // Closing is allowed whatever the save returned; a failed write of the history does not hold
    // the dialog open.
    return true;
}
