/*
 * Edits one header or footer record in a modal dialog. The constructor shows the record's height
 * with one decimal and copies its font into members; the font button changes only those copies and
 * redraws the sample from them. Nothing reaches the record until accept, which takes the height
 * first and then writes the remaining fields, so closing the dialog any other way leaves the
 * record alone. The record and the property window are held by reference and have to outlive the
 * dialog.
 */
#include "apps/Ostrel/formatedit/frmHeadFoot.h"

#include "apps/Ostrel/formatedit/CUI.h"
#include "apps/Ostrel/formatedit/LayoutPainter.h"
#include "apps/Ostrel/formatedit/frmPropertySet.h"
#include "base/ui/CCText.h"
#include "base/ui/FigureBoxes.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/VbFormat.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

frmHeadFoot::frmHeadFoot(FmtHeadFoot& record, frmPropertySet& properties, const Texts& texts,
                         bool placeShown, QWidget* parent)
    : QDialog(parent), record_(record), properties_(properties)
{
    setWindowTitle(texts.caption);
    ui::setWindowChrome(this, {.controlBox = false});
    setModal(true);
    auto* cui = new CUI(this);

    txtName = new QLineEdit(texts.placeholder, this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setReadOnly(true);
    txtName->setMinimumWidth(txtName->fontMetrics().horizontalAdvance(texts.placeholder) + 16);

    // The stored height goes through the same formatter as a typed one, so 12 shows as "12.0".
    // accept later compares the box with this text to tell whether the user changed it.
    shownHeight_ = heightText(QString::number(double(record.HHeight)));
    txtHeight = new QLineEdit(shownHeight_, this);
    txtHeight->setObjectName(QStringLiteral("txtHeight"));
    txtHeight->setAlignment(Qt::AlignRight);
    // Four characters are typed, but the box shows the whole figure it
    // formats ("9999" leaves it as "9999.0"), and a stored one longer than
    // that: a limit on the box itself would cut both, and OK would store
    // what was left.
    auto* typing = new CCText(txtHeight);
    typing->Hook(txtHeight);
    typing->MaxLength(4);
    // The box has room for at least the six characters of "-999.0"; a longer stored text such as
    // "12345.0" widens it to fit.
    const QString widest = shownHeight_.size() > 6 ? shownHeight_ : QStringLiteral("-999.0");
    txtHeight->setFixedWidth(txtHeight->fontMetrics().horizontalAdvance(widest) + 16);
    cui->watch(txtHeight);
    figures_ = new FigureBoxes(this, windowTitle());
    // An empty box is a height of 0, as a blank one always was.
    figures_->watch(
        txtHeight,
        {.what = QStringLiteral("高さ"),
         .empty = FigureBoxes::WhenEmpty::Zero,
         .form = [](const vb::TypedFigure& figure) { return heightText(figure.plain()); },
         .refuse = {}});

    auto* place = new QGroupBox(QStringLiteral("水平位置"), this);
    auto* placeLayout = new QVBoxLayout(place);
    auto* group = new QButtonGroup(this);
    // The index of a name is also its button id and the value kept in HPos: 0 left, 1 centre, 2
    // right. Reordering the names would change the meaning of stored records.
    const QString names[3] = {QStringLiteral("表の左端"), QStringLiteral("表の中央"),
                              QStringLiteral("表の右端")};
    for (int i = 0; i < 3; ++i) {
        optPos[i] = new QRadioButton(names[i], place);
        optPos[i]->setObjectName(QStringLiteral("optPos%1").arg(i));
        group->addButton(optPos[i], i);
        cui->moveOnEnter(optPos[i]);
        placeLayout->addWidget(optPos[i]);
        // The footer's options are there but out of sight: its place is a
        // print option.
        optPos[i]->setVisible(placeShown);
    }
    // A stored place that no option names is shown by none and comes back
    // as stored unless one is chosen.
    if (record.HPos >= 0 && record.HPos <= 2)
        optPos[record.HPos]->setChecked(true);
    if (!placeShown) {
        for (const QString& note : {QStringLiteral("印刷ｵﾌﾟｼｮﾝにより設定"),
                                    QStringLiteral("（ﾃｽﾄﾌﾟﾚﾋﾞｭｰは右の右端固定です）")}) {
            auto* label = new QLabel(note, place);
            label->setStyleSheet(QStringLiteral("color: blue;"));
            placeLayout->addWidget(label);
        }
    }

    auto* fontFrame = new QGroupBox(QStringLiteral("フォント"), this);
    lblSample = new QLabel(QStringLiteral("AAああ"), fontFrame);
    lblSample->setObjectName(QStringLiteral("lblSample"));
    lblSample->setMinimumSize(160, 50);
    lblSample->setFrameShape(QFrame::Panel);
    lblSample->setFrameShadow(QFrame::Sunken);
    auto* setFont = new QPushButton(QStringLiteral("設定"), fontFrame);
    setFont->setObjectName(QStringLiteral("cmdFont"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box
    // would then press one of them.
    setFont->setAutoDefault(false);
    auto* fontLayout = new QHBoxLayout(fontFrame);
    fontLayout->addWidget(lblSample, 1);
    fontLayout->addWidget(setFont);
    // The font copies must be filled, and the sample label must exist, before showFont reads them.
    fontName_ = record.TName;
    fontSize_ = record.TSize;
    bold_ = record.TBold;
    italic_ = record.TItalic;
    color_ = record.TColor;
    showFont();

    auto* position = new QGroupBox(QStringLiteral("位　置"), this);
    auto* heightRow = new QHBoxLayout(position);
    heightRow->addWidget(new QLabel(texts.heightLabel, position));
    heightRow->addWidget(txtHeight);
    heightRow->addWidget(new QLabel(texts.unit, position));
    heightRow->addStretch(1);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(texts.nameLabel, this));
    nameRow->addWidget(txtName, 1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    figures_->passFreely(cancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(position);
    layout->addWidget(place);
    layout->addWidget(fontFrame);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &frmHeadFoot::accept);
    connect(cancel, &QPushButton::clicked, this, &frmHeadFoot::reject);
    connect(setFont, &QPushButton::clicked, this, &frmHeadFoot::chooseFont);
    txtHeight->setFocus();
    ui::centreOnScreen(this);
}

// Used for the stored height as well as for typed ones, so both take the same form: "7" becomes
// "7.0". The figure passes through the currency type before the one-decimal picture is applied.
QString frmHeadFoot::heightText(const QString& typed)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(typed);
    if (!figure.isNumber())
        return typed;
    return vb::Format(figure.currency(), u"0.0");
}

// Draws the sample from the member copies, so it has to be called after each change to them.
void frmHeadFoot::showFont()
{
    // The substituted family serves the sample only; fontName_ keeps the recorded name, and that
    // is what OK stores.
    QFont font(ui::substituteFontFamily(fontName_));
    // Qt takes only point sizes above zero, so a size of 0 is drawn at 1 point while fontSize_
    // stays 0.
    font.setPointSizeF(std::max(1.0f, fontSize_));
    font.setBold(bold_);
    font.setItalic(italic_);
    lblSample->setFont(font);
    lblSample->setStyleSheet(
        QStringLiteral("color: %1;").arg(LayoutPainter::colorOf(color_).name()));
}

// Hands the current choice to the property window in a local copy. When that returns false, the
// members and the sample stay as they are.
void frmHeadFoot::chooseFont()
{
    frmPropertySet::Font font{fontName_, fontSize_, bold_, italic_, color_};
    if (!properties_.chooseFont(font))
        return;
    fontName_ = font.name;
    fontSize_ = font.size;
    bold_ = font.bold;
    italic_ = font.italic;
    color_ = font.color;
    showFont();
}

// The height is the only input that can be refused, so it is taken before any field is written; a
// refusal returns with the record untouched and the dialog still open.
void frmHeadFoot::accept()
{
    // Shown with one decimal, a stored height with more comes back as it
    // was unless the box was changed.
    if (txtHeight->text() != shownHeight_) {
        const std::optional<vb::TypedFigure> height = figures_->take(txtHeight);
        if (!height)
            return;
        record_.HHeight = float(height->toDouble());
    }
    // Hidden options are still checked according to the stored place, so for a footer this writes
    // the same value back.
    for (int i = 0; i < 3; ++i) {
        if (optPos[i]->isChecked())
            record_.HPos = i;
    }
    // The name box is read-only, so the text stored here is the placeholder the dialog was opened
    // with.
    record_.HTitleMei = txtName->text();
    record_.TName = fontName_;
    record_.TSize = fontSize_;
    record_.TBold = bold_;
    record_.TItalic = italic_;
    record_.TColor = color_;
    QDialog::accept();
}
