/*
 * Asks for the name of one level of a folder tree, showing the names of the levels above it for
 * orientation. The caller sets mode, exetype, kjkbn, kosyu and folname before showModal(), and
 * formLoad() turns them into the title, guide text and labels. The name is typed, or fetched
 * through another window by the reference button, and both ways end in txtFolName. Only OK copies
 * that box back to folname, while status_ tells the caller which button was used.
 */
#include "design/ui/window/frmVrkSekkeiKosyu.h"

#include "base/ui/CCText.h"
#include "platform/ui/WindowPlacement.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kNameBytes = 40;
}

frmVrkSekkeiKosyu::frmVrkSekkeiKosyu(QWidget* parent, SekkeiWindows windows)
    : FormDialog(parent), windows_(std::move(windows))
{
    setObjectName(QStringLiteral("frmVrkSekkeiKosyu"));
    auto* layout = new QVBoxLayout(this);
    auto* context = new QGridLayout();
    const QStringList captions = {QStringLiteral("工事分類"), QStringLiteral("工   種")};
    for (int i = 0; i < 2; ++i) {
        // Row 0 shows kjkbn and row 1 kosyu; formLoad() relies on this order when it fills and
        // greys them.
        lblTreeCaption[size_t(i)] = new QLabel(captions[i], this);
        lblTree[size_t(i)] = new QLabel(this);
        lblTree[size_t(i)]->setObjectName(QStringLiteral("lblTree%1").arg(i));
        lblTree[size_t(i)]->setFrameShape(QFrame::Panel);
        lblTree[size_t(i)]->setFrameShadow(QFrame::Sunken);
        lblTree[size_t(i)]->setMinimumWidth(260);
        context->addWidget(lblTreeCaption[size_t(i)], i, 0);
        context->addWidget(lblTree[size_t(i)], i, 1);
    }
    layout->addLayout(context);
    lblGuide = new QLabel(this);
    lblGuide->setObjectName(QStringLiteral("lblGuide"));
    layout->addWidget(lblGuide);
    auto* nameRow = new QHBoxLayout();
    txtFolName = new QLineEdit(this);
    txtFolName->setObjectName(QStringLiteral("txtFolName"));
    cmdRef = new QPushButton(QStringLiteral("参照"), this);
    cmdRef->setObjectName(QStringLiteral("cmdRef"));
    cmdRef->setAutoDefault(false);
    nameRow->addWidget(txtFolName, 1);
    nameRow->addWidget(cmdRef);
    layout->addLayout(nameRow);
    auto* hook = new CCText(this);
    hook->Hook(txtFolName);
    hook->MaxLength(kNameBytes);
    hook->SelectText(true);
    hook->EnterKey(false);
    // Installed after the hook, so it sees Enter first.
    txtFolName->installEventFilter(this);

    // The click is connected only when the window can be opened, so cmdRef_Click() needs no check
    // of its own.
    if (windows_.has(SekkeiWindows::Id::frmVrkKosyuYogo)) {
        connect(cmdRef, &QPushButton::clicked, this, [this] { cmdRef_Click(); });
    } else {
        cmdRef->setEnabled(false);
        cmdRef->setToolTip(SekkeiWindows::notYetAvailable());
    }

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    const QStringList texts = {QStringLiteral("OK"), QStringLiteral("ｷｬﾝｾﾙ")};
    for (int i = 0; i < 2; ++i) {
        cmdOK[size_t(i)] = new QPushButton(texts[i], this);
        cmdOK[size_t(i)]->setObjectName(QStringLiteral("cmdOK%1").arg(i));
        cmdOK[size_t(i)]->setAutoDefault(false);
        buttons->addWidget(cmdOK[size_t(i)]);
        connect(cmdOK[size_t(i)], &QPushButton::clicked, this, [this, i] {
            if (i == 0)
                folname = txtFolName->text();
            // Set before close(), since showModal() returns it once exec() ends.
            status_ = i == 0 ? 1 : 2;
            close();
        });
    }
    layout->addLayout(buttons);
}

int frmVrkSekkeiKosyu::showModal()
{
    exec();
    return status_;
}

void frmVrkSekkeiKosyu::formLoad()
{
    // Any mode other than 1 or 2 gets the third word. With mode 2 and exetype 1 the title becomes
    // 工種設定; with exetype 2 it is 名称変更 whatever the mode.
    const QString word = mode == 1   ? QStringLiteral("工事区分")
                         : mode == 2 ? QStringLiteral("工種")
                                     : QStringLiteral("種別");
    setWindowTitle(exetype == 2 ? QStringLiteral("名称変更") : word + QStringLiteral("設定"));
    lblGuide->setText(word + QStringLiteral("名を指定してください"));
    lblTree[0]->setText(kjkbn);
    lblTree[1]->setText(kosyu);
    // Only levels above the one being named stay enabled: none for mode 1, the first row for mode
    // 2, both for mode 3.
    lblTreeCaption[0]->setEnabled(mode != 1);
    lblTree[0]->setEnabled(mode != 1);
    lblTreeCaption[1]->setEnabled(mode == 3);
    lblTree[1]->setEnabled(mode == 3);
    txtFolName->setText(folname);
    adjustSize();
    ui::centreOnScreen(this);
    txtFolName->setFocus();
}

bool frmVrkSekkeiKosyu::eventFilter(QObject* watched, QEvent* event)
{
    // Swallows Enter from the main keys and the number pad, so neither the hook nor the dialog
    // acts on the key press, and the name is confirmed by the OK button.
    if (watched == txtFolName && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return FormDialog::eventFilter(watched, event);
}

void frmVrkSekkeiKosyu::cmdRef_Click()
{
    SekkeiWindows::Call call;
    call.kind = 1;
    windows_.open(SekkeiWindows::Id::frmVrkKosyuYogo, this, call);
    // An empty result keeps what was already typed. The focus goes back to the name box in either
    // case.
    if (!call.text.isEmpty())
        txtFolName->setText(call.text);
    txtFolName->setFocus();
}
