/*
 * Prints a design document from lists of its folders, sheets and unit prices, as pages, CSV or an
 * Excel workbook. sekkei is the loaded document and copy_ the version built from it for printing;
 * the lists are filled from copy_ and their items carry 1-based positions in it as keys. An output
 * gathers the selected keys into request_, recalculates copy_ on both sides, passes both to the
 * writer and then clears the keys. The numbering and statement windows work on sekkei instead, so
 * copy_ must be rebuilt after numbering.
 */
#include "designprint/ui/frmVrkPrtSekkei.h"

#include "design/core/VrkSekkeiCom.h"
#include "designprint/core/VrkPrtSekkeisyoCsv.h"
#include "designprint/core/VrkPrtSekkeisyoExcel.h"
#include "designprint/core/VrkPrtSub.h"
#include "designprint/ui/PrtDialogKit.h"
#include "designprint/ui/PrtProgress.h"
#include "designprint/ui/VrkIniFileIOforPrt.h"
#include "designprint/ui/VrkPrtSekkeisyo.h"
#include "designprint/ui/frmVrkFileSet.h"
#include "designprint/ui/frmVrkFileSetExcel.h"
#include "designprint/ui/frmVrkPrtCyosyo.h"
#include "designprint/ui/frmVrkPrtSoukatu.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/text/ByteText.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "report/ui/frmVrkFmtSel.h"
#include "report/ui/frmVrkPrtOption.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

const QString kCaption = QStringLiteral("設計書印刷");

// Text of exactly n bytes: cut on a character boundary, filled with blanks,
// so that the columns of a fixed-pitch list line up.
QString padBytes(const QString& text, int n)
{
    // The cut may come out shorter than n when a full-width character would straddle the limit.
    // Three such characters cut to 5 bytes leave two, 4 bytes, and one blank makes up the rest.
    const QString cut = text::leftBytesWhole(text, n);
    return cut + QString(std::max<qsizetype>(0, n - text::byteLength(cut)), u' ');
}

// Zero-filled to ten digits so that comparing text gives number order: 0000000009 sorts before
// 0000000010, while plain 9 would sort after 10.
QString index10(qsizetype i)
{
    return QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0'));
}

QFont listFont()
{
    // A fixed-pitch face whose full-width characters are two half-width
    // ones, as the lists pad their columns by bytes.
    QFont font(QStringLiteral("Noto Sans Mono CJK JP"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(9.75);
    return font;
}

// Adds a folder and then its subfolders, each level indented by two more blanks. The key is the
// path of 1-based positions: the second subfolder of the third top folder gets 3/2/.
void addFolders(QListWidget* list, const CVrkFol& folder, const QString& key, int depth)
{
    auto* item = new QListWidgetItem(QString(depth * 2, u' ') + folder.Title, list);
    item->setData(Qt::UserRole, key);
    for (qsizetype i = 0; i < folder.fol.size(); ++i)
        addFolders(list, folder.fol[i], key + QString::number(i + 1) + u'/', depth + 1);
}

// Adds the sheets of a whole folder tree to one flat list, those of the subfolders before the
// folder's own. A sheet's key is its folder's path, its position and an underscore, so the first
// sheet in folder 3/2/ has 3/2/1_, which cannot be mistaken for a folder key.
void addSheets(QListWidget* list, const CVrkFol& folder, const QString& key)
{
    for (qsizetype i = 0; i < folder.fol.size(); ++i)
        addSheets(list, folder.fol[i], key + QString::number(i + 1) + u'/');
    for (qsizetype i = 0; i < folder.tanka.size(); ++i) {
        auto* item = new QListWidgetItem(folder.tanka[i].meisyo, list);
        item->setData(Qt::UserRole, key + QString::number(i + 1) + u'_');
    }
}

// One row of a unit-price list before it is shown: sortKey only decides the order, text is
// displayed, and key is stored in the item for the print request.
struct Entry
{
    QString sortKey;
    QString text;
    QString key;
};

// Replaces the list's contents and thereby drops its selection. std::sort does not keep the order
// of equal elements, so callers end sortKey with the position, which makes every key different.
void fill(QListWidget* list, std::vector<Entry>& entries)
{
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.sortKey < b.sortKey; });
    list->clear();
    for (const Entry& e : entries) {
        auto* item = new QListWidgetItem(e.text, list);
        item->setData(Qt::UserRole, e.key);
    }
}

} // namespace

frmVrkPrtSekkei::frmVrkPrtSekkei(QWidget* parent, SekkeiWindows windows)
    : FormDialog(parent), windows_(std::move(windows))
{
    setObjectName(QStringLiteral("frmVrkPrtSekkei"));
    setWindowTitle(kCaption);
    ui::setWindowChrome(this, {});
    buildControls();
}

// Returns the load status if loading fails, without showing the window, and otherwise 0 once the
// window is closed. With load set, document is ignored; without it, the document is assigned to
// the form's own sekkei and nothing is assigned back.
int frmVrkPrtSekkei::FormShow(QWidget* parent, bool load, const QString& kojiFol,
                              const QString& kojiHozonmei, CVrkSekkei* document,
                              const SekkeiWindows& windows)
{
    frmVrkPrtSekkei form(parent, windows);
    if (load) {
        QString message;
        int status;
        {
            ui::BusyScope busy;
            status = VrkPrtSub::LoadPrintData(kojiFol, kojiHozonmei, form.sekkei, message);
        }
        // The message opens after the block above has ended the busy scope.
        if (status != 0) {
            MsgBox(message, vbCritical, kCaption);
            return status;
        }
    } else if (document) {
        form.sekkei = *document;
    }
    form.exec();
    return 0;
}

void frmVrkPrtSekkei::buildControls()
{
    auto button = [this](const QString& text, const char* name) {
        return PrtDialogKit::commandButton(this, text, QString::fromLatin1(name));
    };

    // The top bar.
    auto* top = PrtDialogKit::commandBar(
        this, [this] { close(); },
        {{QStringLiteral("プレビュー"), QStringLiteral("cmdPreview"), [this] { cmdPreview_Click(); }},
         {QStringLiteral("印刷"), QStringLiteral("cmdPrint"), [this] { cmdPrint_Click(); }},
         {QStringLiteral("CSV出力"), QStringLiteral("cmdCsv"), [this] { cmdCsv_Click(); }},
         {QStringLiteral("Excel出力"), QStringLiteral("cmdExcel"), [this] { cmdExcel_Click(); }}});

    fraSekkei = new QFrame(this);
    fraSekkei->setObjectName(QStringLiteral("fraSekkei"));
    fraSekkei->setFrameShape(QFrame::StyledPanel);
    auto* sideRow = new QHBoxLayout(fraSekkei);
    auto* sides = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        optSekkei[size_t(i)] = new QRadioButton(fraSekkei);
        optSekkei[size_t(i)]->setObjectName(QStringLiteral("optSekkei_%1").arg(i));
        // The button id is the side number, which idClicked passes straight to optSekkei_Click.
        sides->addButton(optSekkei[size_t(i)], i);
        sideRow->addWidget(optSekkei[size_t(i)]);
    }
    connect(sides, &QButtonGroup::idClicked, this, &frmVrkPrtSekkei::optSekkei_Click);

    top->addSpacing(16);
    top->addWidget(fraSekkei);
    top->addStretch(1);

    // The targets.
    auto* targets = new QGroupBox(QStringLiteral("設計書 印刷対象"), this);
    targets->setObjectName(QStringLiteral("fraTarget"));
    auto* grid = new QGridLayout(targets);
    chkHyoshi = new QCheckBox(QStringLiteral("表紙"), targets);
    chkHyoshi->setObjectName(QStringLiteral("chkHyoshi"));
    grid->addWidget(chkHyoshi, 0, 0, 1, 6);
    const QString titles[] = {QStringLiteral("設計内訳書"), QStringLiteral("一位単価"),
                              QStringLiteral("施工単価"), QStringLiteral("共通単価"),
                              QStringLiteral("基礎単価")};
    const QFont font = listFont();
    // i serves as list number throughout, so titles must stay in the order of the List values.
    for (int i = 0; i < ListCount; ++i) {
        auto* panel = new QVBoxLayout;
        auto* head = new QHBoxLayout;
        auto* title = new QLabel(titles[i], targets);
        title->setObjectName(QStringLiteral("lblTitle_%1").arg(i));
        counts_[size_t(i)] = new QLabel(QStringLiteral("0 件"), targets);
        counts_[size_t(i)]->setObjectName(QStringLiteral("lblCount_%1").arg(i));
        head->addWidget(title);
        head->addStretch(1);
        head->addWidget(counts_[size_t(i)]);
        auto* list = new QListWidget(targets);
        list->setObjectName(QStringLiteral("lstTarget_%1").arg(i));
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setFont(font);
        list->setMinimumSize(i <= Ichii ? 440 : 290, i <= Ichii ? 170 : 190);
        lists_[size_t(i)] = list;
        auto* all = button(QStringLiteral("全選択"), "cmdAll");
        // Replaces the shared name given by button() with one that is unique for each list.
        all->setObjectName(QStringLiteral("cmdAll_%1").arg(i));
        auto* none = button(QStringLiteral("全解除"), "cmdNone");
        none->setObjectName(QStringLiteral("cmdNone_%1").arg(i));
        connect(all, &QPushButton::clicked, list, &QListWidget::selectAll);
        connect(none, &QPushButton::clicked, list, &QListWidget::clearSelection);
        auto* foot = new QHBoxLayout;
        foot->addStretch(1);
        foot->addWidget(all);
        foot->addWidget(none);
        panel->addLayout(head);
        panel->addWidget(list, 1);
        panel->addLayout(foot);
        // The grid has six columns. The first two lists take three each, starting at 0 and 3; the
        // other three share the next row with two each, starting at 0, 2 and 4.
        if (i <= Ichii)
            grid->addLayout(panel, 1, i * 3, 1, 3);
        else
            grid->addLayout(panel, 2, (i - Sekou) * 2, 1, 2);
    }

    // The side panel.
    auto* cmdGou = button(QStringLiteral("単価番号付与"), "cmdGou");
    auto* cmdFmtSel = button(QStringLiteral("帳表様式選択"), "cmdFmtSel");
    auto* cmdHyomei = PrtDialogKit::hyomeiButton(this);
    auto* cmdPageOpt = PrtDialogKit::pageOptButton(this);
    auto* cmdOption = button(QStringLiteral("印刷オプション"), "cmdOption");
    cmdSoukatu = button(QStringLiteral("設計総括表印刷"), "cmdSoukatu");
    cmdHikaku = button(QStringLiteral("設計総括表\n(当初、変更比較)\n印刷"), "cmdHikaku");
    cmdCyosyo = button(QStringLiteral("調書等印刷"), "cmdCyosyo");
    // The numbering window comes from the caller through windows_. If it was not supplied, the
    // button stays visible but disabled, with a tooltip.
    if (windows_.has(SekkeiWindows::Id::frmVrkGou)) {
        connect(cmdGou, &QPushButton::clicked, this, &frmVrkPrtSekkei::cmdGou_Click);
    } else {
        cmdGou->setEnabled(false);
        cmdGou->setToolTip(SekkeiWindows::notYetAvailable());
    }
    connect(cmdSoukatu, &QPushButton::clicked, this, [this] { cmdSoukatu_Click(1); });
    connect(cmdHikaku, &QPushButton::clicked, this, [this] { cmdSoukatu_Click(2); });
    connect(cmdCyosyo, &QPushButton::clicked, this, &frmVrkPrtSekkei::cmdCyosyo_Click);
    connect(cmdFmtSel, &QPushButton::clicked, this, [this] {
        // The ini name is fetched at each click and not when the window is built.
        QString fmtIni;
        VrkIniFileIO::GetIniFileName(3, fmtIni);
        frmVrkFmtSel form(fmtIni, VrkDec::gFmtPath, this);
        form.exec();
    });
    connect(cmdOption, &QPushButton::clicked, this, &frmVrkPrtSekkei::cmdOption_Click);
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {cmdGou, cmdFmtSel, cmdHyomei, cmdPageOpt, cmdOption})
        side->addWidget(b);
    side->addSpacing(24);
    for (QPushButton* b : {cmdSoukatu, cmdHikaku, cmdCyosyo})
        side->addWidget(b);
    side->addStretch(1);

    auto* body = new QHBoxLayout;
    body->addWidget(targets, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body, 1);
}

void frmVrkPrtSekkei::formLoad()
{
    ui::centreOnScreen(this);
    // Only the frame is hidden. Its buttons still exist, and the side is still set further down.
    if (sekkei.sekkeitaisyo == 0)
        fraSekkei->hide();
    for (int i = 0; i < 2; ++i)
        optSekkei[size_t(i)]->setText(VrkSekkeiCom::SekkeiKubunName(i));
    {
        ui::BusyScope busy;
        // Must come before the lists are filled, since they read copy_.
        rebuildCopy();
    }
    (void)VrkIniFileIOforPrt::GouParam(3, gouParam_);
    (void)VrkIniFileIOforPrt::TankahyoParam(3, request_);
    chkHyoshi->setChecked(false);
    fillUchiwakeIchii();
    // Any value other than 1 counts as side 0, which keeps the index within the two buttons.
    const int side = sekkei.Sekkeikubun == 1 ? 1 : 0;
    optSekkei[size_t(side)]->setChecked(true);
    // setChecked does not emit idClicked, so the handler is called directly. It stores the side in
    // request_ after the ini was read and fills the unit-price lists, which also need gouParam_ to
    // be loaded.
    optSekkei_Click(side);
    if (VrkDec::gVariantMode == 1) {
        for (QPushButton* b : {cmdSoukatu, cmdHikaku, cmdCyosyo})
            b->hide();
    }
}

// Stores request_ with the options as last accepted. Keys of chosen items are gone by then, as an
// output empties them before it returns.
bool frmVrkPrtSekkei::queryUnload()
{
    (void)VrkIniFileIOforPrt::TankahyoParam(4, request_);
    return true;
}

// Builds copy_ anew from sekkei. Later changes to sekkei do not show in the lists or the output
// until this has run.
void frmVrkPrtSekkei::rebuildCopy()
{
    VrkPrtSub::BuildPrintSekkei(2, 0, sekkei, copy_);
}

void frmVrkPrtSekkei::fillUchiwakeIchii()
{
    QListWidget* uchiwake = lists_[Uchiwake];
    QListWidget* ichii = lists_[Ichii];
    uchiwake->clear();
    ichii->clear();
    for (qsizetype i = 0; i < copy_.fol.size(); ++i) {
        const CVrkFol& top = copy_.fol[i];
        // The folder is left out but still counted. If the second of three top folders is skipped,
        // the third keeps the key 3/, its true position in copy_.
        if (top.Kubun == 5)
            continue;
        const QString key = QString::number(i + 1) + u'/';
        addFolders(uchiwake, top, key, 0);
        addSheets(ichii, top, key);
    }
    updateCount(Uchiwake);
    updateCount(Ichii);
}

// Fills the lists from the unit prices of the side in request_, 0 taking the Gen lists and 1 the
// Hen lists. With withKiso false the basic list is not touched.
void frmVrkPrtSekkei::fillTankaLists(bool withKiso)
{
    const int side = request_.Sekkeikubun;
    const QList<CVrkSekouTan>& sekou = side == 0 ? copy_.SekouTanGen : copy_.SekouTanHen;
    const QList<CVrkKisoTan>& kiso = side == 0 ? copy_.KisoTanGen : copy_.KisoTanHen;
    std::vector<Entry> own;
    std::vector<Entry> common;
    for (qsizetype i = 0; i < sekou.size(); ++i) {
        const CVrkSekouTan& t = sekou[i];
        const QString code = padBytes(t.Sekou.CODE, 15);
        // Sorted by number in 20 bytes, then code in 15, then position. The fixed widths keep a
        // long number from running into the code. The number itself is not displayed, only code
        // and name.
        Entry e{padBytes(t.gou, 20) + code + index10(i + 1), code + t.Sekou.Name,
                QString::number(i + 1)};
        // A Kubun that begins with the configured one puts the unit price in the common list. Both
        // lists keep the position in the same sekou list as key, so the split does not change what
        // a key refers to.
        if (t.Sekou.Kubun.startsWith(gouParam_.Kubun))
            common.push_back(std::move(e));
        else
            own.push_back(std::move(e));
    }
    fill(lists_[Sekou], own);
    fill(lists_[Kyotu], common);
    updateCount(Sekou);
    updateCount(Kyotu);
    if (!withKiso)
        return;
    std::vector<Entry> basic;
    for (qsizetype i = 0; i < kiso.size(); ++i) {
        const CKisotan& k = kiso[i].kisotan;
        const QString text = padBytes(k.CODE, 15) + padBytes(k.Name, 50);
        // Code and name fill 15 + 50 = 65 bytes, the part that is shown. The position is added to
        // the sort key only, to separate entries with the same code and name.
        basic.push_back({text + index10(i + 1), text::leftBytesWhole(text, 65),
                         QString::number(i + 1)});
    }
    fill(lists_[Kiso], basic);
    updateCount(Kiso);
}

void frmVrkPrtSekkei::updateCount(List which)
{
    counts_[which]->setText(QStringLiteral("%1 件").arg(lists_[which]->count()));
}

// Takes every row in display order, selected or not; CollectTargets is the one that looks at the
// selection.
QStringList frmVrkPrtSekkei::keys(List which) const
{
    QStringList all;
    QListWidget* list = lists_[which];
    for (int i = 0; i < list->count(); ++i)
        all.append(list->item(i)->data(Qt::UserRole).toString());
    return all;
}

void frmVrkPrtSekkei::optSekkei_Click(int side)
{
    // Set before the refill, which reads the side from request_. The refill drops the selection in
    // the three unit-price lists, while the folder and sheet lists do not depend on the side and
    // keep theirs.
    request_.Sekkeikubun = side;
    fillTankaLists();
}

// Turns the cover tick and the selected rows into request_, with the keys in display order and not
// in the order of clicking. Returns false after its message if nothing is chosen.
bool frmVrkPrtSekkei::CollectTargets()
{
    // Must follow the order of lists_, as one index is used for both.
    PrtTarget* targets[] = {&request_.TgtUchiwake, &request_.TgtIchii, &request_.TgtSekou,
                            &request_.TgtKyotu, &request_.TgtKiso};
    request_.TgtHyoshi.TgtFlag = chkHyoshi->isChecked() ? 1 : 0;
    bool any = request_.TgtHyoshi.TgtFlag == 1;
    for (int i = 0; i < ListCount; ++i) {
        PrtTarget& t = *targets[i];
        // Removes keys of an earlier run, which would otherwise be printed again along with the
        // new ones.
        t.TgtKeys.clear();
        QListWidget* list = lists_[size_t(i)];
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->isSelected())
                t.TgtKeys.append(list->item(row)->data(Qt::UserRole).toString());
        }
        t.TgtFlag = t.TgtKeys.isEmpty() ? 0 : 1;
        any = any || t.TgtFlag == 1;
    }
    if (!any) {
        MsgBox(QStringLiteral("印刷対象を選択してください"), vbCritical, kCaption);
        return false;
    }
    return true;
}

// The cover is not counted, so a request for the cover alone gives false. The CSV output then
// shows no progress bar and the Excel output refuses to run.
bool frmVrkPrtSekkei::tablesChosen() const
{
    return request_.TgtUchiwake.TgtCount() + request_.TgtIchii.TgtCount() +
               request_.TgtSekou.TgtCount() + request_.TgtKyotu.TgtCount() +
               request_.TgtKiso.TgtCount() >
           0;
}

// Empties the keys but leaves the flags and the cover; CollectTargets sets all of these again
// before the next output.
void frmVrkPrtSekkei::clearKeys()
{
    for (PrtTarget* t : {&request_.TgtUchiwake, &request_.TgtIchii, &request_.TgtSekou,
                         &request_.TgtKyotu, &request_.TgtKiso})
        t->TgtKeys.clear();
}

// Checks the figures stored in sekkei first and then recalculates copy_ for side 0 and side 1,
// whichever side is displayed. It stops at the first failure, shows it and returns false, and
// callers must then produce no output.
bool frmVrkPrtSekkei::recalcCopy()
{
    if (const QString fault = VrkPrtSub::StoredFigureFault(sekkei); !fault.isEmpty()) {
        MsgBox(fault, vbCritical, kCaption);
        return false;
    }
    ui::BusyScope busy;
    for (int side = 0; side < 2; ++side) {
        if (copy_.ReCalc_forPrint(side, 0) != 0) {
            VrkSekkeiCom::showCalcFailure(copy_, kCaption);
            return false;
        }
    }
    return true;
}

void frmVrkPrtSekkei::run(bool preview)
{
    if (!CollectTargets())
        return;
    // The cover prints the title's price, which is the 当初 side's.
    const bool go = request_.TgtHyoshi.TgtFlag != 1 ||
                    PrtDialogKit::confirmKeihi(copy_, {0}, preview, kCaption);
    // The recalculation is skipped if the user declines the confirmation. Both refusals still fall
    // through to clearKeys, so no chosen keys are left behind.
    if (go && recalcCopy())
        (void)VrkPrtSekkeisyo::PrintSekkeisyo(copy_, request_, preview, this, output);
    clearKeys();
}

void frmVrkPrtSekkei::cmdPreview_Click()
{
    run(true);
}

void frmVrkPrtSekkei::cmdPrint_Click()
{
    run(false);
}

void frmVrkPrtSekkei::cmdCsv_Click()
{
    if (!CollectTargets())
        return;
    // Done before the file dialog, so that a failed calculation is reported before the user has
    // picked a file.
    if (!recalcCopy()) {
        clearKeys();
        return;
    }
    frmVrkFileSet dialog(this);
    dialog.InitFol = QString();
    dialog.exetype = 1;
    // A result of 2 writes nothing, but the keys are still cleared at the end.
    if (dialog.showModal() != 2) {
        QString type;
        (void)VrkIniFileIOforPrt::CsvType(3, type);
        const QString fileName = dialog.FileName();
        // The writer shows its closing message itself. A run of the cover
        // alone reports no step, so it gets no bar that could come up over
        // that message once the bar's second has passed.
        std::optional<PrtProgress> bar;
        VrkPrtSekkeisyo::Progress progress;
        if (tablesChosen()) {
            bar.emplace(this, QStringLiteral("CSVファイルを作成しています"));
            bar->setClosesAtEnd(true);
            // The writer gets a reference to the bar, which therefore has to outlive the call; it
            // is declared outside this block for that reason. Without a bar, progress stays empty.
            progress = std::ref(*bar);
        }
        if (type == u"A") {
            (void)VrkPrtSekkeisyo::WriteCsvA(copy_, request_, fileName, progress);
        } else if (type == u"B") {
            // Only type B takes a date. With nengou 令和, Nen 6 and Tuki 4 it reads 令和6年4月.
            const QString date = VrkDec::gKit.nengou + copy_.Title.Nen + QStringLiteral("年") +
                                 copy_.Title.Tuki + QStringLiteral("月");
            (void)VrkPrtSekkeisyo::WriteCsvB(copy_, request_, fileName, date, progress);
        }
    }
    clearKeys();
}

void frmVrkPrtSekkei::cmdExcel_Click()
{
    if (!CollectTargets())
        return;
    // CollectTargets also accepts the cover alone, which the workbook does not contain, so that
    // case is turned away here. No keys were collected then, and none need clearing.
    if (!tablesChosen()) {
        MsgBox(QStringLiteral("表紙は印刷対象外です。印刷対象を選択してください"), vbCritical,
               kCaption);
        return;
    }
    if (!recalcCopy()) {
        clearKeys();
        return;
    }
    frmVrkFileSetExcel dialog(this);
    dialog.InitFol = QString();
    dialog.exetype = 0;
    if (dialog.showModal() != 2) {
        MsgBox(QStringLiteral("終了メッセージが表示されるまで、しばらくお待ち下さい"), vbInformation,
               kCaption);
        QString message;
        int status;
        {
            // The bar lives only in this block, so it is gone before the closing message appears.
            // It is passed by reference, and the writer reports its steps to this very object.
            PrtProgress progress(this, QStringLiteral("Excelファイルを作成しています"));
            status = VrkPrtSekkeisyoExcel::PrintSekkeisyoExcel(copy_, request_, dialog.FileName(),
                                                               message, std::ref(progress));
        }
        if (status != 0)
            MsgBox(message, vbCritical, kCaption);
        else
            MsgBox(QStringLiteral("Excelファイルを作成しました"), vbInformation, kCaption);
    }
    clearKeys();
}

void frmVrkPrtSekkei::cmdGou_Click()
{
    SekkeiWindows::Call call;
    // The window is given the loaded document and not copy_, so new numbers land in sekkei and can
    // be saved from there.
    call.sekkei = &sekkei;
    // Any result other than 6 means there is nothing to take over, and the lists and their
    // selection stay as they are.
    if (windows_.open(SekkeiWindows::Id::frmVrkGou, this, call) != 6)
        return;
    if (MsgBox(QStringLiteral("単価番号が変更されました。（印刷対象を再選択してください）\n\n"
                              "データをファイルに保存しますか"),
               vbYesNo | vbQuestion, kCaption) == vbYes) {
        int status;
        {
            ui::BusyScope busy;
            status = sekkei.WriteSekkei();
        }
        // The numbers stay in memory and print either way; the user is told
        // that they were not saved.
        if (status != 0)
            VrkSekkeiCom::showCalcFailure(sekkei, kCaption);
    }
    {
        // copy_ still has the old numbers here. It is rebuilt and the numbering settings are read
        // again before the refill, because the sort uses the numbers and the split into own and
        // common uses gouParam_.
        ui::BusyScope busy;
        rebuildCopy();
    }
    (void)VrkIniFileIOforPrt::GouParam(3, gouParam_);
    // Numbers are given to construction unit prices only: the basic list
    // keeps its entries and what the user selected in it.
    fillTankaLists(false);
}

// Hands the current options to the dialog and takes them back only if it returns 1. They apply to
// the next output at once and reach the ini when this window closes.
void frmVrkPrtSekkei::cmdOption_Click()
{
    frmVrkPrtOption form(this);
    form.exetype = 1;
    form.PageDisp = request_.PageDisp;
    form.FirstPageNo = request_.FirstPageNo;
    form.FooterDisp = request_.FooterDisp;
    form.FooterPoint_H = request_.FooterPoint_H;
    form.GouDisp = request_.GouDisp;
    form.CodeDisp = request_.CodeDisp;
    form.Kananuki = request_.Kananuki;
    if (form.showModal() != 1)
        return;
    request_.PageDisp = form.PageDisp;
    request_.FirstPageNo = form.FirstPageNo;
    request_.FooterDisp = form.FooterDisp;
    request_.FooterPoint_H = form.FooterPoint_H;
    request_.GouDisp = form.GouDisp;
    request_.CodeDisp = form.CodeDisp;
    request_.Kananuki = form.Kananuki;
}

void frmVrkPrtSekkei::cmdSoukatu_Click(int danSu)
{
    // The summary is given copy_ itself, so its figures must be up to date on both sides before
    // the window opens.
    if (!recalcCopy())
        return;
    frmVrkPrtSoukatu::FormShow(this, false, QString(), QString(), &copy_, danSu,
                               request_.Sekkeikubun, soukatuOutput);
}

void frmVrkPrtSekkei::cmdCyosyo_Click()
{
    // The statements read the loaded document itself, recalculated on both
    // sides in memory; nothing is written back to the job.
    int status = 0;
    {
        ui::BusyScope busy;
        // Side 1 is not calculated if side 0 fails, so the failure shown below is the first one.
        for (int side = 0; side < 2 && status == 0; ++side)
            status = sekkei.ReCalc(side, 0);
    }
    if (status != 0) {
        VrkSekkeiCom::showCalcFailure(sekkei, kCaption);
        return;
    }
    frmVrkPrtCyosyo form(this);
    // The statements window keeps only a pointer. That works because exec() returns before sekkei
    // can go away, and the window must not outlive this call.
    form.sekkei = &sekkei;
    form.Sekkeikubun = request_.Sekkeikubun;
    form.output = soukatuOutput;
    form.exec();
}
