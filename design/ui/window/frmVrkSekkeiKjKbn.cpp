/*
 * Lets the user type a name or pick one from the list in VrkDec::gKjkbnTbl, and hands it back
 * through kjkbn. The caller sets kjkbn and exetype before showModal(), because formLoad() fills
 * the box and title from them. The name is cut to the byte limit when the focus leaves the box and
 * again on OK. Cancel leaves kjkbn as the caller set it.
 */
#include "design/ui/window/frmVrkSekkeiKjKbn.h"

#include "base/ui/CCText.h"
#include "design/core/VrkSekkeiCom.h"
#include "job/core/VrkDec.h"
#include "platform/ui/WindowPlacement.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kNameBytes = 40;
}

frmVrkSekkeiKjKbn::frmVrkSekkeiKjKbn(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkSekkeiKjKbn"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("工事区分名を指定してください"), this));
    cboKjKbn = new QComboBox(this);
    cboKjKbn->setObjectName(QStringLiteral("cboKjKbn"));
    cboKjKbn->setEditable(true);
    // Without this, Enter in the edit field would add the typed text to the drop-down list.
    cboKjKbn->setInsertPolicy(QComboBox::NoInsert);
    cboKjKbn->setMinimumContentsLength(30);
    layout->addWidget(cboKjKbn);
    // The hook keeps out what code page 932 cannot hold and turns Enter
    // into a move to the next control.
    auto* hook = new CCText(this);
    hook->Hook(cboKjKbn->lineEdit());
    cboKjKbn->installEventFilter(this);
    cboKjKbn->lineEdit()->installEventFilter(this);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    const QStringList texts = {QStringLiteral("OK"), QStringLiteral("ｷｬﾝｾﾙ")};
    for (int i = 0; i < 2; ++i) {
        cmdOK[size_t(i)] = new QPushButton(texts[i], this);
        cmdOK[size_t(i)]->setObjectName(QStringLiteral("cmdOK%1").arg(i));
        cmdOK[size_t(i)]->setAutoDefault(false);
        buttons->addWidget(cmdOK[size_t(i)]);
        connect(cmdOK[size_t(i)], &QPushButton::clicked, this, [this, i] {
            if (i == 0) {
                // A click need not be preceded by a focus-out, so the cut is repeated here before
                // the text is read.
                cboKjKbnLeave();
                kjkbn = cboKjKbn->currentText();
            }
            status_ = i == 0 ? 1 : 2;
            close();
        });
    }
    layout->addLayout(buttons);
}

int frmVrkSekkeiKjKbn::showModal()
{
    exec();
    return status_;
}

void frmVrkSekkeiKjKbn::formLoad()
{
    setWindowTitle(exetype == 2 ? QStringLiteral("名称変更") : QStringLiteral("工事区分設定"));
    cboKjKbn->addItems(VrkDec::gKjkbnTbl.Item);
    // Must follow addItems(), which selects the first entry of a previously empty combo and so
    // would overwrite the name.
    cboKjKbn->setEditText(kjkbn);
    adjustSize();
    ui::centreOnScreen(this);
    cboKjKbn->setFocus();
}

bool frmVrkSekkeiKjKbn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut &&
        (watched == cboKjKbn || watched == cboKjKbn->lineEdit())) {
        // Switching to another window is no leaving either, so a half-typed name is not shortened
        // meanwhile.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The combo's own list popping up is no leaving.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            cboKjKbnLeave();
    }
    return FormDialog::eventFilter(watched, event);
}

void frmVrkSekkeiKjKbn::cboKjKbnLeave()
{
    // The limit counts bytes: 25 full-width characters take 50, so 20 of them remain.
    const QString cut = VrkSekkeiCom::LeftByteSjis(cboKjKbn->currentText(), kNameBytes);
    if (cut != cboKjKbn->currentText())
        cboKjKbn->setEditText(cut);
}
