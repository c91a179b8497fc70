/*
 * Two small input dialogs: one takes or generates a code, the other takes a database password. In
 * the code dialog the caller's CodeHdr decides, through basic(), whether Kdat or Sdat generates a
 * code and looks up whether it is taken. OK tidies the text, compares it with the code present at
 * load and only then validates it; RtStatus becomes 1 only for a code that passes. Both dialogs
 * reset RtStatus to 0 on load, and PassWord is written only when OK finds some text.
 */
#include "pricelib/ui/frmVrkCodeNyuryoku.h"

#include "platform/msg/MessageService.h"
#include "platform/ui/Beep.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/VbString.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/IF_VRK.h"
#include "pricelib/ui/IF_VRK.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString CodeTitle = QStringLiteral("ｺｰﾄﾞ入力");

QPushButton* makeButton(QWidget* parent, const QString& caption, const QString& name)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

frmVrkCodeNyuryoku::frmVrkCodeNyuryoku(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkCodeNyuryoku"));
    setWindowTitle(QStringLiteral("コード入力"));
    txtCode = new QLineEdit(this);
    txtCode->setObjectName(QStringLiteral("txtCode"));
    txtCode->setMaxLength(15);
    txtCode->setMinimumWidth(160);
    txtCode->installEventFilter(this);
    cmdAuto = makeButton(this, QStringLiteral("自動発番"), QStringLiteral("cmdAuto"));
    cmdOK = makeButton(this, QStringLiteral("OK"), QStringLiteral("cmdOK"));
    cmdCancel = makeButton(this, QStringLiteral("ｷｬﾝｾﾙ"), QStringLiteral("cmdCancel"));
    connect(cmdAuto, &QPushButton::clicked, this, &frmVrkCodeNyuryoku::cmdAuto_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmVrkCodeNyuryoku::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmVrkCodeNyuryoku::cmdCancel_Click);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("コード"), this));
    row->addWidget(txtCode, 1);
    row->addWidget(cmdAuto);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(row);
    top->addLayout(buttons);
}

frmVrkCodeNyuryoku::~frmVrkCodeNyuryoku() = default;

QString frmVrkCodeNyuryoku::code() const
{
    return txtCode->text();
}

void frmVrkCodeNyuryoku::formLoad()
{
    numbered_ = false;
    RtStatus = 0;
    beforeAuto_.clear();
    txtCode->setText(CODE.toUpper());
    // A lone character is not remembered as a starting code: K gives an empty startCode_, K12 is
    // kept. Reading the text back from the box applies its 15 character limit, so cmdOK_Click
    // compares like with like.
    startCode_ = txtCode->text().size() > 1 ? txtCode->text() : QString();
    ui::centreOnScreen(this);
    txtCode->setFocus();
}

bool frmVrkCodeNyuryoku::basic() const
{
    return IF_VRK::GetCodeKind(CodeHdr) == 1;
}

void frmVrkCodeNyuryoku::tidy()
{
    txtCode->setText(vb::Trim(txtCode->text()).toUpper());
}

bool frmVrkCodeNyuryoku::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtCode) {
        if (event->type() == QEvent::FocusOut) {
            tidy();
        } else if (event->type() == QEvent::FocusIn) {
            IF_VRK::TxtHanten(txtCode);
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter only moves on to the next control; the key is swallowed so that the dialog
                // does not act on it as well.
                focusNextChild();
                return true;
            }
        }
    }
    return FormDialog::eventFilter(watched, event);
}

void frmVrkCodeNyuryoku::cmdAuto_Click()
{
    // Only the first numbering with EditMode 1 goes ahead unasked; a repeat, or another EditMode,
    // needs a confirmation before the text is replaced.
    if (!(EditMode == 1 && !numbered_)) {
        if (MsgBox(QStringLiteral("コードを発番しますか?"), vbOKCancel + vbInformation,
                   CodeTitle) != vbOK)
            return;
    }
    beforeAuto_ = txtCode->text();
    // CreateCode gets a local copy, so CodeHdr, on which basic() depends, cannot change here.
    QString head = CodeHdr;
    QString made;
    if (basic()) {
        if (Kdat)
            made = Kdat->CreateCode(head);
    } else if (Sdat) {
        made = Sdat->CreateCode(head, 0);
    }
    // An empty result, which is also what a null data object gives, leaves the text as it was.
    txtCode->setText(made.isEmpty() ? beforeAuto_ : made);
    numbered_ = true;
}

void frmVrkCodeNyuryoku::refuse(const QString& message)
{
    MsgBox(message, vbCritical, CodeTitle);
    txtCode->setFocus();
}

// The empty check must stay ahead of the kind check, which reads at(0). With CodeKetasu 5, a code
// of four characters is refused and one of five goes on to the next check.
bool frmVrkCodeNyuryoku::validate()
{
    const QString text = txtCode->text();
    if (text.isEmpty()) {
        refuse(QStringLiteral("コードを入力して下さい"));
        return false;
    }
    if (text.size() < CodeKetasu) {
        refuse(QStringLiteral("コードは") + QString::number(CodeKetasu) +
               QStringLiteral("桁以上で発番して下さい"));
        return false;
    }
    // The code must stay of the kind being edited: a basic unit price renamed
    // to a construction letter (or back) would drop out of every list.
    const qint32 kind = IF_VRK::GetCodeKind(text);
    // A leading S is refused as basic even when its kind is 1, while a leading Q is accepted as
    // construction whatever its kind.
    const bool basicKind = kind == 1 && text.at(0) != u'S';
    const bool constructionKind = kind == 2 || text.at(0) == u'Q';
    if (basic() ? !basicKind : !constructionKind) {
        refuse(QStringLiteral("コードが不正です"));
        return false;
    }
    int used = 0;
    if (basic())
        used = Kdat ? Kdat->QueryCodeAnyGeneration(text) : 0;
    else
        used = Sdat ? Sdat->QueryCodeAnyGeneration(text) : 0;
    // Only -1 lets a code through; other values count as taken. With neither data object set there
    // is nothing to ask, and the check is skipped.
    if (used != -1 && (Kdat || Sdat)) {
        refuse(text + QStringLiteral("は既に使用しています"));
        // After a numbering the box goes back to the text that stood before it; otherwise it is
        // cleared.
        txtCode->setText(numbered_ ? beforeAuto_ : QString());
        return false;
    }
    return true;
}

void frmVrkCodeNyuryoku::cmdOK_Click()
{
    // OK can be triggered without the box losing focus, so the text is tidied here too before it
    // is compared.
    tidy();
    // An unchanged code ends like a cancel, with RtStatus 0 and without validate(), which could
    // find the record's own code in use.
    if (!startCode_.isEmpty() && txtCode->text() == startCode_) {
        RtStatus = 0;
        closing_ = true;
        done(RtStatus);
        return;
    }
    if (!validate())
        return;
    RtStatus = 1;
    // Tells queryUnload() that RtStatus is settled; without the flag it would put the 1 back to 0.
    closing_ = true;
    done(RtStatus);
}

void frmVrkCodeNyuryoku::cmdCancel_Click()
{
    RtStatus = 0;
    closing_ = true;
    done(RtStatus);
}

bool frmVrkCodeNyuryoku::queryUnload()
{
    // The close box and Esc act as ｷｬﾝｾﾙ.
    if (!closing_)
        RtStatus = 0;
    // The flag holds for one closing only, so a later close box or Esc counts as a cancel again.
    closing_ = false;
    return true;
}

frmVrkPassWdInp::frmVrkPassWdInp(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkPassWdInp"));
    setWindowTitle(QStringLiteral("ＤＢパスワード入力"));
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setEchoMode(QLineEdit::Password);
    txtName->setMinimumWidth(200);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = makeButton(this, QStringLiteral("ｷｬﾝｾﾙ"), QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &frmVrkPassWdInp::cmdOK_Click);
    // RtStatus is still 0 from formLoad() here, as only a successful OK changes it.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { done(RtStatus); });

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("パスワードを入力して下さい"), this), 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("パスワード："), this), 1, 0);
    grid->addWidget(txtName, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);
    // focusChanged reports focus moves across the whole application, so the lambda picks out those
    // into txtName.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == txtName)
            IF_VRK::TxtHanten(txtName);
    });
}

frmVrkPassWdInp::~frmVrkPassWdInp()
{
    // The base destructors move the focus on, when this is no longer the
    // dialog the lambda reads.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void frmVrkPassWdInp::formLoad()
{
    RtStatus = 0;
    ui::centreOnScreen(this);
    txtName->setFocus();
}

void frmVrkPassWdInp::cmdOK_Click()
{
    // Trimming comes first, so spaces alone are refused as empty; the dialog then stays open and
    // PassWord keeps its value.
    const QString typed = vb::Trim(txtName->text());
    if (typed.isEmpty()) {
        ui::beep();
        MsgBox(QStringLiteral("パスワードを入力してください"), vbInformation, QStringLiteral("確認"));
        txtName->setFocus();
        return;
    }
    PassWord = typed;
    RtStatus = 1;
    done(RtStatus);
}
