/*
 * Builds the page-number dialog, fills it from loadOptions and hands the result to saveOptions.
 * Button ids and array indexes double as the stored option values, so a checked id goes straight
 * into PageOptValues. One of the two distance boxes is enabled at a time, following the chosen
 * option, and OK reads that box alone. The loading_ flag keeps optPoint_Click from moving the
 * focus while formLoad sets the fields.
 */
#include "report/ui/PageOptForm.h"

#include "base/ui/CCText.h"
#include "base/ui/FigureBoxes.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "report/ui/PrtDialogKeys.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kCaption = QStringLiteral("頁付与ｵﾌﾟｼｮﾝ設定");

// Narrowed to float, the type the options are stored in, then written with at most six significant
// digits: a stored 12.3, held as about 12.3000002, reads "12.3".
QString numberText(double value)
{
    return QString::number(float(value));
}

} // namespace

PageOptForm::PageOptForm(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkPageOptInp"));
    setWindowTitle(kCaption);
    ui::setWindowChrome(this, {.controlBox = false});

    auto* label1 =
        new QLabel(QStringLiteral("頁付与するときのスタイルと位置を設定してください"), this);
    auto* label2 =
        new QLabel(QStringLiteral("設定値は全帳票（頁付与をしない帳票は除く）で有効です"), this);

    // Makes a text box inside the given group and ties a CCText to it. The style boxes pass 0 as
    // limitFlag, the distance boxes 1.
    auto hooked = [this](QWidget* parent, const char* name, int bytes, int limitFlag) {
        auto* box = new QLineEdit(parent);
        box->setObjectName(QString::fromLatin1(name));
        auto* hook = new CCText(this);
        hook->Hook(box);
        hook->MaxLength(bytes);
        hook->LimitFlag(limitFlag);
        hook->SelectText(true);
        hook->EnterKey(false);
        return box;
    };

    auto* style = new QGroupBox(QStringLiteral("スタイル"), this);
    auto* styleRow = new QHBoxLayout(style);
    txtStyle[0] = hooked(style, "txtStyle_0", StyleMaxBytes, 0);
    txtStyle[1] = hooked(style, "txtStyle_1", StyleMaxBytes, 0);
    for (QLineEdit* box : txtStyle) {
        box->setFixedWidth(72);
        // textChanged fires for setText too, so the sample follows formLoad as well as typing.
        connect(box, &QLineEdit::textChanged, this, &PageOptForm::updateSample);
    }
    lblSample = new QLabel(style);
    lblSample->setObjectName(QStringLiteral("lblSample"));
    styleRow->addWidget(new QLabel(QStringLiteral("番号の前"), style));
    styleRow->addWidget(txtStyle[0]);
    styleRow->addWidget(new QLabel(QStringLiteral("（番号）"), style));
    styleRow->addWidget(txtStyle[1]);
    styleRow->addWidget(new QLabel(QStringLiteral("番号の後"), style));
    styleRow->addSpacing(12);
    styleRow->addWidget(lblSample, 1);

    auto* vertical = new QGroupBox(QStringLiteral("上下位置"), this);
    auto* vGrid = new QGridLayout(vertical);
    optPoint = new QButtonGroup(this);
    const char* const vCaptions[] = {"表上端より", "表下端より"};
    const char* const vUnits[] = {"ｍｍ上", "ｍｍ下"};
    for (int i = 0; i < 2; ++i) {
        auto* option = new QRadioButton(QString::fromUtf8(vCaptions[i]), vertical);
        option->setObjectName(QStringLiteral("optPoint_%1").arg(i));
        // The id i is both the IPagePoint value and the index of the matching txtPoint box.
        optPoint->addButton(option, i);
        txtPoint[i] = hooked(vertical, i == 0 ? "txtPoint_0" : "txtPoint_1", PointMaxBytes, 1);
        txtPoint[i]->setFixedWidth(64);
        txtPoint[i]->setAlignment(Qt::AlignRight);
        vGrid->addWidget(option, i, 0);
        vGrid->addWidget(txtPoint[i], i, 1);
        vGrid->addWidget(new QLabel(QString::fromUtf8(vUnits[i]), vertical), i, 2);
    }
    // idClicked comes from a user's click and not from setChecked, which is why formLoad calls
    // optPoint_Click itself.
    connect(optPoint, &QButtonGroup::idClicked, this, &PageOptForm::optPoint_Click);

    auto* horizontal = new QGroupBox(QStringLiteral("左右位置"), this);
    auto* hRow = new QVBoxLayout(horizontal);
    optPointH = new QButtonGroup(this);
    const char* const hCaptions[] = {"表の左端", "表の中央", "表の右端"};
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(QString::fromUtf8(hCaptions[i]), horizontal);
        option->setObjectName(QStringLiteral("optPointH_%1").arg(i));
        // The ids 0, 1 and 2 are the IPagePoint_H values, so the order of hCaptions must not
        // change.
        optPointH->addButton(option, i);
        hRow->addWidget(option);
    }

    auto* cmdOK = PrtDialogKit::commandButton(this, QStringLiteral("OK"), QStringLiteral("cmdOK"));
    auto* cmdCancel =
        PrtDialogKit::commandButton(this, QStringLiteral("ｷｬﾝｾﾙ"), QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &PageOptForm::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    figures_ = new FigureBoxes(this, kCaption);
    figures_->passFreely(cmdCancel);
    // A position left blank is 0 mm, as the options always read it.
    for (int i = 0; i < 2; ++i) {
        figures_->watch(
            txtPoint[i],
            {.what = i == 0 ? QStringLiteral("表上端より") : QStringLiteral("表下端より"),
             .empty = FigureBoxes::WhenEmpty::Zero,
             .form = [](const vb::TypedFigure& figure) { return numberText(figure.toDouble()); },
             .refuse = {}});
    }

    auto* positions = new QHBoxLayout;
    positions->addWidget(vertical);
    positions->addWidget(horizontal);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label1);
    layout->addWidget(label2);
    layout->addWidget(style);
    layout->addLayout(positions);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // This comes last, because handleEnter searches the form for the option buttons and text boxes
    // that exist by then.
    PrtDialogKit::handleEnter(this);
}

void PageOptForm::formLoad()
{
    ui::centreOnScreen(this);
    loading_ = true;
    const PageOptValues rec = loadOptions();
    txtStyle[0]->setText(rec.IPageStyle1);
    txtStyle[1]->setText(rec.IPageStyle2);
    // Anything but 1 counts as above the table, so point is a valid index for the two-element
    // arrays.
    const int point = rec.IPagePoint == 1 ? 1 : 0;
    optPoint->button(point)->setChecked(true);
    optPoint_Click(point);
    txtPoint[point]->setText(numberText(rec.IPagePoint_V));
    // 1 - point is the other box: 0 gives 1 and 1 gives 0. One distance is stored, so the other
    // box starts blank.
    txtPoint[1 - point]->clear();
    // An id outside 0 to 2 has no button. Nothing is checked here then, and cmdOK_Click saves 0
    // unless the user picks an option.
    if (QAbstractButton* h = optPointH->button(rec.IPagePoint_H))
        h->setChecked(true);
    updateSample();
    loading_ = false;
}

// Enables the box of the chosen option and disables the other. The index must be 0 or 1, since it
// also picks the other box as 1 - index.
void PageOptForm::optPoint_Click(int index)
{
    txtPoint[index]->setEnabled(true);
    txtPoint[1 - index]->setEnabled(false);
    if (!loading_)
        txtPoint[index]->setFocus(Qt::OtherFocusReason);
}

// A fixed 1 takes the place of the page number: "P" before and "." after give "P1." inside the
// brackets.
void PageOptForm::updateSample()
{
    lblSample->setText(QStringLiteral("(例：  ") + txtStyle[0]->text() + QStringLiteral("1") +
                       txtStyle[1]->text() + QStringLiteral(")"));
}

// Collects the controls into a PageOptValues and saves it. A figure that is not accepted or a
// failed save returns before close(), so the dialog stays open with what was typed.
void PageOptForm::cmdOK_Click()
{
    PageOptValues rec;
    rec.IPageStyle1 = txtStyle[0]->text();
    rec.IPageStyle2 = txtStyle[1]->text();
    rec.IPagePoint = optPoint->checkedId() == 1 ? 1 : 0;
    // Read again from what the box holds, a figure typed and not left
    // included.
    const std::optional<vb::TypedFigure> point = figures_->take(txtPoint[rec.IPagePoint]);
    if (!point)
        return;
    rec.IPagePoint_V = float(point->toDouble());
    // checkedId() is -1 when no option is checked; that is saved as 0.
    rec.IPagePoint_H = std::max(0, optPointH->checkedId());
    if (!saveOptions(rec))
        return;
    close();
}

QString PageOptForm::caption()
{
    return kCaption;
}
