/*
 * Edits the title data of a CVrkKouji on two tabbed pages. The constructor builds the boxes and
 * records each in fields_ together with a getter and a setter, and that table is all that loading
 * and storing go by. formLoad fills the boxes from DatObj; queryUnload compares them with it on
 * closing, writes back the texts that differ and reports this through Update. A separate function
 * places a window at a point given in twips and brings it onto a screen if the point lies off all
 * of them.
 */
#include "pricelib/ui/frmVrkTitle.h"

#include "platform/ui/WindowPlacement.h"
#include "pricelib/core/CVrkKouji.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Get = std::function<QString(const CVrkKouji&)>;
using Set = std::function<void(CVrkKouji&, const QString&)>;

// Expands to two arguments, the getter and the setter for one member, parted by a comma. It
// therefore fills two parameters of box, or the last two values of a Field, and a further argument
// may follow it. Naming the member once keeps both on the same one.
#define VRK_MEMBER(m)                                                                              \
    Get([](const CVrkKouji& k) { return k.m; }),                                                   \
        Set([](CVrkKouji& k, const QString& v) { k.m = v; })

Get gaiyouGet(qint16 no)
{
    // The number is captured by value, because the function is called long after the loop that
    // made it has ended. KoujiGaiyou with one argument reads the line, and with two it writes it.
    return [no](const CVrkKouji& k) { return k.KoujiGaiyou(no); };
}
Set gaiyouSet(qint16 no)
{
    return [no](CVrkKouji& k, const QString& v) { k.KoujiGaiyou(no, v); };
}
Get atesakiGet(qint16 no)
{
    // Works like the pair above for the addressee lines: one argument reads, two write.
    return [no](const CVrkKouji& k) { return k.Atesaki(no); };
}
Set atesakiSet(qint16 no)
{
    return [no](CVrkKouji& k, const QString& v) { k.Atesaki(no, v); };
}

} // namespace

frmVrkTitle::frmVrkTitle(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkTitle"));
    setWindowTitle(QStringLiteral("タイトル"));
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("tabTitle"));
    tabs_->addTab(QStringLiteral("見積書"));
    // The tab data holds the page key that selectTab expects, so the visible caption can change
    // without touching the switching.
    tabs_->setTabData(0, QStringLiteral("title1"));
    tabs_->addTab(QStringLiteral("見積条件・宛先"));
    tabs_->setTabData(1, QStringLiteral("title2"));
    pages_ = new QStackedWidget(this);

    // Makes a box and enters it in fields_ in one step, so a box made here cannot be left out of
    // loading or storing. A maxChars of 0 sets no limit, and a width of 0 leaves the width to the
    // layout. The caller still has to place the returned box.
    auto box = [this](QWidget* page, const QString& name, int maxChars, int width,
                      Get get, Set set, bool right = false) {
        auto* edit = new QLineEdit(page);
        edit->setObjectName(name);
        if (maxChars > 0)
            edit->setMaxLength(maxChars);
        if (width > 0)
            edit->setFixedWidth(width);
        if (right)
            edit->setAlignment(Qt::AlignRight);
        fields_.append({edit, std::move(get), std::move(set)});
        return edit;
    };

    // Page title1.
    auto* page1 = new QWidget;
    page1->setObjectName(QStringLiteral("title1"));
    auto* grid1 = new QGridLayout(page1);
    // Counts the grid rows. The last widget or layout placed in a row advances it, and the calls
    // before that use it unchanged, so a widget added to a row must come before the one with the
    // increment.
    int row = 0;
    grid1->addWidget(new QLabel(QStringLiteral("見積書№"), page1), row, 0);
    grid1->addWidget(box(page1, QStringLiteral("txtMituNo"), 15, 150, VRK_MEMBER(MituNo)), row, 1,
                     Qt::AlignLeft);
    grid1->addWidget(new QLabel(QStringLiteral("年度"), page1), row, 2);
    grid1->addWidget(box(page1, QStringLiteral("txtNendo"), 4, 60, VRK_MEMBER(Nendo)), row++, 3,
                     Qt::AlignLeft);
    // Year, month and day share one nested layout that spans columns 1 to 3, so their widths do
    // not disturb the grid's columns.
    auto* date = new QHBoxLayout;
    date->addWidget(new QLabel(QStringLiteral("年号"), page1));
    date->addWidget(box(page1, QStringLiteral("txtNen"), 4, 60, VRK_MEMBER(Nen)));
    date->addWidget(new QLabel(QStringLiteral("年"), page1));
    date->addWidget(box(page1, QStringLiteral("txtTuki"), 2, 40, VRK_MEMBER(Tuki)));
    date->addWidget(new QLabel(QStringLiteral("月"), page1));
    date->addWidget(box(page1, QStringLiteral("txtHi"), 2, 40, VRK_MEMBER(Hi)));
    date->addWidget(new QLabel(QStringLiteral("日"), page1));
    date->addStretch();
    grid1->addWidget(new QLabel(QStringLiteral("年月日"), page1), row, 0);
    grid1->addLayout(date, row++, 1, 1, 3);
    const std::pair<const char*, QString> texts1[] = {{"txtHattyusya", QStringLiteral("発注者")},
                                                      {"txtKoujimei", QStringLiteral("工事名")},
                                                      {"txtKoujiBasyo", QStringLiteral("工事場所")}};
    // texts1, gets1 and sets1 belong together by index. A new entry needs its place in all three
    // and a higher loop bound, or a box would edit another box's member.
    const Get gets1[] = {Get([](const CVrkKouji& k) { return k.Hattyusya; }),
                         Get([](const CVrkKouji& k) { return k.Koujimei; }),
                         Get([](const CVrkKouji& k) { return k.KoujiBasyo; })};
    const Set sets1[] = {Set([](CVrkKouji& k, const QString& v) { k.Hattyusya = v; }),
                         Set([](CVrkKouji& k, const QString& v) { k.Koujimei = v; }),
                         Set([](CVrkKouji& k, const QString& v) { k.KoujiBasyo = v; })};
    for (int i = 0; i < 3; ++i) {
        grid1->addWidget(new QLabel(texts1[i].second, page1), row, 0);
        grid1->addWidget(box(page1, QString::fromLatin1(texts1[i].first), 0, 0, gets1[i], sets1[i]),
                         row++, 1, 1, 3);
    }
    auto* period = new QHBoxLayout;
    period->addWidget(box(page1, QStringLiteral("txtStartNen"), 4, 60, VRK_MEMBER(StartNen)));
    period->addWidget(new QLabel(QStringLiteral("年"), page1));
    period->addWidget(box(page1, QStringLiteral("txtStartTuki"), 2, 40, VRK_MEMBER(StartTuki)));
    period->addWidget(new QLabel(QStringLiteral("月"), page1));
    period->addWidget(box(page1, QStringLiteral("txtStartHi"), 2, 40, VRK_MEMBER(StartHi)));
    period->addWidget(new QLabel(QStringLiteral("日 ～"), page1));
    period->addWidget(box(page1, QStringLiteral("txtEndNen"), 4, 60, VRK_MEMBER(EndNen)));
    period->addWidget(new QLabel(QStringLiteral("年"), page1));
    period->addWidget(box(page1, QStringLiteral("txtEndTuki"), 2, 40, VRK_MEMBER(EndTuki)));
    period->addWidget(new QLabel(QStringLiteral("月"), page1));
    period->addWidget(box(page1, QStringLiteral("txtEndHi"), 2, 40, VRK_MEMBER(EndHi)));
    period->addWidget(new QLabel(QStringLiteral("日"), page1));
    period->addStretch();
    grid1->addWidget(new QLabel(QStringLiteral("工期"), page1), row, 0);
    grid1->addLayout(period, row++, 1, 1, 3);
    // The lines are numbered from 1, as KoujiGaiyou is called with them, and the boxes are named
    // txtGaiyou1 to txtGaiyou3. Only the first row carries the caption.
    for (qint16 no = 1; no <= 3; ++no) {
        grid1->addWidget(new QLabel(no == 1 ? QStringLiteral("工事概要") : QString(), page1), row, 0);
        grid1->addWidget(box(page1, QStringLiteral("txtGaiyou%1").arg(no), 0, 0, gaiyouGet(no),
                             gaiyouSet(no)),
                         row++, 1, 1, 3);
    }
    grid1->addWidget(new QLabel(QStringLiteral("工事価格"), page1), row, 0);
    // The amounts are right-aligned but handled as plain text like the other boxes: nothing here
    // parses or formats them, or works one out from another.
    grid1->addWidget(box(page1, QStringLiteral("txtKoujiKakaku"), 0, 150, VRK_MEMBER(KoujiKakaku), true),
                     row++, 1, Qt::AlignLeft);
    grid1->addWidget(new QLabel(QStringLiteral("消費税"), page1), row, 0);
    grid1->addWidget(box(page1, QStringLiteral("txtZei"), 0, 150, VRK_MEMBER(Zei), true), row++, 1,
                     Qt::AlignLeft);
    grid1->addWidget(new QLabel(QStringLiteral("工事費"), page1), row, 0);
    grid1->addWidget(box(page1, QStringLiteral("txtKoujiHi"), 0, 150, VRK_MEMBER(KoujiHi), true),
                     row++, 1, Qt::AlignLeft);
    // row now points past the last line. Giving this empty row the stretch sends spare height
    // below the boxes instead of between them.
    grid1->setRowStretch(row, 1);

    // Page title2.
    auto* page2 = new QWidget;
    page2->setObjectName(QStringLiteral("title2"));
    auto* grid2 = new QGridLayout(page2);
    // The second page has a grid of its own, so the count starts again. The helper below holds row
    // by reference and advances it by one per line.
    row = 0;
    auto line = [&](const QString& label, QLineEdit* edit) {
        grid2->addWidget(new QLabel(label, page2), row, 0);
        grid2->addWidget(edit, row++, 1);
    };
    line(QStringLiteral("見積有効期限"), box(page2, QStringLiteral("txtMituKigen"), 0, 0, VRK_MEMBER(MituKigen)));
    line(QStringLiteral("支払条件"), box(page2, QStringLiteral("txtShiharaiJouken"), 0, 0, VRK_MEMBER(ShiharaiJouken)));
    line(QStringLiteral("備考"), box(page2, QStringLiteral("txtBikou"), 0, 0, VRK_MEMBER(Bikou)));
    line(QStringLiteral("宛て先"), box(page2, QStringLiteral("txtAtesaki1"), 0, 0, atesakiGet(1), atesakiSet(1)));
    line(QString(), box(page2, QStringLiteral("txtAtesaki2"), 0, 0, atesakiGet(2), atesakiSet(2)));
    line(QStringLiteral("住所・会社"), box(page2, QStringLiteral("txtJushoKaisha"), 0, 0, VRK_MEMBER(JushoKaisha)));
    line(QString(), box(page2, QStringLiteral("txtJushoKaisha2"), 0, 0, VRK_MEMBER(JushoKaisha2)));
    line(QStringLiteral("契約者名"), box(page2, QStringLiteral("txtKeiyakusya"), 0, 0, VRK_MEMBER(Keiyakusya)));
    line(QStringLiteral("問合せ先"), box(page2, QStringLiteral("txtToiawasesaki"), 0, 0, VRK_MEMBER(Toiawasesaki)));
    // 担当者名: a sorted combo box without entries of its own.
    auto* tantou = new QComboBox(page2);
    tantou->setObjectName(QStringLiteral("cboTantousya"));
    // Must come before lineEdit is asked for further down, as a combo box that is not editable has
    // none and returns null.
    tantou->setEditable(true);
    tantou->setInsertPolicy(QComboBox::InsertAlphabetically);
    grid2->addWidget(new QLabel(QStringLiteral("担当者名"), page2), row, 0);
    grid2->addWidget(tantou, row++, 1);
    // The combo's inner line edit is registered in place of the combo, so loading and storing
    // treat it like any other box. It belongs to the combo and is gone if the combo is made
    // non-editable.
    fields_.append({tantou->lineEdit(), VRK_MEMBER(Tantousya)});
    line(QStringLiteral("ＴＥＬ"), box(page2, QStringLiteral("txtTel"), 0, 200, VRK_MEMBER(tel)));
    line(QStringLiteral("ＦＡＸ"), box(page2, QStringLiteral("txtFax"), 0, 200, VRK_MEMBER(fax)));
    grid2->setRowStretch(row, 1);

    pageWidgets_ = {page1, page2};
    // The order fixes the indexes: title1 is 0 and title2 is 1, the same as for the tabs and in
    // selectTab.
    pages_->addWidget(page1);
    pages_->addWidget(page2);
    // Connected after the tabs and pages exist. Adding the first tab already changes the current
    // index, and an earlier connection would have called selectTab at that point.
    connect(tabs_, &QTabBar::currentChanged, this,
            [this](int index) { selectTab(tabs_->tabData(index).toString()); });

    auto* cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    // Goes through close, as the window's own close button does. There is no separate way to
    // discard: leaving the form stores the changes.
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* top = new QVBoxLayout(this);
    top->addWidget(tabs_);
    top->addWidget(pages_, 1);
    top->addLayout(buttons);
    setMinimumWidth(560);
}

#undef VRK_MEMBER

frmVrkTitle::~frmVrkTitle() = default;

void frmVrkTitle::selectTab(const QString& key)
{
    // Any key other than title1 leads to the second page.
    const int index = key == u"title1" ? 0 : 1;
    pages_->setCurrentIndex(index);
    // Keeps the tab bar in step when the call did not come from it. Changing the index calls this
    // method again through currentChanged; by then the indexes agree, so it ends there.
    if (tabs_->currentIndex() != index)
        tabs_->setCurrentIndex(index);
}

void frmVrkTitle::formLoad()
{
    // Reset at each load, so that after closing it speaks for this showing alone.
    Update = false;
    // Without an object the boxes keep the text they have, and queryUnload stores nothing either.
    if (DatObj) {
        for (const Field& field : fields_)
            field.box->setText(field.get(*DatObj));
    }
    // Whole pages are disabled rather than single boxes. The tabs and the close button lie outside
    // them, so both pages can still be looked through in view mode.
    for (QWidget* page : pageWidgets_)
        page->setEnabled(EditFlag);
    selectTab(QStringLiteral("title1"));
}

bool frmVrkTitle::queryUnload()
{
    if (DatObj) {
        for (const Field& field : fields_) {
            const QString text = field.box->text();
            // The comparison is made on the text against the object's present value. One
            // difference is enough to set Update, and members whose text matches are not written.
            if (text != field.get(*DatObj)) {
                field.set(*DatObj, text);
                Update = true;
            }
        }
    }
    // Closing is never refused; the entries are stored without a check of their content.
    return true;
}

void placeOnScreenTwips(QWidget* window, const QPoint& twips)
{
    // The conversion takes a rectangle, so the point is wrapped in one of size zero and only its
    // corner is used.
    QPoint at = ui::twipsToPixels(QRect(twips, QSize(0, 0)), window).topLeft();
    // A point that lies on some screen is used as it is, even if the window then reaches past that
    // screen's edge.
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen) {
        // Off every screen: onto the screen nearest to the point.
        screen = QGuiApplication::primaryScreen();
        // -1 means that no screen has been measured yet, so the first candidate is taken whatever
        // its distance. On a tie the earlier one stays.
        qint64 best = -1;
        for (QScreen* candidate : QGuiApplication::screens()) {
            const QRect area = candidate->availableGeometry();
            // Clamping gives the point of the area closest to the target. For an area from 0 to
            // 1919 across and a target at x -300, y 200, that is x 0, y 200, at a squared distance
            // of 90000.
            const QPoint inside(std::clamp(at.x(), area.left(), area.right()),
                                std::clamp(at.y(), area.top(), area.bottom()));
            // Squares are compared, since the order is the same without the root. They are formed
            // in 64 bits because a gap of 50000 pixels squared, 2500000000, no longer fits an int.
            const qint64 distance = qint64(inside.x() - at.x()) * (inside.x() - at.x()) +
                                    qint64(inside.y() - at.y()) * (inside.y() - at.y());
            if (best < 0 || distance < best) {
                best = distance;
                screen = candidate;
            }
        }
        // Null if the system reports no screen at all; the window is then moved to the converted
        // point unchanged.
        if (screen) {
            const QRect area = screen->availableGeometry();
            const QSize size = window->frameGeometry().size();
            // Shifts the point so that the window fits in. With an area from 0 to 1919 and a width
            // of 800, x 2500 becomes 1119. A window of width 2500 would give an upper limit of
            // -581, below the lower one, which std::clamp does not allow; the max raises it to 0,
            // so such a window starts at the left edge.
            at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - size.width())));
            at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
        }
    }
    window->move(at);
}
