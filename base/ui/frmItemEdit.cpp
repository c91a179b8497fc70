/*
 * Runs a modal editor for a list of texts: the caller fills it with AddItems, calls showModal and
 * reads the result with GetItems. The buttons act on the row that is both current and selected,
 * and clicking a row copies its text into the box for changing. Edits are made in the list widget
 * at once and set modified_. queryUnload uses that flag to decide whether to ask, and leaves in
 * okFlag_ what showModal returns. No answer restores the old list, so the caller must look at that
 * value before it takes the items.
 */
#include "base/ui/frmItemEdit.h"

#include "base/ui/CCText.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Beep.h"
#include "platform/ui/WindowPlacement.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* makeButton(QWidget* parent, const QString& caption, const QString& name)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Qt makes buttons in a dialog auto-default, so Enter could click one; here Enter in the box
    // or the list only moves the focus.
    button->setAutoDefault(false);
    return button;
}

bool isEnter(const QEvent* event)
{
    // The type is tested first because the cast below holds for key events only.
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

frmItemEdit::frmItemEdit(QWidget* parent)
    : FormDialog(parent), endAlartMsg_(QStringLiteral("よろしいですか？")),
      msgFlag_(vbYesNoCancel + vbQuestion)
{
    txtItemInp = new QLineEdit(this);
    txtItemInp->setObjectName(QStringLiteral("txtItemInp"));
    lstItem = new QListWidget(this);
    lstItem->setObjectName(QStringLiteral("lstItem"));
    lstItem->setSelectionMode(QAbstractItemView::SingleSelection);
    cmdAdd = makeButton(this, QStringLiteral("追加"), QStringLiteral("cmdAdd"));
    cmdUpdate = makeButton(this, QStringLiteral("修正"), QStringLiteral("cmdUpdate"));
    cmdDel = makeButton(this, QStringLiteral("削除"), QStringLiteral("cmdDel"));
    cmdMove[0] = makeButton(this, QStringLiteral("上移動"), QStringLiteral("cmdMove_0"));
    cmdMove[1] = makeButton(this, QStringLiteral("下移動"), QStringLiteral("cmdMove_1"));
    cmdEnd = makeButton(this, QStringLiteral("閉じる"), QStringLiteral("cmdEnd"));
    lblHelp = new QLabel(this);
    lblHelp->setObjectName(QStringLiteral("lblHelp"));
    lblHelp->setWordWrap(true);
    txtItemCount = new QLabel(this);
    txtItemCount->setObjectName(QStringLiteral("txtItemCount"));

    auto* left = new QVBoxLayout;
    left->addWidget(txtItemInp);
    left->addWidget(lstItem, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdAdd, cmdUpdate, cmdDel, cmdMove[0], cmdMove[1]})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdEnd);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(buttons);
    auto* foot = new QHBoxLayout;
    foot->addWidget(lblHelp, 1);
    foot->addWidget(txtItemCount);
    auto* top = new QVBoxLayout(this);
    top->addLayout(body, 1);
    top->addLayout(foot);

    // Even without a byte limit the box refuses characters that code page
    // 932 cannot hold, since the lists are written in it.
    itemHook_ = new CCText(this);
    itemHook_->Hook(txtItemInp);
    // The form's own event filter sends Enter to cmdEnd, so the hook's move to the next control is
    // turned off.
    itemHook_->EnterKey(false);
    txtItemInp->installEventFilter(this);
    lstItem->installEventFilter(this);

    connect(cmdAdd, &QPushButton::clicked, this, &frmItemEdit::cmdAdd_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmItemEdit::cmdUpdate_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmItemEdit::cmdDel_Click);
    connect(cmdMove[0], &QPushButton::clicked, this, [this] { cmdMove_Click(0); });
    connect(cmdMove[1], &QPushButton::clicked, this, [this] { cmdMove_Click(1); });
    connect(cmdEnd, &QPushButton::clicked, this, &frmItemEdit::cmdEnd_Click);
    connect(lstItem, &QListWidget::itemClicked, this, &frmItemEdit::lstItem_Click);

    // Matches the buttons and the count to the list while it is still empty: both move buttons
    // off, count 0.
    funcEnableChk();
    UpdateItemCount();
}

frmItemEdit::~frmItemEdit() = default;

void frmItemEdit::setHelpText(const QString& text)
{
    lblHelp->setText(text);
}

void frmItemEdit::AddItems(const QStringList& items)
{
    // The items replace the list rather than join it, and modified_ stays as it was, so filling
    // the form does not count as an edit.
    lstItem->clear();
    for (const QString& item : items) {
        if (lstItem->count() >= maxItems_) {
            MsgBox(QStringLiteral("項目数の制限をオーバーしました"), vbCritical, windowTitle());
            // Stops at the first item too many, so the message comes once: with a limit of 3 and
            // five items, the first three stay.
            break;
        }
        lstItem->addItem(item);
    }
    UpdateItemCount();
    funcEnableChk();
}

void frmItemEdit::UpdateItemCount()
{
    txtItemCount->setText(QStringLiteral("登録数 : %1").arg(lstItem->count()));
}

QStringList frmItemEdit::GetItems() const
{
    QStringList items;
    const int n = qMin(lstItem->count(), maxItems_);
    for (int i = 0; i < n; ++i)
        items.append(lstItem->item(i)->text());
    return items;
}

void frmItemEdit::CenterForm()
{
    ui::centreOnScreen(this);
}

// Gives true when the text is already in the list, not when it is unique. The comparison is exact,
// case included.
bool frmItemEdit::funcUniqueChk(const QString& text) const
{
    for (int i = 0; i < lstItem->count(); ++i) {
        if (lstItem->item(i)->text() == text)
            return true;
    }
    return false;
}

void frmItemEdit::funcEnableChk()
{
    // Depends on the number of rows only; cmdMove_Click itself handles a missing selection and the
    // ends of the list.
    const bool movable = lstItem->count() > 1;
    cmdMove[0]->setEnabled(movable);
    cmdMove[1]->setEnabled(movable);
}

void frmItemEdit::SetControl(int maxBytes)
{
    // 0 leaves the hook's limit as it is instead of setting one.
    if (maxBytes != 0)
        itemHook_->MaxLength(maxBytes);
}

// Returns okFlag_, not the result of exec: -1 when the form closed without a question, else the
// answer to the question.
int frmItemEdit::showModal()
{
    exec();
    return okFlag_;
}

void frmItemEdit::warn(const QString& prompt)
{
    MsgBox(prompt, vbExclamation, windowTitle());
}

// The common end of adding, changing and deleting. The box is emptied and focused for the next
// word. Moving a row skips this and sets modified_ itself, since neither the count nor the typed
// text changes.
void frmItemEdit::finishEdit()
{
    txtItemInp->clear();
    txtItemInp->setFocus();
    modified_ = true;
    UpdateItemCount();
    funcEnableChk();
}

void frmItemEdit::cmdAdd_Click()
{
    const QString text = txtItemInp->text();
    if (text.isEmpty()) {
        ui::beep();
        return;
    }
    if (lstItem->count() >= maxItems_) {
        warn(QStringLiteral("これ以上項目を追加できません"));
        return;
    }
    if (unique_ && funcUniqueChk(text)) {
        warn(QStringLiteral("重複した内容は追加できません"));
        return;
    }
    // With A, B, C in the list and B selected, adding X gives A, B, C, X for type 1, A, X, B, C
    // for type 2 and X, A, B, C otherwise.
    int at = 0;
    switch (addType_) {
    case 1:
        at = lstItem->count();
        break;
    case 2:
        at = lstItem->currentRow();
        // The row is tested first, as there is no current item to ask at -1. A row can also be
        // current without being selected, and then it gives no place to insert.
        if (at < 0 || !lstItem->currentItem()->isSelected()) {
            warn(QStringLiteral("挿入位置が解決できません"));
            return;
        }
        break;
    default:
        break;
    }
    lstItem->insertItem(at, text);
    // The new row becomes the current one, so with type 2 the next word goes in above it.
    lstItem->setCurrentRow(at);
    lstItem->scrollToItem(lstItem->item(at));
    finishEdit();
}

void frmItemEdit::cmdUpdate_Click()
{
    QListWidgetItem* item = lstItem->currentItem();
    if (!item || !item->isSelected() || txtItemInp->text().isEmpty()) {
        ui::beep();
        return;
    }
    item->setText(txtItemInp->text());
    finishEdit();
}

void frmItemEdit::cmdDel_Click()
{
    QListWidgetItem* item = lstItem->currentItem();
    if (!item || !item->isSelected()) {
        warn(QStringLiteral("リストから選択してください"));
        return;
    }
    const int row = lstItem->row(item);
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete lstItem->takeItem(row);
    finishEdit();
    // The row that moves up into the gap is selected, or the new last one: deleting C from A, B, C
    // gives min(2, 1) = 1, which is B.
    if (lstItem->count() > 0)
        lstItem->setCurrentRow(qMin(row, lstItem->count() - 1));
    else
        lstItem->setCurrentRow(-1);
}

void frmItemEdit::cmdMove_Click(int index)
{
    QListWidgetItem* item = lstItem->currentItem();
    if (!item || !item->isSelected())
        return;
    const int row = lstItem->row(item);
    const int to = index == 0 ? row - 1 : row + 1;
    // At either end nothing moves, and modified_ is not set.
    if (to < 0 || to >= lstItem->count())
        return;
    // The place counts in the list without the taken row: moving B down in A, B, C leaves A, C,
    // and inserting at 2 gives A, C, B.
    lstItem->insertItem(to, lstItem->takeItem(row));
    lstItem->setCurrentRow(to);
    modified_ = true;
}

void frmItemEdit::lstItem_Click()
{
    // Runs on a mouse click only; a row made current by code or the arrow keys leaves the typed
    // text alone.
    if (QListWidgetItem* item = lstItem->currentItem())
        txtItemInp->setText(item->text());
    txtItemInp->setFocus();
}

void frmItemEdit::cmdEnd_Click()
{
    txtItemInp->setFocus();
    close();
}

bool frmItemEdit::queryUnload()
{
    // With validate_ off the question is asked even when nothing was changed.
    if (!modified_ && validate_) {
        okFlag_ = -1;
        return true;
    }
    const int answer = MsgBox(endAlartMsg_, msgFlag_, windowTitle());
    okFlag_ = answer;
    // Only Cancel refuses the closing; any other answer lets it go on and reaches the caller
    // through okFlag_.
    return answer != vbCancel;
}

bool frmItemEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtItemInp && isEnter(event)) {
        // Enter adds nothing to the list; it goes to the closing button, and true keeps the key
        // from being handled further.
        cmdEnd->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (watched == lstItem) {
        if (isEnter(event)) {
            cmdUpdate->setFocus(Qt::TabFocusReason);
            return true;
        }
        // The focus event is only watched, so it still goes on to the base class.
        if (event->type() == QEvent::FocusIn)
            funcEnableChk();
    }
    return FormDialog::eventFilter(watched, event);
}
