/*
 * Edits one row's formula, tries it out and hands it back as a single stored text. formLoad splits
 * SikiSuuti into kind and formula; both 計算 and OK then run evaluate, which writes the combo's
 * formula into the caller's record and reads the numeric form and result back from it. OK composes
 * a new SikiSuuti only after its checks have passed. The combo's history comes from a shared list
 * at load and goes back to it, and to file, when the dialog closes.
 */
#include "design/ui/window/frmVrkSekkeiEq.h"

#include "base/ui/HistoryBox.h"
#include "design/core/CVrkCal.h"
#include "design/core/SekkeiSheetEdit.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/ui/DialogParts.h"
#include "design/ui/VrkSekkeiComUi.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkSubFromVrk4.h"
#include "job/core/VrkTables.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowPlacement.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Limit given to the formula box alone. The stored text also holds the kind mark, the separator
// and the numeric form, so cmdOk_Click checks the total length separately.
constexpr int kSikiBytes = 255;
// Must equal the size of the HelpLines array, since the constructor indexes the array up to this
// count.
constexpr int kHelpRows = 52;

QLabel* boxLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

QPushButton* button(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Rows with an empty first text continue the explanation above them, so the order of the lines
// matters. The table is a function-local static, built at the first call, and the returned
// reference stays valid for the rest of the program.
const std::array<std::pair<const char*, const char*>, 52>& frmVrkSekkeiEq::HelpLines()
{
    static const std::array<std::pair<const char*, const char*>, 52> lines = {{
        {"  << 式 >>", "  <<  説  明  >>"},
        {"??", "基準数量で自動丸めします（切上げ）"},
        {"?n?", "ｎ単位で自動丸めします（切上げ）"},
        {"(n=10,100,...)", ""},
        {"", "[例]合計が12345のとき"},
        {"", "  ?10?=5 , ?100?=55 , ?1000?=655"},
        {"?>", "基準数量で自動丸めします（切捨て）"},
        {"?n>", "ｎ単位で自動丸めします（切捨て）"},
        {"(n=10,100,...)", ""},
        {"", "[例]合計が12345のとき"},
        {"", "  ?10>=-5 , ?100>=-45 , ?1000>=-345"},
        {"\\n", "先頭に\\nを付加すると(nは整数1～8)合計金額が"},
        {"", "有効数字n桁となるように端数を計上します"},
        {"", "[例]合計が12345のとき"},
        {"", "   \\3を指定すると端数は55となり合計は12400"},
        {"$,&,#,!,%", "明細行を参照するときに使用する単価参照識別子です"},
        {"", "後ろに付加する_K(金額)、_T(単価)、_S(数量)と"},
        {"", "組み合わせて使用します。（基礎単価のみ指定可）"},
        {"", ""},
        {"$CODE", "単価ｺｰﾄﾞがCODEである明細行を参照します"},
        {"", "[例] $K010_K  コードがK010の行の金額"},
        {"", "     $T110_T  コードがT110の行の単価"},
        {"", "     $U0450_S コードがU0450の行の数量"},
        {"", ""},
        {"&", "計算式を指定する前の行までの明細行を参照します"},
        {"", "[例] &_K  前行までの金額の計"},
        {"", "            (4行目に指定すれば1～3行目まで)"},
        {"", "     &_T  前行までの単価の計"},
        {"", "     &_S  前行までの数量の計"},
        {"", ""},
        {"!KUBUN", "分類区分にKUBUNが指定されている基礎単価の行を"},
        {"", "参照します"},
        {"", "[例] !02_K    分類区分が02の行の金額の計"},
        {"", "     !1011_T  分類区分が1011の行の単価の計"},
        {"", ""},
        {"%KUBUN", "分類区分にKUBUN以外が指定されている基礎単価の"},
        {"", "行を参照します"},
        {"", "[例] %02_K    分類区分が02以外の行の金額の計"},
        {"", "     %1011_T  分類区分が1011以外の行の単価の計"},
        {"", ""},
        {"#x", "x行目を参照します"},
        {"", "[例] #2_K    2行目の金額"},
        {"", "     #10_T   10行目の単価"},
        {"", ""},
        {"", "※計算式は全て半角で指定します"},
        {"", "  間にスペースが入ることはありません"},
        {"", ""},
        {"<< 使用例 >>", ""},
        {"?\?(#2_K)", "2行目の金額を基準数量の桁数で丸める(切上げ)"},
        {"?10?(#5_K/2)", "5行目の金額を2で割って10で丸める"},
        {"?100?(&_K*0.02)", "前行までの金額総計に0.02を乗じ、100で丸める"},
        {"?1000?($A0010_K)", "コードA0010の金額を1000で丸める"},
    }};
    return lines;
}

// The record is held by reference and must outlive the dialog. formLoad reads the row number and
// name from it, so it has to be filled before the dialog is shown.
frmVrkSekkeiEq::frmVrkSekkeiEq(RowFormulaRecord& record, QWidget* parent)
    : FormDialog(parent), record_(record)
{
    setObjectName(QStringLiteral("frmVrkSekkeiEq"));
    setWindowTitle(QStringLiteral("計算式設定"));
    auto* root = new QVBoxLayout(this);
    auto* stack = new QGridLayout();
    root->addLayout(stack, 1);

    fraEdit = new QFrame(this);
    fraEdit->setObjectName(QStringLiteral("fraEdit"));
    auto* edit = new QGridLayout(fraEdit);
    auto* kbn = new QGroupBox(QStringLiteral("区分"), fraEdit);
    auto* kbnRow = new QHBoxLayout(kbn);
    const QStringList kinds = {QStringLiteral("数量"), QStringLiteral("金額")};
    for (int i = 0; i < 2; ++i) {
        optKbn[size_t(i)] = new QRadioButton(kinds[i], kbn);
        optKbn[size_t(i)]->setObjectName(QStringLiteral("optKbn%1").arg(i));
        kbnRow->addWidget(optKbn[size_t(i)]);
        // kind_ is what evaluate and cmdOk_Click go by; they do not ask the option buttons.
        connect(optKbn[size_t(i)], &QRadioButton::clicked, this, [this, i] { kind_ = i; });
    }
    edit->addWidget(kbn, 0, 0, 1, 2);
    lblNo = boxLabel("lblNo", fraEdit);
    lblMeisyo = boxLabel("lblMeisyo", fraEdit);
    auto* head = new QHBoxLayout();
    head->addWidget(new QLabel(QStringLiteral("行№"), fraEdit));
    head->addWidget(lblNo);
    head->addSpacing(12);
    head->addWidget(new QLabel(QStringLiteral("名称"), fraEdit));
    head->addWidget(lblMeisyo, 1);
    lblNo->setMinimumWidth(lblNo->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    edit->addLayout(head, 1, 0, 1, 2);
    cboSiki = dialogparts::historyBox("cboSiki", fraEdit, HistoryMax, kSikiBytes);
    cboSiki->setMinimumContentsLength(48);
    lblSuuti = boxLabel("lblSuuti", fraEdit);
    lblKekka = boxLabel("lblKekka", fraEdit);
    lblKekka->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->addWidget(new QLabel(QStringLiteral("計算式 "), fraEdit), 2, 0, Qt::AlignRight);
    edit->addWidget(cboSiki, 2, 1);
    edit->addWidget(new QLabel(QStringLiteral("数値式 "), fraEdit), 3, 0, Qt::AlignRight);
    edit->addWidget(lblSuuti, 3, 1);
    edit->addWidget(new QLabel(QStringLiteral("計算結果 "), fraEdit), 4, 0, Qt::AlignRight);
    edit->addWidget(lblKekka, 4, 1);
    edit->setColumnStretch(1, 1);
    stack->addWidget(fraEdit, 0, 0);

    ssRei = new Grid(this);
    ssRei->setObjectName(QStringLiteral("ssRei"));
    ssRei->setMaxCols(2);
    ssRei->setMaxRows(kHelpRows);
    ssRei->setOperationMode(Grid::OperationMode::ReadOnly);
    ssRei->setColHeaderText(1, QStringLiteral("式"));
    ssRei->setColHeaderText(2, QStringLiteral("説明"));
    ssRei->setRowHeadersVisible(false);
    ssRei->setColWidth(1, 16);
    ssRei->setColWidth(2, 46);
    const auto& lines = HelpLines();
    for (int r = 0; r < kHelpRows; ++r) {
        ssRei->setText(1, r + 1, QString::fromUtf8(lines[size_t(r)].first));
        ssRei->setText(2, r + 1, QString::fromUtf8(lines[size_t(r)].second));
    }
    ssRei->hide();
    // Shares the grid cell of fraEdit: cmdHlp_Click shows one and hides the other, so the help
    // takes the place of the form.
    stack->addWidget(ssRei, 0, 0);

    auto* buttons = new QHBoxLayout();
    cmdKeisan = button(QStringLiteral("計算"), QStringLiteral("cmdKeisan"), this);
    cmdRirekiCls = button(QStringLiteral("履歴消去"), QStringLiteral("cmdRirekiCls"), this);
    cmdHlp = button(QStringLiteral("入力例"), QStringLiteral("cmdHlp"), this);
    cmdOk[0] = button(QStringLiteral("OK"), QStringLiteral("cmdOk0"), this);
    cmdOk[1] = button(QStringLiteral("ｷｬﾝｾﾙ"), QStringLiteral("cmdOk1"), this);
    for (QPushButton* b : {cmdKeisan, cmdRirekiCls, cmdHlp})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdOk[0]);
    buttons->addWidget(cmdOk[1]);
    root->addLayout(buttons);
    connect(cmdKeisan, &QPushButton::clicked, this, [this] { cmdKeisan_Click(); });
    connect(cmdRirekiCls, &QPushButton::clicked, this, [this] { cmdRirekiCls_Click(); });
    connect(cmdHlp, &QPushButton::clicked, this, [this] { cmdHlp_Click(); });
    connect(cmdOk[0], &QPushButton::clicked, this, [this] { cmdOk_Click(0); });
    connect(cmdOk[1], &QPushButton::clicked, this, [this] { cmdOk_Click(1); });
}

int frmVrkSekkeiEq::showModal()
{
    exec();
    return Status;
}

void frmVrkSekkeiEq::formLoad()
{
    // Locks the kind the caller rules out: 1 disables 金額, 2 disables 数量.
    if (exetype == 1)
        optKbn[1]->setEnabled(false);
    else if (exetype == 2)
        optKbn[0]->setEnabled(false);
    {
        // Filling the list must not pass for user input, so the combo's signals are held back for
        // this block.
        const QSignalBlocker quiet(cboSiki);
        VrkSekkeiCom::TransferHistoryList(1, VrkDec::gSikiTbl, *cboSiki, HistoryMax);
    }
    const SekkeiSheetEdit::SikiParts parts = SekkeiSheetEdit::ParseSikiSuuti(SikiSuuti);
    // Set by hand because setChecked below does not emit clicked, which is what otherwise updates
    // kind_.
    kind_ = parts.kind;
    optKbn[size_t(kind_)]->setChecked(true);
    cboSiki->setEditText(parts.formula);
    lblNo->setText(QString::number(record_.GyoNo));
    lblMeisyo->setText(record_.Meisyo);
    adjustSize();
    // Gives the grid at least the height of the form it replaces, so its rows do not get squeezed
    // when the help is shown.
    ssRei->setMinimumHeight(fraEdit->sizeHint().height());
    ui::centreOnScreen(this);
    cboSiki->setFocus();
}

bool frmVrkSekkeiEq::queryUnload()
{
    // The history is kept whichever way the dialog closes.
    TblList& list = VrkDec::gSikiTbl;
    QString description;
    // The file is written only when the transfer from the combo to the list reports true. The
    // write's own result is ignored, so a failing write does not keep the dialog open.
    if (VrkSekkeiCom::TransferHistoryList(2, list, *cboSiki, HistoryMax))
        (void)VrkTblFileIO::TblListIO(VrkTblFileIO::ModeWrite, 5, list, description);
    return true;
}

// Clears the previous numeric form and result first, so a failed run cannot leave old figures that
// look like new ones. CalOK starts as true, and the calculation reports an error by turning it
// false.
bool frmVrkSekkeiEq::evaluate()
{
    record_.Siki = cboSiki->currentText();
    record_.KeiKbn = kind_;
    record_.Suuti.clear();
    record_.Kekka.clear();
    record_.CalOK = true;
    // Works directly on record_, so the caller finds the outcome of the last run there, even after
    // a cancel.
    CVrkCal cal(record_);
    cal.Siki_Keisan2();
    return record_.CalOK;
}

// A trial run: it shows the figures but leaves SikiSuuti and Status alone. On failure the labels
// keep what they showed before and the focus returns to the formula.
void frmVrkSekkeiEq::cmdKeisan_Click()
{
    cboSiki->takeWord();
    if (evaluate()) {
        lblSuuti->setText(record_.Suuti);
        lblKekka->setText(record_.Kekka);
        cmdOk[0]->setFocus();
    } else {
        cboSiki->setFocus();
    }
}

// Each failed check returns with the dialog still open and Status untouched. The order matters:
// the user's consent and the character check come before the evaluation, and the length check
// needs the numeric form that the evaluation produces.
void frmVrkSekkeiEq::cmdOk_Click(int index)
{
    if (index == 1) {
        Status = 2;
        close();
        return;
    }
    cboSiki->takeWord();
    const QString formula = cboSiki->currentText();
    // An amount formula turns the row into a lump sum of quantity 1, so a row with another
    // quantity, say 5, needs the user's consent first. An empty formula changes no quantity and
    // skips the question.
    if (!formula.isEmpty() && kind_ == 1) {
        const RowFormulaRow row = record_.row(record_.GyoNo);
        if (row.GyoSuryo != vb::Currency::fromInteger(1).value()) {
            if (MsgBox(QStringLiteral("金額を選択したときは、１式計算とします"),
                       vbExclamation | vbOKCancel, windowTitle()) == vbCancel)
                return;
        }
    }
    if (VrkSubFromVrk4::HasWideChars(formula)) {
        MsgBox(QStringLiteral("全角文字を指定しないでください"), vbCritical, windowTitle());
        cboSiki->setFocus();
        return;
    }
    // Evaluated again even after 計算, because the formula or the kind may have changed since.
    if (!evaluate()) {
        cboSiki->setFocus();
        return;
    }
    lblSuuti->setText(record_.Suuti);
    lblKekka->setText(record_.Kekka);
    QString stored;
    // With neither a numeric form nor a result there is nothing to keep: stored remains empty,
    // which tells the caller that the row has no formula.
    if (!record_.Suuti.isEmpty() || !record_.Kekka.isEmpty()) {
        stored = SekkeiSheetEdit::ComposeSikiSuuti(kind_, formula, record_.Suuti);
    } else {
        record_.Siki.clear();
    }
    // Counts the whole text, so 255 characters is the most that passes. Formula "#2_K/2" with
    // numeric form "1000/2" makes "<K>#2_K/2|1000/2", 16 characters.
    if (stored.size() >= 256) {
        MsgBox(QStringLiteral("計算式が長すぎます"), vbCritical, windowTitle());
        cboSiki->setFocus();
        return;
    }
    // Assigned after the last check, so a refused OK leaves the caller's text as it was.
    SikiSuuti = stored;
    Status = 1;
    close();
}

void frmVrkSekkeiEq::cmdRirekiCls_Click()
{
    if (MsgBox(QStringLiteral("計算式の履歴をすべて消去します"), vbExclamation | vbOKCancel,
               windowTitle()) != vbOK)
        return;
    // Clears the combo alone; the shared list and the file follow when queryUnload runs.
    cboSiki->clearHistory();
}

// Toggles between form and help. While the help is up, cmdHlp is the one button left enabled and
// its caption turns to ｷｬﾝｾﾙ, so the same button leads back. The typed formula stays in the hidden
// form.
void frmVrkSekkeiEq::cmdHlp_Click()
{
    helpShown_ = !helpShown_;
    ssRei->setVisible(helpShown_);
    fraEdit->setVisible(!helpShown_);
    cmdHlp->setText(helpShown_ ? QStringLiteral("ｷｬﾝｾﾙ") : QStringLiteral("入力例"));
    // Locked so that nobody can calculate, clear the history or close with OK on a form that is
    // out of sight.
    for (QPushButton* b : {cmdOk[0], cmdOk[1], cmdKeisan, cmdRirekiCls})
        b->setEnabled(!helpShown_);
    if (helpShown_)
        ssRei->setFocus();
    else
        cboSiki->setFocus();
}
