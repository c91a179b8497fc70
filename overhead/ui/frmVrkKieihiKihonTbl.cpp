#include "overhead/ui/frmVrkKieihiKihonTbl.h"

#include "job/core/VrkDec.h"
#include "overhead/core/KeihiKingaku.h"
#include "overhead/core/VrkKeihiInf.h"
#include "overhead/ui/KeihiFileNotice.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/TypedFigure.h"
#include "platform/vb/VbFormat.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using vb::Currency;

// The largest bound a bracket cell takes and shows whole.
constexpr qint64 BoundLimit = 99'999'999'999;

QString numberText(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString boundText(Currency amount)
{
    return vb::Format(amount, u"#,##0");
}

Grid* makeGrid(QWidget* parent, const char* name, const QStringList& headings)
{
    auto* grid = new Grid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setMaxCols(int(headings.size()));
    grid->setMaxRows(0);
    grid->setRowHeadersVisible(false);
    grid->setDefaultRowHeightPoints(14);
    for (int col = 1; col <= headings.size(); ++col)
        grid->setColHeaderText(col, headings[col - 1]);
    grid->setColWidth(1, 4);
    grid->setCellType(GridRange::column(1), GridCellType::staticText());
    grid->setAlignment(GridRange::column(1), Qt::AlignCenter);
    grid->setLocked(GridRange::column(1), true);
    grid->setEnterAction(Grid::EnterAction::Down);
    return grid;
}

QWidget* framed(QWidget* parent, const QString& title, QWidget* content)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(content);
    return box;
}

} // namespace

frmVrkKieihiKihonTbl::frmVrkKieihiKihonTbl(KeihiFamily family, QWidget* parent)
    : FormDialog(parent), traits_(KeihiFamilyTraits::of(family))
{
    setObjectName(traits_.isLand() ? QStringLiteral("frmVrkKieihiKihonTbl")
                                   : QStringLiteral("frmVrkKieihiKihonTblN"));
    setWindowTitle(traits_.isLand() ? QStringLiteral("国土交通省基本経費テーブル")
                                    : QStringLiteral("農林水産省基本経費テーブル"));
    ui::setWindowChrome(this, {.controlBox = false});
    buildWindow();
}

frmVrkKieihiKihonTbl::~frmVrkKieihiKihonTbl() = default;

int frmVrkKieihiKihonTbl::FormShow(QWidget* parent, KeihiFamily family)
{
    frmVrkKieihiKihonTbl form(family, parent);
    return form.exec();
}

void frmVrkKieihiKihonTbl::buildWindow()
{
    cmdEnd = new QPushButton(QStringLiteral("閉じる"), this);
    cmdEnd->setObjectName(QStringLiteral("cmdEnd"));
    cmdEnd->setAutoDefault(false);
    connect(cmdEnd, &QPushButton::clicked, this, &frmVrkKieihiKihonTbl::close);

    txtVersion = new QLineEdit(this);
    txtVersion->setObjectName(QStringLiteral("txtVersion"));
    txtVersion->setMinimumWidth(fontMetrics().horizontalAdvance(QString(48, u'0')));
    connect(txtVersion, &QLineEdit::textEdited, this, [this] { modified_ = true; });
    txtZeiritu = new QLineEdit(this);
    txtZeiritu->setObjectName(QStringLiteral("txtZeiritu"));
    txtZeiritu->setReadOnly(true);
    txtZeiritu->setMaxLength(2);
    txtZeiritu->setAlignment(Qt::AlignRight);
    txtZeiritu->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);

    lblReadOnly = makeUnreadFileNotice(this);
    auto* top = new QHBoxLayout;
    top->addWidget(cmdEnd);
    top->addSpacing(12);
    top->addWidget(lblReadOnly);
    top->addStretch(1);
    auto* fields = new QHBoxLayout;
    fields->addWidget(new QLabel(QStringLiteral("バージョン"), this));
    fields->addWidget(txtVersion, 1);
    fields->addSpacing(16);
    fields->addWidget(new QLabel(QStringLiteral("消費税率"), this));
    fields->addWidget(txtZeiritu);
    fields->addWidget(new QLabel(QStringLiteral("％"), this));

    ssKosyu = makeGrid(this, "ssKosyu", {QStringLiteral("No"), QStringLiteral("工種区分")});
    ssKosyu->setColWidth(2, 22);
    ssChiiki = makeGrid(this, "ssChiiki", {QStringLiteral("No"), QStringLiteral("地域区分")});
    ssChiiki->setColWidth(2, 18);
    ssTaisyo = makeGrid(this, "ssTaisyo",
                        {QStringLiteral("No"), QStringLiteral("下限(円)"), QStringLiteral("上限(円)")});
    ssTaisyo->setColWidth(2, 15);
    ssTaisyo->setColWidth(3, 15);
    // Any figure may be typed (full-width, separated, exponent): it is read
    // where the cell is left, and refused there when it is none.
    GridCellType bound = GridCellType::edit();
    bound.maxChars = 14;
    ssTaisyo->setCellType(GridRange::columns(2, 3), bound);
    ssTaisyo->setAlignment(GridRange::columns(2, 3), Qt::AlignRight | Qt::AlignVCenter);

    for (Grid* grid : {ssKosyu, ssChiiki, ssTaisyo}) {
        grid->installEventFilter(this);
        // 閉じる's question reads every cell, and いいえ closes without them.
        grid->setLeavesFreelyTo({cmdEnd});
    }
    connect(ssKosyu, &Grid::changed, this,
            [this](int col, int row) { nameChanged(ssKosyu, param_.Kosyu, col, row); });
    connect(ssChiiki, &Grid::changed, this,
            [this](int col, int row) { nameChanged(ssChiiki, param_.Chiiki, col, row); });
    connect(ssTaisyo, &Grid::changed, this, &frmVrkKieihiKihonTbl::boundChanged);
    for (Grid* grid : {ssKosyu, ssChiiki, ssTaisyo}) {
        connect(grid, &Grid::leaveCell, this,
                [this, grid](int col, int row, int, int newRow, bool* cancel) {
                    leaveCell(*grid, col, row, newRow, cancel);
                });
    }

    auto* captions = new QVBoxLayout;
    for (size_t i = 0; i < lblMidasi.size(); ++i) {
        lblMidasi[i] = new QLabel(this);
        lblMidasi[i]->setObjectName(QStringLiteral("lblMidasi%1").arg(i));
        lblMidasi[i]->setFrameShape(QFrame::Panel);
        lblMidasi[i]->setFrameShadow(QFrame::Sunken);
        lblMidasi[i]->setMinimumWidth(
            fontMetrics().horizontalAdvance(QStringLiteral("99,999,999,999円を超え99,999,999,999円以下")) + 12);
        captions->addWidget(lblMidasi[i]);
    }
    auto* taisyo = new QWidget(this);
    auto* taisyoLayout = new QVBoxLayout(taisyo);
    taisyoLayout->setContentsMargins(0, 0, 0, 0);
    taisyoLayout->addWidget(ssTaisyo, 1);
    taisyoLayout->addLayout(captions);

    auto* grids = new QHBoxLayout;
    grids->addWidget(framed(this, QStringLiteral("工種区分"), ssKosyu), 3);
    grids->addWidget(framed(this, QStringLiteral("地域区分"), ssChiiki), 3);
    grids->addWidget(framed(this, QStringLiteral("対象額区分"), taisyo), 4);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(fields);
    layout->addLayout(grids, 1);
    for (Grid* grid : {ssKosyu, ssChiiki, ssTaisyo}) {
        int width = 2 * grid->frameWidth() + 24;
        for (int col = 1; col <= grid->maxCols(); ++col)
            width += grid->colWidthToPixels(grid->colWidth(col));
        grid->setMinimumSize(width, grid->fontMetrics().height() * 16);
    }
}

void frmVrkKieihiKihonTbl::formLoad()
{
    // The reader shows what is wrong with a faulty file; the grids then hold
    // what it read, for viewing only: a record read in part, saved, would
    // write a count of 0 under every section it did not reach.
    readWhole_ =
        VrkKeihi::ReadKeihiFile(param_, VrkKeihi::KeihiInfPath(traits_.family), traits_.family);
    if (!readWhole_) {
        lblReadOnly->setVisible(true);
        txtVersion->setReadOnly(true);
        for (Grid* grid : {ssKosyu, ssChiiki, ssTaisyo})
            grid->setOperationMode(Grid::OperationMode::ReadOnly);
    }
    // The rate in force, which the parameter file does not hold.
    txtZeiritu->setText(QString::number(VrkDec::gKit.zeiritu));
    txtVersion->setText(param_.Version);
    fillGrids();
    showCaptions(1);
    modified_ = false;
    // Centred on the screen at the size the filled grids and captions give
    // it (their fonts and layouts settled first), not over the window that
    // opened it.
    ensurePolished();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    adjustSize();
    ui::centreOnScreen(this);
}

void frmVrkKieihiKihonTbl::fillGrids()
{
    const auto fillNames = [](Grid* grid, const QList<KeihiKbn>& entries) {
        Grid::LoadingGuard loading(*grid);
        grid->setMaxRows(int(entries.size()));
        for (int row = 1; row <= entries.size(); ++row) {
            grid->setText(1, row, numberText(entries[row - 1].No));
            grid->setText(2, row, entries[row - 1].Name);
        }
    };
    fillNames(ssKosyu, param_.Kosyu);
    fillNames(ssChiiki, param_.Chiiki);
    Grid::LoadingGuard loading(*ssTaisyo);
    ssTaisyo->setMaxRows(param_.TaisyoCnt());
    for (int row = 1; row <= param_.TaisyoCnt(); ++row) {
        const KeihiTaisyoKbn& bracket = param_.Taisyo[row - 1];
        ssTaisyo->setText(1, row, numberText(row));
        ssTaisyo->setText(2, row, boundText(bracket.Kagen));
        ssTaisyo->setText(3, row, boundText(bracket.Jogen));
    }
}

bool frmVrkKieihiKihonTbl::eventFilter(QObject* watched, QEvent* event)
{
    // Entering a grid puts the cursor on the first row's editable cell, but
    // never out of a refused cell: the click that entered moves the caret
    // itself, and asks about that cell once. The focus coming back from the
    // grid's own editor or a message, or with the window, enters nothing:
    // moved then, the caret would leave a refused cell, whose refusal would
    // come again as each message closed.
    if (event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        auto* grid = qobject_cast<Grid*>(watched);
        if (grid && grid->maxRows() > 0 &&
            (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
             reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason) &&
            cellRefusal(*grid, grid->activeCol(), grid->activeRow()).isEmpty())
            grid->setActiveCell(2, 1);
    }
    return FormDialog::eventFilter(watched, event);
}

void frmVrkKieihiKihonTbl::nameChanged(Grid* grid, QList<KeihiKbn>& entries, int col, int row)
{
    if (col != 2 || row < 1 || row > entries.size())
        return;
    // A name that cannot stand stays in its cell to be mended; the entry
    // keeps the name it had.
    if (nameRefusal(*grid, row).isEmpty())
        entries[row - 1].Name = grid->text(col, row);
    modified_ = true;
}

QString frmVrkKieihiKihonTbl::nameRefusal(const Grid& grid, int row)
{
    const QString text = grid.text(2, row);
    const QString name = grid.colHeaderText(2) + u' ' + grid.text(1, row);
    if (VrkKeihi::NameIsBlank(text))
        return name + QStringLiteral(" の名称を入力して下さい");
    // A comma, a quote or blanks at the ends are written so that the name
    // reads back whole; a name the reader would cut is refused.
    if (!VrkKeihi::TextFits(text))
        return name + QStringLiteral(" の名称が長すぎます");
    return QString();
}

QString frmVrkKieihiKihonTbl::cellRefusal(const Grid& grid, int col, int row) const
{
    if (row < 1 || row > grid.maxRows())
        return QString();
    if (&grid == ssTaisyo) {
        Currency unused;
        return col == 2 || col == 3 ? boundRefusal(col, row, unused) : QString();
    }
    return col == 2 ? nameRefusal(grid, row) : QString();
}

void frmVrkKieihiKihonTbl::leaveCell(const Grid& grid, int col, int row, int newRow, bool* cancel)
{
    if (const QString refusal = cellRefusal(grid, col, row); !refusal.isEmpty()) {
        MsgBox(refusal, vbCritical, windowTitle());
        *cancel = true;
        return;
    }
    if (&grid == ssTaisyo && newRow != row)
        showCaptions(newRow);
}

void frmVrkKieihiKihonTbl::showCell(Grid& grid, int col, int row)
{
    const Grid::LoadingGuard quiet(grid);
    grid.setFocus();
    grid.setActiveCell(col, row);
}

bool frmVrkKieihiKihonTbl::takeNames()
{
    const std::pair<Grid*, QList<KeihiKbn>*> grids[] = {{ssKosyu, &param_.Kosyu},
                                                        {ssChiiki, &param_.Chiiki}};
    for (const auto& [grid, entries] : grids) {
        for (int row = 1; row <= grid->maxRows(); ++row) {
            if (const QString refusal = nameRefusal(*grid, row); !refusal.isEmpty()) {
                MsgBox(refusal, vbCritical, windowTitle());
                showCell(*grid, 2, row);
                return false;
            }
            (*entries)[row - 1].Name = grid->text(2, row);
        }
    }
    return true;
}

void frmVrkKieihiKihonTbl::boundChanged(int col, int row)
{
    if ((col != 2 && col != 3) || row < 1 || row > param_.TaisyoCnt())
        return;
    (void)takeBound(col, row);
    modified_ = true;
    showCaptions(row);
}

QString frmVrkKieihiKihonTbl::boundRefusal(int col, int row, Currency& value) const
{
    // A cleared cell is a bound of 0.
    const vb::TypedFigure typed = vb::TypedFigure::read(ssTaisyo->text(col, row));
    const QString what = QStringLiteral("対象額区分 ") + ssTaisyo->text(1, row) +
                         QStringLiteral("の") + ssTaisyo->colHeaderText(col);
    if (!typed.isNumber() && !typed.isEmpty())
        return typed.refusal(what);
    const vb::Result<Currency> formed = VrkKeihi::FormedValue(typed, 0);
    if (!formed || formed.value().isNegative() ||
        formed.value() > Currency::fromInteger(BoundLimit).value())
        return what + QStringLiteral("が不正です ０から99,999,999,999までの値を入力して下さい");
    value = formed.value();
    return QString();
}

QString frmVrkKieihiKihonTbl::takeBound(int col, int row)
{
    Currency value;
    if (QString refusal = boundRefusal(col, row, value); !refusal.isEmpty())
        return refusal;
    KeihiTaisyoKbn& bracket = param_.Taisyo[row - 1];
    // The value goes straight into its field: GCC's optimiser took a copy
    // held beside a reference into the list for a dangling pointer.
    (col == 2 ? bracket.Kagen : bracket.Jogen) = value;
    // Formed "#,##0", as the cell shows it.
    const QString formed = boundText(value);
    if (ssTaisyo->text(col, row) != formed) {
        const Grid::LoadingGuard loading(*ssTaisyo);
        ssTaisyo->setText(col, row, formed);
    }
    return QString();
}

bool frmVrkKieihiKihonTbl::takeBounds()
{
    for (int row = 1; row <= param_.TaisyoCnt(); ++row) {
        for (int col = 2; col <= 3; ++col) {
            if (const QString refusal = takeBound(col, row); !refusal.isEmpty()) {
                MsgBox(refusal, vbCritical, windowTitle());
                showCell(*ssTaisyo, col, row);
                return false;
            }
        }
    }
    return true;
}

void frmVrkKieihiKihonTbl::showCaptions(int row)
{
    if (row < 1 || row > param_.TaisyoCnt()) {
        for (QLabel* label : lblMidasi)
            label->clear();
        return;
    }
    const KeihiTaisyoKbn& bracket = param_.Taisyo[row - 1];
    const QString lower = boundText(bracket.Kagen);
    const QString upper = boundText(bracket.Jogen);
    lblMidasi[0]->setText(lower + QStringLiteral("円以下"));
    lblMidasi[1]->setText(lower + QStringLiteral("円を超え") + upper + QStringLiteral("円以下"));
    lblMidasi[2]->setText(upper + QStringLiteral("円を超えるもの"));
}

bool frmVrkKieihiKihonTbl::queryUnload()
{
    if (!readWhole_)
        return true;
    // A cell being edited is left as a click on 閉じる leaves it, whichever
    // way the window is closed.
    for (Grid* grid : {ssKosyu, ssChiiki, ssTaisyo})
        grid->setEditMode(false);
    if (param_.Version != txtVersion->text()) {
        param_.Version = txtVersion->text();
        modified_ = true;
    }
    if (!modified_)
        return true;
    const int answer =
        MsgBox(QStringLiteral("経費パラメータ基本テーブルの編集を終了します   \n保存してよろしいですか？"),
               vbYesNoCancel | vbQuestion, QStringLiteral("確認"));
    if (answer == vbCancel)
        return false;
    if (answer == vbNo)
        return true;
    // The version is written as one field that reads back whole, or not at
    // all.
    if (!VrkKeihi::TextFits(param_.Version)) {
        MsgBox(QStringLiteral("バージョンが長すぎます"), vbCritical, windowTitle());
        txtVersion->setFocus();
        txtVersion->selectAll();
        return false;
    }
    if (!takeNames() || !takeBounds())
        return false;
    // The writer reports a failure; the window then stays with the edits.
    if (!VrkKeihi::WriteKeihiFile(param_, VrkKeihi::KeihiInfPath(traits_.family), traits_.family))
        return false;
    saved_ = true;
    return true;
}
