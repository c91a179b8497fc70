/*
 * Runs a two-tab dialog in which the widgets hold a draft of the global settings record gKit.
 * formLoad fills the widgets and clears the modified flag last, because filling them raises the
 * same change signals as typing does. Nothing reaches gKit while the user edits; closing the
 * window leads to queryUnload, which asks about saving and on Yes runs validate and then store.
 * store relies on validate having accepted the texts, changes gKit, writes the files, and puts the
 * old record back when the write fails. The outcome is kept in status_, 6 after a save and 7
 * otherwise.
 */
#include "apps/Vrk5/forms/frmVrkKiteiInp.h"

#include "apps/Vrk5/forms/TankaFolderPick.h"
#include "apps/Vrk5/forms/frmFolTable.h"
#include "base/core/CFolTbl.h"
#include "base/ui/CCText.h"
#include "job/core/CVrkKiteiIO.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Beep.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kCaption = QStringLiteral("既定値設定");
const QString kNoTitle = QStringLiteral("名称非設定");
// A depth d sits in row d - kDepFirst of cboDep, so 5 is row 0 and 20 is row 15. The filling loop,
// formLoad and the activated handler must all use this same offset.
constexpr int kDepFirst = 5;
constexpr int kDepLast = 20;

QLineEdit* makeBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QPushButton* makeButton(QWidget* parent, const QString& caption, const QString& name)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in a text box
    // would press one of them.
    button->setAutoDefault(false);
    return button;
}

// Empty text, text that is no number ("1..5" passes the boxes' filter) or
// a number outside [low, high] is no valid setting; the settings are stored
// from texts that passed.
bool inRange(const QString& text, double low, double high)
{
    if (vb::Trim(text).isEmpty())
        return false;
    // Both bounds are included: with 0 and 3, "0" and "3" pass and "4" fails. Fractions pass too,
    // so store still has to make whole numbers of the texts.
    const vb::Result<double> value = vb::CheckedStoredNumber(text);
    return value && value.value() >= low && value.value() <= high;
}

int wholePart(const QString& text)
{
    // Rounds downwards, so 2.9 gives 2. store uses it for the digit counts and the depth, which
    // validate has confined to small ranges, so the cast to int cannot overflow.
    return static_cast<int>(std::floor(vb::StoredNumber(text)));
}

// The system's whole-number conversion: halves go to the even neighbour.
int roundedWhole(const QString& text)
{
    // 8.5 gives 8 and 9.5 gives 10; a value the conversion refuses gives 0.
    return vb::CLng(vb::StoredNumber(text)).valueOr(0);
}

} // namespace

frmVrkKiteiInp::frmVrkKiteiInp(QWidget* parent) : FormDialog(parent)
{
    setWindowTitle(kCaption);
    tabK = new QTabWidget(this);
    tabK->setObjectName(QStringLiteral("tabK"));

    auto* tab0 = new QWidget;
    cboTitle = new QComboBox(tab0);
    cboTitle->setObjectName(QStringLiteral("cboTitle"));
    cboTitle->setMinimumContentsLength(24);
    cmdTblEdit = makeButton(tab0, QStringLiteral("設定単価編集"), QStringLiteral("cmdTblEdit"));
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(QStringLiteral("設定単価名"), tab0));
    titleRow->addWidget(cboTitle, 1);
    titleRow->addWidget(cmdTblEdit);
    auto* fraFol = new QGroupBox(QStringLiteral("外部単価フォルダ初期値（工事新規登録時）"), tab0);
    auto* folGrid = new QGridLayout(fraFol);
    const char* const folLabels[] = {"条件単価フォルダ", "施工単価フォルダ", "基礎単価フォルダ"};
    const char* const folNames[] = {"txtCorvanFol", "txtSekotanFol", "txtKisotanFol"};
    // Index i means the same folder for the box, its button, the gKit fields in formLoad and
    // store, and the call of pickFolder. Reordering one of these without the others would swap
    // folders.
    for (int i = 0; i < 3; ++i) {
        txtFol[i] = makeBox(fraFol, folNames[i]);
        txtFol[i]->setMinimumWidth(360);
        cmdRef[i] = makeButton(fraFol, QStringLiteral("参照"), QStringLiteral("cmdRef_%1").arg(i));
        folGrid->addWidget(new QLabel(QString::fromUtf8(folLabels[i]), fraFol), i, 0);
        folGrid->addWidget(txtFol[i], i, 1);
        folGrid->addWidget(cmdRef[i], i, 2);
    }
    auto* lay0 = new QVBoxLayout(tab0);
    lay0->addLayout(titleRow);
    lay0->addWidget(fraFol);
    lay0->addStretch();
    tabK->addTab(tab0, QStringLiteral("設定単価"));

    auto* tab1 = new QWidget;
    txtNengou = makeBox(tab1, "txtNengou");
    txtsketa = makeBox(tab1, "txtsketa");
    txttketa = makeBox(tab1, "txttketa");
    txtkketa = makeBox(tab1, "txtkketa");
    cboHasu = new QComboBox(tab1);
    cboHasu->setObjectName(QStringLiteral("cboHasu"));
    // The row number is itself the stored hstype, so the items have to stay in this order.
    cboHasu->addItems(
        {QStringLiteral("0:四捨五入"), QStringLiteral("1:切上げ"), QStringLiteral("2:切捨て")});
    // This label, not the combo, holds the value that validate and store read. The same goes for
    // lblDep. The combo changes its label only when the user picks a row.
    lblHasu = new QLabel(tab1);
    lblHasu->setObjectName(QStringLiteral("lblHasu"));
    cboDep = new QComboBox(tab1);
    cboDep->setObjectName(QStringLiteral("cboDep"));
    for (int d = kDepFirst; d <= kDepLast; ++d)
        cboDep->addItem(QString::number(d));
    lblDep = new QLabel(tab1);
    lblDep->setObjectName(QStringLiteral("lblDep"));
    txtZeiritu = makeBox(tab1, "txtZeiritu");
    chkT = new QCheckBox(QStringLiteral("設計書の積上げ単価は有効数字４桁で切捨てる"), tab1);
    chkT->setObjectName(QStringLiteral("chkT"));
    cmdSekType = makeButton(tab1, QStringLiteral("設計書作成方法"), QStringLiteral("cmdSekType"));

    // The hidden box keeps the settings the dialog carries through unseen.
    picOpt = new QWidget(tab1);
    picOpt->setObjectName(QStringLiteral("picOpt"));
    txtChohyo = makeBox(picOpt, "txtChohyo");
    txtTani = makeBox(picOpt, "txtTani");
    auto* optGrid = new QGridLayout(picOpt);
    optGrid->addWidget(new QLabel(QStringLiteral("印刷帳票ﾃﾝﾌﾟﾚｰﾄ"), picOpt), 0, 0);
    optGrid->addWidget(txtChohyo, 0, 1);
    optGrid->addWidget(new QLabel(QStringLiteral("金なし時数量非表示単位"), picOpt), 1, 0);
    optGrid->addWidget(txtTani, 1, 1);

    auto* grid1 = new QGridLayout;
    int row = 0;
    // Adds one line to the grid and moves row on, so the order of the calls is the order on
    // screen. Hints stay in column 3 even when a line has nothing in column 2.
    auto addRow = [&](const QString& label, QWidget* field, QWidget* extra = nullptr,
                      QWidget* hint = nullptr) {
        grid1->addWidget(new QLabel(label, tab1), row, 0);
        grid1->addWidget(field, row, 1);
        if (extra)
            grid1->addWidget(extra, row, 2);
        if (hint)
            grid1->addWidget(hint, row, 3);
        ++row;
    };
    addRow(QStringLiteral("年号"), txtNengou);
    addRow(QStringLiteral("数量小数以下桁数"), txtsketa);
    addRow(QStringLiteral("単価小数以下桁数 (設計書の積上げ単価)"), txttketa);
    addRow(QStringLiteral("金額桁数"), txtkketa);
    addRow(QStringLiteral("端数処理タイプ"), cboHasu, lblHasu,
           new QLabel(QStringLiteral("(0:四捨五入 1:切上げ 2:切捨て)"), tab1));
    addRow(QStringLiteral("階層最大深さ"), cboDep, lblDep,
           new QLabel(QStringLiteral("(5～20)"), tab1));
    addRow(QStringLiteral("消費税率"), txtZeiritu, new QLabel(QStringLiteral("(％)"), tab1));
    auto* lay1 = new QVBoxLayout(tab1);
    lay1->addLayout(grid1);
    lay1->addWidget(chkT);
    lay1->addWidget(cmdSekType, 0, Qt::AlignLeft);
    lay1->addWidget(picOpt);
    lay1->addStretch();
    tabK->addTab(tab1, QStringLiteral("既定値"));

    cmdClose = makeButton(this, QStringLiteral("閉じる"), QStringLiteral("cmdClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* top = new QVBoxLayout(this);
    top->addWidget(tabK, 1);
    top->addLayout(buttons);

    struct Limit
    {
        QLineEdit* box;
        int bytes;
        bool digits;
    };
    // 金額桁数 takes the same one digit as the other digit counts.
    const Limit limits[] = {{txtFol[0], 240, false}, {txtFol[1], 240, false},
                            {txtFol[2], 240, false}, {txtNengou, 10, false},
                            {txtsketa, 1, true},     {txttketa, 1, true},
                            {txtkketa, 1, true},     {txtZeiritu, 4, true}};
    // txtChohyo and txtTani are not in the table, so no length limit set here can shorten the
    // stored texts they carry.
    for (const Limit& l : limits) {
        auto* hook = new CCText(this);
        hook->Hook(l.box);
        hook->MaxLength(l.bytes);
        hook->SelectText(true);
        if (l.digits)
            hook->LimitFlag(1);
    }

    // textChanged fires for changes made by code as well, so a title row that puts other folders
    // into the boxes also marks the dialog as modified.
    for (QLineEdit* box : {txtFol[0], txtFol[1], txtFol[2], txtNengou, txtsketa, txttketa, txtkketa,
                           txtZeiritu, txtChohyo, txtTani})
        connect(box, &QLineEdit::textChanged, this, &frmVrkKiteiInp::setModified);
    // activated fires only for a choice by the user and not for setCurrentIndex, so setting the
    // combo in formLoad leaves the label as loaded.
    connect(cboHasu, &QComboBox::activated, this, [this](int index) {
        lblHasu->setText(QString::number(index));
        setModified();
    });
    connect(cboDep, &QComboBox::activated, this, [this](int index) {
        lblDep->setText(QString::number(index + kDepFirst));
        setModified();
    });
    connect(chkT, &QCheckBox::toggled, this, &frmVrkKiteiInp::setModified);
    // Unlike activated, this signal also follows setCurrentIndex in code, which is how formLoad
    // and cmdTblEdit_Click reach the handler.
    connect(cboTitle, &QComboBox::currentIndexChanged, this, &frmVrkKiteiInp::cboTitle_Click);
    connect(cmdTblEdit, &QPushButton::clicked, this, &frmVrkKiteiInp::cmdTblEdit_Click);
    for (int i = 0; i < 3; ++i)
        connect(cmdRef[i], &QPushButton::clicked, this, [this, i] { cmdRef_Click(i); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdSekType, &QPushButton::clicked, this, [this] {
        // The function is looked up at the time of the click, so it may be set after construction;
        // formLoad enables the button only if it is there by then.
        if (sekTypeDialog_)
            sekTypeDialog_(this);
    });
}

frmVrkKiteiInp::~frmVrkKiteiInp() = default;

int frmVrkKiteiInp::showModal()
{
    exec();
    return status_;
}

// Row 0 is the fixed entry for no title, so row n stands for gFolTbl.gyo[n - 1]. Signals are
// blocked because clear and addItem move the current index, which would run cboTitle_Click and
// replace the folder texts. The caller has to choose the row afterwards.
void frmVrkKiteiInp::fillTitles()
{
    const QSignalBlocker quiet(cboTitle);
    cboTitle->clear();
    cboTitle->addItem(kNoTitle);
    for (const CFolTblRec& rec : VrkDec::gFolTbl.gyo)
        cboTitle->addItem(rec.Title);
}

void frmVrkKiteiInp::formLoad()
{
    using VrkDec::gKit;
    picOpt->hide();
    ui::centreOnScreen(this);
    cmdSekType->setVisible(VrkDec::gVariantMode != 1);
    cmdSekType->setEnabled(bool(sekTypeDialog_));
    cmdSekType->setToolTip(sekTypeDialog_ ? QString()
                                          : QStringLiteral("この機能はまだ使用できません。"));

    fillTitles();
    for (int i = 0; i < 3; ++i) {
        const QString& folder = i == 0   ? gKit.corvanfol
                                : i == 1 ? gKit.sekotanfol
                                         : gKit.kisotanfol;
        txtFol[i]->setText(vb::RTrim(folder));
    }
    QString none;
    // The search goes by the folder texts, so the boxes must be filled before it.
    const int found = VrkTblFileIO::FindFolRow(txtFol[0]->text(), txtFol[1]->text(),
                                               txtFol[2]->text(), VrkDec::gFolTbl, none);
    // When nothing is found the combo stays on row 0, no signal fires and the boxes keep the texts
    // from gKit. A higher row runs cboTitle_Click.
    cboTitle->setCurrentIndex(found > 0 ? found : 0);
    txtNengou->setText(gKit.nengou);
    txtsketa->setText(QString::number(gKit.sketa));
    txttketa->setText(QString::number(gKit.tketa));
    txtkketa->setText(QString::number(gKit.kketa));
    lblHasu->setText(QString::number(gKit.hstype));
    // A stored value outside 0 to 2 leaves the combo blank while the label shows it; validate then
    // refuses it until the user picks a row.
    cboHasu->setCurrentIndex(gKit.hstype >= 0 && gKit.hstype < cboHasu->count() ? gKit.hstype : -1);
    lblDep->setText(QString::number(gKit.dep));
    // A depth of 8 gives row 3; a depth of 3 gives -2, and the combo is left blank.
    const int depIndex = gKit.dep - kDepFirst;
    cboDep->setCurrentIndex(depIndex >= 0 && depIndex < cboDep->count() ? depIndex : -1);
    txtZeiritu->setText(QString::number(gKit.zeiritu));
    chkT->setChecked(gKit.TumiageFlag == 1);
    txtChohyo->setText(gKit.TempleteName);
    // store splits at the commas and trims each part, so the blank added here does not get into
    // the units.
    txtTani->setText(gKit.HideTani.join(QStringLiteral(", ")));

    tabK->setCurrentIndex(0);
    // Has to come after the fills above, whose signals set the flag; otherwise closing an
    // untouched dialog would ask about saving.
    modified_ = false;
    status_ = 7;
}

void frmVrkKiteiInp::cboTitle_Click(int index)
{
    tankafolder::showSetRow(index, txtFol);
}

void frmVrkKiteiInp::cmdTblEdit_Click()
{
    // A negative position leaves the title list and the folder boxes as they are.
    const int position = tankafolder::editSetTable(this, cboTitle->currentIndex());
    if (position < 0)
        return;
    fillTitles();
    // Selecting the row copies its folders into the boxes again, also when
    // it was the row already shown.
    cboTitle->setCurrentIndex(position);
    // fillTitles leaves the combo on row 0, so a position of 0 raises no signal by itself.
    cboTitle_Click(cboTitle->currentIndex());
}

void frmVrkKiteiInp::cmdRef_Click(int index)
{
    const QString folder = tankafolder::pickFolder(this, index, txtFol[index]->text());
    if (folder.isEmpty())
        return;
    txtFol[index]->setText(folder);
    // setText raises no signal when the picked folder equals the text already there, so the flag
    // is set here as well.
    setModified();
}

// Brings the tab forward first, so that the field given the focus is one the user can see when the
// message closes.
void frmVrkKiteiInp::refuse(int tab, QWidget* focus)
{
    tabK->setCurrentIndex(tab);
    focus->setFocus();
    ui::beep();
    MsgBox(QStringLiteral("データが不正です"), vbCritical, kCaption);
}

// The template and the hidden units lie in a box the user never sees, so
// they are carried through as they are and never refuse a save.
bool frmVrkKiteiInp::validate()
{
    // Checking stops at the first bad field. An empty folder sends the focus to the title combo,
    // where choosing a title fills the three boxes together.
    for (QLineEdit* box : txtFol) {
        if (vb::RTrim(box->text()).isEmpty()) {
            refuse(0, cboTitle);
            return false;
        }
    }
    if (txtNengou->text().isEmpty()) {
        refuse(1, txtNengou);
        return false;
    }
    for (QLineEdit* box : {txtsketa, txttketa, txtkketa}) {
        if (!inRange(box->text(), 0, 3)) {
            refuse(1, box);
            return false;
        }
    }
    // Testing the label also catches a bad value that came from the stored settings and was never
    // touched.
    const QString hasu = lblHasu->text();
    if (hasu != u"0" && hasu != u"1" && hasu != u"2") {
        refuse(1, cboHasu);
        return false;
    }
    if (!inRange(lblDep->text(), kDepFirst, kDepLast)) {
        refuse(1, cboDep);
        return false;
    }
    if (!inRange(txtZeiritu->text(), 0, 100)) {
        refuse(1, txtZeiritu);
        return false;
    }
    return true;
}

bool frmVrkKiteiInp::store()
{
    using VrkDec::gKit;
    // This copy is the way back: gKit is overwritten before the save is tried.
    const KiteiRec before = gKit;
    gKit.corvanfol = txtFol[0]->text();
    gKit.sekotanfol = txtFol[1]->text();
    gKit.kisotanfol = txtFol[2]->text();
    gKit.nengou = txtNengou->text();
    gKit.sketa = wholePart(txtsketa->text());
    gKit.tketa = wholePart(txttketa->text());
    gKit.kketa = wholePart(txtkketa->text());
    gKit.hstype = roundedWhole(lblHasu->text());
    gKit.dep = wholePart(lblDep->text());
    // The tax rate is kept as a whole number: 12.4 is stored as 12.
    gKit.zeiritu = roundedWhole(txtZeiritu->text());
    gKit.TumiageFlag = chkT->isChecked() ? 1 : 0;
    gKit.TempleteName = txtChohyo->text();
    gKit.HideTani.clear();
    // Splitting an empty text would give one empty unit, so an empty box is left out and the list
    // stays empty.
    if (!txtTani->text().isEmpty()) {
        const QStringList units = txtTani->text().split(u',');
        for (const QString& unit : units) {
            // Units beyond MaxHideTani are dropped.
            if (gKit.HideTani.size() == CVrkKiteiIO::MaxHideTani)
                break;
            gKit.HideTani.append(vb::Trim(unit));
        }
    }

    CVrkKiteiIO io;
    QString path;
    VrkIniFileIO::GetIniFileName(0, path);
    io.setFileNameSystem(path);
    VrkIniFileIO::GetIniFileName(2, path);
    io.setFileNameClient(path);
    io.setSection(0);
    if (!io.save()) {
        // The settings in use stay those the file holds, and the dialog
        // stays open for another try or a No.
        gKit = before;
        MsgBox(QStringLiteral("既定値を保存できませんでした"), vbCritical, kCaption);
        return false;
    }
    // Comes only after a successful save, so after a rollback the number formats still match the
    // old settings.
    CVrkKiteiIO::SetFormat();
    return true;
}

// Returning false keeps the window open. Cancel, a refused field and a failed save all do so with
// modified_ still set, so the next attempt to close asks again. The order in the last test
// matters, since store does not check the texts itself.
bool frmVrkKiteiInp::queryUnload()
{
    if (!modified_) {
        status_ = 7;
        return true;
    }
    ui::beep();
    const int answer = MsgBox(kCaption + QStringLiteral("を終了します。入力データを保存しますか"),
                              vbYesNoCancel + vbQuestion, kCaption);
    if (answer == vbCancel)
        return false;
    if (answer == vbNo) {
        status_ = 7;
        return true;
    }
    if (!validate() || !store())
        return false;
    status_ = 6;
    return true;
}
