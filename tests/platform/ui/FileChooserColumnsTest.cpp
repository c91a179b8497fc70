#include "CutTexts.h"
#include "FileChooser.h"
#include "FormTesting.h"
#include "platform/ui/Pickers.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <utility>

namespace {

enum Column { Name = 0, Size = 1, Type = 2, Date = 3 };

const QString kLongName = QStringLiteral("河川改修工事_当初設計_設計内訳書");

// The texts of the folder shown that their column cuts short, and those past
// the list's right edge ("out of view: " before them). `cols` are the
// columns looked at.
QStringList cutShort(const QTreeView& list,
                     std::initializer_list<int> cols = {Name, Size, Type, Date})
{
    const QAbstractItemModel* model = list.model();
    const QHeaderView* header = list.header();
    QStringList cut;
    for (int row = 0; row < model->rowCount(list.rootIndex()); ++row) {
        for (const int col : cols) {
            const QModelIndex index = model->index(row, col, list.rootIndex());
            const QString text = index.data().toString();
            if (list.sizeHintForIndex(index).width() > header->sectionSize(col))
                cut << text;
            if (header->sectionViewportPosition(col) + header->sectionSize(col) >
                list.viewport()->width())
                cut << QStringLiteral("out of view: ") + text;
        }
    }
    return cut;
}

// What the list's sizes and dates need to stand whole side by side.
int figuresWidth(const QTreeView& list)
{
    int width = 0;
    for (const int col : {Size, Date}) {
        int widest = 0;
        for (int row = 0; row < list.model()->rowCount(list.rootIndex()); ++row)
            widest = std::max(
                widest,
                list.sizeHintForIndex(list.model()->index(row, col, list.rootIndex())).width());
        width += widest;
    }
    return width;
}

// The tooltip the user finds resting the pointer on the cell, as its label
// draws it; empty when none shows.
QString tooltipOf(QTreeView& list, const QModelIndex& index)
{
    QToolTip::hideText();
    (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000);
    const QRect cell = list.visualRect(index);
    QHelpEvent help(QEvent::ToolTip, cell.center(), list.viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(list.viewport(), &help);
    const QLabel* label = cuttexts::shownTooltipLabel();
    return label ? cuttexts::drawnText(*label) : QString();
}

// Opens Qt's chooser as the programs do, in a folder as the user keeps one
// (FileChooser.h), and hands it to `look` once the folder's rows show.
void inChooser(const ui::PickRequest& request, int rows,
               const std::function<void(QFileDialog&, QTreeView&)>& look)
{
    bool looked = false;
    formtesting::whenModal([&](QDialog* shown) {
        auto* chooser = qobject_cast<QFileDialog*>(shown);
        QTreeView* list = chooser ? filechooser::list(*chooser) : nullptr;
        if (list && filechooser::shows(*list, rows)) {
            look(*chooser, *list);
            looked = true;
        }
        shown->reject();
    });
    EXPECT_EQ(ui::pickerService().pick(nullptr, request), QString());
    EXPECT_TRUE(looked) << request.title.toStdString() << ": no list of " << rows << " rows";
}

// Opens Excel出力's chooser, as the programs do, in a folder as the user
// keeps one (FileChooser.h), and hands it to `look` once the folder's rows
// show; `folder` is that folder.
void inExcelChooser(
    const std::function<void(QFileDialog&, QTreeView&, const QString& folder)>& look)
{
    QTemporaryDir dir;
    filechooser::fillOutputFolder(dir.path(), QStringLiteral(".xlsx"));
    const filechooser::RealChooser real;
    inChooser({ui::PickRequest::Kind::SaveFile, QStringLiteral("Excel出力"),
               QStringLiteral("Excelﾌｧｲﾙ(*.xlsx)|*.xlsx"), dir.path(), QString()},
              4, [&](QFileDialog& chooser, QTreeView& list) { look(chooser, list, dir.path()); });
}

// The user drags the right edge of the column's header by `by` pixels, in
// ten moves, with the left button held, as on a display; `atEachMove` looks
// at the list once what each move brings has been handled.
void dragRightEdge(QTreeView& list, int col, int by,
                   const std::function<void(int moved)>& atEachMove = {})
{
    QHeaderView& header = *list.header();
    QWidget* bar = header.viewport();
    const int y = bar->height() / 2;
    const int edge = header.sectionViewportPosition(col) + header.sectionSize(col) - 1;
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(edge, y));
    constexpr int moves = 10;
    for (int move = 1; move <= moves; ++move) {
        QTest::mouseMove(bar, QPoint(edge + by * move / moves, y));
        QTest::qWait(20);
        if (atEachMove)
            atEachMove(by * move / moves);
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(edge + by, y));
    QTest::qWait(200);
}

// The columns' widths, name to date, in a test's message.
std::string widthsOf(const QTreeView& list)
{
    QStringList widths;
    for (const int col : {Name, Size, Type, Date})
        widths << QString::number(list.header()->sectionSize(col));
    return widths.join(u' ').toStdString();
}

// A folder whose first screen holds only folders, with no size and the
// narrow type 「フォルダ」, as a folder of reports kept by year does: the
// workbooks, from a byte to 1,023.99 GiB (sparse files: they take no room on
// the disk), come only once the list is scrolled. `rows` is the number of
// rows the Excel chooser lists.
void fillFolderOfYears(const QString& folder, int& rows)
{
    const QDir dir(folder);
    constexpr int years = 60;
    for (int year = 0; year < years; ++year)
        ASSERT_TRUE(dir.mkdir(QStringLiteral("%1年度").arg(1970 + year)));
    const std::pair<const char*, qint64> workbooks[] = {
        {"設計書_当初.xlsx", 1},
        {"設計書_変更.xlsx", 300'007},
        {"単価表_全体.xlsx", qint64(999.99 * 1024 * 1024)},
        {"単価表_年度末.xlsx", qint64(1023.99 * 1024 * 1024 * 1024)},
    };
    for (const auto& [name, size] : workbooks) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 10, 28), QTime(23, 58)),
                                     QFileDevice::FileModificationTime));
    }
    rows = years + int(std::size(workbooks));
}

// The user scrolls the list one way or another, all the way down
// (`toEnd`) or back up.
enum class Scroll { Wheel, ScrollBar, Keys };

const char* nameOf(Scroll way)
{
    switch (way) {
    case Scroll::Wheel:
        return "wheel";
    case Scroll::ScrollBar:
        return "scroll bar";
    case Scroll::Keys:
        return "keys";
    }
    return "";
}

void scrollThrough(QTreeView& list, Scroll way, bool toEnd)
{
    QScrollBar& bar = *list.verticalScrollBar();
    const auto done = [&] {
        return bar.value() == (toEnd ? bar.maximum() : bar.minimum());
    };
    for (int step = 0; step < 200 && !done(); ++step) {
        switch (way) {
        case Scroll::Wheel:
            formtesting::turnWheel(list.viewport(), toEnd ? -1 : 1);
            break;
        case Scroll::ScrollBar: {
            // A click on the bar's track beyond its handle turns a page.
            const int y = toEnd ? bar.height() - bar.width() - 2 : bar.width() + 2;
            QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.width() / 2, y));
            break;
        }
        case Scroll::Keys:
            QTest::keyClick(&list, toEnd ? Qt::Key_PageDown : Qt::Key_PageUp);
            break;
        }
        QApplication::processEvents();
    }
    ASSERT_TRUE(done()) << nameOf(way) << ": the list did not scroll through";
    QTest::qWait(100);
}

struct Opening
{
    const char* chooser;
    ui::PickRequest::Kind kind;
    const char16_t* filter;
    const char* largeExtension;
    int rows;
};

// Every chooser the programs open, workbooks', PDF files', every file's,
// backups' and folders', shows each size, type and date of a user's folder
// whole and in view when it opens with fresh settings, in the programs'
// font; the names give way, but only so far that the folder's own names
// stay whole: only the long name is cut.
TEST(FileChooserColumns, OpensWithSizesTypesAndDatesWholeAndTheNamesReadable)
{
    using Kind = ui::PickRequest::Kind;
    const Opening openings[] = {
        {"Excel出力", Kind::SaveFile, u"Excelﾌｧｲﾙ(*.xlsx)|*.xlsx|すべてのﾌｧｲﾙ(*.*)|*.*", ".xlsx",
         4},
        {"PDF出力", Kind::SaveFile, u"PDFﾌｧｲﾙ(*.pdf)|*.pdf", ".pdf", 4},
        {"すべてのﾌｧｲﾙ", Kind::SaveFile, u"すべてのﾌｧｲﾙ(*.*)|*.*", ".csv", 7},
        {"リストア", Kind::OpenFile, u"工事ﾃﾞｰﾀﾌｧｲﾙ(*.qe5)|*.qe5", ".qe5", 3},
        {"フォルダ", Kind::Folder, u"", ".xlsx", 1},
    };
    const filechooser::RealChooser real;
    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.chooser);
        QTemporaryDir dir;
        filechooser::fillOutputFolder(dir.path(), QString::fromLatin1(opening.largeExtension));
        const bool listsLarge = opening.kind != Kind::Folder;
        inChooser({opening.kind, QString::fromUtf8(opening.chooser),
                   QString::fromUtf16(opening.filter), dir.path(), QString()},
                  opening.rows, [&](QFileDialog&, QTreeView& list) {
                      EXPECT_EQ(cutShort(list),
                                listsLarge ? QStringList{kLongName + QString::fromLatin1(
                                                                         opening.largeExtension)}
                                           : QStringList());
                  });
    }
}

// The user narrows Excel出力's chooser step by step to its least width and
// widens it again. At every width its sizes and dates stay whole and in
// view, and nothing runs past the list; the name gives way first, then the
// type (「Excel 2007 スプレッドシート」), before a name of the folder's own is
// cut; what is cut shows whole in its tooltip; widened again, the chooser
// shows its folder as it opened.
TEST(FileChooserColumns, NarrowedTheNameGivesWayThenTheTypeAndFiguresStayWhole)
{
    inExcelChooser([&](QFileDialog& chooser, QTreeView& list, const QString&) {
        const QSize opened = chooser.size();
        const QStringList atOpening = cutShort(list);
        const QStringList shortNames = {QStringLiteral("設計書.xlsx"),
                                        QStringLiteral("単価表.xlsx")};
        const int nameAtOpening = list.header()->sectionSize(Name);
        const auto cut = [&](const QString& text) {
            return cutShort(list).contains(text);
        };
        const QString type = list.model()->index(1, Type, list.rootIndex()).data().toString();
        bool typeGaveWay = false;
        bool bothGaveWay = false;
        for (int width = opened.width(); width >= chooser.minimumSizeHint().width(); width -= 8) {
            chooser.resize(width, opened.height());
            QApplication::processEvents();
            const QHeaderView& header = *list.header();
            SCOPED_TRACE(QStringLiteral("chooser %1 px wide, list %2 px: name %3, size %4, "
                                        "type %5, date %6")
                             .arg(chooser.width())
                             .arg(list.viewport()->width())
                             .arg(header.sectionSize(Name))
                             .arg(header.sectionSize(Size))
                             .arg(header.sectionSize(Type))
                             .arg(header.sectionSize(Date))
                             .toStdString());
            if (list.viewport()->width() < figuresWidth(list))
                break;
            EXPECT_EQ(cutShort(list, {Size, Date}), QStringList());
            EXPECT_EQ(cutShort(list, {Name, Type}).filter(QStringLiteral("out of view: ")),
                      QStringList());
            const bool shortCut = cut(shortNames.at(0)) || cut(shortNames.at(1));
            if (cut(type)) {
                EXPECT_LT(header.sectionSize(Name), nameAtOpening)
                    << "the type gave way before the name";
            }
            if (shortCut) {
                EXPECT_TRUE(cut(type)) << "a name of the folder was cut before the type";
            }
            typeGaveWay = typeGaveWay || (cut(type) && !shortCut);
            bothGaveWay = bothGaveWay || (cut(type) && shortCut);
            if (::testing::Test::HasFailure())
                break;
        }
        EXPECT_TRUE(typeGaveWay);
        EXPECT_TRUE(bothGaveWay);

        for (int row = 0; row < 4; ++row) {
            for (const int col : {Name, Type}) {
                const QModelIndex index = list.model()->index(row, col, list.rootIndex());
                if (cut(index.data().toString())) {
                    EXPECT_EQ(tooltipOf(list, index), index.data().toString());
                }
            }
        }
        QToolTip::hideText();

        chooser.resize(opened);
        QApplication::processEvents();
        EXPECT_EQ(cutShort(list), atOpening);
    });
}

// In Excel出力's chooser the user widens 名前 by dragging its header's right
// edge 200 px to the right: it follows the pointer at every move and keeps
// the width let go at, where it snapped back to its fitted width at each move
// as the scroll bar its width brought appeared. Then the user narrows タイプ
// to 63 px, and another program writes a file into the folder: both widths
// stay as the user left them, where the fit undid them a moment later.
TEST(FileChooserColumns, AColumnTheUserDraggedKeepsItsWidthWhenTheFolderChanges)
{
    inExcelChooser([&](QFileDialog&, QTreeView& list, const QString& folder) {
        QHeaderView& header = *list.header();
        const int name = header.sectionSize(Name);
        dragRightEdge(list, Name, 200, [&](int moved) {
            EXPECT_EQ(header.sectionSize(Name), name + moved) << widthsOf(list);
        });
        EXPECT_EQ(header.sectionSize(Name), name + 200) << widthsOf(list);

        dragRightEdge(list, Type, 63 - header.sectionSize(Type));
        ASSERT_EQ(header.sectionSize(Type), 63) << widthsOf(list);
        // Another program writes a workbook into the folder.
        QFile written(QDir(folder).filePath(QStringLiteral("単価表_変更.xlsx")));
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        ASSERT_EQ(written.write(QByteArray(50'000, 'x')), 50'000);
        written.close();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return list.model()->rowCount(list.rootIndex()) == 5; }, 5000))
            << "the list never showed the file written";
        QTest::qWait(300);
        EXPECT_EQ(header.sectionSize(Type), 63) << widthsOf(list);
        EXPECT_EQ(header.sectionSize(Name), name + 200) << widthsOf(list);
    });
}

// The user narrows タイプ to 63 px and then narrows and widens the chooser:
// タイプ stays at the width the user gave it, where each resize fitted it
// again; the sizes and dates stay whole and in view, the name taking what
// they leave.
TEST(FileChooserColumns, ResizedTheChooserKeepsAWidthTheUserDraggedAndTheFiguresWhole)
{
    inExcelChooser([&](QFileDialog& chooser, QTreeView& list, const QString&) {
        QHeaderView& header = *list.header();
        dragRightEdge(list, Type, 63 - header.sectionSize(Type));
        ASSERT_EQ(header.sectionSize(Type), 63) << widthsOf(list);
        const QSize opened = chooser.size();
        for (const int by : {-120, 0, 160}) {
            SCOPED_TRACE(by);
            chooser.resize(opened.width() + by, opened.height());
            QTest::qWait(100);
            EXPECT_EQ(header.sectionSize(Type), 63) << widthsOf(list);
            EXPECT_EQ(cutShort(list, {Size, Date}), QStringList()) << widthsOf(list);
            EXPECT_EQ(header.sectionViewportPosition(Date) + header.sectionSize(Date),
                      list.viewport()->width())
                << widthsOf(list);
        }
    });
}

// In a folder whose first screen holds only folders, the user scrolls
// Excel出力's chooser down to its workbooks by the wheel, by the scroll bar
// and by the keys: their sizes (「1,023.99 GiB」), types (「Excel 2007
// スプレッドシート」) and dates stand whole and in view as they come, where
// the columns stayed as fitted to the first screen and cut them beside a
// 名前 with room to spare. Scrolled back up, no column narrows again.
TEST(FileChooserColumns, RowsScrolledIntoViewShowTheirSizesTypesAndDatesWhole)
{
    for (const Scroll way : {Scroll::Wheel, Scroll::ScrollBar, Scroll::Keys}) {
        SCOPED_TRACE(nameOf(way));
        // Fresh settings each time: the chooser opens with the widths it
        // closed with.
        const filechooser::RealChooser real;
        QTemporaryDir dir;
        int rows = 0;
        ASSERT_NO_FATAL_FAILURE(fillFolderOfYears(dir.path(), rows));
        inChooser(
            {ui::PickRequest::Kind::SaveFile, QStringLiteral("Excel出力"),
             QStringLiteral("Excelﾌｧｲﾙ(*.xlsx)|*.xlsx|すべてのﾌｧｲﾙ(*.*)|*.*"), dir.path(),
             QString()},
            rows, [&](QFileDialog&, QTreeView& list) {
                ASSERT_GT(list.verticalScrollBar()->maximum(), 0)
                    << "the folder fits on one screen";
                list.setFocus();
                ASSERT_NO_FATAL_FAILURE(scrollThrough(list, way, true));
                EXPECT_EQ(cutShort(list, {Size, Type, Date}), QStringList()) << widthsOf(list);
                EXPECT_EQ(cutShort(list, {Name}).filter(QStringLiteral("out of view: ")),
                          QStringList())
                    << widthsOf(list);
                const std::string scrolledDown = widthsOf(list);
                ASSERT_NO_FATAL_FAILURE(scrollThrough(list, way, false));
                EXPECT_EQ(widthsOf(list), scrolledDown);
            });
    }
}

// The user narrows タイプ to 63 px, then scrolls down to the workbooks:
// タイプ keeps the width the user gave it, the sizes and dates widen for what
// comes into view, whole and in view, and 名前 takes what they leave. Where the
// user has widened 名前 too, it keeps that width as well, and the sizes and
// dates stand whole past it, where the list scrolls to them.
TEST(FileChooserColumns, AWidthTheUserDraggedStaysAsWiderRowsScrollIntoView)
{
    for (const bool nameWidened : {false, true}) {
        SCOPED_TRACE(nameWidened ? "タイプ and 名前 dragged" : "タイプ dragged");
        const filechooser::RealChooser real;
        QTemporaryDir dir;
        int rows = 0;
        ASSERT_NO_FATAL_FAILURE(fillFolderOfYears(dir.path(), rows));
        inChooser({ui::PickRequest::Kind::SaveFile, QStringLiteral("Excel出力"),
                   QStringLiteral("Excelﾌｧｲﾙ(*.xlsx)|*.xlsx|すべてのﾌｧｲﾙ(*.*)|*.*"), dir.path(),
                   QString()},
                  rows, [&](QFileDialog&, QTreeView& list) {
                      QHeaderView& header = *list.header();
                      dragRightEdge(list, Type, 63 - header.sectionSize(Type));
                      const int name = header.sectionSize(Name) + (nameWidened ? 40 : 0);
                      if (nameWidened)
                          dragRightEdge(list, Name, 40);
                      ASSERT_EQ(header.sectionSize(Type), 63) << widthsOf(list);
                      ASSERT_EQ(header.sectionSize(Name), name) << widthsOf(list);
                      ASSERT_NO_FATAL_FAILURE(scrollThrough(list, Scroll::Wheel, true));
                      EXPECT_EQ(header.sectionSize(Type), 63) << widthsOf(list);
                      const QStringList cut = cutShort(list, {Size, Date});
                      if (nameWidened) {
                          EXPECT_EQ(header.sectionSize(Name), name) << widthsOf(list);
                          EXPECT_EQ(cut.size(), cut.filter(QStringLiteral("out of view: ")).size())
                              << widthsOf(list) << ": " << cut.join(u", ").toStdString();
                      } else {
                          EXPECT_EQ(cut, QStringList()) << widthsOf(list);
                      }
                  });
    }
}

} // namespace
