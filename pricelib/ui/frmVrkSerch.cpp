/*
 * Lets the user enter a code or a piece of text to look for and hands the request back as a word,
 * a target kind and a sum of ticked fields. Each showing runs activate, which empties the last
 * word and arranges the widgets for code or text search. The target travels through a hidden
 * label: the caller's caption is read from it, the target combo is refilled to suit, and changes
 * of the combo's text are written back to it. The label must therefore be read before the combo is
 * touched. An empty entry counts as a cancel.
 */
#include "pricelib/ui/frmVrkSerch.h"

#include "base/core/CCodeHdr.h"
#include "base/ui/HistoryBox.h"
#include "platform/msg/MessageService.h"
#include "pricelib/core/IF_VRK.h"
#include "pricelib/ui/EditorSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int HistoryMax = 50;
// Stands for no restriction to one code letter: the first entry of the target list, and the
// fallback when the caption carried over does not fit the chosen kind.
const QString All = QStringLiteral("全て");

// The box opens with the newest word of its history.
void fillHistory(HistoryBox* combo, const CSeqFile& list)
{
    // The list is loaded first and the edit text set last, so the text set here is what the box
    // shows. List counts from 1, and an empty history leaves the field empty.
    Melwick::editor::loadHistory(*combo, list);
    combo->setEditText(list.GetCount() > 0 ? list.List(1) : QString());
}

bool typedCharacter(const QKeyEvent& key)
{
    // Arrow keys give no text, and Tab or Esc give a control character that is not printable, so
    // none of them count as typed. Space is printable and has to be excluded by its key, because
    // it ticks a check box.
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint() && key.key() != Qt::Key_Space;
}

bool basicLetter(const QString& caption)
{
    // Only the first character decides, so a whole caption such as "S(...)" can be passed in as
    // well as a bare code letter.
    return IF_VRK::GetCodeKind(caption.left(1)) == 1;
}

} // namespace

frmVrkSerch::frmVrkSerch(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkSerch"));
    setWindowTitle(QStringLiteral("検索"));

    Label4 = new QLabel(QStringLiteral("検索対象"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    cboTaishou = new QComboBox(this);
    cboTaishou->setObjectName(QStringLiteral("cboTaishou"));
    cboTaishou->setEditable(true);
    cboTaishou->setMinimumWidth(220);
    cboTaishou->setVisible(false);
    lblTaishou_ = new QLabel(QStringLiteral("S(******)"), this);
    lblTaishou_->setObjectName(QStringLiteral("lblTaishou"));
    lblTaishou_->setVisible(false);
    // Setting the combo's text in code also lands in the label, and so does clearing the list.
    // Whoever refills the combo must copy the caption beforehand.
    connect(cboTaishou, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { lblTaishou_->setText(text); });

    lblTaisho = new QLabel(QStringLiteral("コード"), this);
    lblTaisho->setObjectName(QStringLiteral("lblTaisho"));
    lblTaisho->setMinimumWidth(60);
    cboSerchCode = new HistoryBox(HistoryMax, this);
    cboSerchCode->setObjectName(QStringLiteral("cboSerchCode"));
    cboSerchCode->setFixedWidth(140);
    // Codes are put in upper case, "s12" becoming "S12"; the word box is given no such rule.
    cboSerchCode->setWordForm([](const QString& text) { return text.toUpper(); });
    cboSerchWord = new HistoryBox(HistoryMax, this);
    cboSerchWord->setObjectName(QStringLiteral("cboSerchWord"));
    cboSerchWord->setFixedWidth(260);
    Melwick::editor::setHistoryRule(*cboSerchCode);
    Melwick::editor::setHistoryRule(*cboSerchWord);

    fraTaisho = new QGroupBox(QStringLiteral("対象"), this);
    fraTaisho->setObjectName(QStringLiteral("fraTaisho"));
    auto* taishoRow = new QHBoxLayout(fraTaisho);
    const QString targets[2] = {QStringLiteral("基礎単価"), QStringLiteral("施工単価")};
    for (int i = 0; i < 2; ++i) {
        optTaisho[i] = new QRadioButton(targets[i], fraTaisho);
        optTaisho[i]->setObjectName(QStringLiteral("optTaisho%1").arg(i));
        taishoRow->addWidget(optTaisho[i]);
        // clicked comes from the user and not from setChecked, so activate has to call
        // chooseTarget itself after it checks a button.
        connect(optTaisho[i], &QRadioButton::clicked, this, [this, i] { chooseTarget(i); });
        optTaisho[i]->installEventFilter(this);
    }
    fraKoumoku = new QGroupBox(QStringLiteral("項目"), this);
    fraKoumoku->setObjectName(QStringLiteral("fraKoumoku"));
    auto* koumokuRow = new QHBoxLayout(fraKoumoku);
    const QString fields[3] = {QStringLiteral("名称"), QStringLiteral("規格"),
                               QStringLiteral("摘要")};
    for (int i = 0; i < 3; ++i) {
        chkKoumoku[i] = new QCheckBox(fields[i], fraKoumoku);
        // The names run from chkKoumoku2 to chkKoumoku4, index plus 2, the same numbers that
        // cmdOK_Click adds up.
        chkKoumoku[i]->setObjectName(QStringLiteral("chkKoumoku%1").arg(i + 2));
        koumokuRow->addWidget(chkKoumoku[i]);
        chkKoumoku[i]->installEventFilter(this);
    }
    // Set once at construction and not in activate, so later searches start with the ticks the
    // user left.
    chkKoumoku[0]->setChecked(true);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmVrkSerch::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmVrkSerch::cmdCancel_Click);

    auto* grid = new QGridLayout;
    grid->addWidget(Label4, 0, 0);
    grid->addWidget(cboTaishou, 0, 1, 1, 2, Qt::AlignLeft);
    grid->addWidget(lblTaisho, 1, 0);
    auto* boxes = new QHBoxLayout;
    // Both boxes sit in the same place. activate shows one and hides the other, and a hidden
    // widget takes no room in the layout.
    boxes->addWidget(cboSerchCode);
    boxes->addWidget(cboSerchWord);
    boxes->addStretch();
    grid->addLayout(boxes, 1, 1, 1, 2);
    auto* frames = new QHBoxLayout;
    frames->addWidget(fraTaisho);
    frames->addWidget(fraKoumoku);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(frames);
    top->addLayout(buttons);
}

frmVrkSerch::~frmVrkSerch() = default;

QString frmVrkSerch::lblTaishou() const
{
    return lblTaishou_->text();
}

void frmVrkSerch::lblTaishou(const QString& caption)
{
    lblTaishou_->setText(caption);
}

void frmVrkSerch::setTargetVisible(int index, bool visible)
{
    if (index < 0 || index > 1)
        return;
    // The offer is remembered as well as applied, because activate sets the visibility of both
    // buttons again from optOffered_ at each text search.
    optOffered_[index] = visible;
    optTaisho[index]->setVisible(visible);
}

// Nothing is prepared here: the dialog is used again and again, so its set-up belongs to each
// showing and is done from showEvent.
void frmVrkSerch::formLoad() {}

void frmVrkSerch::showEvent(QShowEvent* event)
{
    FormDialog::showEvent(event);
    activate();
}

void frmVrkSerch::activate()
{
    // resultCode is derived from Word, so a word left from the last search would make a dialog
    // closed without OK look accepted.
    Word.clear();
    if (textSearch()) {
        setWindowTitle(QStringLiteral("文字列検索"));
        fraTaisho->setVisible(true);
        fraKoumoku->setVisible(true);
        lblTaisho->setText(QStringLiteral("文字列"));
        cboSerchCode->setVisible(false);
        cboSerchWord->setVisible(true);
        fillHistory(cboSerchWord, WordT);
        // Copied before chooseTarget runs, which empties the combo and thereby overwrites the
        // label.
        const QString target = lblTaishou();
        for (int i = 0; i < 2; ++i)
            optTaisho[i]->setVisible(optOffered_[i]);
        // Basic prices win when they are offered. Otherwise the construction button is checked,
        // which also unchecks the other one in the group.
        if (optOffered_[0]) {
            optTaisho[0]->setChecked(true);
            chooseTarget(0);
            cboTaishou->setEditText(basicLetter(target) ? target : All);
        } else {
            optTaisho[1]->setChecked(true);
            chooseTarget(1);
            cboTaishou->setEditText(target);
        }
        Label4->setVisible(true);
        cboTaishou->setVisible(true);
        cboSerchWord->setFocus();
    } else {
        setWindowTitle(QStringLiteral("コード検索"));
        fraTaisho->setVisible(false);
        fraKoumoku->setVisible(false);
        lblTaisho->setText(QStringLiteral("コード"));
        cboSerchWord->setVisible(false);
        cboSerchCode->setVisible(true);
        fillHistory(cboSerchCode, CodeT);
        Label4->setVisible(false);
        cboTaishou->setVisible(false);
        cboSerchCode->setFocus();
    }
}

void frmVrkSerch::chooseTarget(int index)
{
    // The caption must be taken before clear, since the emptied combo passes its text on to the
    // label.
    const QString target = lblTaishou();
    cboTaishou->clear();
    cboTaishou->addItem(All);
    // Basic prices use the letters S to Z, eight entries, and construction prices A to P, sixteen
    // entries. An entry reads like "S(caption)", or "S()" when no cdhdr is set.
    const char16_t first = index == 0 ? u'S' : u'A';
    const char16_t last = index == 0 ? u'Z' : u'P';
    for (char16_t letter = first; letter <= last; ++letter) {
        const QString code(QChar{letter});
        const QString caption = cdhdr ? cdhdr->GetComment(code) : QString();
        cboTaishou->addItem(code + u'(' + caption + u')');
    }
    // The caption survives only if it suits the new kind. With "S(...)" carried over, choosing
    // construction prices gives 全て, while choosing basic prices keeps it. 全て itself stays as it is
    // in both branches.
    if (index == 0)
        cboTaishou->setEditText(basicLetter(target) ? target : All);
    else
        cboTaishou->setEditText(basicLetter(target) ? All : target);
}

bool frmVrkSerch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return FormDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == optTaisho[0] || watched == optTaisho[1]) {
        // Enter acts like Tab on the radio buttons, and the event is consumed so that the dialog
        // does not act on it too.
        if (enter) {
            focusNextChild();
            return true;
        }
        return FormDialog::eventFilter(watched, event);
    }
    for (QCheckBox* box : chkKoumoku) {
        if (watched != box)
            continue;
        // Only typed characters and Enter are taken from the boxes: Tab and
        // the arrows must still move on, Space tick and Esc cancel, or the
        // keyboard cannot leave a box.
        if (!enter && !typedCharacter(*static_cast<QKeyEvent*>(event)))
            return FormDialog::eventFilter(watched, event);
        // Waiting events are handled before the tick is read below, so the decision rests on the
        // state they leave.
        QApplication::processEvents();
        // The first Enter ticks an empty box and the next one moves to OK. Enter never removes a
        // tick; Space does that. Other typed characters are swallowed without effect.
        if (enter) {
            if (!box->isChecked())
                box->setChecked(true);
            else
                cmdOK->setFocus();
        }
        return true;
    }
    return FormDialog::eventFilter(watched, event);
}

void frmVrkSerch::cmdOK_Click()
{
    if (textSearch()) {
        // The box takes over its entry before currentText is read, so the text tested and returned
        // is the one it settled on.
        cboSerchWord->takeWord();
        const QString text = cboSerchWord->currentText();
        if (text.isEmpty()) {
            cmdCancel_Click();
            return;
        }
        Word = text;
        Melwick::editor::saveHistory(*cboSerchWord, &WordT);
        Taisho = optTaisho[0]->isChecked() ? 1 : 2;
        // The sum names the ticked fields without doubt, since no two selections share one: 名称 and
        // 規格 give 5, 名称 and 摘要 give 6, 規格 and 摘要 give 7, all three give 9.
        koumoku = 0;
        for (int i = 0; i < 3; ++i) {
            if (chkKoumoku[i]->isChecked())
                koumoku += i + 2;
        }
        if (koumoku == 0) {
            MsgBox(QStringLiteral("対象項目をチェックしてください"), vbInformation,
                   QStringLiteral("文字検索"));
            // The dialog stays open for another try. Word is emptied again so that closing it now
            // reports a cancel.
            Word.clear();
            return;
        }
    } else {
        cboSerchCode->takeWord();
        const QString code = cboSerchCode->currentText();
        if (code.isEmpty()) {
            cmdCancel_Click();
            return;
        }
        Word = code;
        Melwick::editor::saveHistory(*cboSerchCode, &CodeT);
        // The kind follows from the code itself, as the target buttons are hidden in this mode;
        // the ticks are ignored and koumoku is 0.
        Taisho = IF_VRK::GetCodeKind(code);
        koumoku = 0;
    }
    done(1);
}

void frmVrkSerch::cmdCancel_Click()
{
    // Emptied before done, so that resultCode and the value passed to done agree on 0.
    Word.clear();
    done(0);
}
