/*
 * Edits the font, alignment, line and fill values of a selected element, or a font alone, with
 * live samples. The controls write into a working copy, which load fills from the session's
 * defaults or its selection, and accept copies it back into the session's settings. The selected
 * element itself is not changed here: a caller learns from the returned bool whether to take the
 * new values from the settings. The cancel flag in the session carries that answer out of the
 * modal loop, so it is cleared before each opening. While the controls are being filled, a loading
 * flag holds the samples back until the values are complete.
 */
#include "apps/Ostrel/formatedit/frmPropertySet.h"

#include "apps/Ostrel/formatedit/FormatEditorSession.h"
#include "apps/Ostrel/formatedit/LayoutPainter.h"
#include "base/ui/BoxLeaving.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/TypedFigure.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The samples are laid out in twips of a 15-twips-per-pixel display.
constexpr double kTwipsPerPixel = 15.0;

// The colour goes through the layout painter's own conversion and reaches the style sheet as
// #rrggbb, so the swatch matches the samples drawn from the same number.
void paintSwatch(QPushButton* swatch, qint32 rgb)
{
    swatch->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; border: 1px inset gray; }")
            .arg(LayoutPainter::colorOf(rgb).name()));
}

} // namespace

frmPropertySet::frmPropertySet(FormatEditorSession& session, QWidget* parent)
    : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("frmPropertySet"));
    setWindowTitle(QStringLiteral("ﾌﾟﾛﾊﾟﾃｨ設定"));
    ui::setWindowChrome(this, {.controlBox = false});
    setModal(true);
    // The colour dialog reports cancelling as an invalid colour. It is turned into "nothing" here
    // so that pickColour can leave the old value alone.
    chooseColor = [](QWidget* owner, QColor initial) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, owner);
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    };

    auto* fraText = new QGroupBox(QStringLiteral("ﾃｷｽﾄ"), this);
    lstFont = new QComboBox(fraText);
    lstFont->setObjectName(QStringLiteral("lstFont"));
    lstFont->addItems(fontFamilies());
    lstFont->setMinimumContentsLength(14);
    cboSize = new QComboBox(fraText);
    cboSize->setObjectName(QStringLiteral("cboSize"));
    cboSize->setEditable(true);
    // A size typed by hand is used without being added to the list.
    cboSize->setInsertPolicy(QComboBox::NoInsert);
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 36, 40})
        cboSize->addItem(QString::number(size));
    lstAlign = new QComboBox(fraText);
    lstAlign->setObjectName(QStringLiteral("lstAlign"));
    // The position in this list is the stored alignment: 0 left, 1 centre, 2 right. Reordering the
    // entries would change the meaning of values already stored. The line style and fill lists
    // below depend on their order in the same way.
    lstAlign->addItems(
        {QStringLiteral("左揃え"), QStringLiteral("中央揃え"), QStringLiteral("右揃え")});
    lblAlign = new QLabel(QStringLiteral("配　置"), fraText);
    chkBold = new QCheckBox(QStringLiteral("太字"), fraText);
    chkBold->setObjectName(QStringLiteral("chkBold"));
    chkItalic = new QCheckBox(QStringLiteral("斜体"), fraText);
    chkItalic->setObjectName(QStringLiteral("chkItalic"));
    picTextColor = new QPushButton(fraText);
    picTextColor->setObjectName(QStringLiteral("picTextColor"));
    // Push buttons in a dialog are auto-default unless told otherwise. With this off for the
    // colour buttons and ｷｬﾝｾﾙ, OK remains the button that Enter presses.
    picTextColor->setAutoDefault(false);
    picTextColor->setFixedSize(48, 20);
    lblSample = new QLabel(fraText);
    lblSample->setObjectName(QStringLiteral("lblSample"));
    lblSample->setFrameShape(QFrame::Panel);
    lblSample->setFrameShadow(QFrame::Sunken);
    lblSample->setMinimumSize(220, 90);
    lblSample->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblSample->setStyleSheet(QStringLiteral("background: white;"));
    auto* textGrid = new QGridLayout(fraText);
    textGrid->addWidget(new QLabel(QStringLiteral("ﾌｫﾝﾄ名"), fraText), 0, 0);
    textGrid->addWidget(lstFont, 0, 1, 1, 3);
    textGrid->addWidget(new QLabel(QStringLiteral("ﾌｫﾝﾄｻｲｽﾞ"), fraText), 1, 0);
    textGrid->addWidget(cboSize, 1, 1);
    textGrid->addWidget(lblAlign, 2, 0);
    textGrid->addWidget(lstAlign, 2, 1);
    textGrid->addWidget(chkBold, 1, 2);
    textGrid->addWidget(chkItalic, 2, 2);
    textGrid->addWidget(new QLabel(QStringLiteral("色"), fraText), 3, 0);
    textGrid->addWidget(picTextColor, 3, 1, Qt::AlignLeft);
    textGrid->addWidget(new QLabel(QStringLiteral("ｻﾝﾌﾟﾙ"), fraText), 4, 0, Qt::AlignTop);
    textGrid->addWidget(lblSample, 4, 1, 1, 3);

    fraGraphic = new QGroupBox(QStringLiteral("ｸﾞﾗﾌｨｯｸ"), this);
    lstWidth = new QComboBox(fraGraphic);
    lstWidth->setObjectName(QStringLiteral("lstWidth"));
    // Width n stands at index n - 1; widthChosen and showValues convert between the two.
    for (int i = 1; i <= 5; ++i)
        lstWidth->addItem(u' ' + QString::number(i));
    lstStyle = new QComboBox(fraGraphic);
    lstStyle->setObjectName(QStringLiteral("lstStyle"));
    lstStyle->addItems({QStringLiteral("実線"), QStringLiteral("鎖線"), QStringLiteral("点線"),
                        QStringLiteral("一点鎖線")});
    lstFill = new QComboBox(fraGraphic);
    lstFill->setObjectName(QStringLiteral("lstFill"));
    lstFill->addItems({QStringLiteral("塗りつぶし"), QStringLiteral("透明"), QStringLiteral("横線"),
                       QStringLiteral("縦線"), QStringLiteral("下向き斜線"),
                       QStringLiteral("上向き斜線"), QStringLiteral("クロス"),
                       QStringLiteral("網かけ")});
    picDrawColor = new QPushButton(fraGraphic);
    picDrawColor->setObjectName(QStringLiteral("picDrawColor"));
    picDrawColor->setAutoDefault(false);
    picDrawColor->setFixedSize(48, 20);
    picFillColor = new QPushButton(fraGraphic);
    picFillColor->setObjectName(QStringLiteral("picFillColor"));
    picFillColor->setAutoDefault(false);
    picFillColor->setFixedSize(48, 20);
    picLine = new QLabel(fraGraphic);
    picLine->setObjectName(QStringLiteral("picLine"));
    // Twips cut down to whole pixels: 1500 / 15 is 100 and 220 / 15 is 14. The box sample below
    // comes to 56 by 36 in the same way.
    picLine->setFixedSize(int(1500 / kTwipsPerPixel), int(220 / kTwipsPerPixel));
    picBox = new QLabel(fraGraphic);
    picBox->setObjectName(QStringLiteral("picBox"));
    picBox->setFixedSize(int(850 / kTwipsPerPixel), int(550 / kTwipsPerPixel));
    auto* graphicGrid = new QGridLayout(fraGraphic);
    graphicGrid->addWidget(new QLabel(QStringLiteral("線の太さ"), fraGraphic), 0, 0);
    graphicGrid->addWidget(lstWidth, 0, 1);
    graphicGrid->addWidget(new QLabel(QStringLiteral("線の種類"), fraGraphic), 1, 0);
    graphicGrid->addWidget(lstStyle, 1, 1);
    graphicGrid->addWidget(new QLabel(QStringLiteral("背景模様"), fraGraphic), 2, 0);
    graphicGrid->addWidget(lstFill, 2, 1);
    graphicGrid->addWidget(new QLabel(QStringLiteral("表示色"), fraGraphic), 3, 0);
    graphicGrid->addWidget(picDrawColor, 3, 1, Qt::AlignLeft);
    graphicGrid->addWidget(new QLabel(QStringLiteral("背景色"), fraGraphic), 4, 0);
    graphicGrid->addWidget(picFillColor, 4, 1, Qt::AlignLeft);
    graphicGrid->addWidget(new QLabel(QStringLiteral("ｻﾝﾌﾟﾙ"), fraGraphic), 5, 0, Qt::AlignTop);
    auto* samples = new QHBoxLayout;
    samples->addWidget(picLine, 0, Qt::AlignTop);
    samples->addWidget(picBox);
    samples->addStretch(1);
    graphicGrid->addLayout(samples, 5, 1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* frames = new QHBoxLayout;
    frames->addWidget(fraText);
    frames->addWidget(fraGraphic);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &frmPropertySet::accept);
    connect(cancel, &QPushButton::clicked, this, &frmPropertySet::reject);
    // The activated signal comes from the user's choice and not from setCurrentIndex. Filling the
    // list in showValues therefore can't overwrite a working font name that the list doesn't
    // offer.
    connect(lstFont, &QComboBox::activated, this, [this](int index) {
        working_.fontName = lstFont->itemText(index);
        drawSamples();
    });
    // A picked entry needs no check or clamp, as the listed sizes all lie between 8 and 40. Typed
    // text goes through sizeLeft instead.
    connect(cboSize, &QComboBox::activated, this, [this](int index) {
        working_.fontSize = cboSize->itemText(index).toFloat();
        drawSamples();
    });
    // OK reads the size again itself; a size left for another window, or for
    // ｷｬﾝｾﾙ which takes nothing, is not read where it is left.
    ui::readWhereLeft(cboSize->lineEdit(), {cancel}, [this] { (void)sizeLeft(); });
    connect(lstAlign, &QComboBox::activated, this, [this](int index) { working_.align = index; });
    // Unlike activated, toggled also fires when showValues calls setChecked. The value written
    // back is then the one just loaded, and drawSamples returns at once because of the loading
    // flag.
    connect(chkBold, &QCheckBox::toggled, this, [this](bool on) {
        working_.bold = on;
        drawSamples();
    });
    connect(chkItalic, &QCheckBox::toggled, this, [this](bool on) {
        working_.italic = on;
        drawSamples();
    });
    // Hands over the working field itself by reference, so pickColour can serve all three colours.
    connect(picTextColor, &QPushButton::clicked, this, [this] { pickColour(working_.textColor); });
    connect(picDrawColor, &QPushButton::clicked, this, [this] { pickColour(working_.drawColor); });
    connect(picFillColor, &QPushButton::clicked, this, [this] { pickColour(working_.fillColor); });
    connect(lstWidth, &QComboBox::activated, this, &frmPropertySet::widthChosen);
    connect(lstStyle, &QComboBox::activated, this, [this](int index) {
        working_.drawStyle = index;
        drawSamples();
    });
    connect(lstFill, &QComboBox::activated, this, [this](int index) {
        working_.fillStyle = index;
        drawSamples();
    });

    // Loaded once: the working values start as the defaults.
    load(true);
    // Sized before centring, so that the position is worked out from the final size.
    adjustSize();
    ui::centreOnScreen(this);
}

QStringList frmPropertySet::fontFamilies()
{
    // Linux has no per-printer font list: the printer prints whatever the
    // system has installed.
    return QFontDatabase::families();
}

// Rounds to a whole size, halves to the even neighbour, then limits it to 8 to 40: 10.5 gives 10,
// 4 gives 8 and 72 gives 40.
float frmPropertySet::fontSizeFromText(const QString& typed)
{
    // Read as every typed figure is: "１２" is 12. Blank is 0 and so 8; a
    // text that is no number is refused before it gets here.
    const double rounded = std::nearbyint(vb::TypedFigure::read(typed).toDouble());
    return float(std::clamp(rounded, 8.0, 40.0));
}

// Chooses where the working values come from: the defaults for a font-only opening or an empty
// selection, otherwise the selected element. For an element only the fields of its own kind are
// replaced, and the others keep what the working copy already held. The mode is stored before
// showValues, which enables the controls by it.
void frmPropertySet::load(bool fontOnly)
{
    const EditorSettings& d = session_.settings;
    const OstrelSub2::Selection& s = session_.selection;
    if (fontOnly || s.isEmpty()) {
        working_ = Values{d.drawColor,
                          d.fillColor,
                          d.fillStyle,
                          d.drawWidth,
                          d.drawStyle,
                          d.textName,
                          d.textSize,
                          d.textBold,
                          d.textItalic,
                          d.textColor,
                          0};
    } else if (s.kind == OstrelSub2::kGraph) {
        working_.drawColor = s.graph.GColor;
        working_.fillColor = s.graph.GFillColor;
        working_.fillStyle = s.graph.GFillStyle;
        working_.drawWidth = s.graph.GDrawWidth;
        working_.drawStyle = s.graph.GDrawStyle;
    } else {
        working_.fontName = s.text.TName;
        working_.fontSize = s.text.TSize;
        working_.bold = s.text.TBold;
        working_.italic = s.text.TItalic;
        working_.textColor = s.text.TColor;
        working_.align = s.text.THPos;
    }
    fontOnly_ = fontOnly;
    showValues();
}

// Copies the working values into the controls. Alignment, line style and fill are limited only for
// display, so an out-of-range value stays in the working copy until the user picks another; the
// width is the exception, as widthChosen writes it back.
void frmPropertySet::showValues()
{
    loading_ = true;
    // A name the system does not offer stays the working name, shown as the
    // list's text with no entry chosen.
    lstFont->setCurrentIndex(lstFont->findText(working_.fontName, Qt::MatchExactly));
    lstFont->setPlaceholderText(working_.fontName);
    cboSize->setEditText(QString::number(double(working_.fontSize)));
    lstAlign->setCurrentIndex(std::clamp(int(working_.align), 0, 2));
    chkBold->setChecked(working_.bold);
    chkItalic->setChecked(working_.italic);
    paintSwatch(picTextColor, working_.textColor);
    paintSwatch(picDrawColor, working_.drawColor);
    paintSwatch(picFillColor, working_.fillColor);
    // Limited to the five entries: a stored width of 0 shows as 1 and 7 shows as 5.
    lstWidth->setCurrentIndex(std::clamp(int(working_.drawWidth), 1, 5) - 1);
    // Setting the index from code doesn't fire activated, so the width rule is applied by hand. It
    // has to run before the style is shown below, because a width of 2 or more resets the working
    // style to solid.
    widthChosen(lstWidth->currentIndex());
    lstStyle->setCurrentIndex(std::clamp(int(working_.drawStyle), 0, 3));
    lstFill->setCurrentIndex(std::clamp(int(working_.fillStyle), 0, 7));
    // A font-only opening has no element to align or draw, so these controls are greyed, and
    // accept leaves their settings unwritten.
    lblAlign->setEnabled(!fontOnly_);
    lstAlign->setEnabled(!fontOnly_);
    fraGraphic->setEnabled(!fontOnly_);
    if (!fontOnly_ && working_.drawWidth < 2)
        lstStyle->setEnabled(true);
    // Cleared before the call below, which would otherwise return without drawing.
    loading_ = false;
    drawSamples();
}

// Keeps the rule that a line wider than 1 is solid: index 2 means width 3, so the style goes to 0
// and its list is locked. Going back to width 1 unlocks the list but doesn't bring the earlier
// style back.
void frmPropertySet::widthChosen(int index)
{
    working_.drawWidth = index + 1;
    // Dashes and dots are drawn only one pixel wide.
    if (working_.drawWidth >= 2) {
        working_.drawStyle = 0;
        lstStyle->setCurrentIndex(0);
        lstStyle->setEnabled(false);
    } else {
        lstStyle->setEnabled(true);
    }
    if (!loading_)
        drawSamples();
}

// Reads the size box into the working values and returns false if its text is no number. It runs
// both when the box is left and from accept, which stays open on false. Blank text passes and
// becomes 8.
bool frmPropertySet::sizeLeft()
{
    const vb::TypedFigure typed = vb::TypedFigure::read(cboSize->currentText());
    if (!typed.isEmpty() && !typed.isNumber()) {
        // Taken as 0, it became size 8 without a word. A refusal being shown
        // or given back to the box is not said twice.
        if (sizeRefused_)
            return false;
        sizeRefused_ = true;
        MsgBox(typed.refusal(QStringLiteral("ﾌｫﾝﾄｻｲｽﾞ")), vbCritical, windowTitle());
        ui::giveKeyboardBack(cboSize);
        // Cleared only once control is back in the event loop, so a further call set off while the
        // keyboard returns to the box doesn't show the message again.
        QTimer::singleShot(0, this, [this] { sizeRefused_ = false; });
        return false;
    }
    working_.fontSize = fontSizeFromText(cboSize->currentText());
    // Shows the size really taken, so 72 turns into 40 in the box.
    cboSize->setEditText(QString::number(double(working_.fontSize)));
    drawSamples();
    return true;
}

// Changes one working colour in place. Cancelling leaves the value, the swatches and the samples
// as they were.
void frmPropertySet::pickColour(qint32& value)
{
    const auto chosen = chooseColor(this, LayoutPainter::colorOf(value));
    if (!chosen)
        return;
    // Red sits in the lowest byte, then green, then blue: red 255, green 128, blue 0 gives 255 +
    // 32768 = 33023.
    value = chosen->red() + 256 * chosen->green() + 65536 * chosen->blue();
    // The reference doesn't tell which colour changed, so all three swatches are painted again.
    paintSwatch(picTextColor, working_.textColor);
    paintSwatch(picDrawColor, working_.drawColor);
    paintSwatch(picFillColor, working_.fillColor);
    drawSamples();
}

// Rebuilds the text, line and box samples from the working values alone, so it can be called after
// any change to them. During showValues it does nothing, since the controls are then only partly
// filled.
void frmPropertySet::drawSamples()
{
    if (loading_)
        return;
    QFont font(ui::substituteFontFamily(working_.fontName));
    // Qt rejects point sizes of zero or below, and a size loaded from an element hasn't been
    // through the 8 to 40 limit.
    font.setPointSizeF(std::max(1.0f, working_.fontSize));
    font.setBold(working_.bold);
    font.setItalic(working_.italic);
    lblSample->setFont(font);
    lblSample->setText(QStringLiteral("１２３123\nAaあぁアｱ亜宇"));
    lblSample->setStyleSheet(QStringLiteral("background: white; color: %1;")
                                 .arg(LayoutPainter::colorOf(working_.textColor).name()));

    // A throwaway figure carries the working line and fill values, so the samples come from the
    // same painter that draws figures, not from a second drawing routine.
    FmtGraph graph;
    graph.GColor = working_.drawColor;
    graph.GFillColor = working_.fillColor;
    graph.GFillStyle = working_.fillStyle;
    graph.GDrawWidth = working_.drawWidth;
    graph.GDrawStyle = working_.drawStyle;
    const ScreenScale scale(794, 1123, 1, kTwipsPerPixel, kTwipsPerPixel);
    // The end points are given in twips and divided down to pixels: the line from 100 to 1400 runs
    // from about 6.7 to 93.3 in a label 100 pixels wide.
    auto paint = [&](QLabel* target, qint32 kind, QPointF a, QPointF b) {
        QPixmap pixmap(target->size());
        pixmap.fill(Qt::white);
        QPainter painter(&pixmap);
        graph.GKbn = kind;
        OstrelSub2::GraphOnScreen s;
        s.x1 = a.x() / kTwipsPerPixel;
        s.y1 = a.y() / kTwipsPerPixel;
        s.x2 = b.x() / kTwipsPerPixel;
        s.y2 = b.y() / kTwipsPerPixel;
        LayoutPainter::drawGraph(painter, graph, s, scale);
        // The painter has to let go of the pixmap before the label takes it.
        painter.end();
        target->setPixmap(pixmap);
    };
    paint(picLine, 0, QPointF(100, 110), QPointF(1400, 110));
    paint(picBox, 1, QPointF(70, 70), QPointF(780, 480));
}

// Opens on the current selection, or on the defaults when nothing is selected. On true the chosen
// values are in the session's settings, where accept put them.
bool frmPropertySet::showForElement()
{
    load(false);
    // Accept never clears the flag, so a 1 left by an earlier cancel would make OK look like a
    // cancel.
    session_.cancelFlag = 0;
    exec();
    return session_.cancelFlag == 0;
}

// Borrows the session's default text settings to edit a font that belongs to the caller. The font
// is put into them, load reads it from there, accept writes the choice back there, and the saved
// defaults are restored at the end either way. The caller's font changes only on OK.
bool frmPropertySet::chooseFont(Font& font)
{
    EditorSettings& d = session_.settings;
    const Font saved{d.textName, d.textSize, d.textBold, d.textItalic, d.textColor};
    d.textName = font.name;
    d.textSize = font.size;
    d.textBold = font.bold;
    d.textItalic = font.italic;
    d.textColor = font.color;
    load(true);
    session_.cancelFlag = 0;
    exec();
    const bool chosen = session_.cancelFlag == 0;
    // Has to be read before the defaults are restored below, as the settings hold the chosen font
    // only until then.
    if (chosen)
        font = Font{d.textName, d.textSize, d.textBold, d.textItalic, d.textColor};
    d.textName = saved.name;
    d.textSize = saved.size;
    d.textBold = saved.bold;
    d.textItalic = saved.italic;
    d.textColor = saved.color;
    // Ends the font-only mode, in which accept skips the alignment and drawing settings.
    fontOnly_ = false;
    return chosen;
}

// Commits the working copy to the session's defaults and closes. The alignment and drawing values
// go along only outside font-only mode, which is why chooseFont needs to save and restore no more
// than the five font settings.
void frmPropertySet::accept()
{
    // The size is read again from what the box holds, a size typed and not
    // yet left included; one that is no number keeps the dialog open.
    if (!sizeLeft())
        return;
    EditorSettings& d = session_.settings;
    d.textName = working_.fontName;
    d.textSize = working_.fontSize;
    d.textBold = working_.bold;
    d.textItalic = working_.italic;
    d.textColor = working_.textColor;
    if (!fontOnly_) {
        d.textAlign = working_.align;
        d.drawColor = working_.drawColor;
        d.fillColor = working_.fillColor;
        d.fillStyle = working_.fillStyle;
        d.drawWidth = working_.drawWidth;
        d.drawStyle = working_.drawStyle;
    }
    QDialog::accept();
}

// Escape comes through here as well as ｷｬﾝｾﾙ, so both set the flag that the two opening methods
// test. The settings aren't touched, and the edited working copy is dropped unwritten.
void frmPropertySet::reject()
{
    session_.cancelFlag = 1;
    QDialog::reject();
}
