#include "FormTesting.h"
#include "GridMending.h"
#include "ModalMessages.h"
#include "MouseTesting.h"
#include "ProgramState.h"
#include "ShippedSampleJob.h"
#include "design/core/SekkeiHyoInp.h"
#include "design/ui/kosei/frmVrkSekkeisyoKosei.h"
#include "design/ui/tableinput/frmVrkSekkeiHyoInp.h"
#include "job/core/VrkDec.h"
#include "platform/ui/Grid.h"
#include "tests/design/core/DesignFixture.h"
#include "tests/job/core/JobFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

// A cell refused where it is left keeps the caret, and what the user types
// next mends that cell: 表入力 and 設計書構成 left with Tab and Shift+Tab, the
// refusal answered, the mend typed and the cell left again.

// A namespace of its own: the sources of a unity batch share one anonymous
// namespace.
namespace gridmend {

using namespace SekkeiHyoInp;
using namespace gridmending;

const QString ProgramFolder = QStringLiteral(VRK_PROGRAM_FOLDER);

const WayOut WaysOut[] = {Tab, ShiftTab};

// The shipped sample1 made a table-input job: every sheet 作成区分 5.
class GridMendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        designfixture::setCalculationKit();
        VrkDec::gKit.zeiritu = 10;
        ASSERT_NO_FATAL_FAILURE(prepare(state.folders().workDir()));
    }

    void prepare(const QString& where)
    {
        folder = where;
        ASSERT_EQ(copyShippedSampleJob(ProgramFolder, job, folder), QString());
        jobfixture::exec(jobPath(), QStringLiteral("UPDATE \"1位の単価ヘッダ\" SET 作成区分 = 5"));
    }

    [[nodiscard]] QString jobPath() const { return folder + u'/' + job + QStringLiteral(".qe5"); }

    // The job afresh, in a folder of its own with its row in the folder's
    // job list, where 表入力 stores the job's price.
    void freshListedJob()
    {
        const QString where = state.folders().workDir() + QStringLiteral("/jobs%1").arg(++jobs);
        ASSERT_TRUE(QDir().mkpath(where));
        ASSERT_NO_FATAL_FAILURE(prepare(where));
        ASSERT_EQ(jobfixture::makeList(folder), QString());
        jobfixture::exec(
            folder + QStringLiteral("/VrkKoji.lst"),
            QStringLiteral("INSERT INTO 工事一覧 (保存名, 工事価格) VALUES ('%1', 0)").arg(job));
    }

    template <class Window> void show(Window& window)
    {
        ASSERT_TRUE(window.Open(folder, job));
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(window));
    }

    ProgramState state;
    ModalMessages messages;
    QString folder;
    const QString job = QStringLiteral("sample1");
    int jobs = 0;
};

// 掘削's 数量 and 埋戻し's 単価 typed as `abc`, and a new row's 単価 typed
// before its 数量: after the refusal the caret is on the cell named, no
// editor is open on its neighbour, and the figure typed next lands there
// (1,300 × 371.4 = 482,820; 480 × 800 = 384,000; 3 × 1,000 = 3,000), where
// it went into 単位, 金額 or 規格. The 単価 left is formed as it is left,
// though its 数量 is refused.
TEST_F(GridMendTest, TableInputTakesTheMendInTheRefusedCell)
{
    const struct
    {
        const char* name;
        const char* meisyo;
        bool newRow;
        int col;
        const char* typed;
        int refusedCol;
        const char* refusal;
        const char* mend;
        const char* suryo;
        const char* tanka;
        const char* kingaku;
    } cases[] = {
        {"数量 abc", "掘削", false, ColSuryo, "abc", ColSuryo, "の数量が数値ではありません", "1300",
         "1,300", "371.4", "482,820"},
        {"単価 abc", "埋戻し", false, ColTanka, "abc", ColTanka, "の単価が数値ではありません",
         "800", "480", "800", "384,000"},
        {"単価 first", "掘削", true, ColTanka, "1000", ColSuryo, "の数量を入力して下さい", "3", "3",
         "1,000", "3,000"},
    };
    for (const WayOut& way : WaysOut) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(way.name) + ", " + c.name);
            frmVrkSekkeiHyoInp w(nullptr, {});
            show(w);
            Grid& grid = *w.ss;
            int row = findRow(w.table(), 4, QString::fromUtf8(c.meisyo));
            ASSERT_GT(row, 0);
            if (c.newRow) {
                click(grid, 4, row);
                messages.answer(vbOK);
                QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
                messages.settle();
                ++row;
                ASSERT_EQ(grid.text(4, row), QString());
            }
            const Row before = w.table()[size_t(row - 1)];
            messages.clear();
            click(grid, c.col, row);
            type(QString::fromUtf8(c.typed));
            leave(way);
            ASSERT_EQ(messages.count(), 1);
            EXPECT_TRUE(messages.lastPrompt().endsWith(QString::fromUtf8(c.refusal)))
                << messages.lastPrompt().toStdString();
            EXPECT_EQ(grid.activeCol(), c.refusedCol);
            EXPECT_EQ(grid.activeRow(), row);
            EXPECT_TRUE(keyboardInGrid(grid)) << keyboardHolder().toStdString();
            // A refused cell is left as it is, with no editor; one named
            // beside it opens its editor as the move would have.
            if (c.refusedCol == c.col) {
                EXPECT_FALSE(grid.isEditing());
            }
            if (grid.isEditing()) {
                EXPECT_EQ(editedCell(grid), QPoint(c.refusedCol, row));
            }

            type(QString::fromUtf8(c.mend));
            leave(way);
            EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
            EXPECT_EQ(grid.text(ColSuryo, row), QString::fromUtf8(c.suryo));
            EXPECT_EQ(grid.text(ColTanka, row), QString::fromUtf8(c.tanka));
            EXPECT_EQ(grid.text(ColKingaku, row), QString::fromUtf8(c.kingaku));
            for (const int other : {5, ColTani, 10})
                EXPECT_EQ(grid.text(other, row), before.cell(other)) << other;
            messages.answer(vbNo);
            w.close();
        }
    }
}

// 設計書構成 refuses a reserved title where its cell is left and empties the
// cell: the title typed next is 掘削工's again, not one of 工種's or of the
// sheets' column.
TEST_F(GridMendTest, TheStructureTakesTheMendInTheRefusedCell)
{
    for (const WayOut& way : WaysOut) {
        frmVrkSekkeisyoKosei w(nullptr, {});
        show(w);
        Grid& grid = *w.ss;
        int row = 0;
        for (int r = 1; r <= grid.maxRows() && row == 0; ++r)
            row = grid.text(3, r) == QStringLiteral("掘削工") ? r : 0;
        ASSERT_GT(row, 0);
        expectTheMendLandsInTheRefusedCell(grid, messages, 3, row, way,
                                           QStringLiteral("共通仮設費"),
                                           QStringLiteral("共通仮設費 は入力できません"),
                                           QStringLiteral("掘削工２"), QStringLiteral("掘削工２"));
        messages.answer(vbNo);
        w.close();
    }
}

// 設計書構成's row commands take no keyboard from the grid: each leaves the
// cell by its rule before it acts. `共通仮設費` typed into 掘削工's 種別, not
// left, then the command clicked: the cell is refused, nothing moves, no row
// comes and no question is asked, and the keyboard stays in the emptied cell,
// so that 掘削工２ typed on noticing lands there; the same click then acts on
// 掘削工２. ↓ moved the row to row 4 with `共通仮設費`, the keyboard went to
// row 4's 工事区分, and 閉じる → はい stored the name the cell refuses.
TEST_F(GridMendTest, TheStructureRowCommandsLeaveTheCellFirst)
{
    const QString refused = QStringLiteral("共通仮設費");
    const QString mend = QStringLiteral("掘削工２");
    struct Case
    {
        const char* name;
        QPushButton* frmVrkSekkeisyoKosei::*button;
        // Where 掘削工２ is once the command acted, from its row, and the
        // rows the command added.
        int moved;
        int added;
        // The command's own message, answered OK, or none.
        const char16_t* message = nullptr;
    };
    const Case cases[] = {
        {"↓", &frmVrkSekkeisyoKosei::cmdDown, 1, 0},
        {"↑", &frmVrkSekkeisyoKosei::cmdUp, -1, 0},
        {"行挿入", &frmVrkSekkeisyoKosei::cmdIns, 1, 1},
        {"行追加", &frmVrkSekkeisyoKosei::cmdAdd, 0, 1,
         u"現在行の下に行を追加します　よろしいですか？"},
        {"行削除", &frmVrkSekkeisyoKosei::cmdDel, 0, 0,
         u"本行は、既存単価があるため行削除できません"},
        {"工種用語", &frmVrkSekkeisyoKosei::cmdKosyuYogo, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int terms = 0;
        SekkeiWindows windows;
        windows.add(SekkeiWindows::Id::frmVrkKosyuYogo,
                    [&terms](QWidget*, SekkeiWindows::Call& call) {
                        ++terms;
                        call.text = QStringLiteral("床掘工");
                        return 0;
                    });
        frmVrkSekkeisyoKosei w(nullptr, windows);
        show(w);
        Grid& grid = *w.ss;
        const int row = findRow(w.table(), 3, QStringLiteral("掘削工"));
        ASSERT_GT(row, 1);
        const QList<QStringList> before = textsOf(grid);
        QPushButton* button = w.*c.button;

        messages.clear();
        click(grid, 3, row);
        type(refused);
        mousetesting::click(button, button->rect().center());
        ASSERT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("共通仮設費 は入力できません"));
        EXPECT_EQ(terms, 0);
        QList<QStringList> emptied = before;
        emptied[row - 1][2].clear();
        EXPECT_EQ(textsOf(grid), emptied);
        EXPECT_EQ(grid.activeCol(), 3);
        EXPECT_EQ(grid.activeRow(), row);
        EXPECT_TRUE(keyboardInGrid(grid)) << keyboardHolder().toStdString();

        type(mend);
        if (c.message)
            messages.answer(vbOK);
        mousetesting::click(button, button->rect().center());
        ASSERT_EQ(messages.count(), c.message ? 2 : 1) << messages.lastPrompt().toStdString();
        if (c.message) {
            EXPECT_EQ(messages.lastPrompt(), QString::fromUtf16(c.message));
        }
        const Table after = w.table();
        EXPECT_EQ(qsizetype(after.size()), before.size() + c.added);
        // 工種用語's term goes into the cell left.
        const bool term = c.button == &frmVrkSekkeisyoKosei::cmdKosyuYogo;
        EXPECT_EQ(after[size_t(row + c.moved - 1)].cell(3), term ? QStringLiteral("床掘工") : mend);
        EXPECT_EQ(terms, term ? 1 : 0);
        EXPECT_EQ(findRow(after, 3, refused), 0);
        messages.answer(vbNo);
        w.close();
    }
}

// 閉じる → はい after ↓ was refused and the name mended stores the mended
// name one row down, and the reserved one only as the fixed folder.
TEST_F(GridMendTest, TheStructureStoresTheMendOfARefusedMove)
{
    frmVrkSekkeisyoKosei w(nullptr, {});
    show(w);
    Grid& grid = *w.ss;
    const int row = findRow(w.table(), 3, QStringLiteral("掘削工"));
    ASSERT_GT(row, 0);
    click(grid, 3, row);
    type(QStringLiteral("共通仮設費"));
    mousetesting::click(w.cmdDown, w.cmdDown->rect().center());
    ASSERT_EQ(messages.count(), 1);
    type(QStringLiteral("掘削工２"));
    mousetesting::click(w.cmdDown, w.cmdDown->rect().center());
    messages.answer(vbYes);
    mousetesting::click(w.cmdClose, w.cmdClose->rect().center());
    ASSERT_EQ(messages.count(), 2) << messages.lastPrompt().toStdString();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("設計書構成データを保存しますか"));
    EXPECT_TRUE(w.isSaved());
    EXPECT_EQ(jobfixture::scalar(jobPath(), QStringLiteral("SELECT no FROM 設計書階層 "
                                                           "WHERE タイトル = '掘削工２'")),
              row + 1);
    EXPECT_EQ(jobfixture::scalar(jobPath(), QStringLiteral("SELECT count(*) FROM 設計書階層 "
                                                           "WHERE タイトル = '共通仮設費'")),
              1);
}

// Empties the cell where the keyboard is as the user does, leaving its
// editor open.
void emptyHere()
{
    QTest::keyClick(focused(), Qt::Key_F2);
    QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(focused(), Qt::Key_Backspace);
}

// A title typed into a cell and taken with Enter.
void enter(Grid& grid, int col, int row, const QString& title)
{
    click(grid, col, row);
    type(title);
    leave(Enter);
}

// 行挿入 at a row, and a title typed into the new row's column.
template <class Window> void insertTitled(Window& w, int col, int row, const QString& title)
{
    click(*w.ss, 1, row);
    QTest::mouseClick(w.cmdIns, Qt::LeftButton);
    enter(*w.ss, col, row, title);
}

// 閉じる and はい with a row the structure check refuses: the message names
// the row and the column of the cell to mend, the window stays open and the
// keyboard is in that cell, so that what the user types or deletes next
// mends it and the save then goes through. The message named neither, and
// the keyboard went to the row's 工事区分, where the title typed to mend an
// emptied 工種 made the row a 工事区分 of its own. Every kind of faulty row,
// and a fixed folder's title refused as the closing takes the cell being
// typed, the window closed by 閉じる and by the title bar.
TEST_F(GridMendTest, TheStructureSaveGivesTheKeyboardToTheCellItNames)
{
    const QString faulty = QStringLiteral("データに誤りがあります\r\n（%1 行目の%2）");
    const QString kojiKubun = QStringLiteral("工事区分");
    const QString kosyu = QStringLiteral("工種");
    const QString syubetu = QStringLiteral("種別");
    const auto retype = [](const QString& title) {
        type(title);
    };
    const auto deleteIt = [](const QString&) {
        emptyHere();
    };
    struct Case
    {
        const char* name;
        // Spoils the grid; the faulty row and column, and the caption named.
        std::function<void(frmVrkSekkeisyoKosei&, int& row, int& col)> spoil;
        QString caption;
        // Mends the cell where the keyboard is; none: the save is not tried
        // again.
        std::function<void(const QString& title)> mend;
        // A refusal of the cell being typed, which comes before the question.
        const char16_t* typedRefusal = nullptr;
    };
    const Case cases[] = {
        {"a fixed folder's title being typed",
         [](frmVrkSekkeisyoKosei& w, int& row, int& col) {
             click(*w.ss, 2, 2);
             type(QStringLiteral("共通仮設費"));
             row = 2;
             col = 2;
         },
         kosyu, retype, u"共通仮設費 は入力できません"},
        {"an emptied 工種",
         [](frmVrkSekkeisyoKosei& w, int& row, int& col) {
             click(*w.ss, 2, 2);
             emptyHere();
             row = 2;
             col = 2;
         },
         kosyu, retype},
        {"a 工事区分 typed beside a 工種",
         [](frmVrkSekkeisyoKosei& w, int& row, int& col) {
             enter(*w.ss, 1, 2, QStringLiteral("X"));
             row = 2;
             col = 1;
         },
         kojiKubun, deleteIt},
        {"a 種別 straight under a 工事区分",
         [](frmVrkSekkeisyoKosei& w, int& row, int& col) {
             row = 2;
             col = 3;
             insertTitled(w, col, row, QStringLiteral("Y"));
         },
         syubetu, nullptr},
        {"a 工種 above every 工事区分",
         [](frmVrkSekkeisyoKosei& w, int& row, int& col) {
             row = 1;
             col = 2;
             insertTitled(w, col, row, QStringLiteral("W"));
         },
         kosyu, nullptr},
        {"a 工事区分 below the overhead folders",
         [this](frmVrkSekkeisyoKosei& w, int& row, int& col) {
             click(*w.ss, 1, w.ss->maxRows());
             messages.answer(vbOK);
             QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
             messages.settle();
             row = w.ss->maxRows();
             enter(*w.ss, 1, row, QStringLiteral("Z"));
             col = 1;
         },
         kojiKubun, nullptr},
    };
    for (const bool byButton : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (byButton ? ", 閉じる" : ", the title bar"));
            frmVrkSekkeisyoKosei w(nullptr, {});
            show(w);
            Grid& grid = *w.ss;
            // A river works' 工種 under its 工事区分.
            ASSERT_TRUE(isFilled(grid.text(1, 1)));
            ASSERT_TRUE(isFilled(grid.text(2, 2)));
            const QString title = grid.text(2, 2);
            int row = 0;
            int col = 0;
            c.spoil(w, row, col);
            const auto close = [&] {
                messages.answer(vbYes);
                if (byButton)
                    QTest::mouseClick(w.cmdClose, Qt::LeftButton);
                else
                    w.close();
                ModalMessages::settle();
            };
            messages.clear();
            close();
            const qsizetype shown = c.typedRefusal ? 1 : 2;
            ASSERT_EQ(messages.count(), shown);
            EXPECT_EQ(messages.lastPrompt(), c.typedRefusal ? QString::fromUtf16(c.typedRefusal)
                                                            : faulty.arg(row).arg(c.caption));
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(grid.activeCol(), col);
            EXPECT_EQ(grid.activeRow(), row);
            EXPECT_TRUE(keyboardInGrid(grid))
                << "the keyboard is in " << keyboardHolder().toStdString();
            if (!c.mend) {
                messages.answer(vbNo);
                w.close();
                continue;
            }
            c.mend(title);
            close();
            EXPECT_EQ(messages.count(), shown + 1) << messages.lastPrompt().toStdString();
            EXPECT_FALSE(w.isVisible());
            EXPECT_TRUE(w.isSaved());
            frmVrkSekkeisyoKosei reopened(nullptr, {});
            ASSERT_TRUE(reopened.Open(folder, job));
            reopened.show();
            EXPECT_EQ(reopened.ss->text(2, 2), title);
            EXPECT_FALSE(isFilled(reopened.ss->text(1, 2)));
            reopened.close();
        }
    }
}

// The ways 表入力 stores its grid: 閉じる, ﾌｧｲﾙ → 閉じる and ﾌｧｲﾙ →
// ﾃﾞｰﾀ保存 by the keyboard, Esc and the title bar.
enum class SaveWay { CloseButton, CloseMenu, SaveMenu, Esc, TitleBar };
const struct
{
    const char* name;
    SaveWay way;
} SaveWays[] = {{"閉じる", SaveWay::CloseButton},
                {"ﾌｧｲﾙ → 閉じる", SaveWay::CloseMenu},
                {"ﾌｧｲﾙ → ﾃﾞｰﾀ保存", SaveWay::SaveMenu},
                {"Esc", SaveWay::Esc},
                {"the title bar", SaveWay::TitleBar}};

// Stores the grid the way given, its question answered to save.
void saveBy(frmVrkSekkeiHyoInp& w, ModalMessages& messages, SaveWay way)
{
    messages.answer(way == SaveWay::SaveMenu ? vbOK : vbYes);
    switch (way) {
    case SaveWay::CloseButton:
        QTest::mouseClick(w.cmdClose, Qt::LeftButton);
        break;
    case SaveWay::CloseMenu:
    case SaveWay::SaveMenu: {
        QTest::keyClick(focused(), Qt::Key_F, Qt::AltModifier);
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr) << "ﾌｧｲﾙ did not open";
        QTest::keyClick(menu, way == SaveWay::SaveMenu ? Qt::Key_S : Qt::Key_C);
        break;
    }
    case SaveWay::Esc:
        QTest::keyClick(focused(), Qt::Key_Escape);
        break;
    case SaveWay::TitleBar:
        w.close();
        break;
    }
    ModalMessages::settle();
}

// 表入力's save refused, by every way it stores: the message names the row
// and the column of the cell to mend, the window stays open and the keyboard
// is in that cell, so that what the user types next mends it and the save
// then goes through. The structure check named neither and put the keyboard
// in the row's 工事区分, where a 工種 typed to mend an emptied one made the
// row a 工事区分; a 工事費 past the range moved no keyboard at all, and the
// mend went wherever the caret had been. Every kind of faulty row, a 工事費
// past the range and a 数量 refused as the save takes the cell being typed.
TEST_F(GridMendTest, TheTableInputSaveGivesTheKeyboardToTheCellItNames)
{
    const QString faulty = QStringLiteral("データに誤りがあります\r\n（%1 行目の%2）");
    const QString kojiKubun = QStringLiteral("工事区分");
    const QString kosyu = QStringLiteral("工種");
    const QString syubetu = QStringLiteral("種別");
    struct Case
    {
        const char* name;
        // Spoils the grid; the row and column of the cell to mend.
        std::function<void(frmVrkSekkeiHyoInp&, int& row, int& col)> spoil;
        // The refusal.
        std::function<QString(int row)> refusal;
        // Typed where the keyboard is; none: the save is not tried again.
        const char* mend;
        // The cell mended as reopened.
        const char* mended;
        // The cell's own rule refuses it: ﾃﾞｰﾀ保存 leaves the cell before it
        // asks its question, which the refusal then spares.
        bool byTheCell = false;
    };
    const auto structure = [&](const QString& caption) {
        return [faulty, caption](int row) {
            return faulty.arg(row).arg(caption);
        };
    };
    const Case cases[] = {
        {"an emptied 工種",
         [](frmVrkSekkeiHyoInp& w, int& row, int& col) {
             row = 2;
             col = 2;
             click(*w.ss, col, row);
             emptyHere();
             leave(Enter);
         },
         structure(kosyu), "河川土工", "河川土工"},
        {"a row added under the 工事区分",
         [this](frmVrkSekkeiHyoInp& w, int& row, int& col) {
             click(*w.ss, 1, 1);
             messages.answer(vbOK);
             QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
             ModalMessages::settle();
             row = 2;
             col = 2;
         },
         structure(kosyu), "付帯工", "付帯工"},
        {"a row inserted above every folder",
         [](frmVrkSekkeiHyoInp& w, int& row, int& col) {
             click(*w.ss, 1, 1);
             QTest::mouseClick(w.cmdIns, Qt::LeftButton);
             ModalMessages::settle();
             row = 1;
             col = 1;
         },
         structure(kojiKubun), "付帯工事", "付帯工事"},
        {"a 工事区分 below the overhead folders",
         [this](frmVrkSekkeiHyoInp& w, int& row, int& col) {
             click(*w.ss, 1, w.ss->maxRows());
             messages.answer(vbOK);
             QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
             ModalMessages::settle();
             row = w.ss->maxRows();
             col = 1;
             enter(*w.ss, col, row, QStringLiteral("Z"));
         },
         structure(kojiKubun), "", ""},
        {"a 種別 straight under a 工事区分",
         [](frmVrkSekkeiHyoInp& w, int& row, int& col) {
             row = 2;
             col = 3;
             insertTitled(w, col, row, QStringLiteral("Y"));
         },
         structure(syubetu), nullptr, nullptr},
        {"a 工種 above every 工事区分",
         [](frmVrkSekkeiHyoInp& w, int& row, int& col) {
             row = 1;
             col = 2;
             insertTitled(w, col, row, QStringLiteral("W"));
         },
         structure(kosyu), nullptr, nullptr},
        // 工事価格 is held, and its tax takes 工事費 past the range.
        {"a 工事費 past the range",
         [](frmVrkSekkeiHyoInp& w, int& row, int& col) {
             row = findRow(w.table(), 4, QStringLiteral("掘削"));
             col = ColKingaku;
             enter(*w.ss, col, row, QStringLiteral("900000000000000"));
             // The user goes on elsewhere before saving.
             click(*w.ss, ColTekiyo, row + 2);
         },
         [](int row) {
             return QStringLiteral("設計書の工事費が大きすぎます\r\n（%1 行目の金額）\r\n\r\n"
                                   "扱える数値は ±922,337,203,685,477.5807 までです")
                 .arg(row);
         },
         "464250", "464,250"},
        {"a 数量 being typed",
         [](frmVrkSekkeiHyoInp& w, int& row, int& col) {
             row = findRow(w.table(), 4, QStringLiteral("掘削"));
             col = ColSuryo;
             enter(*w.ss, col, row, QStringLiteral("abc"));
         },
         [](int row) {
             return QStringLiteral("一位単価「掘削」（%1 行目）の数量が数値ではありません")
                 .arg(row);
         },
         "1300", "1,300", true},
    };
    for (const auto& way : SaveWays) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + way.name);
            ASSERT_NO_FATAL_FAILURE(freshListedJob());
            frmVrkSekkeiHyoInp w(nullptr, {});
            show(w);
            Grid& grid = *w.ss;
            int row = 0;
            int col = 0;
            c.spoil(w, row, col);
            messages.clear();
            saveBy(w, messages, way.way);
            const bool unasked = c.byTheCell && way.way == SaveWay::SaveMenu;
            ASSERT_EQ(messages.count(), unasked ? 1 : 2);
            EXPECT_EQ(messages.lastPrompt(), c.refusal(row));
            EXPECT_TRUE(w.isVisible());
            EXPECT_FALSE(w.isSaved());
            EXPECT_EQ(grid.activeCol(), col);
            EXPECT_EQ(grid.activeRow(), row);
            EXPECT_TRUE(keyboardInGrid(grid))
                << "the keyboard is in " << keyboardHolder().toStdString();
            if (!c.mend) {
                messages.answer(vbNo);
                w.close();
                continue;
            }
            if (*c.mend) {
                type(QString::fromUtf8(c.mend));
            } else {
                emptyHere();
            }
            leave(Enter);
            saveBy(w, messages, way.way);
            EXPECT_EQ(messages.count(), unasked ? 2 : 3) << messages.lastPrompt().toStdString();
            EXPECT_TRUE(w.isSaved());
            EXPECT_EQ(w.isVisible(), way.way == SaveWay::SaveMenu);
            w.close();
            frmVrkSekkeiHyoInp reopened(nullptr, {});
            ASSERT_TRUE(reopened.Open(folder, job));
            reopened.show();
            EXPECT_EQ(reopened.ss->text(col, row), QString::fromUtf8(c.mended));
            reopened.close();
        }
    }
}

// A figure stored as no cell would take it, on the side not shown, is named
// as the window opens: in a document of both sides that side is shown and
// the keyboard is in the figure's cell, named as the cell names it there, so
// that the mend lands in the 変更 figure and the save takes it. The message
// named the 変更数量 and put the keyboard in the 当初 数量 beside it, where the
// mend changed the 当初 figure. A document of 当初 only shows no 変更 figure:
// the message says where it is shown, and there it is mended.
TEST_F(GridMendTest, AStoredFigureOfTheSideNotShownTakesTheMendOnItsSide)
{
    const QString digging = QStringLiteral("掘削");
    const QString named = QStringLiteral("一位単価「掘削」（%1 行目）の%2が数値ではありません");
    for (const bool bothSides : {true, false}) {
        SCOPED_TRACE(bothSides ? "当初／変更" : "当初のみ");
        ASSERT_NO_FATAL_FAILURE(freshListedJob());
        jobfixture::exec(jobPath(), QStringLiteral("UPDATE [1位の単価ヘッダ] SET 変更数量 = 'abc' "
                                                   "WHERE 名称 = '掘削'"));
        if (!bothSides)
            jobfixture::exec(jobPath(), QStringLiteral("UPDATE 設計書ヘッダ SET 設計対象 = 0"));
        messages.clear();
        frmVrkSekkeiHyoInp w(nullptr, {});
        show(w);
        ModalMessages::settle();
        Grid& grid = *w.ss;
        const int row = findRow(w.table(), 4, digging);
        ASSERT_GT(row, 0);
        ASSERT_EQ(messages.count(), 1);
        if (!bothSides) {
            EXPECT_EQ(messages.lastPrompt(),
                      named.arg(row).arg(QStringLiteral("変更数量")) +
                          QStringLiteral("\r\n（設計対象を当初設計／変更・予算にすると"
                                         "表示されます）"));
            EXPECT_EQ(w.shownSide(), 0);
            EXPECT_NE(QPoint(grid.activeCol(), grid.activeRow()), QPoint(ColSuryo, row))
                << "the keyboard is not given to the 当初 数量";
            // ｵﾌﾟｼｮﾝ → 設計対象 → 当初設計／変更・予算, and 変更・予算 shown.
            QTest::keyClick(focused(), Qt::Key_O, Qt::AltModifier);
            ASSERT_NE(QApplication::activePopupWidget(), nullptr);
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_C);
            ASSERT_NE(QApplication::activePopupWidget(), nullptr);
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_H);
            ASSERT_TRUE(w.optS[1]->isVisible());
            QTest::mouseClick(w.optS[1], Qt::LeftButton);
            ModalMessages::settle();
            ASSERT_EQ(w.shownSide(), 1);
            saveBy(w, messages, SaveWay::CloseButton);
            ASSERT_EQ(messages.count(), 3);
        }
        EXPECT_EQ(messages.lastPrompt(), named.arg(row).arg(QStringLiteral("数量")));
        EXPECT_EQ(w.shownSide(), 1);
        EXPECT_TRUE(w.optS[1]->isChecked());
        EXPECT_EQ(grid.activeCol(), ColSuryo);
        EXPECT_EQ(grid.activeRow(), row);
        EXPECT_TRUE(keyboardInGrid(grid))
            << "the keyboard is in " << keyboardHolder().toStdString();
        EXPECT_EQ(grid.text(ColSuryo, row), QStringLiteral("abc"));

        const qsizetype shown = messages.count();
        type(QStringLiteral("1380"));
        leave(Enter);
        saveBy(w, messages, SaveWay::CloseButton);
        EXPECT_EQ(messages.count(), shown + 1) << messages.lastPrompt().toStdString();
        EXPECT_TRUE(w.isSaved());
        EXPECT_FALSE(w.isVisible());
        frmVrkSekkeiHyoInp reopened(nullptr, {});
        ASSERT_TRUE(reopened.Open(folder, job));
        reopened.show();
        ASSERT_EQ(reopened.shownSide(), 1);
        EXPECT_EQ(reopened.ss->text(ColSuryo, row), QStringLiteral("1,380"));
        EXPECT_EQ(reopened.ss->text(11, row), QStringLiteral("1,250"));
        reopened.close();
        EXPECT_EQ(jobfixture::scalar(jobPath(), QStringLiteral("SELECT count(*) FROM "
                                                               "[1位の単価ヘッダ] WHERE 名称 = "
                                                               "'掘削' AND 当初数量 = '1250'")),
                  1)
            << "当初 as it was";
    }
}

// A new row's 単価 typed as `abc` and refused, mended with 28000 and left at
// once into the refusal of its empty 数量, then priced by 0.35 typed there:
// the 単価 is formed as every figure is, on screen (28,000 beside 9,800), in
// the print and in the job, where it stayed 28000 as typed.
TEST_F(GridMendTest, AMendedFigureRefusedBesideIsFormedAsShownPrintedAndStored)
{
    ASSERT_NO_FATAL_FAILURE(freshListedJob());
    SekkeiWindows windows;
    QList<QStringList> printed;
    windows.add(SekkeiWindows::Id::PrintHyoInp, [&printed](QWidget*, SekkeiWindows::Call& call) {
        printed = call.rows;
        return 0;
    });
    frmVrkSekkeiHyoInp w(nullptr, windows);
    show(w);
    Grid& grid = *w.ss;
    int row = findRow(w.table(), 4, QStringLiteral("掘削"));
    ASSERT_GT(row, 0);
    click(grid, 4, row);
    messages.answer(vbOK);
    QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
    messages.settle();
    ++row;

    messages.clear();
    click(grid, ColTanka, row);
    type(QStringLiteral("abc"));
    leave(Tab);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.lastPrompt().endsWith(QStringLiteral("の単価が数値ではありません")));
    type(QStringLiteral("28000"));
    leave(Tab);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_TRUE(messages.lastPrompt().endsWith(QStringLiteral("の数量を入力して下さい")));
    EXPECT_EQ(grid.activeCol(), ColSuryo);
    EXPECT_EQ(grid.text(ColTanka, row), QStringLiteral("28,000"));
    type(QStringLiteral("0.35"));
    leave(Tab);
    EXPECT_EQ(messages.count(), 2) << messages.lastPrompt().toStdString();
    EXPECT_EQ(grid.text(ColSuryo, row), QStringLiteral("0.35"));
    EXPECT_EQ(grid.text(ColTanka, row), QStringLiteral("28,000"));
    EXPECT_EQ(grid.text(ColKingaku, row), QStringLiteral("9,800"));

    QTest::mouseClick(w.cmdPrt, Qt::LeftButton);
    messages.settle();
    const auto line = std::find_if(printed.cbegin(), printed.cend(), [](const QStringList& l) {
        return l.value(ColKingaku - 1) == QStringLiteral("9,800");
    });
    ASSERT_NE(line, printed.cend());
    EXPECT_EQ(line->value(ColTanka - 1), QStringLiteral("28,000"));

    messages.answer(vbOK);
    w.mnuHozon->trigger();
    messages.settle();
    EXPECT_TRUE(w.isSaved());
    EXPECT_EQ(
        jobfixture::scalar(jobPath(), QStringLiteral("SELECT count(*) FROM \"1位の単価ヘッダ\" "
                                                     "WHERE 当初単価 = '28,000' AND "
                                                     "当初金額 = '9,800'")),
        1);
    messages.answer(vbNo);
    w.close();
}

// 表入力's 閉じる passes at the first click while a cell holds a figure it
// refuses, as a cancel control does: the window's own closing question
// comes, which reads every cell, and いいえ closes it without storing
// anything; leaving the grid for 閉じる is no leave of the cell.
TEST_F(GridMendTest, CloseLeavesARefusedCellAtTheFirstClick)
{
    const QByteArray before = [&] {
        QFile file(jobPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    {
        frmVrkSekkeiHyoInp w(nullptr, {});
        show(w);
        const int row = findRow(w.table(), 4, QStringLiteral("掘削"));
        ASSERT_GT(row, 0);
        click(*w.ss, ColSuryo, row);
        type(QStringLiteral("abc"));
        // Refused where it is left, the figure stays in its cell.
        leave(Tab);
        messages.clear();
        messages.answer(vbNo);
        mousetesting::click(w.cmdClose, w.cmdClose->rect().center());
        ASSERT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("設計書作成データを保存しますか"));
        EXPECT_FALSE(w.isVisible()) << "表入力 stays open";
    }
    QFile file(jobPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before) << "いいえ stores nothing";
}

} // namespace gridmend
