#include "overhead/ui/frmVrkKeihiEdit.h"

#include "overhead/core/KeihiKingaku.h"
#include "overhead/core/VrkKeihiInf.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BoxWidth.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/VbFormat.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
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
const char16_t* const MaebaraiRows[] = {
    u"0≦前払金支出割合(%)≦5", u"5＜前払金支出割合(%)≦15", u"15＜前払金支出割合(%)≦25",
    u"25＜前払金支出割合(%)≦35"};

// Why a figure is refused, after the name of its box or cell.
QString figureRefusal(vb::Error why)
{
    return why == vb::Error::Overflow ? QStringLiteral("が大きすぎます")
                                      : QStringLiteral("が数値ではありません");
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
    const int hoseiKinds = traits_.isLand() ? int(std::size(LandHoseiKinds)) : AgricultureHoseiKinds;
    for (int i = 0; i < hoseiKinds; ++i)
        cboHoseiKbn->addItem(QString::fromUtf16(LandHoseiKinds[i].name), LandHoseiKinds[i].table);
    cboHoseiKbn->setMinimumContentsLength(14);
    connect(cboRituKbn, &QComboBox::currentIndexChanged, this, &frmVrkKeihiEdit::cboRituKbn_Click);
    connect(cboHoseiKbn, &QComboBox::currentIndexChanged, this, &frmVrkKeihiEdit::cboHoseiKbn_Click);

    ssRitu = new Grid(this);
    ssRitu->setObjectName(QStringLiteral("ssRitu"));
    ssRitu->setMaxCols(RituCols);
    ssRitu->setMaxRows(0);
    ssRitu->setDefaultRowHeightPoints(14);
    const QStringList headings = {QStringLiteral("工種区分"), QStringLiteral("下限率(%)"),
                                  QStringLiteral("A"),        QStringLiteral("b"),
                                  QStringLiteral("上限率(%)"), QStringLiteral("区分"),
                                  QStringLiteral("補正")};
    const double widths[RituCols] = {22, 9, 10, 11, 9, 5, 6};
    for (int col = 1; col <= RituCols; ++col) {
        ssRitu->setColHeaderText(col, headings[col - 1]);
        ssRitu->setColWidth(col, widths[col - 1]);
    }
    ssRitu->setCellType(GridRange::column(1), GridCellType::staticText());
    ssRitu->setLocked(GridRange::column(1), true);
    ssRitu->setCellType(GridRange::columns(2, 5),
                        GridCellType::edit(15, GridCellType::Case::Unchanged,
                                           GridCellType::Chars::Decimal));
    ssRitu->setAlignment(GridRange::columns(2, 5), Qt::AlignRight | Qt::AlignVCenter);
    ssRitu->setCellType(GridRange::column(FlagCol),
                        GridCellType::comboBox({QStringLiteral("True"), QStringLiteral("False")}));
    ssRitu->setAlignment(GridRange::columns(TaisyoCol, FlagCol), Qt::AlignCenter);
    connect(ssRitu, &Grid::changed, this, &frmVrkKeihiEdit::ssRitu_Change);
    connect(ssRitu, &Grid::leaveCell, this,
            [this](int, int, int newCol, int newRow, bool*) { ssRitu_LeaveCell(newCol, newRow); });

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

    for (Grid* grid : {ssRitu, ssHoseiti}) {
        grid->setEnterAction(Grid::EnterAction::Down);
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

    auto* top = new QHBoxLayout;
    top->addWidget(cmdEnd);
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
    // holds what it read.
    (void)VrkKeihi::ReadKeihiFile(param_, VrkKeihi::KeihiInfPath(traits_.family), traits_.family);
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
    return cboRituKbn->currentIndex() < 0 ? 0 : cboRituKbn->currentData().toInt();
}

int frmVrkKeihiEdit::hoseiTable() const
{
    return cboHoseiKbn->currentIndex() < 0 ? 0 : cboHoseiKbn->currentData().toInt();
}

int frmVrkKeihiEdit::rituRows() const
{
    const int table = rituTable();
    return table == 0 ? 0 : std::min(param_.KosyuCnt(), param_.Tbl(table).GyoCnt());
}

void frmVrkKeihiEdit::cboRituKbn_Click()
{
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
            ssRitu->setText(TaisyoCol, row, QStringLiteral("%1").arg(gyo.TaisyoNo, 2, 10, QLatin1Char('0')));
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
    KeihiRituGyo& gyo = param_.Tbl(table).Gyo[row - 1];
    const QString text = ssRitu->text(col, row);
    // A cell takes digits, a point and a leading minus, so "-" or "." alone
    // can be left in it, and fifteen digits are past a rate's range: each is
    // named and the cell given back what it held.
    const auto refused = [&](vb::Error why, const QString& stored) {
        refuseCell(*ssRitu, col, row, param_.Kosyu[row - 1].Name, why, stored);
    };
    switch (col) {
    case 2:
    case 5: {
        Currency& rate = col == 2 ? gyo.LowRitu : gyo.HighRitu;
        const vb::Result<Currency> read = VrkKeihi::CheckedNumberOf(text);
        if (!read)
            return refused(read.error(), VrkKeihi::RateText(rate));
        rate = read.value();
        break;
    }
    case 3:
    case 4: {
        double& coefficient = col == 3 ? gyo.A : gyo.B;
        const vb::Result<double> read = vb::CheckedStoredNumber(text);
        if (!read)
            return refused(read.error(), VrkKeihi::CoefficientText(coefficient));
        coefficient = read.value();
        break;
    }
    case TaisyoCol:
        gyo.TaisyoNo = VrkKeihi::WholeOf(text);
        break;
    case FlagCol:
        gyo.HoseiUse = VrkKeihi::FlagOf(text);
        break;
    }
    dirty_ = true;
}

void frmVrkKeihiEdit::ssRitu_LeaveCell(int newCol, int newRow)
{
    if (!ready_ || showingRef_)
        return;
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

void frmVrkKeihiEdit::cboHoseiKbn_Click()
{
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
    ssHoseiti->setCellType(GridRange::column(2),
                           GridCellType::edit(15, GridCellType::Case::Unchanged,
                                              GridCellType::Chars::Decimal));
    ssHoseiti->setAlignment(GridRange::column(2), Qt::AlignRight | Qt::AlignVCenter);
}

void frmVrkKeihiEdit::ssHoseiti_Change(int col, int row)
{
    const int table = hoseiTable();
    if (table == 0 || col != 2 || row < 1 || row > ssHoseiti->maxRows())
        return;
    KeihiRituTbl& tbl = param_.Tbl(table);
    const vb::Result<Currency> read = VrkKeihi::CheckedNumberOf(ssHoseiti->text(col, row));
    if (!read) {
        refuseCell(*ssHoseiti, col, row, ssHoseiti->text(1, row), read.error(),
                   VrkKeihi::RateText(tbl.Hosei[size_t(row - 1)]));
        return;
    }
    tbl.Hosei[size_t(row - 1)] = read.value();
    // A position the file did not carry is written from now on.
    tbl.HoseiCnt = std::max(tbl.HoseiCnt, row);
    dirty_ = true;
}

void frmVrkKeihiEdit::refuseCell(Grid& grid, int col, int row, const QString& rowName,
                                 vb::Error why, const QString& stored)
{
    MsgBox(rowName + QStringLiteral("の") + grid.colHeaderText(col) + figureRefusal(why),
           vbCritical, windowTitle());
    const Grid::LoadingGuard loading(grid);
    grid.setText(col, row, stored);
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

bool frmVrkKeihiEdit::imageValue(QLineEdit* box, Currency& value)
{
    const vb::Result<Currency> read = VrkKeihi::CheckedNumberOf(box->text());
    if (read) {
        value = read.value();
        return true;
    }
    // Taken as 0, the figure would be written to the file and every later
    // overhead of these rules would use it.
    refocusing_ = true;
    MsgBox(fraImage->title() + QStringLiteral("の") + imageBoxName(box) +
               figureRefusal(read.error()),
           vbCritical, windowTitle());
    QTimer::singleShot(0, box, [this, box] {
        box->setFocus();
        box->selectAll();
        refocusing_ = false;
    });
    return false;
}

bool frmVrkKeihiEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && !refocusing_ && isLoaded()) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Only a box left within the window is checked, not one whose window
        // the user leaves for another.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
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
    if (!dirty_)
        return true;
    // A box just refused is being shown again; its message was given.
    if (refocusing_)
        return false;
    const int answer =
        MsgBox(QStringLiteral("経費パラメータの編集を終了します   \n保存してよろしいですか？"),
               vbYesNoCancel | vbQuestion, QStringLiteral("確認"));
    if (answer == vbCancel)
        return false;
    if (answer == vbNo)
        return true;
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
