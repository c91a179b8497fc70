/*
 * Searches a unit-price file by code, by words and by classification, shows the hits in a grid and
 * hands the row the user adopts back in adopted. formLoad restores the window, the target file and
 * the conditions from the ini file, and queryUnload writes them back. Choosing a target loads its
 * classification, and the three lists then fill from the top level down, keeping the chosen codes
 * in chosen_. A search turns the conditions into a query and the found records into grid rows; 選択
 * rebuilds a record from the active row and passes it to a second dialog. CloseMode carries the
 * outcome: 1 adopted, 2 cancelled.
 */
#include "pricemaint/ui/frmVrkTanSrh.h"

#include "base/core/VrkDBIO.h"
#include "base/ui/HistoryBox.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "job/core/VrkTables.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/ini/ProfileUty.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Grid.h"
#include "platform/ui/StoredColWidths.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "pricelib/ui/EditorSupport.h"
#include "pricemaint/core/TanSrhQuery.h"
#include "pricemaint/ui/frmVrkTanSrhImpKB.h"
#include "pricemaint/ui/frmVrkTanSrhSel.h"
#include "pricemaint/ui/frmVrkTanSrhTan.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString Title = QStringLiteral("単価検索");
const QString Section = QStringLiteral("単価検索");
constexpr int HistoryMax = 50;
// WindowKind selects the stored window rectangle, and the two history kinds select the table files
// behind the code and word boxes. WordHistoryKind is also the kind reloaded into gWordTbl when the
// settings are written.
constexpr int WindowKind = 16;
constexpr int CodeHistoryKind = 17;
constexpr int WordHistoryKind = 10;
// Entry i belongs to grid column i + 1. The same table fills in missing ini fields, tells a
// default width from one the user set, and is what gets written for a column never sized, so a
// change here also changes how stored widths are understood.
const int DefaultWidths[] = {0, 0, 10, 15, 15, 5, 8, 12};

QList<double> defaultWidths()
{
    return QList<double>(std::begin(DefaultWidths), std::end(DefaultWidths));
}
// By position: the three search checkboxes, the three item checkboxes, then the current row of the
// three classification lists, where -1 is no row. writeSettings must write its fields in this same
// order.
const int DefaultConditions[] = {1, 1, 1, 1, 1, 1, 0, -1, -1};
const char* const Headers[] = {"費目", "分類", "ｺｰﾄﾞ", "名称", "規格", "単位", "単価", "摘要"};

ProfileUty::ProfileKey iniKey(const QString& key)
{
    ProfileUty::ProfileKey k;
    VrkIniFileIO::GetIniFileName(2, k.FileName);
    k.Section = Section;
    k.Key = key;
    return k;
}

// The whole numbers of a key; each empty or missing field takes its default.
QList<int> readNumbers(const QString& key, const int* defaults, int count)
{
    // A failed or short read needs no handling: value(i) past the end gives an empty string, toInt
    // refuses it and the default steps in, as it does for text that is not a number. With three
    // fields wanted, "12,,x" gives 12 and then the second and third defaults. The result has
    // exactly count entries, so callers index it unchecked.
    QStringList values;
    (void)ProfileUty::GetIniValues(iniKey(key), values);
    QList<int> out;
    for (int i = 0; i < count; ++i) {
        const QString field = values.value(i);
        bool ok = false;
        const int v = field.toInt(&ok);
        out << (ok ? v : defaults[i]);
    }
    return out;
}

QString password()
{
    return VrkDBIO::SharedPassword();
}

} // namespace

// Only builds and connects the widgets. Nothing is read from the ini file or the price files
// before formLoad, so the caller can still fill in source and the import paths after construction.
frmVrkTanSrh::frmVrkTanSrh(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkTanSrh"));
    setWindowTitle(Title);
    ui::setWindowChrome(this, {.maxButton = true, .sizable = true});
    setSizeGripEnabled(true);

    auto* menu = new QMenuBar(this);
    QMenu* file = menu->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    mnuSel = file->addAction(QStringLiteral("選択(&S)"));
    mnuCancel = file->addAction(QStringLiteral("ｷｬﾝｾﾙ(&C)"));
    QMenu* options = menu->addMenu(QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"));
    mnuImport = options->addAction(QStringLiteral("建設物価データ取込み(&K)"));
    options->addSeparator();
    mnuDelete = options->addAction(QStringLiteral("検索対象削除(&D)"));

    txtTanSrhName = new QLineEdit(this);
    txtTanSrhName->setObjectName(QStringLiteral("txtTanSrhName"));
    txtTanSrhName->setReadOnly(true);
    cmdChange = new QPushButton(QStringLiteral("変更"), this);
    cmdChange->setObjectName(QStringLiteral("cmdChange"));

    const char* const conditionCaptions[] = {"コード検索", "文字検索", "分類検索"};
    for (int i = 0; i < 3; ++i) {
        chkSerch[size_t(i)] = new QCheckBox(QString::fromUtf8(conditionCaptions[i]), this);
        chkSerch[size_t(i)]->setObjectName(QStringLiteral("chkSerch_%1").arg(i));
        // Connected before the boxes and lists that enableConditions touches exist. That holds as
        // long as nothing in this constructor checks or unchecks one of these boxes after this
        // point.
        connect(chkSerch[size_t(i)], &QCheckBox::toggled, this, &frmVrkTanSrh::enableConditions);
    }
    cboSerchCode = new HistoryBox(HistoryMax, this);
    cboSerchCode->setObjectName(QStringLiteral("cboSerchCode"));
    // A code joins its history only when it is searched for; leaving the box
    // only turns it into capitals.
    cboSerchCode->setWordForm([](const QString& text) { return text.toUpper(); });
    cboSerchCode->setPushesOnLeaving(false);
    cboSerchWord = new HistoryBox(HistoryMax, this);
    cboSerchWord->setObjectName(QStringLiteral("cboSerchWord"));
    for (HistoryBox* combo : {cboSerchCode, cboSerchWord}) {
        Melwick::editor::setHistoryRule(*combo);
        combo->setMaxVisibleItems(20);
        combo->setMinimumWidth(260);
    }
    fraKoumoku = new QGroupBox(QStringLiteral("文字検索対象項目"), this);
    auto* koumokuLayout = new QHBoxLayout(fraKoumoku);
    const char* const itemCaptions[] = {"名称", "規格", "摘要"};
    for (int i = 0; i < 3; ++i) {
        chkKoumoku[size_t(i)] = new QCheckBox(QString::fromUtf8(itemCaptions[i]), fraKoumoku);
        // The object names run from chkKoumoku_2 to chkKoumoku_4 while the array index runs from 0
        // to 2; a lookup by name has to allow for the difference.
        chkKoumoku[size_t(i)]->setObjectName(QStringLiteral("chkKoumoku_%1").arg(i + 2));
        koumokuLayout->addWidget(chkKoumoku[size_t(i)]);
    }
    const char* const levelCaptions[] = {"大分類", "中分類", "小分類"};
    auto* lists = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        lstBunrui[size_t(i)] = new QListWidget(this);
        lstBunrui[size_t(i)]->setObjectName(QStringLiteral("lstBunrui_%1").arg(i));
        lstBunrui[size_t(i)]->setMinimumHeight(90);
        lists->addWidget(new QLabel(QString::fromUtf8(levelCaptions[i])), 0, i);
        lists->addWidget(lstBunrui[size_t(i)], 1, i);
    }
    // Choosing in one list refills the lists below it, so a choice travels downwards. The handlers
    // ignore row -1, which the signal carries when no row is current.
    connect(lstBunrui[0], &QListWidget::currentRowChanged, this, &frmVrkTanSrh::daiChosen);
    connect(lstBunrui[1], &QListWidget::currentRowChanged, this, &frmVrkTanSrh::chuChosen);
    connect(lstBunrui[2], &QListWidget::currentRowChanged, this, &frmVrkTanSrh::shoChosen);
    cmdSerch = new QPushButton(QStringLiteral("検索"), this);
    cmdSerch->setObjectName(QStringLiteral("cmdSerch"));

    ssS = new Grid(this);
    ssS->setObjectName(QStringLiteral("ssS"));
    ssS->setMaxCols(8);
    ssS->setMaxRows(0);
    ssS->setOperationMode(Grid::OperationMode::SingleSelect);
    ssS->setBandColors(QColor(255, 255, 255), QColor(255, 255, 200));
    // Grid columns and rows count from 1, the caption array from 0.
    for (int c = 1; c <= 8; ++c)
        ssS->setColHeaderText(c, QString::fromUtf8(Headers[c - 1]));
    // 名称, 規格 and 摘要 give way to the codes, units and prices.
    for (const int c : {4, 5, 8})
        ssS->setColKind(c, Grid::ColKind::Text);
    ssS->setMinimumHeight(200);

    cmdSel = new QPushButton(QStringLiteral("選択"), this);
    cmdSel->setObjectName(QStringLiteral("cmdSel"));
    cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in an input field
    // would then press one of them.
    for (QPushButton* b : {cmdChange, cmdSerch, cmdSel, cmdCancel})
        b->setAutoDefault(false);

    auto* target = new QHBoxLayout;
    target->addWidget(new QLabel(QStringLiteral("検索対象")));
    target->addWidget(txtTanSrhName, 1);
    target->addWidget(cmdChange);
    auto* conditions = new QGridLayout;
    conditions->addWidget(chkSerch[0], 0, 0);
    conditions->addWidget(cboSerchCode, 0, 1);
    conditions->addWidget(chkSerch[1], 1, 0);
    conditions->addWidget(cboSerchWord, 1, 1);
    conditions->addWidget(fraKoumoku, 1, 2);
    conditions->addWidget(chkSerch[2], 2, 0, Qt::AlignTop);
    conditions->addLayout(lists, 2, 1, 1, 2);
    conditions->addWidget(cmdSerch, 2, 3, Qt::AlignBottom);
    conditions->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSel);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addLayout(target);
    layout->addLayout(conditions);
    layout->addWidget(ssS, 1);
    layout->addLayout(buttons);

    connect(cmdSerch, &QPushButton::clicked, this, &frmVrkTanSrh::cmdSerch_Click);
    connect(cmdSel, &QPushButton::clicked, this, &frmVrkTanSrh::cmdSel_Click);
    connect(mnuSel, &QAction::triggered, this, &frmVrkTanSrh::cmdSel_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmVrkTanSrh::cmdCancel_Click);
    connect(mnuCancel, &QAction::triggered, this, &frmVrkTanSrh::cmdCancel_Click);
    connect(cmdChange, &QPushButton::clicked, this, &frmVrkTanSrh::cmdChange_Click);
    connect(mnuImport, &QAction::triggered, this, &frmVrkTanSrh::mnuImport_Click);
    connect(mnuDelete, &QAction::triggered, this, &frmVrkTanSrh::mnuDelete_Click);
    // A double click picks like 選択, but only on a data row; rows below 1 are not data.
    connect(ssS, &Grid::cellDoubleClicked, this, [this](int, int row) {
        if (row >= 1)
            cmdSel_Click();
    });
    ui::setMinimumSizeTwips(this, 11800, 8300);
}

frmVrkTanSrh::~frmVrkTanSrh() = default;

// The order matters: the target must be set before the stored conditions, since setting it fills
// the first classification list, and the stored rows can be selected only in filled lists.
void frmVrkTanSrh::formLoad()
{
    ui::BusyScope busy;
    // The grid stays disabled until a search has put rows into it.
    ssS->setEnabled(false);
    clearRows();
    CloseMode = 0;
    readSettings();

    QStringList name;
    (void)ProfileUty::GetIniValues(iniKey(QStringLiteral("curKtName")), name);
    QString fileName = name.value(0);
    // With no target stored from last time, the first search file found in the folder is taken.
    if (fileName.isEmpty()) {
        const QStringList names = TanSrhFiles::names(VrkDec::gProgPath);
        if (names.isEmpty()) {
            MsgBox(QStringLiteral("検索対象データが有りません"), vbCritical, Title);
            CloseMode = 2;
            // The close is queued for the event loop, so that formLoad returns before the dialog
            // goes away.
            QTimer::singleShot(0, this, &QWidget::close);
            return;
        }
        fileName = names.first() + QStringLiteral(".kts");
    }
    const QString path = TanSrhFiles::folder(VrkDec::gProgPath) + u'/' + fileName;
    // The ini file holds the name with its extension, the box without it: "abc.kts" becomes "abc".
    // If the file no longer exists the box stays empty, and cmdSerch_Click refuses to search until
    // a target is chosen.
    setSearchName(QFileInfo(path).isFile() ? fileName.chopped(4) : QString());

    const QList<int> c = readNumbers(QStringLiteral("検索条件"), DefaultConditions, 9);
    for (int i = 0; i < 3; ++i) {
        chkSerch[size_t(i)]->setChecked(c[i] != 0);
        chkKoumoku[size_t(i)]->setChecked(c[3 + i] != 0);
    }
    // Called directly because setChecked emits toggled only when the state changes; a box already
    // in its stored state would leave its fields as they were.
    enableConditions();
    // Must run from the top level down, because setting a row here runs the handler that fills the
    // next list. Stored rows 0, 2, -1 select the first 大分類, which fills the 中分類 list, then its
    // third entry if it has that many, and leave 小分類 without a choice. A row past the end of its
    // list is dropped.
    for (int level = 0; level < 3; ++level) {
        const int index = c[6 + level];
        if (index >= 0 && index < lstBunrui[size_t(level)]->count())
            lstBunrui[size_t(level)]->setCurrentRow(index);
    }

    readHistory(codeHistory_, cboSerchCode, codeHistoryReadable_, CodeHistoryKind);
    cboSerchCode->setEditText(cboSerchCode->count() > 0 ? cboSerchCode->itemText(0) : QString());
    readHistory(wordHistory_, cboSerchWord, wordHistoryReadable_, WordHistoryKind);
    // The word box starts from the 名称 and 規格 of source, not from the history as the code box does.
    cboSerchWord->setEditText(source.meisyo + u' ' + source.Kikaku);
}

void frmVrkTanSrh::readSettings()
{
    VrkIniFileIO::WindowRect rect;
    VrkIniFileIO::WindowSize(VrkIniFileIO::ModeRead, rect, WindowKind);
    // A height of 0 stands for no stored window, and the dialog is then centred.
    if (rect.Height != 0) {
        ui::restoreWindowRectTwips(this, QRect(rect.Left, rect.Top, rect.Width, rect.Height));
        if (rect.WindowState == 2)
            setWindowState(Qt::WindowMaximized);
    } else {
        ui::centreOnScreen(this);
    }
    // A column at its default width (stored so, or an empty field) is the
    // program's, which the grid widens to what the results hold; any other
    // stored width is one the user set, which a text takes back.
    const QList<int> widths = readNumbers(QStringLiteral("項目幅"), DefaultWidths, 8);
    QList<double> stored;
    // 0 marks a column as the program's to fit. For 名称, whose default is 15, a stored 15 becomes 0
    // and a stored 22 stays 22.
    for (int col = 1; col <= 8; ++col)
        stored << (widths[col - 1] == DefaultWidths[col - 1] ? 0 : widths[col - 1]);
    ui::restoreColWidths(*ssS, 1, stored, defaultWidths());
}

void frmVrkTanSrh::writeSettings()
{
    VrkIniFileIO::WindowRect rect;
    // 2 is the value readSettings takes as maximized.
    rect.WindowState = windowState() & Qt::WindowMaximized ? 2 : 0;
    const QRect twips = ui::normalWindowRectTwips(this);
    rect.Left = twips.left();
    rect.Top = twips.top();
    rect.Width = twips.width();
    rect.Height = twips.height();
    VrkIniFileIO::WindowSize(VrkIniFileIO::ModeWrite, rect, WindowKind);

    // A column the user never sized is stored at its default, not at the
    // width the grid widened it to, so that it is fitted again next time;
    // one the user sized in whole characters, rounded up.
    QStringList widths;
    const QList<double> user = ui::storedColWidths(*ssS, 1, 8, ui::WidthUnits::Whole);
    for (int col = 1; col <= 8; ++col)
        widths << QString::number(user[col - 1] > 0 ? qint64(user[col - 1])
                                                    : qint64(DefaultWidths[col - 1]));
    (void)ProfileUty::PutIniValue(iniKey(QStringLiteral("項目幅")), widths.join(u','));

    // formLoad reads these back by position. "1,0,1,1,1,0,2,-1,-1" means code and classification
    // on, words off, 名称 and 規格 ticked, and the third 大分類 selected with nothing below it.
    QStringList conditions;
    for (QCheckBox* box : chkSerch)
        conditions << QString::number(box->isChecked() ? 1 : 0);
    for (QCheckBox* box : chkKoumoku)
        conditions << QString::number(box->isChecked() ? 1 : 0);
    // A row that is current but not selected is stored as -1, like no row at all.
    for (QListWidget* list : lstBunrui)
        conditions << QString::number(
            list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : -1);
    (void)ProfileUty::PutIniValue(iniKey(QStringLiteral("検索条件")), conditions.join(u','));
    (void)ProfileUty::PutIniFields(iniKey(QStringLiteral("curKtName")),
                                   {txtTanSrhName->text() + QStringLiteral(".kts")});
    // Searches in this dialog may have added words to this history, so the shared word table is
    // read again on the way out.
    QString description;
    (void)VrkTblFileIO::TblListIO(VrkTblFileIO::ModeRead, WordHistoryKind, VrkDec::gWordTbl,
                                  description);
}

// Any close that did not come from an adopted pick, such as the title bar's button, counts as
// cancelled. The settings are written in both cases, and the close is never refused.
bool frmVrkTanSrh::queryUnload()
{
    if (CloseMode != 1)
        CloseMode = 2;
    writeSettings();
    return true;
}

// The flag outlives this call: cmdSerch_Click passes the file to saveHistory only while it is
// true, and a null pointer otherwise. Error 53 is file not found.
void frmVrkTanSrh::readHistory(CSeqFile& file, HistoryBox* combo, bool& readable, int kind)
{
    QString display;
    file.Filename(VrkTblFileIO::GetTblPath(kind, display));
    const SeqFileError error = file.Read();
    // A missing history is an empty one; one that cannot be read is left
    // alone rather than overwritten by what this dialog collects.
    readable = error.ok() || error.number == 53;
    Melwick::editor::loadHistory(*combo, file);
}

// The two lower lists are enabled only when they hold entries, so this has to be called again
// after they are filled or emptied.
void frmVrkTanSrh::enableConditions()
{
    cboSerchCode->setEnabled(chkSerch[0]->isChecked());
    cboSerchWord->setEnabled(chkSerch[1]->isChecked());
    fraKoumoku->setEnabled(chkSerch[1]->isChecked());
    const bool bunrui = chkSerch[2]->isChecked();
    lstBunrui[0]->setEnabled(bunrui);
    lstBunrui[1]->setEnabled(bunrui && lstBunrui[1]->count() > 0);
    lstBunrui[2]->setEnabled(bunrui && lstBunrui[2]->count() > 0);
}

// Takes the name without its extension. The box is set first because loadClassification reads the
// target from it; an empty name leaves the lists as they are.
void frmVrkTanSrh::setSearchName(const QString& name)
{
    txtTanSrhName->setText(name);
    if (!name.isEmpty())
        loadClassification();
}

// Goes from the search file to its classification type, from the type to the classification file,
// and reads that into bunrui_. Each failing step shows a message and leaves the lists and bunrui_
// empty.
void frmVrkTanSrh::loadClassification()
{
    ui::BusyScope busy;
    bunrui_ = {};
    // Each level's code is two characters wide, and two spaces stand for no choice at that level;
    // bunruiPrefix relies on this.
    chosen_ = {QStringLiteral("  "), QStringLiteral("  "), QStringLiteral("  ")};
    deeperLevelExists_ = false;
    for (QListWidget* list : lstBunrui) {
        // Emptying a list can change its current row; the blocker keeps the choice handlers out
        // while the state is being reset.
        const QSignalBlocker block(list);
        list->clear();
    }
    const QString path = TanSrhFiles::pathOf(VrkDec::gProgPath, txtTanSrhName->text());
    QString type;
    const TanSrhFiles::Failure typeFailure =
        TanSrhFiles::classificationType(path, password(), type);
    if (!typeFailure.ok()) {
        MsgBox(typeFailure.message(), vbExclamation, Title);
        return;
    }
    const QString bud = TanSrhFiles::classificationPath(VrkDec::gProgPath, type);
    if (bud.isEmpty() || !QFileInfo(bud).isFile()) {
        MsgBox(QStringLiteral("分類データタイプファイルがみつかりません"), vbCritical,
               QStringLiteral("分類検索"));
        return;
    }
    if (!TanSrhFiles::readClassification(bud, password(), bunrui_).ok()) {
        // Drops whatever was read before the failure, so that the lists are not filled from half a
        // table.
        bunrui_ = {};
        MsgBox(QStringLiteral("分類データタイプファイル(") + bud + QStringLiteral(")\rが不正です"),
               vbCritical, Title);
        return;
    }
    // Filling must not count as a choice. The list is left with no current row, and the first
    // selection by the user or by formLoad then runs daiChosen.
    const QSignalBlocker block(lstBunrui[0]);
    for (const TanSrhFiles::Bunrui::Entry& e : bunrui_.dai)
        lstBunrui[0]->addItem(e.kubun1 + u':' + e.meisyo);
    lstBunrui[0]->setCurrentRow(-1);
    enableConditions();
}

void frmVrkTanSrh::daiChosen(int row)
{
    if (row < 0)
        return;
    // The code is cut back out of the item text, which was built as code, colon, name. This needs
    // codes of exactly two characters.
    const QString code = lstBunrui[0]->item(row)->text().left(2);
    for (int level : {1, 2}) {
        const QSignalBlocker block(lstBunrui[size_t(level)]);
        lstBunrui[size_t(level)]->clear();
    }
    // A new 大分類 voids the choices below it: after picking code 03 the prefix is "03", whatever was
    // chosen before.
    chosen_ = {code, QStringLiteral("  "), QStringLiteral("  ")};
    {
        const QSignalBlocker block(lstBunrui[1]);
        for (const auto& e : bunrui_.chu) {
            if (e.kubun1 == code)
                lstBunrui[1]->addItem(e.kubun2 + u':' + e.meisyo);
        }
        lstBunrui[1]->setCurrentRow(-1);
    }
    // Asks whether the classification has a 中分類 level at all, not whether this 大分類 has entries in
    // it.
    deeperLevelExists_ = !bunrui_.chu.isEmpty();
    enableConditions();
}

// Matches on both codes, as a 中分類 code identifies an entry only together with its 大分類. chosen_[0]
// is already set, because daiChosen is what fills the list this choice comes from.
void frmVrkTanSrh::chuChosen(int row)
{
    if (row < 0)
        return;
    const QString code = lstBunrui[1]->item(row)->text().left(2);
    {
        const QSignalBlocker block(lstBunrui[2]);
        lstBunrui[2]->clear();
        for (const auto& e : bunrui_.sho) {
            if (e.kubun1 == chosen_[0] && e.kubun2 == code)
                lstBunrui[2]->addItem(e.kubun3 + u':' + e.meisyo);
        }
        lstBunrui[2]->setCurrentRow(-1);
    }
    chosen_[1] = code;
    chosen_[2] = QStringLiteral("  ");
    deeperLevelExists_ = !bunrui_.sho.isEmpty();
    enableConditions();
}

void frmVrkTanSrh::shoChosen(int row)
{
    if (row < 0)
        return;
    // The lowest level, so nothing deeper can exist and no list needs refilling.
    chosen_[2] = lstBunrui[2]->item(row)->text().left(2);
    deeperLevelExists_ = false;
}

// Joins the three codes and cuts the blank levels off the end: "01", "02" and two spaces give
// "0102". With nothing chosen the result is empty, which cmdSerch_Click treats as a missing
// classification.
QString frmVrkTanSrh::bunruiPrefix() const
{
    QString prefix = chosen_[0] + chosen_[1] + chosen_[2];
    while (prefix.endsWith(u' '))
        prefix.chop(1);
    return prefix;
}

// Checks the target and the conditions, collects them, then builds and runs the query. The grid
// changes only when rows come back; after too many hits, no hits or a failure the rows of the
// earlier search remain.
void frmVrkTanSrh::cmdSerch_Click()
{
    const QString title = QStringLiteral("検索");
    if (txtTanSrhName->text().isEmpty()) {
        MsgBox(QStringLiteral("検索対象を指定して下さい"), vbCritical, title);
        return;
    }
    if (!chkSerch[0]->isChecked() && !chkSerch[1]->isChecked() && !chkSerch[2]->isChecked()) {
        MsgBox(QStringLiteral("検索条件を指定して下さい"), vbCritical, title);
        return;
    }
    if (chkSerch[2]->isChecked() && bunruiPrefix().isEmpty()) {
        MsgBox(QStringLiteral("検索分類を指定して下さい"), vbCritical, title);
        return;
    }
    TanSrhConditions c;
    // A ticked condition with an empty box is left out rather than refused. If that leaves the
    // query empty, the method ends below without a message.
    c.byCode = chkSerch[0]->isChecked() && !cboSerchCode->currentText().isEmpty();
    if (c.byCode) {
        // The code enters its history here because the constructor turned off pushing when the box
        // is left.
        cboSerchCode->pushWord();
        Melwick::editor::saveHistory(*cboSerchCode, codeHistoryReadable_ ? &codeHistory_ : nullptr);
        c.codeText = cboSerchCode->currentText();
    }
    c.byWord = chkSerch[1]->isChecked() && !cboSerchWord->currentText().isEmpty();
    if (c.byWord) {
        cboSerchWord->pushWord();
        Melwick::editor::saveHistory(*cboSerchWord, wordHistoryReadable_ ? &wordHistory_ : nullptr);
        c.inMeisyo = chkKoumoku[0]->isChecked();
        c.inKikaku = chkKoumoku[1]->isChecked();
        c.inTekiyo = chkKoumoku[2]->isChecked();
        // Words need at least one item to be looked for in. By this point the word has already
        // joined its history, even though the search stops.
        if (!c.inMeisyo && !c.inKikaku && !c.inTekiyo) {
            MsgBox(QStringLiteral("対象項目をチェックしてください"), vbInformation,
                   QStringLiteral("文字検索"));
            return;
        }
        c.wordText = cboSerchWord->currentText();
    }
    c.byBunrui = chkSerch[2]->isChecked();
    // Set whether or not the classification is ticked; byBunrui says if it counts. When it does,
    // the check above has made sure that the prefix is not empty.
    c.bunruiPrefix = bunruiPrefix();
    c.deeperLevelExists = deeperLevelExists_;
    const TanSrhQuery query = TanSrhQueryBuilder::build(c);
    if (query.isEmpty())
        return;

    // Declared outside the block so that the busy state ends before the switch, and no message box
    // comes up under it.
    TanSrhFiles::SearchResult result;
    {
        ui::BusyScope busy({ssS});
        result = TanSrhFiles::search(TanSrhFiles::pathOf(VrkDec::gProgPath, txtTanSrhName->text()),
                                     password(), query);
    }
    using Status = TanSrhFiles::SearchResult::Status;
    switch (result.status) {
    case Status::TooMany:
        MsgBox(QStringLiteral("対象データは１５００件を超えています"), vbExclamation, Title);
        break;
    case Status::Empty:
        MsgBox(QStringLiteral("対象データは有りません"), vbCritical, Title);
        break;
    case Status::Failed:
        MsgBox(result.failure.message(), vbExclamation, Title);
        break;
    case Status::Rows:
        showRows(result.rows);
        break;
    }
    // Lifts the disabling done by formLoad or by a change of target once there is a row to pick.
    if (ssS->maxRows() > 0)
        ssS->setEnabled(true);
}

void frmVrkTanSrh::clearRows()
{
    ssS->setMaxRows(0);
}

// Painting is held back until the grid is full. Going through 0 rows first discards the old ones,
// so nothing of a longer earlier result remains.
void frmVrkTanSrh::showRows(const QList<TanSrhRec>& rows)
{
    ssS->setUpdatesEnabled(false);
    ssS->setMaxRows(0);
    ssS->setMaxRows(int(rows.size()));
    int r = 0;
    for (const TanSrhRec& rec : rows) {
        ++r;
        ssS->setText(1, r, rec.Himoku);
        ssS->setText(2, r, rec.Bunrui);
        ssS->setText(3, r, rec.Code);
        ssS->setText(4, r, rec.meisyo);
        ssS->setText(5, r, rec.Kikaku);
        ssS->setText(6, r, rec.Tanni);
        // The grid holds the price in its display form, and cmdSel_Click later reads that text
        // back.
        ssS->setText(7, r, TanSrhFiles::displayPrice(rec.tanka));
        ssS->setText(8, r, rec.Tekiyo);
    }
    // Makes the first row active at its code column, so 選択 works at once without a click in the
    // grid.
    if (!rows.isEmpty())
        ssS->setActiveCell(3, 1);
    ssS->setUpdatesEnabled(true);
}

// Rebuilds the record from the grid's texts, since the found records are not kept after showRows.
// The second dialog gets it along with source and the previous pick.
void frmVrkTanSrh::cmdSel_Click()
{
    const int row = ssS->activeRow();
    if (row < 1 || row > ssS->maxRows()) {
        MsgBox(QStringLiteral("データが選択されていません"), vbExclamation, Title);
        return;
    }
    frmVrkTanSrhSel dialog(this);
    dialog.source = source;
    // Must come before lastPick_ is overwritten below, or the dialog would get the current row as
    // its previous one too.
    dialog.previous = lastPick_;
    TanSrhRec picked;
    picked.Himoku = ssS->text(1, row);
    picked.Bunrui = ssS->text(2, row);
    picked.Code = ssS->text(3, row);
    picked.meisyo = ssS->text(4, row);
    picked.Kikaku = ssS->text(5, row);
    picked.Tanni = ssS->text(6, row);
    picked.tanka = ssS->text(7, row);
    picked.Tekiyo = ssS->text(8, row);
    dialog.current = picked;
    lastPick_ = picked;
    dialog.TanIdx = tanIdx_;
    dialog.MaruIdx = maruIdx_;
    dialog.HasuIdx = hasuIdx_;
    ssS->setEnabled(false);
    dialog.exec();
    ssS->setEnabled(true);
    // The three indexes are taken back however the dialog was closed, so its next opening starts
    // from them.
    tanIdx_ = dialog.TanIdx;
    maruIdx_ = dialog.MaruIdx;
    hasuIdx_ = dialog.HasuIdx;
    // 1 adopts the result and closes this dialog as well. 3 returns to the grid and keeps
    // lastPick_, so the next opening receives this row as its previous one; any other outcome
    // forgets it.
    switch (dialog.CloseMode) {
    case 1:
        adopted = dialog.adopted;
        // Has to be set before close, because queryUnload turns every value but 1 into 2.
        CloseMode = 1;
        close();
        break;
    case 3:
        break;
    default:
        lastPick_ = {};
        break;
    }
}

void frmVrkTanSrh::cmdChange_Click()
{
    frmVrkTanSrhTan picker(this);
    picker.setWindowTitle(QStringLiteral("検索単価変更"));
    picker.FileName = txtTanSrhName->text();
    picker.exec();
    // Picking the same file again keeps the results. A different one clears them, as they came
    // from the former file, and disables the grid until the next search; status 2 cancels this
    // dialog too.
    if (picker.RtStatus == 1 && picker.FileName != txtTanSrhName->text()) {
        setSearchName(picker.FileName);
        clearRows();
        ssS->setEnabled(false);
    } else if (picker.RtStatus == 2) {
        cmdCancel_Click();
    }
}

// Uses the same picker as cmdChange_Click, here to name the file to delete. Any status but 1
// deletes nothing, and a failed removal is reported with the system's reason.
void frmVrkTanSrh::mnuDelete_Click()
{
    frmVrkTanSrhTan picker(this);
    picker.setWindowTitle(QStringLiteral("検索対象削除"));
    picker.FileName = txtTanSrhName->text();
    picker.exec();
    if (picker.RtStatus != 1)
        return;
    QFile file(TanSrhFiles::pathOf(VrkDec::gProgPath, picker.FileName));
    if (!file.remove())
        MsgBox(picker.FileName + QStringLiteral("を削除できません。\r\n\r\n") + file.errorString(),
               vbCritical, QStringLiteral("検索対象削除"));
}

void frmVrkTanSrh::mnuImport_Click()
{
    frmVrkTanSrhImpKB dialog(this);
    dialog.ImportDBName = ImportDBName;
    dialog.TmpPath = TmpPath;
    dialog.exec();
    if (dialog.KenTanDBName.isEmpty())
        return;
    // The imported file becomes the target. completeBaseName drops the folder and only the last
    // extension, so "a.b.kts" gives "a.b", the form setSearchName expects.
    setSearchName(QFileInfo(dialog.KenTanDBName).completeBaseName());
}

void frmVrkTanSrh::cmdCancel_Click()
{
    CloseMode = 2;
    close();
}
