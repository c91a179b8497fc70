/*
 * Lets the user pick a price-book file, count its items and import them, with a second small
 * window for the import options. Choosing a file goes through setFileText, which reads the first
 * line again and enables the controls, and a file without a valid header is turned away. Counting
 * and importing run on the window's own thread between beginRun and endRun; they call keepRunning
 * as they go, which handles waiting events and passes on a cancel. A close asked for during a run
 * is put off by closeAfterRun_ until the run has returned.
 */
#include "pricelib/ui/frmImportKB.h"

#include "platform/msg/MessageService.h"
#include "platform/ui/Beep.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/PathLabel.h"
#include "platform/ui/Pickers.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "pricelib/core/CVrkBunrui.h"
#include "pricelib/core/Interface.h"
#include "pricelib/core/KbImport.h"
#include "pricelib/core/KbPriceBook.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>

namespace {

const QString ImportTitle = QStringLiteral("建設物価取込み");

QLabel* label(QWidget* parent, const char* name, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Turns off the dialog habit of letting Enter press a push button.
    b->setAutoDefault(false);
    return b;
}

// The estimated number of item lines of a file, for the progress bar.
int estimatedItems(const QString& path)
{
    // The file is taken as lines of RecordBytes plus two bytes each, and one line is taken off for
    // the header. If RecordBytes were 98, a file of 10,000 bytes would give 100 lines and 99
    // items. The result stays at 1 or more because a progress bar running from 0 to 0 shows a busy
    // state instead of a count, and at 1 << 30 or less to fit an int.
    const qint64 lines = QFileInfo(path).size() / (kb::RecordBytes + 2);
    return int(std::min<qint64>(std::max<qint64>(lines - 1, 1), 1 << 30));
}

} // namespace

frmImportKB::frmImportKB(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmImportKB"));
    setWindowTitle(QStringLiteral("建設物価データの取込"));
    ui::setWindowChrome(this, {.controlBox = false});

    auto* fileLabel = label(this, "Label1", QStringLiteral("単価ファイル名："));
    lblFile = new ui::PathLabel(this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->setFrameShape(QFrame::Panel);
    lblFile->setFrameShadow(QFrame::Sunken);
    lblFile->setMinimumWidth(360);
    cmdBrose = button(this, "cmdBrose", QStringLiteral("参照"));
    auto* yymmLabel = label(this, "Label3", QStringLiteral("運用年月"));
    lblYYMM = label(this, "lblYYMM");
    lblYYMM->setMinimumWidth(110);
    auto* toshiLabel = label(this, "Label4", QStringLiteral("提供都市"));
    lblToshi = label(this, "lblToshi");
    lblToshi->setMinimumWidth(150);
    auto* hint = label(this, "Label5", QStringLiteral("以下の検索条件を設定して 実行 してください"));

    fraSearch = new QGroupBox(QStringLiteral("検索条件"), this);
    fraSearch->setObjectName(QStringLiteral("fraSearch"));
    optSearch[0] = new QRadioButton(QStringLiteral("全データ"), fraSearch);
    optSearch[1] = new QRadioButton(QStringLiteral("大分類"), fraSearch);
    optSearch[0]->setObjectName(QStringLiteral("optSearch0"));
    optSearch[1]->setObjectName(QStringLiteral("optSearch1"));
    optSearch[0]->setChecked(true);
    lstBunrui = new QListWidget(fraSearch);
    lstBunrui->setObjectName(QStringLiteral("lstBunrui"));
    lstBunrui->setSelectionMode(QAbstractItemView::MultiSelection);
    lstBunrui->setMinimumHeight(140);
    lblCaution = label(fraSearch, "lblCaution",
                       QStringLiteral("取り込むデータの分類を指定してください。"));
    cmdBunruiReset = button(fraSearch, "cmdBunruiReset", QStringLiteral("指定全解除"));
    cmdSearch = button(fraSearch, "cmdSearch", QStringLiteral("件数"));
    {
        auto* group = new QButtonGroup(fraSearch);
        group->addButton(optSearch[0], 0);
        group->addButton(optSearch[1], 1);
        auto* grid = new QGridLayout(fraSearch);
        grid->addWidget(optSearch[0], 0, 0);
        grid->addWidget(optSearch[1], 1, 0);
        grid->addWidget(lstBunrui, 0, 1, 3, 1);
        grid->addWidget(cmdBunruiReset, 0, 2);
        grid->addWidget(cmdSearch, 1, 2);
        grid->addWidget(lblCaution, 3, 1, 1, 2);
        grid->setColumnStretch(1, 1);
    }

    auto* typeBox = new QGroupBox(QStringLiteral("処理ﾀｲﾌﾟ"), this);
    typeBox->setObjectName(QStringLiteral("fraType"));
    optType[0] = new QRadioButton(QStringLiteral("通常"), typeBox);
    optType[1] = new QRadioButton(QStringLiteral("互換ﾓｰﾄﾞ"), typeBox);
    optType[0]->setObjectName(QStringLiteral("optType0"));
    optType[1]->setObjectName(QStringLiteral("optType1"));
    optType[0]->setChecked(true);
    cmdOpt = button(typeBox, "cmdOpt", QStringLiteral("ｵﾌﾟｼｮﾝ"));
    {
        auto* group = new QButtonGroup(typeBox);
        group->addButton(optType[0], 0);
        group->addButton(optType[1], 1);
        auto* row = new QHBoxLayout(typeBox);
        row->addWidget(optType[0]);
        row->addWidget(optType[1]);
        row->addStretch(1);
        row->addWidget(cmdOpt);
    }

    fraMsg = new QGroupBox(QStringLiteral("メッセージ"), this);
    fraMsg->setObjectName(QStringLiteral("fraMsg"));
    picMsg = label(fraMsg, "picMsg");
    picMsg->setMinimumHeight(22);
    Label2 = label(fraMsg, "Label2", QStringLiteral("処理数："));
    lblNum = label(fraMsg, "lblNum");
    progress = new QProgressBar(fraMsg);
    progress->setObjectName(QStringLiteral("prgRun"));
    progress->setFormat(QStringLiteral("%v 件"));
    {
        auto* column = new QVBoxLayout(fraMsg);
        column->addWidget(picMsg);
        auto* row = new QHBoxLayout;
        row->addWidget(Label2);
        row->addWidget(lblNum);
        row->addWidget(progress, 1);
        column->addLayout(row);
    }
    Label2->hide();
    lblNum->hide();
    progress->hide();

    cmdOK = button(this, "cmdOK", QStringLiteral("実　行"));
    cmdCancel = button(this, "cmdCancel", QStringLiteral("キャンセル"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(fileLabel, 0, 0);
    grid->addWidget(lblFile, 0, 1, 1, 3);
    grid->addWidget(cmdBrose, 0, 4);
    grid->addWidget(yymmLabel, 1, 0);
    grid->addWidget(lblYYMM, 1, 1);
    grid->addWidget(toshiLabel, 1, 2);
    grid->addWidget(lblToshi, 1, 3);
    grid->addWidget(hint, 2, 0, 1, 5);
    grid->addWidget(fraSearch, 3, 0, 1, 5);
    grid->addWidget(typeBox, 4, 0, 1, 5);
    grid->addWidget(fraMsg, 5, 0, 1, 5);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 6, 0, 1, 5);
    grid->setColumnStretch(3, 1);
    // The window follows the size its layout asks for and cannot be resized by hand.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdBrose, &QPushButton::clicked, this, &frmImportKB::cmdBrose_Click);
    // One connection is enough for the pair: the two buttons exclude each other, so button 0
    // toggles whichever is clicked.
    connect(optSearch[0], &QRadioButton::toggled, this, &frmImportKB::optSearch_Click);
    connect(optType[0], &QRadioButton::toggled, this, &frmImportKB::optType_Click);
    connect(cmdBunruiReset, &QPushButton::clicked, this, &frmImportKB::cmdBunruiReset_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &frmImportKB::cmdSearch_Click);
    connect(cmdOpt, &QPushButton::clicked, this, &frmImportKB::cmdOpt_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmImportKB::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmImportKB::cmdCancel_Click);
}

frmImportKB::~frmImportKB() = default;

void frmImportKB::formLoad()
{
    // These wait for a file: setFileText enables the group and cmdOK, chooseFile enables
    // cmdSearch, and optType_Click looks after cmdOpt.
    fraSearch->setEnabled(false);
    cmdSearch->setEnabled(false);
    cmdOK->setEnabled(false);
    cmdOpt->setEnabled(false);
    // Called by hand, because the first button was checked before its signal was connected and the
    // class list would otherwise start enabled.
    optSearch_Click();
    // The major classes of the price-book tree.
    lstBunrui->clear();
    if (Bunrui) {
        // GetCount comes before kbn1_cnt, which gives the loop its upper bound; the classes are
        // numbered from 1.
        Bunrui->GetCount(2);
        for (qint32 i = 1; i <= Bunrui->kbn1_cnt(); ++i) {
            if (!Bunrui->GetBunruiA(2, i))
                continue;
            // The text starts with the class number padded to two digits, so class 3 shows as
            // "03:" and its name. filterOf takes those two characters back out of the text, so a
            // change of this format has to be made there too.
            auto* item = new QListWidgetItem(
                Bunrui->kbn1().rightJustified(2, u'0') + u':' + Bunrui->Name(), lstBunrui);
            item->setData(Qt::UserRole, i);
        }
    }
    ui::centreOnScreen(this);
}

bool frmImportKB::wholeFile() const
{
    return optSearch[0]->isChecked();
}

void frmImportKB::cmdBrose_Click()
{
    const QString path = ui::openFileName(this, QStringLiteral("建設物価ﾌｧｲﾙを開く"),
                                          QStringLiteral("All Files (*.*)|*.*|"));
    if (path.isEmpty())
        return;  // cancelled: everything stays as it was
    chooseFile(path);
}

// Takes the path in first and checks it afterwards: setFileText has already loaded firstLine_ and
// enabled cmdOK when the header is tested. A rejected file therefore has to be undone here.
void frmImportKB::chooseFile(const QString& path)
{
    setFileText(path);
    if (path.isEmpty()) {
        cmdSearch->setEnabled(false);
        return;
    }
    if (!kb::isHeader(firstLine_)) {
        MsgBox(QStringLiteral("建設物価ﾌｧｲﾙではありません"), vbCritical, QStringLiteral("エラー"));
        // This empties file_, firstLine_ and count_ but disables no button, which is why the
        // buttons are switched off separately below.
        setFileText(QString());
        lblYYMM->clear();
        lblToshi->clear();
        cmdOK->setEnabled(false);
        cmdSearch->setEnabled(false);
        return;
    }
    cmdSearch->setEnabled(true);
    lblYYMM->setText(kb::editionText(firstLine_));
    lblToshi->setText(kb::cityName(firstLine_));
}

void frmImportKB::setFileText(const QString& path)
{
    // Every change of the file name reads the file's first line again.
    file_ = path;
    lblFile->setText(path);
    // A count belongs to the file it was made from; left standing, it would size the progress bar
    // of the next file's import.
    count_ = 0;
    firstLine_ = path.isEmpty() ? QByteArray() : kb::firstLine(path);
    // The header line supplies both the edition and the city; without a valid one the labels are
    // emptied, so that they never show the previous file's values.
    if (kb::isHeader(firstLine_)) {
        lblYYMM->setText(kb::editionText(firstLine_));
        lblToshi->setText(kb::cityName(firstLine_));
    } else {
        lblYYMM->clear();
        lblToshi->clear();
    }
    if (!path.isEmpty()) {
        cmdOK->setEnabled(true);
        fraSearch->setEnabled(true);
    }
}

void frmImportKB::optSearch_Click()
{
    // The list, its reset button and the hint matter only when importing by class, so they follow
    // the second button.
    const bool classes = optSearch[1]->isChecked();
    lstBunrui->setEnabled(classes);
    cmdBunruiReset->setEnabled(classes);
    lblCaution->setVisible(classes);
}

void frmImportKB::optType_Click()
{
    cmdOpt->setEnabled(optType[1]->isChecked());
}

void frmImportKB::cmdBunruiReset_Click()
{
    ui::beep();
    if (MsgBox(QStringLiteral("指定した分類を全て解除します。よろしいですか？"), vbYesNo,
               QStringLiteral("分類全解除"))
        == vbYes)
        lstBunrui->clearSelection();
}

void frmImportKB::cmdOpt_Click()
{
    // The dialog takes no data from this window: both reach the same settings through
    // kbImportOptions, and cmdOK_Click reads them when the import starts.
    frmKbOption options(this);
    options.exec();
}

namespace {

// Turns the search settings into the filter shared by counting and importing. With whole set, the
// selection is ignored and classes stays empty; otherwise the two-digit numbers of the selected
// rows are collected, such as "03" from a row starting with "03:".
KbFilter filterOf(bool whole, const QListWidget* list)
{
    KbFilter filter;
    filter.all = whole;
    if (!whole) {
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->isSelected())
                filter.classes.append(list->item(i)->text().left(2));
        }
    }
    return filter;
}

} // namespace

void frmImportKB::beginRun(const QString& status)
{
    // Set before events are handled below, so that a click or a close arriving there already finds
    // the run under way.
    running_ = true;
    cancelRequested_ = false;
    picMsg->setText(status);
    // The caller sets the maximum before beginRun, since the right value depends on the kind of
    // run.
    progress->setValue(0);
    progress->show();
    // Every control but キャンセル waits for the run.
    for (QWidget* w : {static_cast<QWidget*>(cmdBrose), static_cast<QWidget*>(fraSearch),
                       static_cast<QWidget*>(optType[0]->parentWidget()),
                       static_cast<QWidget*>(cmdOK)})
        w->setProperty("kbWasEnabled", w->isEnabled()), w->setEnabled(false);
    // Override cursors are stacked, so each beginRun needs exactly one endRun.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the status text and the disabled controls be painted before the run occupies the
    // thread.
    QApplication::processEvents();
}

void frmImportKB::endRun()
{
    QApplication::restoreOverrideCursor();
    // The same four widgets as in beginRun: one listed only here would have no kbWasEnabled value,
    // read as false, and would end up disabled. Restoring the old state instead of enabling
    // outright keeps a control off if it was off before the run.
    for (QWidget* w : {static_cast<QWidget*>(cmdBrose), static_cast<QWidget*>(fraSearch),
                       static_cast<QWidget*>(optType[0]->parentWidget()),
                       static_cast<QWidget*>(cmdOK)})
        w->setEnabled(w->property("kbWasEnabled").toBool());
    progress->hide();
    running_ = false;
}

// The run's progress callback; returning false asks the run to stop.
bool frmImportKB::keepRunning(qint64 items)
{
    // The maximum may be an estimate. If it was 500 and 620 items have come, it grows to 620 so
    // that the bar can still show the number.
    if (items > progress->maximum())
        progress->setMaximum(int(std::min<qint64>(items, 1 << 30)));
    progress->setValue(int(std::min<qint64>(items, 1 << 30)));
    lblNum->setText(QString::number(items));
    // The run holds the window's thread, so a click on キャンセル is delivered here, and its flag is
    // tested right after.
    QApplication::processEvents();
    return !cancelRequested_;
}

void frmImportKB::cmdSearch_Click()
{
    if (running_)
        return;
    const KbFilter filter = filterOf(wholeFile(), lstBunrui);
    // A class search with nothing selected is refused before the run starts.
    if (!filter.all && filter.classes.isEmpty()) {
        ui::beep();
        MsgBox(QStringLiteral("検索する分類を選択してください"), vbExclamation,
               QStringLiteral("警　告"));
        return;
    }
    ui::beep();
    progress->setMaximum(estimatedItems(file_));
    beginRun(QStringLiteral("ﾌｧｲﾙ検索/作成中..."));
    const KbCountResult result =
        kbCount(file_, filter, [this](qint64 items) { return keepRunning(items); });
    // Comes before any message, so that the wait cursor and the disabled controls do not stay
    // while the user reads it.
    endRun();
    // closeAfterRun_ is tested as well, because a cancel may arrive during the last callback and
    // the run still end normally. endRun has cleared running_, so queryUnload now lets the window
    // close.
    if (result.cancelled || closeAfterRun_) {
        picMsg->clear();
        close();
        return;
    }
    if (!result.error.isEmpty())
        MsgBox(result.error, vbCritical, QStringLiteral("make_kbtemp"));
    // Kept for cmdOK_Click, which uses it as the length of its progress bar.
    count_ = result.count;
    lblNum->setText(QString::number(count_));
    MsgBox(QString::number(count_) + QStringLiteral("件のデータを認識しました！"), vbInformation,
           QStringLiteral("データ件数の結果"));
    picMsg->clear();
}

void frmImportKB::cmdOK_Click()
{
    if (running_)
        return;
    ui::beep();
    // Everything the import needs goes into one request: the chosen file, the database names and
    // password the caller set on the window, and the current settings.
    KbImportRequest request;
    request.priceBook = file_;
    request.importDb = pImportDBName;
    request.target = KisotanDBName;
    request.pass = pass;
    request.filter = filterOf(wholeFile(), lstBunrui);
    request.type = optType[1]->isChecked() ? KbImportType::Compat : KbImportType::Normal;
    request.options = kbImportOptions();
    // An earlier count gives a better length than the file size. If the classes were changed
    // since, it may be too low, and keepRunning then raises it.
    progress->setMaximum(count_ > 0 ? int(std::min<qint64>(count_, 1 << 30))
                                    : estimatedItems(file_));
    beginRun(QStringLiteral("建設物価検索中..."));
    const KbImportResult result =
        kbImport(request, [this](qint64 items) { return keepRunning(items); });
    endRun();
    ui::beep();
    picMsg->clear();
    // A cancelled run closes the window without a message, just as the count does.
    if (result.status == KbImportResult::Status::Cancelled || closeAfterRun_) {
        close();
        return;
    }
    // A failure leaves the window open with its settings, so the user can change them and try
    // again.
    if (!result.ok()) {
        MsgBox(QStringLiteral("建設物価の取込失敗しました") + u'\n' + result.error, vbCritical,
               ImportTitle);
        return;
    }
    MsgBox(QStringLiteral("インポートが完了しました"), vbInformation, ImportTitle);
    // Set only here, after a successful import; a cancelled or failed run leaves it as it was.
    imported_ = true;
    close();
}

void frmImportKB::cmdCancel_Click()
{
    // During a run this click is handled inside keepRunning, deep within the import or count, so
    // it sets the flags and leaves the closing to the method that started the run.
    if (running_) {
        cancelRequested_ = true;
        closeAfterRun_ = true;
        return;
    }
    close();
}

bool frmImportKB::queryUnload()
{
    if (running_) {
        // Closing during a run cancels it; the window closes once it stopped.
        cancelRequested_ = true;
        // With cancelRequested_ alone the run would stop; this flag also makes the window close if
        // the run had just finished by itself.
        closeAfterRun_ = true;
        return false;
    }
    return true;
}

frmKbOption::frmKbOption(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmKbOption"));
    setWindowTitle(QStringLiteral("ｵﾌﾟｼｮﾝ"));
    ui::setWindowChrome(this, {});
    chkUpdFld = new QCheckBox(QStringLiteral("ｺｰﾄﾞ、金額以外のﾌｨｰﾙﾄﾞも更新対象とする。"), this);
    chkUpdFld->setObjectName(QStringLiteral("chkUpdFld"));
    lstUpdate = new QListWidget(this);
    lstUpdate->setObjectName(QStringLiteral("lstUpdate"));
    lstUpdate->setSelectionMode(QAbstractItemView::MultiSelection);
    // The order of the names is the order of KbImportOptions::fields: 名称 is index 0 and 摘要 index
    // 3. formLoad and cmdEnd_Click both go by the row number.
    for (const char16_t* name : {u"名称", u"規格", u"単位", u"摘要"})
        lstUpdate->addItem(QString::fromUtf16(name));
    // Exactly four rows, the frame on both sides and 4 pixels to spare: with rows of 18 and a
    // frame of 1 this is 72 + 2 + 4 = 78.
    lstUpdate->setFixedHeight(4 * lstUpdate->sizeHintForRow(0) + 2 * lstUpdate->frameWidth() + 4);
    cmdEnd = new QPushButton(QStringLiteral("閉じる"), this);
    cmdEnd->setObjectName(QStringLiteral("cmdEnd"));
    cmdEnd->setDefault(true);
    auto* column = new QVBoxLayout(this);
    column->addWidget(chkUpdFld);
    column->addWidget(lstUpdate);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(cmdEnd);
    column->addLayout(row);
    column->setSizeConstraint(QLayout::SetFixedSize);
    connect(chkUpdFld, &QCheckBox::toggled, lstUpdate, &QWidget::setEnabled);
    connect(cmdEnd, &QPushButton::clicked, this, &frmKbOption::cmdEnd_Click);
}

frmKbOption::~frmKbOption() = default;

void frmKbOption::formLoad()
{
    const KbImportOptions& options = kbImportOptions();
    chkUpdFld->setChecked(options.UpdFld);
    // Set directly as well, because toggled is not sent when the box keeps its state: an unchecked
    // box set to unchecked would leave the list enabled.
    lstUpdate->setEnabled(options.UpdFld);
    if (options.UpdFld) {
        for (int i = 0; i < 4; ++i)
            lstUpdate->item(i)->setSelected(options.fields[size_t(i)]);
    }
    ui::centreOnScreen(this);
}

void frmKbOption::cmdEnd_Click()
{
    // A reference to the shared settings, so the assignments below take effect at once and there
    // is no way to leave the window without storing.
    KbImportOptions& options = kbImportOptions();
    options.UpdFld = chkUpdFld->isChecked();
    // With the box off, the stored field choices are left as they were rather than overwritten.
    if (options.UpdFld) {
        for (int i = 0; i < 4; ++i)
            options.fields[size_t(i)] = lstUpdate->item(i)->isSelected();
    }
    close();
}

void frmKbOption::reject()
{
    // Esc closes as 閉じる does.
    cmdEnd_Click();
}

namespace {

// Interface::ImportKBDoModal shows this window.
[[maybe_unused]] const bool installed = [] {
    // Registered during static initialisation; the window itself is built when the call comes, so
    // the active window is looked up at that moment.
    Interface::installImportKBDialog([](const Interface::ImportKBCall& call) {
        frmImportKB window(QApplication::activeWindow());
        // The fields are filled before exec, because loading the window reads Bunrui to build the
        // class list.
        window.KbTaniTbName = call.TaniTb;
        window.KbDaiTbName = call.DaiTB;
        window.pImportDBName = call.ImpTB;
        window.KisotanDBName = call.KisoTB;
        window.pass = call.pass;
        window.Bunrui = call.Bunrui;
        window.exec();
        // The answer is true however the window was left, by an import, a failure or a cancel.
        return true;
    });
    return true;
}();

} // namespace
