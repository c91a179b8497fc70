/*
 * Shows a kana chart beside a list of the terms filed under the chosen cell's letters, and lets
 * one term be picked or the dictionary be maintained through a small entry dialog. A click goes
 * through chooseCell, which records the cell in column_ and row_, and then readCell, which asks
 * KosyuYogoStore for the terms and fills both terms_ and the list. Adding, changing and deleting
 * write to the store first and then read the cell again, so the list shows what is stored and not
 * what was typed. Row i of the list is terms_[i]; the edit and delete paths depend on that match.
 */
#include "design/ui/frmVrkKosyuYogo.h"

#include "base/ui/CCText.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/VbString.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Also the title of the messages about failed saves and deletes, whichever of the two dialogs
// shows them.
const QString kEntryTitle = QStringLiteral("工種用語登録");

// The chart by column, each column's five rows; a blank is an empty cell.
const char16_t* const kChart[frmVrkKosyuYogo::Columns] = {
    u"あいうえお", u"かきくけこ", u"さしすせそ", u"たちつてと", u"なにぬねの",
    u"はひふへほ", u"まみむめも", u"や　ゆ　よ", u"らりるれろ", u"わ　　　ん",
};

// How many letters a column's kana stand for: the kana itself, then the
// following code points (the voiced and semi-voiced forms).
constexpr int kLettersOfColumn[frmVrkKosyuYogo::Columns] = {1, 2, 2, 2, 1, 3, 1, 1, 1, 1};

// The chart shows the あ column on the right.
int visualColumn(int column)
{
    // The mapping is its own inverse: column 0 is shown at 9, and shown column 9 maps back to 0.
    // The same function therefore serves both for placing cells and for decoding clicks.
    return frmVrkKosyuYogo::Columns - 1 - column;
}

// Auto-default is off so that Enter pressed elsewhere in a dialog does not press one of these
// buttons.
QPushButton* makeButton(QWidget* parent, const QString& caption, const char* name)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

QString frmVrkKosyuYogo::CellKana(int column, int row)
{
    // The range check also covers the -1, -1 of "no cell chosen yet", which comes back as an empty
    // string like a blank cell.
    if (column < 0 || column >= Columns || row < 0 || row >= Rows)
        return QString();
    const QChar kana(kChart[column][row]);
    // The chart marks its gaps with a full-width space, so each string keeps five characters and
    // the row can index it directly. Column 7, row 1 is such a gap and gives "".
    return kana == u'　' ? QString() : QString(kana);
}

// Relies on Unicode placing the voiced and semi-voiced forms right after the plain kana. Column 5,
// row 0 is は (U+306F) with a count of 3, which gives は, ば and ぱ; column 0, row 0 gives あ alone. A
// blank cell gives an empty list.
QStringList frmVrkKosyuYogo::CellLetters(int column, int row)
{
    const QString kana = CellKana(column, row);
    if (kana.isEmpty())
        return {};
    QStringList letters;
    for (int i = 0; i < kLettersOfColumn[column]; ++i)
        letters << QString(QChar(kana.at(0).unicode() + i));
    return letters;
}

// Builds the widgets only. Mode is not yet set by the caller here, so whatever depends on it waits
// for formLoad or is looked up when an event arrives.
frmVrkKosyuYogo::frmVrkKosyuYogo(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkKosyuYogo"));
    tblKana = new QTableWidget(Rows, Columns, this);
    tblKana->setObjectName(QStringLiteral("tblKana"));
    tblKana->horizontalHeader()->hide();
    tblKana->verticalHeader()->hide();
    tblKana->setSelectionMode(QAbstractItemView::SingleSelection);
    tblKana->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblKana->setTabKeyNavigation(false);
    tblKana->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tblKana->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    constexpr int kCell = 34;
    for (QHeaderView* header : {tblKana->horizontalHeader(), tblKana->verticalHeader()}) {
        header->setMinimumSectionSize(kCell);
        header->setDefaultSectionSize(kCell);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    for (int column = 0; column < Columns; ++column) {
        tblKana->setColumnWidth(visualColumn(column), kCell);
        for (int row = 0; row < Rows; ++row) {
            auto* item = new QTableWidgetItem(CellKana(column, row));
            item->setTextAlignment(Qt::AlignCenter);
            // Blank cells stay enabled but cannot be selected: a click on one still reaches
            // chooseCell, which puts the mark back on the current cell.
            item->setFlags(CellKana(column, row).isEmpty() ? Qt::ItemIsEnabled
                                                           : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            tblKana->setItem(row, visualColumn(column), item);
        }
    }
    for (int row = 0; row < Rows; ++row)
        tblKana->setRowHeight(row, kCell);
    // With headers hidden and scroll bars off, the table has to fit its cells exactly: 34 * 10 =
    // 340 wide and 34 * 5 = 170 high, plus the frame on both sides. A change to the cell size must
    // go through kCell to keep this true.
    tblKana->setFixedSize(kCell * Columns + 2 * tblKana->frameWidth(),
                          kCell * Rows + 2 * tblKana->frameWidth());
    // The signal gives the column as shown, so it is turned back into the syllabary column before
    // use.
    connect(tblKana, &QTableWidget::cellClicked, this,
            [this](int row, int shown) { chooseCell(visualColumn(shown), row); });

    lstYogo = new QListWidget(this);
    lstYogo->setObjectName(QStringLiteral("lstYogo"));
    lstYogo->setMinimumSize(220, 260);
    connect(lstYogo, &QListWidget::itemSelectionChanged, this, &frmVrkKosyuYogo::updateButtons);
    // Mode is read at the moment of the double click: maintenance opens the entry for changing the
    // term, picking returns it.
    connect(lstYogo, &QListWidget::itemDoubleClicked, this, [this] {
        if (Mode == 0)
            cmdEdit_Click();
        else
            cmdSelect_Click();
    });

    cmdSelect = makeButton(this, QStringLiteral("選択"), "cmdSelect");
    cmdAdd = makeButton(this, QStringLiteral("追加"), "cmdAdd");
    cmdEdit = makeButton(this, QStringLiteral("修正"), "cmdEdit");
    cmdDel = makeButton(this, QStringLiteral("削除"), "cmdDel");
    cmdCancel = makeButton(this, QStringLiteral("ｷｬﾝｾﾙ"), "cmdCancel");
    connect(cmdSelect, &QPushButton::clicked, this, &frmVrkKosyuYogo::cmdSelect_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmVrkKosyuYogo::cmdAdd_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmVrkKosyuYogo::cmdEdit_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmVrkKosyuYogo::cmdDel_Click);
    // An empty result is what tells the caller, and resultCode, that nothing was picked.
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        result_.clear();
        close();
    });

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("読みの最初の文字"), this));
    left->addWidget(tblKana);
    left->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdEdit);
    buttons->addWidget(cmdDel);
    buttons->addStretch();
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdCancel);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(lstYogo, 1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(body, 1);
    top->addLayout(buttons);
}

frmVrkKosyuYogo::~frmVrkKosyuYogo() = default;

// Mode has to be set before exec, because formLoad chooses the title and the buttons by it. The
// form lives on the stack, so the result is copied out before it goes.
QString frmVrkKosyuYogo::FormShow(QWidget* parent, int wMode)
{
    frmVrkKosyuYogo form(parent);
    form.Mode = wMode;
    form.exec();
    return form.result_;
}

// Puts the dialog back to an empty state, adapts it to Mode and opens it on the あ cell. The store
// is made ready before chooseCell, since that call already reads from it.
void frmVrkKosyuYogo::formLoad()
{
    ui::centreOnScreen(this);
    result_.clear();
    tblKana->clearSelection();
    lstYogo->clear();
    terms_.clear();
    cmdSelect->setEnabled(false);
    cmdEdit->setEnabled(false);
    cmdDel->setEnabled(false);
    if (Mode == 1) {
        setWindowTitle(QStringLiteral("工種用語選択"));
        cmdSelect->setVisible(true);
        cmdCancel->setText(QStringLiteral("ｷｬﾝｾﾙ"));
    } else {
        setWindowTitle(kEntryTitle);
        cmdSelect->setVisible(false);
        cmdCancel->setText(QStringLiteral("閉じる"));
    }
    // A client folder made before the dictionary shipped gets the seed's copy.
    KosyuYogoStore::EnsureDatabase();
    chooseCell(0, 0);
}

// Moves only the visible mark and leaves column_ and row_ alone. A column of -1 just clears the
// selection, which is the case when no cell has been chosen yet.
void frmVrkKosyuYogo::markCell(int column, int row)
{
    tblKana->clearSelection();
    if (column >= 0) {
        tblKana->setCurrentCell(row, visualColumn(column));
        tblKana->item(row, visualColumn(column))->setSelected(true);
    }
}

// The one place where column_ and row_ change. The new position is stored before readCell, which
// takes the letters from these fields and not from arguments.
void frmVrkKosyuYogo::chooseCell(int column, int row)
{
    if (CellKana(column, row).isEmpty()) {
        // A cell without kana is not a choice: the chart keeps the current one.
        markCell(column_, row_);
        return;
    }
    column_ = column;
    row_ = row;
    markCell(column, row);
    readCell();
}

// Loads the terms of the current cell. terms_ and the list are replaced together and only after a
// successful read, so their rows keep matching even when the store reports an error.
void frmVrkKosyuYogo::readCell()
{
    if (column_ < 0)
        return;
    const auto read = KosyuYogoStore::Read(CellLetters(column_, row_));
    if (!read) {
        MsgBox(QStringLiteral("工種用語読取りエラーです"), vbCritical, QStringLiteral("工種用語"));
        return;
    }
    terms_ = read.value();
    lstYogo->clear();
    for (const KosyuYogoStore::Term& term : terms_)
        lstYogo->addItem(term.name);
    // No term is preselected after a read, so a change or deletion needs a deliberate choice
    // first.
    lstYogo->setCurrentRow(-1);
    lstYogo->clearSelection();
    // Called directly because clearing a list that had no selection need not raise a selection
    // signal.
    updateButtons();
}

// Selecting, changing and deleting all need a chosen term; adding does not, so cmdAdd is left out.
// cmdSelect is switched here in maintenance mode too, where it is merely hidden.
void frmVrkKosyuYogo::updateButtons()
{
    const bool chosen = lstYogo->count() > 0 && !lstYogo->selectedItems().isEmpty();
    cmdSelect->setEnabled(chosen);
    cmdEdit->setEnabled(chosen);
    cmdDel->setEnabled(chosen);
}

void frmVrkKosyuYogo::cmdSelect_Click()
{
    const QList<QListWidgetItem*> chosen = lstYogo->selectedItems();
    // The list can be without a selection when this is reached by some other way than the button,
    // and then the dialog stays open.
    if (chosen.isEmpty())
        return;
    result_ = vb::Trim(chosen.first()->text());
    close();
}

// Reads the cell again and selects the saved term if it belongs there. The chart does not move to
// the term's own letter: with あ chosen, adding a term read かべ leaves the あ list showing with
// nothing selected.
void frmVrkKosyuYogo::afterSave(const KosyuYogoStore::Term& saved)
{
    if (column_ < 0)
        return;
    readCell();
    for (int i = 0; i < terms_.size(); ++i) {
        if (terms_[i] == saved) {
            lstYogo->setCurrentRow(i);
            lstYogo->scrollToItem(lstYogo->item(i));
        }
    }
}

// The strings go in empty and come back as the trimmed values that were saved, which afterSave
// needs in order to find the term by comparison.
void frmVrkKosyuYogo::cmdAdd_Click()
{
    QString kana;
    QString name;
    if (frmVrkKosyuYogoTrk::FormShow(this, 0, kana, name))
        afterSave({kana, name});
}

void frmVrkKosyuYogo::cmdEdit_Click()
{
    const int row = lstYogo->currentRow();
    // The current row can outlive the selection, so both are tested; the range test guards the
    // index into terms_.
    if (row < 0 || row >= terms_.size() || lstYogo->selectedItems().isEmpty())
        return;
    // Copies are handed to the entry dialog because it writes into them, while terms_ must stay as
    // read until afterSave reloads it.
    QString kana = terms_[row].kana;
    QString name = terms_[row].name;
    if (frmVrkKosyuYogoTrk::FormShow(this, 1, kana, name))
        afterSave({kana, name});
}

void frmVrkKosyuYogo::cmdDel_Click()
{
    const int row = lstYogo->currentRow();
    if (row < 0 || row >= terms_.size() || lstYogo->selectedItems().isEmpty())
        return;
    if (MsgBox(QStringLiteral("選択されてる工種用語を削除します"), vbOKCancel + vbExclamation,
               QStringLiteral("用語削除")) != vbOK)
        return;
    // The store is given the whole term, reading and name, and not a row number. After a failure
    // the list is left as it is, since nothing was read again.
    const db::Error error = KosyuYogoStore::Delete(terms_[row]);
    if (!error.ok()) {
        MsgBox(QStringLiteral("工種用語を削除できません\n\n") + error.text, vbCritical, kEntryTitle);
        return;
    }
    readCell();
}

frmVrkKosyuYogoTrk::frmVrkKosyuYogoTrk(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkKosyuYogoTrk"));
    txtKana = new QLineEdit(this);
    txtKana->setObjectName(QStringLiteral("txtKana"));
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    for (QLineEdit* box : {txtKana, txtName}) {
        box->setMaxLength(MaxChars);
        box->setMinimumWidth(280);
        auto* hook = new CCText(this);
        hook->Hook(box);
        // Enter and the arrows move as this dialog's own keys say.
        hook->EnterKey(false);
        // Qt calls the filter installed last first, so installing this one after Hook lets the
        // dialog's own keys go ahead of any filter the hook sets on the box.
        box->installEventFilter(this);
    }
    cmdOK = makeButton(this, QStringLiteral("OK"), "cmdOK");
    cmdCancel = makeButton(this, QStringLiteral("ｷｬﾝｾﾙ"), "cmdCancel");
    connect(cmdOK, &QPushButton::clicked, this, &frmVrkKosyuYogoTrk::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        saved_ = false;
        close();
    });
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("かな"), this), 0, 0);
    grid->addWidget(txtKana, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("名称"), this), 1, 0);
    grid->addWidget(txtName, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);
}

frmVrkKosyuYogoTrk::~frmVrkKosyuYogoTrk() = default;

// kana and name are overwritten only when a save took place; after a cancel the caller still has
// what it passed in.
bool frmVrkKosyuYogoTrk::FormShow(QWidget* parent, int wMode, QString& kana, QString& name)
{
    frmVrkKosyuYogoTrk form(parent);
    form.Mode = wMode;
    form.Kana = kana;
    form.Name = name;
    form.exec();
    if (form.saved_) {
        kana = form.Kana;
        name = form.Name;
    }
    return form.saved_;
}

// Kana and Name are only read here. In change mode they go on holding the term as it was opened,
// which cmdOK_Click needs to tell the store what to replace.
void frmVrkKosyuYogoTrk::formLoad()
{
    ui::centreOnScreen(this);
    saved_ = false;
    if (Mode == 1) {
        setWindowTitle(QStringLiteral("工種用語修正"));
        txtKana->setText(Kana);
        txtName->setText(Name);
    } else {
        setWindowTitle(QStringLiteral("工種用語追加"));
        txtKana->clear();
        txtName->clear();
    }
    txtKana->setFocus();
}

// Enter and Down lead from the reading to the name and on to OK; Up leads back from the name. A
// handled key returns true so the box does not act on it as well, and the rest goes to the base
// class.
bool frmVrkKosyuYogoTrk::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == txtKana && (enter || key == Qt::Key_Down)) {
            txtName->setFocus();
            return true;
        }
        if (watched == txtName && (enter || key == Qt::Key_Down)) {
            cmdOK->setFocus();
            return true;
        }
        if (watched == txtName && key == Qt::Key_Up) {
            txtKana->setFocus();
            return true;
        }
    }
    return FormDialog::eventFilter(watched, event);
}

// Checks the trimmed input, saves it and closes only on success. Each refusal leaves the dialog
// open with the typed text still in the boxes.
void frmVrkKosyuYogoTrk::cmdOK_Click()
{
    const QString kana = vb::Trim(txtKana->text());
    const QString name = vb::Trim(txtName->text());
    if (kana.isEmpty() || name.isEmpty()) {
        MsgBox(QStringLiteral("未入力項目があります"), vbCritical, kEntryTitle);
        return;
    }
    const QChar first = kana.at(0);
    // The chart files terms by hiragana, so the reading must begin between あ (U+3042) and ん
    // (U+3093). A reading starting with katakana ア (U+30A2) or a Latin letter is refused. Only the
    // first character is tested; the emptiness check above makes at(0) valid.
    if (first < QChar(u'あ') || first > QChar(u'ん')) {
        MsgBox(QStringLiteral("入力が誤っています\nかなの最初の文字は必ずかなで入力して下さい"),
               vbCritical, kEntryTitle);
        txtKana->setFocus();
        return;
    }
    // Kana and Name still hold the term as opened, because the new input sits in locals. When
    // adding, a null pointer is passed instead.
    const KosyuYogoStore::Term previous{Kana, Name};
    const db::Error error =
        KosyuYogoStore::Save({kana, name}, Mode == 1 ? &previous : nullptr);
    if (!error.ok()) {
        MsgBox(QStringLiteral("工種用語を登録できません\n\n") + error.text, vbCritical, kEntryTitle);
        return;
    }
    // Taken over only after the save succeeded: had they changed earlier, a retry after an error
    // would name the wrong term as the one to replace.
    Kana = kana;
    Name = name;
    saved_ = true;
    close();
}
