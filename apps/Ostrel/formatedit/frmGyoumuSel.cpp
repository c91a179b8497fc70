/*
 * Runs the menu from which a format is picked and then edited. Each button sets a picker mode in
 * the shared session and shows the picker, which reports back through the session's cancel flag
 * and its dialog result. For a modify or a copy, the picked format and the item name lists are
 * then loaded into the session, the menu hides, the editor runs on that session, and the menu
 * closes after it. A cancelled pick or a failed load leaves the menu open.
 */
#include "apps/Ostrel/formatedit/frmGyoumuSel.h"

#include "apps/Ostrel/formatedit/FormatEditorSession.h"
#include "apps/Ostrel/formatedit/frmOstrel.h"
#include "apps/Ostrel/formatedit/frmSyosikiSel.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "report/core/OstrelSub.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kTitle = QStringLiteral("帳表様式編集");

QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a dialog are auto-default otherwise, and Enter would press one of them.
    b->setAutoDefault(false);
    // Measured on the longest caption, so that all the buttons come out equally wide at least.
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("複写後修正")) + 32);
    return b;
}

} // namespace

frmGyoumuSel::frmGyoumuSel(FormatEditorSession& session, QWidget* parent)
    : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("frmGyoumuSel"));
    setWindowTitle(QStringLiteral("帳表様式設定"));
    ui::setWindowChrome(this, {});

    auto* label = new QLabel(QStringLiteral("現在使用している様式"), this);
    txtCurrent = new QLineEdit(session.settings.currentFormat, this);
    txtCurrent->setObjectName(QStringLiteral("txtCurrent"));
    txtCurrent->setReadOnly(true);
    txtCurrent->setFocusPolicy(Qt::NoFocus);

    cmdClose = button(QStringLiteral("閉じる"), "cmdClose", this);
    cmdSyosikiSel = button(QStringLiteral("様式選択"), "cmdSyosikiSel", this);
    // The current format is chosen in the main program.
    cmdSyosikiSel->setVisible(false);

    auto* frame = new QGroupBox(QStringLiteral("様式編集"), this);
    cmdUpdate = button(QStringLiteral("修正"), "cmdUpdate", frame);
    cmdCpyUpdate = button(QStringLiteral("複写後修正"), "cmdCpyUpdate", frame);
    cmdDel = button(QStringLiteral("削除"), "cmdDel", frame);
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->addWidget(cmdUpdate);
    frameLayout->addWidget(cmdCpyUpdate);
    frameLayout->addWidget(cmdDel);

    auto* current = new QHBoxLayout;
    current->addWidget(txtCurrent, 1);
    current->addWidget(cmdSyosikiSel);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(current);
    layout->addSpacing(6);
    layout->addWidget(frame);
    layout->addLayout(bottom);
    // Ties the window to the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdSyosikiSel, &QPushButton::clicked, this, &frmGyoumuSel::cmdSyosikiSel_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmGyoumuSel::cmdUpdate_Click);
    connect(cmdCpyUpdate, &QPushButton::clicked, this, &frmGyoumuSel::cmdCpyUpdate_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmGyoumuSel::cmdDel_Click);

    adjustSize();
    ui::centreOnScreen(this);
}

bool frmGyoumuSel::pick(int mode)
{
    session_.pickerMode = mode;
    // The flag is shared with other dialogs of the session, so a cancel left over from an earlier
    // one must be cleared before the picker runs.
    session_.cancelFlag = 0;
    frmSyosikiSel picker(session_, this);
    picker.exec();
    return session_.cancelFlag == 0 && picker.result() == QDialog::Accepted;
}

void frmGyoumuSel::edit(int mode)
{
    if (!pick(mode))
        return;
    // Lets the closed picker vanish from the screen before loading holds up the event loop.
    QApplication::processEvents();
    {
        // The inner block limits the busy state to the loading; it is over before the item list
        // messages and the editor appear.
        const ui::BusyScope busy;
        QString reason;
        if (const int e = session_.loadEditedFormat(&reason)) {
            // Editing what was half read would save it over the file.
            MsgBox(OstrelSub::FileFailureText(QStringLiteral("書式を読めません"),
                                              session_.formatFile(session_.editedName), e, reason),
                   vbCritical, kTitle);
            // A copy made just for this edit is of no use when it cannot be read, so it is removed
            // again. This comes after the message, which still names the file.
            if (session_.isFreshCopy())
                (void)session_.deleteFormat(session_.editedName);
            session_.refreshFormatNames();
            return;
        }
    }
    // Unlike a format that fails to load, a missing item list does not stop the edit: each one is
    // reported and the work goes on without those names.
    const QStringList missing = session_.readItemLists();
    for (const QString& file : missing)
        MsgBox(QStringLiteral("項目名ファイル( ") + file +
                   QStringLiteral(" )を読めません") + u'\n' +
                   QStringLiteral("項目名なしで編集します"),
               vbExclamation, kTitle);

    hide();
    QApplication::processEvents();
    {
        // The block destroys the editor window before accept closes the menu.
        frmOstrel editor(session_);
        editor.exec();
    }
    accept();
}

void frmGyoumuSel::cmdUpdate_Click()
{
    edit(FormatEditorSession::Modify);
}

void frmGyoumuSel::cmdCpyUpdate_Click()
{
    edit(FormatEditorSession::CopyThenModify);
}

// The picker does the whole job in this mode; nothing is loaded afterwards, so its result does not
// matter.
void frmGyoumuSel::cmdDel_Click()
{
    (void)pick(FormatEditorSession::Delete);
}

void frmGyoumuSel::cmdSyosikiSel_Click()
{
    // On a cancel the shown name stays as it was.
    if (pick(FormatEditorSession::Select))
        txtCurrent->setText(session_.settings.currentFormat);
}
