/*
 * Lists the basic prices and machine losses a built sheet uses, lets the user pick substitutes row
 * by row, then applies them and shows the result for approval. The caller sets sekkei,
 * TankaSetteihouhou, tanka and UntenIdx and runs RecalcTanka before exec, because formLoad makes
 * the list from the recalculated sheet. entries_ holds the list and the choices; the grid merely
 * displays it. The choices reach the sheet and the document in cmdCreate_Click, which copies both
 * first and puts them back on failure or when the user returns from the display.
 */
#include "design/ui/joken/frmVrkSekkeiTankaRepl.h"

#include "design/core/CVrkSekkei.h"
#include "design/core/CVrkTanka.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/ui/SekkeiWindows.h"
#include "design/ui/joken/frmVrkSekkeiTestRun.h"
#include "job/core/VrkKiteiDec.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowChrome.h"
#include "platform/vb/StoredNumber.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Columns count from 1, and those from ColHimokuCode on are hidden. The header and width lists in
// the constructor must keep this order and hold 13 entries, the value of ColCount.
enum { ColHimoku = 1, ColCode, ColKubun, ColName, ColKikaku, ColTani, ColTanka, ColTekiyo,
       ColHimokuCode, ColOldCode, ColKind, ColIndex, ColDone, ColCount = ColDone };

// The code is an index into the names: "2" gives 労務. An empty text, a non-number or an index
// outside 0 to 4 gives an empty name.
QString himokuName(const QString& code)
{
    static const QStringList names{QStringLiteral("その他"), QStringLiteral("資材"),
                                   QStringLiteral("労務"), QStringLiteral("外注"),
                                   QStringLiteral("機械")};
    bool ok = false;
    const int i = code.toInt(&ok);
    return ok && i >= 0 && i < names.size() ? names[i] : QString();
}

// An empty price stays empty in the grid and is not formatted as a number.
QString number(const QString& value)
{
    return value.isEmpty() ? QString() : VrkKiteiDec::FormatNum(vb::StoredNumber(value));
}

} // namespace

frmVrkSekkeiTankaRepl::frmVrkSekkeiTankaRepl(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkSekkeiTankaRepl"));
    setWindowTitle(QStringLiteral("使用単価入れ替え"));
    ui::setWindowChrome(this, {.controlBox = false, .sizable = true});
    setMinimumSize(676, 363);

    lblHouhou = new QLabel(this);
    lblHouhou->setObjectName(QStringLiteral("lblHouhou"));
    auto* note = new QLabel(QStringLiteral("以下の単価を使用します。"), this);
    auto* hint = new QLabel(QStringLiteral("必要に応じて単価を入れ替えてください。"), this);
    hint->setStyleSheet(QStringLiteral("color: darkred;"));

    ssT = new Grid(this);
    ssT->setObjectName(QStringLiteral("ssT"));
    ssT->setMaxCols(ColCount);
    ssT->setMaxRows(0);
    ssT->setDefaultRowHeightPoints(15);
    ssT->setProtected(true);
    // Only shown: every cell, of the rows each fill adds too, is locked.
    ssT->setLocked(GridRange::all(), true);
    const QStringList headers{"費目", "ｺｰﾄﾞ", "区分", "名称", "規格", "単位", "単価",
                              "摘要", "費目ｺｰﾄﾞ", "旧ｺｰﾄﾞ", "行タイプ", "Index", "更新ﾌﾗｸﾞ"};
    const QList<double> widths{7, 12, 6, 20, 16, 5, 10, 14, 4, 4, 4, 4, 4};
    // Grid columns start at 1 and the lists at 0, hence c - 1.
    for (int c = 1; c <= ColCount; ++c) {
        ssT->setColHeaderText(c, headers[c - 1]);
        ssT->setColWidth(c, widths[c - 1]);
        ssT->setColHidden(c, c >= ColHimokuCode);
    }
    // 名称, 規格 and 摘要 give way to the codes, units and prices.
    for (const int c : {ColName, ColKikaku, ColTekiyo})
        ssT->setColKind(c, Grid::ColKind::Text);

    auto* notes = new QLabel(
        QStringLiteral("ｺｰﾄﾞ番号QSで始まる機械損料は日本建設機械化協会の損料データです。\n"
                       "通常、単価検索による単価更新作業をする必要はありません。"),
        this);
    cmdSearch = new QPushButton(QStringLiteral("単価検索（単価入れ替え）"), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdBack = new QPushButton(QStringLiteral("＜戻る"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdCreate = new QPushButton(QStringLiteral("単価作成＞"), this);
    cmdCreate->setObjectName(QStringLiteral("cmdCreate"));
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    // Going back is close mode 1, which the caller answers by undoing the build.
    connect(cmdBack, &QPushButton::clicked, this, [this] { finish(1); });
    connect(cmdCreate, &QPushButton::clicked, this, [this] { cmdCreate_Click(); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("単価設定方法："), this));
    top->addWidget(lblHouhou);
    top->addStretch();
    top->addWidget(cmdSearch);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdBack);
    bottom->addStretch();
    bottom->addWidget(notes);
    bottom->addStretch();
    bottom->addWidget(cmdCreate);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(note);
    layout->addWidget(hint);
    layout->addWidget(ssT, 1);
    layout->addLayout(bottom);
    resize(700, 380);
}

frmVrkSekkeiTankaRepl::~frmVrkSekkeiTankaRepl() = default;

// The start depth is set before the call, as cmdCreate_Click also does. That method repeats the
// recalculation with 1 as the first argument before it replaces prices on both sides.
int frmVrkSekkeiTankaRepl::RecalcTanka()
{
    sekkei->KaisoFukasa_Start = 1;
    return sekkei->ReCalcSekkeiTanka(0, TankaSetteihouhou, *tanka);
}

void frmVrkSekkeiTankaRepl::formLoad()
{
    lblHouhou->setText(TankaSetteihouhou == 1 ? QStringLiteral("外部再取り込み")
                                              : QStringLiteral("工事内優先"));
    // Without a search window the button is disabled and its tooltip says why; the list and the
    // creation still work.
    const bool search = SekkeiWindows::available().has(SekkeiWindows::Id::SearchTanka);
    cmdSearch->setEnabled(search);
    if (!search)
        cmdSearch->setToolTip(SekkeiWindows::notYetAvailable());
    QString message;
    {
        ui::BusyScope busy;
        // A list that could not be made is emptied, so the dialog opens with the message and no
        // rows.
        if (TankaRepl::ListUsed(*sekkei, *tanka, entries_, message) != 0)
            entries_.clear();
    }
    if (!message.isEmpty())
        MsgBox(message, vbCritical, windowTitle());
    fillGrid();
}

// Rewrites the whole grid from entries_. Grid row r shows entries_[r - 1], the mapping that
// Replace and cmdSearch_Click rely on, so the rows must not be sorted or filtered on their own.
void frmVrkSekkeiTankaRepl::fillGrid()
{
    const Grid::LoadingGuard loading(*ssT);
    ssT->setMaxRows(int(entries_.size()));
    for (int i = 0; i < entries_.size(); ++i) {
        const TankaRepl::Entry& e = entries_[i];
        const int r = i + 1;
        ssT->setText(ColHimoku, r, e.kind == 1 ? himokuName(e.himokuCode)
                                               : QStringLiteral("機械損料"));
        // A replaced price becomes a free row without a code, so the code cell goes blank; the old
        // code remains in the hidden ColOldCode.
        ssT->setText(ColCode, r, e.replaced ? QString() : e.code);
        ssT->setText(ColKubun, r, e.kubun);
        ssT->setText(ColName, r, e.replaced ? e.newName : e.name);
        ssT->setText(ColKikaku, r, e.replaced ? e.newKikaku : e.kikaku);
        ssT->setText(ColTani, r, e.replaced ? e.newTani : e.tani);
        ssT->setText(ColTanka, r, number(e.replaced ? e.newTanka : e.tanka));
        ssT->setText(ColTekiyo, r, e.replaced ? e.newTekiyo : e.tekiyo);
        ssT->setText(ColHimokuCode, r, e.himokuCode);
        ssT->setText(ColOldCode, r, e.code);
        ssT->setText(ColKind, r, QString::number(e.kind));
        ssT->setText(ColIndex, r, QString::number(r));
        ssT->setText(ColDone, r, e.replaced ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

// Records a choice for grid row r and redraws; a row outside the list is ignored. The entry's old
// code, kind and texts stay, because Update needs them to find the rows to change. A second choice
// for the same row overwrites the first.
void frmVrkSekkeiTankaRepl::Replace(int r, const QString& name, const QString& kikaku,
                                    const QString& tani, const QString& price,
                                    const QString& tekiyo)
{
    if (r < 1 || r > entries_.size())
        return;
    TankaRepl::Entry& e = entries_[r - 1];
    e.replaced = true;
    e.newName = VrkSekkeiCom::LeftByteSjis(name, 50);
    e.newKikaku = VrkSekkeiCom::LeftByteSjis(kikaku, 50);
    e.newTani = VrkSekkeiCom::LeftByteSjis(tani, 10);
    // Separators are dropped so that the stored price is plain digits: "12,300" becomes "12300".
    e.newTanka = QString(VrkSekkeiCom::LeftByteSjis(price, 20)).remove(u',');
    e.newTekiyo = VrkSekkeiCom::LeftByteSjis(tekiyo, 40);
    fillGrid();
}

// Passes the entry to the search window as a one-row sheet and reads the find back from that same
// row. The search starts from the original price, even when the entry has already been replaced.
void frmVrkSekkeiTankaRepl::cmdSearch_Click()
{
    const int r = ssT->activeRow();
    if (r < 1 || r > entries_.size())
        return;
    const TankaRepl::Entry& e = entries_[r - 1];
    CVrkTanka record;
    CVrkTankaGyo row;
    row.gyotype = e.kind == 1 ? 1 : 2;
    row.Code = e.code;
    row.meisyo = e.name;
    row.Kikaku = e.kikaku;
    row.Tani = e.tani;
    row.tanka = e.tanka;
    row.Tekiyo = e.tekiyo;
    row.HimokuCode = e.himokuCode;
    row.Kubun = e.kubun;
    record.Gen.gyo = {row};
    SekkeiWindows::Call call;
    call.sekkei = sekkei;
    call.tanka = &record;
    call.kind = 0;
    if (SekkeiWindows::available().open(SekkeiWindows::Id::SearchTanka, this, call) != 1)
        return;
    // value(0) yields a default row if the window left the list empty, where indexing would be out
    // of range.
    const CVrkTankaGyo& found = record.Gen.gyo.value(0);
    Replace(r, found.meisyo, found.Kikaku, found.Tani, found.tanka, found.Tekiyo);
}

// Applies the choices to sides 0 and 1 and opens the trial display. Both copies are taken before
// the first recalculation, as that already changes the sheet and the document.
void frmVrkSekkeiTankaRepl::cmdCreate_Click()
{
    CVrkSekkei backup;
    VrkSekkeiCom::CopySekkeiTanka(*sekkei, backup);
    CVrkTanka sheet;
    VrkSekkeiCom::CopyTanka(*tanka, sheet);
    // Both copies go back before either side is recalculated, so the recalculation sees the old
    // prices throughout.
    const auto restoreAll = [&] {
        VrkSekkeiCom::CopySekkeiTanka(backup, *sekkei);
        VrkSekkeiCom::CopyTanka(sheet, *tanka);
        for (int s = 0; s <= 1; ++s)
            (void)sekkei->ReCalc(s, 0);
    };
    int status = 0;
    {
        ui::BusyScope busy({ssT});
        QString message;
        sekkei->KaisoFukasa_Start = 1;
        status = sekkei->ReCalcSekkeiTanka(1, TankaSetteihouhou, *tanka);
        // The list comes from side 0 but is applied to both sides, each recalculated after its
        // replacement. A failure ends the loop. Update changes nothing when it fails, yet side 0
        // may be done already when side 1 fails, so the full restore is still needed.
        for (int s = 0; s <= 1 && status == 0; ++s) {
            status = TankaRepl::Update(*tanka, *sekkei, s, entries_, message);
            if (status == 0)
                status = sekkei->ReCalc(s, 0);
        }
    }
    for (const TankaRepl::Entry& e : entries_)
        flgRepl_ = flgRepl_ || e.replaced;
    if (status != 0) {
        MsgBox(QStringLiteral("入れ替えできませんでした"), vbCritical, windowTitle());
        restoreAll();
        return;
    }
    frmVrkSekkeiTestRun display(this);
    display.exetype = 1;
    display.sekkei = sekkei;
    display.tanka = tanka;
    // One replaced entry is enough to turn this off for the display.
    display.flgGaibu = !flgRepl_;
    display.UntenIdx = UntenIdx;
    display.exec();
    // The choices stay in entries_, so the user can alter them and create again. The restore
    // brings the old codes back, which the next Update has to find.
    if (display.CloseMode() == 1) {
        restoreAll();
        return;
    }
    // Any other mode is passed on with the replacements still in place; the caller then adopts the
    // sheet, saves it externally or undoes it.
    finish(display.CloseMode());
}

// The mode is set before closing, so that the caller finds it after exec: 1 from the back button,
// otherwise the one the trial display ended with.
void frmVrkSekkeiTankaRepl::finish(qint32 mode)
{
    status_ = 1;
    closeMode_ = mode;
    closing_ = true;
    QDialog::close();
}
