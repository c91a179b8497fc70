/*
 * Lets the user type new prices for one letter of basic unit prices at a time, holding them in
 * data_ and writing them to db0 only after a Yes on closing. formLoad reads the data and fills the
 * letter list, cboBunrui_Click rebuilds the grid for the chosen letter, and ssKT_Change hands a
 * typed price to data_ or puts the old one back. Changing the letter and closing both end cell
 * editing first and compare refusals_ before and after, which tells them whether the price being
 * typed was refused.
 */
#include "pricelib/ui/frmKTList.h"

#include "base/core/CCodeHdr.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridRange.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Title = QStringLiteral("単価一括入力");
// Grid columns count from 1 while a KTListData::Row counts from 0, so column 6 shows values[5].
constexpr int NameCol = 3;
constexpr int KikakuCol = 4;
constexpr int PriceCol = 6;
constexpr int TekiyoCol = 7;
// The bytes D_基礎単価's 単価 holds.
constexpr int PriceBytes = 20;

} // namespace

frmKTList::frmKTList(QWidget* parent) : FormDialog(parent)
{
    setWindowTitle(Title);
    setObjectName(QStringLiteral("frmKTList"));
    ui::setWindowChrome(this, {.controlBox = false});
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSizeF(9.75);
    setFont(font);
    const qreal dpi = ui::logicalDpiX(this);
    // Sizes are given in twips, 1440 to the inch: px(240) is 16 pixels at 96 dpi.
    const auto px = [dpi](int t) {
        return ui::twipsToPixels(t, dpi);
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* menuBar = new QMenuBar(this);
    layout->setMenuBar(menuBar);
    QMenu* file = menuBar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    QAction* close = file->addAction(QStringLiteral("閉じる(&C)"));
    close->setObjectName(QStringLiteral("mnuClose"));
    connect(close, &QAction::triggered, this, &frmKTList::cmdClose_Click);
    auto* client = new QWidget(this);
    layout->addWidget(client);

    cmdClose = new QPushButton(QStringLiteral("閉じる"), client);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    cmdClose->setGeometry(px(240), px(120), px(1095), px(375));
    connect(cmdClose, &QPushButton::clicked, this, &frmKTList::cmdClose_Click);
    auto* label = new QLabel(QStringLiteral("選択"), client);
    label->move(px(5700), px(180));
    cboBunrui = new QComboBox(client);
    cboBunrui->setObjectName(QStringLiteral("cboBunrui"));
    cboBunrui->setEditable(false);
    cboBunrui->setGeometry(px(6360), px(120), px(3000), px(360));
    ssKT = new Grid(client);
    ssKT->setObjectName(QStringLiteral("ssKT"));
    ssKT->setGeometry(px(240), px(600), px(11070), px(3615));
    ssKT->setMaxCols(7);
    const QStringList headings{QStringLiteral("コード"), QStringLiteral("分類"),
                               QStringLiteral("名称"),   QStringLiteral("規格"),
                               QStringLiteral("単位"),   QStringLiteral("単価"),
                               QStringLiteral("摘要")};
    const QList<double> widths{10, 6, 20, 16, 5, 10, 12};
    for (int col = 1; col <= 7; ++col) {
        ssKT->setColHeaderText(col, headings[col - 1]);
        ssKT->setColWidth(col, widths[col - 1]);
    }
    // The price is the one column typed into: it holds the longest price
    // the field stores, whichever rows show, and the texts give way for it.
    ssKT->setCellType(GridRange::column(PriceCol), GridCellType::edit(PriceBytes));
    ssKT->setColKind(PriceCol, Grid::ColKind::Figure);
    for (const int col : {NameCol, KikakuCol, TekiyoCol})
        ssKT->setColKind(col, Grid::ColKind::Text);
    connect(ssKT, &Grid::changed, this, &frmKTList::ssKT_Change);
    // This signal also fires when code sets the index, so it is blocked wherever the grid must not
    // be refilled.
    connect(cboBunrui, &QComboBox::currentIndexChanged, this, &frmKTList::cboBunrui_Click);
    // The menu bar takes its height from the window, so that height is added to leave the grid its
    // full room.
    setFixedSize(px(11625), px(4530) + menuBar->sizeHint().height());
}

frmKTList::~frmKTList() = default;

void frmKTList::formLoad()
{
    ui::centreOnScreen(this);
    {
        ui::BusyScope busy;
        if (db0)
            data_.Load(*db0);
        for (const QString& error : data_.errors)
            MsgBox(error, vbCritical, QStringLiteral("基礎単価表示失敗しました"));
        CCodeHdr captions;
        captions.FileName = Sini;
        (void)captions.Read();
        // Without the blocker, the first item added would become current and run cboBunrui_Click
        // before the list is complete.
        const QSignalBlocker quiet(cboBunrui);
        cboBunrui->clear();
        cboBunrui->addItem(QStringLiteral("S(建設物価)"));
        for (int index = 1; index < KTListData::LetterCount; ++index) {
            const QString letter(KTListData::letter(index));
            cboBunrui->addItem(letter + u'(' + captions.GetComment(letter) + u')');
        }
    }
    // No letter is shown yet: a negative current_ makes ssKT_Change ignore the grid and gives
    // cboBunrui_Click no letter to go back to.
    current_ = -1;
    const int start = std::clamp(startLetter, 0, KTListData::LetterCount - 1);
    // Filling the list left index 0 current, so a start of 0 would emit no change and the grid has
    // to be filled by a direct call.
    if (cboBunrui->currentIndex() == start)
        cboBunrui_Click();
    else
        cboBunrui->setCurrentIndex(start);
}

void frmKTList::cboBunrui_Click()
{
    // A price still being typed is taken first. Refused, it keeps its letter
    // shown and the caret in its cell, where the price typed next mends it;
    // shown on another letter, it would price that letter's row instead.
    const int refused = refusals_;
    // Ending the edit lets ssKT_Change take the typed price, so current_ must still name the old
    // letter here.
    ssKT->setEditMode(false);
    if (refusals_ != refused && current_ >= 0) {
        const QSignalBlocker quiet(cboBunrui);
        cboBunrui->setCurrentIndex(current_);
        return;
    }
    current_ = cboBunrui->currentIndex();
    ui::BusyScope busy;
    Grid::RedrawSuspender suspend(*ssKT);
    Grid::LoadingGuard loading(*ssKT);
    const int rows = data_.rowCount(current_);
    ssKT->setMaxRows(0);
    ssKT->setMaxRows(rows);
    for (int row = 1; row <= rows; ++row) {
        const KTListData::Row& values = data_.row(current_, row);
        for (int col = 1; col <= 7; ++col)
            ssKT->setText(col, row, values[size_t(col - 1)]);
    }
    // Only the price is typed here.
    if (rows > 0) {
        // The whole range is locked first and the price column opened afterwards; the other order
        // would lock the prices too.
        ssKT->setLocked({1, 1, 7, rows}, true);
        ssKT->setLocked({PriceCol, 1, PriceCol, rows}, false);
        ssKT->setAlignment({PriceCol, 1, PriceCol, rows}, Qt::AlignRight | Qt::AlignVCenter);
        ssKT->setActiveCell(PriceCol, 1);
    }
}

void frmKTList::ssKT_Change(int col, int row)
{
    if (col != PriceCol || current_ < 0 || row < 1 || row > data_.rowCount(current_))
        return;
    const QString text = ssKT->text(col, row);
    // values refers to the row inside data_, so it gives the new price once setPrice has accepted
    // one and the old price after a refusal.
    const KTListData::Row& values = data_.row(current_, row);
    Grid::LoadingGuard loading(*ssKT);
    if (data_.setPrice(current_, row, text)) {
        // The cell shows the price as it is kept and written.
        ssKT->setText(col, row, values[PriceCol - 1]);
        return;
    }
    ++refusals_;
    // setPrice only tells that it refused; readPrice goes over the same text again to give the
    // reason.
    MsgBox(KTListData::readPrice(values[0], text).refusal, vbExclamation, Title);
    ssKT->setText(col, row, values[PriceCol - 1]);
    // The price typed next mends this one, where the caret stays.
    ssKT->setActiveCell(col, row);
}

void frmKTList::cmdClose_Click()
{
    close();
}

bool frmKTList::queryUnload()
{
    // A price still being typed counts as typed; one refused keeps the
    // window open for the user to mend.
    const int refused = refusals_;
    ssKT->setEditMode(false);
    if (refusals_ != refused)
        return false;
    if (!data_.changed() || !db0)
        return true;
    switch (
        MsgBox(QStringLiteral("更新してよろしいですか"), vbExclamation | vbYesNoCancel, Title)) {
    case vbYes: {
        QString msg;
        int rc = 0;
        {
            ui::BusyScope busy;
            rc = data_.Write(*db0, msg);
        }
        // Only a successful write lets the window close; after a failure it stays open with the
        // prices still in the grid.
        if (rc == 0)
            return true;
        MsgBox(msg, vbCritical, Title);
        return false;
    }
    case vbNo:
        return true;
    default:
        return false;
    }
}
