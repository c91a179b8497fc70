/*
 * Edits the name and three folders of one set-unit-price record and hands it back only when every
 * check has passed. The caller supplies the record and the rows to compare it with before
 * showModal, and formLoad copies the record into the boxes. OK validates the boxes from top to
 * bottom and stops at the first error with the focus on it. The status is 1 after OK and 2 after
 * the cancel button, and the caller reads the record back only on 1.
 */
#include "apps/Vrk5/forms/frmFolTableEdit.h"

#include "apps/Vrk5/forms/TankaFolderPick.h"
#include "base/ui/CCText.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "platform/text/TextCompare.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/VbString.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("設定単価編集");

// An empty folder is turned down before any path is built from it. A folder that exists but lacks
// the file fails too.
bool holdsFile(const QString& folder, const QString& fileName)
{
    return !folder.isEmpty() && QFileInfo(paths::locateFixedName(folder, fileName)).isFile();
}

} // namespace

frmFolTableEdit::frmFolTableEdit(QWidget* parent) : FormDialog(parent)
{
    setWindowTitle(kCaption);
    auto* grid = new QGridLayout;
    txtTitle = new QLineEdit(this);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    grid->addWidget(new QLabel(QStringLiteral("設定単価名"), this), 0, 0);
    grid->addWidget(txtTitle, 0, 1);
    const char* const labels[] = {"条件単価ﾌｫﾙﾀﾞ", "施工単価ﾌｫﾙﾀﾞ", "基礎単価ﾌｫﾙﾀﾞ"};
    const char* const names[] = {"txtCorvanFol", "txtSekotanFol", "txtKisotanFol"};
    // The index i joins label, box and button, and is also the kind number given to tankafolder,
    // so the order must stay conditional, construction, basic.
    for (int i = 0; i < 3; ++i) {
        txtFol[i] = new QLineEdit(this);
        txtFol[i]->setObjectName(QString::fromLatin1(names[i]));
        txtFol[i]->setMinimumWidth(360);
        cmdRef[i] = new QPushButton(QStringLiteral("参照"), this);
        cmdRef[i]->setObjectName(QStringLiteral("cmdRef_%1").arg(i));
        cmdRef[i]->setAutoDefault(false);
        connect(cmdRef[i], &QPushButton::clicked, this, [this, i] { cmdRef_Click(i); });
        grid->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), i + 1, 0);
        grid->addWidget(txtFol[i], i + 1, 1);
        grid->addWidget(cmdRef[i], i + 1, 2);
    }
    const char* const okCaptions[] = {"OK", "ｷｬﾝｾﾙ"};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 2; ++i) {
        cmdOK[i] = new QPushButton(QString::fromUtf8(okCaptions[i]), this);
        cmdOK[i]->setObjectName(QStringLiteral("cmdOK_%1").arg(i));
        cmdOK[i]->setAutoDefault(false);
        buttons->addWidget(cmdOK[i]);
    }
    connect(cmdOK[0], &QPushButton::clicked, this, &frmFolTableEdit::cmdOK_Click);
    // Cancel closes without touching gyo_, so whatever was typed is dropped with the boxes.
    connect(cmdOK[1], &QPushButton::clicked, this, [this] {
        status_ = 2;
        close();
    });
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);

    // Enter is swallowed in these boxes, not turned into a move.
    QLineEdit* const boxes[] = {txtTitle, txtFol[0], txtFol[1], txtFol[2]};
    for (int i = 0; i < 4; ++i) {
        hooks_[i] = new CCText(this);
        hooks_[i]->Hook(boxes[i]);
        hooks_[i]->EnterKey(false);
        hooks_[i]->SelectText(true);
        // The limits count bytes, not characters, so a name in Japanese reaches its limit with
        // fewer characters than one in Latin letters.
        hooks_[i]->MaxLength(i == 0 ? TitleMaxBytes : FolderMaxBytes);
        // Qt calls the filter installed last first, so this form sees a key before any filter that
        // Hook has put on the box.
        boxes[i]->installEventFilter(this);
    }
}

frmFolTableEdit::~frmFolTableEdit() = default;

int frmFolTableEdit::showModal()
{
    exec();
    return status_;
}

void frmFolTableEdit::formLoad()
{
    ui::centreOnScreen(this);
    txtTitle->setText(gyo_.Title);
    txtFol[0]->setText(gyo_.corvanfol);
    txtFol[1]->setText(gyo_.sekotanfol);
    txtFol[2]->setText(gyo_.kisotanfol);
}

bool frmFolTableEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Covers both the main and the keypad Enter. Returning true stops the key before the box,
        // so it cannot travel on to the dialog and set off a button there.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return FormDialog::eventFilter(watched, event);
}

void frmFolTableEdit::cmdRef_Click(int index)
{
    // The picker starts in the folder now in the box, and a cancel leaves that text in place.
    const QString folder = tankafolder::pickFolder(this, index, txtFol[index]->text());
    if (!folder.isEmpty())
        txtFol[index]->setText(folder);
}

void frmFolTableEdit::refuse(const QString& prompt, QLineEdit* focus)
{
    MsgBox(prompt, vbCritical, kCaption);
    focus->setFocus();
}

void frmFolTableEdit::cmdOK_Click()
{
    // Only trailing blanks are dropped; leading ones stay part of the name. The trimmed text is
    // what gets checked and stored.
    const QString title = vb::RTrim(txtTitle->text());
    if (title.isEmpty()) {
        refuse(QStringLiteral("設定単価名を指定してください"), txtTitle);
        return;
    }
    for (const CFolTblRec& row : compDat_.gyo) {
        // Rows are told apart by no, so a record may keep its own name: editing no 3 skips row 3
        // but refuses a name held by no 5. Stored names are trimmed in the same way, so a trailing
        // blank does not make a name different.
        if (row.no != gyo_.no && text::equalsText(vb::RTrim(row.Title), title)) {
            refuse(QStringLiteral("この設定単価名は既に使われています"), txtTitle);
            return;
        }
    }
    // The table file holds names and folders in double quotes.
    const QString quoted = VrkTblFileIO::QuotedFieldError(title, QStringLiteral("設定単価名"));
    if (!quoted.isEmpty()) {
        refuse(quoted, txtTitle);
        return;
    }
    const char* const captions[] = {"条件単価ﾌｫﾙﾀﾞ", "施工単価ﾌｫﾙﾀﾞ", "基礎単価ﾌｫﾙﾀﾞ"};
    // The folders are gathered here first, so an error in the third one leaves gyo_ entirely
    // unchanged.
    std::array<QString, 3> folders;
    for (int i = 0; i < 3; ++i) {
        folders[i] = vb::RTrim(txtFol[i]->text());
        // Each folder must hold the file of its own kind: the second box, i = 1, needs Tan.std,
        // and a folder holding only Tan.jkd is refused.
        if (!holdsFile(folders[i], tankafolder::fileName(i))) {
            refuse(QStringLiteral("ﾌｫﾙﾀﾞの設定が誤っています"), txtFol[i]);
            return;
        }
        // The folders go into the same quoted file as the name, so they have to pass the same
        // test; the caption tells the user which box is meant.
        const QString error =
            VrkTblFileIO::QuotedFieldError(folders[i], QString::fromUtf8(captions[i]));
        if (!error.isEmpty()) {
            refuse(error, txtFol[i]);
            return;
        }
    }
    // Only the name and folders are replaced. The no and display order stay as the caller set
    // them, which keeps the record tied to its row.
    gyo_.Title = title;
    gyo_.corvanfol = folders[0];
    gyo_.sekotanfol = folders[1];
    gyo_.kisotanfol = folders[2];
    status_ = 1;
    close();
}
