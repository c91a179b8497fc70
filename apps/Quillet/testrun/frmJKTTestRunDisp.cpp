/*
 * Shows a built unit price as a head of labels over a locked grid with one line per row. The
 * caller fills the public fields and the list of operation unit prices first, then calls exec;
 * formLoad draws dat through DispData and DispGyo. Moving through the grid decides whether the
 * operation price button shows, and that button or a double click opens a second window of the
 * same class for the line. The save receives the price together with the list, because the list
 * refers to lines of dat by their position.
 */
#include "apps/Quillet/testrun/frmJKTTestRunDisp.h"

#include "conditional/ui/JktUiKit.h"
#include "conditional/ui/frmJKTTestRunSave.h"
#include "job/core/VrkKiteiDec.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/StoredNumber.h"
#include "pricelib/core/CGyo.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Grid columns count from 1, so ColCount equals the last column, 11. The headers and widths in the
// constructor follow this order and must gain or lose an entry with it.
enum {
    ColPic = 1, ColCode, ColKubun, ColName, ColKikaku, ColTani, ColSuryo, ColTanka, ColKingaku,
    ColTekiyo, ColSiki, ColCount = ColSiki
};

// At least 9,300 by 5,000 twips.
constexpr int kMinWidth = 620;
// At 15 twips to the pixel (1,440 to the inch, 96 pixels to the inch), 9,300 gives 620, and 5,000
// gives 333 with the fraction dropped.
constexpr int kMinHeight = 333;

// An empty figure stays empty, so that a missing value does not show up as a formatted number.
QString number(const QString& value)
{
    return value.isEmpty() ? QString() : VrkKiteiDec::FormatNum(vb::StoredNumber(value));
}

QLabel* valueLabel(QWidget* parent, const QString& name, bool right = false)
{
    return JktUiKit::valueLabel(parent, name, right ? 110 : 60, right);
}

using JktUiKit::button;

} // namespace

frmJKTTestRunDisp::frmJKTTestRunDisp(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmJKTTestRunDisp"));
    setWindowTitle(QStringLiteral("テスト実行"));
    ui::setWindowChrome(this, {.minButton = true, .maxButton = true, .sizable = true});
    setSizeGripEnabled(true);
    setMinimumSize(kMinWidth, kMinHeight);

    lblMeisyo = valueLabel(this, QStringLiteral("lblMeisyo"));
    lblKikaku = valueLabel(this, QStringLiteral("lblKikaku"));
    lblTekiyo = valueLabel(this, QStringLiteral("lblTekiyo"));
    lblMemo = valueLabel(this, QStringLiteral("lblMemo"));
    lblKSuryo = valueLabel(this, QStringLiteral("lblKSuryo"), true);
    lblTani = valueLabel(this, QStringLiteral("lblTani"));
    lblTanka = valueLabel(this, QStringLiteral("lblTanka"), true);
    lblTotal = valueLabel(this, QStringLiteral("lblTotal"), true);

    auto* pic = new QFrame(this);
    pic->setObjectName(QStringLiteral("picHead"));
    auto* head = new QGridLayout(pic);
    head->setContentsMargins(0, 0, 0, 0);
    int r = 0;
    for (const auto& [caption, label] : {std::pair{"名称", lblMeisyo}, {"規格", lblKikaku},
                                         {"摘要", lblTekiyo}, {"メモ", lblMemo}}) {
        head->addWidget(new QLabel(QString::fromUtf8(caption), pic), r, 0);
        head->addWidget(label, r, 1, 1, 7);
        ++r;
    }
    // r is 4 after the loop above, so the four figures share the fifth grid row. c steps by 2:
    // captions land in columns 0, 2, 4, 6 and values in 1, 3, 5, 7, which is why the text labels
    // above span 7 columns and column 7, the total, takes the spare width.
    int c = 0;
    for (const auto& [caption, label] : {std::pair{"基準数量", lblKSuryo}, {"単位", lblTani},
                                         {"単価", lblTanka}, {"合計金額", lblTotal}}) {
        head->addWidget(new QLabel(QString::fromUtf8(caption), pic), r, c);
        head->addWidget(label, r, c + 1);
        c += 2;
    }
    head->setColumnStretch(7, 1);

    ss = new Grid(this);
    ss->setObjectName(QStringLiteral("ss"));
    ss->setMaxCols(ColCount);
    ss->setMaxRows(0);
    ss->setDefaultRowHeightPoints(15);
    ss->setProtected(true);
    // Only shown: every cell, of the rows each fill adds too, is locked.
    ss->setLocked(GridRange::all(), true);
    const QStringList headers{QString(),           QStringLiteral("コード"), QStringLiteral("区分"),
                              QStringLiteral("名称"), QStringLiteral("規格"),   QStringLiteral("単位"),
                              QStringLiteral("数量"), QStringLiteral("単価"),   QStringLiteral("金額"),
                              QStringLiteral("摘要"), QStringLiteral("計算式")};
    const QList<double> widths{3, 14, 6, 18, 14, 5, 10, 11, 12, 14, 24};
    // Columns are 1-based and the lists 0-based: ColSuryo is 7 and takes headers[6], 数量, and
    // widths[6], 10.
    for (int col = 1; col <= ColCount; ++col) {
        ss->setColHeaderText(col, headers[col - 1]);
        ss->setColWidth(col, widths[col - 1]);
    }
    // 名称, 規格, 摘要 and 計算式 give way to the codes and figures.
    for (const int col : {ColName, ColKikaku, ColTekiyo, ColSiki})
        ss->setColKind(col, Grid::ColKind::Text);
    for (const int col : {ColSuryo, ColTanka, ColKingaku})
        ss->setAlignment(GridRange::column(col), Qt::AlignRight | Qt::AlignVCenter);
    // DispGyo writes these same keys as the text of the picture column, so a key renamed here must
    // be renamed there too.
    for (const char* key : {"Note", "Close", "Space"})
        ss->setImage(QString::fromLatin1(key),
                     QIcon(QStringLiteral(":/quillet_testrun/%1.svg").arg(QLatin1String(key)))
                         .pixmap(16, 16));
    // leaveCell passes the row being entered, and that is the one the button must follow.
    // focusEntered passes no row, so the grid is asked for its active one.
    connect(ss, &Grid::leaveCell, this,
            [this](int, int, int, int newRow, bool*) { lineChanged(newRow); });
    connect(ss, &Grid::focusEntered, this, [this] { lineChanged(ss->activeRow()); });
    connect(ss, &Grid::cellDoubleClicked, this, [this](int, int) { cmdUnten_Click(); });

    cmdOK = button(this, QStringLiteral("確認"), QStringLiteral("cmdOK"));
    cmdUnten = button(this, QStringLiteral("運転単価表示"), QStringLiteral("cmdUnten"));
    // Stays hidden until lineChanged meets a line whose code starts with "QA".
    cmdUnten->setVisible(false);
    cmdSave = button(this, QStringLiteral("施工単価作成"), QStringLiteral("cmdSave"));
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdUnten, &QPushButton::clicked, this, [this] { cmdUnten_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdUnten);
    buttons->addStretch();
    buttons->addWidget(cmdSave);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pic);
    layout->addWidget(ss, 1);
    layout->addLayout(buttons);
    resize(900, 520);
}

frmJKTTestRunDisp::~frmJKTTestRunDisp() = default;

void frmJKTTestRunDisp::AddUntenTankaHyo(qint32 row, const CSekou& price)
{
    unten_.append({row, price});
}

void frmJKTTestRunDisp::formLoad()
{
    ui::centreOnScreen(this);
    // sType has to be set before the window loads. An operation unit price, type 2, is only looked
    // at and offers no save.
    if (sType == 2)
        cmdSave->setVisible(false);
    DispData(dat);
}

void frmJKTTestRunDisp::DispData(const CSekou& price)
{
    lblMeisyo->setText(price.Name);
    lblKikaku->setText(price.kikaku);
    lblTani->setText(price.Tani);
    lblTekiyo->setText(price.Tekiyou);
    lblMemo->setText(price.memo);
    lblKSuryo->setText(number(price.amount));
    lblTotal->setText(number(price.total));
    // A base quantity that is blank or zero leaves the unit price label empty, even if price.tanka
    // holds a figure; the total is still shown. The blank test comes first, so StoredNumber is not
    // asked to convert blanks.
    const bool noBase = price.amount.trimmed().isEmpty() || vb::StoredNumber(price.amount) == 0;
    lblTanka->setText(noBase ? QString() : number(price.tanka));
    // Lives until the end of the function and so covers the row count, the cell type and the
    // filling of the lines.
    const Grid::LoadingGuard loading(*ss);
    ss->setMaxRows(int(price.gyo.size()));
    ss->setCellType(GridRange::column(ColPic), GridCellType::picture());
    for (int i = 0; i < price.gyo.size(); ++i)
        DispGyo(price.gyo[i], i + 1);
}

void frmJKTTestRunDisp::DispGyo(const CGyo& row, int line)
{
    // Kinds 1 and 2 have a picture each; any other kind gets the "Space" one.
    const int kind = VrkSubFromVrk4::GetCodeKind(row.CODE);
    ss->setText(ColPic, line,
                kind == 1   ? QStringLiteral("Note")
                : kind == 2 ? QStringLiteral("Close")
                            : QStringLiteral("Space"));
    ss->setText(ColCode, line, row.CODE);
    ss->setText(ColKubun, line, row.Kubun);
    ss->setText(ColName, line, row.Name);
    ss->setText(ColKikaku, line, row.kikaku);
    ss->setText(ColTani, line, row.Tani);
    ss->setText(ColSuryo, line, VrkKiteiDec::FormatFixed(row.amount, 3, 15));
    // A lump-sum row shows its figures too: the test run prices it as the
    // design document does, and its amount is part of the total above.
    ss->setText(ColTanka, line, number(row.tanka));
    ss->setText(ColKingaku, line, number(row.total));
    ss->setText(ColTekiyo, line, row.Tekiyou);
    ss->setText(ColSiki, line, row.siki);
}

void frmJKTTestRunDisp::lineChanged(int line)
{
    // Without a real line the button keeps its present state.
    if (line < 1)
        return;
    // The row limit is tested first, so no text is read past the last line. Only the code prefix
    // counts here; whether a price is listed for the line is found out on the click.
    cmdUnten->setVisible(line <= ss->maxRows() && ss->text(ColCode, line).startsWith(u"QA"));
}

void frmJKTTestRunDisp::cmdUnten_Click()
{
    const int line = ss->activeRow();
    // The test is repeated because a double click arrives here from any line, whether or not the
    // button is showing.
    if (line < 1 || !ss->text(ColCode, line).startsWith(u"QA"))
        return;
    for (const auto& [row, price] : unten_) {
        // The first entry for the line is the one opened. If the list has none, the loop runs out
        // and nothing happens.
        if (row != line)
            continue;
        frmJKTTestRunDisp nested(this);
        // Type 2 hides the save, so RWari and RWariHyo, which only the save uses, are not passed
        // on.
        nested.sType = 2;
        nested.BunruiTb = BunruiTb;
        nested.cdhdr = cdhdr;
        nested.sekouPath = sekouPath;
        nested.kisotanPath = kisotanPath;
        nested.dat = price;
        nested.exec();
        return;
    }
}

void frmJKTTestRunDisp::cmdSave_Click()
{
    // The button is hidden for type 2; this also stops a direct call.
    if (sType == 2)
        return;
    frmJKTTestRunSave save(this);
    save.BunruiTb = BunruiTb;
    save.cdhdr = cdhdr;
    save.SetData(dat);
    save.sekouPath = sekouPath;
    save.kisotanPath = kisotanPath;
    save.RWari = RWari;
    save.RWariHyo = RWariHyo;
    // The row numbers are positions in dat, so they fit only the price given to SetData above.
    for (const auto& [row, price] : unten_)
        save.AddUntenTankaHyo(row, price);
    save.exec();
}

void frmJKTTestRunDisp::cmdOK_Click()
{
    // queryUnload answers with this flag, so it must be set before close().
    closing_ = true;
    QDialog::close();
}
