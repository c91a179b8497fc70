/*
 * Runs the modal login: it shows a password box, checks the entry and hands the trimmed text back
 * to the start-up code. The constructor builds the widgets and fetches a remembered password,
 * formLoad picks one of two modes by whether gPasswordTbl is empty, and cmdOK_Click follows that
 * choice. With an empty table acceptFirstPassword has to store a master record before the entry
 * counts. The outcome travels in result_ and password_, which FormShow reads after exec returns.
 */
#include "apps/Vrk5/app/frmPassWord.h"

#include "apps/Vrk5/app/LoginPasswordStore.h"
#include "base/ui/CCText.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "job/core/VrkTables.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/VbString.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("パスワード入力");

QLineEdit* passwordBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setEchoMode(QLineEdit::Password);
    return box;
}

QPushButton* makeButton(QWidget* parent, const QString& caption, const QString& name)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// Both the main Enter key (Key_Return) and the one on the keypad (Key_Enter) count. The type is
// tested first because the cast is valid only for a key event.
bool isEnter(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

frmPassWord::frmPassWord(LoginPasswordStore* store, QWidget* parent)
    : FormDialog(parent), store_(store)
{
    setWindowTitle(kCaption);
    ui::setWindowChrome(this, {.controlBox = false});

    lblGuide = new QLabel(this);
    lblGuide->setObjectName(QStringLiteral("lblGuide"));
    txtPassWord = passwordBox(this, QStringLiteral("txtPassWord"));
    lblConfirm = new QLabel(QStringLiteral("確認のため再入力"), this);
    txtConfirm = passwordBox(this, QStringLiteral("txtConfirm"));
    chkSave = new QCheckBox(QStringLiteral("ﾊﾟｽﾜｰﾄﾞを保存する"), this);
    chkSave->setObjectName(QStringLiteral("chkSave"));
    lblKeyring = new QLabel(this);
    lblKeyring->setObjectName(QStringLiteral("lblKeyring"));
    cmdOK = makeButton(this, QStringLiteral("OK"), QStringLiteral("cmdOK"));
    cmdCancel = makeButton(this, QStringLiteral("ｷｬﾝｾﾙ"), QStringLiteral("cmdCancel"));
    cmdClear = makeButton(this, QStringLiteral("保存ﾊﾟｽﾜｰﾄﾞ消去"), QStringLiteral("cmdClear"));
    // OK alone is the default button for Enter; with autoDefault left on, the other two would take
    // that role while they have the focus.
    cmdOK->setDefault(true);
    cmdCancel->setAutoDefault(false);
    cmdClear->setAutoDefault(false);

    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("ﾊﾟｽﾜｰﾄﾞ"), this), 0, 0);
    boxes->addWidget(txtPassWord, 0, 1);
    boxes->addWidget(lblConfirm, 1, 0);
    boxes->addWidget(txtConfirm, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdClear);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(lblGuide);
    top->addLayout(boxes);
    top->addWidget(chkSave);
    top->addWidget(lblKeyring);
    top->addLayout(buttons);

    // The password table is written in code page 932, so the boxes take only
    // what it can hold; Enter is handled here, not as a move.
    passwordHook_ = new CCText(this);
    passwordHook_->Hook(txtPassWord);
    passwordHook_->EnterKey(false);
    confirmHook_ = new CCText(this);
    confirmHook_->Hook(txtConfirm);
    confirmHook_->EnterKey(false);
    txtPassWord->installEventFilter(this);
    txtConfirm->installEventFilter(this);

    // The keyring is asked before the dialog shows: it may take a moment to
    // answer, and its wait runs the event loop.
    keyring_ = store_ && store_->isAvailable();
    // A null store_ has already made keyring_ false, so read is called only on a store that
    // reports itself available. The text waits in remembered_ until formLoad decides whether to
    // show it.
    if (keyring_)
        remembered_ = store_->read();

    connect(cmdOK, &QPushButton::clicked, this, &frmPassWord::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPassWord::cmdCancel_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmPassWord::cmdClear_Click);
}

frmPassWord::~frmPassWord() = default;

// password is written only for result 1, so after a cancel the caller's text is as it was. result_
// starts as 2, so a dialog that ends without an accepted entry counts as cancelled.
int frmPassWord::FormShow(LoginPasswordStore* store, QString& password)
{
    frmPassWord form(store);
    form.exec();
    if (form.result_ == 1)
        password = form.password_;
    return form.result_;
}

void frmPassWord::formLoad()
{
    // cmdOK_Click and eventFilter use this same flag, so the mode shown and the checks applied
    // agree.
    firstPassword_ = VrkDec::gPasswordTbl.Cnt() == 0;

    lblGuide->setText(firstPassword_
                          ? QStringLiteral("マスターパスワードが登録されていません。\n"
                                           "新しいマスターパスワードを２回入力して下さい。")
                          : QStringLiteral("ﾊﾟｽﾜｰﾄﾞを入力して下さい"));
    lblConfirm->setVisible(firstPassword_);
    txtConfirm->setVisible(firstPassword_);

    chkSave->setEnabled(keyring_);
    cmdClear->setEnabled(keyring_);
    lblKeyring->setVisible(!keyring_);
    lblKeyring->setText(QStringLiteral("キーリングが使用できないため、\nﾊﾟｽﾜｰﾄﾞは保存されません"));

    // A password an older version kept in the client ini in plain text is
    // removed; the keyring is the only place one is remembered.
    QString none;
    VrkIniFileIO::SavedPassword(VrkIniFileIO::ModeWrite, none);

    // For a first master password the box stays empty: a password left in the keyring has no
    // record in the empty table.
    if (!firstPassword_)
        txtPassWord->setText(remembered_);
    ui::centreOnScreen(this);
    txtPassWord->setFocus();
}

bool frmPassWord::eventFilter(QObject* watched, QEvent* event)
{
    // Enter walks the fields instead of pressing the default button: from the password to OK, or
    // by way of the confirmation for a first password. Returning true stops the key there, so it
    // takes another Enter, now on OK, to confirm.
    if (isEnter(event)) {
        if (watched == txtPassWord) {
            if (firstPassword_)
                txtConfirm->setFocus(Qt::TabFocusReason);
            else
                cmdOK->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (watched == txtConfirm) {
            cmdOK->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return FormDialog::eventFilter(watched, event);
}

void frmPassWord::refuse(const QString& prompt, QLineEdit* focus)
{
    MsgBox(prompt, vbCritical, kCaption);
    focus->setFocus();
}

void frmPassWord::cmdOK_Click()
{
    const QString entry = vb::Trim(txtPassWord->text());
    if (entry.isEmpty()) {
        refuse(QStringLiteral("ﾊﾟｽﾜｰﾄﾞを入力して下さい"), txtPassWord);
        return;
    }
    if (firstPassword_) {
        if (!acceptFirstPassword(entry))
            return;
    } else if (VrkTblFileIO::FindPassword(entry, VrkDec::gPasswordTbl) < 0) {
        refuse(QStringLiteral("パスワードが登録されていません。"), txtPassWord);
        return;
    }
    // An unticked box only skips the write and does not forget an earlier password; cmdClear_Click
    // is what erases it. A refused write is reported but does not stop the login.
    if (keyring_ && chkSave->isChecked() && !store_->write(entry))
        MsgBox(QStringLiteral("ﾊﾟｽﾜｰﾄﾞをキーリングに保存できませんでした"), vbExclamation,
               kCaption);
    password_ = entry;
    result_ = 1;
    close();
}

bool frmPassWord::acceptFirstPassword(const QString& entry)
{
    // Both sides are trimmed, so "abc" and "abc " agree. On a mismatch only the confirmation is
    // cleared; the first box keeps its text.
    if (vb::Trim(txtConfirm->text()) != entry) {
        txtConfirm->clear();
        refuse(QStringLiteral("確認のために入力したﾊﾟｽﾜｰﾄﾞが一致しません"), txtConfirm);
        return false;
    }
    // The same rules as the password table editor, whose file keeps each
    // password in double quotes.
    if (entry.contains(u',')) {
        refuse(QStringLiteral("ﾊﾟｽﾜｰﾄﾞにｶﾝﾏは使用できません"), txtPassWord);
        return false;
    }
    const QString quoted = VrkTblFileIO::QuotedFieldError(entry, QStringLiteral("ﾊﾟｽﾜｰﾄﾞ"));
    if (!quoted.isEmpty()) {
        refuse(quoted, txtPassWord);
        return false;
    }

    // The record is added to a copy, and gPasswordTbl takes it over only after the file is
    // written, so a failed write leaves the table empty and the dialog in first-password mode. The
    // 1 marks a master record, for which CheckLoginPassword later gives masterFlag 1.
    TblPassword table = VrkDec::gPasswordTbl;
    table.Rec.append({entry, 1});
    QString description;
    // The write has shown its own message; without the file the password
    // would be lost at the next start, so the dialog stays open.
    if (VrkTblFileIO::TblPasswordIO(VrkTblFileIO::ModeWrite, 1, table, description) != 0) {
        txtPassWord->setFocus();
        return false;
    }
    VrkDec::gPasswordTbl = std::move(table);
    return true;
}

void frmPassWord::cmdCancel_Click()
{
    result_ = 2;
    close();
}

void frmPassWord::cmdClear_Click()
{
    if (MsgBox(QStringLiteral("保存されているパスワードを消去します"), vbOKCancel, kCaption) !=
        vbOK)
        return;
    // An empty text makes the store forget its entry. The password box is not touched, so a
    // password already filled in can still be used for this login.
    if (store_ && !store_->write(QString()))
        MsgBox(QStringLiteral("キーリングのﾊﾟｽﾜｰﾄﾞを消去できませんでした"), vbExclamation,
               kCaption);
}
