/*
 * Sets the caller's original price, the price of this search and that of an earlier one side by
 * side, and settles which price is adopted. formLoad fills the boxes from source, current and
 * previous, so the caller sets these and the option indexes first. A change of the current price
 * or a click on an option leads to recompute, which shows what TanSrhAdopt::adopt makes of the two
 * searched prices. cmdOK_Click checks the fields, repeats that calculation and fills adopted.
 * CloseMode reports the end: 1 adopted, 2 cancelled, 3 a further search, and only with 3 are the
 * chosen options written back to the indexes.
 */
#include "pricemaint/ui/frmVrkTanSrhSel.h"

#include "base/ui/BoxLeaving.h"
#include "base/ui/CCText.h"
#include "job/core/VrkKiteiDec.h"
#include "platform/msg/MessageService.h"
#include "platform/text/ByteText.h"
#include "platform/ui/BoxWidth.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/TypedFigure.h"
#include "pricelib/core/CKisotan.h"
#include "pricemaint/core/TanSrhAdopt.h"
#include "pricemaint/core/TanSrhFiles.h"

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

namespace {

const QString Title = QStringLiteral("選択資材");
// The longest code the boxes hold, and the digits of the largest price.
constexpr int CodeChars = 15;
constexpr int PriceDigits = 15;
// The grid lambda takes a caption by field number, so the order must follow the Field values, with
// one entry for each field before Himoku.
const char* const Captions[] = {"コード", "名称", "規格", "単位", "単価", "摘要"};

// Shows a price in the current price box. Separators may take a long figure
// past the characters the box holds, where the box would cut its last
// decimals: it is then shown without them; a figure that fits neither way
// widens the box's limit rather than lose digits, for 選択実行 to name.
void showPrice(QLineEdit* box, const QString& formed)
{
    // With a limit of 20, "1,234,567,890,123.4567" has 22 characters and is shown as
    // "1234567890123.4567", which has 18.
    QString shown = formed;
    if (shown.size() > box->maxLength())
        shown.remove(u',');
    if (shown.size() > box->maxLength())
        box->setMaxLength(int(shown.size()));
    // Setting an equal text would still move the cursor and drop the undo history.
    if (box->text() != shown)
        box->setText(shown);
}

// Returning a reference lets this one mapping serve both directions: formLoad reads fields through
// it and recordOf writes them. Any number without a case of its own ends at Bunrui.
QString& fieldOf(TanSrhRec& rec, int field)
{
    switch (field) {
    case frmVrkTanSrhSel::Code:
        return rec.Code;
    case frmVrkTanSrhSel::Meisyo:
        return rec.meisyo;
    case frmVrkTanSrhSel::Kikaku:
        return rec.Kikaku;
    case frmVrkTanSrhSel::Tanni:
        return rec.Tanni;
    case frmVrkTanSrhSel::Tanka:
        return rec.tanka;
    case frmVrkTanSrhSel::Tekiyo:
        return rec.Tekiyo;
    case frmVrkTanSrhSel::Himoku:
        return rec.Himoku;
    default:
        return rec.Bunrui;
    }
}

QString outOfRangeMessage()
{
    return QStringLiteral("単価が制限値を超えました");
}

} // namespace

frmVrkTanSrhSel::frmVrkTanSrhSel(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkTanSrhSel"));
    setWindowTitle(QStringLiteral("単価検索"));
    ui::setWindowChrome(this, {.controlBox = false});

    auto makeBoxes = [this](std::array<QLineEdit*, FieldCount>& boxes, const QString& prefix,
                            bool editable, QWidget* owner) {
        for (int f = 0; f < FieldCount; ++f) {
            auto* box = new QLineEdit(owner);
            box->setObjectName(prefix + QString::number(f));
            // The fields from Himoku on are hidden and locked, yet they get boxes like the rest,
            // so that recordOf can carry their values over into the adopted record.
            box->setReadOnly(!editable || f >= Himoku);
            if (f >= Himoku)
                box->hide();
            boxes[size_t(f)] = box;
        }
        boxes[Tanka]->setAlignment(Qt::AlignRight);
        // A code and a price show whole at the longest their fields hold.
        ui::fitBoxTo(boxes[Code], QString(CodeChars, u'W'));
        ui::fitBoxTo(boxes[Tanka], ui::widestFigure(PriceDigits));
    };
    auto grid = [](const std::array<QLineEdit*, FieldCount>& boxes, QGridLayout* layout) {
        // Only the visible fields are laid out. The hidden boxes stay children of their owner
        // without a place in the grid.
        for (int f = 0; f < Himoku; ++f) {
            layout->addWidget(new QLabel(QString::fromUtf8(Captions[f])), 0, f);
            layout->addWidget(boxes[size_t(f)], 1, f);
        }
        layout->setColumnStretch(Meisyo, 3);
        layout->setColumnStretch(Kikaku, 3);
        layout->setColumnStretch(Tekiyo, 3);
    };

    auto* moto = new QWidget(this);
    makeBoxes(txtMoto, QStringLiteral("txtMoto"), false, moto);
    auto* motoLayout = new QGridLayout(moto);
    motoLayout->setContentsMargins(0, 0, 0, 0);
    grid(txtMoto, motoLayout);

    auto* fraS = new QGroupBox(QStringLiteral("今回検索単価"), this);
    makeBoxes(txtS, QStringLiteral("txtS"), true, fraS);
    // These limits count characters, while cmdOK_Click measures the same texts in bytes, so a text
    // that fits its box can still be refused there. setText also cuts at these limits, which is
    // why the price goes through showPrice. Change the numbers together with the table in
    // cmdOK_Click.
    txtS[Code]->setMaxLength(15);
    txtS[Meisyo]->setMaxLength(50);
    txtS[Kikaku]->setMaxLength(50);
    txtS[Tanni]->setMaxLength(10);
    txtS[Tanka]->setMaxLength(20);
    txtS[Tekiyo]->setMaxLength(80);
    txtS[Himoku]->setMaxLength(2);
    txtS[Bunrui]->setMaxLength(10);
    grid(txtS, new QGridLayout(fraS));
    // hooks_ owns the helper of each visible box for as long as the dialog lives; the entries of
    // the hidden boxes stay null.
    for (int f = 0; f < Himoku; ++f) {
        hooks_[size_t(f)] = std::make_unique<CCText>();
        hooks_[size_t(f)]->Hook(txtS[size_t(f)]);
        hooks_[size_t(f)]->SelectText(true);
    }
    txtS[Tanka]->installEventFilter(this);

    auto* fraZ = new QGroupBox(QStringLiteral("前回検索単価"), this);
    makeBoxes(txtZ, QStringLiteral("txtZ"), false, fraZ);
    grid(txtZ, new QGridLayout(fraZ));

    // All the option buttons sit inside this frame, so formLoad can switch them off together by
    // disabling it.
    fraSaiyo = new QGroupBox(this);
    fraSaiyo->setObjectName(QStringLiteral("fraSaiyo"));
    txtSaTanka = new QLineEdit(fraSaiyo);
    txtSaTanka->setObjectName(QStringLiteral("txtSaTanka"));
    txtSaTanka->setReadOnly(true);
    txtSaTanka->setAlignment(Qt::AlignRight);
    ui::fitBoxTo(txtSaTanka, ui::widestFigure(PriceDigits));
    const char* const tanCaptions[] = {"今回検索単価（入力可）", "前回と今回の平均値",
                                       "前回と今回の小さい値", "前回と今回の大きい値"};
    auto* tanGroup = new QButtonGroup(this);
    auto* tanLayout = new QVBoxLayout;
    // The position of a button is the number handed to TanSrhAdopt::adopt, and TanSrhAdopt::Mean
    // indexes this array too. Reordering the captions alone would make a button do something other
    // than it says.
    for (int i = 0; i < 4; ++i) {
        optTan[size_t(i)] = new QRadioButton(QString::fromUtf8(tanCaptions[i]), fraSaiyo);
        optTan[size_t(i)]->setObjectName(QStringLiteral("optTan_%1").arg(i));
        tanGroup->addButton(optTan[size_t(i)], i);
        tanLayout->addWidget(optTan[size_t(i)]);
    }
    fraMaru = new QGroupBox(fraSaiyo);
    auto* maruGroup = new QButtonGroup(this);
    auto* maruLayout = new QHBoxLayout(fraMaru);
    const char* const maruCaptions[] = {"1円", "10円", "100円", "1000円"};
    for (int i = 0; i < 4; ++i) {
        optMaru[size_t(i)] = new QRadioButton(QString::fromUtf8(maruCaptions[i]), fraMaru);
        optMaru[size_t(i)]->setObjectName(QStringLiteral("optMaru_%1").arg(i));
        maruGroup->addButton(optMaru[size_t(i)], i);
        maruLayout->addWidget(optMaru[size_t(i)]);
    }
    fraHasu = new QGroupBox(fraSaiyo);
    auto* hasuGroup = new QButtonGroup(this);
    auto* hasuLayout = new QHBoxLayout(fraHasu);
    const char* const hasuCaptions[] = {"四捨五入", "切り捨て", "切り上げ"};
    for (int i = 0; i < 3; ++i) {
        optHasu[size_t(i)] = new QRadioButton(QString::fromUtf8(hasuCaptions[i]), fraHasu);
        optHasu[size_t(i)]->setObjectName(QStringLiteral("optHasu_%1").arg(i));
        hasuGroup->addButton(optHasu[size_t(i)], i);
        hasuLayout->addWidget(optHasu[size_t(i)]);
    }
    auto* saiyoLayout = new QGridLayout(fraSaiyo);
    saiyoLayout->addWidget(new QLabel(QStringLiteral("採用単価")), 0, 0);
    saiyoLayout->addWidget(txtSaTanka, 0, 1);
    saiyoLayout->addLayout(tanLayout, 1, 0, 1, 2);
    saiyoLayout->addWidget(new QLabel(QStringLiteral("平均値の時の端数処理")), 0, 2);
    saiyoLayout->addWidget(fraMaru, 1, 2);
    saiyoLayout->addWidget(fraHasu, 2, 2);
    // idClicked answers to the user's clicks and not to setChecked, so code that checks a button
    // has to call optionsChanged itself, as formLoad does.
    connect(tanGroup, &QButtonGroup::idClicked, this, &frmVrkTanSrhSel::optionsChanged);
    connect(maruGroup, &QButtonGroup::idClicked, this, &frmVrkTanSrhSel::optionsChanged);
    connect(hasuGroup, &QButtonGroup::idClicked, this, &frmVrkTanSrhSel::optionsChanged);
    // textChanged is raised by setText as well as by typing. It is connected only now that the
    // boxes and options read by recompute exist.
    connect(txtS[Tanka], &QLineEdit::textChanged, this, &frmVrkTanSrhSel::recompute);

    cmdOK = new QPushButton(QStringLiteral("選択実行"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdAdd = new QPushButton(QStringLiteral("追加検索"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    for (QPushButton* b : {cmdOK, cmdCancel, cmdAdd})
        b->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmVrkTanSrhSel::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmVrkTanSrhSel::cmdCancel_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmVrkTanSrhSel::cmdAdd_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdAdd);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("元の基礎単価")));
    layout->addWidget(moto);
    layout->addWidget(fraS);
    layout->addWidget(fraZ);
    layout->addWidget(fraSaiyo);
    layout->addLayout(buttons);
    setMinimumWidth(900);
}

// Destroying hooks_ needs the complete CCText type, which this file includes.
frmVrkTanSrhSel::~frmVrkTanSrhSel() = default;

void frmVrkTanSrhSel::formLoad()
{
    ui::centreOnScreen(this);
    // Cancelled is the starting value, so a window closed by Esc, without any button, counts as a
    // cancel.
    CloseMode = 2;
    for (int f = 0; f < FieldCount; ++f) {
        txtMoto[size_t(f)]->setText(fieldOf(source, f));
        txtS[size_t(f)]->setText(fieldOf(current, f));
        txtZ[size_t(f)]->setText(fieldOf(previous, f));
    }
    // The loop put the prices in as stored; the original and the current one are now replaced by
    // their display form. Filling the current price already runs recompute, before the earlier
    // price and the options are set, and the call at the end puts that passing result right.
    txtMoto[Tanka]->setText(TanSrhFiles::displayPrice(source.tanka));
    showPrice(txtS[Tanka], TanSrhFiles::displayPrice(current.tanka));
    // An empty code means that there was no earlier search. The mean, smaller and larger choices
    // would then have nothing to compare with, so the first option is taken whatever TanIdx says
    // and the frame is disabled.
    const bool hasPrevious = !previous.Code.isEmpty();
    fraSaiyo->setEnabled(hasPrevious);
    const int tan = hasPrevious ? std::clamp(TanIdx, 0, 3) : 0;
    optTan[size_t(tan)]->setChecked(true);
    // The indexes come from the caller and serve as array subscripts, so they are forced into
    // range: a MaruIdx of 7 becomes 3 and one of -1 becomes 0.
    optMaru[size_t(std::clamp(MaruIdx, 0, 3))]->setChecked(true);
    optHasu[size_t(std::clamp(HasuIdx, 0, 2))]->setChecked(true);
    optionsChanged();
}

// Pointer and count let one method serve the groups of four and of three. With nothing checked the
// answer is 0, the first option, which is what recompute gets while formLoad is still filling the
// boxes.
int frmVrkTanSrhSel::checkedOf(const QRadioButton* const* buttons, int count) const
{
    for (int i = 0; i < count; ++i) {
        if (buttons[i]->isChecked())
            return i;
    }
    return 0;
}

void frmVrkTanSrhSel::optionsChanged()
{
    // Rounding unit and method apply to the mean only. Their frames are disabled for the other
    // choices but keep what was checked, so it is there again when the user returns to the mean.
    const bool mean = optTan[TanSrhAdopt::Mean]->isChecked();
    fraMaru->setEnabled(mean);
    fraHasu->setEnabled(mean);
    recompute();
}

void frmVrkTanSrhSel::recompute()
{
    // This runs at each keystroke, so a price that is out of range or cannot be read raises no
    // message here; cmdOK_Click does the telling.
    const TanSrhAdopt::Adopted adopted =
        TanSrhAdopt::adopt(txtS[Tanka]->text(), txtZ[Tanka]->text(), checkedOf(optTan.data(), 4),
                           checkedOf(optMaru.data(), 4), checkedOf(optHasu.data(), 3));
    txtSaTanka->setText(adopted.price);
}

// priceLeft's answer is dropped because a focus change cannot be refused at this point; priceLeft
// brings the focus back itself. The event still goes on to the base class.
bool frmVrkTanSrhSel::eventFilter(QObject* watched, QEvent* event)
{
    // A price left for ｷｬﾝｾﾙ or 追加検索 is not adopted, so it is not read
    // either; nor is one whose window the user leaves, for another window or
    // as the dialog closes by Esc or its close box.
    if (watched == txtS[Tanka] && event->type() == QEvent::FocusOut && !refusing_ &&
        ui::leftForReading(*event, {cmdCancel, cmdAdd}))
        (void)priceLeft();
    return FormDialog::eventFilter(watched, event);
}

bool frmVrkTanSrhSel::priceLeft()
{
    // Read as the price the dialog adopts untouched is read, and formed as
    // that one is shown: a typed 14500.7 is adopted as 14,500.7, as the
    // same figure from the search file is. What cannot be read stays as
    // typed, named, so that 選択実行 never finds the box emptied behind the
    // user's back.
    QLineEdit* box = txtS[Tanka];
    const vb::TypedFigure figure = vb::TypedFigure::read(box->text());
    // An empty price may be left without a message, so the user can clear the box and move on.
    // cmdOK_Click is where it is refused.
    if (figure.isEmpty())
        return true;
    if (!figure.isNumber()) {
        // The message box and the return of the focus can make this box lose the focus again.
        // Without the flag the event filter would then start a second reading, and a second
        // message, inside the first.
        refusing_ = true;
        MsgBox(
            CKisotan::priceUnusable(QStringLiteral("検索単価"), txtS[Code]->text(), figure.error()),
            vbCritical, Title);
        box->setFocus();
        ui::giveKeyboardBack(box);
        refusing_ = false;
        return false;
    }
    // If forming changes the text, textChanged runs recompute, so the adopted price follows the
    // figure as it was read.
    showPrice(box, VrkKiteiDec::FormatNum(figure.currency()));
    return true;
}

TanSrhRec frmVrkTanSrhSel::recordOf(const std::array<QLineEdit*, FieldCount>& boxes) const
{
    TanSrhRec rec;
    // All fields are read, the hidden ones included. The price comes out as the text shown,
    // separators and all, and cmdOK_Click replaces it afterwards.
    for (int f = 0; f < FieldCount; ++f)
        fieldOf(rec, f) = boxes[size_t(f)]->text();
    return rec;
}

void frmVrkTanSrhSel::cmdOK_Click()
{
    // The order of the table is the order of the messages: the first empty field is named, gets
    // the focus and ends the attempt. Code, 規格 and 摘要 may stay empty.
    const struct
    {
        Field field;
        const char16_t* message;
    } required[] = {
        {Meisyo, u"名称を入力して下さい"},
        {Tanni, u"単位を入力して下さい"},
        {Tanka, u"単価を入力して下さい"},
    };
    for (const auto& r : required) {
        const QString text = txtS[r.field]->text();
        // Blanks are no price either.
        if (r.field == Tanka ? vb::TypedFigure::read(text).isEmpty() : text.isEmpty()) {
            MsgBox(QString::fromUtf16(r.message), vbCritical, Title);
            txtS[r.field]->setFocus();
            return;
        }
    }
    const struct
    {
        Field field;
        const char16_t* name;
        int limit;
    } limits[] = {
        {Meisyo, u"名称", 50}, {Kikaku, u"規格", 50}, {Tanka, u"単価", 20},
        {Tekiyo, u"摘要", 80}, {Tanni, u"単位", 10},
    };
    // A price for which showPrice widened the box is caught here, since it is longer than 20. Its
    // digits are all still there for the user to correct.
    for (const auto& l : limits) {
        if (text::byteLength(txtS[l.field]->text()) > l.limit) {
            MsgBox(QString::fromUtf16(l.name) + QStringLiteral("文字数が多すぎます。") +
                       QString::number(l.limit) + QStringLiteral("文字以内に収めて下さい"),
                   vbCritical, Title);
            txtS[l.field]->setFocus();
            return;
        }
    }
    // The box is read again as it stands, by the reading of its leaving.
    if (!priceLeft())
        return;
    // Calculated anew rather than taken from txtSaTanka, because that box holds only the price and
    // not the reasons for a refusal or the record it came from.
    const TanSrhAdopt::Adopted price =
        TanSrhAdopt::adopt(txtS[Tanka]->text(), txtZ[Tanka]->text(), checkedOf(optTan.data(), 4),
                           checkedOf(optMaru.data(), 4), checkedOf(optHasu.data(), 3));
    if (price.outOfRange) {
        MsgBox(outOfRangeMessage(), vbCritical, Title);
        txtS[Tanka]->setFocus();
        return;
    }
    if (price.refused != TanSrhAdopt::Adopted::Refused::None) {
        // The message names the code of the record whose price could not be read. The focus goes
        // to the current price in both cases, as the boxes of the earlier search cannot be edited.
        const bool current = price.refused == TanSrhAdopt::Adopted::Refused::Current;
        MsgBox(CKisotan::priceUnusable(QStringLiteral("検索単価"),
                                       (current ? txtS : txtZ)[Code]->text(), price.why),
               vbCritical, Title);
        txtS[Tanka]->setFocus();
        return;
    }
    // Name, unit and the other fields come from the same record as the price, with the user's
    // edits if it is the current one. The price is then overwritten with the calculated one,
    // because a mean stands in neither record.
    adopted = recordOf(price.fromPrevious ? txtZ : txtS);
    adopted.tanka = price.price;
    CloseMode = 1;
    close();
}

void frmVrkTanSrhSel::cmdCancel_Click()
{
    CloseMode = 2;
    close();
}

void frmVrkTanSrhSel::cmdAdd_Click()
{
    // The caller gets the options back to hand to the dialog of the next search. The boxes are
    // neither checked nor copied, so adopted stays as it was.
    TanIdx = checkedOf(optTan.data(), 4);
    MaruIdx = checkedOf(optMaru.data(), 4);
    HasuIdx = checkedOf(optHasu.data(), 3);
    CloseMode = 3;
    close();
}
