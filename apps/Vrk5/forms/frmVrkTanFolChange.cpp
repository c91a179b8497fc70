/*
 * Lets the user pick a job's three unit-price folders by the name of a row in VrkDec::gFolTbl. The
 * caller fills corvanfol, sekotanfol and kisotanfol before showModal; formLoad then finds the row
 * that matches them, and hidden text boxes carry the folders of the current choice. OK takes its
 * values from those boxes, not from the table, and writes them back to the public fields once the
 * databases are found. Item 0 of the list stands for no row, so item n belongs to gyo[n - 1].
 */
#include "apps/Vrk5/forms/frmVrkTanFolChange.h"

#include "apps/Vrk5/forms/TankaFolderPick.h"
#include "apps/Vrk5/forms/frmFolTable.h"
#include "base/core/CFolTbl.h"
#include "base/ui/CCText.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkSubFol.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/text/TextCompare.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/VbString.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("設定単価変更");
const QString kNoTitle = QStringLiteral("名称非設定");
constexpr int kTanFolInf = 16;

// A push button in a QDialog is auto-default unless told otherwise, and Enter could then press it.
QPushButton* makeButton(QWidget* parent, const QString& caption, const QString& name)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// Trailing blanks do not count, so a folder stored with them still matches one that cmdOK_Click
// has trimmed.
bool sameText(const QString& a, const QString& b)
{
    return text::equalsText(vb::RTrim(a), vb::RTrim(b));
}

} // namespace

frmVrkTanFolChange::frmVrkTanFolChange(QWidget* parent) : FormDialog(parent)
{
    setWindowTitle(kCaption);
    cboTitle = new QComboBox(this);
    cboTitle->setObjectName(QStringLiteral("cboTitle"));
    cboTitle->setMinimumContentsLength(24);
    cmdTblEdit = makeButton(this, QStringLiteral("設定単価編集"), QStringLiteral("cmdTblEdit"));

    // The folders of the current choice are carried unseen: the user picks a
    // set unit price by its name.
    const char* const names[] = {"txtCorvanFol", "txtSekotanFol", "txtKisotanFol"};
    for (int i = 0; i < 3; ++i) {
        txtFol[i] = new QLineEdit(this);
        txtFol[i]->setObjectName(QString::fromLatin1(names[i]));
        auto* hook = new CCText(this);
        hook->Hook(txtFol[i]);
        hook->MaxLength(240);
        txtFol[i]->hide();
    }
    cmdOK[0] = makeButton(this, QStringLiteral("OK"), QStringLiteral("cmdOK_0"));
    cmdOK[1] = makeButton(this, QStringLiteral("ｷｬﾝｾﾙ"), QStringLiteral("cmdOK_1"));

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(QStringLiteral("設定単価名"), this));
    titleRow->addWidget(cboTitle, 1);
    titleRow->addWidget(cmdTblEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK[0]);
    buttons->addWidget(cmdOK[1]);
    auto* top = new QVBoxLayout(this);
    top->addLayout(titleRow);
    top->addLayout(buttons);

    connect(cboTitle, &QComboBox::currentIndexChanged, this, &frmVrkTanFolChange::cboTitle_Click);
    connect(cmdTblEdit, &QPushButton::clicked, this, &frmVrkTanFolChange::cmdTblEdit_Click);
    connect(cmdOK[0], &QPushButton::clicked, this, &frmVrkTanFolChange::cmdOK_Click);
    connect(cmdOK[1], &QPushButton::clicked, this, [this] {
        status_ = 2;
        close();
    });
}

frmVrkTanFolChange::~frmVrkTanFolChange() = default;

// The answer is status_, not the value of exec. formLoad sets it to 2 and only cmdOK_Click sets it
// to 1, so closing in another way counts as cancelled.
int frmVrkTanFolChange::showModal()
{
    exec();
    return status_;
}

void frmVrkTanFolChange::fillTitles()
{
    // clear and the first addItem both change the current index. Unblocked, they would run
    // cboTitle_Click in the middle of the refill and touch the folder boxes.
    const QSignalBlocker quiet(cboTitle);
    cboTitle->clear();
    cboTitle->addItem(kNoTitle);
    for (const CFolTblRec& rec : VrkDec::gFolTbl.gyo)
        cboTitle->addItem(rec.Title);
}

void frmVrkTanFolChange::formLoad()
{
    ui::centreOnScreen(this);
    status_ = 2;
    fillTitles();
    QString none;
    const int found =
        VrkTblFileIO::FindFolRow(corvanfol, sekotanfol, kisotanfol, VrkDec::gFolTbl, none);
    // found counts rows from 1, which fits the list because item 0 is taken: a match in gyo[2]
    // gives 3 and selects item 3.
    if (found > 0) {
        cboTitle->setCurrentIndex(found);
        cboTitle_Click(found);
    } else {
        // The index is set first and the boxes after it, so a click handler run by the change
        // cannot overwrite the job's own folders, which no row could supply.
        cboTitle->setCurrentIndex(0);
        txtFol[0]->setText(corvanfol);
        txtFol[1]->setText(sekotanfol);
        txtFol[2]->setText(kisotanfol);
    }
}

void frmVrkTanFolChange::cboTitle_Click(int index)
{
    tankafolder::showSetRow(index, txtFol);
}

void frmVrkTanFolChange::cmdTblEdit_Click()
{
    const int position = tankafolder::editSetTable(this, cboTitle->currentIndex());
    if (position < 0)
        return;
    // The refill leaves item 0 current, and position refers to the rebuilt list, so it has to be
    // applied afterwards.
    fillTitles();
    // Selecting the row copies its folders into the boxes again, also when
    // it was the row already shown.
    cboTitle->setCurrentIndex(position);
    cboTitle_Click(cboTitle->currentIndex());
}

void frmVrkTanFolChange::cmdOK_Click()
{
    const QString folders[] = {vb::RTrim(txtFol[0]->text()), vb::RTrim(txtFol[1]->text()),
                               vb::RTrim(txtFol[2]->text())};
    // On a refusal the dialog stays open with the public fields and status_ untouched, so a later
    // cancel still leaves the caller with the job's old folders.
    if (!VrkSubFol::hasTankaDatabases(folders[0], folders[1], folders[2])) {
        MsgBox(QStringLiteral("ﾌｫﾙﾀﾞの設定が誤っています"), vbCritical, kCaption);
        cboTitle->setFocus();
        return;
    }
    corvanfol = folders[0];
    sekotanfol = folders[1];
    kisotanfol = folders[2];
    status_ = 1;
    // Runs after the three fields are set because it compares and stores them. Whatever it
    // decides, the OK stands.
    offerRegistration();
    close();
}

// Only "名称非設定" with a triple no row holds can get here, so the row
// registered carries that name; once it exists, no further triple is offered
// under it.
void frmVrkTanFolChange::offerRegistration()
{
    const QString title = cboTitle->currentText();
    if (vb::RTrim(title).isEmpty())
        return;
    for (const CFolTblRec& rec : VrkDec::gFolTbl.gyo) {
        if (sameText(rec.Title, title))
            return;
        if (sameText(rec.corvanfol, corvanfol) && sameText(rec.sekotanfol, sekotanfol) &&
            sameText(rec.kisotanfol, kisotanfol))
            return;
    }
    // Nothing is offered that could not be registered; the job takes the
    // folders all the same.
    const qint32 no = VrkTblFileIO::NextFolNo(VrkDec::gFolTbl);
    if (no < 0) {
        MsgBox(QStringLiteral("単価フォルダをテーブルに登録できません\n\n") +
                   VrkTblFileIO::FolNoAtLimitText(),
               vbExclamation, kCaption);
        return;
    }
    if (MsgBox(QStringLiteral("指定された設定単価名で、単価フォルダをテーブルに登録しますか"),
               vbQuestion + vbYesNo, kCaption) != vbYes)
        return;
    CFolTbl table = VrkDec::gFolTbl;
    CFolTblRec rec;
    rec.no = no;
    // The new row goes last: in a table of 4 rows it gets dispno 5.
    rec.dispno = int(table.gyo.size()) + 1;
    rec.Title = title;
    rec.corvanfol = corvanfol;
    rec.sekotanfol = sekotanfol;
    rec.kisotanfol = kisotanfol;
    table.gyo.append(rec);
    // The table in memory takes the row once the file holds it; a failed
    // write has shown its own message and changes nothing.
    QString description;
    if (VrkTblFileIO::TblFolIO(VrkTblFileIO::ModeWrite, kTanFolInf, table, description) == 0)
        VrkDec::gFolTbl = table;
}
