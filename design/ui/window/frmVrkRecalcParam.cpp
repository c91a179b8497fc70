/*
 * Asks how a recalculation should obtain its unit prices and lets the user switch the price
 * folders first. The caller fills taisyo, the two folder texts and, if wanted, changeFolders
 * before showModal; formLoad turns them into the guide text, the labels and the state of the
 * folder button. Afterwards Calctype and the folder texts carry the answer, and the returned
 * status tells whether it was confirmed.
 */
#include "design/ui/window/frmVrkRecalcParam.h"

#include "design/ui/SekkeiWindows.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmVrkRecalcParam::frmVrkRecalcParam(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkRecalcParam"));
    setWindowTitle(QStringLiteral("再計算"));
    // Fixed, without a control box: the dialog ends by its buttons only.
    ui::setWindowChrome(this, {.controlBox = false});
    auto* layout = new QVBoxLayout(this);
    lblGuide = new QLabel(this);
    lblGuide->setObjectName(QStringLiteral("lblGuide"));
    layout->addWidget(lblGuide);
    auto* frame = new QGroupBox(this);
    auto* options = new QVBoxLayout(frame);
    const QStringList captions = {
        QStringLiteral("工事内の施工単価、基礎単価で再計算"),
        QStringLiteral("単価フォルダの施工単価、基礎単価を取り込み後、再計算")};
    for (int i = 0; i < 2; ++i) {
        optP[size_t(i)] = new QRadioButton(captions[i], frame);
        optP[size_t(i)]->setObjectName(QStringLiteral("optP%1").arg(i));
        options->addWidget(optP[size_t(i)]);
        // clicked follows the user's action and not setChecked, so formLoad has to set Calctype
        // itself when it preselects an option.
        connect(optP[size_t(i)], &QRadioButton::clicked, this, [this, i] { Calctype = i; });
    }
    layout->addWidget(frame);

    // The folders are kept for the folder change; they are not shown.
    lblSekouTankaDir = new QLabel(this);
    lblSekouTankaDir->setObjectName(QStringLiteral("lblSekouTankaDir"));
    lblKisoTankaDir = new QLabel(this);
    lblKisoTankaDir->setObjectName(QStringLiteral("lblKisoTankaDir"));
    // Both labels are children of the dialog without a place in the layout; left visible they
    // would lie over the other controls.
    lblSekouTankaDir->hide();
    lblKisoTankaDir->hide();

    auto* buttons = new QHBoxLayout();
    cmdTankaFol = new QPushButton(QStringLiteral("外部単価変更"), this);
    cmdTankaFol->setObjectName(QStringLiteral("cmdTankaFol"));
    cmdTankaFol->setAutoDefault(false);
    connect(cmdTankaFol, &QPushButton::clicked, this, [this] { cmdTankaFol_Click(); });
    buttons->addWidget(cmdTankaFol);
    buttons->addStretch();
    const QStringList texts = {QStringLiteral("OK"), QStringLiteral("ｷｬﾝｾﾙ")};
    for (int i = 0; i < 2; ++i) {
        cmdOK[size_t(i)] = new QPushButton(texts[i], this);
        cmdOK[size_t(i)]->setObjectName(QStringLiteral("cmdOK%1").arg(i));
        cmdOK[size_t(i)]->setAutoDefault(false);
        buttons->addWidget(cmdOK[size_t(i)]);
        connect(cmdOK[size_t(i)], &QPushButton::clicked, this, [this, i] {
            status_ = i == 0 ? 1 : 2;
            close();
        });
    }
    layout->addLayout(buttons);
}

int frmVrkRecalcParam::showModal()
{
    exec();
    return status_;
}

void frmVrkRecalcParam::formLoad()
{
    // Any value other than 2, the default 0 included, reads as the whole job.
    lblGuide->setText(taisyo == 2 ? QStringLiteral("現単価の再計算を行います")
                                  : QStringLiteral("工事全体の再計算を行います"));
    lblKisoTankaDir->setText(kisotanfol);
    lblSekouTankaDir->setText(sekotanfol);
    optP[0]->setChecked(true);
    Calctype = 0;
    // Tested here and not in the constructor, because the caller can assign changeFolders only
    // once the dialog exists.
    if (!changeFolders) {
        cmdTankaFol->setEnabled(false);
        cmdTankaFol->setToolTip(SekkeiWindows::notYetAvailable());
    }
    adjustSize();
    // Fixed after adjustSize, so that the size fits the guide text just set.
    setFixedSize(size());
    ui::centreOnScreen(this);
}

void frmVrkRecalcParam::cmdTankaFol_Click()
{
    if (!changeFolders)
        return;
    // The callback works on copies. If it returns non-zero, whatever it wrote to them is dropped
    // and the members and labels keep the old folders.
    QString kiso = kisotanfol;
    QString sekou = sekotanfol;
    if (changeFolders(kiso, sekou) != 0)
        return;
    // The new folders stay in the members even if the dialog is cancelled later.
    kisotanfol = kiso;
    sekotanfol = sekou;
    lblKisoTankaDir->setText(kiso);
    lblSekouTankaDir->setText(sekou);
}
