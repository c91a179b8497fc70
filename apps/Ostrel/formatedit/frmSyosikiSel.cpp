/*
 * Lists the session's format names and applies the session's picker mode to the one chosen. The
 * constructor takes its texts from that mode and preselects the current format; cmdSel_Click then
 * acts on the mode itself or hands over to selectCopy or selectDelete. Results leave through the
 * session: the current format, editedName and the cancel flag. The list shows the session's own
 * copy of the names, so refreshFormatNames has to run before fillList for a change in the folder
 * to appear.
 */
#include "apps/Ostrel/formatedit/frmSyosikiSel.h"

#include "apps/Ostrel/formatedit/FormatEditorSession.h"
#include "apps/Ostrel/formatedit/OstrelMain.h"
#include "apps/Ostrel/formatedit/frmInpText.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Beep.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct ModeTexts
{
    const char16_t* caption;
    const char16_t* label;
};

// Indexed by pickerMode, so the rows must stay in the order of the mode numbers: select, copy then
// modify, modify, delete.
constexpr ModeTexts kModes[] = {
    {u"様式選択", u"様式を選択して下さい"},
    {u"複写後修正", u"複写元となる様式を選択して下さい"},
    {u"様式修正", u"修正対象とする様式を選択して下さい"},
    {u"様式削除", u"削除する様式を選択して下さい"},
};

} // namespace

frmSyosikiSel::frmSyosikiSel(FormatEditorSession& session, QWidget* parent)
    : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("frmSyosikiSel"));
    ui::setWindowChrome(this, {.controlBox = false});
    // Clamped so that an unknown mode cannot read past the table: mode 7 would show the texts of
    // mode 3, while cmdSel_Click does nothing for it.
    const ModeTexts& texts = kModes[std::clamp(session.pickerMode, 0, 3)];
    setWindowTitle(QString::fromUtf16(texts.caption));

    lblMsg = new QLabel(QString::fromUtf16(texts.label), this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setStyleSheet(QStringLiteral("color: blue;"));
    lstSyosiki = new QListWidget(this);
    lstSyosiki->setObjectName(QStringLiteral("lstSyosiki"));
    lstSyosiki->setSortingEnabled(true);
    lstSyosiki->setMinimumSize(260, 180);
    cmdSel = new QPushButton(QStringLiteral("選択"), this);
    cmdSel->setObjectName(QStringLiteral("cmdSel"));
    cmdSel->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Keeps Enter on 選択 even while the focus is on this button.
    cmdCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSel);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMsg);
    layout->addWidget(lstSyosiki, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdSel, &QPushButton::clicked, this, &frmSyosikiSel::cmdSel_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSyosikiSel::cmdCancel_Click);
    connect(lstSyosiki, &QListWidget::itemDoubleClicked, this, &frmSyosikiSel::cmdSel_Click);

    fillList();
    // The first row is the fallback; the current format replaces it only when the list holds
    // exactly that name. With an empty list nothing is selected.
    if (lstSyosiki->count() > 0) {
        lstSyosiki->setCurrentRow(0);
        const auto current = lstSyosiki->findItems(session.settings.currentFormat, Qt::MatchExactly);
        if (!current.isEmpty())
            lstSyosiki->setCurrentItem(current.first());
    }
    adjustSize();
    ui::centreOnScreen(this);
}

void frmSyosikiSel::fillList()
{
    lstSyosiki->clear();
    lstSyosiki->addItems(session_.formatNames);
}

void frmSyosikiSel::cmdSel_Click()
{
    // Right after a deletion nothing is chosen, and there is nothing to act on.
    const QListWidgetItem* item = lstSyosiki->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString name = item->text();
    switch (session_.pickerMode) {
    case FormatEditorSession::Select:
        if (MsgBox(QStringLiteral("｢") + name + QStringLiteral("」を選択様式としてよろしいですか？"),
                   vbOKCancel | vbQuestion, QStringLiteral("様式選択")) != vbOK)
            return;
        session_.settings.currentFormat = name;
        // The choice already holds in the session's settings when the write fails, so the user is
        // told and the dialog still closes as accepted.
        if (!OstrelMain::WriteCurrentFormat(session_.settings))
            MsgBox(QStringLiteral("設定の書込みに失敗しました") + u'\n' +
                       session_.settings.settingsFile,
                   vbCritical, QStringLiteral("様式選択"));
        accept();
        return;
    case FormatEditorSession::CopyThenModify:
        selectCopy(name);
        return;
    case FormatEditorSession::Modify:
        session_.editedName = name;
        accept();
        return;
    case FormatEditorSession::Delete:
        selectDelete(name);
        return;
    default:
        return;
    }
}

void frmSyosikiSel::selectCopy(const QString& name)
{
    const QString title = QStringLiteral("複写後修正");
    // frmInpText takes its caption and start text from the session and leaves its answer in
    // inputText; the result of exec() is not looked at, and an empty text ends the copy. The
    // source's own name is offered first, so it has to be changed to pass the duplicate check.
    session_.inputCaption = QStringLiteral("複写先の様式名入力");
    session_.inputText = name;
    frmInpText input(session_, this);
    input.exec();
    const QString target = session_.inputText;
    if (target.isEmpty())
        return;
    // The folder may hold a format the list was read without, so it is read
    // again; a name that differs only in letter case is the same format to
    // the user.
    session_.refreshFormatNames();
    if (session_.hasFormatNamed(target)) {
        MsgBox(QStringLiteral("様式名が重複しています"), vbCritical, title);
        return;
    }
    if (QString reason; session_.copyFormat(name, target, &reason) != 0) {
        MsgBox(QStringLiteral("書込みエラーが発生しました") +
                   (reason.isEmpty() ? QString() : QStringLiteral("\n\n") + reason),
               vbCritical, title);
        return;
    }
    // Brings the copy into the session's list before the caller goes on with it as editedName.
    session_.refreshFormatNames();
    session_.editedName = target;
    accept();
}

void frmSyosikiSel::selectDelete(const QString& name)
{
    const QString title = QStringLiteral("様式削除");
    // At least one format has to remain, and below the current one is kept as well, since the
    // settings refer to it by name.
    if (lstSyosiki->count() <= 1) {
        MsgBox(QStringLiteral("様式が１以下のときは削除できません"), vbCritical, title);
        return;
    }
    if (name == session_.settings.currentFormat) {
        ui::beep();
        MsgBox(QStringLiteral("現在使用中の様式は削除できません"), vbCritical, title);
        return;
    }
    if (MsgBox(QStringLiteral("選択した様式を削除してもよろしいですか？"),
               vbOKCancel | vbExclamation | vbDefaultButton2, title) != vbOK) {
        // Calls the base class directly, past the override below, so declining the deletion closes
        // the picker without setting the cancel flag.
        QDialog::reject();
        return;
    }
    if (!session_.deleteFormat(name)) {
        MsgBox(QStringLiteral("様式を削除できませんでした"), vbCritical, title);
        return;
    }
    // The picker stays open, so that several formats can go in a row.
    session_.refreshFormatNames();
    fillList();
    lstSyosiki->setCurrentItem(nullptr);
}

void frmSyosikiSel::cmdCancel_Click()
{
    session_.cancelFlag = 1;
    QDialog::reject();
}

// Escape arrives here too, so it sets the cancel flag just as the button does. cmdCancel_Click
// must call QDialog::reject by its full name, or the two would call each other without end.
void frmSyosikiSel::reject()
{
    cmdCancel_Click();
}
