/*
 * Shows a classification tree as three linked lists of large, middle and small classes, to view,
 * choose from or edit. chooseTree fills the large list; a choice by click, key or SelectByKubun
 * then goes through listClicked, which keeps codes_, parentKeys_ and Kubun in step and fills the
 * next list. Adding, updating and deleting write one entry through a separate CVrkBunrui record
 * and then read the tree again, because the list items carry positions in it. Load sets the form
 * up once, by FormMode and Library. A second, smaller dialog collects the code and name of a new
 * entry.
 */
#include "pricelib/ui/frmVrkBunrui.h"

#include "base/core/VrkDBIO.h"
#include "base/ui/CCText.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Beep.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"
#include "pricelib/core/CVrkBunrui.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kError = QStringLiteral("ｴﾗｰ");
const QString kLevelNames[3] = {QStringLiteral("大分類"), QStringLiteral("中分類"),
                                QStringLiteral("小分類")};
// The option of each tree and the type number callers use for it.
constexpr qint32 kTypeOfTree[3] = {0, 1, 3};

// Type 3 gives tree 2. A type with no tree, such as 2, gives -1, and the form then opens without
// filling a list.
int treeOfType(qint32 type)
{
    for (int tree = 0; tree < 3; ++tree) {
        if (kTypeOfTree[tree] == type)
            return tree;
    }
    return -1;
}

// This text is also read back: listClicked takes the first two characters as the code and
// everything from the fourth on as the name, so a code must be two characters wide and the
// separator one.
QString itemText(const QString& code, const QString& name)
{
    return code + u':' + name;
}

// The number a code box holds, as the system reads it ("5" and "05" are 5).
double codeNumber(const QString& code)
{
    return vb::Val(code);
}

// Pads to the width the lists use, so 5 becomes "05". Callers check for 1 to 99 first, which keeps
// the result at two digits.
QString twoDigits(double number)
{
    return QStringLiteral("%1").arg(static_cast<qint64>(std::llround(number)), 2, 10,
                                    QLatin1Char('0'));
}

QPushButton* makeButton(QWidget* parent, const QString& caption, const QString& name)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Otherwise Enter pressed in a text box could click one of the dialog's buttons.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Builds the controls of all modes at once; Load or loadLibrary later hides, locks or renames them
// to suit the mode.
frmVrkBunrui::frmVrkBunrui(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkBunrui"));
    fraList = new QWidget(this);
    fraList->setObjectName(QStringLiteral("fraList"));
    auto* listGrid = new QGridLayout(fraList);
    listGrid->setContentsMargins(0, 0, 0, 0);
    const char* listNames[3] = {"lstDai", "lstChu", "lstSho"};
    for (int level = 0; level < 3; ++level) {
        listGrid->addWidget(new QLabel(kLevelNames[level], fraList), 0, level);
        auto* box = new QListWidget(fraList);
        box->setObjectName(QString::fromLatin1(listNames[level]));
        box->setMinimumSize(170, 170);
        lists_[level] = box;
        listGrid->addWidget(box, 1, level);
        connect(box, &QListWidget::itemClicked, this,
                [this, level](QListWidgetItem* item) { listClicked(level, item); });
        // Moving the selection with the keys counts as a click; the item a
        // list makes current when it gets the focus, unselected, does not.
        connect(box, &QListWidget::currentItemChanged, this,
                [this, level, box](QListWidgetItem* item) {
                    if (item && item->isSelected() && box->hasFocus())
                        listClicked(level, item);
                });
        cmdAdd[level] = makeButton(fraList, QStringLiteral("新規"),
                                   QStringLiteral("cmdAdd%1").arg(level));
        cmdDel[level] = makeButton(fraList, QStringLiteral("削除"),
                                   QStringLiteral("cmdDel%1").arg(level));
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(cmdAdd[level]);
        buttons->addWidget(cmdDel[level]);
        buttons->addStretch();
        listGrid->addLayout(buttons, 2, level);
        connect(cmdAdd[level], &QPushButton::clicked, this, [this, level] { cmdAdd_Click(level); });
        connect(cmdDel[level], &QPushButton::clicked, this, [this, level] { cmdDel_Click(level); });
    }

    fraType = new QGroupBox(QStringLiteral("分類タイプ"), this);
    fraType->setObjectName(QStringLiteral("fraType"));
    types_ = new QButtonGroup(this);
    auto* typeRow = new QHBoxLayout(fraType);
    const QString typeCaptions[3] = {QStringLiteral("基礎単価"), QStringLiteral("施工単価"),
                                     QStringLiteral("建設物価ﾃﾞｰﾀ")};
    for (int tree = 0; tree < 3; ++tree) {
        optType[tree] = new QRadioButton(typeCaptions[tree], fraType);
        optType[tree]->setObjectName(QStringLiteral("optType%1").arg(tree));
        // The button id is the tree number, so idClicked hands chooseTree its argument directly
        // and cmdOK_Click can index kTypeOfTree with checkedId.
        types_->addButton(optType[tree], tree);
        typeRow->addWidget(optType[tree]);
    }
    typeRow->addStretch();
    // idClicked reports clicks by the user and not setChecked, so code that checks an option calls
    // chooseTree itself.
    connect(types_, &QButtonGroup::idClicked, this, &frmVrkBunrui::chooseTree);

    lblKubun = new QLabel(this);
    lblKubun->setObjectName(QStringLiteral("lblKubun"));
    lblKubun->setMinimumWidth(80);
    txtKubun = new QLineEdit(this);
    txtKubun->setObjectName(QStringLiteral("txtKubun"));
    txtKubun->setReadOnly(true);
    txtKubun->setFixedWidth(40);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMaxLength(frmVrkBunruiInput::NameMaxChars);
    cmdUpdate = makeButton(this, QStringLiteral("更新"), QStringLiteral("cmdUpdate"));
    connect(cmdUpdate, &QPushButton::clicked, this, &frmVrkBunrui::cmdUpdate_Click);

    auto* entry = new QHBoxLayout;
    entry->addWidget(new QLabel(QStringLiteral("区分"), this));
    entry->addWidget(lblKubun);
    entry->addWidget(txtKubun);
    entry->addWidget(new QLabel(QStringLiteral("名称"), this));
    entry->addWidget(txtName, 1);
    entry->addWidget(cmdUpdate);

    chkHdr = new QCheckBox(QStringLiteral("区分先頭一致"), this);
    chkHdr->setObjectName(QStringLiteral("chkHdr"));
    cmdOK = makeButton(this, QStringLiteral("OK"), QStringLiteral("cmdOK"));
    cmdCancel = makeButton(this, QStringLiteral("ｷｬﾝｾﾙ"), QStringLiteral("cmdCancel"));
    cmdClose = makeButton(this, QStringLiteral("閉じる"), QStringLiteral("cmdClose"));
    // Shown only in the library's edit mode, where it stands in for ｷｬﾝｾﾙ and runs the same
    // handler.
    cmdClose->setVisible(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmVrkBunrui::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmVrkBunrui::cmdCancel_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmVrkBunrui::cmdCancel_Click);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkHdr);
    bottom->addStretch();
    bottom->addWidget(cmdOK);
    bottom->addWidget(cmdCancel);
    bottom->addWidget(cmdClose);

    auto* top = new QVBoxLayout(this);
    top->addWidget(fraList, 1);
    top->addWidget(fraType);
    top->addLayout(entry);
    top->addLayout(bottom);
}

frmVrkBunrui::~frmVrkBunrui() = default;

void frmVrkBunrui::formLoad()
{
    // Does nothing if the caller has already run it, so a window title set since then is still
    // there for the test below.
    Load();
    // Shown: in front, with the classification selected again.
    raise();
    activateWindow();
    if (Library && BunruiType == 3) {
        // Load opened tree 2 for type 3. The library stays with it only under the title 分類検索 and
        // turns to tree 0 otherwise.
        const int tree = windowTitle() == u"分類検索" ? 2 : 0;
        optType[tree]->setChecked(true);
        chooseTree(tree);
    }
    // chooseTree empties the lists, so the selection made by Load has to be made again.
    SelectByKubun(Kubun);
}

void frmVrkBunrui::Load()
{
    if (formLoaded_)
        return;
    formLoaded_ = true;
    if (Library) {
        loadLibrary();
        return;
    }
    // The password has to be in place before chooseTree asks Bunrui for entries. The library
    // branch above leaves the one Bunrui already has.
    if (Bunrui)
        Bunrui->pass(VrkDBIO::SharedPassword());
    // Bit n of DispFlags shows tree n: a value of 5 shows trees 0 and 2. Edit mode shows all
    // three.
    for (int tree = 0; tree < 3; ++tree)
        optType[tree]->setVisible(((DispFlags >> tree) & 1) != 0 || editMode());

    const bool locked = FormMode != 2;
    txtKubun->setReadOnly(true);
    txtName->setReadOnly(locked);
    switch (FormMode) {
    case 0:
        setWindowTitle(QStringLiteral("分類 表示"));
        fraList->setEnabled(false);
        fraType->setEnabled(false);
        cmdOK->setVisible(false);
        cmdCancel->setText(QStringLiteral("閉じる"));
        chkHdr->setVisible(false);
        break;
    case 1:
        setWindowTitle(QStringLiteral("分類 選択"));
        cmdOK->setText(QStringLiteral("選択"));
        chkHdr->setVisible(true);
        break;
    case 2:
        setWindowTitle(QStringLiteral("分類 編集"));
        cmdOK->setVisible(false);
        cmdCancel->setText(QStringLiteral("終了"));
        chkHdr->setVisible(false);
        break;
    default:
        chkHdr->setVisible(false);
        break;
    }
    if (!editMode()) {
        // Only edit mode ever offers a change.
        for (int level = 0; level < 3; ++level) {
            cmdAdd[level]->setVisible(false);
            cmdDel[level]->setVisible(false);
        }
        cmdUpdate->setVisible(false);
    }

    chkHdr->setChecked(false);
    for (QListWidget* box : lists_)
        box->clear();
    const int tree = treeOfType(BunruiType);
    if (tree >= 0) {
        optType[tree]->setChecked(true);
        chooseTree(tree);
    }
    // Has to follow chooseTree, since it searches the lists just filled.
    SelectByKubun(Kubun);
}

void frmVrkBunrui::loadLibrary()
{
    const QString captions[3] = {QStringLiteral("基礎単価(T～Y)"), QStringLiteral("施工単価(A～R)"),
                                 QStringLiteral("建設物価・市場単価(S,Z)")};
    for (int tree = 0; tree < 3; ++tree)
        optType[tree]->setText(captions[tree]);
    // The flags do not map one to one here: 8 shows all three trees, and 4 brings tree 0 along
    // with tree 2. So DispFlags 4 shows trees 0 and 2, while 2 shows tree 1 alone.
    const bool all = (DispFlags & 8) != 0 || editMode();
    const bool market = (DispFlags & 4) != 0 || all;
    optType[0]->setVisible((DispFlags & 1) != 0 || all || market);
    optType[1]->setVisible((DispFlags & 2) != 0 || all);
    optType[2]->setVisible(market);
    ui::resizeTwips(this, 7710, 5325);

    // No prefix-match switch: the library always matches the beginning.
    chkHdr->setVisible(false);
    // In the library's edit mode 区分 can be changed as well as 名称, which is why cmdUpdate_Click
    // checks and pads the code there.
    txtKubun->setReadOnly(!editMode());
    txtName->setReadOnly(!editMode());
    // Lifts the limit the constructor set; 32767 is the default of QLineEdit.
    txtName->setMaxLength(32767);
    switch (FormMode) {
    case 0:
        setWindowTitle(QStringLiteral("分類 表示"));
        fraList->setEnabled(false);
        fraType->setEnabled(false);
        cmdOK->setVisible(false);
        cmdCancel->setText(QStringLiteral("閉じる"));
        cmdClose->setVisible(false);
        break;
    case 1:
        setWindowTitle(QStringLiteral("分類 選択"));
        cmdOK->setText(QStringLiteral("選択"));
        cmdClose->setVisible(false);
        break;
    case 2:
        setWindowTitle(QStringLiteral("分類 編集"));
        cmdOK->setVisible(false);
        cmdCancel->setVisible(false);
        cmdClose->setVisible(true);
        break;
    default:
        break;
    }
    if (!editMode()) {
        for (int level = 0; level < 3; ++level) {
            cmdAdd[level]->setVisible(false);
            cmdDel[level]->setVisible(false);
        }
        cmdUpdate->setVisible(false);
    }
    for (QListWidget* box : lists_)
        box->clear();
    const int tree = treeOfType(BunruiType);
    if (tree >= 0) {
        optType[tree]->setChecked(true);
        chooseTree(tree);
    }
    SelectByKubun(Kubun);
}

void frmVrkBunrui::setTypeFrameVisible(bool visible)
{
    fraType->setVisible(visible);
}

void frmVrkBunrui::setHeaderMatchVisible(bool visible)
{
    chkHdr->setVisible(visible);
}

// Starts a tree with nothing chosen, clearing what the previous one left in the lists, boxes and
// codes. Kubun is left alone, so that a following SelectByKubun(Kubun) still has its code. Without
// Bunrui the lists stay empty.
void frmVrkBunrui::chooseTree(int tree)
{
    tree_ = tree;
    for (QListWidget* box : lists_)
        box->clear();
    txtKubun->clear();
    txtName->clear();
    codes_ = {};
    parentKeys_ = {};
    lastLevel_ = 0;
    if (editMode()) {
        // With nothing chosen yet, the one possible edit is adding a large class.
        for (int level = 0; level < 3; ++level) {
            cmdAdd[level]->setVisible(level == 0);
            cmdDel[level]->setVisible(false);
        }
        cmdUpdate->setVisible(false);
    }
    if (!Bunrui)
        return;
    // GetCount is run for the tree before its count is read, here as in fillMiddle and fillSmall.
    Bunrui->GetCount(tree);
    const qint32 count = Bunrui->kbn1_cnt();
    QListWidget* large = list(0);
    large->setUpdatesEnabled(false);
    for (qint32 i = 1; i <= count; ++i) {
        if (!Bunrui->GetBunruiA(tree, i))
            break;
        auto* item = new QListWidgetItem(itemText(Bunrui->kbn1(), Bunrui->Name()));
        // The position in the tree, counted from 1, by which entryKey finds the entry again.
        // Adding or deleting entries can shift it, so the lists are filled again after a
        // successful write.
        item->setData(Qt::UserRole, i);
        large->addItem(item);
    }
    large->setUpdatesEnabled(true);
}

// Positions run over the middle classes of the whole tree, so entries of other large classes are
// passed over. If positions 1 to 3 belong to "01" and 4 to "02", choosing "02" gives a single row
// that carries 4. codes_[0] must be set, and Bunrui checked, before the call.
void frmVrkBunrui::fillMiddle()
{
    QListWidget* middle = list(1);
    middle->clear();
    Bunrui->GetCount(tree_);
    const qint32 count = Bunrui->kbn2_cnt();
    middle->setUpdatesEnabled(false);
    for (qint32 i = 1; i <= count; ++i) {
        if (!Bunrui->GetBunruiB(tree_, i))
            break;
        if (Bunrui->kbn1() != codes_[0])
            continue;
        auto* item = new QListWidgetItem(itemText(Bunrui->kbn2(), Bunrui->Name()));
        item->setData(Qt::UserRole, i);
        middle->addItem(item);
    }
    middle->setUpdatesEnabled(true);
    // Disabled while the chosen large class has no middle classes; the next fill that finds some
    // enables it again.
    middle->setEnabled(middle->count() > 0);
}

void frmVrkBunrui::fillSmall()
{
    QListWidget* small = list(2);
    small->clear();
    Bunrui->GetCount(tree_);
    const qint32 count = Bunrui->kbn3_cnt();
    small->setUpdatesEnabled(false);
    for (qint32 i = 1; i <= count; ++i) {
        if (!Bunrui->GetBunruiC(tree_, i))
            break;
        // Comparing the middle code alone would also take in entries that have it under another
        // large class.
        if (Bunrui->kbn1() != codes_[0] || Bunrui->kbn2() != codes_[1])
            continue;
        auto* item = new QListWidgetItem(itemText(Bunrui->kbn3(), Bunrui->Name()));
        item->setData(Qt::UserRole, i);
        small->addItem(item);
    }
    small->setUpdatesEnabled(true);
}

// Reads the item's entry again by its stored position, which also makes it Bunrui's current entry,
// and returns its key. A result of 0 means the entry could not be read. The caller must have
// checked Bunrui.
qint32 frmVrkBunrui::entryKey(int level, const QListWidgetItem* item) const
{
    const qint32 position = item->data(Qt::UserRole).toInt();
    bool found = false;
    switch (level) {
    case 0:
        found = Bunrui->GetBunruiA(tree_, position);
        break;
    case 1:
        found = Bunrui->GetBunruiB(tree_, position);
        break;
    default:
        found = Bunrui->GetBunruiC(tree_, position);
        break;
    }
    return found ? Bunrui->key() : 0;
}

// Codes below the chosen level are cleared, so that Kubun never joins parts of different branches.
// With "01", "02" and "03" chosen, a click on large class "04" leaves Kubun as "04", and the
// middle list is filled for it.
void frmVrkBunrui::listClicked(int level, QListWidgetItem* item)
{
    if (!item || !Bunrui || tree_ < 0)
        return;
    // The text boxes now describe an entry of this level, and cmdUpdate_Click reads the level from
    // here.
    lastLevel_ = level;
    const QString text = item->text();
    codes_[level] = text.left(2);
    for (int below = level + 1; below < 3; ++below)
        codes_[below].clear();
    if (level == 0) {
        list(1)->clear();
        list(2)->clear();
        // The keys of the chosen large and middle classes are kept for adding and updating, which
        // pass them to the database call. A small class has nothing below it, so no key is kept
        // for it.
        parentKeys_[0] = entryKey(0, item);
        fillMiddle();
    } else if (level == 1) {
        list(2)->clear();
        parentKeys_[1] = entryKey(1, item);
        fillSmall();
    }
    txtKubun->setText(codes_[level]);
    // Skips the two characters of the code and the colon: "05:ABC" gives "ABC".
    txtName->setText(text.mid(3));
    QString joined = codes_[0] + codes_[1] + codes_[2];
    // Blank codes at the end are dropped, so "01" followed by two spaces becomes "01".
    while (joined.endsWith(u' '))
        joined.chop(1);
    Kubun = joined;
    lblKubun->setText(joined);
    cmdUpdate->setEnabled(true);
    if (editMode())
        showEditButtons(level);
}

// Offers deletion at the chosen level and addition one level below it. Level 0 resets the deeper
// buttons; levels 1 and 2 build on what the choice above them has already shown, such as 更新.
void frmVrkBunrui::showEditButtons(int level)
{
    switch (level) {
    case 0:
        cmdDel[0]->setVisible(true);
        cmdAdd[1]->setVisible(true);
        cmdUpdate->setVisible(true);
        cmdDel[1]->setVisible(false);
        cmdAdd[2]->setVisible(false);
        cmdDel[2]->setVisible(false);
        break;
    case 1:
        cmdDel[1]->setVisible(true);
        cmdAdd[2]->setVisible(true);
        cmdDel[2]->setVisible(false);
        break;
    default:
        cmdDel[2]->setVisible(true);
        break;
    }
}

// A list below the first is filled only once the level above is chosen, so the code is followed
// two characters at a time and the walk ends at the first part not found. "0102" selects a large
// and a middle class; an empty code selects nothing.
void frmVrkBunrui::SelectByKubun(const QString& kubun)
{
    // The copy is needed because kubun may be the member Kubun, which listClicked overwrites at
    // each level. For "010203", Kubun is "01" after the first pass while code still has all six
    // digits.
    const QString code = vb::Trim(kubun);
    for (int level = 0; level < 3; ++level) {
        const int needed = 2 * (level + 1);
        if (code.size() < needed)
            return;
        // The small class is taken only from a complete six-digit code.
        if (level == 2 && code.size() != 6)
            return;
        const QString part = code.mid(2 * level, 2);
        QListWidget* box = list(level);
        QListWidgetItem* match = nullptr;
        for (int row = 0; row < box->count(); ++row) {
            if (box->item(row)->text().left(2) == part) {
                match = box->item(row);
                break;
            }
        }
        if (!match)
            return;
        box->setCurrentItem(match);
        box->scrollToItem(match);
        // setCurrentItem leads to listClicked only if the list has the focus, so it is called here
        // directly. The next pass depends on the list it fills.
        listClicked(level, match);
    }
}

// Positions and keys taken before a write may no longer fit, so the tree is read and the lists are
// built from the top before kubun is followed down again.
void frmVrkBunrui::reloadAndSelect(const QString& kubun)
{
    (void)Bunrui->ReadEx(tree_);
    const int tree = tree_;
    optType[tree]->setChecked(true);
    chooseTree(tree);
    SelectByKubun(kubun);
}

void frmVrkBunrui::cmdAdd_Click(int level)
{
    if (!Bunrui || tree_ < 0)
        return;
    // Carries only what the input dialog returns; the record that is written is built further
    // down.
    CVrkBunrui entered;
    {
        frmVrkBunruiInput input(this);
        input.Bunrui = &entered;
        input.exec();
        if (input.RtStatus != 1)
            return;
    }
    const QString typed = entered.kbn();
    const QString name = entered.Name();
    const QString title = QStringLiteral("新規追加（%1）").arg(kLevelNames[level]);
    if (MsgBox(QStringLiteral("以下の分類を新規追加します\n\n区分：") + typed +
                   QStringLiteral(", 名称：") + name,
               vbOKCancel + vbQuestion, title) != vbOK)
        return;
    // Codes are compared as numbers, so a typed "5" is recognised as a repeat of "05".
    const double number = codeNumber(typed);
    QListWidget* box = list(level);
    // The library's dialog leaves a repeated code to the database's own
    // refusal.
    for (int row = 0; !Library && row < box->count(); ++row) {
        if (codeNumber(box->item(row)->text().left(2)) == number) {
            MsgBox(QStringLiteral("同じ区分が既に登録されています"), vbCritical, kError);
            return;
        }
    }
    if (number < 1 || number > 99) {
        MsgBox(QStringLiteral("区分が不正です"), vbCritical, kError);
        return;
    }
    // The new entry's code as the lists show it, so that it is selected
    // after the lists are filled again.
    const QString code = twoDigits(number);
    CVrkBunrui record;
    // The record works on the same file with the same password as Bunrui, but leaves Bunrui's own
    // entry fields untouched.
    record.Filename(Bunrui->Filename());
    record.pass(Bunrui->pass());
    record.Name(name);
    // Codes above the new entry come from the current choice and those below it stay empty. Adding
    // 5 at level 2 under "01" and "02" gives 01, 02 and 05.
    record.kbn1(level == 0 ? code : codes_[0]);
    record.kbn2(level == 1 ? code : (level > 1 ? codes_[1] : QString()));
    record.kbn3(level == 2 ? code : QString());
    const db::Error error =
        record.jetAddBunrui(CVrkBunrui::treeName(tree_), level, {parentKeys_[0], parentKeys_[1]});
    // A refused entry leaves the lists and the current choice as they were.
    if (!error.ok()) {
        MsgBox(error.text, vbInformation, kError);
        return;
    }
    // The parents' codes lead to the new entry: "0102" and "05" select "010205".
    QString kubun;
    for (int above = 0; above < level; ++above)
        kubun += codes_[above];
    reloadAndSelect(kubun + code);
}

void frmVrkBunrui::cmdUpdate_Click()
{
    if (!Bunrui || tree_ < 0)
        return;
    // 区分 and 名称 show the entry chosen last, so the level of that choice is the one updated,
    // whichever lists still show a selection above it.
    const int level = lastLevel_;
    QListWidgetItem* item = list(level)->currentItem();
    if (!item)
        return;
    QString code = txtKubun->text();
    const QString name = txtName->text();
    const QString title = QStringLiteral("更新（%1）").arg(kLevelNames[level]);
    if (Library) {
        // The library's 区分 box can be typed in: only a code the lists can
        // hold is stored.
        const double number = codeNumber(code);
        if (number < 1 || number > 99) {
            MsgBox(QStringLiteral("区分が不正です"), vbCritical, kError);
            return;
        }
        code = twoDigits(number);
    }
    if (MsgBox(QStringLiteral("以下の分類を更新します\n\n区分：") + code +
                   QStringLiteral(", 名称：") + name,
               vbOKCancel + vbQuestion, title) != vbOK)
        return;
    CVrkBunrui record;
    record.Filename(Bunrui->Filename());
    record.pass(Bunrui->pass());
    record.Name(name);
    record.kbn1(level == 0 ? code : codes_[0]);
    record.kbn2(level == 1 ? code : (level > 1 ? codes_[1] : QString()));
    record.kbn3(level == 2 ? code : QString());
    // The key names the stored entry even when its code is being changed. It is found through the
    // item's position, so it has to be taken before the tree is read again.
    record.key(entryKey(level, item));
    const db::Error error =
        record.jetUpdateBunrui(CVrkBunrui::treeName(tree_), level, {parentKeys_[0], parentKeys_[1]});
    if (!error.ok()) {
        // Tree 0 has its own wording for a duplicate key; other errors show the text the database
        // gave.
        if (tree_ == 0 && error.number == db::DuplicateKey)
            MsgBox(QStringLiteral("ﾃﾞｰﾀが重複しています"), vbInformation, kError);
        else
            MsgBox(error.text, vbInformation, kError);
        return;
    }
    // The updated level contributes its new code, since codes_ still has the old one. Changing
    // "02" under "01" to "07" selects "0107".
    QString kubun;
    for (int upTo = 0; upTo <= level; ++upTo)
        kubun += upTo == level ? code : codes_[upTo];
    reloadAndSelect(kubun);
}

void frmVrkBunrui::cmdDel_Click(int level)
{
    if (!Bunrui || tree_ < 0)
        return;
    QListWidget* box = list(level);
    QListWidgetItem* item = box->currentItem();
    // A list can have a current item that was not chosen, for example after getting the focus; the
    // empty code shows that there is nothing to delete at this level.
    if (!item || codes_[level].isEmpty())
        return;
    const QString title = QStringLiteral("分類削除（%1）").arg(kLevelNames[level]);
    if (MsgBox(QStringLiteral("以下の分類を削除します よろしいですか\n\n区分：") + codes_[level] +
                   QStringLiteral(", 名称：") + txtName->text(),
               vbOKCancel + vbQuestion, title) != vbOK)
        return;
    CVrkBunrui record;
    record.Filename(Bunrui->Filename());
    record.pass(Bunrui->pass());
    // The codes down to the deleted level identify the entry. For middle class "02" under "01"
    // they are 01, 02 and an empty small code.
    record.kbn1(codes_[0]);
    record.kbn2(level >= 1 ? codes_[1] : QString());
    record.kbn3(level >= 2 ? codes_[2] : QString());
    const db::Error error = record.jetDelBunrui(CVrkBunrui::treeName(tree_), level);
    if (!error.ok()) {
        MsgBox(error.text, vbInformation, kError);
        return;
    }
    (void)Bunrui->ReadEx(tree_);
    for (int below = level + 1; below < 3; ++below)
        list(below)->clear();
    // The level's list is filled again from the re-read tree rather than
    // losing one item: its items carry positions in the tree, and those after
    // the deleted entry have moved up by one.
    codes_[level].clear();
    for (int below = level + 1; below < 3; ++below)
        codes_[below].clear();
    // The fills filter by the codes above the deleted level, which are still set. A large class
    // has none above it, so the whole tree is started again.
    if (level == 0) {
        chooseTree(tree_);
    } else if (level == 1) {
        fillMiddle();
        // With no middle class chosen, a small class can be neither added nor deleted.
        if (editMode()) {
            cmdAdd[2]->setVisible(false);
            cmdDel[2]->setVisible(false);
        }
    } else {
        fillSmall();
    }
    if (editMode() && box->count() == 0)
        cmdDel[level]->setVisible(false);
    // The choice falls back to the parent: deleting "03" under "01" and "02" leaves Kubun as
    // "0102", and deleting a large class leaves it empty.
    QString kubun;
    for (int above = 0; above < level; ++above)
        kubun += codes_[above];
    Kubun = kubun;
    lblKubun->setText(kubun);
    txtKubun->clear();
    txtName->clear();
    // The boxes are empty now, so updating is blocked until listClicked fills them and enables the
    // button again.
    cmdUpdate->setEnabled(false);
}

// Kubun needs no work here, because listClicked has kept it equal to the current choice.
void frmVrkBunrui::cmdOK_Click()
{
    // With no option checked the id is -1 and BunruiType keeps the caller's value. Tree 2 is
    // handed back as type 3.
    const int tree = types_->checkedId();
    if (tree >= 0)
        BunruiType = kTypeOfTree[tree];
    BunruiHdr = Library || chkHdr->isChecked();
    RtStatus = 1;
    // Tells closeEvent that RtStatus is already decided and must not be set back to 0.
    closing_ = true;
    done(RtStatus);
}

void frmVrkBunrui::cmdCancel_Click()
{
    // Drops the code listClicked kept there, so that a cancelled form hands back no choice.
    Kubun.clear();
    RtStatus = 0;
    closing_ = true;
    done(RtStatus);
}

// ｷｬﾝｾﾙ is the dialog's cancel button: Esc is a click on it.
void frmVrkBunrui::reject()
{
    cmdCancel_Click();
}

void frmVrkBunrui::closeEvent(QCloseEvent* event)
{
    // A close that did not come through OK or ｷｬﾝｾﾙ counts as cancelled.
    if (!closing_)
        RtStatus = 0;
    closing_ = false;
    FormDialog::closeEvent(event);
}

// Asks for the code and name of one new class and stores them in the caller's Bunrui. RtStatus
// tells the outcome: 1 after OK, 2 after ｷｬﾝｾﾙ.
frmVrkBunruiInput::frmVrkBunruiInput(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkBunruiInput"));
    setWindowTitle(QStringLiteral("分類登録"));
    txtKubun = new QLineEdit(this);
    txtKubun->setObjectName(QStringLiteral("txtKubun"));
    txtKubun->setMaxLength(CodeMaxChars);
    txtKubun->setFixedWidth(50);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMaxLength(NameMaxChars);
    txtName->setMinimumWidth(300);
    for (QLineEdit* box : {txtKubun, txtName}) {
        auto* hook = new CCText(this);
        hook->Hook(box);
        hook->SelectText(true);
    }
    cmdOK = makeButton(this, QStringLiteral("OK"), QStringLiteral("cmdOK"));
    cmdCancel = makeButton(this, QStringLiteral("ｷｬﾝｾﾙ"), QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &frmVrkBunruiInput::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        RtStatus = 2;
        close();
    });

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("区分"), this), 0, 0);
    grid->addWidget(txtKubun, 0, 1, Qt::AlignLeft);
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

frmVrkBunruiInput::~frmVrkBunruiInput() = default;

void frmVrkBunruiInput::formLoad()
{
    ui::centreOnScreen(this);
    // Cancelled is the starting state, so closing the window by some way other than OK also reads
    // as 2.
    RtStatus = 2;
    txtKubun->setFocus();
}

void frmVrkBunruiInput::cmdOK_Click()
{
    const QString title = QStringLiteral("確認");
    // Each failed check keeps the dialog open with the focus in the box to mend. Both 0 and 100
    // are refused, while "5" and "05" both pass as 5.
    const double number = codeNumber(txtKubun->text());
    if (number < 1 || number > 99) {
        ui::beep();
        MsgBox(QStringLiteral("区分の値が不正です（01～99）"), vbInformation, title);
        txtKubun->setFocus();
        return;
    }
    // A name made only of blanks is refused like an empty one, though an accepted name is stored
    // untrimmed.
    if (vb::Trim(txtName->text()).isEmpty()) {
        ui::beep();
        MsgBox(QStringLiteral("名称を入力してください"), vbInformation, title);
        txtName->setFocus();
        return;
    }
    // The code goes out as typed, so "5" stays "5" and cmdAdd_Click pads it to "05" for the
    // record. Without Bunrui, RtStatus alone reports the OK.
    if (Bunrui) {
        Bunrui->kbn(txtKubun->text());
        Bunrui->Name(txtName->text());
    }
    RtStatus = 1;
    close();
}
