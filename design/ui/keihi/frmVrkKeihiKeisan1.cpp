/*
 * Takes the inputs of one design side's overhead, computes the result and, on 採用, stores both in
 * the caller's set. formLoad reads the parameters, fills the two lists from them and then shows
 * the record. 計算 turns the controls into a KeihiInput, and only a result that can be stored
 * becomes result_ and enables 採用; editing an input disables it again, which keeps inputs and
 * result a matching pair. The text boxes are registered in fields_ with a kind and a caption,
 * which steer how they are read, refused and reformatted. The reverse computation starts from the
 * same computed state and closes the window once it has saved.
 */
#include "design/ui/keihi/frmVrkKeihiKeisan1.h"

#include "base/ui/BoxLeaving.h"
#include "base/ui/CCText.h"
#include "design/ui/keihi/frmVrkKeihiKeisanR.h"
#include "job/core/VrkDec.h"
#include "overhead/core/CVrkKeihi.h"
#include "overhead/core/CVrkKeihiRec.h"
#include "overhead/core/KeihiKingaku.h"
#include "overhead/core/VrkKeihiInf.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Beep.h"
#include "platform/ui/BoxWidth.h"
#include "platform/ui/CommandLeaving.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/TypedFigure.h"
#include "platform/vb/VbFormat.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using vb::Currency;

const QString Caption = QStringLiteral("経費計算");

// The snow grades as the list shows them; the record stores the grade number.
const char16_t* const Grades[] = {u"なし", u"５等級", u"４等級", u"３等級", u"２等級", u"１等級"};

// The list runs from the highest grade number down: position 1 is ５等級 (6 - 1 = 5) and position 5
// is １等級 (6 - 5 = 1). Position 0, and the -1 of a list without a selection, give 0 for なし.
int gradeOfPosition(int position)
{
    return position <= 0 ? 0 : 6 - position;
}

// The inverse of gradeOfPosition. A stored grade outside 1 to 5 falls back to position 0, なし, so
// the result can be used as a list index as it is.
int positionOfGrade(int grade)
{
    return grade >= 1 && grade <= 5 ? 6 - grade : 0;
}

QString rateText(Currency rate, const char16_t* pattern)
{
    return vb::Format(rate, pattern);
}

// Amounts as the result labels show them.
QString amountLabel(Currency amount)
{
    return vb::Format(amount, u"#,##0");
}

QLabel* resultLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // Reserving the width of a thirteen-digit amount keeps the columns from shifting when 計算 fills
    // the labels.
    label->setMinimumWidth(
        label->fontMetrics().horizontalAdvance(QStringLiteral("9,999,999,999,999")));
    return label;
}

QLabel* rateLabel(QWidget* parent, const char* name)
{
    auto* label = resultLabel(parent, name);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("999.99 %")));
    return label;
}

QPushButton* makeButton(QWidget* parent, const QString& caption, const char* name)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // In a dialog, Enter would press an auto-default button; in this window Enter serves to move
    // from one input to the next.
    button->setAutoDefault(false);
    return button;
}

} // namespace

frmVrkKeihiKeisan1::frmVrkKeihiKeisan1(KeihiFamily family, CVrkKeihi& keihi, int side,
                                       QWidget* parent)
    : FormDialog(parent), reverseWindow(&frmVrkKeihiKeisanR::FormShow),
      traits_(KeihiFamilyTraits::of(family)), keihi_(keihi), side_(side)
{
    setObjectName(traits_.isLand() ? QStringLiteral("frmVrkKeihiKeisan1")
                                   : QStringLiteral("frmVrkKeihiKeisanN1"));
    setWindowTitle(Caption);
    ui::setWindowChrome(this, {});
    buildWindow();
}

frmVrkKeihiKeisan1::~frmVrkKeihiKeisan1() = default;

KeihiInputResult frmVrkKeihiKeisan1::FormShow(QWidget* parent, KeihiFamily family, CVrkKeihi& keihi,
                                              int side)
{
    frmVrkKeihiKeisan1 form(family, keihi, side, parent);
    form.exec();
    return form.outcome();
}

// Meant to be read after exec has ended. A window closed in any way other than a confirmed 採用 or a
// saved reverse computation has neither flag set and counts as cancelled. The reverse case is
// tested first because it makes the result window close instead of redraw.
KeihiInputResult frmVrkKeihiKeisan1::outcome() const
{
    if (savedByReverse_)
        return KeihiInputResult::SavedByReverse;
    return adopted_ ? KeihiInputResult::Adopted : KeihiInputResult::Cancelled;
}

// Creates a figure box and enters it in fields_, without which valueOf would read it as 0 and
// figuresReadable would skip it. Its caption is empty until buildWindow calls setCaption.
QLineEdit* frmVrkKeihiKeisan1::addField(const char* name, Kind kind, bool enterMoves)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(Qt::AlignRight);
    auto* hook = new CCText(box);
    hook->Hook(box);
    hook->EnterKey(enterMoves);
    hook->SelectText(true);
    hook->LimitFlag(7); // digits, "-" and "."
    hooks_.push_back(hook);
    box->installEventFilter(this);
    // 契約保証's letter and the menu's commands leave the box as a click
    // elsewhere does: a figure refused stops them, once.
    ui::leaveBeforeCommands(box, {}, [this, box] {
        // While a refusal is being handled, its message has already been shown, and before loading
        // there is nothing typed to judge; in both cases the command may go on.
        if (refocusing_ || !isLoaded())
            return true;
        // Searched for when a command runs, not captured: the box enters fields_ only further
        // down, and its caption comes later still.
        const auto field = std::find_if(fields_.cbegin(), fields_.cend(),
                                        [box](const Field& f) { return f.box == box; });
        return field == fields_.cend() || leaveField(*field);
    });
    // textEdited reports the user's typing and not setText, so filling the boxes from the record
    // or reformatting one on leaving it does not disable 採用.
    connect(box, &QLineEdit::textEdited, this, &frmVrkKeihiKeisan1::inputChanged);
    fields_.push_back({box, kind, {}});
    // An amount from the design document may be as large as a Currency
    // holds; a rate stays within a few digits.
    if (kind == Kind::Amount)
        ui::fitBoxTo(box, ui::widestFigure(15));
    else
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString(7, u'9')) + 12);
    return box;
}

void frmVrkKeihiKeisan1::buildWindow()
{
    const bool land = traits_.isLand();
    auto* menuBar = new QMenuBar(this);
    QMenu* option = menuBar->addMenu(QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"));
    mnuGyaku = option->addAction(QString::fromUtf16(traits_.reverseMenu));
    mnuGyaku->setObjectName(QStringLiteral("mnuGyaku"));
    ui::connectCommand(mnuGyaku, this, [this] { mnuGyaku_Click(); });

    auto* top = new QGridLayout;
    lblSide = new QLabel(this);
    lblSide->setObjectName(QStringLiteral("lblSide"));
    cboKosyu = new QComboBox(this);
    cboKosyu->setObjectName(QStringLiteral("cboKosyu"));
    cboChiiki = new QComboBox(this);
    cboChiiki->setObjectName(QStringLiteral("cboChiiki"));
    for (QComboBox* list : {cboKosyu, cboChiiki}) {
        list->setMinimumContentsLength(18);
        list->installEventFilter(this);
        connect(list, &QComboBox::activated, this, &frmVrkKeihiKeisan1::inputChanged);
    }
    top->addWidget(new QLabel(QStringLiteral("工種区分"), this), 0, 0);
    top->addWidget(cboKosyu, 0, 1);
    top->addWidget(lblSide, 0, 2, Qt::AlignRight);
    top->addWidget(new QLabel(QStringLiteral("施工地域・工事場所"), this), 1, 0);
    top->addWidget(cboChiiki, 1, 1);
    top->setColumnStretch(1, 1);

    // 共通仮設費計算
    auto* kyotuBox = new QGroupBox(QStringLiteral("共通仮設費計算"), this);
    auto* kyotu = new QGridLayout(kyotuBox);
    int row = 0;
    // Adds one captioned input row. For a label or a list the cast gives null, which matches no
    // entry of fields_, so only text boxes take the caption for their messages.
    const auto input = [this](QGridLayout* grid, int r, const QString& caption, QWidget* field) {
        grid->addWidget(new QLabel(caption), r, 0);
        grid->addWidget(field, r, 1);
        setCaption(qobject_cast<QLineEdit*>(field), caption);
    };
    txtCyokko = addField("txtCyokko", Kind::Amount);
    input(kyotu, row++, QStringLiteral("直接工事費"), txtCyokko);
    txtKyotuTumi = addField("txtKyotuTumi", Kind::Amount, false);
    input(kyotu, row++, QStringLiteral("共通仮設費積上分"), txtKyotuTumi);
    txtShikyuhin = addField("txtShikyuhin", Kind::Amount);
    input(kyotu, row++, QStringLiteral("支給品費"), txtShikyuhin);
    txtKikai = addField("txtKikai", Kind::Amount);
    input(kyotu, row++, QStringLiteral("無償貸付機械等評価額"), txtKikai);
    txtSonshitu = addField("txtSonshitu", Kind::Amount);
    input(kyotu, row++, QStringLiteral("事業損失防止施設費"), txtSonshitu);
    txtKoujo = addField("txtKoujo", Kind::Amount);
    input(kyotu, row++, QStringLiteral("直工費からの控除額"), txtKoujo);
    // The image-up box and, further down, its two labels exist under the land rules only.
    // Elsewhere their pointers stay null, which is why showRecord, makeInput and showResult test
    // them before use.
    if (land) {
        txtImageTumi = addField("txtImageTumi", Kind::Amount, false);
        input(kyotu, row++, QStringLiteral("ｲﾒｰｼﾞｱｯﾌﾟ経費積上分"), txtImageTumi);
    }
    auto* cmdHosoku1 = makeButton(kyotuBox, QStringLiteral("補足"), "cmdHosoku1");
    kyotu->addWidget(cmdHosoku1, row++, 0, Qt::AlignLeft);
    connect(cmdHosoku1, &QPushButton::clicked, this, [] {
        MsgBox(QStringLiteral(
                   "積み上げ計算額に含まれる項目\n\n・運搬費\n・準備費\n・事業損失防止施設費\n"
                   "・安全費\n・役務費\n・技術管理費\n・営繕費\n"),
               vbInformation, QStringLiteral("補足"));
    });
    int r = 0;
    lblKyotuRitu = resultLabel(kyotuBox, "lblKyotuRitu");
    lblKyotuPer = rateLabel(kyotuBox, "lblKyotuPer");
    kyotu->addWidget(new QLabel(QStringLiteral("共通仮設費(率分)")), r, 3);
    kyotu->addWidget(lblKyotuRitu, r, 4);
    kyotu->addWidget(lblKyotuPer, r++, 5);
    if (land) {
        lblImageRitu = resultLabel(kyotuBox, "lblImageRitu");
        lblImagePer = rateLabel(kyotuBox, "lblImagePer");
        kyotu->addWidget(new QLabel(QStringLiteral("ｲﾒｰｼﾞｱｯﾌﾟ経費(率分)")), r, 3);
        kyotu->addWidget(lblImageRitu, r, 4);
        kyotu->addWidget(lblImagePer, r++, 5);
    }
    lblKyotu = resultLabel(kyotuBox, "lblKyotu");
    kyotu->addWidget(new QLabel(QStringLiteral("共通仮設費計")), r, 3);
    kyotu->addWidget(lblKyotu, r++, 4);
    lblJunKojihi = resultLabel(kyotuBox, "lblJunKojihi");
    kyotu->addWidget(new QLabel(QStringLiteral("純工事費")), r, 3);
    kyotu->addWidget(lblJunKojihi, r++, 4);
    kyotu->setColumnMinimumWidth(2, 24);
    // Both counters already point past their last row, so the spare height goes below the longer
    // column. Under the land rules the left side has used 8 rows and the right 4, and row 8
    // stretches.
    kyotu->setRowStretch(std::max(row, r), 1);

    // 現場管理費計算
    auto* genbaBox = new QGroupBox(QStringLiteral("現場管理費計算"), this);
    auto* genba = new QGridLayout(genbaBox);
    row = 0;
    lblGenbaTumi = resultLabel(genbaBox, "lblGenbaTumi");
    input(genba, row++, QStringLiteral("現場管理費積上分"), lblGenbaTumi);
    txtGenbaKasan = addField("txtGenbaKasan", Kind::Rate);
    input(genba, row++, QStringLiteral("現場管理費率加算値 (％)"), txtGenbaKasan);
    // The grade list, the winter rate box and its label are created together, so a test of
    // cboSekisetu elsewhere in the class answers for all three.
    if (traits_.snow) {
        cboSekisetu = new QComboBox(genbaBox);
        cboSekisetu->setObjectName(QStringLiteral("cboSekisetu"));
        for (const char16_t* grade : Grades)
            cboSekisetu->addItem(QString::fromUtf16(grade));
        cboSekisetu->installEventFilter(this);
        // Two signals with different jobs: currentIndexChanged also comes when showRecord sets the
        // grade, so the winter rate box follows it, while activated comes from the user alone and
        // is what disables 採用.
        connect(cboSekisetu, &QComboBox::currentIndexChanged, this,
                &frmVrkKeihiKeisan1::cboSekisetu_Click);
        connect(cboSekisetu, &QComboBox::activated, this, &frmVrkKeihiKeisan1::inputChanged);
        input(genba, row++, QStringLiteral("積雪寒冷地域"), cboSekisetu);
        txtToukiritu = addField("txtToukiritu", Kind::Winter);
        lblToukiritu = new QLabel(QStringLiteral("冬期率"), genbaBox);
        setCaption(txtToukiritu, lblToukiritu->text());
        lblToukiritu->setObjectName(QStringLiteral("lblToukiritu"));
        genba->addWidget(lblToukiritu, row, 0);
        genba->addWidget(txtToukiritu, row++, 1);
    }
    auto* cmdHosoku2 = makeButton(genbaBox, QStringLiteral("補足"), "cmdHosoku2");
    genba->addWidget(cmdHosoku2, row++, 0, Qt::AlignLeft);
    connect(cmdHosoku2, &QPushButton::clicked, this, [] {
        MsgBox(QStringLiteral("[例]\n\n基礎地盤から堤頂までの高さが20m以上の砂防は、"
                              "砂防･地すべり等工事に2%加算する\n"),
               vbInformation, QStringLiteral("補足"));
    });
    r = 0;
    lblGenbaRitu = resultLabel(genbaBox, "lblGenbaRitu");
    lblGenbaPer = rateLabel(genbaBox, "lblGenbaPer");
    genba->addWidget(new QLabel(QStringLiteral("現場管理費(率分)")), r, 3);
    genba->addWidget(lblGenbaRitu, r, 4);
    genba->addWidget(lblGenbaPer, r++, 5);
    lblKojiGenka = resultLabel(genbaBox, "lblKojiGenka");
    genba->addWidget(new QLabel(QStringLiteral("工事原価")), r, 3);
    genba->addWidget(lblKojiGenka, r++, 4);
    genba->setColumnMinimumWidth(2, 24);
    genba->setRowStretch(std::max(row, r), 1);

    // 一般管理費計算
    auto* ippanBox = new QGroupBox(QStringLiteral("一般管理費計算"), this);
    auto* ippan = new QGridLayout(ippanBox);
    row = 0;
    lblIppanTumi = resultLabel(ippanBox, "lblIppanTumi");
    input(ippan, row++, QStringLiteral("一般管理費積上分"), lblIppanTumi);
    txtMaebarai = addField("txtMaebarai", Kind::Rate);
    input(ippan, row++, QStringLiteral("前払金支出割合 (％)"), txtMaebarai);
    chkHosyo = new QCheckBox(QStringLiteral("契約保証(&K)"), ippanBox);
    chkHosyo->setObjectName(QStringLiteral("chkHosyo"));
    chkHosyo->installEventFilter(this);
    // clicked is not sent by setChecked, so loading a record does not come through here.
    // inputChanged is called outright because the setText in chkHosyo_Click sends no textEdited.
    connect(chkHosyo, &QCheckBox::clicked, this, [this] {
        chkHosyo_Click();
        inputChanged();
    });
    ippan->addWidget(chkHosyo, row++, 0);
    txtHosyoRitu = addField("txtHosyoRitu", Kind::Rate);
    lblHosyoRitu = new QLabel(QStringLiteral("契約保証率 (％)"), ippanBox);
    // This row does not use the input helper: its label must be kept in a member, to be hidden and
    // shown together with the box, so the caption is registered by hand.
    setCaption(txtHosyoRitu, lblHosyoRitu->text());
    ippan->addWidget(lblHosyoRitu, row, 0);
    ippan->addWidget(txtHosyoRitu, row++, 1);
    r = 0;
    lblIppanRitu = resultLabel(ippanBox, "lblIppanRitu");
    lblIppanPer = rateLabel(ippanBox, "lblIppanPer");
    ippan->addWidget(new QLabel(QStringLiteral("一般管理費(率分)")), r, 3);
    ippan->addWidget(lblIppanRitu, r, 4);
    ippan->addWidget(lblIppanPer, r++, 5);
    lblKojiKakaku = resultLabel(ippanBox, "lblKojiKakaku");
    auto* kakakuCaption = new QLabel(QStringLiteral("工事価格"));
    QFont bold = kakakuCaption->font();
    bold.setBold(true);
    kakakuCaption->setFont(bold);
    lblKojiKakaku->setFont(bold);
    ippan->addWidget(kakakuCaption, r, 3);
    ippan->addWidget(lblKojiKakaku, r++, 4);
    ippan->setColumnMinimumWidth(2, 24);
    ippan->setRowStretch(std::max(row, r), 1);

    // The input columns of the three groups line up.
    int labelWidth = 0;
    for (QGroupBox* box : {kyotuBox, genbaBox, ippanBox}) {
        auto* grid = static_cast<QGridLayout*>(box->layout());
        for (int i = 0; i < grid->rowCount(); ++i) {
            // rowCount includes the stretch row set for each group, which holds no item, hence the
            // null test. Buttons and the check box in column 0 count towards the width as the
            // labels do.
            if (QLayoutItem* item = grid->itemAtPosition(i, 0); item && item->widget())
                labelWidth = std::max(labelWidth, item->widget()->sizeHint().width());
        }
    }
    for (QGroupBox* box : {kyotuBox, genbaBox, ippanBox})
        static_cast<QGridLayout*>(box->layout())->setColumnMinimumWidth(0, labelWidth);

    cmdKeisan = makeButton(this, QStringLiteral("計算"), "cmdKeisan");
    cmdSaiyo = makeButton(this, QStringLiteral("採用"), "cmdSaiyo");
    cmdCancel = makeButton(this, QStringLiteral("ｷｬﾝｾﾙ"), "cmdCancel");
    connect(cmdKeisan, &QPushButton::clicked, this, &frmVrkKeihiKeisan1::cmdKeisan_Click);
    connect(cmdSaiyo, &QPushButton::clicked, this, &frmVrkKeihiKeisan1::cmdSaiyo_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmVrkKeihiKeisan1::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {cmdKeisan, cmdSaiyo, cmdCancel}) {
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("ｷｬﾝｾﾙ")) +
                                40);
        buttons->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(top);
    layout->addWidget(kyotuBox);
    layout->addWidget(genbaBox);
    layout->addWidget(ippanBox);
    layout->addLayout(buttons);
    // The window follows its layout's size hint: it shrinks and grows as the 契約保証率 row is hidden
    // and shown, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmVrkKeihiKeisan1::formLoad()
{
    if (cboSekisetu) {
        // Setting index 0 on a list that already stands there sends no signal, so the handler is
        // called directly to bring the winter rate box into its disabled state.
        const QSignalBlocker quiet(cboSekisetu);
        cboSekisetu->setCurrentIndex(0);
        cboSekisetu_Click();
    }
    (void)VrkKeihi::ReadKeihiFile(param_, VrkKeihi::KeihiInfPath(traits_.family), traits_.family);
    lblSide->setText(side_ == 0 ? QStringLiteral("＜当初設計＞")
                                : QStringLiteral("＜変更・予算＞"));
    // The lists must be filled before showRecord, which picks their entries by code. If the
    // parameters bring no entries, both lists stay without a selection and listsChosen later stops
    // 計算.
    fillLists();
    showRecord();
    // No result belongs to the loaded figures yet; result_ is filled by 計算 only, and storing
    // before that would write an empty one.
    cmdSaiyo->setEnabled(false);
    txtCyokko->setFocus();
    // Centred at the size it opens with, which the lists just filled set.
    adjustSize();
    ui::centreOnScreen(this);
}

void frmVrkKeihiKeisan1::fillLists()
{
    const auto fill = [](QComboBox* list, const QList<KeihiKbn>& entries) {
        const QSignalBlocker quiet(list);
        list->clear();
        // The number is padded to two digits, so entry 3 reads "03" and then its name. Those first
        // two characters are the code that showRecord searches for and storeRecord stores;
        // changing this text format would break both.
        for (const KeihiKbn& entry : entries)
            list->addItem(
                QStringLiteral("%1 %2").arg(entry.No, 2, 10, QLatin1Char('0')).arg(entry.Name));
    };
    fill(cboChiiki, param_.Chiiki);
    fill(cboKosyu, param_.Kosyu);
}

void frmVrkKeihiKeisan1::showRecord()
{
    const CVrkKeihiRec& rec = side_ == 0 ? keihi_.Gen() : keihi_.Hen();
    // Selects the entry whose first two characters equal the stored code. An unknown or empty code
    // leaves the list at -1, so the user has to choose, where a default entry would silently
    // change the classification.
    const auto choose = [](QComboBox* list, const QString& code) {
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(-1);
        for (int i = 0; i < list->count(); ++i) {
            if (list->itemText(i).left(2) == code) {
                list->setCurrentIndex(i);
                break;
            }
        }
    };
    choose(cboKosyu, rec.KosyuKubun);
    choose(cboChiiki, rec.ChiikiBasyo);
    txtCyokko->setText(VrkKeihi::AmountText(rec.Cyokko));
    txtKyotuTumi->setText(VrkKeihi::AmountText(rec.KyotuTumi));
    txtShikyuhin->setText(VrkKeihi::AmountText(rec.Shikyuhin));
    txtKikai->setText(VrkKeihi::AmountText(rec.Kikai));
    txtSonshitu->setText(VrkKeihi::AmountText(rec.Sonshitu));
    txtKoujo->setText(VrkKeihi::AmountText(rec.Koujo));
    if (txtImageTumi)
        txtImageTumi->setText(VrkKeihi::AmountText(rec.ImageTumi));
    lblGenbaTumi->setText(amountLabel(rec.GenbaTumi));
    // Rates are padded to six characters: 2.5 becomes "2.50" with two spaces before it.
    // eventFilter removes the padding when the box is entered.
    txtGenbaKasan->setText(vb::Format(rec.GenbaKasan, u"#0.00").rightJustified(6));
    if (cboSekisetu) {
        cboSekisetu->setCurrentIndex(positionOfGrade(rec.Sekisetu));
        // Without a grade the winter rate box is left empty, which counts as 0, instead of showing
        // a rate that does not apply.
        txtToukiritu->setText(
            cboSekisetu->currentIndex() == 0 ? QString() : vb::Format(rec.Toukiritu, u"0.00"));
    }
    lblIppanTumi->setText(amountLabel(rec.IppanTumi));
    txtMaebarai->setText(vb::Format(rec.MaebaraiWari, u"#0.00").rightJustified(6));
    chkHosyo->setChecked(rec.Hosyo);
    txtHosyoRitu->setText(rec.Hosyo ? vb::Format(rec.HosyoRitu, u"#0.00").rightJustified(6)
                                    : QString());
    // setChecked does not run the click handler, so the visibility of the rate and its label is
    // set here as well.
    txtHosyoRitu->setVisible(rec.Hosyo);
    lblHosyoRitu->setVisible(rec.Hosyo);
}

// The unit is cut from the caption because it would read oddly in a refusal: "前払金支出割合 (％)" is kept
// as "前払金支出割合". A box that is not registered is ignored.
void frmVrkKeihiKeisan1::setCaption(const QLineEdit* box, const QString& caption)
{
    for (Field& field : fields_) {
        if (field.box == box)
            field.caption = QString(caption).remove(QStringLiteral(" (％)"));
    }
}

// Amounts are whole numbers, and both kinds of rate have two decimal places, the same places their
// display patterns show.
int frmVrkKeihiKeisan1::decimalsOf(Kind kind)
{
    return kind == Kind::Amount ? 0 : 2;
}

// Forms the figure to the places of the box's kind. The result may hold no value, so value() may
// be called on it only after refusalOf or figuresReadable has passed the box; makeInput uses
// valueOr instead. A box missing from fields_ gives 0.
vb::Result<Currency> frmVrkKeihiKeisan1::valueOf(const QLineEdit* box) const
{
    for (const Field& field : fields_) {
        if (field.box == box)
            return VrkKeihi::FormedValue(vb::TypedFigure::read(box->text()),
                                         decimalsOf(field.kind));
    }
    return Currency();
}

// Gives the message to show, or an empty string when the figure can be used. Emptiness is tested
// first, so that an empty box is never refused as not being a number.
QString frmVrkKeihiKeisan1::refusalOf(const Field& field) const
{
    const vb::TypedFigure typed = vb::TypedFigure::read(field.box->text());
    // An empty box is 0 in this window; a figure whose rounding to the box's
    // places would leave the range is past it as well.
    if (typed.isEmpty())
        return QString();
    if (!typed.isNumber())
        return typed.refusal(field.caption);
    if (!VrkKeihi::FormedValue(typed, decimalsOf(field.kind)))
        return vb::TooLargeMessage(field.caption);
    return QString();
}

// Checks the boxes in the order buildWindow added them and stops at the first refusal, so the user
// sees one message at a time. Hidden boxes are checked too; the 0 that chkHosyo_Click writes keeps
// the hidden 契約保証率 from being refused.
bool frmVrkKeihiKeisan1::figuresReadable()
{
    for (const Field& field : fields_) {
        const QString refusal = refusalOf(field);
        if (refusal.isEmpty())
            continue;
        // Taken as 0, the figure would compute, and 採用 store, an overhead
        // the user never asked for.
        MsgBox(refusal, vbCritical, Caption);
        keyboardToRefused(field.box);
        return false;
    }
    return true;
}

bool frmVrkKeihiKeisan1::listsChosen()
{
    // An index of -1 means that the stored code matched no entry or the list is empty. When both
    // lists lack a choice, 工種区分 gets the keyboard first.
    QComboBox* unchosen = cboKosyu->currentIndex() < 0    ? cboKosyu
                          : cboChiiki->currentIndex() < 0 ? cboChiiki
                                                          : nullptr;
    if (!unchosen)
        return true;
    ui::beep();
    MsgBox(QStringLiteral("工種区分または施工地域･工事場所が\n未選択です"), vbExclamation, Caption);
    keyboardToRefused(unchosen);
    return false;
}

void frmVrkKeihiKeisan1::keyboardToRefused(QWidget* box)
{
    // The click that ran the command was the command's own, and is taken:
    // none is held.
    ui::giveKeyboardBack(box, false);
}

// Judges the box being left and rewrites its figure in the display form. False means that the
// figure was refused, the message shown and the keyboard given back; an empty box is accepted and
// stays empty.
bool frmVrkKeihiKeisan1::leaveField(const Field& field)
{
    QLineEdit* box = field.box;
    if (box->text().trimmed().isEmpty())
        return true;
    if (const QString refusal = refusalOf(field); !refusal.isEmpty()) {
        // The message box and the return of the keyboard cause focus changes of their own. Without
        // this flag they would come back here through eventFilter and show the same refusal again.
        refocusing_ = true;
        MsgBox(refusal, vbCritical, Caption);
        ui::giveKeyboardBack(box);
        // The zero timer runs once control is back in the event loop, so the flag still covers the
        // focus events that arise while the keyboard is being returned.
        QTimer::singleShot(0, this, [this] { refocusing_ = false; });
        return false;
    }
    // The figure formed with the box's own pattern, which is what 計算 and
    // 採用 take from it.
    const Currency value = valueOf(box).value();
    // A rate typed as 7.5 becomes "7.50" padded to six characters, and a winter rate of 1.5
    // becomes "1.50" without padding. These are the forms showRecord uses, so a box looks the same
    // whether loaded or typed.
    switch (field.kind) {
    case Kind::Amount:
        box->setText(VrkKeihi::AmountText(value));
        break;
    case Kind::Rate:
        box->setText(vb::Format(value, u"#0.00").rightJustified(6));
        break;
    case Kind::Winter:
        box->setText(vb::Format(value, u"0.00"));
        break;
    }
    return true;
}

// Three duties: entering a text box strips the padding of its figure, leaving it has the figure
// judged and reformatted, and Enter on a list moves to the next control. Apart from that Enter,
// events go on to the base class.
bool frmVrkKeihiKeisan1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // Entering a field, not the window coming back to one a message box
        // took the keyboard from: the figure it refused stays selected, for
        // the mend typed next to replace it.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        for (const Field& field : fields_) {
            if (field.box == watched && reason != Qt::ActiveWindowFocusReason &&
                reason != Qt::PopupFocusReason)
                field.box->setText(field.box->text().trimmed());
        }
    } else if (event->type() == QEvent::FocusOut && !refocusing_ && isLoaded()) {
        // A box whose window is left for another is not left; nor is one
        // left for ｷｬﾝｾﾙ, which keeps nothing of it.
        if (ui::leftForReading(*event, {cmdCancel})) {
            for (const Field& field : fields_) {
                // The answer is not needed: the focus has already moved, and leaveField brings it
                // back itself when it refuses the figure.
                if (field.box == watched)
                    (void)leaveField(field);
            }
        }
    } else if (event->type() == QEvent::KeyPress && qobject_cast<QComboBox*>(watched)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return FormDialog::eventFilter(watched, event);
}

// Position 0 and an absent selection both disable the winter rate. Its text is kept, so a user who
// switches to なし and back finds the rate again.
void frmVrkKeihiKeisan1::cboSekisetu_Click()
{
    const bool graded = cboSekisetu->currentIndex() > 0;
    txtToukiritu->setEnabled(graded);
    lblToukiritu->setEnabled(graded);
}

void frmVrkKeihiKeisan1::chkHosyo_Click()
{
    const bool on = chkHosyo->isChecked();
    txtHosyoRitu->setVisible(on);
    lblHosyoRitu->setVisible(on);
    if (on) {
        // The focus can move only after the box has been made visible, because a hidden widget
        // does not take the keyboard.
        txtHosyoRitu->setFocus();
    } else {
        // A rate left in the hidden box would still go into the computation through makeInput, so
        // it is reset to 0.
        txtHosyoRitu->setText(QStringLiteral("0"));
    }
}

void frmVrkKeihiKeisan1::inputChanged()
{
    // What 採用 stores must be what 計算 computed from.
    cmdSaiyo->setEnabled(false);
}

KeihiInput frmVrkKeihiKeisan1::makeInput() const
{
    // Each figure as its box forms it ("#,##0", "#0.00", 契約保証率 and
    // 冬期率 to two places); the boxes have been read by figuresReadable.
    const auto value = [this](const QLineEdit* box) {
        return valueOf(box).valueOr(Currency());
    };
    KeihiInput in;
    in.FileName = VrkKeihi::KeihiInfPath(traits_.family);
    // The computation takes the entry's position counted from 1, not its code: the third entry
    // gives 3 whatever two digits it starts with. A list without a selection would give 0, so
    // callers run listsChosen first or rely on a 計算 that did.
    in.KosyuNo = cboKosyu->currentIndex() + 1;
    in.ChiikiNo = cboChiiki->currentIndex() + 1;
    in.Cyokko = value(txtCyokko);
    in.KyotuTumi = value(txtKyotuTumi);
    in.Shikyuhin = value(txtShikyuhin);
    in.Kikai = value(txtKikai);
    in.Sonshitu = value(txtSonshitu);
    in.Koujo = value(txtKoujo);
    if (txtImageTumi)
        in.ImageTumi = value(txtImageTumi);
    in.GenbaKasan = value(txtGenbaKasan);
    in.MaebaraiWari = value(txtMaebarai);
    in.HosyoRitu = value(txtHosyoRitu);
    if (cboSekisetu) {
        // This is the list position and not the grade number: ５等級 passes 1 here, while storeRecord
        // stores 5 for it.
        in.Kanrei = cboSekisetu->currentIndex();
        in.Toukiritu = value(txtToukiritu);
    }
    const CVrkKeihiRec& rec = side_ == 0 ? keihi_.Gen() : keihi_.Hen();
    // These two amounts are shown in labels and cannot be typed here, so they come straight from
    // the record and not from formatted text.
    in.GenbaTumi = rec.GenbaTumi;
    in.IppanTumi = rec.IppanTumi;
    return in;
}

// The checks run from the boxes to the lists, each ending the click with its own message. result_
// and 採用 change only after the computation and a trial store have both succeeded.
void frmVrkKeihiKeisan1::cmdKeisan_Click()
{
    if (!figuresReadable())
        return;
    // value() may be used directly because figuresReadable has just accepted the box. An empty box
    // counts as 0 and is stopped here.
    if (valueOf(txtCyokko).value() <= Currency()) {
        MsgBox(QStringLiteral("直接工事費が不正です ０より大きい値を入力して下さい"), vbInformation,
               QStringLiteral("ｴﾗｰ"));
        // The figure named is mended where it is typed: left on 計算, the
        // keyboard took the mend nowhere and the next Space named it again.
        keyboardToRefused(txtCyokko);
        return;
    }
    if (!listsChosen())
        return;
    const KeihiInput in = makeInput();
    KeihiResult result;
    QString error;
    // A result whose totals 採用 could not store is refused here, where it
    // arises: stored as 0, a 工事費 would read as an overhead never computed.
    CVrkKeihiRec trial = sideRecord();
    // The work goes into a local result and a copy of the side's record, so a failure in either
    // step leaves result_ and the caller's set as they were.
    if (!VrkKeihi::CalcKeihi(traits_.family, in, result, param_, &error) ||
        !storeRecord(in, result, trial, error)) {
        MsgBox(error, vbCritical, Caption);
        return;
    }
    result_ = result;
    showResult();
    // The only place that enables 採用. From here until the next edit, result_ matches the controls.
    cmdSaiyo->setEnabled(true);
}

// The labels are not cleared when an input is edited, so an old result can stay visible. The state
// of 採用, not the presence of amounts, tells whether they still belong to the inputs.
void frmVrkKeihiKeisan1::showResult()
{
    lblKyotuRitu->setText(amountLabel(result_.KyotuRitu));
    lblKyotuPer->setText(rateText(result_.KyotuPer, u"0.00"));
    if (lblImageRitu) {
        lblImageRitu->setText(amountLabel(result_.ImageRitu));
        lblImagePer->setText(rateText(result_.ImagePer, u"0.00"));
    }
    lblKyotu->setText(amountLabel(result_.Kyotu));
    lblJunKojihi->setText(amountLabel(result_.JunKojihi));
    lblGenbaRitu->setText(amountLabel(result_.GenbaRitu));
    lblGenbaPer->setText(rateText(result_.GenbaPer, u"0.00"));
    lblKojiGenka->setText(amountLabel(result_.KojiGenka));
    lblIppanRitu->setText(amountLabel(result_.IppanRitu));
    lblIppanPer->setText(rateText(result_.IppanPer, u"0.00"));
    lblKojiKakaku->setText(amountLabel(result_.KojiKakaku));
}

void frmVrkKeihiKeisan1::cmdSaiyo_Click()
{
    // What 採用 stores is read from the boxes as they stand now.
    if (!figuresReadable())
        return;
    cboChiiki->setFocus();
    ui::beep();
    // Any answer but はい leaves the window open with its result intact, and 採用 can be pressed
    // again.
    if (MsgBox(QStringLiteral("経費ﾃﾞｰﾀを更新してよろしいですか？"), vbYesNo | vbQuestion,
               Caption) != vbYes)
        return;
    QString error;
    // The inputs are read again while result_ dates from 計算. The two agree because an edit in
    // between would have disabled 採用. This time the target is the caller's own record, not a copy.
    if (!storeRecord(makeInput(), result_, sideRecord(), error)) {
        MsgBox(error, vbCritical, Caption);
        return;
    }
    // FormShow reads the outcome after the window has closed, so the flag must be set before
    // close.
    adopted_ = true;
    close();
}

// Returns a reference into the set the caller passed in, so a write through it is visible to the
// result window without any copying back. Side 0 is 当初, and any other value is 変更・予算.
CVrkKeihiRec& frmVrkKeihiKeisan1::sideRecord()
{
    return side_ == 0 ? keihi_.Gen() : keihi_.Hen();
}

// Shared by the trial store of 計算, by 採用 and by the reverse computation, so all three apply the
// same conditions. The target record and the result are parameters so that 計算 can test a result
// before keeping it.
bool frmVrkKeihiKeisan1::storeRecord(const KeihiInput& input, const KeihiResult& result,
                                     CVrkKeihiRec& rec, QString& error) const
{
    // Without the snow list the record's own grade is passed back, so a grade stored earlier is
    // not replaced by なし.
    const int grade = cboSekisetu ? gradeOfPosition(cboSekisetu->currentIndex()) : rec.Sekisetu;
    return VrkKeihi::StoreKeihi(traits_.family, input, result, cboKosyu->currentText().left(2),
                                cboChiiki->currentText().left(2), grade, chkHosyo->isChecked(),
                                VrkDec::gKit.zeiritu, rec, &error);
}

void frmVrkKeihiKeisan1::mnuGyaku_Click()
{
    const QString title = QStringLiteral("経費逆計算");
    // Like 採用, the reverse computation works from what 計算 computed from
    // the inputs as they stand.
    if (VrkKeihi::NumberOf(lblKojiKakaku->text()).raw() <= 0 || !cmdSaiyo->isEnabled()) {
        MsgBox(QStringLiteral("一旦計算後、実行して下さい"), vbInformation, title);
        return;
    }
    if (!listsChosen())
        return;
    if (!figuresReadable())
        return;
    const KeihiInput input = makeInput();
    // The caller's record takes the figures shown, as 採用 would store them.
    QString error;
    if (!storeRecord(input, result_, sideRecord(), error)) {
        MsgBox(error, vbCritical, title);
        return;
    }
    // The target price is read from the label, so "12,345,000" is passed on as 12345000. When the
    // reverse window reports that it saved nothing, this window stays open with its inputs.
    if (!reverseWindow(this, traits_.family, keihi_, input,
                       VrkKeihi::NumberOf(lblKojiKakaku->text()), side_))
        return;
    // Set before close so that the outcome tells the result window that everything is stored and
    // it should close too, without asking to save.
    savedByReverse_ = true;
    close();
}
