/*
 * Shows and edits the title record of one job, and creates the job file when the job is new or a
 * copy. FormShow fills title_ from the job or from the defaults, runs the form and returns 6 after
 * a save or 7 otherwise. The table kFields ties the text boxes to members of the record: the
 * constructor makes the boxes from it, DispData copies the record into them and storeFields copies
 * them back. Edits raise modified_, which queryUnload checks on closing; it then asks and calls
 * save, which validates, stores the fields and writes the file.
 */
#include "apps/Vrk5/forms/frmVrkSyosai.h"

#include "apps/Vrk5/forms/frmVrkTanFolChange.h"
#include "base/core/CFolTbl.h"
#include "base/ui/BoxLeaving.h"
#include "base/ui/CCText.h"
#include "job/core/CVrkKojiListRec.h"
#include "job/core/CVrkKojiTitle.h"
#include "job/core/KojiDbNames.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "job/core/VrkKiteiDec.h"
#include "job/core/VrkSubFol.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/text/ByteText.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/Currency.h"
#include "platform/vb/TypedFigure.h"
#include "platform/vb/VbFormat.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>
#include <vector>

namespace {

const QString kCaption = QStringLiteral("詳細・編集");
const QString kNoTitle = QStringLiteral("名称非設定");
const QString kVariantBiko = QStringLiteral("据え付日○月○日 ＥＸ着工日○月○日");
// The combo boxes take typed text, cut to the field's bytes when left.
constexpr int kComboBytes = 20;

// Text is kept as typed; the other kinds are date parts, which get a narrower box, an input filter
// and the range check of normalizedDate.
enum class Kind { Text, Year, Month, Day };

QLabel* makeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QPushButton* makeButton(QWidget* parent, const QString& caption, const char* name)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

// raw() counts in units of 1/Scale, so a raw value of 1500 times Scale is formatted as 1500.
QString currencyText(vb::Currency value)
{
    return VrkKiteiDec::FormatNum(double(value.raw()) / vb::Currency::Scale);
}

// A date box left non-empty holds a whole number within its range, written
// as plain digits; halves round up. A text that is no number ("1-2", "1..5"
// pass the boxes' filter) is refused: its leading number was taken as the
// date.
std::optional<QString> normalizedDate(const QString& text, Kind kind)
{
    // A date part may stay blank, so empty is a valid result; nullopt is kept for text that is no
    // number.
    if (text.isEmpty() || kind == Kind::Text)
        return text;
    const vb::TypedFigure figure = vb::TypedFigure::read(text);
    if (figure.isEmpty())
        return QString();
    if (!figure.isNumber())
        return std::nullopt;
    // Values out of range are pulled to the nearest limit, not refused: month 13 becomes 12 and
    // month 0 becomes 1. The limits are whole numbers, so the rounding that follows cannot leave
    // the range. The day is not compared with the month, so 31 stays 31 in February.
    const double high = kind == Kind::Year ? 9999 : kind == Kind::Month ? 12 : 31;
    const double value = qBound(1.0, figure.toDouble(), high);
    // Neither pattern has a thousands separator or leading zeros: 2024 stays 2024 and 05 becomes
    // 5.
    return vb::Format(value, kind == Kind::Year ? u"###0" : u"#0");
}

// One row of the table: the object name, which is also the key for box(), the member of the
// record, the length limit in bytes and the kind of content. The pointer to member lets loading
// and storing run as plain loops.
struct Field
{
    const char* name;
    QString CVrkKojiTitle::*member;
    int bytes;
    Kind kind;
};

using Title = CVrkKojiTitle;

// Every text box of the form with the title field it shows.
const Field kFields[] = {
    {"txtMituNo", &Title::MituNo, 15, Kind::Text},
    {"txtNendo", &Title::nendo, 4, Kind::Year},
    {"txtNen", &Title::Nen, 4, Kind::Year},
    {"txtTuki", &Title::Tuki, 2, Kind::Month},
    {"txtHi", &Title::hi, 2, Kind::Day},
    {"txtHaccyusya", &Title::haccyusya, 50, Kind::Text},
    {"txtKojimei", &Title::Kojimei, 50, Kind::Text},
    {"txtKojibasyo", &Title::KojiBasyo, 50, Kind::Text},
    {"txtJiNen", &Title::KokiJiNen, 4, Kind::Year},
    {"txtJiTuki", &Title::KokiJiTuki, 2, Kind::Month},
    {"txtJiHi", &Title::KokiJiHi, 2, Kind::Day},
    {"txtItNen", &Title::KokiItNen, 4, Kind::Year},
    {"txtItTuki", &Title::KokiItTuki, 2, Kind::Month},
    {"txtItHi", &Title::KokiItHi, 2, Kind::Day},
    {"txtSekkeiSetumei1", &Title::Setumei1, 50, Kind::Text},
    {"txtSekkeiSetumei2", &Title::Setumei2, 50, Kind::Text},
    {"txtSekkeiSetumei3", &Title::Setumei3, 50, Kind::Text},
    {"txtYosanKamoku", &Title::YosanKamoku, 20, Kind::Text},
    {"txtMoku", &Title::Moku, 20, Kind::Text},
    {"txtSaibun", &Title::MokuSaibun, 20, Kind::Text},
    {"txtJigyoMei", &Title::JigyoMei, 20, Kind::Text},
    {"txtKojiGaiyo1", &Title::Gaiyo1, 50, Kind::Text},
    {"txtKojiGaiyo2", &Title::Gaiyo2, 50, Kind::Text},
    {"txtKojiGaiyo3", &Title::Gaiyo3, 50, Kind::Text},
    {"txtKigen", &Title::SuireiKigen, 50, Kind::Text},
    {"txtJoken", &Title::Joken, 50, Kind::Text},
    {"txtBiko", &Title::Biko, 50, Kind::Text},
    {"txtAtesaki1", &Title::Atesaki1, 50, Kind::Text},
    {"txtAtesaki2", &Title::Atesaki2, 50, Kind::Text},
    {"txtJusyo1", &Title::Addr1, 50, Kind::Text},
    {"txtJusyo2", &Title::Addr2, 50, Kind::Text},
    {"txtKeiyakumei", &Title::Keiyakusyamei, 50, Kind::Text},
    {"txtToiawase", &Title::toiawase, 50, Kind::Text},
    {"txtTel", &Title::tel, 30, Kind::Text},
    {"txtFax", &Title::fax, 30, Kind::Text},
};

// A grid of labelled rows on one page of the form. The fields are noted in
// the order they are laid out, which is the order Tab walks them.
class Rows
{
public:
    // tabOrder is one list shared by all the pages and kept by reference, so the order in which
    // Rows objects are filled matters as much as the order of rows within them.
    Rows(QWidget* page, std::vector<QWidget*>& tabOrder)
        : page_(page), grid_(new QGridLayout), tabOrder_(tabOrder)
    {}

    // The grid is made without a parent. The caller has to add it to a layout of the page, which
    // takes it over and moves its widgets onto that page.
    QGridLayout* grid() const { return grid_; }

    // An empty label makes a continuation row below the previous one, as for the second line of an
    // address.
    void add(const QString& label, std::initializer_list<QWidget*> widgets)
    {
        auto* line = new QHBoxLayout;
        for (QWidget* widget : widgets) {
            line->addWidget(widget);
            // Plain labels take no Tab focus and are skipped: the date row places an era label and
            // three boxes, but only the boxes join the order.
            if (widget->focusPolicy() & Qt::TabFocus)
                tabOrder_.push_back(widget);
        }
        line->addStretch();
        grid_->addWidget(new QLabel(label, page_), row_, 0);
        grid_->addLayout(line, row_, 1);
        ++row_;
    }

private:
    QWidget* page_;
    QGridLayout* grid_;
    std::vector<QWidget*>& tabOrder_;
    int row_ = 0;
};

} // namespace

frmVrkSyosai::frmVrkSyosai(QWidget* parent) : FormDialog(parent)
{
    setWindowTitle(kCaption);
    // boxes_ is filled in the order of kFields, so boxes_[i] belongs to kFields[i]. Loading,
    // storing, box() and the date checks all rely on this; a box added to boxes_ from elsewhere
    // would shift the pairs.
    for (const Field& field : kFields) {
        // The form is only the first parent. Laying a box out in a Rows grid later moves it to its
        // page, which is how storeFields finds the page to show.
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(field.name));
        auto* hook = new CCText(this);
        hook->Hook(edit);
        hook->MaxLength(field.bytes);
        hook->SelectText(true);
        if (field.kind != Kind::Text) {
            hook->LimitFlag(1);
            edit->setMaximumWidth(field.kind == Kind::Year ? 60 : 40);
        }
        // Enter in the last design description leads on to the next page.
        if (qstrcmp(field.name, "txtSekkeiSetumei3") == 0) {
            hook->EnterKey(false);
            // SSTab1 does not exist yet at this point; the lambda reads the member when Enter is
            // pressed, long after the constructor has set it.
            connect(edit, &QLineEdit::returnPressed, this, [this] { SSTab1->setCurrentIndex(1); });
        }
        // This fires for setText from the program too, so loading the record also marks the form
        // as modified; formLoad clears the mark afterwards.
        connect(edit, &QLineEdit::textChanged, this, &frmVrkSyosai::setModified);
        boxes_.push_back(edit);
    }

    // The data name is not a row of kFields because it names the job file: save() trims and checks
    // it and passes it on as KojiHozonmei.
    txtDataMei = new QLineEdit(this);
    txtDataMei->setObjectName(QStringLiteral("txtDataMei"));
    auto* nameHook = new CCText(this);
    nameHook->Hook(txtDataMei);
    nameHook->MaxLength(KojiDbNames::LenHozonmei);
    nameHook->SelectText(true);
    connect(txtDataMei, &QLineEdit::textChanged, this, &frmVrkSyosai::setModified);

    lblKjFol = makeLabel(this, "lblKjFol");
    const char* const folNames[] = {"lblJkFol", "lblStFol", "lblKtFol"};
    for (int i = 0; i < 3; ++i) {
        // These labels are the form's working copy of the three unit price folders, in the order
        // corvanfol, sekotanfol, kisotanfol. cmdTanChange_Click and storeFields read the paths
        // back from their text, so nothing but the bare path may be put in them.
        lblFol[i] = makeLabel(this, folNames[i]);
        lblFol[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    lblFolTableTitle = makeLabel(this, "lblFolTableTitle");
    cmdTanChange = makeButton(this, QStringLiteral("変更"), "cmdTanChange");
    lblKojiKakaku = makeLabel(this, "lblKojiKakaku");
    lblZei = makeLabel(this, "lblZei");
    lblKojihi = makeLabel(this, "lblKojihi");
    for (QLabel* amount : {lblKojiKakaku, lblZei, lblKojihi}) {
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        amount->setMinimumWidth(140);
    }

    // The boxes were all made before the lists and buttons between them, so
    // the focus chain would follow neither the pages nor the rows.
    std::vector<QWidget*> tabOrder{txtDataMei, cmdTanChange};

    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("データ名"), this), 0, 0);
    head->addWidget(txtDataMei, 0, 1, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("工事ﾌｫﾙﾀﾞ"), this), 1, 0);
    head->addWidget(lblKjFol, 1, 1, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("設定単価"), this), 2, 0);
    head->addWidget(lblFolTableTitle, 2, 1, 1, 2);
    head->addWidget(cmdTanChange, 2, 3);
    const char* const folCaptions[] = {"条件", "施工", "基礎"};
    for (int i = 0; i < 3; ++i) {
        head->addWidget(new QLabel(QString::fromUtf8(folCaptions[i]), this), 3 + i, 0);
        head->addWidget(lblFol[i], 3 + i, 1, 1, 3);
    }
    head->setColumnStretch(1, 1);

    auto* amounts = new QGridLayout;
    const char* const amountCaptions[] = {"工 事  価 格", "消   費   税", "工   事   費"};
    QLabel* const amountLabels[] = {lblKojiKakaku, lblZei, lblKojihi};
    for (int i = 0; i < 3; ++i) {
        amounts->addWidget(new QLabel(QString::fromUtf8(amountCaptions[i]), this), i, 0);
        amounts->addWidget(amountLabels[i], i, 1);
    }

    // The order of the addTab calls fixes the page numbers 0 to 2. The Enter step above jumps to
    // page 1 and save() opens page 0 for the estimate number, so a page inserted before them needs
    // those numbers changed.
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    tabOrder.push_back(SSTab1);

    auto* page0 = new QWidget;
    lblNengou[0] = makeLabel(page0, "lblNengou1");
    lblNengou[1] = makeLabel(page0, "lblNengou2");
    cboSekoKubun = new QComboBox(page0);
    cboSekoKubun->setObjectName(QStringLiteral("cboSekoKubun"));
    cboSekoKubun->setEditable(true);
    Rows rows0(page0, tabOrder);
    rows0.add(QStringLiteral("見 積 書  №"), {box("txtMituNo")});
    rows0.add(QStringLiteral("年          度"), {lblNengou[0], box("txtNendo")});
    rows0.add(QStringLiteral("年   月   日"),
              {lblNengou[1], box("txtNen"), box("txtTuki"), box("txtHi")});
    rows0.add(QStringLiteral("発   注   者"), {box("txtHaccyusya")});
    rows0.add(QStringLiteral("工   事   名"), {box("txtKojimei")});
    rows0.add(QStringLiteral("施 工  区 分"), {cboSekoKubun});
    rows0.add(QStringLiteral("工 事  場 所"), {box("txtKojibasyo")});
    rows0.add(QStringLiteral("工        期"), {box("txtJiNen"), box("txtJiTuki"), box("txtJiHi"),
                                               new QLabel(QStringLiteral("～    "), page0),
                                               box("txtItNen"), box("txtItTuki"), box("txtItHi")});
    rows0.add(QStringLiteral("設 計  説 明"), {box("txtSekkeiSetumei1")});
    rows0.add(QString(), {box("txtSekkeiSetumei2")});
    rows0.add(QString(), {box("txtSekkeiSetumei3")});
    auto* lay0 = new QVBoxLayout(page0);
    lay0->addLayout(rows0.grid());
    lay0->addStretch();
    SSTab1->addTab(page0, QStringLiteral("工事"));

    auto* page1 = new QWidget;
    cboKeihiType = new QComboBox(page1);
    cboKeihiType->setObjectName(QStringLiteral("cboKeihiType"));
    // The position in this list is the value stored as KeihiType, 0 for the first entry and 1 for
    // the second. Reordering the entries would change what existing records mean.
    cboKeihiType->addItems(
        {QStringLiteral("国土交通省積算基準"), QStringLiteral("農林水産省積算基準")});
    lblKeihiType = new QLabel(QStringLiteral("経費計算ﾀｲﾌﾟ"), page1);
    auto* keihiRow = new QHBoxLayout;
    keihiRow->addWidget(lblKeihiType);
    keihiRow->addWidget(cboKeihiType);
    keihiRow->addStretch();
    // This row is laid out without a Rows object, so its place in the Tab order is noted by hand.
    tabOrder.push_back(cboKeihiType);
    // The four budget rows sit in a widget of their own so that formLoad can hide them together.
    fraYosan = new QWidget(page1);
    fraYosan->setObjectName(QStringLiteral("fraYosan"));
    Rows yosan(fraYosan, tabOrder);
    yosan.add(QStringLiteral("予 算  科 目"), {box("txtYosanKamoku")});
    yosan.add(QStringLiteral("目"), {box("txtMoku")});
    yosan.add(QStringLiteral("目 の  細 分"), {box("txtSaibun")});
    yosan.add(QStringLiteral("事   業   名"), {box("txtJigyoMei")});
    auto* yosanLay = new QVBoxLayout(fraYosan);
    yosanLay->setContentsMargins(0, 0, 0, 0);
    yosanLay->addLayout(yosan.grid());
    pic2 = new QGroupBox(page1);
    pic2->setObjectName(QStringLiteral("pic2"));
    cboTanto = new QComboBox(pic2);
    cboTanto->setObjectName(QStringLiteral("cboTanto"));
    cboTanto->setEditable(true);
    cmdKitei = makeButton(pic2, QStringLiteral("既定値"), "cmdKitei");
    Rows company(pic2, tabOrder);
    company.add(QStringLiteral("住 所"), {box("txtJusyo1")});
    company.add(QString(), {box("txtJusyo2")});
    company.add(QStringLiteral("契 約 者 名"), {box("txtKeiyakumei")});
    company.add(QStringLiteral("問 合 せ 先"), {box("txtToiawase")});
    company.add(QStringLiteral("担 当 者 名"), {cboTanto});
    company.add(QStringLiteral("ＴＥＬ"), {box("txtTel")});
    company.add(QStringLiteral("ＦＡＸ"), {box("txtFax"), cmdKitei});
    auto* companyLay = new QVBoxLayout(pic2);
    companyLay->addLayout(company.grid());
    auto* lay1 = new QVBoxLayout(page1);
    lay1->addLayout(keihiRow);
    lay1->addWidget(fraYosan);
    lay1->addWidget(pic2);
    lay1->addStretch();
    SSTab1->addTab(page1, QStringLiteral("予算・会社"));

    auto* page2 = new QWidget;
    Rows rows2(page2, tabOrder);
    rows2.add(QStringLiteral("工 事  概 要"), {box("txtKojiGaiyo1")});
    rows2.add(QString(), {box("txtKojiGaiyo2")});
    rows2.add(QString(), {box("txtKojiGaiyo3")});
    rows2.add(QStringLiteral("見積有効期限"), {box("txtKigen")});
    rows2.add(QStringLiteral("支 払  条 件"), {box("txtJoken")});
    rows2.add(QStringLiteral("備        考"), {box("txtBiko")});
    rows2.add(QStringLiteral("宛   て   先"), {box("txtAtesaki1")});
    rows2.add(QString(), {box("txtAtesaki2")});
    auto* lay2 = new QVBoxLayout(page2);
    lay2->addLayout(rows2.grid());
    lay2->addStretch();
    SSTab1->addTab(page2, QStringLiteral("概要・見積"));

    for (QLineEdit* edit : boxes_) {
        // QWIDGETSIZE_MAX is Qt's default when no maximum was set. The date boxes were limited to
        // 60 or 40 pixels above, so only the text boxes are widened here.
        if (edit->maximumWidth() == QWIDGETSIZE_MAX)
            edit->setMinimumWidth(360);
    }

    cmdClose = makeButton(this, QStringLiteral("閉じる"), "cmdClose");
    tabOrder.push_back(cmdClose);
    // A date left for another window, or for 閉じる, whose question reads
    // every box again, is not read where it is left.
    for (size_t i = 0; i < boxes_.size(); ++i) {
        if (kFields[i].kind != Kind::Text)
            ui::readWhereLeft(boxes_[i], {cmdClose}, [this, i] { leaveDate(int(i)); });
    }
    // Each call links one neighbour to the next. It has to wait until the pages are in SSTab1,
    // because Qt links only widgets that belong to the same window.
    for (size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(amounts);
    bottom->addStretch();
    bottom->addWidget(cmdClose, 0, Qt::AlignBottom);

    auto* top = new QVBoxLayout(this);
    top->addLayout(head);
    top->addWidget(SSTab1, 1);
    top->addLayout(bottom);

    // These two take free text as well as list entries and have no limit while typing; leaveCombo
    // cuts the text once editing ends.
    for (QComboBox* combo : {cboSekoKubun, cboTanto}) {
        connect(combo, &QComboBox::editTextChanged, this, &frmVrkSyosai::setModified);
        connect(combo->lineEdit(), &QLineEdit::editingFinished, this,
                [this, combo] { leaveCombo(combo); });
    }
    connect(cboKeihiType, &QComboBox::currentIndexChanged, this, &frmVrkSyosai::setModified);
    connect(cmdTanChange, &QPushButton::clicked, this, &frmVrkSyosai::cmdTanChange_Click);
    connect(cmdKitei, &QPushButton::clicked, this, &frmVrkSyosai::cmdKitei_Click);
    // Going through close() rather than ending the dialog directly makes the button act as the
    // window's close box does.
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

frmVrkSyosai::~frmVrkSyosai() = default;

// Finds a box by its name in kFields. An unknown name ends the program through qFatal, so a
// misspelt name in the layout code shows the first time the form is built. The boxes have to exist
// before the first call.
QLineEdit* frmVrkSyosai::box(const char* name) const
{
    for (size_t i = 0; i < boxes_.size(); ++i) {
        if (qstrcmp(kFields[i].name, name) == 0)
            return boxes_[i];
    }
    qFatal("no field %s", name);
}

// Returns 6 when the title was saved and 7 when it was not, which includes a title that could not
// be read; in that case the form is never shown. For a copy, hozonmei comes in as the source job
// and goes out as the new one.
int frmVrkSyosai::FormShow(QWidget* parent, const QString& kojiFol, QString& hozonmei, int mode)
{
    frmVrkSyosai form(parent);
    form.kojiFol_ = kojiFol;
    form.hozonmei_ = hozonmei;
    form.mode_ = mode;
    form.title_ = std::make_unique<CVrkKojiTitle>();
    CVrkKojiTitle& title = *form.title_;
    // A copy reads its source job here as well, so the form opens with all the values of the
    // source.
    if (mode != ModeNew) {
        title.KojiFol = kojiFol;
        title.KojiHozonmei = hozonmei;
        title.ReadChkMode = 0;
        if (title.ReadTitle() != 0) {
            MsgBox(QStringLiteral("工事タイトルが読み込めません\n") + title.msg, vbCritical,
                   kCaption);
            return 7;
        }
    } else {
        // A new job starts from the default set unit price, the folders
        // written as the user set them: a lower-cased path is another folder
        // on this file system.
        title.corvanfol = VrkDec::gKit.corvanfol;
        title.sekotanfol = VrkDec::gKit.sekotanfol;
        title.kisotanfol = VrkDec::gKit.kisotanfol;
        // Only a new job gets this preset remark; an existing job keeps what its record holds.
        if (VrkDec::gVariantMode == 1)
            title.Biko = kVariantBiko;
    }
    form.exec();
    // The caller's name changes only once a new job really exists. After a cancel it still names
    // the job it named before.
    if (form.status_ == 6 && (mode == ModeNew || mode == ModeCopy))
        hozonmei = form.hozonmei_;
    return form.status_;
}

// FindFolRow counts rows from 1, so row 1 is gyo[0]; a result of 0 or less means that no row
// matches the three folders, and the fixed text for an unnamed set is returned.
QString frmVrkSyosai::GetTanFolTitle(const QString& corvanfol, const QString& sekotanfol,
                                     const QString& kisotanfol)
{
    QString none;
    const int row =
        VrkTblFileIO::FindFolRow(corvanfol, sekotanfol, kisotanfol, VrkDec::gFolTbl, none);
    return row > 0 ? VrkDec::gFolTbl.gyo[row - 1].Title : kNoTitle;
}

void frmVrkSyosai::formLoad()
{
    ui::centreOnScreen(this);
    const bool variant = VrkDec::gVariantMode == 1;
    // In the budget variant the budget items and the overhead rule family do
    // not apply; the rule family stays as the record holds it.
    fraYosan->setVisible(!variant);
    lblKeihiType->setVisible(!variant);
    cboKeihiType->setVisible(!variant);

    // The lists are filled before DispData. Adding the first entry to an empty combo box selects
    // it, so filling them later would replace the text of the record with that entry.
    cboSekoKubun->clear();
    cboSekoKubun->addItem(QStringLiteral("請負"));
    cboTanto->clear();
    cboTanto->addItems(VrkDec::gTantoTbl.Item);

    DispData(*title_);
    SSTab1->setCurrentIndex(0);

    // An existing job keeps its name: the box is disabled, and save() takes the name from
    // hozonmei_ in these modes.
    const bool nameFixed = mode_ == ModeModify || mode_ == ModeModifyMain;
    txtDataMei->setEnabled(!nameFixed);
    if (nameFixed) {
        QPalette palette = txtDataMei->palette();
        palette.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC0));
        palette.setColor(QPalette::Disabled, QPalette::Base, QColor(0xFF, 0xFF, 0xC0));
        txtDataMei->setPalette(palette);
    }
    for (QLabel* era : lblNengou)
        era->setText(VrkDec::gKit.nengou);
    // This has to follow DispData, whose setText calls have raised the mark. Without it, closing
    // an untouched form would ask whether to save.
    modified_ = false;
    // Not saved is the starting result; only a successful save in queryUnload turns it into 6.
    status_ = 7;
}

// Sets the paths and the title looked up for them together, so that the title shown always matches
// the three folders.
void frmVrkSyosai::showFolders(const QString& corvanfol, const QString& sekotanfol,
                               const QString& kisotanfol)
{
    lblFol[0]->setText(corvanfol);
    lblFol[1]->setText(sekotanfol);
    lblFol[2]->setText(kisotanfol);
    lblFolTableTitle->setText(GetTanFolTitle(corvanfol, sekotanfol, kisotanfol));
}

void frmVrkSyosai::DispData(const CVrkKojiTitle& title)
{
    showFolders(title.corvanfol, title.sekotanfol, title.kisotanfol);
    // With two entries, the values 0 and 1 are selected; any other value leaves the selection as
    // it is.
    if (title.KeihiType >= 0 && title.KeihiType < cboKeihiType->count())
        cboKeihiType->setCurrentIndex(title.KeihiType);
    for (size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i]->setText(title.*kFields[i].member);
    cboSekoKubun->setEditText(title.SekouKubun);
    cboTanto->setEditText(title.Tanto);
    lblKojiKakaku->setText(currencyText(title.Kakaku));
    lblZei->setText(currencyText(title.Zei));
    lblKojihi->setText(currencyText(title.kojihi));
    // The folder and the name come from the form's own members, not from the record, because a new
    // job's record has neither yet. For a copy the name box therefore starts with the name of the
    // source.
    lblKjFol->setText(kojiFol_);
    txtDataMei->setText(hozonmei_);
}

// Applies normalizedDate when a date box is left. A number is rewritten in its normal form, such
// as 05 to 5; anything else brings a message naming the field, and the keyboard goes back to the
// box with its text unchanged.
void frmVrkSyosai::leaveDate(int field)
{
    QLineEdit* edit = boxes_[size_t(field)];
    const std::optional<QString> normal = normalizedDate(edit->text(), kFields[field].kind);
    if (!normal) {
        MsgBox(vb::TypedFigure::read(edit->text()).refusal(dateName(field)), vbCritical, kCaption);
        ui::giveKeyboardBack(edit);
        return;
    }
    // Setting the same text again would still move the cursor and drop the box's undo history.
    if (*normal != edit->text())
        edit->setText(*normal);
}

// Builds the field's name for a message from its object name: the ending gives year, month or day
// and the beginning gives the group. So txtJiTuki becomes 工期（自）の月, and txtHi, with neither period
// prefix, becomes 年月日の日. It is meant for date fields only; txtJigyoMei would match the first
// prefix too.
QString frmVrkSyosai::dateName(int field)
{
    const QString name = QString::fromLatin1(kFields[field].name);
    const QString part = name.endsWith(QLatin1String("Nen"))    ? QStringLiteral("年")
                         : name.endsWith(QLatin1String("Tuki")) ? QStringLiteral("月")
                         : name.endsWith(QLatin1String("Hi"))   ? QStringLiteral("日")
                                                                : QString();
    // The fiscal year box has none of the three endings, so part is empty and it needs an answer
    // of its own.
    if (name == QLatin1String("txtNendo"))
        return QStringLiteral("年度");
    if (name.startsWith(QLatin1String("txtJi")))
        return QStringLiteral("工期（自）の") + part;
    if (name.startsWith(QLatin1String("txtIt")))
        return QStringLiteral("工期（至）の") + part;
    return QStringLiteral("年月日の") + part;
}

// storeFields cuts the text again, because the form can be closed without the box having been
// left.
void frmVrkSyosai::leaveCombo(QComboBox* combo)
{
    const QString fitted = text::fitToBytes(combo->currentText(), kComboBytes);
    if (fitted != combo->currentText())
        combo->setEditText(fitted);
}

void frmVrkSyosai::cmdTanChange_Click()
{
    // The dialog works on the folders shown, which may already differ from the record. title_
    // itself stays untouched until storeFields, so answering No on closing drops the change.
    frmVrkTanFolChange change(this);
    change.corvanfol = lblFol[0]->text();
    change.sekotanfol = lblFol[1]->text();
    change.kisotanfol = lblFol[2]->text();
    if (change.showModal() != 1)
        return;
    showFolders(change.corvanfol, change.sekotanfol, change.kisotanfol);
    // Labels send no change signal to the form, so the mark is set by hand.
    setModified();
}

// The company fields take the first record of the company table; with no
// record there is nothing to take, so nothing is asked.
void frmVrkSyosai::cmdKitei_Click()
{
    if (VrkDec::gKaishaTbl.Rec.isEmpty())
        return;
    if (MsgBox(QStringLiteral("住所・会社以下を既定値とします\nよろしいですか"),
               vbQuestion + vbOKCancel, QStringLiteral("既定値")) != vbOK)
        return;
    const TblKaishaRec& rec = VrkDec::gKaishaTbl.Rec.front();
    // No call to setModified is needed here: the boxes and the combo box report each text that
    // really changes through the signals connected in the constructor.
    box("txtJusyo1")->setText(rec.Jusyo1);
    box("txtJusyo2")->setText(rec.Jusyo2);
    box("txtKeiyakumei")->setText(rec.Keiyakumei);
    box("txtToiawase")->setText(rec.Toiawase);
    cboTanto->setEditText(rec.Tanto);
    box("txtTel")->setText(rec.Tel);
    box("txtFax")->setText(rec.Fax);
}

// A page of -1 means that the widget lies outside the tabs. The page is turned before the focus is
// set, since a box on a hidden page cannot take the keyboard.
void frmVrkSyosai::refuse(const QString& text, int page, QWidget* focus)
{
    MsgBox(text, vbCritical, kCaption);
    if (page >= 0)
        SSTab1->setCurrentIndex(page);
    focus->setFocus();
}

// Works in two passes: first the check of all boxes, then the copy into title_. A refused date
// therefore leaves the record exactly as it was, and no half of the input is stored.
bool frmVrkSyosai::storeFields()
{
    // A box closed without being left still gets the rule of leaving it,
    // and one that holds no number keeps the form open.
    for (size_t i = 0; i < boxes_.size(); ++i) {
        if (normalizedDate(boxes_[i]->text(), kFields[i].kind))
            continue;
        // The page is found by looking for the tab that contains the box, so the rows can move
        // between pages without a change here.
        int page = -1;
        for (int p = 0; p < SSTab1->count(); ++p) {
            if (SSTab1->widget(p)->isAncestorOf(boxes_[i]))
                page = p;
        }
        refuse(vb::TypedFigure::read(boxes_[i]->text()).refusal(dateName(int(i))), page, boxes_[i]);
        return false;
    }
    CVrkKojiTitle& title = *title_;
    title.corvanfol = lblFol[0]->text();
    title.sekotanfol = lblFol[1]->text();
    title.kisotanfol = lblFol[2]->text();
    // An index of -1 means nothing is selected; the record then keeps its own value.
    if (cboKeihiType->currentIndex() >= 0)
        title.KeihiType = cboKeihiType->currentIndex();
    // The dereference relies on the pass above, which returned early if any box had no normal
    // form. The value stored is the normalized one even where the box still shows the typed text.
    for (size_t i = 0; i < boxes_.size(); ++i)
        title.*kFields[i].member = *normalizedDate(boxes_[i]->text(), kFields[i].kind);
    title.SekouKubun = text::fitToBytes(cboSekoKubun->currentText(), kComboBytes);
    title.Tanto = text::fitToBytes(cboTanto->currentText(), kComboBytes);
    return true;
}

// Checks the name and the estimate number first, then stores the fields, then writes the files. On
// false the reason has been shown and the form stays open for another try.
bool frmVrkSyosai::save()
{
    const bool creates = mode_ == ModeNew || mode_ == ModeCopy;
    const QString name = creates ? vb::Trim(txtDataMei->text()) : hozonmei_;
    if (name.isEmpty()) {
        refuse(QStringLiteral("データ名を入力してください"), -1, txtDataMei);
        return false;
    }
    if (vb::Trim(box("txtMituNo")->text()).isEmpty()) {
        refuse(QStringLiteral("見積書No.を入力してください"), 0, box("txtMituNo"));
        return false;
    }
    // The name is checked only when it is about to become a new file; an existing job already has
    // its place in the folder.
    if (creates) {
        QString why = VrkSubFol::saveNameError(kojiFol_, name);
        // The current job is remembered as folder and save name in the client
        // ini, whose reader takes 254 bytes; a job it could not hold whole
        // would open as another one, or none, at the next start.
        if (why.isEmpty() && !VrkIniFileIO::CurrentKojiFits(kojiFol_, name))
            why = QStringLiteral("工事フォルダとデータ名が長すぎます\nデータ名を短くして下さい");
        if (!why.isEmpty()) {
            refuse(why, -1, txtDataMei);
            return false;
        }
    }

    if (!storeFields())
        return false;
    CVrkKojiTitle& title = *title_;
    // From here title_ names the target job, while hozonmei_ still names the source of a copy and
    // is needed for its path below. That is why hozonmei_ is not replaced until the very end.
    title.KojiFol = kojiFol_;
    title.KojiHozonmei = name;
    if (creates) {
        // A copy is a job of its own that nobody has open yet.
        title.UsedFlag.clear();
        // A new job starts from the template for the current variant, a copy from the file of the
        // job it was opened with.
        const QString source = mode_ == ModeNew ? VrkSubFol::kojiTemplatePath(VrkDec::gVariantMode)
                                                : VrkSubFol::kojiFilePath(kojiFol_, hozonmei_);
        switch (VrkSubFol::createKojiFile(source, title)) {
        case VrkSubFol::CreateResult::Created:
            break;
        // Only this failure can be cured by another name, so it alone leads back to the name box.
        case VrkSubFol::CreateResult::NameRefused:
            refuse(title.msg, -1, txtDataMei);
            return false;
        case VrkSubFol::CreateResult::CopyFailed:
            MsgBox(QStringLiteral("設計書ファイルが作成できません\n\n") + title.msg, vbCritical,
                   kCaption);
            return false;
        case VrkSubFol::CreateResult::TitleFailed:
            MsgBox(QStringLiteral("工事タイトルが保存できません\n") + title.msg, vbCritical,
                   kCaption);
            return false;
        }
    } else if (title.WriteTitle() != 0) {
        MsgBox(QStringLiteral("工事タイトルが保存できません\n") + title.msg, vbCritical, kCaption);
        return false;
    }

    // Only this mode updates the job's row in the list from here; after the other modes no list
    // row is written in this form. The title has already been written, so if the update fails it
    // keeps the new values, and saving again repeats both steps.
    if (mode_ == ModeModifyMain) {
        CVrkKojiListRec rec;
        rec.KojiFol = kojiFol_;
        rec.Hozonmei = name;
        rec.MituNo = title.MituNo;
        rec.Nen = title.Nen;
        rec.Tuki = title.Tuki;
        rec.hi = title.hi;
        rec.haccyusya = title.haccyusya;
        rec.Kojimei = title.Kojimei;
        rec.Kakaku = title.Kakaku;
        if (rec.Update1Rec() != 0) {
            MsgBox(QStringLiteral("工事一覧の内容が変更できません\n\n") + rec.msg, vbOKOnly,
                   kCaption);
            return false;
        }
    }
    hozonmei_ = name;
    return true;
}

// Returning false keeps the form open: on Cancel, and on Yes when save() fails. No closes with 7
// and leaves the file as it was, and a form without changes closes with 7 without asking.
bool frmVrkSyosai::queryUnload()
{
    if (!modified_) {
        status_ = 7;
        return true;
    }
    const int answer = MsgBox(QStringLiteral("データをファイルに保存しますか"),
                              vbQuestion + vbYesNoCancel, kCaption);
    if (answer == vbCancel)
        return false;
    if (answer == vbNo) {
        status_ = 7;
        return true;
    }
    if (!save())
        return false;
    status_ = 6;
    return true;
}
