/*
 * Merges the unit prices of one row of VrkDec::gFolTbl into those of another. formLoad fills both
 * combo boxes from the table, checkChoice tests the two rows and opens their four databases on
 * trial, and after a confirmation runMerge calls VrkDBMerge::merge and shows its progress. The
 * combo index is the link between the steps: foldersOf turns it back into the folders of a table
 * row, so the table must keep its order while the dialog is open. A failed check or merge leaves
 * the dialog open, a successful merge closes it.
 */
#include "apps/Vrk5/forms/frmVrkDBMerge.h"

#include "base/core/CFolTbl.h"
#include "base/core/VrkDBIO.h"
#include "job/core/VrkDBMerge.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/db/Database.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "pricelib/core/TanDbContents.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("単価一括併合");

QPushButton* makeButton(QWidget* parent, const QString& caption, const QString& name)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Keeps Enter from pressing a button that merely has the focus nearby, as Qt's auto-default
    // would in a dialog.
    button->setAutoDefault(false);
    return button;
}

// Takes a zero-based row, which is the index of either combo box. The row must exist, so a combo
// without a selection (-1) has to be refused before this is called. The third folder of the
// record, corvanfol, plays no part in the merge.
VrkDBMerge::Folders foldersOf(int row)
{
    const CFolTblRec& rec = VrkDec::gFolTbl.gyo.at(row);
    return {rec.sekotanfol, rec.kisotanfol};
}

} // namespace

frmVrkDBMerge::frmVrkDBMerge(QWidget* parent) : FormDialog(parent)
{
    setWindowTitle(kCaption);
    ui::setWindowChrome(this, {.controlBox = false});
    auto* lblNote = new QLabel(QStringLiteral("基礎単価および施工単価を併合します"), this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setStyleSheet(QStringLiteral("color: blue"));
    cboSource = new QComboBox(this);
    cboSource->setObjectName(QStringLiteral("cboSource"));
    cboSource->setMinimumWidth(360);
    cboDest = new QComboBox(this);
    cboDest->setObjectName(QStringLiteral("cboDest"));
    cboDest->setMinimumWidth(360);

    auto* fraMode = new QGroupBox(QStringLiteral("同じコードのデータの時の処理"), this);
    // Both radio buttons have the group box as parent, which makes Qt treat them as exclusive;
    // runMerge therefore needs to look at optOverwrite alone.
    optKeep = new QRadioButton(QStringLiteral("上書きしない"), fraMode);
    optKeep->setObjectName(QStringLiteral("optKeep"));
    optOverwrite = new QRadioButton(QStringLiteral("上書きする"), fraMode);
    optOverwrite->setObjectName(QStringLiteral("optOverwrite"));
    auto* modes = new QHBoxLayout(fraMode);
    modes->addWidget(optKeep);
    modes->addWidget(optOverwrite);
    modes->addStretch();

    lblCurrent = new QLabel(QStringLiteral("現在処理中の単価"), this);
    lblCurrent->setObjectName(QStringLiteral("lblCurrent"));
    txtCurrent = new QLineEdit(this);
    txtCurrent->setObjectName(QStringLiteral("txtCurrent"));
    txtCurrent->setReadOnly(true);
    // The box only displays the code being merged, so it is left out of the tab order.
    txtCurrent->setFocusPolicy(Qt::NoFocus);
    prgMerge = new QProgressBar(this);
    prgMerge->setObjectName(QStringLiteral("prgMerge"));
    cmdExec = makeButton(this, QStringLiteral("実行"), QStringLiteral("cmdExec"));
    cmdCancel = makeButton(this, QStringLiteral("ｷｬﾝｾﾙ"), QStringLiteral("cmdCancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("併合元の設定単価名"), this), 0, 0);
    grid->addWidget(cboSource, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("併合先の設定単価名"), this), 1, 0);
    grid->addWidget(cboDest, 1, 1);
    auto* current = new QHBoxLayout;
    current->addWidget(lblCurrent);
    current->addWidget(txtCurrent, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdExec);
    buttons->addWidget(cmdCancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(lblNote);
    top->addLayout(grid);
    top->addWidget(fraMode);
    top->addLayout(current);
    top->addWidget(prgMerge);
    top->addLayout(buttons);

    // The code box and the bar keep their room while hidden, so the dialog
    // does not change its size when a merge starts.
    for (QWidget* w : {static_cast<QWidget*>(lblCurrent), static_cast<QWidget*>(txtCurrent),
                       static_cast<QWidget*>(prgMerge)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }

    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdExec, &QPushButton::clicked, this, &frmVrkDBMerge::cmdExec_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
}

frmVrkDBMerge::~frmVrkDBMerge() = default;

int frmVrkDBMerge::showModal()
{
    return exec();
}

void frmVrkDBMerge::formLoad()
{
    // Items go in by table order, without sorting or skipping, so that item n is row n of the
    // table. foldersOf depends on this.
    for (const CFolTblRec& rec : VrkDec::gFolTbl.gyo) {
        cboSource->addItem(rec.Title);
        cboDest->addItem(rec.Title);
    }
    QString text;
    const int row =
        VrkTblFileIO::FindFolRow(corvanfol, sekotanfol, kisotanfol, VrkDec::gFolTbl, text);
    // FindFolRow counts rows from 1, the combo box from 0: row 3 selects index 2. A result of 0 or
    // less means no matching row and gives -1, an empty selection.
    cboSource->setCurrentIndex(row > 0 ? row - 1 : -1);
    // The destination is left blank on purpose of the check in checkChoice, which refuses -1: the
    // user has to pick the set that will be changed.
    cboDest->setCurrentIndex(-1);
    optKeep->setChecked(true);
    lblCurrent->setVisible(false);
    txtCurrent->setVisible(false);
    prgMerge->setVisible(false);
    ui::centreOnScreen(this);
}

// Runs from the cheapest test to the dearest: a selection in both boxes, two different sets, the
// right to change the destination, and last the opening of the databases. The first failure shows
// its message and ends the check.
bool frmVrkDBMerge::checkChoice()
{
    // Returns false so that a test can report and leave checkChoice in one statement.
    const auto refuse = [](const QString& prompt) {
        MsgBox(prompt, vbCritical, kCaption);
        return false;
    };
    // An index of -1 means nothing is chosen. Both are tested before foldersOf uses them as table
    // rows.
    const int source = cboSource->currentIndex();
    const int dest = cboDest->currentIndex();
    if (source < 0)
        return refuse(QStringLiteral("併合元を選択してください"));
    if (dest < 0)
        return refuse(QStringLiteral("併合先を選択してください"));
    // Two rows naming the same folders are one set: merging a database into
    // itself would lose what it replaces.
    if (source == dest || VrkDBMerge::shareFolder(foldersOf(source), foldersOf(dest)))
        return refuse(QStringLiteral("併合元と併合先は、異なる設定単価を指定してください"));
    if (VrkDec::gMasterFlag != 1 && VrkDBMerge::inProgramFolder(foldersOf(dest)))
        return refuse(QStringLiteral("システムの単価に対して併合処理を行なう場合は、"
                                     "マスターパスワードで起動してください"));

    // Kind 12 goes with the construction price folder and kind 13 with the basic price folder, for
    // the source first and then the destination. The text names the database that failed, so each
    // entry must keep its kind, folder and text in step.
    const struct
    {
        int kind;
        QString folder;
        const char16_t* what;
        bool isSource;
    } checks[] = {
        {12, foldersOf(source).sekotanfol, u"併合元の施工単価が使用できません", true},
        {13, foldersOf(source).kisotanfol, u"併合元の基礎単価が使用できません", true},
        {12, foldersOf(dest).sekotanfol, u"併合先の施工単価が使用できません", false},
        {13, foldersOf(dest).kisotanfol, u"併合先の基礎単価が使用できません", false},
    };
    for (const auto& check : checks) {
        // The database object lives for one pass of the loop, so none of the four is still held by
        // this check when runMerge starts.
        db::Database database;
        QString description;
        // A source is only ever read, as a file from outside, held to the
        // tables the merge reads.
        const db::Reads reads = check.kind == 12 ? db::Reads{TanDbContents::sekouHeaderTable(),
                                                             TanDbContents::sekouRowTable()}
                                                 : db::Reads{TanDbContents::kisotanTable()};
        // The list in reads applies to the source alone; the destination is opened through OpenDB,
        // which takes no such list.
        const int opened =
            check.isSource
                ? VrkDBIO::OpenUntrustedDB(check.kind, check.folder, QString(), reads, database,
                                           description)
                : VrkDBIO::OpenDB(check.kind, check.folder, QString(), database, description);
        if (opened != 0)
            return refuse(QString::fromUtf16(check.what) + QStringLiteral("\n\n") + description);
    }
    return true;
}

void frmVrkDBMerge::cmdExec_Click()
{
    // The check comes before the question, so the user is not asked to confirm a merge that cannot
    // start.
    if (!checkChoice())
        return;
    if (MsgBox(QStringLiteral("併合処理を開始します。よろしいですか"), vbYesNo + vbQuestion,
               kCaption) != vbYes)
        return;
    runMerge();
}

// Expects checkChoice to have passed, since it turns both selections into folders without testing
// them again.
void frmVrkDBMerge::runMerge()
{
    const VrkDBMerge::Folders source = foldersOf(cboSource->currentIndex());
    const VrkDBMerge::Folders dest = foldersOf(cboDest->currentIndex());
    const VrkDBMerge::Mode mode =
        optOverwrite->isChecked() ? VrkDBMerge::Overwrite : VrkDBMerge::Keep;

    QString message;
    int number = 0;
    {
        // Covers the buttons and also the choices, which belong to the running merge. The block
        // closes before the result message is shown.
        ui::BusyScope busy({cmdExec, cmdCancel, cboSource, cboDest, optKeep, optOverwrite});
        txtCurrent->clear();
        lblCurrent->setVisible(true);
        txtCurrent->setVisible(true);
        // Paints the code box at once; an ordinary update would wait for the event loop, which
        // does not run again until the merge returns.
        repaint();
        // The merge keeps the user-interface thread; the code box is painted
        // now and then, and the bar joins it once the merge runs over a second.
        QElapsedTimer started;
        started.start();
        // Lets the first report through the 50 ms gate: at 0 ms the difference is 0 - (-1000) =
        // 1000. After a paint at 0 ms, a report at 30 ms is dropped and one at 50 ms is shown.
        qint64 painted = -1000;
        number = VrkDBMerge::merge(
            source, dest, mode, message, [&](const QString& code, int done, int total) {
                const qint64 now = started.elapsed();
                // Dropped reports are not made up for later, so the last code and the full bar may
                // never be seen.
                if (now - painted < 50)
                    return;
                painted = now;
                txtCurrent->setText(code);
                // The range is set before setValue below, because QProgressBar ignores a value
                // outside its range. With 500 items and the default range of 0 to 100, a value of
                // 300 would have no effect.
                if (now >= 1000 && !prgMerge->isVisible()) {
                    prgMerge->setRange(0, total);
                    prgMerge->setVisible(true);
                }
                prgMerge->setValue(done);
                repaint();
            });
        // Hidden again on failure too, as the dialog then stays open and may start another merge.
        lblCurrent->setVisible(false);
        txtCurrent->setVisible(false);
        prgMerge->setVisible(false);
    }
    // The choices are kept after an error, so the user can change them or try again.
    if (number != 0) {
        MsgBox(message, vbCritical, kCaption);
        return;
    }
    MsgBox(QStringLiteral("正常に終了しました"), vbInformation, kCaption);
    close();
}
