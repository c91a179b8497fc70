/*
 * Builds the find dialog, fills it from the caller's search record and writes the answers back
 * into that record before a search. The caller sets the record and the parent first; formLoad then
 * shows the history from VrkDec::gWordTbl together with the record's text and flags. A press of a
 * search button runs search(), which checks the input, updates the record and calls the parent's
 * SearchString, with the direction carried in houkou. On closing, queryUnload hands the history
 * back to the shared table and its file.
 */
#include "apps/Vrk5/forms/frmVrkSearch.h"

#include "base/ui/HistoryBox.h"
#include "base/ui/SearchTarget.h"
#include "job/core/CVrkSearchString.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/text/ByteText.h"
#include "platform/ui/WindowPlacement.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("文字列検索");

int flagOf(const QCheckBox* box)
{
    return box->isChecked() ? 1 : 0;
}

constexpr int kWordTable = 10;

// A failed write leaves the history in memory for the next try, and the
// table routine has said why.
void writeHistory(const QStringList& items)
{
    VrkDec::gWordTbl.Item = items;
    QString description;
    (void)VrkTblFileIO::TblListIO(VrkTblFileIO::ModeWrite, kWordTable, VrkDec::gWordTbl,
                                  description);
}

} // namespace

frmVrkSearch::frmVrkSearch(QWidget* parent) : FormDialog(parent)
{
    setWindowTitle(kCaption);

    cboMoji = new HistoryBox(HistoryMax, this);
    cboMoji->setObjectName(QStringLiteral("cboMoji"));
    cboMoji->setMinimumContentsLength(30);
    // The box's own rule is the design document's: equal entries go, the
    // oldest beyond the maximum too, and the word is selected.
    cboMoji->setWordForm([](const QString& text) { return text::fitToBytes(text, TextMaxBytes); });
    auto* lblMoji = new QLabel(QStringLiteral("検索する文字列"), this);
    lblMoji->setBuddy(cboMoji);

    auto* fraT = new QGroupBox(QStringLiteral("対象"), this);
    auto* layT = new QHBoxLayout(fraT);
    const char* const targetCaptions[] = {"ヘッダ", "明細"};
    for (int i = 0; i < 2; ++i) {
        // The index carries the meaning: 0 is the header flag and 1 the detail flag in formLoad
        // and search(), so a new order here has to be made there too.
        chkT[i] = new QCheckBox(QString::fromUtf8(targetCaptions[i]), fraT);
        chkT[i]->setObjectName(QStringLiteral("chkT_%1").arg(i));
        layT->addWidget(chkT[i]);
    }
    auto* fraK = new QGroupBox(QStringLiteral("項目"), this);
    auto* layK = new QHBoxLayout(fraK);
    const char* const fieldCaptions[] = {"名称", "規格", "摘要"};
    for (int i = 0; i < 3; ++i) {
        chkK[i] = new QCheckBox(QString::fromUtf8(fieldCaptions[i]), fraK);
        chkK[i]->setObjectName(QStringLiteral("chkK_%1").arg(i));
        layK->addWidget(chkK[i]);
    }

    const char* const searchCaptions[] = {"次を検索", "前を検索"};
    for (int i = 0; i < 2; ++i) {
        cmdSearch[i] = new QPushButton(QString::fromUtf8(searchCaptions[i]), this);
        cmdSearch[i]->setObjectName(QStringLiteral("cmdSearch_%1").arg(i));
        // Enter in the text box must not press a button; in a dialog Qt gives push buttons that
        // role unless it is turned off.
        cmdSearch[i]->setAutoDefault(false);
        // The first button passes 1 to search forward, the second -1 to search backward.
        connect(cmdSearch[i], &QPushButton::clicked, this, [this, i] { search(i == 0 ? 1 : -1); });
    }
    cmdOK = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK_1"));
    cmdOK->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);

    auto* left = new QVBoxLayout;
    auto* mojiRow = new QHBoxLayout;
    mojiRow->addWidget(lblMoji);
    mojiRow->addWidget(cboMoji, 1);
    left->addLayout(mojiRow);
    auto* frames = new QHBoxLayout;
    frames->addWidget(fraT);
    frames->addWidget(fraK);
    left->addLayout(frames);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdSearch[0]);
    buttons->addWidget(cmdSearch[1]);
    buttons->addWidget(cmdOK);
    buttons->addStretch();
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(buttons);
}

frmVrkSearch::~frmVrkSearch() = default;

void frmVrkSearch::showModal()
{
    exec();
}

void frmVrkSearch::formLoad()
{
    ui::centreOnScreen(this);
    cboMoji->loadHistory(VrkDec::gWordTbl.Item);
    if (searchParam_) {
        // Set after the history is loaded, so that the record's text is what the box shows,
        // whatever loading left in it.
        cboMoji->setEditText(searchParam_->SearchString);
        chkT[0]->setChecked(searchParam_->flgT_Header != 0);
        chkT[1]->setChecked(searchParam_->flgT_Meisai != 0);
        chkK[0]->setChecked(searchParam_->flgK_Meisyo != 0);
        chkK[1]->setChecked(searchParam_->flgK_Kikaku != 0);
        chkK[2]->setChecked(searchParam_->flgK_Tekiyo != 0);
    }
}

// The first failing check wins: with an empty text and nothing ticked, only the missing text is
// reported. The record is written after the checks have passed, so a refused search leaves the
// previous conditions in it.
void frmVrkSearch::search(int houkou)
{
    // A search started without leaving the box (a keyboard shortcut) sees the
    // same cut text a click would.
    cboMoji->takeWord();
    const QString moji = cboMoji->currentText();
    QString problem;
    if (moji.isEmpty())
        problem = QStringLiteral("文字列を指定してください");
    else if (!chkT[0]->isChecked() && !chkT[1]->isChecked())
        problem = QStringLiteral("対象を選択してください");
    else if (!chkK[0]->isChecked() && !chkK[1]->isChecked() && !chkK[2]->isChecked())
        problem = QStringLiteral("項目を選択してください");
    if (!problem.isEmpty()) {
        MsgBox(problem, vbCritical, windowTitle());
        return;
    }
    // Without a record or a parent, valid input ends here with no message.
    if (!searchParam_ || !parentForm_)
        return;
    searchParam_->SearchString = moji;
    searchParam_->flgT_Header = flagOf(chkT[0]);
    searchParam_->flgT_Meisai = flagOf(chkT[1]);
    searchParam_->flgK_Meisyo = flagOf(chkK[0]);
    searchParam_->flgK_Kikaku = flagOf(chkK[1]);
    searchParam_->flgK_Tekiyo = flagOf(chkK[2]);
    searchParam_->houkou = houkou;
    (void)parentForm_->SearchString();
}

// Closing is never held up, since the outcome of the table write is not looked at. When
// storeHistory returns false the table and its file stay as they are.
bool frmVrkSearch::queryUnload()
{
    QStringList items;
    if (cboMoji->storeHistory(items))
        writeHistory(items);
    return true;
}
