#include "design/ui/window/frmVrkSekkeiMain.h"

#include "base/core/FieldBytes.h"
#include "base/ui/BoxLeaving.h"
#include "base/ui/CCText.h"
#include "base/ui/HistoryBox.h"
#include "base/ui/MemoBox.h"
#include "design/core/SekkeiFolderEdit.h"
#include "design/core/SekkeiSheetFields.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/ui/DialogParts.h"
#include "design/ui/VrkSekkeiComUi.h"
#include "design/ui/window/CVRKTvw.h"
#include "design/ui/window/TreeSizeDelegate.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "job/core/VrkKiteiDec.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/CommandLeaving.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyedTree.h"
#include "platform/ui/StoredColWidths.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/TypedFigure.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <vector>

namespace {

const QString kCaption = QStringLiteral("設計書作成");
constexpr int kHistoryMax = 100;
constexpr int kTekiyoBytes = 40;
constexpr int kGyosyaBytes = 50;
constexpr int kMinPaneWidth = 1000; // twips
constexpr int kLeastWidth = 11200;  // twips
constexpr int kLeastHeight = 6165;  // twips
constexpr int kDefaultTreeWidth = 2895;
constexpr int kGridCols = 21;

// Characters typed into the number boxes: 日当り施工量, and the others. More
// than fifteen could hold more digits than the document's figures keep.
constexpr int kSuryoDayChars = 10;
constexpr int kNumberChars = 15;

QString fixed3(const QString& value)
{
    return sheetfields::shownQuantity(value);
}

QString numText(const QString& value)
{
    return sheetfields::shownAmount(value);
}

QString rowPicture(int gyotype)
{
    switch (gyotype) {
    case 1:
        return QStringLiteral("KisotanGyo");
    case 2:
        return QStringLiteral("SekoGyo");
    default:
        return QStringLiteral("FreeGyo");
    }
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// A figure the panel shows in a label: never narrower than the figure it
// holds, so that no amount shows cut and no caption is drawn over it; a
// larger one widens the panel, and the tree gives way.
class FigureLabel final : public QLabel
{
public:
    using QLabel::QLabel;

    [[nodiscard]] QSize minimumSizeHint() const override
    {
        return QLabel::minimumSizeHint().expandedTo(QSize(kFigureWidth, 0));
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        return QLabel::sizeHint().expandedTo(minimumSizeHint());
    }

private:
    static constexpr int kFigureWidth = 110;
};

QLabel* valueLabel(const char* name, QWidget* parent)
{
    auto* label = new FigureLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit* textBox(const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// A number box as wide as the longest number it takes, separators
// included, so that no digit of it is out of sight.
QLineEdit* numberBox(const char* name, QWidget* parent, int characters)
{
    QLineEdit* box = textBox(name, parent);
    box->setAlignment(Qt::AlignRight);
    // Written out whole, though fifteen nines are past what a figure holds.
    const QString longest = vb::TypedFigure::read(QString(characters, u'9')).cut(3);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(longest) + 16);
    return box;
}

QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// A button that may narrow to its caption where the window is narrow, so
// that the window's least width is no more than its captions need.
void narrowsToCaption(QPushButton* b)
{
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 24);
}

// The pane right of the tree is never narrower than the wider of its two
// panels needs, whichever of them shows, or neither yet: the tree, widening
// to its names at opening while no panel shows, would otherwise take the
// room a sheet's header needs, and a pane narrower than its header draws its
// captions over its boxes.
class PanelPane final : public QWidget
{
public:
    PanelPane(int leastWidth, QWidget* parent) : QWidget(parent), leastWidth_(leastWidth) {}

    void setPanels(std::initializer_list<QWidget*> panels) { panels_.assign(panels); }

    [[nodiscard]] QSize minimumSizeHint() const override
    {
        QSize least = QWidget::minimumSizeHint().expandedTo(QSize(leastWidth_, 0));
        for (const QWidget* panel : panels_)
            least = least.expandedTo(panel->minimumSizeHint());
        return least;
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        return QWidget::sizeHint().expandedTo(minimumSizeHint());
    }

private:
    int leastWidth_;
    std::vector<QWidget*> panels_;
};

} // namespace

frmVrkSekkeiMain::frmVrkSekkeiMain(QWidget* parent, SekkeiWindows windows)
    : FormDialog(parent), windows_(std::move(windows))
{
    setWindowTitle(kCaption);
    setObjectName(QStringLiteral("frmVrkSekkeiMain"));
    ui::setWindowChrome(this, {.minButton = true, .maxButton = true, .sizable = true});
    tvw_ = new CVRKTvw(this);
    buildPanels();
    buildMenus();
    ui::setMinimumSizeTwips(this, kLeastWidth, kLeastHeight);
    ui::resizeTwips(this, 16500, 9600);

    state_.storePanel = [this] {
        return storeShownSheet();
    };
    if (windows_.has(SekkeiWindows::Id::frmVrkGou)) {
        state_.numbering = [this] {
            SekkeiWindows::Call call;
            call.sekkei = &state_.sekkei;
            QApplication::setOverrideCursor(Qt::ArrowCursor);
            const int status = windows_.open(SekkeiWindows::Id::frmVrkGou, this, call);
            QApplication::restoreOverrideCursor();
            return status == 6;
        };
    }
}

frmVrkSekkeiMain::~frmVrkSekkeiMain()
{
    // Focus changes while the controls go must not reach the search
    // position's bookkeeping.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

int frmVrkSekkeiMain::FormShow(QWidget* parent, const QString& kojiFol, const QString& kojiHozonmei,
                               const SekkeiWindows& windows)
{
    frmVrkSekkeiMain form(parent, windows);
    if (!form.Open(kojiFol, kojiHozonmei))
        return 7;
    form.exec();
    return form.state_.RetStatus;
}

bool frmVrkSekkeiMain::Open(const QString& kojiFol, const QString& kojiHozonmei)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = state_.Load(kojiFol, kojiHozonmei);
    QApplication::restoreOverrideCursor();
    return ok;
}

QHash<QString, QIcon> frmVrkSekkeiMain::treeImages()
{
    QHash<QString, QIcon> images;
    for (const char* name : {"FolClose", "FolOpen", "Tankahyo", "SekoClose", "SekoOpen", "Kisotan",
                             "KisotanGyo", "SekoGyo", "FreeGyo"}) {
        const QString key = QString::fromLatin1(name);
        images.insert(key,
                      QIcon(QStringLiteral(":/design_ui/images/") + key + QStringLiteral(".svg")));
    }
    return images;
}

// ---------------------------------------------------------------- building

QAction* frmVrkSekkeiMain::command(QMenu* menu, const QString& text, const char* name,
                                   const QKeySequence& key)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty())
        action->setShortcut(key);
    // Every command is unavailable until it is built.
    action->setEnabled(false);
    action->setToolTip(SekkeiWindows::notYetAvailable());
    return action;
}

void frmVrkSekkeiMain::build(QAction* action, std::function<void()> handler)
{
    built_.insert(action, true);
    action->setToolTip(QString());
    action->setEnabled(true);
    // A command leaves the panel's box holding the keyboard first, as a
    // click on a button leaves it; a setting refused there keeps its mark.
    // 閉じる asks its question at once, as the button does.
    if (action == mnuFileClose)
        connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    else
        ui::connectCommand(action, this, std::move(handler));
}

void frmVrkSekkeiMain::buildOpener(QAction* action, SekkeiWindows::Id id,
                                   std::function<void()> handler)
{
    if (windows_.has(id))
        build(action, std::move(handler));
}

void frmVrkSekkeiMain::enableCmd(QAction* action, bool on)
{
    action->setEnabled(on && built_.value(action));
}

void frmVrkSekkeiMain::makeUnavailable(QWidget* widget)
{
    if (auto* b = qobject_cast<QPushButton*>(widget))
        unavailableButtons_.append(b);
    widget->setEnabled(false);
    widget->setToolTip(SekkeiWindows::notYetAvailable());
}

void frmVrkSekkeiMain::enableButton(QPushButton* b, bool on)
{
    if (b)
        b->setEnabled(on && !unavailableButtons_.contains(b));
}

void frmVrkSekkeiMain::buildMenus()
{
    auto* bar = new QMenuBar(this);
    layout()->setMenuBar(bar);

    mnuFile = bar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    mnuFileSave = command(mnuFile, QStringLiteral("保存(&F)"), "mnuFileSave");
    mnuFilePrinter = command(mnuFile, QStringLiteral("ﾌﾟﾘﾝﾀ設定(&S)"), "mnuFilePrinter");
    mnuFilePrint = command(mnuFile, QStringLiteral("単価表印刷(&P)"), "mnuFilePrint");
    mnuFile->addSeparator();
    mnuFileClose = command(mnuFile, QStringLiteral("閉じる(&C)"), "mnuFileClose");

    mnuEditF = bar->addMenu(QStringLiteral("ﾌｫﾙﾀﾞ編集(&E)"));
    mnuEditF_Open = command(mnuEditF, QStringLiteral("開く(&O)"), "mnuEditF_Open");
    mnuEditF_AllOpen = command(mnuEditF, QStringLiteral("全部開く(&A)"), "mnuEditF_AllOpen");
    mnuEditF_AllClose = command(mnuEditF, QStringLiteral("全部閉じる(&L)"), "mnuEditF_AllClose");
    mnuEditF->addSeparator();
    mnuEditF_KjKbn = command(mnuEditF, QStringLiteral("工事区分設定(&K)"), "mnuEditF_KjKbn");
    mnuEditF_Kosyu = command(mnuEditF, QStringLiteral("下位工種設定(&U)"), "mnuEditF_Kosyu");
    mnuEditF_Rename = command(mnuEditF, QStringLiteral("名称変更(&C)"), "mnuEditF_Rename");
    mnuEditF_Delete = command(mnuEditF, QStringLiteral("削除(&D)"), "mnuEditF_Delete");
    mnuEditF->addSeparator();
    mnuEditF_Prior = command(mnuEditF, QStringLiteral("上へ移動(&P)"), "mnuEditF_Prior",
                             QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuEditF_Next = command(mnuEditF, QStringLiteral("下へ移動(&N)"), "mnuEditF_Next",
                            QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuEditF->addSeparator();
    mnuEditT_New = command(mnuEditF, QStringLiteral("単価新規作成(&M)"), "mnuEditT_New");

    mnuEditT = bar->addMenu(QStringLiteral("単価編集(&T)"));
    mnuEditT_ReNew = command(mnuEditT, QStringLiteral("再作成(&R)"), "mnuEditT_ReNew");
    mnuEditT_ReNewJoken =
        command(mnuEditT, QStringLiteral("条件単価による再作成(&J)"), "mnuEditT_ReNewJoken");
    mnuEditT_Copy = command(mnuEditT, QStringLiteral("複写(&C)"), "mnuEditT_Copy");
    mnuEditT_Delete = command(mnuEditT, QStringLiteral("削除(&D)"), "mnuEditT_Delete");
    mnuEditT->addSeparator();
    mnuEditT_RWari = command(mnuEditT, QStringLiteral("労務費割増率(&W)"), "mnuEditT_RWari");
    mnuEditT_Gaicyu = command(mnuEditT, QStringLiteral("外注設定(&G)"), "mnuEditT_Gaicyu");
    mnuEditT_Himoku = command(mnuEditT, QStringLiteral("費目表示(&H)"), "mnuEditT_Himoku");
    mnuEditT_Kaiso = command(mnuEditT, QStringLiteral("階層表示(&K)"), "mnuEditT_Kaiso");
    mnuEditT->addSeparator();
    mnuEditT_Prior = command(mnuEditT, QStringLiteral("上へ移動(&P)"), "mnuEditT_Prior",
                             QKeySequence(Qt::CTRL | Qt::Key_R));
    mnuEditT_Next = command(mnuEditT, QStringLiteral("下へ移動(&N)"), "mnuEditT_Next",
                            QKeySequence(Qt::CTRL | Qt::Key_E));

    mnuSearch = bar->addMenu(QStringLiteral("検索(&S)"));
    mnuSearchItem[0] = command(mnuSearch, QStringLiteral("検索(&S)"), "mnuSearch_Find");
    mnuSearchItem[1] = command(mnuSearch, QStringLiteral("次を検索(&N)"), "mnuSearch_Next",
                               QKeySequence(Qt::Key_F3));
    mnuSearchItem[2] = command(mnuSearch, QStringLiteral("前を検索(&P)"), "mnuSearch_Prev",
                               QKeySequence(Qt::SHIFT | Qt::Key_F3));

    mnuOpt = bar->addMenu(QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"));
    QMenu* taisyo = mnuOpt->addMenu(QStringLiteral("設計対象(&C)"));
    mnuOptTaisyo[0] = command(taisyo, QString(), "mnuOptTaisyo0");
    mnuOptTaisyo[1] = command(taisyo, QString(), "mnuOptTaisyo1");
    QMenu* tankaSet = mnuOpt->addMenu(QStringLiteral("単価設定方法(&S)"));
    mnuOptTankaSet[0] = command(tankaSet, QStringLiteral("工事内優先(&K)"), "mnuOptTankaSet0");
    mnuOptTankaSet[1] = command(tankaSet, QStringLiteral("外部再取り込み(&G)"), "mnuOptTankaSet1");
    mnuOptRecalcGetMode =
        command(mnuOpt, QStringLiteral("摘要・メモの取込方法(&M)"), "mnuOptRecalcGetMode");
    mnuOpt->addSeparator();
    mnuOptKojiKisoIkkatu =
        command(mnuOpt, QStringLiteral("単価一括修正(&I)"), "mnuOptKojiKisoIkkatu");
    mnuOptReCalc = command(mnuOpt, QStringLiteral("工事全体の再計算(&R)"), "mnuOptReCalc");
    mnuOpt->addSeparator();
    mnuOptTankaEdit = command(mnuOpt, QStringLiteral("外部単価編集(&T)"), "mnuOptTankaEdit");
    mnuOptTankaFol = command(mnuOpt, QStringLiteral("外部単価ﾌｫﾙﾀﾞ変更(&F)"), "mnuOptTankaFol");
    mnuOpt->addSeparator();
    mnuOptGou = command(mnuOpt, QStringLiteral("単価番号付与(&G)"), "mnuOptGou");
    mnuOpt->addSeparator();
    mnuOptGyaku = command(mnuOpt, QStringLiteral("逆計算(&Y)"), "mnuOptGyaku");
    mnuOpt->addSeparator();
    mnuOptColWidth = command(mnuOpt, QStringLiteral("項目幅初期値(&W)"), "mnuOptColWidth");
    QMenu* codeDisp = mnuOpt->addMenu(QStringLiteral("コード・区分表示(&D)"));
    mnuOptCodeDisp[0] = command(codeDisp, QStringLiteral("表示(&D)"), "mnuOptCodeDisp0");
    mnuOptCodeDisp[1] = command(codeDisp, QStringLiteral("非表示(&E)"), "mnuOptCodeDisp1");
    for (auto* group : {&mnuOptTaisyo, &mnuOptTankaSet, &mnuOptCodeDisp}) {
        auto* exclusive = new QActionGroup(this);
        for (QAction* a : *group) {
            a->setCheckable(true);
            exclusive->addAction(a);
        }
    }

    // The rows' pop-up menu of the sheet grid.
    mnuEditM = new QMenu(QStringLiteral("明細用のメニュー"), this);
    const char* rowItems[] = {"行追加", "行編集",   "行削除", "上へ",    "下へ",
                              "計算式", "単価修正", "再計算", "単価検索"};
    for (int i = 0; i < 9; ++i) {
        QAction* a = command(mnuEditM, QString::fromUtf8(rowItems[i]),
                             QStringLiteral("mnuEditMItem%1").arg(i).toLatin1().constData());
        a->setVisible(i != 5);
        mnuEditMItem[size_t(i)] = a;
    }

    for (QMenu* menu : bar->findChildren<QMenu*>())
        menu->setToolTipsVisible(true);
    mnuEditM->setToolTipsVisible(true);

    build(mnuFileSave, [this] { mnuFileSave_Click(); });
    build(mnuFileClose, [this] { close(); });
    buildOpener(mnuFilePrinter, SekkeiWindows::Id::ShowPrinterSetup,
                [this] { mnuFilePrinter_Click(); });
    buildOpener(mnuFilePrint, SekkeiWindows::Id::frmVrkPrtTankahyo,
                [this] { mnuFilePrint_Click(); });
    buildOpener(mnuEditT_RWari, SekkeiWindows::Id::frmVrkSekkeiHosei,
                [this] { mnuEditT_RWari_Click(); });
    build(mnuEditF_Open, [this] { mnuEditF_Open_Click(); });
    build(mnuEditF_AllOpen, [this] { tvw_->AllExpand(true); });
    build(mnuEditF_AllClose, [this] { mnuEditF_AllClose_Click(); });
    build(mnuEditF_KjKbn, [this] { mnuEditF_KjKbn_Click(); });
    build(mnuEditF_Kosyu, [this] { mnuEditF_Kosyu_Click(); });
    build(mnuEditF_Rename, [this] { mnuEditF_Rename_Click(); });
    build(mnuEditF_Delete, [this] { mnuEditF_Delete_Click(); });
    build(mnuEditF_Prior, [this] { moveFolder(-1); });
    build(mnuEditF_Next, [this] { moveFolder(1); });

    buildOpener(mnuSearchItem[0], SekkeiWindows::Id::frmVrkSearch, [this] { mnuSearch_Click(0); });
    build(mnuSearchItem[1], [this] { mnuSearch_Click(1); });
    build(mnuSearchItem[2], [this] { mnuSearch_Click(2); });

    for (int i = 0; i < 2; ++i) {
        build(mnuOptTaisyo[size_t(i)], [this, i] { mnuOptTaisyo_Click(i); });
        build(mnuOptTankaSet[size_t(i)], [this, i] { mnuOptTankaSet_Click(i); });
        build(mnuOptCodeDisp[size_t(i)], [this, i] { mnuOptCodeDisp_Click(i); });
    }
    build(mnuOptRecalcGetMode, [this] { mnuOptRecalcGetMode_Click(); });
    build(mnuOptReCalc, [this] { mnuOptReCalc_Click(); });
    build(mnuOptTankaEdit, [this] { mnuOptTankaEdit_Click(); });
    build(mnuOptTankaFol, [this] { (void)Do_mnuOptTankaFol(); });
    build(mnuOptColWidth, [this] { mnuOptColWidth_Click(); });

    // Sheets and their rows.
    build(mnuEditT_New, [this] { mnuEditT_New_Click(); });
    build(mnuEditT_ReNew, [this] { mnuEditT_ReNew_Click(); });
    buildOpener(mnuEditT_ReNewJoken, SekkeiWindows::Id::JokenTankaReNew,
                [this] { mnuEditT_ReNewJoken_Click(); });
    build(mnuEditT_Copy, [this] { mnuEditT_Copy_Click(); });
    build(mnuEditT_Delete, [this] { mnuEditT_Delete_Click(); });
    build(mnuEditT_Prior, [this] { moveTanka(-1); });
    build(mnuEditT_Next, [this] { moveTanka(1); });
    for (int i = 0; i < 3; ++i) {
        unavailableButtons_.removeAll(cmdTanka[size_t(i)]);
        cmdTanka[size_t(i)]->setToolTip(QString());
        connect(cmdTanka[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdTanka_Click(i); });
    }
    // 単価修正 needs both price editors, 単価検索 the search window; 計算式 has
    // no action here.
    const auto rowAvailable = [this](int i) {
        if (i == 5)
            return false;
        if (i == 6)
            return windows_.has(SekkeiWindows::Id::frmVrkKisotanEdit) &&
                   windows_.has(SekkeiWindows::Id::frmVrkSekou);
        if (i == 8)
            return windows_.has(SekkeiWindows::Id::SearchTanka);
        return true;
    };
    // Cost items, levels, subcontract, numbering, bulk correction and the
    // reverse calculation.
    build(mnuEditT_Himoku, [this] { mnuEditT_Himoku_Click(); });
    build(mnuEditT_Kaiso, [this] { mnuEditT_Kaiso_Click(); });
    buildOpener(mnuEditT_Gaicyu, SekkeiWindows::Id::frmVrkGaicyuSet,
                [this] { mnuEditT_Gaicyu_Click(); });
    buildOpener(mnuOptGou, SekkeiWindows::Id::frmVrkGou, [this] { mnuOptGou_Click(); });
    buildOpener(mnuOptKojiKisoIkkatu, SekkeiWindows::Id::frmVrkKisoIkkatuTankaRepl,
                [this] { mnuOptKojiKisoIkkatu_Click(); });
    build(mnuOptGyaku, [this] { mnuOptGyaku_Click(); });
    for (int i : {3, 5}) {
        unavailableButtons_.removeAll(cmdTanka[size_t(i)]);
        cmdTanka[size_t(i)]->setToolTip(QString());
        connect(cmdTanka[size_t(i)], &QPushButton::clicked, this, [this, i] {
            if (i == 3)
                mnuEditT_Himoku_Click();
            else
                mnuEditT_Kaiso_Click();
        });
    }
    if (windows_.has(SekkeiWindows::Id::frmVrkKisoIkkatuTankaRepl)) {
        unavailableButtons_.removeAll(cmdOpt0);
        cmdOpt0->setEnabled(true);
        cmdOpt0->setToolTip(QString());
        connect(cmdOpt0, &QPushButton::clicked, this, [this] { mnuOptKojiKisoIkkatu_Click(); });
    }

    for (int i = 0; i < 9; ++i) {
        if (!rowAvailable(i))
            continue;
        build(mnuEditMItem[size_t(i)], [this, i] { cmdTankaGyo_Click(i); });
        QPushButton* b = cmdTankaGyo[size_t(i)];
        unavailableButtons_.removeAll(b);
        b->setEnabled(true);
        b->setToolTip(QString());
        connect(b, &QPushButton::clicked, this, [this, i] { cmdTankaGyo_Click(i); });
    }
}

void frmVrkSekkeiMain::buildPanels()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);

    picCmd = new QWidget(this);
    picCmd->setObjectName(QStringLiteral("picCmd"));
    auto* cmdRow = new QHBoxLayout(picCmd);
    cmdRow->setContentsMargins(0, 0, 0, 0);
    cmdFolOpen0 = button(QStringLiteral("全開"), "cmdFolOpen0", picCmd);
    cmdFolOpen1 = button(QStringLiteral("全閉"), "cmdFolOpen1", picCmd);
    cmdTanka[0] = button(QStringLiteral("単価新規作成"), "cmdTanka0", picCmd);
    cmdTanka[1] = button(QStringLiteral("再作成"), "cmdTanka1", picCmd);
    cmdTanka[2] = button(QStringLiteral("削除"), "cmdTanka2", picCmd);
    cmdClose = button(QStringLiteral("閉じる"), "cmdClose", picCmd);
    cmdOpt0 = button(QStringLiteral("単価一括修正"), "cmdOpt0", picCmd);
    fraS = new QFrame(picCmd);
    fraS->setObjectName(QStringLiteral("fraS"));
    fraS->setFrameShape(QFrame::StyledPanel);
    auto* sideRow = new QHBoxLayout(fraS);
    sideRow->setContentsMargins(6, 0, 6, 0);
    for (int i = 0; i < 2; ++i) {
        optS[size_t(i)] = new QRadioButton(fraS);
        optS[size_t(i)]->setObjectName(QStringLiteral("optS%1").arg(i));
        sideRow->addWidget(optS[size_t(i)]);
        // A side refused keeps its own option checked: nothing more to do.
        connect(optS[size_t(i)], &QRadioButton::clicked, this, [this, i] { (void)optS_Click(i); });
    }
    cmdTanka[3] = button(QStringLiteral("費目表示"), "cmdTanka3", picCmd);
    cmdTanka[5] = button(QStringLiteral("階層表示"), "cmdTanka5", picCmd);
    lblSakuseiKubun = new QLabel(picCmd);
    lblSakuseiKubun->setObjectName(QStringLiteral("lblSakuseiKubun"));
    lblSakuseiKubun->setMinimumWidth(
        lblSakuseiKubun->fontMetrics().horizontalAdvance(QStringLiteral("直接入力明細なし")) + 4);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdFolOpen0, cmdFolOpen1, cmdTanka[0],
                                                      cmdTanka[1], cmdTanka[2], cmdClose})
        cmdRow->addWidget(w);
    cmdRow->addSpacing(16);
    for (QWidget* w :
         std::initializer_list<QWidget*>{cmdOpt0, fraS, cmdTanka[3], cmdTanka[5], lblSakuseiKubun})
        cmdRow->addWidget(w);
    cmdRow->addStretch();
    for (QPushButton* b : picCmd->findChildren<QPushButton*>())
        narrowsToCaption(b);
    root->addWidget(picCmd);
    for (QPushButton* b :
         {cmdTanka[0], cmdTanka[1], cmdTanka[2], cmdTanka[3], cmdTanka[5], cmdOpt0})
        makeUnavailable(b);
    connect(cmdFolOpen0, &QPushButton::clicked, this, [this] { tvw_->AllExpand(true); });
    connect(cmdFolOpen1, &QPushButton::clicked, this, [this] { mnuEditF_AllClose_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });

    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setChildrenCollapsible(false);
    tvwTree = new ui::KeyedTree(splitter);
    tvwTree->setObjectName(QStringLiteral("tvwTree"));
    tvwTree->setHeaderHidden(true);
    // The tree gives way to the sheet panel: a name longer than its pane
    // leaves is cut short with "…" and shown whole in a tool tip.
    tvwTree->setTextElideMode(Qt::ElideRight);
    tvwTree->header()->setSectionResizeMode(QHeaderView::Stretch);
    tvwTree->setItemDelegate(new TreeSizeDelegate(tvwTree));
    // Every node is one line with a picture of the same size: the rows are
    // measured once, not one by one at every layout.
    tvwTree->setUniformRowHeights(true);
    tvwTree->setMinimumWidth(ui::twipsToPixels(kMinPaneWidth, ui::logicalDpiX(this)));
    connect(tvwTree, &ui::KeyedTree::nodeClicked, this,
            [this](QTreeWidgetItem* node) { tvwTree_NodeClick(node); });
    connect(tvwTree, &ui::KeyedTree::popupRequested, this,
            [this](QTreeWidgetItem* node, const QPoint& at) { tvwTree_Popup(node, at); });

    auto* right = new PanelPane(ui::twipsToPixels(kMinPaneWidth, ui::logicalDpiX(this)), splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);

    // The sheet panel.
    picTankaHyo = new QFrame(right);
    picTankaHyo->setObjectName(QStringLiteral("picTankaHyo"));
    auto* panel = new QVBoxLayout(picTankaHyo);
    panel->setContentsMargins(4, 4, 4, 4);
    auto* fields = new QGridLayout();
    txtMeisyo = textBox("txtMeisyo", picTankaHyo);
    txtKikaku = textBox("txtKikaku", picTankaHyo);
    txtTani = textBox("txtTani", picTankaHyo);
    // Wide enough for the longest unit it takes, ten bytes of full-width
    // characters.
    txtTani->setMinimumWidth(txtTani->fontMetrics().horizontalAdvance(QString(5, u'Ｗ')) + 16);
    txtTani->setMaximumWidth(std::max(90, txtTani->minimumWidth()));
    cmdTani = button(QStringLiteral("選択"), "cmdTani", picTankaHyo);
    narrowsToCaption(cmdTani);
    txtSuryoDay = numberBox("txtSuryoDay", picTankaHyo, kSuryoDayChars);
    cboTekiyo = dialogparts::historyBox("cboTekiyo", picTankaHyo, kHistoryMax, kTekiyoBytes);
    txtMemo = new MemoBox(picTankaHyo);
    txtMemo->setObjectName(QStringLiteral("txtMemo"));
    txtMemo->setMaxBytes(FieldBytes::Free);
    // Three lines high; a longer memo scrolls.
    const int memoLines = txtMemo->fontMetrics().lineSpacing() * 3;
    txtMemo->setFixedHeight(memoLines + 2 * txtMemo->frameWidth() + 8);
    lblShijoTankaCodeCaption = caption(QStringLiteral("市場単価コード"), picTankaHyo);
    lblShijoTankaCode = valueLabel("lblShijoTankaCode", picTankaHyo);
    lblShijoTankaCode->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblRWari = new QLabel(picTankaHyo);
    lblRWari->setObjectName(QStringLiteral("lblRWari"));
    lblGaicyu = new QLabel(picTankaHyo);
    lblGaicyu->setObjectName(QStringLiteral("lblGaicyu"));
    lblGyosyaMei = caption(QStringLiteral("業者"), picTankaHyo);
    cboGyosyaMei = dialogparts::historyBox("cboGyosyaMei", picTankaHyo, kHistoryMax, kGyosyaBytes);
    txtSuryo = numberBox("txtSuryo", picTankaHyo, kNumberChars);
    lblTanka = valueLabel("lblTanka", picTankaHyo);
    txtTanka = numberBox("txtTanka", picTankaHyo, kNumberChars);
    lblKingaku = valueLabel("lblKingaku", picTankaHyo);
    lblKSuryoCaption = caption(QStringLiteral("基準数量"), picTankaHyo);
    txtKSuryo = numberBox("txtKSuryo", picTankaHyo, kNumberChars);
    lblKTanka = valueLabel("lblKTanka", picTankaHyo);
    lblKKingakuCaption = caption(QStringLiteral("合計金額"), picTankaHyo);
    lblKKingaku = valueLabel("lblKKingaku", picTankaHyo);

    const QStringList common = {QStringLiteral("名称"), QStringLiteral("規格"),
                                QStringLiteral("摘要"), QStringLiteral("メモ"),
                                QStringLiteral("単位"), QStringLiteral("日当り施工量")};
    for (const QString& text : common)
        commonCaptions.append(caption(text, picTankaHyo));
    auto* tani = new QHBoxLayout();
    tani->addWidget(txtTani);
    tani->addWidget(cmdTani);
    tani->addStretch();
    fields->addWidget(commonCaptions[0], 0, 0);
    fields->addWidget(txtMeisyo, 0, 1);
    fields->addWidget(commonCaptions[1], 1, 0);
    fields->addWidget(txtKikaku, 1, 1);
    fields->addWidget(commonCaptions[4], 2, 0);
    fields->addLayout(tani, 2, 1);
    fields->addWidget(commonCaptions[2], 3, 0);
    fields->addWidget(cboTekiyo, 3, 1);
    fields->addWidget(commonCaptions[3], 4, 0);
    fields->addWidget(txtMemo, 4, 1);
    auto* lblTankaCaption = caption(QStringLiteral("単価"), picTankaHyo);
    auto* tankaCell = new QHBoxLayout();
    tankaCell->setContentsMargins(0, 0, 0, 0);
    tankaCell->addWidget(lblTanka);
    tankaCell->addWidget(txtTanka);
    fields->addWidget(caption(QStringLiteral("数量"), picTankaHyo), 0, 2);
    fields->addWidget(txtSuryo, 0, 3);
    fields->addWidget(lblTankaCaption, 0, 4);
    fields->addLayout(tankaCell, 0, 5);
    fields->addWidget(caption(QStringLiteral("金額"), picTankaHyo), 0, 6);
    fields->addWidget(lblKingaku, 0, 7);
    fields->addWidget(lblKSuryoCaption, 1, 2);
    fields->addWidget(txtKSuryo, 1, 3);
    fields->addWidget(caption(QStringLiteral("単価"), picTankaHyo), 1, 4);
    fields->addWidget(lblKTanka, 1, 5);
    fields->addWidget(lblKKingakuCaption, 1, 6);
    fields->addWidget(lblKKingaku, 1, 7);
    fields->addWidget(lblShijoTankaCodeCaption, 2, 2);
    fields->addWidget(lblShijoTankaCode, 2, 3, 1, 2);
    // 日当り施工量 stands with the figures, not beside the unit: the names'
    // column then needs no more room than the unit with its button.
    fields->addWidget(commonCaptions[5], 2, 6);
    fields->addWidget(txtSuryoDay, 2, 7);
    auto* marks = new QHBoxLayout();
    marks->addWidget(lblRWari);
    marks->addWidget(lblGaicyu);
    marks->addStretch();
    fields->addLayout(marks, 3, 2, 1, 6);
    fields->addWidget(lblGyosyaMei, 4, 2);
    fields->addWidget(cboGyosyaMei, 4, 3, 1, 3);
    // Until a sheet shows, the panel is as a sheet with rows has it: the
    // fields of the other kinds take no room the tree could have.
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblShijoTankaCodeCaption, lblShijoTankaCode, txtTanka})
        w->hide();
    // Room beyond what the header needs goes to the names: the figures'
    // boxes are as wide as their largest figures already.
    fields->setColumnStretch(1, 1);
    panel->addLayout(fields);

    ssT = new Grid(picTankaHyo);
    ssT->setObjectName(QStringLiteral("ssT"));
    ssT->setMaxCols(kGridCols);
    ssT->setMaxRows(0);
    ssT->setOperationMode(Grid::OperationMode::ReadOnly);
    ssT->setDefaultRowHeightPoints(15);
    const QStringList headers = {QString(),
                                 QStringLiteral("コード"),
                                 QStringLiteral("区分"),
                                 QStringLiteral("名称"),
                                 QStringLiteral("規格"),
                                 QStringLiteral("数量"),
                                 QStringLiteral("単位"),
                                 QStringLiteral("単価"),
                                 QStringLiteral("金額"),
                                 QStringLiteral("摘要"),
                                 QStringLiteral("計算式")};
    for (int c = 1; c <= headers.size(); ++c)
        ssT->setColHeaderText(c, headers[c - 1]);
    ssT->setCellType(GridRange::column(1), GridCellType::picture());
    // 名称, 規格, 摘要 and 計算式 give way to the codes and figures.
    for (int c : {4, 5, 10, 11})
        ssT->setColKind(c, Grid::ColKind::Text);
    const QHash<QString, QIcon> images = treeImages();
    for (auto it = images.cbegin(); it != images.cend(); ++it)
        ssT->setImage(it.key(), it.value().pixmap(16, 16));
    connect(ssT, &Grid::cellRightClicked, this, [this](int kind, int, int, const QPoint& at) {
        if (kind == Grid::RightButtonUp)
            mnuEditM->popup(at);
    });
    panel->addWidget(ssT, 1);

    picGuide = new QWidget(picTankaHyo);
    picGuide->setObjectName(QStringLiteral("picGuide"));
    auto* guide = new QHBoxLayout(picGuide);
    guide->setContentsMargins(0, 0, 0, 0);
    const char* rowButtons[] = {"行追加", "行編集",   "行削除", "↑",       "↓",
                                "計算式", "単価修正", "再計算", "単価検索"};
    for (int i = 0; i < 9; ++i) {
        cmdTankaGyo[size_t(i)] =
            button(QString::fromUtf8(rowButtons[i]),
                   QStringLiteral("cmdTankaGyo%1").arg(i).toLatin1().constData(), picGuide);
        guide->addWidget(cmdTankaGyo[size_t(i)]);
        makeUnavailable(cmdTankaGyo[size_t(i)]);
    }
    cmdTankaGyo[5]->hide();
    guide->addStretch();
    panel->addWidget(picGuide);
    rightLayout->addWidget(picTankaHyo);

    buildFolderPanel(right);
    rightLayout->addWidget(picFol);
    right->setPanels({picTankaHyo, picFol});
    picTankaHyo->hide();
    picFol->hide();

    splitter->addWidget(tvwTree);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    root->addWidget(splitter, 1);

    // Byte limits of the panel's text boxes.
    const std::array<std::pair<QLineEdit*, int>, 7> limits = {{{txtMeisyo, 50},
                                                               {txtKikaku, 50},
                                                               {txtTani, 10},
                                                               {txtSuryoDay, kSuryoDayChars},
                                                               {txtSuryo, kNumberChars},
                                                               {txtKSuryo, kNumberChars},
                                                               {txtTanka, kNumberChars}}};
    for (size_t i = 0; i < limits.size(); ++i) {
        texts_[i] = new CCText(this);
        texts_[i]->Hook(limits[i].first);
        texts_[i]->MaxLength(limits[i].second);
        texts_[i]->SelectText(true);
    }
    // What the user types into the panel is a change worth saving.
    for (QLineEdit* box :
         {txtMeisyo, txtKikaku, txtTani, txtSuryoDay, txtSuryo, txtKSuryo, txtTanka})
        connect(box, &QLineEdit::textEdited, this, [this] {
            if (!flgDisp)
                state_.flgDataChanged = true;
        });
    connect(txtMemo, &QPlainTextEdit::textChanged, this, [this] {
        if (!flgDisp)
            state_.flgDataChanged = true;
    });
    for (QComboBox* combo : {cboTekiyo, cboGyosyaMei})
        connect(combo, &QComboBox::currentTextChanged, this, [this] {
            if (!flgDisp && isLoaded())
                state_.flgDataChanged = true;
        });

    if (windows_.has(SekkeiWindows::Id::frmVrkTaniSel)) {
        connect(cmdTani, &QPushButton::clicked, this, [this] {
            SekkeiWindows::Call call;
            call.text = txtTani->text();
            if (windows_.open(SekkeiWindows::Id::frmVrkTaniSel, this, call) == 1 &&
                call.text != txtTani->text()) {
                txtTani->setText(call.text);
                state_.flgDataChanged = true;
            }
        });
    } else {
        makeUnavailable(cmdTani);
    }
}

// ---------------------------------------------------------------- load

void frmVrkSekkeiMain::formLoad()
{
    const bool variant = VrkDec::gVariantMode == 1;
    mnuEditT_Gaicyu->setVisible(!variant);
    for (QLabel* label : overheadCaptions)
        label->setVisible(!variant);
    for (QLabel* label : {lblKingakuKyotu, lblKingakuGenba, lblKingakuIppan})
        label->setVisible(!variant);
    lblGyosyaMei->setVisible(variant);
    cboGyosyaMei->setVisible(variant);
    if (variant)
        VrkSekkeiCom::TransferHistoryList(1, VrkDec::gGyosyaTbl, *cboGyosyaMei, kHistoryMax);

    SpreadCodeDisp = 1;
    QList<double> widths(11, 0.0);
    VrkIniFileIO::SpreadColWidths(VrkIniFileIO::ModeRead, widths, 11);
    // Only the widths the user set were stored (the others 0): a text takes
    // its width back, every other column its default, which the grid widens
    // to what the sheets hold.
    ui::restoreColWidths(*ssT, 1, widths, {DefaultColWidths.begin(), DefaultColWidths.end()});
    for (int c = 1; c <= 11; ++c)
        ColWidths[size_t(c - 1)] = ssT->colWidth(c);
    qint32 codeDisp = 0;
    VrkIniFileIO::MainSpreadCodeDisp(VrkIniFileIO::ModeRead, codeDisp, 11);
    applyCodeDisp(codeDisp);

    readLayout();

    {
        const QSignalBlocker quiet(cboTekiyo);
        VrkSekkeiCom::TransferHistoryList(1, VrkDec::gTekiyoTbl, *cboTekiyo, kHistoryMax);
    }
    sideCaptions();

    tvw_->Hook(tvwTree, treeImages(), &state_.sekkei, 1);
    fillDocument();

    qint32 tankaSet = 0;
    VrkIniFileIO::TankaSetMode(VrkIniFileIO::ModeRead, tankaSet);
    state_.TankaSetteihouhou = tankaSet == 1 ? 1 : 0;
    mnuOptTankaSet[size_t(state_.TankaSetteihouhou)]->setChecked(true);

    optS[0]->setChecked(true);
    // The stored 設計対象 goes through its menu command (which marks the
    // document changed; the flags are cleared below).
    mnuOptTaisyo_Click(state_.sekkei.sekkeitaisyo == 1 ? 1 : 0);

    setupFieldEditing();
    flgSideStore = true;
    state_.setCurrentTankaFolders();
    SekkeiWindows::Call reload;
    windows_.open(SekkeiWindows::Id::LoadKosyuSonryo, this, reload);

    state_.flgDataChanged = false;
    state_.flgGouDone = true;
    flgDisp = false;
    for (int c = 12; c <= kGridCols; ++c)
        ssT->setColHidden(c, true);
    tvw_->AllExpand(true);
    // A figure stored as no box would take it is named as soon as the
    // window shows, as every later use of it names it.
    QTimer::singleShot(0, this, [this] { nameStoredFault(); });
}

void frmVrkSekkeiMain::nameStoredFault()
{
    if (!isVisible())
        return;
    QList<int> path;
    int side = 0;
    sheetfields::StoredFault fault;
    // The side a figure is shown on to be mended: the side shown, or 変更
    // wherever the document shows both sides.
    const auto mendedOn = [this](int of) {
        return of == state_.sekkei.Sekkeikubun || (of == 1 && state_.sekkei.sekkeitaisyo == 1);
    };
    // The first sheet, in the tree's order, with a figure its calculation
    // cannot read; its 変更 side counts once it is kept apart from 当初.
    const std::function<bool(const QList<CVrkFol>&)> walk = [&](const QList<CVrkFol>& folders) {
        for (qsizetype f = 0; f < folders.size(); ++f) {
            path.append(int(f + 1));
            if (walk(folders[f].fol))
                return true;
            for (qsizetype t = 0; t < folders[f].tanka.size(); ++t) {
                const CVrkTanka& sheet = folders[f].tanka[t];
                for (side = 0; side < (sheet.flgHenko ? 2 : 1); ++side) {
                    // A box of the side it is mended on names it as at
                    // every later use; a figure of a side never shown
                    // carries its side, as the save's recalculation names
                    // it.
                    const auto naming = mendedOn(side) ? sheetfields::Naming::BoxAsShown
                                                       : sheetfields::Naming::WithSide;
                    fault = sheetfields::storedFault(sheet, side, state_.TankaSetteihouhou == 1,
                                                     naming);
                    if (fault.isFault()) {
                        path.append(int(t + 1));
                        return true;
                    }
                }
            }
            path.removeLast();
        }
        return false;
    };
    if (!walk(state_.sekkei.fol))
        return;
    MsgBox(fault.message, vbCritical, windowTitle());
    // The sheet is shown to be mended, the figure in view where the panel
    // shows it.
    QTreeWidgetItem* node = nullptr;
    if (!tvw_->GetNode_byIndex(CVRKTvw::GC_TREE_TANKA, path, int(path.size()), node) || !node)
        return;
    tvw_->SelectNode(node);
    if (CurNode != node || !mendedOn(side))
        return;
    if (side != state_.sekkei.Sekkeikubun) {
        optS[size_t(side)]->setChecked(true);
        if (!optS_Click(side))
            return;
    }
    using Field = sheetfields::StoredFault::Field;
    QLineEdit* box = fault.field == Field::Suryo    ? txtSuryo
                     : fault.field == Field::Ksuryo ? txtKSuryo
                     : fault.field == Field::Tanka  ? txtTanka
                                                    : nullptr;
    // The message box took the keyboard, and the window, active again, gives
    // it to the control it picks: it comes back to the figure named, as
    // after every refusal. No click left a box here.
    if (box) {
        ui::giveKeyboardBack(box, false);
    } else if (fault.row >= 1 && fault.row <= ssT->maxRows()) {
        ssT->setActiveCell(fault.field == Field::RowSuryo ? 6 : 8, fault.row);
        ui::giveKeyboardBack(ssT, false);
    }
}

void frmVrkSekkeiMain::fillDocument()
{
    tvw_->DispSekkeisyoTree();
    CurNode = nullptr;
    state_.CurNodeType = 0;
    state_.CurFolIdx.clear();
    state_.CurLevel = 0;
    DispNodeState();
}

void frmVrkSekkeiMain::sideCaptions()
{
    const QString gen = VrkSekkeiCom::SekkeiKubunName(0);
    const QString hen = VrkSekkeiCom::SekkeiKubunName(1);
    mnuOptTaisyo[0]->setText(gen + QStringLiteral("のみ(&G)"));
    mnuOptTaisyo[1]->setText(gen + u'／' + hen + QStringLiteral("(&H)"));
    optS[0]->setText(gen);
    optS[1]->setText(hen);
    // The side names are never cut short by a narrow command strip.
    fraS->setMinimumWidth(fraS->sizeHint().width());
}

void frmVrkSekkeiMain::refreshTaisyo()
{
    mnuOptTaisyo[state_.sekkei.sekkeitaisyo == 1 ? 1 : 0]->setChecked(true);
}

void frmVrkSekkeiMain::applyCodeDisp(int disp)
{
    if (SpreadCodeDisp == 1) {
        // Hidden columns keep the width they were last shown with.
        ColWidths[1] = ssT->colWidth(2);
        ColWidths[2] = ssT->colWidth(3);
    }
    SpreadCodeDisp = disp == 1 ? 1 : 0;
    ssT->setColHidden(2, SpreadCodeDisp != 1);
    ssT->setColHidden(3, SpreadCodeDisp != 1);
    if (SpreadCodeDisp == 1) {
        ssT->setColWidth(2, ColWidths[1]);
        ssT->setColWidth(3, ColWidths[2]);
    }
    mnuOptCodeDisp[SpreadCodeDisp == 1 ? 0 : 1]->setChecked(true);
}

void frmVrkSekkeiMain::readLayout()
{
    VrkIniFileIO::WindowRect rect;
    VrkIniFileIO::WindowSize(VrkIniFileIO::ModeRead, rect, 11);
    if (rect.Height != 0) {
        ui::restoreWindowRectTwips(this, QRect(rect.Left, rect.Top, rect.Width, rect.Height));
        if (rect.WindowState == 2)
            setWindowState(Qt::WindowMaximized);
        else if (rect.WindowState == 1)
            setWindowState(Qt::WindowMinimized);
    } else {
        ui::centreOnScreen(this);
    }
    double treeWidth = 0;
    VrkIniFileIO::MainTreeWidth(VrkIniFileIO::ModeRead, treeWidth, 11);
    const bool storedTree = treeWidth > 0;
    if (treeWidth <= 0)
        treeWidth = kDefaultTreeWidth;
    const qreal dpi = ui::logicalDpiX(this);
    const int tree = ui::twipsToPixels(int(treeWidth), dpi);
    // A stored width is the one the user dragged the tree to; without one
    // the tree widens to its names as it shows them.
    tvwTree->setUserPaneWidth(storedTree);
    const int total = std::max(splitter->width(), width());
    splitter->setSizes({tree, std::max(total - tree, 1)});
}

void frmVrkSekkeiMain::writeLayout()
{
    // A box without entries has nothing to add to its file.
    QString description;
    if (VrkSekkeiCom::TransferHistoryList(2, VrkDec::gTekiyoTbl, *cboTekiyo, kHistoryMax))
        (void)VrkTblFileIO::TblListIO(4, 4, VrkDec::gTekiyoTbl, description);
    if (VrkDec::gVariantMode == 1 &&
        VrkSekkeiCom::TransferHistoryList(2, VrkDec::gGyosyaTbl, *cboGyosyaMei, kHistoryMax))
        (void)VrkTblFileIO::TblListIO(4, 8, VrkDec::gGyosyaTbl, description);
    qint32 mode = state_.sekkei.RecalcGetMode;
    VrkIniFileIO::RecalcImportMode(VrkIniFileIO::ModeWrite, mode);
    qint32 tankaSet = state_.TankaSetteihouhou;
    VrkIniFileIO::TankaSetMode(VrkIniFileIO::ModeWrite, tankaSet);

    VrkIniFileIO::WindowRect rect;
    rect.WindowState = ui::windowStateCode(this);
    const QRect twips = ui::normalWindowRectTwips(this);
    rect.Left = twips.left();
    rect.Top = twips.top();
    rect.Width = twips.width();
    rect.Height = twips.height();
    VrkIniFileIO::WindowSize(VrkIniFileIO::ModeWrite, rect, 11);

    // Only the widths the user set are remembered, the code columns' while
    // hidden too; a column the program sized is stored as 0 and fitted to
    // the sheets again at the next opening.
    QList<double> widths = ui::storedColWidths(*ssT, 1, 11);
    VrkIniFileIO::SpreadColWidths(VrkIniFileIO::ModeWrite, widths, 11);

    double treeWidth = tvwTree->hasUserPaneWidth()
                           ? ui::pixelsToTwips(tvwTree->width(), ui::logicalDpiX(this))
                           : 0;
    VrkIniFileIO::MainTreeWidth(VrkIniFileIO::ModeWrite, treeWidth, 11);
    qint32 codeDisp = SpreadCodeDisp;
    VrkIniFileIO::MainSpreadCodeDisp(VrkIniFileIO::ModeWrite, codeDisp, 11);
}

// ---------------------------------------------------------------- tree

void frmVrkSekkeiMain::tvwTree_NodeClick(QTreeWidgetItem* node)
{
    if (CurNode && state_.CurNodeType == CVRKTvw::GC_TREE_TANKA && !takePanelFigures()) {
        // The sheet shown stays selected until its boxes hold what they may.
        tvw_->SelNode(CurNode);
        const QSignalBlocker quiet(tvwTree);
        tvwTree->setCurrentItem(CurNode);
        return;
    }
    tvw_->SelNode(node);
    if (CurNode && state_.CurNodeType == CVRKTvw::GC_TREE_TANKA) {
        if (CVrkTanka* sheet = state_.CurTanka()) {
            GetTankaFromScreen(*ssT, *sheet, state_.sekkei.Sekkeikubun);
            if (tvwTree->node(ui::KeyedTree::key(CurNode)) == CurNode)
                CurNode->setText(0, tvw_->sheetText(*sheet));
        }
    }
    CurNode = tvw_->SelNode();
    state_.CurNodeType = 0;
    state_.CurFolIdx.clear();
    state_.CurLevel = 0;
    if (CurNode)
        tvw_->GetFolIndex(CurNode, state_.CurNodeType, state_.CurFolIdx, state_.CurLevel);
    DispNodeState();
    const int side = state_.sekkei.Sekkeikubun;
    if (const CVrkTanka* sheet = state_.CurTanka()) {
        DispTanka(*ssT, *sheet, side);
        SetSideEnabled(side);
        giveNamesTheirRoom();
    } else if (const CVrkFol* folder = state_.CurFol()) {
        DispFol(*ssF, *folder, side);
    }
}

void frmVrkSekkeiMain::giveNamesTheirRoom()
{
    // A width the user dragged the tree to is kept.
    if (tvwTree->hasUserPaneWidth() || splitter->count() != 2)
        return;
    QWidget* pane = splitter->widget(1);
    // The tree keeps the width it has by default, so that it still shows
    // where each sheet stands and how its names begin.
    const int treeKeeps = std::max(tvwTree->minimumWidth(),
                                   ui::twipsToPixels(kDefaultTreeWidth, ui::logicalDpiX(this)));
    // The room beyond the header's least goes to the names' column, but the
    // other columns may take some of it first: the boxes are measured as
    // laid out, until they show whole or the tree has given what it can.
    for (int pass = 0; pass < 3; ++pass) {
        pane->layout()->activate();
        picTankaHyo->layout()->activate();
        int shortBy = 0;
        for (const QLineEdit* box : {txtMeisyo, txtKikaku}) {
            // The text, the box's frame and margins (what its size hint adds
            // to its seventeen characters) and the caret.
            const QFontMetrics metrics = box->fontMetrics();
            const int x = metrics.horizontalAdvance(u'x');
            const int needs =
                metrics.horizontalAdvance(box->text()) + box->sizeHint().width() - 16 * x;
            shortBy = std::max(shortBy, needs - box->width());
        }
        QList<int> sizes = splitter->sizes();
        const int give = std::min(shortBy, sizes[0] - treeKeeps);
        if (give <= 0)
            return;
        sizes[0] -= give;
        sizes[1] += give;
        splitter->setSizes(sizes);
    }
}

void frmVrkSekkeiMain::tvwTree_Popup(QTreeWidgetItem* node, const QPoint& at)
{
    if (!node || node != CurNode)
        return;
    if (state_.CurNodeType == CVRKTvw::GC_TREE_FOL)
        mnuEditF->popup(at);
    else if (state_.CurNodeType == CVRKTvw::GC_TREE_TANKA)
        mnuEditT->popup(at);
}

void frmVrkSekkeiMain::DispNodeState()
{
    SearchPos_ = 0;
    enableCmd(mnuFilePrint, false);
    lblSakuseiKubun->clear();
    mnuEditF->menuAction()->setEnabled(false);
    for (QAction* a : mnuEditF->actions())
        if (!a->isSeparator())
            enableCmd(a, false);
    enableButton(cmdFolOpen0, false);
    enableButton(cmdFolOpen1, false);
    enableButton(cmdTanka[0], false);
    mnuEditT->menuAction()->setEnabled(false);
    for (QAction* a : mnuEditT->actions())
        if (!a->isSeparator())
            enableCmd(a, false);
    for (size_t i : {size_t(1), size_t(2), size_t(3), size_t(5)})
        enableButton(cmdTanka[i], false);
    fraS->hide();

    const auto folderMenuBase = [this] {
        mnuEditF->menuAction()->setEnabled(true);
        enableCmd(mnuEditF_AllOpen, true);
        enableButton(cmdFolOpen0, true);
        enableCmd(mnuEditF_AllClose, true);
        enableButton(cmdFolOpen1, true);
        enableCmd(mnuEditF_KjKbn, true);
    };

    switch (state_.CurNodeType) {
    case 0:
        picFol->hide();
        picTankaHyo->hide();
        folderMenuBase();
        return;
    case CVRKTvw::GC_TREE_FOL: {
        folderMenuBase();
        enableCmd(mnuEditF_Open, true);
        if (const CVrkFol* folder = state_.CurFol()) {
            if (folder->folflg == 1) {
                enableCmd(mnuEditF_Kosyu, true);
                mnuEditF_Kosyu->setText(state_.CurLevel == 2 ? QStringLiteral("下位種別設定(&U)")
                                                             : QStringLiteral("下位工種設定(&U)"));
            }
            if (folder->editflg == 1) {
                for (QAction* a : {mnuEditF_Rename, mnuEditF_Delete, mnuEditF_Prior, mnuEditF_Next})
                    enableCmd(a, true);
            }
            if (folder->tankaflg == 1) {
                enableCmd(mnuEditT_New, true);
                enableButton(cmdTanka[0], true);
            }
        }
        picTankaHyo->hide();
        picFol->show();
        break;
    }
    case CVRKTvw::GC_TREE_TANKA:
        enableCmd(mnuFilePrint, true);
        mnuEditT->menuAction()->setEnabled(true);
        for (QAction* a :
             {mnuEditT_ReNew, mnuEditT_ReNewJoken, mnuEditT_Copy, mnuEditT_Delete, mnuEditT_RWari,
              mnuEditT_Gaicyu, mnuEditT_Himoku, mnuEditT_Kaiso, mnuEditT_Prior, mnuEditT_Next})
            enableCmd(a, true);
        for (size_t i : {size_t(1), size_t(2), size_t(3), size_t(5)})
            enableButton(cmdTanka[i], true);
        picFol->hide();
        picTankaHyo->show();
        break;
    default:
        picFol->hide();
        picTankaHyo->hide();
        return;
    }
    fraS->setVisible(state_.sekkei.sekkeitaisyo == 1);
}

void frmVrkSekkeiMain::mnuEditF_Open_Click()
{
    if (CurNode && state_.CurNodeType == CVRKTvw::GC_TREE_FOL)
        tvw_->ExpandNode(CurNode, true);
}

// ---------------------------------------------------------------- sheet panel

void frmVrkSekkeiMain::DispTanka(Grid& grid, const CVrkTanka& sheet, int side)
{
    // Shown again after a command: the sums beside it may have changed.
    amountCheck_.reset();
    flgDisp = true;
    DispSakuseiKubun(sheet.sakuseikubun);
    txtMeisyo->setText(sheet.meisyo);
    txtKikaku->setText(sheet.Kikaku);
    // A name longer than its box shows how it begins.
    txtMeisyo->setCursorPosition(0);
    txtKikaku->setCursorPosition(0);
    txtTani->setText(sheet.Tani);
    txtSuryoDay->setText(fixed3(sheet.SuryoDay));
    cboTekiyo->setEditText(sheet.Tekiyo);
    txtMemo->setText(sheet.memo);
    lblShijoTankaCode->setText(sheet.ShijoTankaCode);

    const CVrkTankaS& s = side == 1 ? sheet.Hen : sheet.Gen;
    lblRWari->setText(VrkSekkeiCom::RWariCaption(s.RWari, QString::number(s.RWariHyo)));
    lblGaicyu->setText(VrkSekkeiCom::GaicyuCaption(s.Gaicyu));
    if (VrkDec::gVariantMode == 1)
        cboGyosyaMei->setEditText(s.Gyosyamei);
    // A market price and a sheet without rows hide it and keep what they
    // hold.
    const bool rows = sheet.sakuseikubun != 4 && sheet.sakuseikubun != 5;
    txtKSuryo->setText(rows ? sheetfields::shownBaseQuantity(s.Ksuryo) : fixed3(s.Ksuryo));
    lblKTanka->setText(numText(s.Ktanka));
    lblKKingaku->setText(numText(s.Kkingaku));
    txtSuryo->setText(fixed3(s.Suryo));
    lblTanka->setText(numText(s.tanka));
    txtTanka->setText(lblTanka->text());
    lblKingaku->setText(numText(s.kingaku));

    {
        Grid::RedrawSuspender redraw(grid);
        Grid::LoadingGuard loading(grid);
        grid.setMaxRows(0);
        grid.setMaxRows(int(s.gyo.size()));
        for (int r = 0; r < s.gyo.size(); ++r)
            DispTankaGyo(grid, r + 1, s.gyo[r]);
        if (grid.maxRows() > 1)
            grid.setActiveCell(1, 1);
    }
    settleFigures();
    flgDisp = false;
}

void frmVrkSekkeiMain::DispTankaGyo(Grid& grid, int gridRow, const CVrkTankaGyo& row)
{
    grid.setRowHeightPoints(gridRow, 15);
    grid.setText(1, gridRow, rowPicture(row.gyotype));
    grid.setText(2, gridRow, row.Code);
    grid.setText(3, gridRow, row.Kubun);
    grid.setText(4, gridRow, row.meisyo);
    grid.setText(5, gridRow, row.Kikaku);
    grid.setText(6, gridRow, fixed3(row.Suryo));
    grid.setText(7, gridRow, row.Tani);
    grid.setText(8, gridRow, numText(row.tanka));
    grid.setText(9, gridRow, numText(row.kingaku));
    grid.setText(10, gridRow, row.Tekiyo);
    grid.setText(11, gridRow, row.siki);
    grid.setText(12, gridRow, QString::number(row.gyotype));
    grid.setText(13, gridRow, row.memo);
    grid.setText(14, gridRow, row.saibetu);
    grid.setText(15, gridRow, row.Ksuryo);
    grid.setText(16, gridRow, row.HimokuCode);
    for (int i = 0; i < 5; ++i)
        grid.setText(17 + i, gridRow, row.Himokus[size_t(i)].Gaku);
}

bool frmVrkSekkeiMain::GetGyoFromGrid(const Grid& grid, int gridRow, CVrkTankaGyo& row)
{
    const QString kind = grid.text(12, gridRow);
    if (kind.isEmpty())
        return false;
    row = CVrkTankaGyo();
    row.gyotype = kind.toInt();
    row.Code = grid.text(2, gridRow);
    row.Kubun = grid.text(3, gridRow);
    row.meisyo = grid.text(4, gridRow);
    row.Kikaku = grid.text(5, gridRow);
    row.Tani = grid.text(7, gridRow);
    row.Suryo = grid.text(6, gridRow).trimmed();
    row.tanka = grid.text(8, gridRow);
    row.kingaku = grid.text(9, gridRow);
    row.Tekiyo = grid.text(10, gridRow);
    row.siki = grid.text(11, gridRow);
    row.memo = grid.text(13, gridRow);
    row.saibetu = grid.text(14, gridRow);
    row.Ksuryo = grid.text(15, gridRow);
    row.HimokuCode = grid.text(16, gridRow);
    for (int i = 0; i < 5; ++i)
        row.Himokus[size_t(i)].Gaku = grid.text(17 + i, gridRow);
    return true;
}

void frmVrkSekkeiMain::GetTankaFromScreen(Grid& grid, CVrkTanka& sheet, int side)
{
    sheet.meisyo = txtMeisyo->text();
    sheet.Kikaku = txtKikaku->text();
    sheet.Tekiyo = cboTekiyo->currentText();
    sheet.memo = txtMemo->text();
    sheet.Tani = txtTani->text();
    sheet.SuryoDay = txtSuryoDay->text();

    CVrkTankaS& s = side == 1 ? sheet.Hen : sheet.Gen;
    if (VrkDec::gVariantMode == 1)
        s.Gyosyamei = cboGyosyaMei->currentText();
    s.Suryo = txtSuryo->text();
    // Sheets without rows take their price from the entry box.
    s.tanka = txtTanka->isVisibleTo(picTankaHyo) ? txtTanka->text() : lblTanka->text();
    s.kingaku = lblKingaku->text();
    s.Ksuryo = txtKSuryo->text();
    s.Ktanka = lblKTanka->text();
    s.Kkingaku = lblKKingaku->text();

    QList<CVrkTankaGyo> rows;
    for (int r = 1; r <= grid.maxRows(); ++r) {
        CVrkTankaGyo row;
        if (GetGyoFromGrid(grid, r, row))
            rows.append(std::move(row));
    }
    s.gyo = std::move(rows);
}

void frmVrkSekkeiMain::DispSakuseiKubun(int sakuseikubun)
{
    static const QStringList names = {QStringLiteral("条件単価"), QStringLiteral("施工単価"),
                                      QStringLiteral("直接入力"), QStringLiteral("市場単価"),
                                      QStringLiteral("直接入力明細なし")};
    lblSakuseiKubun->setText(sakuseikubun >= 1 && sakuseikubun <= 5 ? names[sakuseikubun - 1]
                                                                    : QString());
    if (sakuseikubun < 1 || sakuseikubun > 5)
        return;
    const bool rows = sakuseikubun <= 3;
    const bool market = sakuseikubun == 4;
    lblShijoTankaCodeCaption->setVisible(market);
    lblShijoTankaCode->setVisible(market);
    lblTanka->setVisible(rows);
    txtTanka->setVisible(!rows);
    for (QWidget* w : std::initializer_list<QWidget*>{lblKSuryoCaption, txtKSuryo,
                                                      lblKKingakuCaption, lblKKingaku})
        w->setVisible(rows);
    ssT->setVisible(rows);
    for (size_t i : {0, 1, 2, 3, 4, 6, 7, 8})
        cmdTankaGyo[i]->setVisible(rows);
    enableCmd(mnuEditT_RWari, rows);
    enableCmd(mnuEditT_Kaiso, rows);
    enableButton(cmdTanka[5], rows);
}

void frmVrkSekkeiMain::SetSideEnabled(int side)
{
    const bool on = side == 0;
    for (QLabel* label : commonCaptions)
        label->setEnabled(on);
    for (QWidget* w : std::initializer_list<QWidget*>{txtMeisyo, txtKikaku, cboTekiyo, txtMemo,
                                                      txtTani, txtSuryoDay})
        w->setEnabled(on);
    enableButton(cmdTani, on);
    if (on)
        txtMeisyo->setFocus();
    else
        txtSuryo->setFocus();
}

bool frmVrkSekkeiMain::optS_Click(int side)
{
    switch (state_.CurNodeType) {
    case 0:
        return true;
    case CVRKTvw::GC_TREE_TANKA: {
        CVrkTanka* sheet = state_.CurTanka();
        if (flgSideStore && sheet) {
            if (!storeShownSheet()) {
                // The side shown stays until the panel can be stored.
                optS[size_t(state_.sekkei.Sekkeikubun)]->setChecked(true);
                return false;
            }
            state_.switchSide(side);
            DispTanka(*ssT, *sheet, side);
        } else {
            state_.switchSide(side);
        }
        SetSideEnabled(side);
        return true;
    }
    case CVRKTvw::GC_TREE_FOL:
        state_.switchSide(side);
        if (const CVrkFol* folder = state_.CurFol())
            DispFol(*ssF, *folder, side);
        return true;
    default:
        state_.sekkei.Sekkeikubun = side;
        return true;
    }
}

// ---------------------------------------------------------------- file menu

void frmVrkSekkeiMain::SetCmdEnabled(bool on)
{
    tvwTree->setEnabled(on);
    picCmd->setEnabled(on);
}

int frmVrkSekkeiMain::SaveSekkeisyo()
{
    // Only a sheet's panel is stored: a refusal of an earlier store says
    // nothing of this save.
    panelRefused_ = false;
    // The cell the keyboard was in, to be in again when the sheet is shown
    // anew below.
    const int col = ssT->activeCol();
    const int row = ssT->activeRow();
    int status = 0;
    {
        ui::BusyScope busy({tvwTree, picCmd, ssT, ssF});
        status = state_.SaveSekkeisyo();
    }
    // A box the save refused keeps what the user typed, to be put right.
    if (panelRefused_)
        return status;
    // The save recalculated the document, or one that stopped short gave it
    // back as it was shown: the panel shows it as it now is, so that the
    // next store does not put other amounts back.
    if (const CVrkTanka* sheet = state_.CurTanka()) {
        DispTanka(*ssT, *sheet, state_.sekkei.Sekkeikubun);
        if (row >= 1 && row <= ssT->maxRows() && col >= 1)
            ssT->setActiveCell(col, row);
    }
    refreshTaisyo();
    if (state_.CurNodeType != 0)
        fraS->setVisible(state_.sekkei.sekkeitaisyo == 1);
    return status;
}

void frmVrkSekkeiMain::mnuFileSave_Click()
{
    if (SaveSekkeisyo() != 0)
        return;
    state_.flgDataChanged = false;
    state_.RetStatus = 6;
    MsgBox(QStringLiteral("処理が終了しました"), vbInformation, QStringLiteral("保存"));
}

void frmVrkSekkeiMain::mnuFilePrint_Click()
{
    CVrkTanka* sheet = state_.CurTanka();
    if (sheet)
        sheet = prepareSheetView(QStringLiteral("単価表印刷"));
    if (!sheet)
        return;
    DispTanka(*ssT, *sheet, state_.sekkei.Sekkeikubun);
    SetCmdEnabled(false);
    SekkeiWindows::Call call;
    call.sekkei = &state_.sekkei;
    call.tanka = sheet;
    call.kind = 1;
    call.dataKey = TvwKey::sheetKey(state_.CurFolIdx, state_.CurLevel);
    windows_.open(SekkeiWindows::Id::frmVrkPrtTankahyo, this, call);
    SetCmdEnabled(true);
}

void frmVrkSekkeiMain::mnuFilePrinter_Click()
{
    SetCmdEnabled(false);
    SekkeiWindows::Call call;
    windows_.open(SekkeiWindows::Id::ShowPrinterSetup, this, call);
    SetCmdEnabled(true);
}

bool frmVrkSekkeiMain::event(QEvent* event)
{
    const bool handled = FormDialog::event(event);
    // The window is never narrower than its command strip and its panes
    // need, the sheet panel's header as wide as it is for the sheet shown: a
    // window narrowed below that would draw captions over boxes.
    if (event->type() == QEvent::LayoutRequest && layout()) {
        const QSize least = ui::twipsToPixels(QSize(kLeastWidth, kLeastHeight), this)
                                .expandedTo(layout()->totalMinimumSize());
        if (least != minimumSize())
            setMinimumSize(least);
    }
    return handled;
}

bool frmVrkSekkeiMain::queryUnload()
{
    // A word still being typed is stored as leaving its box stores it.
    cboTekiyo->takeTypedWord();
    cboGyosyaMei->takeTypedWord();
    if (state_.flgDataChanged) {
        const int answer = MsgBox(QStringLiteral("データをファイルに保存しますか"),
                                  vbQuestion | vbYesNoCancel, windowTitle());
        QApplication::processEvents();
        if (answer == vbCancel)
            return false;
        if (answer == vbYes) {
            const int status = SaveSekkeisyo();
            // A save that failed part way may have written the title and the
            // job list; one whose panel was refused, or whose changed figures
            // the user declined, wrote nothing.
            if (!panelRefused_ && status != SekkeiMainController::Declined)
                state_.RetStatus = 6;
            if (status != 0)
                return false;
        }
    }
    writeLayout();
    return true;
}
