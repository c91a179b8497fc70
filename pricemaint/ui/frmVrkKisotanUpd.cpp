/*
 * Downloads a set of labour prices and writes it into a unit-price file the user picks, in two
 * stages of one window. cmdConnect_Click fetches the list of sets, reads it into sets_, shows it
 * in ssK and swaps the first stage for the second. There a row and one of three kinds of target
 * are chosen, and cmdKisoUpdate_Click downloads that set and passes it with TargetFile() to
 * KisotanDownload::WriteRoumu. Grid rows and sets_ run in parallel, so they have to be filled
 * together. A failed step leaves the window open for another try.
 */
#include "pricemaint/ui/frmVrkKisotanUpd.h"

#include "base/core/CFolTbl.h"
#include "job/core/VrkDec.h"
#include "net/core/CNetService.h"
#include "net/core/NetTransfer.h"
#include "net/ui/NetProgress.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Pickers.h"
#include "platform/ui/WindowPlacement.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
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

const QString Caption = QStringLiteral("労務単価ﾀﾞｳﾝﾛｰﾄﾞ");
// Serves both as the name of the downloaded copy in the temporary folder and as the name of the
// price file in a target folder.
const QString BasicFile = QStringLiteral("Tan.ktd");

// formLoad lists the .kts files of this folder and TargetFile builds the path from it again, so
// both must use the same one.
QString searchFolder()
{
    return VrkDec::gProgPath + QStringLiteral("/TanSrh");
}

} // namespace

frmVrkKisotanUpd::frmVrkKisotanUpd(QWidget* parent)
    : FormDialog(parent), inet_(std::make_unique<net::NetTransfer>()),
      service_(std::make_unique<CNetService>())
{
    setObjectName(QStringLiteral("frmVrkKisotanUpd"));
    setWindowTitle(Caption);

    lblTop = new QLabel(QStringLiteral("労務単価をダウンロードして、基礎単価等を更新します"), this);
    lblTop->setObjectName(QStringLiteral("lblTop"));

    // The two stages are sibling widgets in one layout; fra stays hidden until showSecondStage
    // exchanges them.
    firstStage_ = new QWidget(this);
    cmdConnect = new QPushButton(QStringLiteral("接続"), firstStage_);
    cmdConnect->setObjectName(QStringLiteral("cmdConnect"));
    cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), firstStage_);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    lblGuide = new QLabel(firstStage_);
    lblGuide->setObjectName(QStringLiteral("lblGuide"));
    lblGuide->setAlignment(Qt::AlignHCenter);
    lblGuide->hide();
    auto* firstButtons = new QHBoxLayout;
    firstButtons->addStretch();
    firstButtons->addWidget(cmdConnect);
    firstButtons->addWidget(cmdCancel);
    auto* firstLayout = new QVBoxLayout(firstStage_);
    firstLayout->setContentsMargins(0, 0, 0, 0);
    firstLayout->addLayout(firstButtons);
    firstLayout->addWidget(lblGuide);

    fra = new QFrame(this);
    fra->setObjectName(QStringLiteral("fra"));
    fra->setFrameShape(QFrame::NoFrame);
    auto* lblSet = new QLabel(QStringLiteral("労務単価を選択してください"), fra);
    ssK = new Grid(fra);
    ssK->setObjectName(QStringLiteral("ssK"));
    ssK->setMaxCols(2);
    ssK->setMaxRows(0);
    // One row is selected at a time, and the active row is what cmdKisoUpdate_Click takes as the
    // chosen set.
    ssK->setOperationMode(Grid::OperationMode::SingleSelect);
    ssK->setDefaultRowHeightPoints(13.5);
    ssK->setRowHeadersVisible(false);
    ssK->setColHeadersVisible(false);
    ssK->setColWidth(1, 22);
    ssK->setColWidth(2, 30);
    ssK->setMinimumWidth(480);
    ssK->setMinimumHeight(160);

    fraS = new QGroupBox(QStringLiteral("更新先を選択してください"), fra);
    fraS->setObjectName(QStringLiteral("fraS"));
    const char* const options[] = {"設定単価", "単価検索用の単価", "ファイル名指定"};
    auto* group = new QButtonGroup(this);
    // The button ids 0, 1 and 2 become targetKind_, so the order of the captions has to match the
    // cases in optK_Click and TargetFile.
    for (int i = 0; i < 3; ++i) {
        optK[size_t(i)] = new QRadioButton(QString::fromUtf8(options[i]), fraS);
        optK[size_t(i)]->setObjectName(QStringLiteral("optK_%1").arg(i));
        group->addButton(optK[size_t(i)], i);
    }
    connect(group, &QButtonGroup::idClicked, this, &frmVrkKisotanUpd::optK_Click);
    cboTitle = new QComboBox(fraS);
    cboTitle->setObjectName(QStringLiteral("cboTitle"));
    cboTanMei = new QComboBox(fraS);
    cboTanMei->setObjectName(QStringLiteral("cboTanMei"));
    txtFileName = new QLineEdit(fraS);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    // The path is changed through the file picker, not typed.
    txtFileName->setReadOnly(true);
    txtFileName->setMinimumWidth(320);
    cmdRef = new QPushButton(QStringLiteral("変更"), fraS);
    cmdRef->setObjectName(QStringLiteral("cmdRef"));
    auto* targets = new QGridLayout(fraS);
    targets->addWidget(optK[0], 0, 0);
    targets->addWidget(cboTitle, 0, 1, 1, 2);
    targets->addWidget(optK[1], 1, 0);
    targets->addWidget(cboTanMei, 1, 1, 1, 2);
    targets->addWidget(optK[2], 2, 0);
    targets->addWidget(txtFileName, 2, 1);
    targets->addWidget(cmdRef, 2, 2);
    targets->setColumnStretch(1, 1);

    prgBar = new QProgressBar(fra);
    prgBar->setObjectName(QStringLiteral("prgBar"));
    prgBar->hide();
    lblGuideU = new QLabel(fra);
    lblGuideU->setObjectName(QStringLiteral("lblGuideU"));
    lblGuideU->hide();
    cmdKisoUpdate = new QPushButton(QStringLiteral("更新"), fra);
    cmdKisoUpdate->setObjectName(QStringLiteral("cmdKisoUpdate"));
    cmdExit = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), fra);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    auto* secondButtons = new QHBoxLayout;
    secondButtons->addWidget(lblGuideU, 1);
    secondButtons->addWidget(cmdKisoUpdate);
    secondButtons->addWidget(cmdExit);
    auto* fraLayout = new QVBoxLayout(fra);
    fraLayout->setContentsMargins(0, 0, 0, 0);
    fraLayout->addWidget(lblSet);
    fraLayout->addWidget(ssK, 1);
    fraLayout->addWidget(fraS);
    fraLayout->addWidget(prgBar);
    fraLayout->addLayout(secondButtons);
    fra->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTop);
    layout->addWidget(firstStage_);
    layout->addWidget(fra, 1);

    // Without this, Enter pressed elsewhere in the dialog could set off one of these buttons, such
    // as the download or the update.
    for (QPushButton* button : {cmdConnect, cmdCancel, cmdRef, cmdKisoUpdate, cmdExit})
        button->setAutoDefault(false);
    progress_ = new NetProgress(this);
    inet_->setObserver(progress_);
    // The service gets a plain pointer; inet_ keeps the ownership, so the transfer must last as
    // long as the service uses it.
    service_->ctlInet(inet_.get());
    connect(cmdConnect, &QPushButton::clicked, this, &frmVrkKisotanUpd::cmdConnect_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdRef, &QPushButton::clicked, this, &frmVrkKisotanUpd::cmdRef_Click);
    connect(cmdKisoUpdate, &QPushButton::clicked, this, &frmVrkKisotanUpd::cmdKisoUpdate_Click);
}

// The members are destroyed after this body, and progress_, created with the window as its parent,
// goes later still. Cutting the link first keeps the transfer from reporting into a window that is
// being taken down.
frmVrkKisotanUpd::~frmVrkKisotanUpd()
{
    inet_->setObserver(nullptr);
}

// Runs the dialog to its end and returns its status, which is 6 after a completed update.
int frmVrkKisotanUpd::FormShow(QWidget* parent)
{
    frmVrkKisotanUpd form(parent);
    form.exec();
    return form.Status();
}

void frmVrkKisotanUpd::formLoad()
{
    {
        const Grid::LoadingGuard loading(*ssK);
        ssK->setMaxRows(0);
    }
    // Entries follow the order of gFolTbl.gyo, because TargetFile uses the combo's index as the
    // row of that table.
    cboTitle->clear();
    for (const CFolTblRec& row : std::as_const(VrkDec::gFolTbl.gyo))
        cboTitle->addItem(row.Title);
    // A combo box selects its first entry as soon as one is added. Clearing that makes the user
    // name a target, and the update refuses to start without one.
    cboTitle->setCurrentIndex(-1);

    cboTanMei->clear();
    const QDir folder(searchFolder());
    if (folder.exists()) {
        const QStringList files = folder.entryList({QStringLiteral("*.kts")}, QDir::Files,
                                                   QDir::Name);
        // The four characters of ".kts" are cut for display and put back by TargetFile: "abc.kts"
        // shows as "abc". If the folder does not exist the combo stays empty, and this kind of
        // target cannot pass the update's check.
        for (const QString& file : files)
            cboTanMei->addItem(file.left(file.size() - 4));
    }
    cboTanMei->setCurrentIndex(-1);

    txtFileName->setText(VrkDec::gKit.kisotanfol + u'/' + BasicFile);
    refFolder_ = VrkDec::gKit.kisotanfol;
    optK[0]->setChecked(true);
    // Called directly because setChecked does not raise idClicked, which reports clicks by the
    // user; without it the fields of the other two kinds would stay enabled.
    optK_Click(0);
    adjustSize();
    ui::centreOnScreen(this);
}

// Gives a reminder once something has been downloaded, but does not hold the window open.
bool frmVrkKisotanUpd::queryUnload()
{
    if (connected_)
        MsgBox(QStringLiteral("この先インターネットを使用しない場合は、切断してください"),
               vbInformation, Caption);
    return true;
}

// Enables the fields of the chosen kind. The others are disabled but not cleared, so a choice made
// there is still present when the user switches back.
void frmVrkKisotanUpd::optK_Click(int index)
{
    targetKind_ = index;
    cboTitle->setEnabled(index == 0);
    cboTanMei->setEnabled(index == 1);
    txtFileName->setEnabled(index == 2);
    cmdRef->setEnabled(index == 2);
}

// The path for the kind now chosen, or an empty string when its combo has no selection.
// cmdKisoUpdate_Click tests the selection beforehand, so that a missing choice gets its own
// message.
QString frmVrkKisotanUpd::TargetFile() const
{
    switch (targetKind_) {
    case 0: {
        const int row = cboTitle->currentIndex();
        if (row < 0 || row >= VrkDec::gFolTbl.gyo.size())
            return {};
        return paths::locateFixedName(VrkDec::gFolTbl.gyo[row].kisotanfol, BasicFile);
    }
    case 1:
        return cboTanMei->currentIndex() < 0
                   ? QString()
                   : searchFolder() + u'/' + cboTanMei->currentText() + QStringLiteral(".kts");
    default:
        return txtFileName->text().trimmed();
    }
}

// Result 0 means success. The transfer is tried only when the address could be formed, and a
// failure of either step ends in the same message with the service's text. The message is shown
// here, so callers just stop on false; which button closes it makes no difference.
bool frmVrkKisotanUpd::downloadFile(const QStringList& segments, const QString& localPath,
                                    const QString& item)
{
    int result = 0;
    const QString address = service_->ServerAddress(segments, result);
    if (result == 0)
        result = service_->DownLoad_File_BinFile(address, localPath);
    if (result == 0)
        return true;
    MsgBox(item + QStringLiteral("のダウンロードでエラが発生しました") + QStringLiteral("\n\n") +
               service_->errmsg(),
           vbCritical + vbOKCancel, Caption);
    return false;
}

void frmVrkKisotanUpd::cmdConnect_Click()
{
    const QString folder = service_->TempFolder();
    const QString list = folder + QStringLiteral("/kisotan.inf");
    bool fetched = false;
    {
        lblGuide->setText(QStringLiteral("情報テーブルをダウンロードしています・・・"));
        lblGuide->show();
        const ui::BusyScope busy({cmdConnect, cmdCancel});
        fetched = downloadFile({QStringLiteral("Kisotan"), QStringLiteral("kisotan.inf")}, list,
                               QStringLiteral("情報テーブル"));
        lblGuide->hide();
    }
    if (!fetched)
        return;
    // Set before the list is read, since the connection has been used even if the list turns out
    // to be unreadable.
    connected_ = true;

    QString description;
    const int read = KisotanDownload::ReadList(list, sets_, description);
    {
        const Grid::LoadingGuard loading(*ssK);
        const Grid::RedrawSuspender redraw(*ssK);
        // Emptied whether or not the list could be read, so rows of an earlier attempt do not
        // remain.
        ssK->setMaxRows(0);
        if (read == 0) {
            ssK->setMaxRows(int(sets_.size()));
            // Grid rows count from 1 and sets_ from 0: sets_[0] stands in row 1.
            for (int i = 0; i < sets_.size(); ++i) {
                ssK->setText(1, i + 1, sets_[i].item1);
                ssK->setText(2, i + 1, sets_[i].item2);
            }
        }
    }
    // Shown after the block above, when the grid redraws again. The first stage stays, so the
    // connection can be retried.
    if (read != 0) {
        MsgBox(QStringLiteral("情報テーブル表示中にエラーが発生しました\n\n") + description,
               vbCritical, Caption);
        return;
    }
    // An empty list still opens the second stage; the row test in cmdKisoUpdate_Click then stops
    // an update.
    if (ssK->maxRows() > 0)
        ssK->setActiveCell(1, 1);
    showSecondStage();
}

// The layout is activated after the exchange so that adjustSize works from the new contents, and
// centring comes last because it depends on the final size.
void frmVrkKisotanUpd::showSecondStage()
{
    firstStage_->hide();
    fra->show();
    layout()->activate();
    adjustSize();
    ui::centreOnScreen(this);
}

void frmVrkKisotanUpd::cmdRef_Click()
{
    const QString chosen = ui::openFileName(
        this, QStringLiteral("更新先ﾌｧｲﾙ選択"),
        QStringLiteral("基礎単価(tan.ktd)|tan.ktd;Tan.ktd|検索単価(*.kts)|*.kts"), refFolder_);
    // A cancelled picker leaves the path and the starting folder as they were.
    if (chosen.isEmpty())
        return;
    txtFileName->setText(chosen);
    refFolder_ = QFileInfo(chosen).absolutePath();
}

// All the choices are tested and confirmed before anything is downloaded, and the target is
// written to only after the download has succeeded.
void frmVrkKisotanUpd::cmdKisoUpdate_Click()
{
    const int row = ssK->activeRow();
    // With no sets this holds for whatever row the grid reports, which also guards the index into
    // sets_ below.
    if (row < 1 || row > sets_.size())
        return;
    // A row lacking either of its two texts does not count as a choice.
    if (ssK->text(1, row).isEmpty() || ssK->text(2, row).isEmpty()) {
        MsgBox(QStringLiteral("労務単価を選択してください"), vbCritical, Caption);
        return;
    }
    if ((targetKind_ == 0 && cboTitle->currentIndex() < 0) ||
        (targetKind_ == 1 && cboTanMei->currentIndex() < 0)) {
        MsgBox(QStringLiteral("更新先を選択してください"), vbCritical, Caption);
        return;
    }
    if (targetKind_ == 2 && txtFileName->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("更新先を指定てください"), vbCritical, Caption);
        cmdRef->setFocus();
        return;
    }
    if (MsgBox(QStringLiteral("労務単価の更新を開始します"), vbInformation + vbOKCancel, Caption) !=
        vbOK)
        return;

    const QString downloaded = service_->TempFolder() + u'/' + BasicFile;
    lblGuideU->setText(QStringLiteral("労務単価をダウンロードしています・・・"));
    lblGuideU->show();
    bool fetched = false;
    {
        const ui::BusyScope busy({cmdKisoUpdate, cmdExit});
        // Row 3 of the grid is sets_[2].
        fetched = downloadFile(KisotanDownload::Segments(sets_[row - 1]), downloaded,
                               QStringLiteral("労務単価"));
    }
    if (!fetched) {
        lblGuideU->hide();
        return;
    }

    lblGuideU->setText(QStringLiteral("労務単価を更新しています"));
    prgBar->setValue(0);
    prgBar->show();
    KisotanDownload::WriteResult result;
    {
        const ui::BusyScope busy({cmdKisoUpdate, cmdExit});
        result = KisotanDownload::WriteRoumu(downloaded, TargetFile(), [this](int done, int total) {
            // The maximum goes first: a progress bar ignores a value beyond its range, so a count
            // of 150 would be lost against the default of 100.
            prgBar->setMaximum(total);
            prgBar->setValue(done);
            // The bar moves while the rows are written; no input gets through.
            if (done % 200 == 0)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    }
    // The status is set before closing, for FormShow to return. A failure skips this, and the
    // window stays open with its choices intact.
    if (result.ok()) {
        MsgBox(QStringLiteral("労務単価の更新が完了しました(%1件)").arg(result.count),
               vbInformation, Caption);
        status_ = 6;
        lblGuideU->hide();
        close();
        return;
    }
    MsgBox(result.message, vbCritical, Caption);
    prgBar->hide();
    lblGuideU->hide();
}
