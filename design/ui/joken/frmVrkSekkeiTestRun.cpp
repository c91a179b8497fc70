/*
 * Shows one unit price read-only, a header of figures above a grid of its rows: either side 0 of
 * the caller's working sheet or one operation unit price taken from the document. The constructor
 * builds the same widgets for both uses, and formLoad then reads the public fields to choose
 * between them, so a caller sets those fields before running the dialog. From a sheet row that
 * holds an operation price the dialog opens a second instance of itself for that price. The
 * buttons that end it go through finish, whose results the caller reads with Status and CloseMode.
 */
#include "design/ui/joken/frmVrkSekkeiTestRun.h"

#include "design/core/CVrkSekkei.h"
#include "design/core/CVrkTanka.h"
#include "design/core/VrkSekkeiCom.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkKiteiDec.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/StoredNumber.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Grid columns count from 1, while the header and width lists in the constructor are read at c -
// 1. A column added here needs an entry at the same place in both lists. ColCount equals the last
// column, so it must keep following whichever one that is.
enum { ColPic = 1, ColCode, ColKubun, ColName, ColKikaku, ColSuryo, ColTani, ColTanka, ColKingaku,
       ColTekiyo, ColSiki, ColCount = ColSiki };

// Quantities go through here, prices and amounts through number(), so that both displays format
// them alike.
QString fixed(const QString& value)
{
    return VrkKiteiDec::FormatFixed(value, 3, 15);
}

// An empty value stays an empty cell and never reaches the number conversion.
QString number(const QString& value)
{
    return value.isEmpty() ? QString() : VrkKiteiDec::FormatNum(vb::StoredNumber(value));
}

// The keys must match those the constructor registers with setImage. A gyotype other than 1 or 2
// gets the FreeGyo picture.
QString pictureOfKind(int gyotype)
{
    return gyotype == 1   ? QStringLiteral("KisotanGyo")
           : gyotype == 2 ? QStringLiteral("SekoGyo")
                          : QStringLiteral("FreeGyo");
}

// The object name is more than a label for lookups from outside: the constructor derives the
// caption's name from it, and formLoad finds the caption that way.
QLabel* valueLabel(QWidget* parent, const QString& name, bool right = false)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(right ? 110 : 60);
    if (right)
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

frmVrkSekkeiTestRun::frmVrkSekkeiTestRun(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkSekkeiTestRun"));
    setWindowTitle(QStringLiteral("一位単価表示"));
    ui::setWindowChrome(this, {.controlBox = false, .sizable = true});
    setMinimumSize(531, 455);

    lblMeisyo = valueLabel(this, QStringLiteral("lblMeisyo"));
    lblKikaku = valueLabel(this, QStringLiteral("lblKikaku"));
    lblTekiyo = valueLabel(this, QStringLiteral("lblTekiyo"));
    lblMemo = valueLabel(this, QStringLiteral("lblMemo"));
    lblTani = valueLabel(this, QStringLiteral("lblTani"));
    // Built without the sunken frame of the other values, so nothing of it shows when there is no
    // surcharge text.
    lblRWari = new QLabel(this);
    lblRWari->setObjectName(QStringLiteral("lblRWari"));
    lblSuryo = valueLabel(this, QStringLiteral("lblSuryo"), true);
    lblTanka = valueLabel(this, QStringLiteral("lblTanka"), true);
    lblKingaku = valueLabel(this, QStringLiteral("lblKingaku"), true);
    lblKSuryo = valueLabel(this, QStringLiteral("lblKSuryo"), true);
    lblKTanka = valueLabel(this, QStringLiteral("lblKTanka"), true);
    lblKKingaku = valueLabel(this, QStringLiteral("lblKKingaku"), true);

    auto* head = new QGridLayout;
    int r = 0;
    // The head has six grid columns, three pairs of caption and value, so a text field takes one
    // for its caption and spans the other five.
    for (const auto& [caption, label] : {std::pair{"名称", lblMeisyo}, {"規格", lblKikaku},
                                         {"摘要", lblTekiyo}, {"メモ", lblMemo}}) {
        head->addWidget(new QLabel(QString::fromUtf8(caption), this), r, 0);
        head->addWidget(label, r, 1, 1, 5);
        ++r;
    }
    head->addWidget(new QLabel(QStringLiteral("単位"), this), r, 0);
    head->addWidget(lblTani, r, 1);
    head->addWidget(lblRWari, r, 2, 1, 4);
    ++r;
    for (const auto& [captions, labels] :
         {std::pair{std::array{"数量", "単価", "金額"}, std::array{lblSuryo, lblTanka, lblKingaku}},
          {std::array{"基準数量", "単価", "合計金額"}, std::array{lblKSuryo, lblKTanka, lblKKingaku}}}) {
        for (int i = 0; i < 3; ++i) {
            auto* caption = new QLabel(QString::fromUtf8(captions[size_t(i)]), this);
            // For example lblSuryo gets the caption lblSuryoCaption. formLoad searches for exactly
            // this name when it greys the pair out.
            caption->setObjectName(labels[size_t(i)]->objectName() + QStringLiteral("Caption"));
            // Pair i takes columns 2i and 2i + 1: the third one, i = 2, has its caption in column
            // 4 and its value in column 5.
            head->addWidget(caption, r, i * 2);
            head->addWidget(labels[size_t(i)], r, i * 2 + 1);
        }
        ++r;
    }

    ssT = new Grid(this);
    ssT->setObjectName(QStringLiteral("ssT"));
    ssT->setMaxCols(ColCount);
    ssT->setMaxRows(0);
    ssT->setDefaultRowHeightPoints(15);
    ssT->setProtected(true);
    // Only shown: every cell, of the rows each fill adds too, is locked.
    ssT->setLocked(GridRange::all(), true);
    const QStringList headers{QString(),         QStringLiteral("コード"), QStringLiteral("区分"),
                              QStringLiteral("名称"), QStringLiteral("規格"), QStringLiteral("数量"),
                              QStringLiteral("単位"), QStringLiteral("単価"), QStringLiteral("金額"),
                              QStringLiteral("摘要"), QStringLiteral("計算式")};
    const QList<double> widths{2.5, 13, 7, 18, 14, 10, 5, 11, 12, 12, 16};
    for (int c = 1; c <= ColCount; ++c) {
        ssT->setColHeaderText(c, headers[c - 1]);
        ssT->setColWidth(c, widths[c - 1]);
    }
    // 名称, 規格, 摘要 and 計算式 give way to the codes and figures.
    for (const int c : {ColName, ColKikaku, ColTekiyo, ColSiki})
        ssT->setColKind(c, Grid::ColKind::Text);
    for (const int c : {ColSuryo, ColTanka, ColKingaku})
        ssT->setAlignment(GridRange::column(c), Qt::AlignRight | Qt::AlignVCenter);
    for (const char* key : {"KisotanGyo", "SekoGyo", "FreeGyo"})
        ssT->setImage(QString::fromLatin1(key),
                      QIcon(QStringLiteral(":/design_ui/images/") + QString::fromLatin1(key) +
                            QStringLiteral(".svg"))
                          .pixmap(16, 16));
    // updateUntenButton reads the active row from the grid, so the call is queued to run after the
    // move has ended instead of inside the signal. A newRow of 0 or less leads to no data row and
    // leaves the button as it is.
    connect(ssT, &Grid::leaveCell, this,
            [this](int, int, int, int newRow, bool*) {
                if (newRow > 0)
                    QMetaObject::invokeMethod(this, [this] { updateUntenButton(); },
                                              Qt::QueuedConnection);
            });
    // Covers the row that is already active when the grid gets the focus, since no cell was left
    // to reach it.
    connect(ssT, &Grid::focusEntered, this, [this] { updateUntenButton(); });
    // The button's visibility stands for the whole condition, mode and row, so a double click does
    // nothing on a row without an operation price.
    connect(ssT, &Grid::cellDoubleClicked, this, [this](int, int) {
        if (cmdUnten->isVisible())
            cmdUnten_Click();
    });

    cmdBack = new QPushButton(QStringLiteral("＜戻る"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdUnten = new QPushButton(QStringLiteral("運転単価表示"), this);
    cmdUnten->setObjectName(QStringLiteral("cmdUnten"));
    // Stays hidden until updateUntenButton finds a fitting row, which needs exetype 1.
    cmdUnten->setVisible(false);
    cmdGaibu = new QPushButton(QStringLiteral("外部単価として保存"), this);
    cmdGaibu->setObjectName(QStringLiteral("cmdGaibu"));
    cmdCreate = new QPushButton(QStringLiteral("単価作成＞"), this);
    cmdCreate->setObjectName(QStringLiteral("cmdCreate"));
    connect(cmdBack, &QPushButton::clicked, this, [this] { finish(1); });
    connect(cmdCreate, &QPushButton::clicked, this, [this] { finish(2); });
    connect(cmdGaibu, &QPushButton::clicked, this, [this] { finish(3); });
    connect(cmdUnten, &QPushButton::clicked, this, [this] { cmdUnten_Click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdUnten);
    buttons->addStretch();
    buttons->addWidget(cmdGaibu);
    buttons->addWidget(cmdCreate);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(ssT, 1);
    layout->addLayout(buttons);
    resize(900, 520);
}

frmVrkSekkeiTestRun::~frmVrkSekkeiTestRun() = default;

// The folders are compared only for a user without master rights and with both paths known; an
// empty path on either side allows saving.
bool frmVrkSekkeiTestRun::SaveAllowed(bool masterRights, const QString& sekotanfol,
                                      const QString& programFolder)
{
    return masterRights || programFolder.isEmpty() || sekotanfol.isEmpty() ||
           !paths::isInsideFolder(sekotanfol, programFolder);
}

void frmVrkSekkeiTestRun::formLoad()
{
    ui::centreOnScreen(this);
    // Without a document there is no construction folder to test, and saving is off.
    const bool allowed =
        sekkei && SaveAllowed(VrkDec::gMasterFlag != 0, sekkei->Title.sekotanfol, VrkDec::gProgPath);
    cmdGaibu->setEnabled(flgGaibu && allowed);
    // An operation price can only be looked at: the one button left is the back button under
    // another caption, and it still ends with mode 1. The three upper figures are greyed with
    // their captions because showSekou does not fill them.
    if (exetype == 2) {
        setWindowTitle(QStringLiteral("運転単価表示"));
        cmdBack->setText(QStringLiteral("確認"));
        cmdGaibu->setVisible(false);
        cmdCreate->setVisible(false);
        for (QLabel* label : {lblSuryo, lblTanka, lblKingaku}) {
            label->setEnabled(false);
            if (auto* caption = findChild<QLabel*>(label->objectName() + QStringLiteral("Caption")))
                caption->setEnabled(false);
        }
        // Returns before the recalculation below: Sekoutan is shown with the figures it was handed
        // over with.
        showSekou();
        return;
    }
    if (!sekkei || !tanka)
        return;
    sekkei->KaisoFukasa_Start = 1;
    // Recalculating here means the caller's own sheet holds the new figures after the dialog
    // closes, not just the display.
    if (sekkei->ReCalcSekkeiTanka(0, 0, *tanka) != 0) {
        VrkSekkeiCom::showCalcFailure(*sekkei, windowTitle(), vbExclamation);
        CVrkTankaS& side = tanka->Gen;
        // After a failure the rows and totals are emptied in the sheet itself, so that no figures
        // of the failed calculation are shown or left for the caller. The quantities are kept.
        side.gyo.clear();
        side.InitHimokuGaku();
        const QString zero = VrkKiteiDec::FormatNum(0);
        side.Ktanka = side.Kkingaku = side.tanka = side.kingaku = zero;
    }
    showTanka();
}

// Needs tanka set, which formLoad checks first. Row i of the side goes to grid row i + 1, the
// numbering UntenIdx uses, so rows must not be skipped or sorted here.
void frmVrkSekkeiTestRun::showTanka()
{
    const CVrkTankaS& side = tanka->Gen;
    lblMeisyo->setText(tanka->meisyo);
    lblKikaku->setText(tanka->Kikaku);
    lblTekiyo->setText(tanka->Tekiyo);
    lblMemo->setText(tanka->memo);
    lblTani->setText(tanka->Tani);
    // The surcharge the prices were made under, and nothing where none was.
    lblRWari->setText(VrkSekkeiCom::RWariCaption(side.RWari, QString::number(side.RWariHyo)));
    lblSuryo->setText(fixed(side.Suryo));
    lblTanka->setText(number(side.tanka));
    lblKingaku->setText(number(side.kingaku));
    lblKSuryo->setText(fixed(side.Ksuryo));
    lblKTanka->setText(number(side.Ktanka));
    lblKKingaku->setText(number(side.Kkingaku));
    // The guard lives to the end of the function and so spans the whole fill.
    const Grid::LoadingGuard loading(*ssT);
    ssT->setMaxRows(int(side.gyo.size()));
    ssT->setCellType(GridRange::column(ColPic), GridCellType::picture());
    for (int i = 0; i < side.gyo.size(); ++i) {
        const CVrkTankaGyo& row = side.gyo[i];
        const int r = i + 1;
        ssT->setText(ColPic, r, pictureOfKind(row.gyotype));
        ssT->setText(ColCode, r, row.Code);
        ssT->setText(ColKubun, r, row.Kubun);
        ssT->setText(ColName, r, row.meisyo);
        ssT->setText(ColKikaku, r, row.Kikaku);
        ssT->setText(ColSuryo, r, fixed(row.Suryo));
        ssT->setText(ColTani, r, row.Tani);
        ssT->setText(ColTanka, r, number(row.tanka));
        ssT->setText(ColKingaku, r, number(row.kingaku));
        ssT->setText(ColTekiyo, r, row.Tekiyo);
        ssT->setText(ColSiki, r, row.siki);
    }
}

// Fills the same columns from an operation price. Its quantity, price and total go to the lower
// line of figures.
void frmVrkSekkeiTestRun::showSekou()
{
    const CSekou& price = Sekoutan.Sekou;
    lblRWari->setText(
        VrkSekkeiCom::RWariCaption(Sekoutan.RWari, QString::number(Sekoutan.RWariHyo)));
    lblMeisyo->setText(price.Name);
    lblKikaku->setText(price.kikaku);
    lblTekiyo->setText(price.Tekiyou);
    lblMemo->setText(price.memo);
    lblTani->setText(price.Tani);
    lblKSuryo->setText(fixed(price.amount));
    lblKTanka->setText(number(price.tanka));
    lblKKingaku->setText(number(price.total));
    const Grid::LoadingGuard loading(*ssT);
    ssT->setMaxRows(int(price.gyo.size()));
    ssT->setCellType(GridRange::column(ColPic), GridCellType::picture());
    for (int i = 0; i < price.gyo.size(); ++i) {
        const CGyo& row = price.gyo[i];
        const int r = i + 1;
        // The row's kind is worked out from its code here, where showTanka reads a stored gyotype.
        // Kinds other than 1 and 2 become 0 and so get the FreeGyo picture.
        const int kind = VrkSubFromVrk4::GetCodeKind(row.CODE);
        ssT->setText(ColPic, r, pictureOfKind(kind == 1 ? 1 : kind == 2 ? 2 : 0));
        ssT->setText(ColCode, r, row.CODE);
        ssT->setText(ColKubun, r, row.Kubun);
        ssT->setText(ColName, r, row.Name);
        ssT->setText(ColKikaku, r, row.kikaku);
        ssT->setText(ColSuryo, r, fixed(row.amount));
        ssT->setText(ColTani, r, row.Tani);
        ssT->setText(ColTanka, r, number(row.tanka));
        ssT->setText(ColKingaku, r, number(row.total));
        ssT->setText(ColTekiyo, r, row.Tekiyou);
        ssT->setText(ColSiki, r, row.siki);
    }
}

// Both sides count grid rows from 1: with UntenIdx holding 2 and 5 the button shows on row 5 and
// hides on row 3.
void frmVrkSekkeiTestRun::updateUntenButton()
{
    cmdUnten->setVisible(exetype == 1 && UntenIdx.contains(ssT->activeRow()));
}

void frmVrkSekkeiTestRun::cmdUnten_Click()
{
    if (!sekkei || !tanka)
        return;
    const QString code = ssT->text(ColCode, ssT->activeRow());
    // The search takes the side's surcharge along with the code, because the same code can be
    // priced under different surcharges. The position found counts from 1, so 1 means element 0,
    // and anything below 1 means there is no such price.
    const int at = CVrkSekkei::CheckSekoutan_inCollection(sekkei->SekouTanGen, code,
                                                          tanka->Gen.RWari, tanka->Gen.RWariHyo);
    if (at < 1)
        return;
    // The nested dialog gets its own copy of the price and no tanka. In exetype 2 its operation
    // button never shows, so the nesting ends at this level.
    frmVrkSekkeiTestRun unten(this);
    unten.exetype = 2;
    unten.sekkei = sekkei;
    unten.Sekoutan = sekkei->SekouTanGen[at - 1];
    unten.exec();
}

// closing_ must be set before close(), because queryUnload returns it and would otherwise keep the
// window open. The status and mode are set first as well, so they are in place once the dialog
// ends.
void frmVrkSekkeiTestRun::finish(qint32 mode)
{
    status_ = 1;
    closeMode_ = mode;
    closing_ = true;
    QDialog::close();
}
