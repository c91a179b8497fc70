/*
 * Takes the answers to one conditional table, builds a unit-price sheet from them, and either
 * hands that sheet to the caller or puts the document back. The box texts, the method choice and
 * the grid's answers pass CheckInput, then build fills a sheet local to the handler. The trial
 * display, the price replacement and the external save work on that local sheet. input.Backup
 * comes before each build, and a path that does not reach adopt undoes the build through
 * input.Restore or restoreRecalc. Closing goes through finish, which sets the status the caller
 * reads.
 */
#include "design/ui/joken/frmVrkSekkeiJoken.h"

#include "base/core/CCodeHdr.h"
#include "base/ui/BoxLeaving.h"
#include "base/ui/CCText.h"
#include "base/ui/MemoBox.h"
#include "conditional/core/JktBuild.h"
#include "conditional/core/SuchisikiDlg.h"
#include "conditional/ui/JktUiKit.h"
#include "conditional/ui/frmJKTTestRunSave.h"
#include "conditional/ui/frmJKTTestRun_ShikiIn.h"
#include "conditional/ui/frmJktHyoSel.h"
#include "conditional/ui/frmVrkSekkeiHosei.h"
#include "design/core/CVrkTanka.h"
#include "design/core/SekkeiSheetFields.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/ui/DialogParts.h"
#include "design/ui/joken/frmVrkSekkeiTankaRepl.h"
#include "design/ui/joken/frmVrkSekkeiTestRun.h"
#include "design/ui/window/frmVrkSekkeiSuryoInput.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "job/core/VrkKiteiDec.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowChrome.h"
#include "platform/vb/TypedFigure.h"
#include "pricelib/core/CVrkBunrui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The limit goes to the hook and not to QLineEdit's own maxLength, which counts characters
// whatever their width in bytes.
QLineEdit* textBox(QWidget* parent, const QString& name, int bytes, QObject* owner)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    auto* hook = new CCText(owner);
    hook->Hook(box);
    hook->MaxLength(bytes);
    hook->SelectText(true);
    return box;
}

using JktUiKit::button;

} // namespace

frmVrkSekkeiJoken::frmVrkSekkeiJoken(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkSekkeiJoken"));
    setWindowTitle(QStringLiteral("条件入力"));
    // Without a control box, with reject emptied and queryUnload answering closing_, Esc or a
    // stray close does not end the dialog; finish does.
    ui::setWindowChrome(this, {.controlBox = false});

    txtMeisyo = textBox(this, QStringLiteral("txtMeisyo"), 50, this);
    txtKikaku = textBox(this, QStringLiteral("txtKikaku"), 50, this);
    txtTekiyo = textBox(this, QStringLiteral("txtTekiyo"), 40, this);
    txtSuryo = textBox(this, QStringLiteral("txtSuryo"), 15, this);
    txtSuryo->setAlignment(Qt::AlignRight);
    txtMemo = dialogparts::memoBox("txtMemo", this);
    lblKSuryo = new QLabel(this);
    lblKSuryo->setObjectName(QStringLiteral("lblKSuryo"));
    lblTani = new QLabel(this);
    lblTani->setObjectName(QStringLiteral("lblTani"));
    lblJoken = new QLabel(QStringLiteral("工法条件"), this);
    lblJoken->setObjectName(QStringLiteral("lbl6"));
    lblJokenTitle = new QLabel(this);
    lblJokenTitle->setObjectName(QStringLiteral("lblJokenTitle"));
    lblJokenSelNo = new QLabel(this);
    lblJokenSelNo->setObjectName(QStringLiteral("lblJokenSelNo"));
    lblJokenSelNo->setStyleSheet(QStringLiteral("color: blue;"));
    cboJoken = new QComboBox(this);
    cboJoken->setObjectName(QStringLiteral("cboJoken"));

    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("名称"), this), 0, 0);
    head->addWidget(txtMeisyo, 0, 1, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("規格"), this), 1, 0);
    head->addWidget(txtKikaku, 1, 1, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("摘要"), this), 2, 0);
    head->addWidget(txtTekiyo, 2, 1, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("メモ"), this), 3, 0);
    head->addWidget(txtMemo, 3, 1, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("数量"), this), 4, 0);
    head->addWidget(txtSuryo, 4, 1);
    head->addWidget(new QLabel(QStringLiteral("基準数量"), this), 4, 2);
    auto* base = new QHBoxLayout;
    base->addWidget(lblKSuryo);
    base->addWidget(new QLabel(QStringLiteral("単位"), this));
    base->addWidget(lblTani);
    base->addStretch();
    head->addLayout(base, 4, 3);
    auto* method = new QHBoxLayout;
    method->addWidget(lblJoken);
    method->addWidget(lblJokenSelNo);
    method->addWidget(lblJokenTitle);
    method->addWidget(cboJoken, 1);
    head->addLayout(method, 5, 0, 1, 4);

    ssJ = new Grid(this);
    ssJ->setObjectName(QStringLiteral("ssJ"));
    // The wrapper works on ssJ itself, so the grid has to exist before it.
    grid_ = std::make_unique<JktJokenGrid>(*ssJ);
    grid_->setShikiInput([this](const ClsHGyo& variable, QString& text) {
        return frmJKTTestRun_ShikiIn::FormShow(this, variable, text) == 1;
    });
    // The two callbacks signal acceptance differently: the formula input returns 1, this dialog
    // returns 0. Both are turned into true for the grid, and the accepted text comes back through
    // the reference.
    grid_->setSusikiPick([this](qint32 kno, QString& text) {
        qint32 number = kno;
        return Suchisiki::ShowSusikiDlg(QStringLiteral("3"), {}, {}, {}, {}, number, 0, text,
                                        input.dbname) == 0;
    });

    cmdHyoSel = button(this, QStringLiteral("＜条件単価選択"), QStringLiteral("cmdHyoSel"));
    cmdCancel = button(this, QStringLiteral("ｷｬﾝｾﾙ"), QStringLiteral("cmdCancel"));
    cmdTankaRepl = button(this, QStringLiteral("単価入れ替え"), QStringLiteral("cmdTankaRepl"));
    cmdTestRun = button(this, QStringLiteral("単価作成＞"), QStringLiteral("cmdTestRun"));
    cmdHosei = button(this, QStringLiteral("労務割増損料補正"), QStringLiteral("cmdHosei"));
    // 単価作成 reads the quantity again itself; ｷｬﾝｾﾙ takes nothing.
    ui::readWhereLeft(txtSuryo, {cmdCancel}, [this] { suryoLeft(); });
    connect(cmdHyoSel, &QPushButton::clicked, this, [this] { cmdHyoSel_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdTankaRepl, &QPushButton::clicked, this, [this] { cmdTankaRepl_Click(); });
    connect(cmdTestRun, &QPushButton::clicked, this, [this] { cmdTestRun_Click(); });
    connect(cmdHosei, &QPushButton::clicked, this, [this] { cmdHosei_Click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdHyoSel);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    buttons->addWidget(cmdHosei);
    buttons->addWidget(cmdTankaRepl);
    buttons->addWidget(cmdTestRun);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(ssJ, 1);
    layout->addLayout(buttons);
    resize(747, 484);
}

// Defined here because the header only forward-declares JktJokenGrid, and unique_ptr needs the
// complete type to delete it.
frmVrkSekkeiJoken::~frmVrkSekkeiJoken() = default;

// A sheet that already carries answers (JKTParam.flg) gets them back; a new sheet, or no sheet,
// starts from the table's defaults. dispJoken must run first, since both fillings need the combo
// items and grid rows it creates.
void frmVrkSekkeiJoken::formLoad()
{
    input.seedCorrections();
    dispJoken();
    if (input.tanka && input.tanka->JKTParam.flg)
        setJKTParamToGrid();
    else
        setDefaultJoken();
    // Queued for the event loop, so that the message box appears over the shown dialog and not
    // before it.
    QTimer::singleShot(0, this, [this] { nameStoredFigure(); });
}

void frmVrkSekkeiJoken::nameStoredFigure()
{
    // The queued call may arrive after the dialog has been closed or hidden again.
    if (!isVisible())
        return;
    if (const QString refused = JktBuild::StoredFigureRefusal(*input.Corvan); !refused.isEmpty())
        MsgBox(refused, vbCritical, windowTitle());
}

// Shows the table alone, with no answers chosen; setDefaultJoken or setJKTParamToGrid has to
// follow. It overwrites name, spec and remarks with the table's own, which setJKTParamToGrid then
// replaces with the stored ones.
void frmVrkSekkeiJoken::dispJoken()
{
    const ClsJKT& table = *input.Corvan;
    txtMeisyo->setText(table.meisyo);
    txtKikaku->setText(table.Kikaku);
    txtTekiyo->setText(table.Tekiyo);
    lblKSuryo->setText(JktBuild::ShownBaseQuantity(table));
    lblTani->setText(table.Tani);
    const auto conditions = table.KohoJoken();
    lblJokenTitle->setText(conditions->Title);
    lblJokenSelNo->setText(conditions->SelNo);
    // When the table sets no construction method the combo stays empty and disabled, and answers
    // reports -1 for it.
    const bool on = conditions->Setteiflg == 1;
    lblJoken->setEnabled(on);
    cboJoken->setEnabled(on);
    const QString colour = on ? QStringLiteral("color: blue;") : QString();
    lblJoken->setStyleSheet(colour);
    lblJokenTitle->setStyleSheet(colour);
    cboJoken->clear();
    // Conditions count from 1 and combo items from 0, so of three conditions Joken(1) to Joken(3)
    // take indexes 0 to 2. The stored KohoJoken is the combo index.
    if (on)
        for (qint32 j = 1; j <= conditions->JokenCnt(); ++j)
            cboJoken->addItem(conditions->Joken(j));
    // Qt selects the first item added to an empty combo by itself; this undoes it, so that a
    // choice comes from the defaults or the stored answers.
    cboJoken->setCurrentIndex(-1);
    ssJ->setVisible(false);
    grid_->fill(input.Corvan, input.dbname);
    ssJ->setVisible(true);
}

// The quantity is left empty and not set to 0, which makes CheckInput ask for it at the first
// build.
void frmVrkSekkeiJoken::setDefaultJoken()
{
    txtSuryo->clear();
    if (cboJoken->count() > 0)
        cboJoken->setCurrentIndex(0);
    grid_->setDefaults();
}

void frmVrkSekkeiJoken::setJKTParamToGrid()
{
    const CVrkJKTParam& p = input.tanka->JKTParam;
    txtMeisyo->setText(p.meisyo);
    txtKikaku->setText(p.Kikaku);
    txtTekiyo->setText(p.Tekiyo);
    txtMemo->setText(p.memo);
    // A stored figure that cannot be read or held shows as stored, and the
    // box names it as it names a typed one; emptied, 試算 asked for it again.
    txtSuryo->setText(sheetfields::shownQuantity(p.Suryo));
    // A stored index outside the present list, say 4 with three items, is not applied. The combo
    // then stays unselected and CheckInput asks for a choice.
    if (cboJoken->count() > 0 && p.KohoJoken >= 0 && p.KohoJoken < cboJoken->count())
        cboJoken->setCurrentIndex(p.KohoJoken);
    QList<JktJokenGrid::StoredLine> lines;
    // The stored rows are handed over in order with their kinds and names beside the answers, for
    // restore to set them into the filled grid.
    for (const CVrkJKTParamGyo& g : p.gyo)
        lines.append({g.HyoKubun, g.JokenMei, g.GyoKubun, g.SelectChr, g.siki});
    grid_->restore(lines);
}

// Runs when the quantity box is left, and again from CheckInput. An empty or blank text is
// accepted here, as CheckInput asks for the figure later.
void frmVrkSekkeiJoken::suryoLeft()
{
    // The message box and the returning focus can themselves make the box lose the keyboard;
    // without this guard the same refusal would be shown again from inside the first one.
    if (refusingSuryo_)
        return;
    const QString text = txtSuryo->text().trimmed();
    if (text.isEmpty()) {
        txtSuryo->clear();
        return;
    }
    // Read as every typed figure is ("1,500", "１２３", a sign); a text that is
    // no number was emptied without a word and the quantity asked for as 0.
    QString refused;
    const vb::TypedFigure read = suryoOf(text, refused);
    if (!read.isNumber()) {
        refusingSuryo_ = true;
        MsgBox(refused, vbCritical, windowTitle());
        txtSuryo->setFocus();
        txtSuryo->selectAll();
        ui::giveKeyboardBack(txtSuryo);
        refusingSuryo_ = false;
        return;
    }
    // Formed on the digits typed, never through a double.
    txtSuryo->setText(read.cut(3));
}

// refused is written for a text that is no number and left as it was otherwise, so callers test
// the returned figure and not the message.
vb::TypedFigure frmVrkSekkeiJoken::suryoOf(const QString& text, QString& refused)
{
    const vb::TypedFigure read = vb::TypedFigure::read(text);
    if (!read.isNumber())
        refused = read.refusal(QStringLiteral("数量"));
    return read;
}

// The figures lose their thousands separators, so a shown "1,500" is passed on as "1500". The base
// quantity is read back from its label and needs the same treatment.
JktSheetBuild::Texts frmVrkSekkeiJoken::texts() const
{
    JktSheetBuild::Texts t;
    t.meisyo = txtMeisyo->text();
    t.kikaku = txtKikaku->text();
    t.tekiyo = txtTekiyo->text();
    t.memo = txtMemo->text();
    t.suryo = QString(txtSuryo->text()).remove(u',');
    t.ksuryo = QString(lblKSuryo->text()).remove(u',');
    t.tani = lblTani->text();
    return t;
}

// The grid knows nothing of the method combo, so its index is added here: 0 for the first
// condition, -1 when the table sets no method.
JktBuild::Answers frmVrkSekkeiJoken::answers() const
{
    JktBuild::Answers a = grid_->answers();
    a.method = input.Corvan->KohoJoken()->Setteiflg == 1 ? cboJoken->currentIndex() : -1;
    return a;
}

// Checks quantity, name, method and grid in that order and stops at the first failure, so one
// message appears per attempt. It may also change the quantity box, so texts must be read after
// it.
bool frmVrkSekkeiJoken::CheckInput()
{
    const QString caption = windowTitle();
    // An empty quantity opens its own input dialog, starting at "0"; leaving that dialog without
    // accepting stops the build and returns the focus to the box.
    if (txtSuryo->text().trimmed().isEmpty()) {
        frmVrkSekkeiSuryoInput quantity(this);
        quantity.Suryo = QStringLiteral("0");
        quantity.Tani = input.Corvan->Tani;
        if (quantity.showModal() != 1) {
            txtSuryo->setFocus();
            return false;
        }
        // Separators are removed before formatting, and the limit of 15 matches the one set on the
        // box.
        txtSuryo->setText(VrkKiteiDec::FormatFixed(QString(quantity.Suryo).remove(u','), 3, 15));
    } else if (QString refused; !suryoOf(txtSuryo->text(), refused).isNumber()) {
        MsgBox(refused, vbCritical, caption);
        txtSuryo->setFocus();
        txtSuryo->selectAll();
        return false;
    } else {
        // The sheet stores the figure as the box shows it once left.
        suryoLeft();
    }
    if (txtMeisyo->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("名称を入力して下さい"), vbCritical, caption);
        txtMeisyo->setFocus();
        return false;
    }
    // The method counts as missing only where the table sets one; otherwise the empty combo's -1
    // is the regular answer.
    if (input.Corvan->KohoJoken()->Setteiflg == 1 && cboJoken->currentIndex() < 0) {
        MsgBox(QStringLiteral("工法条件を選択してください"), vbCritical, caption);
        cboJoken->setFocus();
        return false;
    }
    // A non-empty message marks a failure, and col and row then name the cell to activate.
    const JktJokenGrid::CheckResult found = grid_->check();
    if (!found.message.isEmpty()) {
        MsgBox(found.message, vbCritical, caption);
        ssJ->setActiveCell(found.col, found.row);
        ssJ->setFocus();
        return false;
    }
    return true;
}

// Fills the caller's sheet from the current answers and texts. The caller runs CheckInput and
// input.Backup first, and calls input.Restore when this returns false.
bool frmVrkSekkeiJoken::build(CVrkTanka& work)
{
    // Declared outside the inner block so that the busy state has ended before a failure is
    // reported. Notices raised during the build itself appear while it is still on.
    JktSheetBuild::Result result;
    {
        ui::BusyScope busy({ssJ});
        result = input.Build(answers(), texts(), work, [this](const QString& message) {
            MsgBox(message, vbInformation, windowTitle());
        });
    }
    if (result.result != 0 && !result.message.isEmpty())
        MsgBox(result.message, vbCritical, windowTitle());
    return result.result == 0;
}

// Builds into a local sheet and shows it. The display holds a pointer to that sheet, which works
// because exec returns before the sheet goes out of scope.
void frmVrkSekkeiJoken::cmdTestRun_Click()
{
    if (!CheckInput())
        return;
    input.Backup();
    CVrkTanka work;
    if (!build(work)) {
        input.Restore();
        return;
    }
    frmVrkSekkeiTestRun display(this);
    display.exetype = 1;
    display.sekkei = input.sekkei;
    display.tanka = &work;
    display.UntenIdx = input.untenRows;
    display.exec();
    switch (display.CloseMode()) {
    case 2:
        // The trial is undone before createStep, which takes its own backup and builds anew;
        // otherwise the second build would start from a document already holding the first.
        input.Restore();
        (void)createStep();
        break;
    case 3:
        // Saved before the restore, while the document still matches the build that produced the
        // sheet.
        externalSave(work);
        input.Restore();
        break;
    default:
        input.Restore();
        break;
    }
}

// Like the trial build, but the same sheet goes on through recalculation and replacement, and is
// adopted as it stands when the user agrees.
void frmVrkSekkeiJoken::cmdTankaRepl_Click()
{
    if (!CheckInput())
        return;
    input.Backup();
    CVrkTanka work;
    if (!build(work)) {
        input.Restore();
        return;
    }
    frmVrkSekkeiTankaRepl repl(this);
    repl.sekkei = input.sekkei;
    repl.TankaSetteihouhou = input.TankaSetteihouhou;
    repl.tanka = &work;
    repl.UntenIdx = input.untenRows;
    int status = 0;
    {
        // Must precede exec, because the dialog lists the prices from the recalculated sheet when
        // it loads.
        ui::BusyScope busy({ssJ});
        status = repl.RecalcTanka();
    }
    if (status != 0) {
        input.Restore();
        return;
    }
    repl.exec();
    switch (repl.CloseMode()) {
    case 2: {
        const int answer =
            MsgBox(QStringLiteral("単価を作成しますか"), vbQuestion | vbYesNoCancel, windowTitle());
        // Adopted without building again: a new build from the answers would lose the replaced
        // prices.
        if (answer == vbYes) {
            adopt(work);
            return;
        }
        // No and Cancel both undo the work; No also closes the dialog with status 2, while Cancel
        // leaves it open for other answers.
        restoreRecalc();
        if (answer == vbNo)
            finish(2);
        return;
    }
    case 3:
        externalSave(work);
        restoreRecalc();
        return;
    default:
        restoreRecalc();
        return;
    }
}

// Returns false after Cancel, a failed check or a failed build, with the dialog still open. No
// closes it with status 2 and counts as true.
bool frmVrkSekkeiJoken::createStep()
{
    const int answer =
        MsgBox(QStringLiteral("単価を作成しますか"), vbQuestion | vbYesNoCancel, windowTitle());
    if (answer == vbNo) {
        finish(2);
        return true;
    }
    if (answer != vbYes || !CheckInput())
        return false;
    input.Backup();
    CVrkTanka work;
    if (!build(work)) {
        input.Restore();
        return false;
    }
    // No restore on this path: what the build put into the document belongs to the adopted sheet.
    adopt(work);
    return true;
}

// input.tanka must be set by now. The answers are stored after the copy, since they go into the
// very sheet the copy overwrites, and they let formLoad show them again next time.
void frmVrkSekkeiJoken::adopt(const CVrkTanka& work)
{
    VrkSekkeiCom::CopyTanka(work, *input.tanka);
    input.StoreAnswers(*input.tanka, texts(), cboJoken->currentIndex(), grid_->storedLines());
    input.saveCorrections();
    finish(1);
}

// For use once the replacement dialog's recalculation has succeeded; before that, as after a plain
// trial build, input.Restore is enough.
void frmVrkSekkeiJoken::restoreRecalc()
{
    if (input.RestoreRecalc() != 0 && !input.restoreMessage().isEmpty())
        MsgBox(input.restoreMessage(), vbCritical, windowTitle());
}

// Hands the sheet and the operation prices it uses to the save dialog. Those prices are derived
// first, so a failure there ends the save before any dialog opens.
void frmVrkSekkeiJoken::externalSave(const CVrkTanka& work)
{
    QList<QPair<qint32, CSekou>> unten;
    if (!input.GetUntenSekou(work, unten)) {
        MsgBox(QStringLiteral("運転単価から施工単価が作成できません"), vbCritical,
               QStringLiteral("外部単価として保存"));
        return;
    }
    CCodeHdr codes;
    // The result of Read is not examined, so the save dialog opens even when the code file could
    // not be read.
    codes.FileName = paths::locateFixedName(paths::programDir(), QStringLiteral("Vrk.ini"));
    (void)codes.Read();
    frmJKTTestRunSave save(this);
    save.BunruiTb = &VrkDec::gBunruiTbl;
    // The dialog receives the address of the local code table, which stays alive until the modal
    // exec returns.
    save.cdhdr = &codes;
    save.SetData(JokenInput::TankaToSekou(work));
    save.sekouPath =
        paths::locateFixedName(input.sekkei->Title.sekotanfol, QStringLiteral("Tan.std"));
    save.kisotanPath =
        paths::locateFixedName(input.sekkei->Title.kisotanfol, QStringLiteral("Tan.ktd"));
    save.RWari = work.Gen.RWari;
    save.RWariHyo = work.Gen.RWariHyo;
    // Each operation price goes in with the number of the sheet row it belongs to.
    for (const auto& [row, price] : unten)
        save.AddUntenTankaHyo(row, price);
    save.exec();
}

void frmVrkSekkeiJoken::cmdHosei_Click()
{
    frmVrkSekkeiHosei dialog(this);
    dialog.exetype = 2;
    dialog.presetCorrections(input.corrections);
    dialog.exec();
    if (dialog.Status() != 1)
        return;
    // Its OK wrote the values into the client ini; the dialog takes them too.
    std::array<QString, 4> settings;
    if (VrkIniFileIO::RunPrograms(VrkIniFileIO::ModeRead, settings))
        input.corrections = settings;
}

// Swaps the conditional table for another one and starts over with its defaults; the answers and
// texts entered so far are dropped. Cancelling, or a table that cannot be read, keeps the present
// table and its answers.
void frmVrkSekkeiJoken::cmdHyoSel_Click()
{
    // This reference points into the present table, so it must not be used once input.Corvan has
    // been reassigned below.
    const ClsJKT& current = *input.Corvan;
    frmJktHyoSel selector(this);
    selector.exetype = 2;
    selector.JktDBName = input.dbname;
    selector.InitDBunrui = current.DBunrui;
    selector.InitTBunrui = current.TBunrui;
    selector.InitSBunrui = current.SBunrui;
    selector.InitABunrui = current.ABunrui;
    selector.kno = current.kno;
    selector.HyoName = current.meisyo;
    selector.exec();
    if (selector.Status() != 1)
        return;
    // Read into a fresh object and assigned after success, so input never holds a half-read table.
    auto table = std::make_shared<ClsJKT>();
    QString message;
    if (JokenInput::ReadTable(input.dbname, selector.kno, *table, message) != 0) {
        MsgBox(message, vbCritical, QStringLiteral("単価作成"));
        return;
    }
    input.Corvan = table;
    {
        ui::BusyScope busy;
        dispJoken();
        setDefaultJoken();
    }
    txtSuryo->setFocus();
    // Called directly, without the timer formLoad needs, because the dialog is already on screen.
    nameStoredFigure();
}

void frmVrkSekkeiJoken::cmdCancel_Click()
{
    finish(2);
}

// The status is set before closing because resultCode reads it, and closing_ because queryUnload
// refuses the close without it.
void frmVrkSekkeiJoken::finish(qint32 status)
{
    input.Status = status;
    closing_ = true;
    QDialog::close();
}
