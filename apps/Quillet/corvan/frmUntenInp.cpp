/*
 * Edits one unit-price table: a title in text boxes and up to RowCount lines in a grid, held in
 * the widgets until the window closes. The constructor fills them through CorvanSub's shared
 * records in modes 1 and 2, and showEvent proposes a code in modes 0 and 2. The line buttons pass
 * an UntenRowEdit to a child dialog, and putLine writes an accepted one back. Edits set changed_,
 * which makes closing ask whether to save; save() checks the input, gathers the lines that are not
 * blank and writes them through the same shared records.
 */
#include "apps/Quillet/corvan/frmUntenInp.h"

#include "apps/Quillet/app/QuilletContext.h"
#include "apps/Quillet/corvan/CorvanKit.h"
#include "apps/Quillet/corvan/KihonUntenRules.h"
#include "apps/Quillet/corvan/UntenRowEdit.h"
#include "apps/Quillet/corvan/frmHDatInp.h"
#include "apps/Quillet/corvan/frmHDatInpSonryo.h"
#include "apps/Quillet/corvan/frmHimokuDatSel.h"
#include "apps/Quillet/editor/EditorKit.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Beep.h"
#include "platform/ui/BoxWidth.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/VbString.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using KihonUntenRules::RowCount;
// The grid's columns are code, name, specification, unit, quantity and remark, and the cell arrays
// below follow that order.
constexpr int kCols = 6;

// Modes 0 and 1 have a word of their own; any other value gets the word for a copy.
QString modeWord(int mode)
{
    return mode == 0   ? QStringLiteral("（追加）")
           : mode == 1 ? QStringLiteral("（修正）")
                       : QStringLiteral("（複写後修正）");
}

int codeDigits(bool minimum)
{
    // Starts from 7 for the minimum length and 10 for the full one. The status of the read is
    // dropped, so whatever digits holds after the call is the answer.
    qint32 digits = minimum ? 7 : 10;
    if (minimum)
        (void)VrkIniFileIO::CodeMinDigits(VrkIniFileIO::ModeRead, 1, digits);
    else
        (void)VrkIniFileIO::CodeNumberDigits(VrkIniFileIO::ModeRead, 1, digits);
    return int(digits);
}

// A table is taken when it has rows or a title: a new table never replaces
// a title that has no rows.
bool codeTaken(const QString& code)
{
    // The record is scratch space: what counts is whether the title can be read, and that is not
    // tried when rows already exist.
    CorvanSub::KihonUntenTitleRec title;
    return CorvanSub::ExistsKihonUntenData(code) || CorvanSub::ReadKihonUntenTitle(code, title);
}

} // namespace

// Runs the dialog modally on a local instance. The caller's title is overwritten only after a
// save, so on false it still holds what was passed in.
bool frmUntenInp::FormShow(QWidget* parent, QuilletContext& context, int mode,
                           CorvanSub::KihonUntenTitleRec& title)
{
    frmUntenInp dialog(context, mode, title, parent);
    dialog.exec();
    if (dialog.saved())
        title = dialog.savedTitle();
    return dialog.saved();
}

// Modes 1 and 2 load the table named by the title, while mode 0 starts empty. Mode 1 locks the
// code, because the title and its lines are written under it; mode 2 shows the source code in a
// box of its own.
frmUntenInp::frmUntenInp(QuilletContext& context, int mode,
                         const CorvanSub::KihonUntenTitleRec& title, QWidget* parent)
    : QDialog(parent), context_(context), mode_(mode)
{
    setWindowTitle(QStringLiteral("基本運転単価表入力") + modeWord(mode));
    ui::setWindowChrome(this, {.controlBox = false});
    auto* layout = new QVBoxLayout(this);

    auto* head = new QGridLayout;
    // Makes a captioned box in two neighbouring columns and wires it to changed_. The limit is set
    // on the box itself in characters, with 0 passed to the hook, and the width is that of
    // maxChars copies of the widest character plus 16 pixels.
    const auto field = [this, head](const QString& caption, int row, int col, int maxChars,
                                    QChar widest = u'漢') {
        head->addWidget(new QLabel(caption, this), row, col);
        QLineEdit* box = EditorKit::hookedBox(this, 0);
        box->setMaxLength(maxChars);
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(maxChars, widest)) + 16);
        head->addWidget(box, row, col + 1, Qt::AlignLeft);
        connect(box, &QLineEdit::textChanged, this, [this] { changed_ = true; });
        return box;
    };
    txtCode = field(QStringLiteral("基本運転コード"), 0, 0, 15, u'0');
    // A code of any letters shows whole at its 15 characters.
    ui::fitBoxTo(txtCode, QString(15, u'W'));
    txtMeisyo = field(QStringLiteral("名称"), 1, 0, 25);
    txtKikaku = field(QStringLiteral("規格"), 2, 0, 25);
    txtTani = field(QStringLiteral("単位"), 3, 0, 5);
    txtTekiyo = field(QStringLiteral("摘要"), 4, 0, 25);
    cmdTani = EditorKit::button(QStringLiteral("変更"), this);
    auto* unit = new QHBoxLayout;
    // field has already placed the unit box in the grid. It is taken out again so that it can
    // share row 3, column 1 with the 変更 button.
    head->removeWidget(txtTani);
    unit->addWidget(txtTani);
    unit->addWidget(cmdTani);
    unit->addStretch();
    head->addLayout(unit, 3, 1);
    // Setting the text raises textChanged, so a unit changed by the button marks the table as
    // changed just as typing does.
    connect(cmdTani, &QPushButton::clicked, this,
            [this] { txtTani->setText(KihonUntenRules::NextTableUnit(txtTani->text())); });
    auto* lblMoto = new QLabel(QStringLiteral("複写元コード"), this);
    head->addWidget(lblMoto, 0, 2);
    txtMotoCode = new QLineEdit(this);
    txtMotoCode->setMaxLength(15);
    CorvanKit::lockBox(txtMotoCode);
    head->addWidget(txtMotoCode, 0, 3);
    head->setColumnStretch(4, 1);
    layout->addLayout(head);

    auto* middle = new QHBoxLayout;
    ssData = new Grid(this);
    ssData->setMaxCols(kCols);
    ssData->setMaxRows(RowCount);
    const QString heads[kCols] = {QStringLiteral("単価コード"), QStringLiteral("名称"),
                                  QStringLiteral("規格"),       QStringLiteral("単位"),
                                  QStringLiteral("数量"),       QStringLiteral("摘要")};
    const double widths[kCols] = {12, 18, 24, 6, 10, 16};
    for (int c = 1; c <= kCols; ++c) {
        ssData->setColHeaderText(c, heads[c - 1]);
        ssData->setColWidth(c, widths[c - 1]);
    }
    ssData->setCellType(GridRange::all(), GridCellType::staticText());
    ssData->setOperationMode(Grid::OperationMode::SingleSelect);
    int gridWidth = 60;
    for (int c = 1; c <= kCols; ++c)
        gridWidth += ssData->colWidthToPixels(widths[c - 1]);
    ssData->setMinimumSize(gridWidth, 380);
    // Row 0 and below are not lines, so a double-click there opens nothing. cmdEdit_Click then
    // works on the grid's active row, not on the row passed here.
    connect(ssData, &Grid::cellDoubleClicked, this, [this](int, int row) {
        if (row > 0)
            cmdEdit_Click();
    });
    middle->addWidget(ssData, 1);

    auto* side = new QVBoxLayout;
    auto* fraSelect = new QGroupBox(QStringLiteral("選択"), this);
    auto* items = new QVBoxLayout(fraSelect);
    const QString captions[6] = {QStringLiteral("労務費"),   QStringLiteral("燃料費"),
                                 QStringLiteral("機械損料"), QStringLiteral("損耗費"),
                                 QStringLiteral("賃料"),     QStringLiteral("諸雑費")};
    // A button's position is the index given to cmdHimoku_Click, so the captions must stay in the
    // order of UntenRowEdit's item indexes.
    for (int i = 0; i < 6; ++i) {
        cmdHimoku[std::size_t(i)] = EditorKit::button(captions[i], fraSelect);
        connect(cmdHimoku[std::size_t(i)], &QPushButton::clicked, this,
                [this, i] { cmdHimoku_Click(i); });
        items->addWidget(cmdHimoku[std::size_t(i)]);
    }
    side->addWidget(fraSelect);
    cmdEdit = EditorKit::button(QStringLiteral("修正"), this);
    cmdClear = EditorKit::button(QStringLiteral("消去"), this);
    cmdUp = EditorKit::button(QStringLiteral("↑"), this);
    cmdDown = EditorKit::button(QStringLiteral("↓"), this);
    connect(cmdEdit, &QPushButton::clicked, this, &frmUntenInp::cmdEdit_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmUntenInp::cmdClear_Click);
    connect(cmdUp, &QPushButton::clicked, this, [this] { cmdMove_Click(true); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { cmdMove_Click(false); });
    for (QPushButton* b : {cmdEdit, cmdClear, cmdUp, cmdDown})
        side->addWidget(b);
    side->addStretch();
    middle->addLayout(side);
    layout->addLayout(middle, 1);

    cmdClose = EditorKit::button(QStringLiteral("閉じる"), this);
    connect(cmdClose, &QPushButton::clicked, this, &frmUntenInp::cmdClose_Click);
    layout->addLayout(EditorKit::centredRow({cmdClose}));

    lblMoto->setVisible(mode == 2);
    txtMotoCode->setVisible(mode == 2);
    if (mode == 1 || mode == 2) {
        txtCode->setText(title.code);
        txtMeisyo->setText(title.meisyo);
        txtKikaku->setText(title.kikaku);
        txtTani->setText(title.tani);
        txtTekiyo->setText(title.tekiyo);
        // ReadKihonUntenData takes no argument: the table is named through KihonUntenCode, which
        // must therefore be set first, and the lines are then picked up from KihonUntenData.
        CorvanSub::KihonUntenCode = title.code;
        CorvanSub::ReadKihonUntenData();
        const Grid::LoadingGuard loading(*ssData);
        int r = 0;
        for (const auto& row : CorvanSub::KihonUntenData) {
            if (++r > RowCount)
                break;
            const QString cells[kCols] = {row.tankaCode, row.meisyo, row.kikaku,
                                          row.tani,      row.suryo,  row.tekiyo};
            for (int c = 1; c <= kCols; ++c)
                ssData->setText(c, r, cells[c - 1]);
        }
    }
    if (mode == 1)
        CorvanKit::lockBox(txtCode);
    // showEvent replaces the code in txtCode with a proposal, so this box is where the source code
    // stays visible.
    if (mode == 2)
        txtMotoCode->setText(title.code);
    ssData->setActiveCell(1, 1);
    adjustSize();
    ui::centreOnScreen(this);
    // Filling the boxes above raised textChanged. Without this reset, a table opened for
    // modification would ask to be saved although nothing had been edited.
    changed_ = false;
}

void frmUntenInp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window can get more than one show event, for instance when it is restored after being
    // minimised. The code is proposed on the first one alone, or a later one would overwrite what
    // the user typed.
    if (activated_)
        return;
    activated_ = true;
    if (mode_ == 1) {
        // The code is locked in mode 1, so the focus goes to the first cost item button instead.
        cmdHimoku[0]->setFocus();
        return;
    }
    const auto& titles = CorvanSub::KihonUntenList();
    // The predicate answers true for a code already in the list of titles. In mode 2 the proposal
    // replaces the source code that the constructor put in the box.
    txtCode->setText(KihonUntenRules::ProposeCode(
        QStringLiteral("QA"), codeDigits(false), [&titles](const QString& candidate) {
            return std::any_of(titles.cbegin(), titles.cend(),
                               [&candidate](const auto& t) { return t.code == candidate; });
        }));
    txtCode->setFocus();
    txtCode->selectAll();
}

// Code and name alone decide. A line holding nothing but a specification, unit, quantity or remark
// counts as blank: 修正 refuses it and save() leaves it out.
bool frmUntenInp::lineBlank(int row) const
{
    return vb::Trim(ssData->text(1, row)).isEmpty() && vb::Trim(ssData->text(2, row)).isEmpty();
}

// Gives 1 for a full table as well, so the result is a line to go to and no proof that the line is
// blank.
int frmUntenInp::firstBlankLine() const
{
    for (int r = 1; r <= RowCount; ++r)
        if (lineBlank(r))
            return r;
    return 1;
}

// Fills the active line from a new choice, replacing what it held; nothing changes unless the
// child dialog accepts.
void frmUntenInp::cmdHimoku_Click(int index)
{
    int r = ssData->activeRow();
    if (r < 1)
        r = 1;
    // A table holds one 諸雑費 line. The search covers the active line too, so an existing one is
    // changed through 修正 and not by choosing the item again.
    if (index == UntenRowEdit::Syozappi) {
        for (int i = 1; i <= RowCount; ++i) {
            if (ssData->text(2, i) == u"諸雑費") {
                MsgBox(QStringLiteral("既に諸雑費の行が設定されています"), vbCritical,
                       QStringLiteral("諸雑費行設定"));
                return;
            }
        }
    }
    UntenRowEdit edit;
    edit.himokuIndex = index;
    edit.rowHadData = !lineBlank(r);
    if (index == UntenRowEdit::Syozappi) {
        edit.rowMeisyo = QStringLiteral("諸雑費");
        edit.rowTani = QStringLiteral("式");
        edit.rowSuryo = QStringLiteral("1");
        frmHDatInp::FormShow(this, edit);
    } else {
        // The flag lives in the context, so the base prices are loaded once for all dialogs that
        // share it. The busy scope ends with this block, before the selection dialog opens.
        if (!context_.kisoTankaLoaded) {
            const ui::BusyScope busy;
            CorvanSub::LoadKisoTanka();
            CorvanSub::GroupKisoTanka();
            context_.kisoTankaLoaded = true;
        }
        frmHimokuDatSel::FormShow(this, context_, edit);
    }
    if (!edit.rowAccepted)
        return;
    putLine(r, edit);
    if (!edit.rowHadData)
        ssData->setActiveCell(1, firstBlankLine());
}

// Writes all six columns, so a field left empty in the edit clears its cell.
void frmUntenInp::putLine(int row, const UntenRowEdit& edit)
{
    const QString cells[kCols] = {edit.rowCode, edit.rowMeisyo, edit.rowKikaku,
                                  edit.rowTani, edit.rowSuryo,  edit.rowTekiyo};
    for (int c = 1; c <= kCols; ++c)
        ssData->setText(c, row, cells[c - 1]);
    changed_ = true;
}

void frmUntenInp::cmdEdit_Click()
{
    const int r = ssData->activeRow();
    // The row test comes first, so lineBlank is not asked about a row below 1.
    if (r < 1 || lineBlank(r)) {
        MsgBox(QStringLiteral("データ設定済の行を選択して下さい"), vbCritical,
               QStringLiteral("修正"));
        return;
    }
    UntenRowEdit edit;
    edit.rowCode = ssData->text(1, r);
    edit.rowMeisyo = ssData->text(2, r);
    edit.rowKikaku = ssData->text(3, r);
    edit.rowTani = ssData->text(4, r);
    edit.rowSuryo = ssData->text(5, r);
    edit.rowTekiyo = ssData->text(6, r);
    edit.rowHadData = true;
    // A 諸雑費 line is known by its name together with an empty code; a priced line that merely bears
    // that name is edited as an ordinary one, with index -1.
    const bool syozappi = edit.rowMeisyo == u"諸雑費" && vb::Trim(edit.rowCode).isEmpty();
    edit.himokuIndex = syozappi ? int(UntenRowEdit::Syozappi) : -1;
    // Both the name and the code prefix must match: 機械損料 with code QS001 opens the machine-loss
    // dialog, while the same name with another prefix opens the general one.
    if (edit.rowMeisyo == u"機械損料" && edit.rowCode.startsWith(u"QS"))
        frmHDatInpSonryo::FormShow(this, edit);
    else
        frmHDatInp::FormShow(this, edit);
    if (!edit.rowAccepted)
        return;
    putLine(r, edit);
}

void frmUntenInp::cmdClear_Click()
{
    const int r = ssData->activeRow();
    if (r < 1)
        return;
    if (MsgBox(QStringLiteral("選択行のデータを消去します\r\nよろしいですか？"),
               vbOKCancel | vbExclamation, QStringLiteral("消去")) != vbOK)
        return;
    // The line is emptied in place and the lines below keep their rows; save() closes the gap when
    // it skips blank lines.
    for (int c = 1; c <= kCols; ++c)
        ssData->setText(c, r, {});
    changed_ = true;
}

void frmUntenInp::cmdMove_Click(bool up)
{
    const int r = ssData->activeRow();
    if (r < 1 || (up && r <= 1) || (!up && r >= RowCount))
        return;
    const int other = up ? r - 1 : r + 1;
    // Exchanges the line with its neighbour, blank or not. The active cell follows the moved line,
    // so repeated clicks carry the same line further.
    ssData->swapRows(r, other);
    ssData->setActiveCell(1, other);
    changed_ = true;
}

// QDialog calls this for Esc and for a request to close the window, so those ways out meet the
// save question too.
void frmUntenInp::reject()
{
    cmdClose_Click();
}

void frmUntenInp::cmdClose_Click()
{
    // Once closing has been decided, a repeated call must not ask the question again.
    if (closing_)
        return;
    if (changed_) {
        const int answer = MsgBox(QStringLiteral("入力データを保存しますか？"),
                                  vbYesNoCancel | vbQuestion, QStringLiteral("保存確認"));
        if (answer == vbCancel)
            return;
        // No closes with nothing written. Yes closes only when save() succeeds, so after a refusal
        // or a failed write the input is still on screen.
        if (answer == vbYes && !save())
            return;
    }
    closing_ = true;
    // The base class is called by name because reject() here would lead straight back into this
    // method. The dialog's result is a rejection even after a save, which is why FormShow looks at
    // saved().
    QDialog::reject();
}

// Returns false after showing its own message, with the dialog and its contents left as they were.
bool frmUntenInp::save()
{
    const QString title = QStringLiteral("保存");
    const QString refusal = KihonUntenRules::CheckSave(mode_, txtCode->text(), txtMeisyo->text(),
                                                       codeDigits(true), codeTaken);
    if (!refusal.isEmpty()) {
        ui::beep();
        MsgBox(refusal, vbCritical, title);
        return false;
    }
    // The code is trimmed and put in upper case, so " qa001 " is stored as "QA001". The lines
    // below take their code from this record, which keeps title and lines under one code.
    CorvanSub::KihonUntenTitleRec saving{vb::Trim(txtCode->text()).toUpper(),
                                         vb::Trim(txtMeisyo->text()), vb::Trim(txtKikaku->text()),
                                         vb::Trim(txtTani->text()), vb::Trim(txtTekiyo->text())};
    QList<CorvanSub::KihonUntenDataRec> rows;
    for (int r = 1; r <= RowCount; ++r) {
        if (lineBlank(r))
            continue;
        rows.append({saving.code, ssData->text(1, r), QString(), vb::Trim(ssData->text(2, r)),
                     vb::Trim(ssData->text(3, r)), vb::Trim(ssData->text(4, r)),
                     vb::Trim(ssData->text(5, r)), vb::Trim(ssData->text(6, r))});
    }
    // WriteKihonUnten takes no arguments, so code, title and lines must all be in the shared
    // records before it is called.
    CorvanSub::KihonUntenCode = saving.code;
    CorvanSub::KihonUntenTitle = saving;
    CorvanSub::KihonUntenData = rows;
    bool written = false;
    {
        const ui::BusyScope busy;
        written = CorvanSub::WriteKihonUnten();
    }
    if (!written) {
        MsgBox(QStringLiteral("基本運転ﾃﾞｰﾀの書込みに失敗しました"), vbCritical, title);
        return false;
    }
    // The shared list is reloaded after the write, since showEvent checks proposed codes against
    // it.
    CorvanSub::LoadKihonUntenList();
    savedTitle_ = saving;
    saved_ = true;
    return true;
}
