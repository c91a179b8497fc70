/*
 * Shows the target folder's path and a column of buttons, and turns the pressed one into a
 * creation number for the caller. The constructor creates the buttons without placing them,
 * because their order depends on flags the caller sets afterwards; formLoad puts them in the
 * layout. The caller therefore fills the three titles and both flags before showModal, and reads
 * sakuseikubun when it returns 1.
 */
#include "design/ui/window/frmVrkSekkeiNew.h"

#include "design/ui/SekkeiWindows.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmVrkSekkeiNew::frmVrkSekkeiNew(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkSekkeiNew"));
    setWindowTitle(QStringLiteral("単価の新規作成"));
    ui::setWindowChrome(this, {.controlBox = false});
    auto* root = new QVBoxLayout(this);
    auto* tree = new QGridLayout();
    const QStringList captions = {QStringLiteral("工事分類"), QStringLiteral("工   種"),
                                  QStringLiteral("種   別")};
    for (int i = 0; i < 3; ++i) {
        tree->addWidget(new QLabel(captions[i], this), i, 0);
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("lblTree%1").arg(i));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setMinimumWidth(260);
        lblTree[size_t(i)] = label;
        tree->addWidget(label, i, 1);
    }
    root->addLayout(tree);
    root->addSpacing(8);
    root->addWidget(new QLabel(QStringLiteral("単価表を新規作成します"), this));
    root->addWidget(new QLabel(QStringLiteral("作成方法を選択してください"), this));
    const QStringList texts = {QStringLiteral("条件単価設定 ＞"),
                               QStringLiteral("施工単価選択 ＞"),
                               QStringLiteral("直接入力 ＞"),
                               QStringLiteral("市場単価選択（明細なし） ＞"),
                               QStringLiteral("直接入力（明細なし） ＞"),
                               QStringLiteral("ｷｬﾝｾﾙ"),
                               QStringLiteral("資材選択(明細なし) ＞")};
    // The position in texts is also the index in cmdMake and the argument of cmdMake_Click, so
    // reordering the captions would change what each button yields.
    for (int i = 0; i < 7; ++i) {
        auto* b = new QPushButton(texts[i], this);
        b->setObjectName(QStringLiteral("cmdMake%1").arg(i));
        b->setAutoDefault(false);
        cmdMake[size_t(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { cmdMake_Click(i); });
    }
    // Unless flgShizai is set this button stays outside the layout, so it must be hidden or it
    // would appear unplaced over the other controls.
    cmdMake[6]->hide();
}

int frmVrkSekkeiNew::showModal()
{
    exec();
    return Status;
}

void frmVrkSekkeiNew::formLoad()
{
    lblTree[0]->setText(kjkbn);
    lblTree[1]->setText(kosyu);
    lblTree[2]->setText(syubetu);
    // The cast is unchecked and relies on the constructor installing a QVBoxLayout as the top
    // layout.
    auto* root = static_cast<QVBoxLayout*>(layout());
    // From the top: 条件単価設定, (資材選択,) 施工単価選択, 直接入力, 市場単価選択,
    // 直接入力（明細なし）, then a gap and ｷｬﾝｾﾙ.
    QList<int> order = {0, 1, 2, 3, 4};
    if (flgShizai) {
        // Gives the order 0, 6, 1, 2, 3, 4.
        order.insert(1, 6);
        cmdMake[6]->show();
    }
    for (int i : order)
        root->addWidget(cmdMake[size_t(i)]);
    root->addSpacing(11);
    root->addWidget(cmdMake[5]);
    if (!flgJoken) {
        cmdMake[0]->setEnabled(false);
        cmdMake[0]->setToolTip(SekkeiWindows::notYetAvailable());
    }
    adjustSize();
    // The size is fixed after the buttons are placed, so that it covers them, and before centring,
    // which needs the final size.
    setFixedSize(sizeHint());
    ui::centreOnScreen(this);
}

void frmVrkSekkeiNew::cmdMake_Click(int index)
{
    if (index == 5) {
        Status = 2;
    } else {
        // Buttons 0 to 4 give 1 to 5, and button 6 gives 1001. Cancelling leaves sakuseikubun as
        // it was.
        sakuseikubun = index == 6 ? 1001 : index + 1;
        Status = 1;
    }
    close();
}
