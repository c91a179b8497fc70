/*
 * Lets the user choose one of three import modes before a recalculation. The caller sets GetMode,
 * formLoad checks the matching option, and each click on an option writes its index straight back
 * to GetMode. The buttons record the outcome in status_ and close the dialog, and showModal
 * returns that outcome.
 */
#include "design/ui/window/frmVrkRecalcGetMode.h"

#include "platform/ui/WindowPlacement.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmVrkRecalcGetMode::frmVrkRecalcGetMode(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkRecalcGetMode"));
    setWindowTitle(QStringLiteral("再計算時の摘要・メモの取込方法"));
    auto* layout = new QVBoxLayout(this);
    for (const QString& line : {QStringLiteral("1位の単価の再計算を行う際に"),
                                QStringLiteral("明細行の摘要およびメモ項目に"),
                                QStringLiteral("下位の単価のデータを取り込むかどうかを指定します")})
        layout->addWidget(new QLabel(line, this));
    auto* frame = new QGroupBox(this);
    auto* options = new QVBoxLayout(frame);
    const QStringList captions = {QStringLiteral("無条件に取り込む"),
                                  QStringLiteral("未入力のときのみ取り込む"),
                                  QStringLiteral("無条件に取り込まない")};
    for (int i = 0; i < 3; ++i) {
        optG[size_t(i)] = new QRadioButton(captions[i], frame);
        optG[size_t(i)]->setObjectName(QStringLiteral("optG%1").arg(i));
        options->addWidget(optG[size_t(i)]);
        // GetMode changes at the click, not at OK, so after a cancel it may hold a choice the user
        // gave up. Callers should use it when the result is 1.
        connect(optG[size_t(i)], &QRadioButton::clicked, this, [this, i] { GetMode = i; });
    }
    layout->addWidget(frame);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    const QStringList texts = {QStringLiteral("OK"), QStringLiteral("ｷｬﾝｾﾙ")};
    for (int i = 0; i < 2; ++i) {
        cmdOK[size_t(i)] = new QPushButton(texts[i], this);
        cmdOK[size_t(i)]->setObjectName(QStringLiteral("cmdOK%1").arg(i));
        // Keeps QDialog from making the focused button the one that Enter presses.
        cmdOK[size_t(i)]->setAutoDefault(false);
        buttons->addWidget(cmdOK[size_t(i)]);
        connect(cmdOK[size_t(i)], &QPushButton::clicked, this, [this, i] {
            // Set before close(), so that the outcome is in place when the dialog ends.
            status_ = i == 0 ? 1 : 2;
            close();
        });
    }
    layout->addLayout(buttons);
}

int frmVrkRecalcGetMode::showModal()
{
    exec();
    return status_;
}

void frmVrkRecalcGetMode::formLoad()
{
    // Any other GetMode leaves the three options unchecked, and the value stays as it is until one
    // is clicked.
    if (GetMode >= 0 && GetMode <= 2)
        optG[size_t(GetMode)]->setChecked(true);
    adjustSize();
    ui::centreOnScreen(this);
}
