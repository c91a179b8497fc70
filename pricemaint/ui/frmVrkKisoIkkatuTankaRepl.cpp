#include "pricemaint/ui/frmVrkKisoIkkatuTankaRepl.h"

#include "base/core/StoredChanges.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/VrkSekkeiCom.h"
#include "job/core/VrkDec.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridCellType.h"
#include "platform/ui/GridRange.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/TypedFigure.h"
#include "pricemaint/core/PriceAdoption.h"
#include "pricemaint/ui/TanSrh.h"
#include "pricemaint/ui/frmVrkKisoIkkatuGaibu.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace kisoikkatu;

namespace {

const QString Caption = QStringLiteral("単価一括修正");
// Room for the longest price Currency holds, as a new price is shown:
// "-922,337,203,685,477.5807".
constexpr int PriceBytes = 25;

// The name of a line's 新単価 in a refusal: the list and the line.
QString newPriceOf(int list, const Line& line)
{
    static const QString lists[ListCount] = {QStringLiteral("資材"),     QStringLiteral("労務費"),
                                             QStringLiteral("機械損料"), QStringLiteral("機械損料"),
                                             QStringLiteral("市場単価"), QStringLiteral("外注費"),
                                             QStringLiteral("その他")};
    const QString name = line.name.isEmpty() ? line.code : line.name;
    return lists[list] + u'「' + name + QStringLiteral("」の新単価");
}

} // namespace

frmVrkKisoIkkatuTankaRepl::frmVrkKisoIkkatuTankaRepl(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkKisoIkkatuTankaRepl"));
    setWindowTitle(Caption);
    ui::setWindowChrome(this, {.maxButton = true, .sizable = true});
    search = [](const TanSrhRec& source, TanSrhRec& found, QWidget* parent) {
        return TanSrh::SearchTanka(source, found,
                                   VrkDec::gProgPath + QStringLiteral("/Kbimport.inf"),
                                   VrkDec::gCliPath, parent);
    };

    auto* kinds = new QGroupBox(QStringLiteral("区分"), this);
    auto* options = new QGridLayout(kinds);
    const QString captions[ListCount] = {QStringLiteral("資材"),     QStringLiteral("労務費"),
                                         QStringLiteral("機械損料"), QStringLiteral("機械損料"),
                                         QStringLiteral("市場単価"), QStringLiteral("外注費"),
                                         QStringLiteral("その他")};
    options->addWidget(new QLabel(QStringLiteral("基礎単価"), kinds), 0, 0, 1, 5);
    options->addWidget(new QLabel(QStringLiteral("設計書作成時の"), kinds), 0, 5);
    options->addWidget(new QLabel(QStringLiteral("条件単価（損料算定表）"), kinds), 0, 6);
    const int order[ListCount] = {Shizai, Roumu, Gaicyu, Kikai, Sonota, Shijo, JktKikai};
    for (int column = 0; column < ListCount; ++column) {
        const int i = order[column];
        optH[size_t(i)] = new QRadioButton(captions[i], kinds);
        optH[size_t(i)]->setObjectName(QStringLiteral("optH%1").arg(i));
        options->addWidget(optH[size_t(i)], 1, column);
        connect(optH[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optH_Click(i);
        });
    }

    lblSekkeiKubun = new QLabel(this);
    lblSekkeiKubun->setObjectName(QStringLiteral("lblSekkeiKubun"));
    cmdSearch = new QPushButton(QStringLiteral("単価検索"), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setAutoDefault(false);
    cmdOK = new QPushButton(QStringLiteral("閉じる"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAutoDefault(false);
    connect(cmdSearch, &QPushButton::clicked, this, &frmVrkKisoIkkatuTankaRepl::cmdSearch_Click);
    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);

    stack_ = new QStackedWidget(this);
    const QStringList headings{QStringLiteral("コード"), QStringLiteral("名称"),
                               QStringLiteral("規格"),   QStringLiteral("単位"),
                               QStringLiteral("現単価"), QStringLiteral("新単価"),
                               QStringLiteral("INDEX"),  QStringLiteral("行タイプ")};
    const double widths[] = {11, 18, 18, 5, 10, 10, 6, 6};
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSizeF(9);
    for (int i = 0; i < ListCount; ++i) {
        Grid* grid = new Grid(stack_);
        ssT[size_t(i)] = grid;
        grid->setObjectName(QStringLiteral("ssT%1").arg(i));
        grid->setFont(font);
        grid->setMaxCols(ColKind);
        for (int col = ColCode; col <= ColKind; ++col) {
            grid->setColHeaderText(col, headings[col - 1]);
            grid->setColWidth(col, widths[col - 1]);
        }
        // INDEX and 行タイプ carry where a line came from; only 新単価 is
        // typed.
        grid->setColHidden(ColIndex, true);
        grid->setColHidden(ColKind, true);
        grid->setDefaultRowHeightPoints(15);
        grid->setLocked(GridRange::all(), true);
        grid->setLocked(GridRange::column(ColNew), false);
        grid->setCellType(GridRange::column(ColNew), GridCellType::edit(PriceBytes));
        // 新単価 holds the longest price it takes, whichever rows show; the
        // names and 規格 give way for it and the current prices.
        grid->setColKind(ColNew, Grid::ColKind::Figure);
        grid->setColKind(ColName, Grid::ColKind::Text);
        grid->setColKind(ColKikaku, Grid::ColKind::Text);
        grid->setAlignment(GridRange::columns(ColCurrent, ColNew),
                           Qt::AlignRight | Qt::AlignVCenter);
        grid->setCellFont(GridRange::columns(ColCurrent, ColNew),
                          QFont(QStringLiteral("ＭＳ ゴシック"), 9));
        grid->setEnterAction(Grid::EnterAction::Down);
        connect(grid, &Grid::changed, this,
                [this, i](int col, int row) { ssT_Change(i, col, row); });
        stack_->addWidget(grid);
    }

    // A list the user moves into from another control of the window starts
    // on its first new price; focus coming back from the list's own editor,
    // or from another window, leaves the active cell where it is.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        for (Grid* grid : ssT) {
            if (now != grid || !old || old->window() != this || grid->isAncestorOf(old))
                continue;
            if (grid->maxRows() > 0)
                grid->setActiveCell(ColNew, 1);
        }
    });

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(lblSekkeiKubun);
    buttons->addStretch();
    buttons->addWidget(cmdSearch);
    buttons->addWidget(cmdOK);
    auto* top = new QHBoxLayout;
    top->addWidget(kinds);
    top->addStretch();
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(stack_, 1);
    resize(960, 600);
}

frmVrkKisoIkkatuTankaRepl::~frmVrkKisoIkkatuTankaRepl()
{
    // The base destructors move the focus on, when this is no longer the
    // window whose lists the lambda reads.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void frmVrkKisoIkkatuTankaRepl::formLoad()
{
    ui::centreOnScreen(this);
    setMinimumSize(size());
    const int side = sekkei ? sekkei->Sekkeikubun : 0;
    lblSekkeiKubun->setText(u'＜' + VrkSekkeiCom::SekkeiKubunName(side) + u'＞');
    changed_ = false;
    {
        ui::BusyScope busy;
        if (sekkei)
            lists_ = BuildLists(*sekkei, side);
        for (int i = 0; i < ListCount; ++i)
            fill(i);
    }
    if (optH[0]->isChecked())
        optH_Click(0);
    else
        optH[0]->setChecked(true);
}

void frmVrkKisoIkkatuTankaRepl::fill(int list)
{
    Grid& grid = *ssT[size_t(list)];
    Grid::RedrawSuspender suspend(grid);
    Grid::LoadingGuard loading(grid);
    const List& lines = lists_[size_t(list)];
    grid.setMaxRows(0);
    grid.setMaxRows(int(lines.size()));
    for (int row = 1; row <= lines.size(); ++row) {
        const Line& line = lines[row - 1];
        grid.setText(ColCode, row, line.code);
        grid.setText(ColName, row, line.name);
        grid.setText(ColKikaku, row, line.kikaku);
        grid.setText(ColUnit, row, line.unit);
        grid.setText(ColCurrent, row, currentText(line));
        grid.setText(ColNew, row, line.newPrice);
        grid.setText(ColIndex, row, indexText(line));
        grid.setText(ColKind, row, kindText(line));
    }
}

void frmVrkKisoIkkatuTankaRepl::optH_Click(int index)
{
    current_ = index;
    stack_->setCurrentIndex(index);
}

void frmVrkKisoIkkatuTankaRepl::ssT_Change(int list, int col, int row)
{
    if (col != ColNew)
        return;
    if (takePrice(list, row, ssT[size_t(list)]->text(col, row)))
        changed_ = true;
    else
        ssT[size_t(list)]->setActiveCell(col, row); // the price typed next mends it
}

bool frmVrkKisoIkkatuTankaRepl::takePrice(int list, int row, const QString& typed)
{
    List& lines = lists_[size_t(list)];
    if (row < 1 || row > lines.size())
        return false;
    Grid& grid = *ssT[size_t(list)];
    Line& line = lines[row - 1];
    const std::optional<QString> price = NormalisedPrice(typed);
    Grid::LoadingGuard loading(grid);
    if (!price) {
        MsgBox(vb::TypedFigure::read(typed).refusal(newPriceOf(list, line)), vbExclamation,
               Caption);
        grid.setText(ColNew, row, line.newPrice);
        return false;
    }
    line.newPrice = *price;
    grid.setText(ColNew, row, line.newPrice);
    return true;
}

void frmVrkKisoIkkatuTankaRepl::cmdSearch_Click()
{
    if (!ssT[size_t(current_)]->takeEdit())
        return;
    Grid& grid = *ssT[size_t(current_)];
    const int row = grid.activeRow();
    const List& lines = lists_[size_t(current_)];
    if (row < 1 || row > lines.size() || !search)
        return;
    const Line& line = lines[row - 1];
    const TanSrhRec source{line.code,         line.name, line.kikaku, line.unit,
                           currentText(line), QString(), QString(),   QString()};
    TanSrhRec found;
    if (!search(source, found, this))
        return;
    // The price is taken whole: cut to 14 bytes 123,456,789,012 became
    // 12,345,678,901.
    if (takePrice(current_, row, found.tanka))
        changed_ = true;
}

bool frmVrkKisoIkkatuTankaRepl::queryUnload()
{
    // What is still being typed counts as typed; what is refused keeps the
    // window open for the user to mend, rather than vanish with it.
    if (!ssT[size_t(current_)]->takeEdit())
        return false;
    if (!changed_ || !sekkei) {
        status_ = 7;
        return true;
    }
    switch (MsgBox(QStringLiteral("設計書内の単価を新単価に修正しますか"),
                   vbYesNoCancel | vbQuestion, Caption)) {
    case vbYes:
        break;
    case vbNo:
        status_ = 7;
        return true;
    default:
        return false;
    }
    const int side = sekkei->Sekkeikubun;
    PriceAdoption::Trial trial;
    QList<StoredChange> stale;
    {
        ui::BusyScope busy({stack_});
        trial = PriceAdoption::trySide(*sekkei, side, [this, side](CVrkSekkei& document) {
            ReplaceTanka(document, side, lists_);
        });
        if (trial.holds && trial.message.isEmpty())
            stale = PriceAdoption::staleFigures(*sekkei, side);
    }
    const QString recalc = QStringLiteral("再計算");
    if (!trial.holds) {
        // Nothing of it is kept, and nothing is offered for writing to the
        // unit-price databases: the new prices stay in the lists to be mended.
        MsgBox(trial.message.isEmpty() ? QStringLiteral("新単価で再計算できません") : trial.message,
               vbCritical, recalc);
        return false;
    }
    // The side's recalculation replaces, besides what the new prices move,
    // every figure its rows no longer give as stored: named, as the rows give
    // it, before it is.
    if (!storedchanges::confirm(stale, Caption, QStringLiteral("再計算")))
        return false;
    *sekkei = std::move(trial.document);
    status_ = 6;
    // A side that stopped before the new prices as well says where; prices a
    // recalculation has not carried are not offered for writing.
    if (!trial.message.isEmpty()) {
        MsgBox(trial.message, vbCritical, recalc);
        return true;
    }
    (void)ExternalUpdate(this, stack_, *sekkei, lists_, Caption);
    return true;
}
