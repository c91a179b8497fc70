/*
 * Edits the column items and the table settings of a price table body. The constructor builds the
 * widgets and load fills them from the format; after that, grid edits, font choices and moves go
 * into model_, while boxes and options hold their own state until OK. After a change to the model
 * the rows concerned are redrawn from it, so a refused entry gives way to the value still held.
 * accept makes all its checks before it writes the settings and the model to the format. The
 * format and the property window are held by reference and must outlive the dialog.
 */
#include "apps/Ostrel/formatedit/frmHyoSet.h"

#include "apps/Ostrel/formatedit/CUI.h"
#include "apps/Ostrel/formatedit/LayoutPainter.h"
#include "apps/Ostrel/formatedit/frmPropertySet.h"
#include "base/ui/FigureBoxes.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/VbNumber.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QString kTitle = QStringLiteral("単価表詳細設定");
const QString kSample = QStringLiteral("あアaA");

// Grid columns count from 1, and this order must match the header and width arrays in buildWindow,
// which are read with the column number less one.
enum Col {
    ColOrder = 1,
    ColName,
    ColShown,
    ColTitleFont,
    ColTitleSet,
    ColDataFont,
    ColDataSet,
    ColWidth,
    ColLower
};

// Qt needs a point size above zero, so a smaller stored size is drawn at 1 point. The substituted
// family and the raised size affect the sample only, not the model.
QFont sampleFont(const HyoSetModel::Font& f)
{
    QFont font(ui::substituteFontFamily(f.name));
    font.setPointSizeF(std::max(1.0f, f.size));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    return font;
}

// Val reads the leading number of a text and gives 0 where there is none. nearbyint in its default
// mode rounds halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int wholeNumber(const QString& text)
{
    return int(std::nearbyint(vb::Val(text)));
}

// Rounds like the text version. The boxes use it for display and accept for storing, so the number
// shown on leaving a box is the number saved.
int wholeNumber(const vb::TypedFigure& figure)
{
    return int(std::nearbyint(figure.toDouble()));
}

// A disabled swatch turns grey, but the colour itself stays in background_ and shows again when
// the background is switched back on.
void paintSwatch(QPushButton* swatch, qint32 rgb, bool enabled)
{
    swatch->setEnabled(enabled);
    swatch->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; border: 1px inset gray; }")
            .arg(enabled ? LayoutPainter::colorOf(rgb).name() : QStringLiteral("#c0c0c0")));
}

} // namespace

// The widgets must exist before load writes to them. loading_ starts as true, so cellChanged
// ignores whatever the grid reports until load has finished.
frmHyoSet::frmHyoSet(FmtRecord& fmt, frmPropertySet& properties, QWidget* parent)
    : QDialog(parent), fmt_(fmt), properties_(properties), model_(fmt)
{
    setObjectName(QStringLiteral("frmHyoSet"));
    setWindowTitle(QStringLiteral("単価表本体の詳細設定"));
    ui::setWindowChrome(this, {.controlBox = false});
    setModal(true);
    // The colour dialog returns an invalid colour when it is cancelled; that becomes an empty
    // optional, and the old background stays.
    chooseColor = [](QWidget* owner, QColor initial) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, owner);
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    };
    buildWindow();
    load();
    ui::centreOnScreen(this);
}

// Styles 0 to 2 are the total alone and 3 to 5 the total with unit price, each in spacing order.
// Kind 1 with spacing 2 gives 2; kind 2 with spacing 1 gives 3 + 1 = 4. load does the reverse, so
// the two must be changed together.
int frmHyoSet::totalStyle(int kind, int spacing)
{
    if (kind == 0)
        return -1;
    return (kind == 2 ? 3 : 0) + std::clamp(spacing, 0, 2);
}

// Creates and connects the widgets; the stored values come later, from load. figures_ has to be
// created before the first box is given to it.
void frmHyoSet::buildWindow()
{
    auto* cui = new CUI(this);
    auto* items = new QGroupBox(QStringLiteral("項目情報"), this);
    grdItem = new Grid(items);
    grdItem->setObjectName(QStringLiteral("grdItem"));
    grdItem->setMaxCols(9);
    grdItem->setMaxRows(HyoSetModel::kRows);
    grdItem->setRowHeadersVisible(false);
    grdItem->setDefaultRowHeightPoints(14.7);
    const QString headers[9] = {QStringLiteral("順位"),
                                QStringLiteral("ｼｽﾃﾑ名称"),
                                QStringLiteral(" 表示名称"),
                                QStringLiteral("項目  (ﾌｫﾝﾄ)"),
                                QString(),
                                QStringLiteral("ﾃﾞｰﾀ  (ﾌｫﾝﾄ)"),
                                QString(),
                                QStringLiteral("項目幅"),
                                QStringLiteral("下段表示")};
    const double widths[9] = {5, 10, 16, 12, 5, 12, 5, 7, 9};
    for (int c = 1; c <= 9; ++c) {
        grdItem->setColHeaderText(c, headers[c - 1]);
        grdItem->setColWidth(c, widths[c - 1]);
    }
    grdItem->setCellType(GridRange::column(ColShown), GridCellType::edit(20));
    grdItem->setCellType(GridRange::column(ColTitleSet),
                         GridCellType::button(QStringLiteral("設定")));
    grdItem->setCellType(GridRange::column(ColDataSet),
                         GridCellType::button(QStringLiteral("設定")));
    grdItem->setCellType(GridRange::column(ColWidth), GridCellType::numeric(0, 0, 999));
    grdItem->setCellType(GridRange::column(ColLower), GridCellType::checkBox());
    // These columns only display: the order changes through the arrow buttons and the fonts
    // through the two button columns.
    for (int c : {ColOrder, ColName, ColTitleFont, ColDataFont}) {
        grdItem->setCellType(GridRange::column(c), GridCellType::staticText());
        grdItem->setLocked(GridRange::column(c), true);
    }
    grdItem->setAlignment(GridRange::column(ColOrder), Qt::AlignCenter);
    grdItem->setAlignment(GridRange::column(ColWidth), Qt::AlignRight | Qt::AlignVCenter);
    grdItem->setEnterAction(Grid::EnterAction::Right);
    // 81 is the sum of the nine column widths above, so the whole table fits without scrolling
    // sideways. A change to one of the widths needs a new sum here.
    grdItem->setMinimumWidth(grdItem->colWidthToPixels(81) + 8);
    // Converts the row heights from points to pixels at 96 per inch and adds 40 for the rest.
    // Eight rows give 8 * 14.7 * 96 / 72 = 156.8, cut to 156, so 196 in all.
    grdItem->setMinimumHeight(int(HyoSetModel::kRows * 14.7 * 96 / 72) + 40);
    connect(grdItem, &Grid::changed, this, &frmHyoSet::cellChanged);
    connect(grdItem, &Grid::buttonClicked, this, &frmHyoSet::fontClicked);

    auto* reset = cmdReset = new QPushButton(QStringLiteral("項目幅初期設定"), items);
    reset->setObjectName(QStringLiteral("cmdReset"));
    reset->setAutoDefault(false);
    auto* up = cmdUp = new QPushButton(items);
    up->setObjectName(QStringLiteral("cmdUp"));
    up->setIcon(QIcon(QStringLiteral(":/formatedit/arrow_up.svg")));
    up->setIconSize(QSize(20, 20));
    up->setAutoDefault(false);
    auto* down = cmdDown = new QPushButton(items);
    down->setObjectName(QStringLiteral("cmdDown"));
    down->setIcon(QIcon(QStringLiteral(":/formatedit/arrow_down.svg")));
    down->setIconSize(QSize(20, 20));
    down->setAutoDefault(false);
    connect(reset, &QPushButton::clicked, this, &frmHyoSet::resetWidths);
    connect(up, &QPushButton::clicked, this, &frmHyoSet::moveUp);
    connect(down, &QPushButton::clicked, this, &frmHyoSet::moveDown);
    auto* itemButtons = new QHBoxLayout;
    itemButtons->addWidget(reset);
    itemButtons->addStretch(1);
    itemButtons->addWidget(up);
    itemButtons->addWidget(down);
    auto* itemLayout = new QVBoxLayout(items);
    itemLayout->addWidget(grdItem);
    itemLayout->addLayout(itemButtons);

    // Builds the row count box and the four line width boxes alike; the caller still has to
    // register each with figures_, or takeAll and take would not know it.
    auto twoDigits = [this, cui](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(2);
        edit->setAlignment(Qt::AlignRight);
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
        cui->watch(edit);
        cui->moveOnEnter(edit);
        return edit;
    };
    txtRows = twoDigits("txtRows");
    txtRows->setText(QStringLiteral("10"));
    figures_ = new FigureBoxes(this, kTitle);
    const auto whole = [](const vb::TypedFigure& figure) {
        return QString::number(wholeNumber(figure));
    };
    figures_->watch(txtRows,
                    {.what = QStringLiteral("１頁データ行数"), .form = whole, .refuse = {}});
    auto* rowsLine = new QHBoxLayout;
    rowsLine->addWidget(new QLabel(QStringLiteral("１頁データ行数(10～20)"), this));
    rowsLine->addWidget(txtRows);
    rowsLine->addStretch(1);

    auto* lineFrame = new QGroupBox(QStringLiteral("線幅"), this);
    auto* lineGrid = new QGridLayout(lineFrame);
    // The order outer frame, below the title, below the items, other is shared with the array in
    // load and with the indexes used in accept.
    const QString lineNames[4] = {QStringLiteral("外枠"), QStringLiteral("タイトルの下端"),
                                  QStringLiteral("項目の下端"), QStringLiteral("その他")};
    const char* lineObjects[4] = {"txtOuter", "txtTitleLine", "txtItemLine", "txtOtherLine"};
    for (int i = 0; i < 4; ++i) {
        txtWidth[i] = twoDigits(lineObjects[i]);
        figures_->watch(
            txtWidth[i],
            {.what = QStringLiteral("線幅（") + lineNames[i] + u'）', .form = whole, .refuse = {}});
        lineGrid->addWidget(new QLabel(lineNames[i], lineFrame), i, 0);
        lineGrid->addWidget(txtWidth[i], i, 1);
    }

    auto* twoLine = new QGroupBox(QStringLiteral("規格、名称の２段表示"), this);
    auto* twoLayout = new QHBoxLayout(twoLine);
    // These two have no button group: radio buttons under one parent exclude each other by
    // default.
    optTwoLine[0] = new QRadioButton(QStringLiteral("しない"), twoLine);
    optTwoLine[1] = new QRadioButton(QStringLiteral("する"), twoLine);
    for (int i = 0; i < 2; ++i) {
        optTwoLine[i]->setObjectName(QStringLiteral("optTwoLine%1").arg(i));
        twoLayout->addWidget(optTwoLine[i]);
    }

    auto* back = new QGroupBox(QStringLiteral("項目タイトル背景色"), this);
    auto* backLayout = new QHBoxLayout(back);
    auto* backGroup = new QButtonGroup(this);
    optBack[0] = new QRadioButton(QStringLiteral("無し"), back);
    optBack[1] = new QRadioButton(QStringLiteral("有り"), back);
    picBack = new QPushButton(back);
    picBack->setObjectName(QStringLiteral("picBack"));
    picBack->setFixedSize(40, 20);
    picBack->setFocusPolicy(Qt::NoFocus);
    cmdBack = new QPushButton(QStringLiteral("設定"), back);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdBack->setAutoDefault(false);
    for (int i = 0; i < 2; ++i) {
        optBack[i]->setObjectName(QStringLiteral("optBack%1").arg(i));
        backGroup->addButton(optBack[i], i);
        backLayout->addWidget(optBack[i]);
    }
    backLayout->addWidget(picBack);
    backLayout->addWidget(cmdBack);
    // A switch reports both the button going off and the one coming on; acting only on the latter
    // applies the new state once.
    connect(backGroup, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) {
            paintSwatch(picBack, background_, id == 1);
            cmdBack->setEnabled(id == 1);
        }
    });
    auto pickBack = [this] {
        if (const auto chosen = chooseColor(this, LayoutPainter::colorOf(background_))) {
            // Packs the colour with red in the lowest byte, then green, then blue. Red 255, green
            // 128, blue 0 gives 255 + 256 * 128 = 33023.
            background_ = chosen->red() + 256 * chosen->green() + 65536 * chosen->blue();
            paintSwatch(picBack, background_, true);
        }
    };
    connect(cmdBack, &QPushButton::clicked, this, pickBack);

    auto* totals = new QGroupBox(QStringLiteral("単価、合計金額の行表示"), this);
    auto* totalLayout = new QVBoxLayout(totals);
    auto* totalGroup = new QButtonGroup(this);
    const QString totalNames[3] = {QStringLiteral("表示しない"), QStringLiteral("合計を表示する"),
                                   QStringLiteral("合計と単価を表示する")};
    for (int i = 0; i < 3; ++i) {
        optTotal[i] = new QRadioButton(totalNames[i], totals);
        optTotal[i]->setObjectName(QStringLiteral("optTotal%1").arg(i));
        totalGroup->addButton(optTotal[i], i);
        totalLayout->addWidget(optTotal[i]);
    }
    fraSpacing = new QGroupBox(totals);
    auto* spacingLayout = new QVBoxLayout(fraSpacing);
    auto* spacingGroup = new QButtonGroup(this);
    const QString spacingNames[3] = {
        QStringLiteral("１行あけて表示(頁内に入らない時、次頁)"),
        QStringLiteral("１行あけて表示(あけなければ頁内に入る時、あけない)"),
        QStringLiteral("１行あけないで表示")};
    for (int i = 0; i < 3; ++i) {
        optSpacing[i] = new QRadioButton(spacingNames[i], fraSpacing);
        optSpacing[i]->setObjectName(QStringLiteral("optSpacing%1").arg(i));
        spacingGroup->addButton(optSpacing[i], i);
        spacingLayout->addWidget(optSpacing[i]);
    }
    totalLayout->addWidget(fraSpacing);
    // idClicked follows a click and not setChecked. With a toggle signal, load's own setting of
    // the options would run totalKindChosen and put the spacing back to the first choice.
    connect(totalGroup, &QButtonGroup::idClicked, this, &frmHyoSet::totalKindChosen);

    auto* ok = cmdOK = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    figures_->passFreely(cancel);
    connect(ok, &QPushButton::clicked, this, &frmHyoSet::accept);
    connect(cancel, &QPushButton::clicked, this, &frmHyoSet::reject);

    auto* left = new QVBoxLayout;
    left->addLayout(rowsLine);
    left->addWidget(lineFrame);
    left->addWidget(twoLine);
    left->addWidget(back);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(totals);
    right->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    right->addLayout(buttons);
    auto* lower = new QHBoxLayout;
    lower->addLayout(left);
    lower->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(items, 1);
    layout->addLayout(lower);
}

// loading_ stays true for the whole fill, so cellChanged does not take these values for the user's
// edits.
void frmHyoSet::load()
{
    loading_ = true;
    const FmtHyoSet2& s = fmt_.HyoSet2;
    txtRows->setText(QString::number(s.Gyosu));
    const qint32 lines[4] = {s.SotowakuSenHaba, s.TitleSenHaba, s.KouKasenHaba, s.TaSenHaba};
    for (int i = 0; i < 4; ++i)
        txtWidth[i]->setText(QString::number(lines[i]));
    // Set before the option is checked, because checking it can run the toggle handler, which
    // paints the swatch from background_.
    background_ = s.HaikeiShoku;
    optBack[s.KoumokuHaikei ? 1 : 0]->setChecked(true);
    paintSwatch(picBack, background_, s.KoumokuHaikei);
    cmdBack->setEnabled(s.KoumokuHaikei);
    // Undoes totalStyle: a stored 4 is above 2, so it selects the total with unit price, and its
    // spacing is 1. Styles other than 0, 1, 3 and 4 show the third spacing. With no total line,
    // the first spacing is marked but disabled.
    if (s.GoukeiGyoHyouji) {
        optTotal[s.GoukeiGyoStyle <= 2 ? 1 : 2]->setChecked(true);
        const int style = s.GoukeiGyoStyle;
        optSpacing[style == 0 || style == 3   ? 0
                   : style == 1 || style == 4 ? 1
                                              : 2]
            ->setChecked(true);
        fraSpacing->setEnabled(true);
    } else {
        optTotal[0]->setChecked(true);
        optSpacing[0]->setChecked(true);
        fraSpacing->setEnabled(false);
    }
    optTwoLine[s.NidanHyouji ? 1 : 0]->setChecked(true);
    {
        // showRow takes a guard of its own, so the two are nested here.
        const Grid::LoadingGuard guard(*grdItem);
        for (int b = 1; b <= HyoSetModel::kRows; ++b)
            showRow(b);
    }
    grdItem->setActiveCell(ColShown, 1);
    loading_ = false;
}

// Redraws one whole line from the model, which is also how a refused entry disappears from the
// screen. loading_ is already false when cellChanged calls this, so the guard has to mark these
// writes as the program's own.
void frmHyoSet::showRow(int b)
{
    const Grid::LoadingGuard guard(*grdItem);
    const HyoSetModel::Row& r = model_.row(b);
    grdItem->setText(ColOrder, b, QString::number(r.order));
    grdItem->setText(ColName, b, r.systemName);
    grdItem->setText(ColShown, b, r.displayName);
    grdItem->setText(ColTitleFont, b, kSample);
    grdItem->setCellFont(GridRange::cell(ColTitleFont, b), sampleFont(r.title));
    grdItem->setForeColor(GridRange::cell(ColTitleFont, b), LayoutPainter::colorOf(r.title.color));
    grdItem->setText(ColDataFont, b, kSample);
    grdItem->setCellFont(GridRange::cell(ColDataFont, b), sampleFont(r.data));
    grdItem->setForeColor(GridRange::cell(ColDataFont, b), LayoutPainter::colorOf(r.data.color));
    grdItem->setText(ColWidth, b, QString::number(r.width));
    grdItem->setChecked(ColLower, b, r.lower);
}

// Returns true once a message has been shown. cellChanged uses that to put the active cell back;
// the move buttons ignore it, since they place the cell in either case.
bool frmHyoSet::refuse(HyoSetModel::Refusal refusal)
{
    switch (refusal) {
    case HyoSetModel::Refusal::LowerNotHere:
        MsgBox(QStringLiteral("ここには下段表示を設定できません。"), vbCritical, kTitle);
        break;
    case HyoSetModel::Refusal::WidthOfLower:
        MsgBox(QStringLiteral("幅の変更はできません。"), vbCritical, kTitle);
        break;
    case HyoSetModel::Refusal::MoveOfLower:
        MsgBox(QStringLiteral("下段表示のため移動できません。"), vbCritical, kTitle);
        break;
    case HyoSetModel::Refusal::None:
        return false;
    }
    return true;
}

// Passes an edited cell to the model; columns other than name, lower line and width are ignored. A
// tick redraws every row, and a width redraws its own row and the next, whether the model accepted
// the change or refused it.
void frmHyoSet::cellChanged(int col, int row)
{
    if (loading_ || row < 1 || row > HyoSetModel::kRows)
        return;
    if (col == ColShown) {
        model_.row(row).displayName = grdItem->text(ColShown, row);
    } else if (col == ColLower) {
        const bool refused = refuse(model_.setLower(row, grdItem->isChecked(ColLower, row)));
        for (int b = 1; b <= HyoSetModel::kRows; ++b)
            showRow(b);
        if (refused)
            grdItem->setActiveCell(ColLower, row);
    } else if (col == ColWidth) {
        const bool refused =
            refuse(model_.setWidth(row, wholeNumber(grdItem->text(ColWidth, row))));
        showRow(row);
        // The last row has no next one to redraw.
        if (row < HyoSetModel::kRows)
            showRow(row + 1);
        // The caret stays on the line whose width the user was typing.
        if (refused)
            grdItem->setActiveCell(ColWidth, row);
    }
}

void frmHyoSet::fontClicked(int col, int row)
{
    if (row < 1 || row > HyoSetModel::kRows || (col != ColTitleSet && col != ColDataSet))
        return;
    // A reference into the model, so the assignment below changes the row directly; it is reached
    // only when the property window returns true.
    HyoSetModel::Font& f = col == ColTitleSet ? model_.row(row).title : model_.row(row).data;
    // The size is offered as a whole number with halves rounded up, so 10.5 becomes 11. Confirming
    // the choice stores the size that comes back, even if the user changed only the colour.
    frmPropertySet::Font font{f.name, float(std::floor(f.size + 0.5)), f.bold, f.italic, f.color};
    if (!properties_.chooseFont(font))
        return;
    f = HyoSetModel::Font{font.name, font.size, font.bold, font.italic, font.color};
    showRow(row);
}

// Choosing a kind with a total line returns the spacing to the first option, also when going from
// one such kind to the other. Without a total line the spacing keeps its mark but cannot be
// changed.
void frmHyoSet::totalKindChosen(int kind)
{
    fraSpacing->setEnabled(kind != 0);
    if (kind != 0)
        optSpacing[0]->setChecked(true);
}

void frmHyoSet::resetWidths()
{
    // An entry still open in the grid is settled first, so that it cannot land on top of the reset
    // widths; if it is refused, nothing is reset.
    if (!grdItem->takeEdit())
        return;
    model_.resetWidths();
    for (int b = 1; b <= HyoSetModel::kRows; ++b)
        showRow(b);
}

// The open edit is settled before the active row is read and the model moves the item. Any refusal
// is reported, all rows are redrawn, and the active cell goes to the row the model returned.
void frmHyoSet::moveDown()
{
    if (!grdItem->takeEdit())
        return;
    const int b = grdItem->activeRow();
    if (b < 1)
        return;
    HyoSetModel::Refusal refusal = HyoSetModel::Refusal::None;
    const int to = model_.moveDown(b, &refusal);
    refuse(refusal);
    for (int k = 1; k <= HyoSetModel::kRows; ++k)
        showRow(k);
    // The column is raised to at least 1 because the grid's columns start there.
    grdItem->setActiveCell(std::max(1, grdItem->activeCol()), to);
}

// Same sequence as moveDown, with the model's moveUp deciding the new row.
void frmHyoSet::moveUp()
{
    if (!grdItem->takeEdit())
        return;
    const int b = grdItem->activeRow();
    if (b < 1)
        return;
    HyoSetModel::Refusal refusal = HyoSetModel::Refusal::None;
    const int to = model_.moveUp(b, &refusal);
    refuse(refusal);
    for (int k = 1; k <= HyoSetModel::kRows; ++k)
        showRow(k);
    grdItem->setActiveCell(std::max(1, grdItem->activeCol()), to);
}

void frmHyoSet::accept()
{
    // An edit still open in the grid counts; one refused keeps the dialog
    // open.
    if (!grdItem->takeEdit())
        return;
    // Every box is read again from what it holds, a figure typed and not
    // left included; one that cannot be read keeps the dialog open.
    if (!figures_->takeAll())
        return;
    // takeAll has just succeeded, so this take and those below are dereferenced without another
    // test; they must stay after it. Both limits are allowed: 10 and 20 pass, 9 and 21 are
    // refused.
    const int rows = wholeNumber(*figures_->take(txtRows));
    if (rows < 10 || rows > 20) {
        MsgBox(QStringLiteral("行数が正しくないです"), vbExclamation, QStringLiteral(" 表設定"));
        txtRows->setFocus();
        return;
    }
    // A table whose widths add up to 0 is refused, while single columns of width 0 pass as long as
    // another has some width.
    if (model_.totalWidth() == 0) {
        MsgBox(QStringLiteral("項目幅を指定してください"), vbExclamation,
               QStringLiteral(" 表設定"));
        grdItem->setFocus();
        return;
    }
    // Writing to the format starts here, after the last check that can return, so a refused OK
    // never leaves it half changed.
    FmtHyoSet2& s = fmt_.HyoSet2;
    s.Gyosu = rows;
    // The bottom edge is derived from the top, the old bottom and the new row count, so it is
    // stored along with the row count.
    s.TY2 = HyoSetModel::fittedBottom(s.TY1, s.TY2, rows);
    s.SotowakuSenHaba = wholeNumber(*figures_->take(txtWidth[0]));
    s.TitleSenHaba = wholeNumber(*figures_->take(txtWidth[1]));
    s.KouKasenHaba = wholeNumber(*figures_->take(txtWidth[2]));
    s.TaSenHaba = wholeNumber(*figures_->take(txtWidth[3]));
    s.KoumokuHaikei = optBack[1]->isChecked();
    // Without a background the stored colour is kept, and one picked before switching the
    // background off is dropped.
    if (s.KoumokuHaikei)
        s.HaikeiShoku = background_;
    int kind = 0;
    int spacing = 0;
    for (int i = 0; i < 3; ++i) {
        if (optTotal[i]->isChecked())
            kind = i;
        if (optSpacing[i]->isChecked())
            spacing = i;
    }
    s.GoukeiGyoHyouji = kind != 0;
    // totalStyle gives -1 when no total line is shown; 0 is stored instead, and GoukeiGyoHyouji
    // alone tells that case from style 0.
    s.GoukeiGyoStyle = std::max(0, totalStyle(kind, spacing));
    s.NidanHyouji = optTwoLine[1]->isChecked();
    // The grid's edits have been going into the model all along, so the columns are written from
    // there and not read back from the cells.
    model_.store(fmt_);
    QDialog::accept();
}
