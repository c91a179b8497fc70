#include "overhead/ui/frmVrkKeihiEdit.h"

#include "base/ui/BoxLeaving.h"
#include "overhead/core/KeihiKingaku.h"
#include "overhead/core/VrkKeihiInf.h"
#include "overhead/ui/KeihiFileNotice.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BoxWidth.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/TypedFigure.h"
#include "platform/vb/VbFormat.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using vb::Currency;

constexpr int RituCols = 7;
constexpr int TaisyoCol = 6;
constexpr int FlagCol = 7;
// A figure cell takes this many characters, full-width ones as well.
GridCellType figureCell()
{
    GridCellType type = GridCellType::edit();
    type.maxChars = 15;
    return type;
}

struct Kind
{
    const char16_t* name;
    int table;
};

const Kind RituKinds[] = {{u"現場管理費", KeihiTblGenba}, {u"共通仮設費", KeihiTblKyotu}};
const Kind LandHoseiKinds[] = {{u"現場管理費", KeihiTblGenba},
                               {u"共通仮設費", KeihiTblKyotu},
                               {u"一般管理費", KeihiTblIppan},
                               {u"イメージアップ経費", KeihiTblImage},
                               {u"現場管理費（積雪寒冷地用）", KeihiTblSnow}};
constexpr int AgricultureHoseiKinds = 3;

// The advance-payment brackets of the general-management correction.
const char16_t* const MaebaraiRows[] = {u"0≦前払金支出割合(%)≦5", u"5＜前払金支出割合(%)≦15",
                                        u"15＜前払金支出割合(%)≦25", u"25＜前払金支出割合(%)≦35"};

// A coefficient as the file will hold it (a Single's seven digits), so that
// what the cell shows and what is saved are one figure.
double coefficientOf(const vb::TypedFigure& typed)
{
    return VrkKeihi::CoefficientText(typed.plain().toDouble()).toDouble();
}

QLineEdit* box(QWidget* parent, const char* name, int chars)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(chars, u'0')) + 12);
    return edit;
}

} // namespace

frmVrkKeihiEdit::frmVrkKeihiEdit(KeihiFamily family, QWidget* parent)
    : FormDialog(parent), traits_(KeihiFamilyTraits::of(family))
{
    setObjectName(traits_.isLand() ? QStringLiteral("frmVrkKeihiEdit")
                                   : QStringLiteral("frmVrkKeihiEditN"));
    setWindowTitle(traits_.isLand() ? QStringLiteral("国土交通省経費パラメータ")
                                    : QStringLiteral("農林水産省経費パラメータ"));
    ui::setWindowChrome(this, {.controlBox = false});
    buildWindow();
}

frmVrkKeihiEdit::~frmVrkKeihiEdit() = default;

int frmVrkKeihiEdit::FormShow(QWidget* parent, KeihiFamily family)
{
    frmVrkKeihiEdit form(family, parent);
    return form.exec();
}

void frmVrkKeihiEdit::buildWindow()
{
    cmdEnd = new QPushButton(QStringLiteral("閉じる"), this);
    cmdEnd->setObjectName(QStringLiteral("cmdEnd"));
    cmdEnd->setAutoDefault(false);
    connect(cmdEnd, &QPushButton::clicked, this, &frmVrkKeihiEdit::close);

    cboRituKbn = new QComboBox(this);
    cboRituKbn->setObjectName(QStringLiteral("cboRituKbn"));
    for (const Kind& kind : RituKinds)
        cboRituKbn->addItem(QString::fromUtf16(kind.name), kind.table);
    cboHoseiKbn = new QComboBox(this);
    cboHoseiKbn->setObjectName(QStringLiteral("cboHoseiKbn"));
    const int hoseiKinds =
        traits_.isLand() ? int(std::size(LandHoseiKinds)) : AgricultureHoseiKinds;
    for (int i = 0; i < hoseiKinds; ++i)
        cboHoseiKbn->addItem(QString::fromUtf16(LandHoseiKinds[i].name), LandHoseiKinds[i].table);
    cboHoseiKbn->setMinimumContentsLength(14);
    connect(cboRituKbn, &QComboBox::currentIndexChanged, this, &frmVrkKeihiEdit::cboRituKbn_Click);
    connect(cboHoseiKbn, &QComboBox::currentIndexChanged, this,
            &frmVrkKeihiEdit::cboHoseiKbn_Click);

    ssRitu = new Grid(this);
    ssRitu->setObjectName(QStringLiteral("ssRitu"));
    ssRitu->setMaxCols(RituCols);
    ssRitu->setMaxRows(0);
    ssRitu->setDefaultRowHeightPoints(14);
    const QStringList headings = {QStringLiteral("工種区分"),  QStringLiteral("下限率(%)"),
                                  QStringLiteral("A"),         QStringLiteral("b"),
                                  QStringLiteral("上限率(%)"), QStringLiteral("区分"),
                                  QStringLiteral("補正")};
    const double widths[RituCols] = {22, 9, 10, 11, 9, 5, 6};
    for (int col = 1; col <= RituCols; ++col) {
        ssRitu->setColHeaderText(col, headings[col - 1]);
        ssRitu->setColWidth(col, widths[col - 1]);
    }
    ssRitu->setCellType(GridRange::column(1), GridCellType::staticText());
    ssRitu->setLocked(GridRange::column(1), true);
    // Any figure may be typed (full-width, separated, signed, exponent): it
    // is read where the cell is left, and refused there when it is none.
    ssRitu->setCellType(GridRange::columns(2, 5), figureCell());
    ssRitu->setAlignment(GridRange::columns(2, 5), Qt::AlignRight | Qt::AlignVCenter);
    ssRitu->setCellType(GridRange::column(FlagCol),
                        GridCellType::comboBox({QStringLiteral("True"), QStringLiteral("False")}));
    ssRitu->setAlignment(GridRange::columns(TaisyoCol, FlagCol), Qt::AlignCenter);
    connect(ssRitu, &Grid::changed, this, &frmVrkKeihiEdit::ssRitu_Change);
    connect(ssRitu, &Grid::leaveCell, this, &frmVrkKeihiEdit::ssRitu_LeaveCell);

    lblRefKbn = new QLabel(this);
    lblRefKbn->setObjectName(QStringLiteral("lblRefKbn0"));
    lblRefKbn->setFrameShape(QFrame::Panel);
    lblRefKbn->setFrameShadow(QFrame::Sunken);

    ssHoseiti = new Grid(this);
    ssHoseiti->setObjectName(QStringLiteral("ssHoseiti"));
    ssHoseiti->setMaxCols(2);
    ssHoseiti->setMaxRows(0);
    ssHoseiti->setDefaultRowHeightPoints(14);
    ssHoseiti->setColHeaderText(1, QStringLiteral("区分"));
    ssHoseiti->setColHeaderText(2, QStringLiteral("補正値"));
    ssHoseiti->setColWidth(1, 28);
    ssHoseiti->setColWidth(2, 10);
    ssHoseiti->setCellType(GridRange::column(1), GridCellType::staticText());
    ssHoseiti->setLocked(GridRange::column(1), true);
    connect(ssHoseiti, &Grid::changed, this, &frmVrkKeihiEdit::ssHoseiti_Change);
    connect(ssHoseiti, &Grid::leaveCell, this, [this](int col, int row, int, int, bool* cancel) {
        ssHoseiti_LeaveCell(col, row, cancel);
    });

    for (Grid* grid : {ssRitu, ssHoseiti}) {
        grid->setEnterAction(Grid::EnterAction::Down);
        // 閉じる's question reads every cell, and いいえ closes without them.
        grid->setLeavesFreelyTo({cmdEnd});
        // Every column shows, with room for the row numbers and a scroll bar.
        int width = 2 * grid->frameWidth() +
                    grid->fontMetrics().horizontalAdvance(QStringLiteral("999")) + 8 +
                    grid->verticalScrollBar()->sizeHint().width() + 4;
        for (int col = 1; col <= grid->maxCols(); ++col)
            width += grid->colWidthToPixels(grid->colWidth(col));
        grid->setMinimumWidth(width);
    }
    ssRitu->setMinimumHeight(fontMetrics().height() * 24);
    ssHoseiti->setMinimumHeight(fontMetrics().height() * 9);

    // The image-up constants: i = a × Pi ^ b, fixed above a threshold.
    fraImage = new QGroupBox(QStringLiteral("イメージアップ経費率"), this);
    fraImage->setObjectName(QStringLiteral("fraImage"));
    txta = box(fraImage, "txta", 10);
    txtb = box(fraImage, "txtb", 10);
    txtImgMax = box(fraImage, "txtImgMax", 14);
    // The amount shows whole at the largest a Currency holds.
    ui::fitBoxTo(txtImgMax, ui::widestFigure(15));
    txtImgFix = box(fraImage, "txtImgFix", 8);
    txta->setText(QStringLiteral("1.04"));
    txtb->setText(QStringLiteral("1.04"));
    txtImgMax->setText(QStringLiteral("500,000,000"));
    txtImgFix->setText(QStringLiteral("1.04"));
    auto* image = new QGridLayout(fraImage);
    image->addWidget(new QLabel(QStringLiteral("ｉ＝"), fraImage), 0, 0);
    image->addWidget(txta, 0, 1);
    image->addWidget(new QLabel(QStringLiteral("×Ｐi ^ "), fraImage), 0, 2);
    image->addWidget(txtb, 0, 3);
    image->addWidget(txtImgMax, 1, 1, 1, 2);
    image->addWidget(new QLabel(QStringLiteral("円を超えた場合は、"), fraImage), 1, 3, 1, 2);
    image->addWidget(txtImgFix, 1, 5);
    image->addWidget(new QLabel(QStringLiteral("とする"), fraImage), 1, 6);
    image->setColumnStretch(7, 1);
    for (QLineEdit* edit : {txta, txtb, txtImgMax, txtImgFix}) {
        connect(edit, &QLineEdit::textEdited, this, [this] { dirty_ = true; });
        edit->installEventFilter(this);
    }
    fraImage->setVisible(traits_.imageUp);

    auto* rituHead = new QHBoxLayout;
    rituHead->addWidget(new QLabel(QStringLiteral("比率"), this));
    rituHead->addWidget(cboRituKbn);
    rituHead->addStretch(1);
    auto* hoseiHead = new QHBoxLayout;
    hoseiHead->addWidget(new QLabel(QStringLiteral("補正値"), this));
    hoseiHead->addWidget(cboHoseiKbn);
    hoseiHead->addStretch(1);
    auto* lower = new QHBoxLayout;
    auto* hosei = new QVBoxLayout;
    hosei->addLayout(hoseiHead);
    hosei->addWidget(ssHoseiti, 1);
    lower->addLayout(hosei);
    lower->addWidget(fraImage, 1, Qt::AlignTop);
    if (!traits_.imageUp)
        lower->addStretch(1);

    lblReadOnly = makeUnreadFileNotice(this);
    auto* top = new QHBoxLayout;
    top->addWidget(cmdEnd);
    top->addSpacing(12);
    top->addWidget(lblReadOnly);
    top->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(rituHead);
    layout->addWidget(ssRitu, 1);
    layout->addWidget(lblRefKbn);
    layout->addSpacing(6);
    layout->addLayout(lower);
}

void frmVrkKeihiEdit::formLoad()
{
    // The reader shows what is wrong with a faulty file; the editor then
    // holds what it read, for viewing only: a record read in part, saved,
    // would write a count of 0 under every section it did not reach.
    readWhole_ =
        VrkKeihi::ReadKeihiFile(param_, VrkKeihi::KeihiInfPath(traits_.family), traits_.family);
    if (!readWhole_) {
        lblReadOnly->setVisible(true);
        for (Grid* grid : {ssRitu, ssHoseiti})
            grid->setOperationMode(Grid::OperationMode::ReadOnly);
        for (QLineEdit* edit : {txta, txtb, txtImgMax, txtImgFix})
            edit->setReadOnly(true);
    }
    txta->setText(VrkKeihi::RateText(param_.ImageA));
    txtb->setText(VrkKeihi::RateText(param_.ImageB));
    txtImgMax->setText(vb::Format(param_.ImageMax, u"#,##0"));
    txtImgFix->setText(VrkKeihi::RateText(param_.ImageFix));
    {
        const QSignalBlocker quietRitu(cboRituKbn);
        const QSignalBlocker quietHosei(cboHoseiKbn);
        cboRituKbn->setCurrentIndex(0);
        cboHoseiKbn->setCurrentIndex(0);
    }
    cboRituKbn_Click();
    cboHoseiKbn_Click();
    dirty_ = false;
    // Centred on the screen at the size the loaded tables give it (their
    // fonts and layouts settled first), not over the window that opened it.
    ensurePolished();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    adjustSize();
    ui::centreOnScreen(this);
}

int frmVrkKeihiEdit::rituTable() const
{
    return rituShown_ < 0 ? 0 : cboRituKbn->itemData(rituShown_).toInt();
}

int frmVrkKeihiEdit::hoseiTable() const
{
    return hoseiShown_ < 0 ? 0 : cboHoseiKbn->itemData(hoseiShown_).toInt();
}

int frmVrkKeihiEdit::rituRows() const
{
    const int table = rituTable();
    return table == 0 ? 0 : std::min(param_.KosyuCnt(), param_.Tbl(table).GyoCnt());
}

bool frmVrkKeihiEdit::kindMayChange(Grid& grid, QComboBox& list, int& shown,
                                    bool (frmVrkKeihiEdit::*cellsTaken)())
{
    // The grid gives way to another table only with every figure it shows
    // taken: one refused would go with it, unsaid.
    grid.setEditMode(false);
    if (!(this->*cellsTaken)()) {
        const QSignalBlocker quiet(&list);
        list.setCurrentIndex(shown);
        return false;
    }
    shown = list.currentIndex();
    return true;
}

void frmVrkKeihiEdit::cboRituKbn_Click()
{
    if (!kindMayChange(*ssRitu, *cboRituKbn, rituShown_, &frmVrkKeihiEdit::rituCellsTaken))
        return;
    ready_ = false;
    lblRefKbn->clear();
    const int table = rituTable();
    QStringList brackets;
    for (int i = 1; i <= param_.TaisyoCnt(); ++i)
        brackets << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    {
        Grid::LoadingGuard loading(*ssRitu);
        const int rows = rituRows();
        ssRitu->setMaxRows(rows);
        ssRitu->setCellType(GridRange::column(TaisyoCol), GridCellType::comboBox(brackets));
        for (int row = 1; row <= rows; ++row) {
            const KeihiRituGyo& gyo = param_.Tbl(table).Gyo[row - 1];
            ssRitu->setText(1, row, param_.Kosyu[row - 1].Name);
            ssRitu->setText(2, row, VrkKeihi::RateText(gyo.LowRitu));
            ssRitu->setText(3, row, VrkKeihi::CoefficientText(gyo.A));
            ssRitu->setText(4, row, VrkKeihi::CoefficientText(gyo.B));
            ssRitu->setText(5, row, VrkKeihi::RateText(gyo.HighRitu));
            ssRitu->setText(TaisyoCol, row,
                            QStringLiteral("%1").arg(gyo.TaisyoNo, 2, 10, QLatin1Char('0')));
            ssRitu->setText(FlagCol, row, VrkKeihi::FlagText(gyo.HoseiUse));
        }
    }
    ready_ = true;
}

void frmVrkKeihiEdit::ssRitu_Change(int col, int row)
{
    const int table = rituTable();
    if (table == 0 || row < 1 || row > rituRows() || col < 2 || col > RituCols)
        return;
    dirty_ = true;
    if (col == TaisyoCol || col == FlagCol) {
        KeihiRituGyo& gyo = param_.Tbl(table).Gyo[row - 1];
        if (col == TaisyoCol)
            gyo.TaisyoNo = VrkKeihi::WholeOf(ssRitu->text(col, row));
        else
            gyo.HoseiUse = VrkKeihi::FlagOf(ssRitu->text(col, row));
        return;
    }
    // A figure that cannot stand stays in its cell, refused where the cell
    // is left and at the save, and the table keeps the figure it had.
    takeRituCell(col, row);
}

QString frmVrkKeihiEdit::rituRefusal(int col, int row) const
{
    // An emptied cell is no rate of 0, nor is "-" or "." left alone.
    const vb::TypedFigure typed = vb::TypedFigure::read(ssRitu->text(col, row));
    if (typed.isNumber())
        return QString();
    return typed.refusal(cellName(*ssRitu, col, param_.Kosyu[row - 1].Name));
}

void frmVrkKeihiEdit::takeRituCell(int col, int row)
{
    if (!rituRefusal(col, row).isEmpty())
        return;
    KeihiRituGyo& gyo = param_.Tbl(rituTable()).Gyo[row - 1];
    const vb::TypedFigure typed = vb::TypedFigure::read(ssRitu->text(col, row));
    QString formed;
    if (col == 2 || col == 5) {
        Currency& rate = col == 2 ? gyo.LowRitu : gyo.HighRitu;
        rate = typed.currency();
        formed = VrkKeihi::RateText(rate);
    } else {
        double& coefficient = col == 3 ? gyo.A : gyo.B;
        coefficient = coefficientOf(typed);
        formed = VrkKeihi::CoefficientText(coefficient);
    }
    if (ssRitu->text(col, row) != formed) {
        const Grid::LoadingGuard loading(*ssRitu);
        ssRitu->setText(col, row, formed);
    }
}

void frmVrkKeihiEdit::ssRitu_LeaveCell(int col, int row, int newCol, int newRow, bool* cancel)
{
    if (!ready_ || showingRef_)
        return;
    // A refused figure keeps the caret, so that what is typed next mends it.
    if (isFigureCol(col) && row >= 1 && row <= rituRows()) {
        if (const QString refusal = rituRefusal(col, row); !refusal.isEmpty()) {
            MsgBox(refusal, vbCritical, windowTitle());
            *cancel = true;
            return;
        }
    }
    showingRef_ = true;
    QString caption;
    const int table = rituTable();
    // The range of the bracket the column's figure applies to.
    const int range = newCol == 2 ? 0 : newCol == 3 || newCol == 4 ? 1 : newCol == 5 ? 2 : -1;
    if (table != 0 && range >= 0 && newRow >= 1 && newRow <= rituRows()) {
        const int bracket = param_.Tbl(table).Gyo[newRow - 1].TaisyoNo;
        if (bracket >= 1 && bracket <= param_.TaisyoCnt())
            caption = param_.Taisyo[bracket - 1].Midasi[size_t(range)];
    }
    lblRefKbn->setText(caption);
    showingRef_ = false;
}

bool frmVrkKeihiEdit::rituCellsTaken()
{
    const int rows = rituRows();
    for (int row = 1; row <= rows; ++row) {
        for (int col = 2; col <= 5; ++col) {
            if (const QString refusal = rituRefusal(col, row); !refusal.isEmpty()) {
                refuseCell(*ssRitu, col, row, refusal);
                return false;
            }
            takeRituCell(col, row);
        }
    }
    return true;
}

void frmVrkKeihiEdit::cboHoseiKbn_Click()
{
    if (!kindMayChange(*ssHoseiti, *cboHoseiKbn, hoseiShown_, &frmVrkKeihiEdit::hoseiCellsTaken))
        return;
    const int table = hoseiTable();
    QStringList names;
    switch (table) {
    case KeihiTblIppan:
        for (const char16_t* name : MaebaraiRows)
            names << QString::fromUtf16(name);
        break;
    case KeihiTblSnow:
        for (int r = 1; r <= 5; ++r)
            names << QStringLiteral("%1級地").arg(6 - r);
        break;
    case 0:
        break;
    default:
        // A region beyond the positions a table holds has no correction.
        for (int i = 0; i < std::min(param_.ChiikiCnt(), KeihiHoseiMax); ++i)
            names << param_.Chiiki[i].Name;
        break;
    }
    Grid::LoadingGuard loading(*ssHoseiti);
    ssHoseiti->setMaxRows(int(names.size()));
    for (int row = 1; row <= names.size(); ++row) {
        ssHoseiti->setText(1, row, names[row - 1]);
        ssHoseiti->setText(2, row, VrkKeihi::RateText(param_.Tbl(table).Hosei[size_t(row - 1)]));
    }
    ssHoseiti->setCellType(GridRange::column(2), figureCell());
    ssHoseiti->setAlignment(GridRange::column(2), Qt::AlignRight | Qt::AlignVCenter);
}

void frmVrkKeihiEdit::ssHoseiti_Change(int col, int row)
{
    const int table = hoseiTable();
    if (table == 0 || col != 2 || row < 1 || row > ssHoseiti->maxRows())
        return;
    dirty_ = true;
    takeHoseiCell(row);
}

QString frmVrkKeihiEdit::hoseiRefusal(int row) const
{
    const vb::TypedFigure typed = vb::TypedFigure::read(ssHoseiti->text(2, row));
    if (typed.isNumber())
        return QString();
    return typed.refusal(cellName(*ssHoseiti, 2, ssHoseiti->text(1, row)));
}

void frmVrkKeihiEdit::takeHoseiCell(int row)
{
    if (!hoseiRefusal(row).isEmpty())
        return;
    constexpr int col = 2;
    KeihiRituTbl& tbl = param_.Tbl(hoseiTable());
    Currency& stored = tbl.Hosei[size_t(row - 1)];
    stored = vb::TypedFigure::read(ssHoseiti->text(col, row)).currency();
    // A position the file did not carry is written from now on.
    tbl.HoseiCnt = std::max(tbl.HoseiCnt, row);
    const QString formed = VrkKeihi::RateText(stored);
    if (ssHoseiti->text(col, row) != formed) {
        const Grid::LoadingGuard loading(*ssHoseiti);
        ssHoseiti->setText(col, row, formed);
    }
}

void frmVrkKeihiEdit::ssHoseiti_LeaveCell(int col, int row, bool* cancel)
{
    if (hoseiTable() == 0 || col != 2 || row < 1 || row > ssHoseiti->maxRows())
        return;
    if (const QString refusal = hoseiRefusal(row); !refusal.isEmpty()) {
        MsgBox(refusal, vbCritical, windowTitle());
        *cancel = true;
    }
}

bool frmVrkKeihiEdit::hoseiCellsTaken()
{
    if (hoseiTable() == 0)
        return true;
    for (int row = 1; row <= ssHoseiti->maxRows(); ++row) {
        if (const QString refusal = hoseiRefusal(row); !refusal.isEmpty()) {
            refuseCell(*ssHoseiti, 2, row, refusal);
            return false;
        }
        takeHoseiCell(row);
    }
    return true;
}

QString frmVrkKeihiEdit::cellName(const Grid& grid, int col, const QString& rowName)
{
    return rowName + QStringLiteral("の") + grid.colHeaderText(col);
}

void frmVrkKeihiEdit::refuseCell(Grid& grid, int col, int row, const QString& message)
{
    MsgBox(message, vbCritical, windowTitle());
    // The caret goes to the cell with no question about the one it leaves.
    const Grid::LoadingGuard quiet(grid);
    grid.setFocus();
    grid.setActiveCell(col, row);
}

QString frmVrkKeihiEdit::imageBoxName(const QLineEdit* box) const
{
    if (box == txta)
        return QStringLiteral("ｉ＝ の係数");
    if (box == txtb)
        return QStringLiteral("Ｐi ^ の指数");
    if (box == txtImgMax)
        return QStringLiteral("円を超えた場合の金額");
    return QStringLiteral("超えた場合の率");
}

QString frmVrkKeihiEdit::imageRefusal(const QLineEdit* box, Currency& value, QString& formed) const
{
    const vb::TypedFigure typed = vb::TypedFigure::read(box->text());
    const QString what = fraImage->title() + QStringLiteral("の") + imageBoxName(box);
    // An emptied box is no figure of 0: taken as 0, it would be written to
    // the file and every later overhead of these rules would use it.
    if (!typed.isNumber())
        return typed.refusal(what);
    if (box == txtImgMax) {
        const vb::Result<Currency> yen = VrkKeihi::FormedValue(typed, 0);
        if (!yen)
            return vb::TooLargeMessage(what);
        value = yen.value();
        formed = vb::Format(value, u"#,##0");
    } else {
        value = typed.currency();
        formed = VrkKeihi::RateText(value);
    }
    return QString();
}

bool frmVrkKeihiEdit::imageValue(QLineEdit* box, Currency& value)
{
    QString formed;
    const QString refusal = imageRefusal(box, value, formed);
    if (refusal.isEmpty()) {
        if (box->text() != formed)
            box->setText(formed);
        return true;
    }
    refocusing_ = true;
    MsgBox(refusal, vbCritical, windowTitle());
    ui::giveKeyboardBack(box);
    QTimer::singleShot(0, this, [this] { refocusing_ = false; });
    return false;
}

bool frmVrkKeihiEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && !refocusing_ && isLoaded()) {
        // Only a box left within the window is checked, not one whose window
        // the user leaves for another. Left for 閉じる, the box is read by the
        // closing's question: a refusal here would hold the click.
        if (ui::leftForReading(*event, {cmdEnd})) {
            for (QLineEdit* box : {txta, txtb, txtImgMax, txtImgFix}) {
                Currency unused;
                if (watched == box)
                    (void)imageValue(box, unused);
            }
        }
    }
    return FormDialog::eventFilter(watched, event);
}

bool frmVrkKeihiEdit::queryUnload()
{
    if (!readWhole_)
        return true;
    // A box just refused is being shown again; its message was given.
    if (refocusing_)
        return false;
    // A cell being edited is taken as a click on 閉じる takes it, whichever
    // way the window is closed.
    ssRitu->setEditMode(false);
    ssHoseiti->setEditMode(false);
    if (!dirty_)
        return true;
    const int answer =
        MsgBox(QStringLiteral("経費パラメータの編集を終了します   \n保存してよろしいですか？"),
               vbYesNoCancel | vbQuestion, QStringLiteral("確認"));
    if (answer == vbCancel)
        return false;
    if (answer == vbNo)
        return true;
    // Every figure is read again from what its cell or box holds now.
    if (!rituCellsTaken() || !hoseiCellsTaken())
        return false;
    // The agriculture rules hide the boxes but write back what they hold.
    KeihiParam saving = param_;
    const std::pair<QLineEdit*, Currency KeihiParam::*> images[] = {
        {txta, &KeihiParam::ImageA},
        {txtb, &KeihiParam::ImageB},
        {txtImgMax, &KeihiParam::ImageMax},
        {txtImgFix, &KeihiParam::ImageFix},
    };
    for (const auto& [box, field] : images) {
        if (!imageValue(box, saving.*field))
            return false;
    }
    param_ = saving;
    // The writer reports a failure; the window then stays with the edits.
    if (!VrkKeihi::WriteKeihiFile(param_, VrkKeihi::KeihiInfPath(traits_.family), traits_.family))
        return false;
    saved_ = true;
    return true;
}
