/*
 * Lets the user type or pick a formula for one row of a construction unit price, tries it with
 * CVrkCalc and hands it back together with its numeric form. formLoad fills the box from the row
 * and from the history file; cmdCalc_Click checks and evaluates, leaving the numeric form and the
 * result in two labels. cmdOK_Click runs that calculation itself and builds ResultEq and
 * ResultValue from those labels, so the labels carry data as well as showing it. The caller sets
 * Sekou, kit, GyouNo, TableDir and RefFlag before showing the dialog.
 */
#include "pricelib/ui/frmVrkEq.h"

#include "base/ui/CCText.h"
#include "base/ui/HistoryBox.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "platform/text/Cp932.h"
#include "platform/ui/Beep.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/VbString.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/CSeqFile.h"
#include "pricelib/core/CVrkCalc.h"
#include "pricelib/ui/EditorSupport.h"
#include "pricelib/ui/IF_VRK.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Melwick {

namespace {

const QString HistoryFile = QStringLiteral("siki.tb");

// A line of the help text: the entry in the first column, padded to the
// explanation's column by its display width (a double-byte character is two).
QString helpLine(const QString& entry, const QString& text)
{
    // An entry of width 3 such as "?n?" gets 13 spaces, so the explanation starts after 16
    // columns. An entry of width 16 or more still gets one space, which keeps the two texts apart
    // at the cost of the alignment.
    constexpr qsizetype column = 16;
    const qsizetype width = text::cp932Length(entry);
    return entry + QString(std::max<qsizetype>(1, column - width), u' ') + text;
}

// Indents each line by 18 spaces, two more than the explanation column of helpLine, so that
// examples sit slightly inside the text they belong to. Each line ends with its own newline, so
// the results can simply be appended.
QString examples(std::initializer_list<const char*> lines)
{
    QString out;
    for (const char* line : lines)
        out += QString(16 + 2, u' ') + QString::fromUtf8(line) + u'\n';
    return out;
}

} // namespace

QString frmVrkEq::helpText()
{
    auto line = [](const char* entry, const char* text) {
        return helpLine(QString::fromUtf8(entry), QString::fromUtf8(text)) + u'\n';
    };
    QString t;
    t += line("<< 式 >>", "<< 説　　明 >>");
    t += u'\n';
    t += line("??", "基準数量で自動丸め（切上げ）。");
    t += line("?n?", "n単位で自動丸めします（切上げ）。");
    t += line("", "(n=10,100,...)");
    t += examples({"[例] 合計が12345のとき", "?10? = 5 , ?100? =55 , ?1000? = 655"});
    t += line("?>", "基準数量で自動丸めします（切捨て）。");
    t += line("?n>", "n単位で自動丸めします（切捨て）。");
    t += line("", "(n=10,100,...)");
    t += examples({"[例] 合計が12345のとき", "?10> = -5 , ?100> = -45 , ?1000> = -345"});
    t += line("\\n", "先頭に\\nを付加すると（nは整数１～８まで）");
    t += line("", "有効数字nで端数を計上します。");
    t += examples(
        {"[例] 合計が12345のとき\\3を指定すると55が返り、", "その合計は12400になります。"});
    t += line("$,&,#,", "本システムには左の単価参照識別子を使用できます。");
    t += line("!, %", "これらの末尾に_K(金額)、_T(単価)および");
    t += line("", "_S(数量)を付加して使用します。");
    t += line("$CODE", "CODEで示される単価を参照します。");
    t += examples({"[例] $K010_K    ｺｰﾄﾞ K010の金額", "$T110_T    ｺｰﾄﾞT110の単価",
                   "$U0450_S   ｺｰﾄﾞU0450の数量"});
    t += line("&", "");
    t += examples({"[例] &_K   前行までの金額総計", "（4行目で実行すれば1～3行目まで）",
                   "&_T   前行までの単価総計", "&_S   前行までの数量総計"});
    t += line("!KUBUN", "KUBUN(６桁まで)に一致する基礎単価を参照します。");
    t += examples({"[例]  !02_K     区分コード02の金額総計", "!1011_T   区分コード1011の単価総計"});
    t += line("%KUBUN", "KUBUN(６桁まで)以外の基礎単価を参照します。");
    t += examples(
        {"[例]  %02_K     区分コード02以外の金額総計", "%1011_T   区分コード1011以外の単価総計"});
    t += line("#x", "x行目を参照します。");
    t += examples({"[例] #2_K    2行目の金額", "#10_T   10行目の単価"});
    t += u'\n';
    t += QStringLiteral("<< 使用例 >>\n");
    // The entries written with a backslash between the question marks avoid two question marks
    // followed by an opening parenthesis, which is a trigraph for an opening bracket in older C++
    // standards. The escape yields a plain question mark, so the help shows two of them.
    const char* const uses[][2] = {
        {"?\?(#2_K)", "2行目の金額を、基準数量の桁数で丸める。（切上げ）"},
        {"?10?(#5_K/2)", "5行目の金額を、2で割って10で丸める。"},
        {"?100?(&_K*.02)", "前行までの金額の合計に0.02を乗じ、100で丸める。"},
        {"?1000?($A0010_K)", "コードA0010の金額を、1000で丸める。"},
        {"?>(#2_K)", "2行目の金額を、基準数量の桁数で丸める。（切捨て）"},
        {"?10>(#5_K/2)", "5行目の金額を、2で割って10で丸める。"},
        {"\\3($A0010_K)", "コードA0010の金額を、有効数字３桁で丸める。"},
        {"\\4(&_K)", "前行までの金額総計を、有効数字４桁で丸める。"},
        {"$A0001_K*0.05", "コードA0001の金額に、0.05を乗ずる。"},
        {"$U0020_S*1.5", "コードU0020の数量に、1.5を乗ずる。"},
        {"&_K*0.03", "前行までの金額総計に、0.03を乗ずる。"},
        {"&_T/2", "前行までの単価合計を、2で割る。"},
        {"#3_K*0.75", "3行目の金額に、0.75を乗ずる。"},
        {"#5_T*2.05", "5行目の単価に、2.05を乗ずる。"},
        {"!02_K*0.05", "区分コード02の金額総計に0.05を乗ずる。"},
        {"!0201_S/2", "区分コード0201の数量総計を２で割る。"},
        {"%1011_T*0.25", "区分コード1011以外の単価総計に0.25を乗ずる。"},
        {"%01_K*0.01", "区分コード01以外の金額総計に0.01を乗ずる。"},
        {"?\?((&_K+!0101_K)*0.05)",
         "前行までの金額総計と区分コード0101の金額総計を足して0.05乗じ基準数量で丸める。"},
    };
    for (const auto& use : uses)
        t += QString::fromUtf8(use[0]) + QStringLiteral("  ") + QString::fromUtf8(use[1]) + u'\n';
    return t;
}

// Cuts the tag and the numeric form off a stored formula: in "<S>#2_K/2 | 500/2" the bar is at
// index 10, the seven characters from index 3 are taken and the trailing space is trimmed, leaving
// "#2_K/2". Text without a tag, or tagged text with no bar after at least one character, comes
// back whole apart from the trimming.
QString frmVrkEq::formulaOf(const QString& siki)
{
    if (siki.startsWith(QLatin1String("<S>")) || siki.startsWith(QLatin1String("<K>"))) {
        const qsizetype bar = siki.indexOf(u'|');
        if (bar > 3)
            return vb::Trim(siki.mid(3, bar - 3));
    }
    return vb::Trim(siki);
}

frmVrkEq::frmVrkEq(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkEq"));
    setWindowTitle(QStringLiteral("計算式設定"));
    ui::setWindowChrome(this, {.controlBox = false});

    auto* frame = new QGroupBox(QStringLiteral("選択"), this);
    optSuryo = new QRadioButton(QStringLiteral("数量"), frame);
    optSuryo->setObjectName(QStringLiteral("optSuryo"));
    optKingaku = new QRadioButton(QStringLiteral("金額"), frame);
    optKingaku->setObjectName(QStringLiteral("optKingaku"));
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->addWidget(optSuryo);
    frameLayout->addWidget(optKingaku);

    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(90);
        return l;
    };
    lblGyoNo = label("lblGyoNo");
    lblCode = label("lblCode");
    lblName = label("lblName");
    auto* rowInfo = new QGridLayout;
    rowInfo->addWidget(new QLabel(QStringLiteral("行№"), this), 0, 0);
    rowInfo->addWidget(lblGyoNo, 0, 1);
    rowInfo->addWidget(new QLabel(QStringLiteral("コード"), this), 0, 2);
    rowInfo->addWidget(lblCode, 0, 3);
    rowInfo->addWidget(new QLabel(QStringLiteral("名  称"), this), 1, 0);
    rowInfo->addWidget(lblName, 1, 1, 1, 3);
    rowInfo->setColumnStretch(3, 1);

    auto* head = new QHBoxLayout;
    head->addWidget(frame);
    head->addLayout(rowInfo, 1);

    auto* formula = new QWidget(this);
    cboSiki = editor::historyBox(formula, "cboSiki", 0);
    cboSiki->textHook().SelectText(false);
    // Enter is the OK button's, as in every box of the dialog.
    cboSiki->textHook().EnterKey(false);
    cboSiki->setMinimumWidth(440);
    lblSuuti = label("lblSuuti");
    lblKekka = label("lblKekka");
    lblKekka->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* formulaLayout = new QGridLayout(formula);
    formulaLayout->setContentsMargins(0, 0, 0, 0);
    formulaLayout->addWidget(new QLabel(QStringLiteral("入力式 :"), formula), 0, 0);
    formulaLayout->addWidget(cboSiki, 0, 1);
    formulaLayout->addWidget(new QLabel(QStringLiteral("数値式 :"), formula), 1, 0);
    formulaLayout->addWidget(lblSuuti, 1, 1);
    formulaLayout->addWidget(new QLabel(QStringLiteral("計算結果 :"), formula), 2, 0);
    formulaLayout->addWidget(lblKekka, 2, 1);
    formulaLayout->setRowStretch(3, 1);

    txtHelp = new QPlainTextEdit(this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->setReadOnly(true);
    txtHelp->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtHelp->setPlainText(helpText());
    txtHelp->setMinimumHeight(220);

    // Page 0 is the formula, page 1 the help text; formLoad and cmdHelp_Click rely on this order.
    formulaArea_ = new QStackedWidget(this);
    formulaArea_->addWidget(formula);
    formulaArea_->addWidget(txtHelp);

    auto button = [this](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default unless told otherwise, and the one with the
        // focus would then take Enter away from OK.
        b->setAutoDefault(false);
        return b;
    };
    cmdHelp = button(QStringLiteral("入力例"), "cmdHelp");
    cmdCalc = button(QStringLiteral("計算"), "cmdCalc");
    cmdClear = button(QStringLiteral("履歴消去"), "cmdClear");
    cmdOK = button(QStringLiteral("OK"), "cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = button(QStringLiteral("ｷｬﾝｾﾙ"), "cmdCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdCalc);
    buttons->addWidget(cmdClear);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* top = new QVBoxLayout(this);
    top->addLayout(head);
    top->addWidget(formulaArea_, 1);
    top->addLayout(buttons);

    connect(cmdHelp, &QPushButton::clicked, this, &frmVrkEq::cmdHelp_Click);
    connect(cmdCalc, &QPushButton::clicked, this, [this] { (void)cmdCalc_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, &frmVrkEq::cmdClear_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmVrkEq::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        RtStatus = 0;
        close();
    });
    connect(cboSiki, &QComboBox::activated, cboSiki, &HistoryBox::pushWord);
    // The yen key of a Japanese keyboard types U+00A5; the formula language's
    // marker is the backslash that Japanese fonts show as the yen sign.
    connect(cboSiki->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!text.contains(QChar(0x00A5)))
            return;
        QLineEdit* box = cboSiki->lineEdit();
        const int at = box->cursorPosition();
        QString fixed = text;
        fixed.replace(QChar(0x00A5), u'\\');
        // setText leaves the cursor at the end, so its place is put back; it is still right
        // because one character replaces one. setText does not emit textEdited, so this handler is
        // not entered again.
        box->setText(fixed);
        box->setCursorPosition(at);
    });
}

frmVrkEq::~frmVrkEq() = default;

void frmVrkEq::formLoad()
{
    ui::centreOnScreen(this);
    formulaArea_->setCurrentIndex(0);
    RtStatus = 0;

    CSeqFile history;
    history.Filename(paths::locateFixedName(TableDir, HistoryFile));
    (void)history.Read();
    editor::loadHistory(*cboSiki, history);

    QString siki;
    QString code;
    QString name;
    // GyouNo counts from 1 while the list counts from 0. Without a unit price, or with a number
    // outside its rows, the dialog opens with empty texts instead of reading past the list.
    if (Sekou && GyouNo >= 1 && GyouNo <= Sekou->gyo.size()) {
        const CGyo& row = Sekou->gyo.at(GyouNo - 1);
        siki = row.siki;
        code = row.CODE;
        name = row.Name;
    }
    cboSiki->setEditText(formulaOf(siki));
    (RefFlag == 0 ? optSuryo : optKingaku)->setChecked(true);
    lblGyoNo->setText(QString::number(GyouNo));
    lblCode->setText(code);
    lblName->setText(name);
    lblSuuti->clear();
    lblKekka->clear();
    cboSiki->setFocus();
}

// Works in three steps: refuse double-byte text, evaluate the formula against the rows of Sekou,
// show the outcome. The labels are changed only on success, so after a failure they still show the
// previous calculation; a caller must go by the return value, as cmdOK_Click does.
bool frmVrkEq::cmdCalc_Click()
{
    calculated_ = false;
    const QString formula = cboSiki->currentText();
    // A double-byte character counts two in width and one in size, so "#2_Ｋ" has width 5 against 4
    // characters and is refused. The loop then finds the first such character to name it in the
    // message.
    if (!formula.isEmpty() && text::cp932Length(formula) > formula.size()) {
        QString wide;
        for (const QChar c : formula) {
            if (text::cp932Width(c.unicode()) > 1) {
                wide = c;
                break;
            }
        }
        ui::beep();
        MsgBox(QStringLiteral("計算式に全角文字が含まれている可能性があります!\r全角文字 \"") +
                   wide + u'"',
               vbCritical, QStringLiteral("エラー"));
        return false;
    }
    if (!Sekou) {
        cboSiki->setFocus();
        return false;
    }
    CVrkCalc calc;
    calc.kit = kit;
    QString suuti;
    QString kekka;
    if (!calc.CalcGyo(formula, GyouNo, optSuryo->isChecked() ? 0 : 1, *Sekou, suuti, kekka)) {
        // A formula's own error has been shown; a row the formulas cannot
        // read is named here.
        if (!calc.msg.isEmpty())
            MsgBox(calc.msg, vbCritical, QStringLiteral("計算式"));
        cboSiki->setFocus();
        return false;
    }
    lblSuuti->setText(suuti);
    lblKekka->setText(kekka);
    calculated_ = true;
    return true;
}

void frmVrkEq::cmdOK_Click()
{
    if (optKingaku->isChecked()) {
        ui::beep();
        if (MsgBox(QStringLiteral("金額を選択したときは、\n単価コードを消去し、１式計算とします"),
                   vbQuestion | vbOKCancel, QStringLiteral("計算式ＯＫ")) == vbCancel)
            return;
    }
    // The calculation is repeated even if 計算 was pressed before, since the text or the choice of
    // quantity or amount may have changed meanwhile; the labels read below then belong to the
    // formula handed back.
    if (!cmdCalc_Click())
        return;
    RefFlag = optSuryo->isChecked() ? 0 : 1;
    const QString formula = cboSiki->currentText();
    // With quantity chosen, "#2_K/2" and the numeric form "500/2" give "<S>#2_K/2 | 500/2", the
    // shape formulaOf takes apart again. An empty formula gives an empty string without a tag.
    ResultEq = formula.isEmpty() ? QString()
                                 : (RefFlag == 0 ? QStringLiteral("<S>") : QStringLiteral("<K>")) +
                                       formula + QStringLiteral(" | ") + lblSuuti->text();
    ResultValue = lblKekka->text();

    // The formula confirmed here heads the history even when it was not
    // typed since the history was cleared.
    cboSiki->pushWord();
    CSeqFile history;
    history.Filename(paths::locateFixedName(TableDir, HistoryFile));
    if (editor::storeHistory(*cboSiki, history))
        (void)history.Save();
    // RtStatus is set before the close because resultCode reads it. A failed save of the history
    // does not hold back the result.
    RtStatus = 1;
    close();
}

// Empties the list of the box; nothing is written here, so the stored file keeps its entries at
// least until the next OK.
void frmVrkEq::cmdClear_Click()
{
    if (MsgBox(QStringLiteral("計算式の過去の履歴をすべて消去します"), vbQuestion | vbOKCancel,
               QStringLiteral("確認")) != vbOK)
        return;
    cboSiki->clearHistory();
}

// Switches between the two pages with one button, whose caption tells what the next press does.
// While the help covers the formula, OK is disabled too, so that Enter does not confirm a formula
// that is out of sight.
void frmVrkEq::cmdHelp_Click()
{
    const bool show = formulaArea_->currentIndex() == 0;
    formulaArea_->setCurrentIndex(show ? 1 : 0);
    cmdHelp->setText(show ? QStringLiteral("ｷｬﾝｾﾙ") : QStringLiteral("入力例"));
    cmdOK->setEnabled(!show);
    cmdCalc->setEnabled(!show);
    cmdClear->setEnabled(!show);
    if (show)
        txtHelp->setFocus();
    else
        cboSiki->setFocus();
}

} // namespace Melwick
