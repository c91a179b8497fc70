/*
 * Shows one design side's overhead amounts in a grid and keeps changes in one in-memory set until
 * the window closes. prepare must run before exec: it reads the set and, while the 当初 total is
 * zero, sends the user through the input window first. Both child windows receive that same set,
 * and edited turns their answer into a redraw or a close. The grid also feeds the record: takeBack
 * parses its text before a side switch and before saving. One flag marks unsaved figures, the
 * other a reverse computation already saved; together they decide the closing question and the
 * status returned.
 */
#include "design/ui/keihi/frmVrkKeihiKeisan0.h"

#include "design/ui/keihi/VrkKeihiSave.h"
#include "design/ui/keihi/frmVrkKeihiKeisan1.h"
#include "job/core/CVrkKojiTitle.h"
#include "overhead/core/CVrkKeihiRec.h"
#include "overhead/core/KeihiKingaku.h"
#include "overhead/ui/frmVrkKeihiKeisan2.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridWidth.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/VbFormat.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using vb::Currency;

const QString Caption = QStringLiteral("経費計算結果表示");
constexpr int Rows = 16;
constexpr int AmountCol = 4;
// One-based, like the grid's rows, so it stands for Lines[3]. showSide blanks this row and
// takeBack clears its field by number; moving ImageRitu in the table means changing this too.
constexpr int ImageRow = 4;

struct Line
{
    // 1 marks a main item, bold and spanning two columns; 2 marks one of its parts.
    int captionCol;
    const char16_t* caption;
    // showSide reads and takeBack writes through this same pointer, so a row cannot be shown from
    // one field and stored into another.
    Currency CVrkKeihiRec::*field;
};

const Line Lines[Rows] = {
    {1, u"直接工事費", &CVrkKeihiRec::Cyokko},
    {1, u"共通仮設費", &CVrkKeihiRec::Kyotu},
    {2, u"共通仮設費積上分", &CVrkKeihiRec::KyotuTumi},
    {2, u"ｲﾒｰｼﾞｱｯﾌﾟ経費率分", &CVrkKeihiRec::ImageRitu},
    {2, u"共通仮設費率分", &CVrkKeihiRec::KyotuRitu},
    {1, u"純工事費", &CVrkKeihiRec::JunKojihi},
    {1, u"現場管理費", &CVrkKeihiRec::Genba},
    {2, u"現場管理費積上分", &CVrkKeihiRec::GenbaTumi},
    {2, u"現場管理費率分", &CVrkKeihiRec::GenbaRitu},
    {1, u"工事原価", &CVrkKeihiRec::KOJIGENKA},
    {1, u"一般管理費", &CVrkKeihiRec::Ippan},
    {2, u"一般管理費積上分", &CVrkKeihiRec::IppanTumi},
    {2, u"一般管理費率分", &CVrkKeihiRec::IppanRitu},
    {1, u"工事価格", &CVrkKeihiRec::kojikakaku},
    {1, u"消費税等相当額", &CVrkKeihiRec::Zei},
    {1, u"工事費計", &CVrkKeihiRec::KojihiKei},
};

// The agriculture rules leave the image-up amount out of 共通仮設費, yet a
// record they computed may still hold the amount an earlier computation by the
// land rules gave it, for a job's rule family can change. An amount the total
// does not count is none: shown it would not add up, stored it would come
// back the day the job returns to the land rules.
void dropUncountedImageUp(CVrkKeihiRec& rec)
{
    // Example: with 積上分 100, 率分 200 and an image-up amount of 50, a 共通仮設費 of 300 does not count
    // the 50 and it is cleared; a total of 350 counts it and it stays. If the sum cannot be
    // formed, the amount is left alone.
    const vb::Result<Currency> without = vb::Result<Currency>(rec.KyotuTumi) + rec.KyotuRitu;
    if (!rec.ImageRitu.isZero() && without && without.value() == rec.Kyotu)
        rec.ImageRitu = {};
}

QPushButton* makeButton(QWidget* parent, const QString& caption, const char* name)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

frmVrkKeihiKeisan0::frmVrkKeihiKeisan0(KeihiFamily family, const QString& kojiFol,
                                       const QString& hozonmei, QWidget* parent)
    : FormDialog(parent), inputWindow(&frmVrkKeihiKeisan1::FormShow),
      correctionWindow([](QWidget* parent, KeihiFamily family, CVrkKeihi& keihi, int side) {
          // The correction window answers only yes or no, so this opener never reports
          // SavedByReverse.
          return frmVrkKeihiKeisan2::FormShow(parent, family, keihi, side)
                     ? KeihiInputResult::Adopted
                     : KeihiInputResult::Cancelled;
      }),
      traits_(KeihiFamilyTraits::of(family)), kojiFol_(kojiFol), hozonmei_(hozonmei)
{
    setObjectName(traits_.isLand() ? QStringLiteral("frmVrkKeihiKeisan0")
                                   : QStringLiteral("frmVrkKeihiKeisanN0"));
    setWindowTitle(Caption);
    ui::setWindowChrome(this, {});
    buildWindow();
}

frmVrkKeihiKeisan0::~frmVrkKeihiKeisan0() = default;

int frmVrkKeihiKeisan0::FormShow(QWidget* parent, KeihiFamily family, const QString& kojiFol,
                                 const QString& hozonmei, qint32 sekkeiTaisyo, qint32 sekkeiKubun)
{
    frmVrkKeihiKeisan0 form(family, kojiFol, hozonmei, parent);
    // When prepare refuses, the window is never shown, yet status still tells a saved reverse
    // computation (6) from a cancelled or failed start (7).
    if (form.prepare(sekkeiTaisyo, sekkeiKubun))
        form.exec();
    return form.status();
}

bool frmVrkKeihiKeisan0::prepare(qint32 sekkeiTaisyo, qint32 sekkeiKubun)
{
    mGyakuUpdateFlag = false;
    sekkeiTaisyo_ = sekkeiTaisyo;
    sekkeiKubun_ = sekkeiKubun;
    keihi_.KojiFol = kojiFol_;
    keihi_.KojiHozonmei = hozonmei_;
    if (keihi_.ReadKeihi() != 0) {
        MsgBox(keihi_.msg, vbOKOnly);
        return false;
    }
    // Clearing an uncounted image-up amount below is not a change by the user: it stays in memory
    // and is stored only if something else leads to a save.
    mUpdateFlag = false;
    dropUncountedImageUp(keihi_.Gen());
    dropUncountedImageUp(keihi_.Hen());
    // A 工事費 of zero is the mark of a side never computed. Only 当初 is tested, so 変更・予算 may still be
    // all zeros when the window opens.
    if (keihi_.Gen().KojihiKei.isZero()) {
        // Nothing computed yet: the input window comes first.
        switch (inputWindow(parentWidget(), traits_.family, keihi_, 0)) {
        case KeihiInputResult::Cancelled:
            return false;
        // False here means only that there is nothing left to show; the flag makes the caller
        // receive 6.
        case KeihiInputResult::SavedByReverse:
            mGyakuUpdateFlag = true;
            return false;
        case KeihiInputResult::Adopted:
            dropUncountedImageUp(keihi_.Gen());
            // The adopted figures exist only in memory so far; this makes closing ask whether to
            // save them.
            mUpdateFlag = true;
            break;
        }
    }
    side_ = 0;
    return true;
}

void frmVrkKeihiKeisan0::buildWindow()
{
    cmdClose = makeButton(this, QStringLiteral("閉じる"), "cmdClose");
    cmdKeihiKeisan = makeButton(this, QStringLiteral("再計算"), "cmdKeihiKeisan");
    cmdKingakuSyusei = makeButton(this, QStringLiteral("金額修正"), "cmdKingakuSyusei");
    connect(cmdClose, &QPushButton::clicked, this, &frmVrkKeihiKeisan0::close);
    connect(cmdKeihiKeisan, &QPushButton::clicked, this, &frmVrkKeihiKeisan0::cmdKeihiKeisan_Click);
    connect(cmdKingakuSyusei, &QPushButton::clicked, this,
            &frmVrkKeihiKeisan0::cmdKingakuSyusei_Click);
    auto* group = new QButtonGroup(this);
    optSekkeiKubun[0] = new QRadioButton(QStringLiteral("当初設計"), this);
    optSekkeiKubun[1] = new QRadioButton(QStringLiteral("変更・予算"), this);
    for (int i = 0; i < 2; ++i) {
        optSekkeiKubun[size_t(i)]->setObjectName(QStringLiteral("optSekkeiKubun%1").arg(i));
        group->addButton(optSekkeiKubun[size_t(i)], i);
    }
    // The button ids 0 and 1 are the side numbers. idClicked comes from a user's click and not
    // from setChecked, so formLoad can select 当初 without running takeBack on a grid not yet
    // filled.
    connect(group, &QButtonGroup::idClicked, this, &frmVrkKeihiKeisan0::optSekkeiKubun_Click);

    auto* commands = new QHBoxLayout;
    commands->addWidget(cmdClose);
    commands->addSpacing(16);
    commands->addWidget(optSekkeiKubun[0]);
    commands->addWidget(optSekkeiKubun[1]);
    commands->addStretch(1);
    commands->addWidget(cmdKeihiKeisan);
    commands->addWidget(cmdKingakuSyusei);

    ss = new Grid(this);
    ss->setObjectName(QStringLiteral("ss"));
    // The window fits the columns itself before it takes their size: a fit
    // after that would push the amounts out of the grid it cannot grow.
    ss->setFitsToContent(false);
    ss->setMaxCols(AmountCol);
    ss->setMaxRows(Rows);
    ss->setOperationMode(Grid::OperationMode::ReadOnly);
    ss->setColHeadersVisible(false);
    ss->setRowHeadersVisible(false);
    ss->setDefaultRowHeightPoints(15);
    ss->setColWidth(1, 3);
    ss->setColWidth(2, 20);
    ss->setColWidth(3, 2);
    ss->setColWidth(AmountCol, 18);
    ss->setAlignment(GridRange::column(AmountCol), Qt::AlignRight | Qt::AlignVCenter);
    ss->setBackColor(GridRange::block(1, 1, AmountCol, Rows), QColor(239, 252, 194));
    for (int row = 1; row <= Rows; ++row) {
        const Line& line = Lines[row - 1];
        // A main item's caption runs over the part column.
        ss->setText(line.captionCol, row, QString::fromUtf16(line.caption));
        if (line.captionCol == 1) {
            // setSpan counts from 0 while setText counts from 1: the caption of row 1 spans
            // columns 0 and 1 of row 0 here.
            ss->setSpan(row - 1, 0, 1, 2);
            QFont font = ss->font();
            font.setBold(true);
            ss->setCellFont(GridRange::block(1, row, AmountCol, row), font);
        }
    }
    ss->setBorderBelow(5);
    ss->setBorderBelow(13);
    ss->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ss->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(commands);
    layout->addWidget(ss, 1);
}

void frmVrkKeihiKeisan0::formLoad()
{
    // With a sekkeiTaisyo of 0 there is no side to choose: the buttons are hidden and the window
    // stays on 当初. showSide runs before the centring because it fixes the window's size.
    const bool sides = sekkeiTaisyo_ != 0;
    optSekkeiKubun[0]->setVisible(sides);
    optSekkeiKubun[1]->setVisible(sides);
    optSekkeiKubun[0]->setChecked(true);
    side_ = 0;
    showSide();
    ui::centreOnScreen(this);
}

void frmVrkKeihiKeisan0::fitGrid()
{
    ui::fitColumnsToContent(*ss, ui::widestGridOnScreen(this, *ss));
    // The grid shows all its rows and columns without scrolling.
    int height = 0;
    for (int row = 1; row <= Rows; ++row)
        height += ss->rowHeight(row - 1);
    int width = 0;
    for (int col = 1; col <= AmountCol; ++col)
        width += ss->columnWidth(col - 1);
    // The scroll bars are off, so whatever does not fit would be unreachable. The frame counts on
    // both edges, with two pixels to spare: columns totalling 300 and a frame of 1 give a width of
    // 304.
    ss->setFixedSize(width + 2 * ss->frameWidth() + 2, height + 2 * ss->frameWidth() + 2);
    setFixedSize(sizeHint());
}

// The reference points into the set itself, so what takeBack and dropUncountedImageUp write
// through it is what save stores.
CVrkKeihiRec& frmVrkKeihiKeisan0::shownRecord()
{
    return side_ == 0 ? keihi_.Gen() : keihi_.Hen();
}

void frmVrkKeihiKeisan0::showSide()
{
    const CVrkKeihiRec& rec = shownRecord();
    // The image-up row belongs to the land rules; under the agriculture rules
    // it shows only while 共通仮設費 counts an amount the land rules computed,
    // so that the rows always add up to the totals they stand under.
    const bool image = traits_.imageUp || !rec.ImageRitu.isZero();
    {
        Grid::LoadingGuard loading(*ss);
        for (int row = 1; row <= Rows; ++row) {
            if (row == ImageRow && !image) {
                ss->setText(AmountCol, row, QString());
                continue;
            }
            ss->setText(AmountCol, row, vb::Format(rec.*Lines[row - 1].field, u"#,##0"));
        }
    }
    // Kept for takeBack, which has to know whether the blank text in this row means a hidden
    // amount.
    imageShown_ = image;
    // A height of 0 hides the row. It has to be set before fitGrid, which adds up the row heights.
    ss->setRowHeightPoints(ImageRow, image ? 15 : 0);
    fitGrid();
}

// Reads the shown side back from its text: 1234567 was written as "1,234,567" and returns as
// 1234567. The record ends up with exactly the whole amounts the user saw.
void frmVrkKeihiKeisan0::takeBack()
{
    CVrkKeihiRec& rec = shownRecord();
    for (int row = 1; row <= Rows; ++row) {
        Currency CVrkKeihiRec::*field = Lines[row - 1].field;
        if (row == ImageRow && !imageShown_) {
            rec.*field = {};
            continue;
        }
        rec.*field = VrkKeihi::NumberOf(ss->text(AmountCol, row));
    }
}

// takeBack has to run before side_ changes, because it writes to whichever record side_ selects;
// in the other order one side's amounts would overwrite the other's.
void frmVrkKeihiKeisan0::optSekkeiKubun_Click(int side)
{
    if (side == side_)
        return;
    {
        const ui::BusyScope busy;
        takeBack();
    }
    side_ = side;
    showSide();
}

void frmVrkKeihiKeisan0::cmdKeihiKeisan_Click()
{
    edited(inputWindow(this, traits_.family, keihi_, side_));
}

void frmVrkKeihiKeisan0::cmdKingakuSyusei_Click()
{
    edited(correctionWindow(this, traits_.family, keihi_, side_));
}

void frmVrkKeihiKeisan0::edited(KeihiInputResult result)
{
    switch (result) {
    case KeihiInputResult::Cancelled:
        return;
    case KeihiInputResult::Adopted:
        // Done before showSide, which decides from ImageRitu whether the image-up row appears.
        dropUncountedImageUp(shownRecord());
        showSide();
        mUpdateFlag = true;
        return;
    case KeihiInputResult::SavedByReverse:
        // Everything is saved already: the window closes without a question.
        mUpdateFlag = false;
        // With the other flag off, this one keeps the status at 6.
        mGyakuUpdateFlag = true;
        close();
        return;
    }
}

// Answering いいえ leaves mUpdateFlag set, so the status is still 6 although nothing was stored. A
// failed save gives false, as キャンセル does.
bool frmVrkKeihiKeisan0::queryUnload()
{
    if (!mUpdateFlag)
        return true;
    const int answer =
        MsgBox(QStringLiteral("経費計算データを保存しますか"), vbYesNoCancel | vbQuestion, Caption);
    if (answer == vbCancel)
        return false;
    if (answer == vbNo)
        return true;
    return save();
}

bool frmVrkKeihiKeisan0::save()
{
    const ui::BusyScope busy;
    takeBack();
    CVrkKojiTitle title;
    // The null document means that no design document is written from here. title comes back as
    // written and then feeds the job list.
    if (!VrkKeihiSave::WriteKeihiTitle(keihi_, nullptr, Caption, title))
        return false;
    (void)VrkKeihiSave::UpdateKojiList(title, kojiFol_, hozonmei_, Caption);
    // The job's own figures are committed by now, so a job list that could not be updated does not
    // make the save fail.
    return true;
}
