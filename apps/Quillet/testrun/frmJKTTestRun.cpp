/*
 * Collects the answers a conditional unit-price table needs, has the table built into a
 * construction unit price and opens a window on the result. FormShow hands the dialog its copy of
 * the table before exec, because formLoad fills the boxes, the method list and the grid from that
 * copy. A press of cmdTanka then goes through CheckJoken, the corrections from the ini, answers()
 * and the build, and stops at the first of these that fails. The result window borrows pointers to
 * bunrui_ and codes_, so it has to end before this dialog does.
 */
#include "apps/Quillet/testrun/frmJKTTestRun.h"

#include "apps/Quillet/testrun/frmJKTTestRunDisp.h"
#include "base/core/VrkDBIO.h"
#include "base/ui/CCText.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JktBuild.h"
#include "conditional/core/SuchisikiDlg.h"
#include "conditional/ui/JktJokenGrid.h"
#include "conditional/ui/JktUiKit.h"
#include "conditional/ui/frmJKTTestRun_ShikiIn.h"
#include "conditional/ui/frmVrkSekkeiHosei.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("テスト実行（条件入力）");

// The limit of 50 and the select-text setting belong to the CCText hook and not to the QLineEdit,
// so a box made without the hook would have neither.
QLineEdit* textBox(QWidget* parent, const QString& name, QObject* owner)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    auto* hook = new CCText(owner);
    hook->Hook(box);
    hook->MaxLength(50);
    hook->SelectText(true);
    return box;
}

QLabel* valueLabel(QWidget* parent, const QString& name, bool right = false)
{
    return JktUiKit::valueLabel(parent, name, right ? 100 : 50, right);
}

using JktUiKit::button;

} // namespace

frmJKTTestRun::frmJKTTestRun(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmJKTTestRun"));
    setWindowTitle(kCaption);
    // With no control box in the title bar, the way out is cmdClose_Click, which sets the flag
    // that queryUnload answers with.
    ui::setWindowChrome(this, {.controlBox = false});

    txtMeisyo = textBox(this, QStringLiteral("txtMeisyo"), this);
    txtKikaku = textBox(this, QStringLiteral("txtKikaku"), this);
    txtTekiyo = textBox(this, QStringLiteral("txtTekiyo"), this);
    txtMemo = textBox(this, QStringLiteral("txtMemo"), this);
    lblKSuryo = valueLabel(this, QStringLiteral("lblKSuryo"), true);
    lblTani = valueLabel(this, QStringLiteral("lblTani"));
    lblJoken = new QLabel(QStringLiteral("工法条件"), this);
    lblJoken->setObjectName(QStringLiteral("lblJoken"));
    lblJokenSelNo = valueLabel(this, QStringLiteral("lblJokenSelNo"));
    lblJokenTitle = valueLabel(this, QStringLiteral("lblJokenTitle"));
    cboJoken = new QComboBox(this);
    cboJoken->setObjectName(QStringLiteral("cboJoken"));
    // The combo box and the four text boxes are watched so that eventFilter sees Return before
    // QDialog can turn it into a press of a default button.
    cboJoken->installEventFilter(this);
    for (QLineEdit* box : {txtMeisyo, txtKikaku, txtTekiyo, txtMemo})
        box->installEventFilter(this);

    auto* head = new QGridLayout;
    int r = 0;
    // Only the first entry spells out std::pair; the others take their type from it. The loop
    // leaves r at 4, so base quantity and unit share grid row 4 and the method condition takes row
    // 5.
    for (const auto& [caption, box] : {std::pair{"名称", txtMeisyo},
                                       {"規格", txtKikaku},
                                       {"摘要", txtTekiyo},
                                       {"メモ", txtMemo}}) {
        head->addWidget(new QLabel(QString::fromUtf8(caption), this), r, 0);
        head->addWidget(box, r, 1, 1, 4);
        ++r;
    }
    head->addWidget(new QLabel(QStringLiteral("基準数量"), this), r, 0);
    head->addWidget(lblKSuryo, r, 1);
    head->addWidget(new QLabel(QStringLiteral("単位"), this), r, 2);
    head->addWidget(lblTani, r, 3);
    ++r;
    auto* method = new QHBoxLayout;
    method->addWidget(lblJokenSelNo);
    method->addWidget(lblJokenTitle, 1);
    method->addWidget(cboJoken, 1);
    head->addWidget(lblJoken, r, 0);
    head->addLayout(method, r, 1, 1, 4);
    head->setColumnStretch(4, 1);

    ssJ = new Grid(this);
    ssJ->setObjectName(QStringLiteral("ssJ"));
    grid_ = std::make_unique<JktJokenGrid>(*ssJ);
    // The grid is told true only when the formula window returns 1.
    grid_->setShikiInput([this](const ClsHGyo& variable, QString& text) {
        return frmJKTTestRun_ShikiIn::FormShow(this, variable, text) == 1;
    });
    // Here 0 is the value that counts as success, unlike the 1 above. number is a local copy, so a
    // change made to it is not handed back to the grid. dbname_ is read when the callback runs,
    // which is why it may be registered before setTable has been called.
    grid_->setSusikiPick([this](qint32 kno, QString& text) {
        qint32 number = kno;
        return Suchisiki::ShowSusikiDlg(QStringLiteral("3"), {}, {}, {}, {}, number, 0, text,
                                        dbname_) == 0;
    });

    cmdClose = button(this, QStringLiteral("閉じる"), QStringLiteral("cmdClose"));
    cmdHosei = button(this, QStringLiteral("労務割増損料補正"), QStringLiteral("cmdHosei"));
    cmdTanka = button(this, QStringLiteral("単価表＞"), QStringLiteral("cmdTanka"));
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdHosei, &QPushButton::clicked, this, [this] { cmdHosei_Click(); });
    connect(cmdTanka, &QPushButton::clicked, this, [this] { (void)cmdTanka_Click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdClose);
    buttons->addStretch();
    buttons->addWidget(cmdHosei);
    buttons->addWidget(cmdTanka);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(ssJ, 1);
    layout->addLayout(buttons);
    resize(760, 500);
}

frmJKTTestRun::~frmJKTTestRun() = default;

int frmJKTTestRun::FormShow(QWidget* parent, int mode, const ClsJKT& table, const QString& dbname)
{
    (void)mode;
    frmJKTTestRun dialog(parent);
    dialog.setTable(table, dbname);
    return dialog.exec();
}

// Gives the copied table its own method condition, price rows and variables, so that changes made
// through those pointers stay out of the caller's table. Positions are 1-based: with three rows, i
// runs 1, 2, 3, and a count of 0 skips the loop. The pointers are dereferenced without a test, so
// the source table must hold an object at each position and a method condition.
std::shared_ptr<ClsJKT> frmJKTTestRun::WorkingCopy(const ClsJKT& table)
{
    auto copy = std::make_shared<ClsJKT>(table);
    copy->setKohoJoken(std::make_shared<ClsKohoJoken>(*table.KohoJoken()));
    for (qint32 i = 1; i <= table.TankaCnt(); ++i)
        copy->setTankaGyo(i, std::make_shared<ClsTGyo>(*table.TankaGyo(i)));
    for (qint32 i = 1; i <= table.HensuCnt(); ++i)
        copy->setHensuGyo(i, std::make_shared<ClsHGyo>(*table.HensuGyo(i)));
    return copy;
}

void frmJKTTestRun::setTable(const ClsJKT& table, const QString& dbname)
{
    table_ = WorkingCopy(table);
    dbname_ = dbname;
}

void frmJKTTestRun::formLoad()
{
    ui::centreOnScreen(this);
    const ui::BusyScope busy;
    // The file name and the password have to be set before Read.
    bunrui_.Filename(paths::locateFixedName(VrkDec::gSysPath, QStringLiteral("Bunrui.tb")));
    bunrui_.pass(VrkDBIO::SharedPassword());
    (void)bunrui_.Read();
    codes_.FileName = paths::locateFixedName(paths::programDir(), QStringLiteral("Vrk.ini"));
    (void)codes_.Read();
    dispJoken();
    // dispJoken leaves the combo box without a selection, so the first method is chosen here. The
    // list is empty when the table's method condition is switched off.
    if (cboJoken->count() > 0)
        cboJoken->setCurrentIndex(0);
    grid_->setDefaults();
    // The zero timer fires only once control is back in the event loop, after formLoad and its
    // busy scope have ended, so the message does not hold up the loading.
    QTimer::singleShot(0, this, [this] { nameStoredFigure(); });
}

void frmJKTTestRun::nameStoredFigure()
{
    // The dialog may no longer be showing when the timer fires; then the message is dropped.
    if (!isVisible())
        return;
    if (const QString refused = JktBuild::StoredFigureRefusal(*table_); !refused.isEmpty())
        MsgBox(refused, vbCritical, kCaption);
}

void frmJKTTestRun::dispJoken()
{
    const ClsJKT& table = *table_;
    txtMeisyo->setText(table.meisyo);
    txtKikaku->setText(table.Kikaku);
    txtTekiyo->setText(table.Tekiyo);
    // The memo is not taken from the table and starts out empty.
    txtMemo->clear();
    lblKSuryo->setText(JktBuild::ShownBaseQuantity(table));
    lblTani->setText(table.Tani);
    const auto conditions = table.KohoJoken();
    lblJokenTitle->setText(conditions->Title);
    lblJokenSelNo->setText(conditions->SelNo);
    // Only a flag of exactly 1 makes the method condition count. CheckJoken and answers() test the
    // same value, so the three must be changed together.
    const bool on = conditions->Setteiflg == 1;
    lblJoken->setEnabled(on);
    cboJoken->setEnabled(on);
    const QString colour = on ? QStringLiteral("color: blue;") : QString();
    lblJoken->setStyleSheet(colour);
    lblJokenTitle->setStyleSheet(colour);
    cboJoken->clear();
    if (on)
        for (qint32 j = 1; j <= conditions->JokenCnt(); ++j)
            cboJoken->addItem(conditions->Joken(j));
    // Qt selects the first item by itself when it is added to an empty combo box. Setting -1
    // undoes that, so a selection exists only where code or user makes one.
    cboJoken->setCurrentIndex(-1);
    grid_->fill(table_, dbname_);
}

frmJKTTestRun::Refusal frmJKTTestRun::CheckJoken() const
{
    using Focus = Refusal::Focus;
    // A name of blanks alone is refused, but the text goes to the build untrimmed.
    if (txtMeisyo->text().trimmed().isEmpty())
        return {QStringLiteral("名称を入力して下さい"), Focus::Meisyo};
    if (table_->KohoJoken()->Setteiflg == 1 && cboJoken->currentIndex() < 0)
        return {QStringLiteral("工法条件を選択してください"), Focus::Joken};
    // An empty message means the grid has no objection. Its column and row are passed on so that
    // cmdTanka_Click can activate the cell at fault.
    const JktJokenGrid::CheckResult found = grid_->check();
    if (!found.message.isEmpty())
        return {found.message, Focus::Grid, found.col, found.row};
    return {};
}

JktBuild::Answers frmJKTTestRun::answers() const
{
    JktBuild::Answers a = grid_->answers();
    // The index is 0-based while Joken is 1-based: with the second entry chosen, method is 1 and
    // stands for Joken(2). -1 says that the table asks for no method, whatever the combo box
    // holds.
    a.method = table_->KohoJoken()->Setteiflg == 1 ? cboJoken->currentIndex() : -1;
    return a;
}

bool frmJKTTestRun::cmdTanka_Click()
{
    const Refusal refusal = CheckJoken();
    if (!refusal.message.isEmpty()) {
        MsgBox(refusal.message, vbCritical, kCaption);
        switch (refusal.focus) {
        case Refusal::Focus::Meisyo:
            txtMeisyo->setFocus();
            break;
        case Refusal::Focus::Joken:
            cboJoken->setFocus();
            break;
        case Refusal::Focus::Grid:
            ssJ->setActiveCell(refusal.col, refusal.row);
            ssJ->setFocus();
            break;
        case Refusal::Focus::None:
            break;
        }
        return false;
    }

    // The corrections as the client ini holds them now: the corrections
    // dialog may have changed them since the last build.
    std::array<QString, 4> settings;
    // If the settings cannot be read, four empty strings go on to CorrectionsOf, which decides
    // whether they will do.
    if (!VrkIniFileIO::RunPrograms(VrkIniFileIO::ModeRead, settings))
        settings = {};
    const JktTestRunBuild::Texts texts{txtMeisyo->text(), txtKikaku->text(), txtTekiyo->text(),
                                       txtMemo->text()};
    JktBuild::Corrections corrections;
    if (QString refused; !JktBuild::CorrectionsOf(settings, corrections, refused)) {
        MsgBox(refused, vbCritical, kCaption);
        return false;
    }
    {
        // The block ends the busy scope before a failure message or the result window appears. The
        // information boxes of the notify callback still come up inside it.
        const ui::BusyScope busy({ssJ});
        result_ = JktTestRunBuild::Build(
            *table_, answers(), corrections, texts,
            [](const QString& message) { MsgBox(message, vbInformation, kCaption); });
    }
    // result_ has been replaced even when the build failed, so lastResult() then gives the failed
    // build. A failure without a message returns to the input silently.
    if (result_.result != 0) {
        if (!result_.message.isEmpty())
            MsgBox(result_.message, vbCritical, kCaption);
        return false;
    }

    // Everything is set before exec, because the window draws dat while loading. The two pointers
    // refer to members of this dialog and stay valid since exec returns before it is destroyed.
    frmJKTTestRunDisp display(this);
    display.sType = 1;
    display.BunruiTb = &bunrui_;
    display.cdhdr = &codes_;
    display.dat = result_.sekou;
    display.kisotanPath =
        paths::locateFixedName(JKTEditCom::CurKisotanFol, QStringLiteral("Tan.ktd"));
    display.sekouPath =
        paths::locateFixedName(JKTEditCom::CurSekotanFol, QStringLiteral("Tan.std"));
    display.RWari = corrections.rate;
    display.RWariHyo = corrections.wageRatio ? 1 : 0;
    for (const auto& [row, price] : result_.unten)
        display.AddUntenTankaHyo(row, price);
    display.exec();
    return true;
}

void frmJKTTestRun::cmdHosei_Click()
{
    (void)frmVrkSekkeiHosei::FormShow(this);
}

void frmJKTTestRun::cmdClose_Click()
{
    // The flag must be set before close(), since queryUnload answers with it and would otherwise
    // refuse.
    closing_ = true;
    QDialog::close();
}

bool frmJKTTestRun::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both the main Return key and the keypad's Enter are swallowed. In the combo box the key
        // also moves the focus on to the next control.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == cboJoken)
                focusNextChild();
            return true;
        }
    }
    return FormDialog::eventFilter(watched, event);
}
