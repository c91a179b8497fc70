#include "FormTesting.h"
#include "ScriptedMessages.h"
#include "base/core/VrkDBIO.h"
#include "conditional/ui/frmJktHyoSel.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiNumber.h"
#include "design/ui/joken/JokenTanka.h"
#include "design/ui/joken/frmVrkSekkeiJoken.h"
#include "design/ui/joken/frmVrkSekkeiTestRun.h"
#include "design/ui/window/frmVrkSekkeiMain.h"
#include "design/ui/window/frmVrkSekkeiNew.h"
#include "job/core/CVrkKojiTitle.h"
#include "job/core/VrkKiteiDec.h"
#include "platform/db/Database.h"
#include "platform/ui/Grid.h"
#include "platform/vb/TypedFigure.h"
#include "tests/design/ui/ModalScript.h"
#include "tests/design/ui/SampleJobWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

// A conditional table's 基準数量 stored with more decimals than a sheet
// keeps: the condition input showed it whole, 一位単価表示 and the panel
// showed it cut to three and priced on every decimal, and the save priced
// it again on what the panel showed. 0.0004 showed as 0 beside a price of
// 610,500,000 that the save changed without a word.
namespace tablebase {

enum { ColData = 5, ColHyo = 7, ColIndex = 8 };

template <typename T> T* as(QDialog* d)
{
    auto* f = qobject_cast<T*>(d);
    EXPECT_NE(f, nullptr) << "unexpected dialog " << (d ? d->objectName().toStdString() : "");
    if (!f && d)
        d->done(0);
    return f;
}

// What each window showed of the new sheet: 基準数量, 単価 and 金額.
struct Shown
{
    QString base;
    QString price;
    QString amount;
};

// 河川改修工事 (the shipped sample1) with its conditional folder a copy of
// the shipped one, whose コンクリート打設 (table 2, 対応コード A000000020) is
// stored with the 基準数量 of each case.
class TableBaseQuantity : public SampleJobWindowTest
{
protected:
    void SetUp() override
    {
        SampleJobWindowTest::SetUp();
        corvan_ = state.folders().workDir() + QStringLiteral("/Corvan");
        ASSERT_TRUE(QDir().mkpath(corvan_));
        const QDir shipped(QStringLiteral(VRK_PROGRAM_FOLDER) + QStringLiteral("/Corvan"));
        for (const QString& file : shipped.entryList(QDir::Files)) {
            ASSERT_TRUE(QFile::copy(shipped.filePath(file), corvan_ + u'/' + file));
            QFile::setPermissions(corvan_ + u'/' + file, QFile::ReadOwner | QFile::WriteOwner);
        }
        pointAtCorvanCopy();
    }

    void pointAtCorvanCopy()
    {
        CVrkKojiTitle title;
        title.KojiFol = jobFol;
        title.KojiHozonmei = QStringLiteral("sample1");
        ASSERT_EQ(title.ReadTitle(), 0);
        title.corvanfol = corvan_;
        ASSERT_EQ(title.WriteTitle(), 0);
    }

    void storeBase(double base)
    {
        auto jkd = db::Database::open(corvan_ + QStringLiteral("/Tan.jkd"),
                                      QStringLiteral(";pwd=") + VrkDBIO::SharedPassword());
        ASSERT_TRUE(jkd.ok()) << jkd.error().text.toStdString();
        ASSERT_TRUE(jkd->execute(QStringLiteral("UPDATE \"条件単価表ヘッダ\" SET \"基準数量\" = ?1 "
                                                "WHERE \"管理番号\" = 2"),
                                 {base})
                        .ok());
    }

    // The 基準数量 as an SQL literal: a figure, or text another program left.
    void storeBaseAs(const QString& literal)
    {
        auto jkd = db::Database::open(corvan_ + QStringLiteral("/Tan.jkd"),
                                      QStringLiteral(";pwd=") + VrkDBIO::SharedPassword());
        ASSERT_TRUE(jkd.ok()) << jkd.error().text.toStdString();
        ASSERT_TRUE(jkd->execute(QStringLiteral("UPDATE \"条件単価表ヘッダ\" SET \"基準数量\" = %1 "
                                                "WHERE \"管理番号\" = 2")
                                     .arg(literal))
                        .ok());
    }

    // 設計書作成 with the condition input the program installs.
    frmVrkSekkeiMain& openWithConditionInput()
    {
        SekkeiWindows windows;
        windows.add(SekkeiWindows::Id::JokenTankaMake,
                    [](QWidget* parent, SekkeiWindows::Call& call) {
                        return JokenTanka::Make(parent, call);
                    });
        window = std::make_unique<frmVrkSekkeiMain>(nullptr, windows);
        EXPECT_TRUE(window->Open(jobFol, QStringLiteral("sample1")));
        window->show();
        QApplication::processEvents();
        samplejob::activate(*window);
        return *window;
    }

    static void answer(frmVrkSekkeiJoken& input, int index, const QString& text)
    {
        for (int r = 1; r <= input.ssJ->maxRows(); ++r) {
            if (input.ssJ->text(ColHyo, r) == u"2" &&
                input.ssJ->text(ColIndex, r) == QString::number(index))
                input.ssJ->setText(ColData, r, text);
        }
    }

    // 基礎工 → 単価新規作成 → 条件単価設定 → the table found by its code →
    // 選択; 条件入力 with 数量 10 and 1回当たり打設量 30 → 単価作成> →
    // 一位単価表示 → 作成 → はい. What the condition input and the display
    // showed comes back.
    void makeSheet(frmVrkSekkeiMain& w, QString& conditionBase, Shown& display,
                   const QString& dasetu = QStringLiteral("30"))
    {
        select(QStringLiteral("基礎工"));
        ModalScript script;
        script
            .then([](QDialog* d) {
                if (auto* f = as<frmVrkSekkeiNew>(d))
                    f->cmdMake[0]->click();
            })
            .then([](QDialog* d) {
                if (auto* f = as<frmJktHyoSel>(d)) {
                    f->txtTaiouCode->setText(QStringLiteral("A000000020"));
                    f->cmdCodeSearch->click();
                    f->cmdOK[0]->click();
                }
            })
            .then([&conditionBase, dasetu](QDialog* d) {
                if (auto* f = as<frmVrkSekkeiJoken>(d)) {
                    conditionBase = f->lblKSuryo->text();
                    f->txtSuryo->setFocus();
                    formtesting::typeText(f->txtSuryo, QStringLiteral("10"));
                    answer(*f, 2, dasetu);
                    QTest::mouseClick(f->cmdTestRun, Qt::LeftButton);
                }
            })
            .then([&display](QDialog* d) {
                if (auto* f = as<frmVrkSekkeiTestRun>(d)) {
                    display = {f->lblKSuryo->text(), f->lblKTanka->text(), f->lblKingaku->text()};
                    QTest::mouseClick(f->cmdCreate, Qt::LeftButton);
                }
            });
        messages.answer(vbYes);
        w.mnuEditT_New->trigger();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("単価を作成しますか"));
    }

    // The sheet made from the table in 基礎工 of the saved job.
    [[nodiscard]] CVrkTanka savedSheet() const
    {
        const CVrkSekkei doc = stored();
        std::function<const CVrkTanka*(const CVrkFol&)> find =
            [&find](const CVrkFol& folder) -> const CVrkTanka* {
            for (const CVrkTanka& sheet : folder.tanka) {
                if (sheet.sakuseikubun == 1 && sheet.JKTParam.kno == 2)
                    return &sheet;
            }
            for (const CVrkFol& sub : folder.fol) {
                if (const CVrkTanka* found = find(sub))
                    return found;
            }
            return nullptr;
        };
        for (const CVrkFol& top : doc.fol) {
            if (const CVrkTanka* found = find(top))
                return *found;
        }
        ADD_FAILURE() << "no sheet made from table 2 was saved";
        return {};
    }

    QString corvan_;
};

// Whatever its decimals, the table's 基準数量 is shown by the condition
// input, 一位単価表示, the panel and the saved job as the one figure the
// sheet is priced on, and the first price shown is the price saved: 1.0009
// is 1, and 0.0004, which keeps as 0, divides as 1 as a stored 0 does.
TEST_F(TableBaseQuantity, TheFirstPriceShownIsThePriceSaved)
{
    for (const double base : {1.0009, 0.0004}) {
        SCOPED_TRACE(base);
        copySample(QStringLiteral("jobs%1").arg(base == 1.0009 ? 1 : 2));
        pointAtCorvanCopy();
        storeBase(base);
        auto& w = openWithConditionInput();
        QString conditionBase;
        Shown display;
        makeSheet(w, conditionBase, display);
        const Shown panel{w.txtKSuryo->text(), w.lblKTanka->text(), w.lblKingaku->text()};

        EXPECT_EQ(conditionBase, QStringLiteral("1"));
        EXPECT_EQ(display.base, QStringLiteral("1"));
        EXPECT_EQ(panel.base, QStringLiteral("1"));
        // Priced on 1: the 単価 is the total of the rows, 244,200.
        EXPECT_EQ(display.price, QStringLiteral("244,200"));
        EXPECT_EQ(display.amount, QStringLiteral("2,442,000"));
        EXPECT_EQ(panel.price, display.price);
        EXPECT_EQ(panel.amount, display.amount);

        messages.clear();
        w.mnuFileSave->trigger();
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("処理が終了しました"));
        const CVrkTanka saved = savedSheet();
        EXPECT_EQ(sekkeinum::num(saved.Gen.Ksuryo), 1);
        EXPECT_EQ(VrkKiteiDec::FormatNum(sekkeinum::num(saved.Gen.tanka)), display.price);
        EXPECT_EQ(VrkKiteiDec::FormatNum(sekkeinum::num(saved.Gen.kingaku)), display.amount);
        // Shown again, the saved sheet shows what it showed before.
        EXPECT_EQ(w.txtKSuryo->text(), panel.base);
        EXPECT_EQ(w.lblKTanka->text(), panel.price);
        w.state().flgDataChanged = false;
        window.reset();
    }
}

// With 数量丸め off (the defaults) a row's quantity formula keeps every
// decimal: (0.4 + 2/7) × 1.2 = 0.822857142857143 man-days was priced so,
// 25,261, while the panel showed 0.822 and stored it back, and the save
// priced the row again at 25,235 and 諸雑費 with it. Each row is priced on
// the quantity it shows, from the first price shown to the one saved.
TEST_F(TableBaseQuantity, EachRowIsPricedOnTheQuantityItShows)
{
    storeBase(10);
    auto& w = openWithConditionInput();
    QString conditionBase;
    Shown display;
    makeSheet(w, conditionBase, display, QStringLiteral("7"));
    const auto rows = [&w] {
        QStringList out;
        for (int r = 1; r <= w.ssT->maxRows(); ++r)
            out << w.ssT->text(6, r) + u'|' + w.ssT->text(8, r) + u'|' + w.ssT->text(9, r);
        return out;
    };
    const QStringList shown = rows();
    ASSERT_EQ(shown.size(), 6);
    EXPECT_EQ(shown[1], QStringLiteral("0.822|30,700|25,235"));
    EXPECT_EQ(shown[2], QStringLiteral("2.057|24,400|50,190"));
    const QString total = w.lblKKingaku->text();

    messages.clear();
    w.mnuFileSave->trigger();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("処理が終了しました"));
    EXPECT_EQ(rows(), shown);
    EXPECT_EQ(w.lblKKingaku->text(), total);
    const CVrkTanka saved = savedSheet();
    ASSERT_EQ(saved.Gen.gyo.size(), 6);
    for (int i = 0; i < 6; ++i) {
        const CVrkTankaGyo& g = saved.Gen.gyo[i];
        EXPECT_EQ(VrkKiteiDec::FormatFixed(g.Suryo, 3, 15) + u'|' +
                      VrkKiteiDec::FormatNum(sekkeinum::num(g.tanka)) + u'|' +
                      VrkKiteiDec::FormatNum(sekkeinum::num(g.kingaku)),
                  shown[i]);
    }
    EXPECT_EQ(saved.Gen.gyo[1].Suryo, QStringLiteral("0.822"));
    w.state().flgDataChanged = false;
}

// A sheet stored with a 基準数量 of more decimals, or of one that keeps as
// 0, shows it in the panel as its calculation divides by it: 1.0009 as 1,
// and 0.0004 as the 1 a stored 0 divides as, where it showed 0, took that 0
// for settled and stored it back, a 0 the panel refuses typed. Left by Tab
// and saved, nothing is refused, and the sheet is stored and priced on what
// was shown, the save naming the 単価 the stored one becomes.
TEST_F(TableBaseQuantity, AStoredSheetShowsItsBaseQuantityAsItIsPricedOn)
{
    for (const char* base : {"1.0009", "0.0004"}) {
        SCOPED_TRACE(base);
        copySample(QString::fromLatin1(base));
        jobfixture::exec(jobPath(), QStringLiteral("UPDATE \"1位の単価ヘッダ\" SET 当初基準数量 = "
                                                   "'%1' WHERE 名称 = 'コンクリート打設'")
                                        .arg(QString::fromLatin1(base)));
        auto& w = open();
        select(QStringLiteral("コンクリート打設"));
        EXPECT_EQ(w.txtKSuryo->text(), QStringLiteral("1"));
        messages.clear();
        formtesting::typeAndLeave(w.txtKSuryo, w.txtKSuryo->text());
        w.mnuFileSave->trigger();
        // The 単価 beside it was stored from the sample's 基準数量 of 10: the
        // save names what it makes of it before it stores (はい).
        ASSERT_EQ(messages.count(), 2);
        EXPECT_TRUE(messages.shown().first().prompt.contains(
            QStringLiteral("コンクリート打設（当初設計）\n　単価　23,610 → 236,100")))
            << messages.shown().first().prompt.toStdString();
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("処理が終了しました"));
        const CVrkSekkei saved = stored();
        const CVrkTanka* sheet = nullptr;
        std::function<void(const CVrkFol&)> walk = [&](const CVrkFol& folder) {
            for (const CVrkFol& sub : folder.fol)
                walk(sub);
            for (const CVrkTanka& t : folder.tanka) {
                if (t.meisyo == QStringLiteral("コンクリート打設"))
                    sheet = &t;
            }
        };
        for (const CVrkFol& top : saved.fol)
            walk(top);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sekkeinum::num(sheet->Gen.Ksuryo), 1);
        // Divided by 1, and cut to four figures as a built-up price.
        EXPECT_EQ(sekkeinum::num(sheet->Gen.Ktanka),
                  VrkKiteiDec::RoundTsumiage(sekkeinum::num(sheet->Gen.Kkingaku)).value());
        EXPECT_EQ(w.txtKSuryo->text(), QStringLiteral("1"));
        EXPECT_EQ(sekkeinum::num(w.lblKTanka->text()), sekkeinum::num(sheet->Gen.Ktanka));
        w.state().flgDataChanged = false;
        window.reset();
    }
}

// A 基準数量 no price can be made on: 1e2000000, which the database keeps as
// Inf, or text another program left ('Inf', 'NaN', 'abc'). The condition
// input showed 1, its test run 244,200 / 2,442,000 instead of 24,420 /
// 244,200, and the job stored ten times the table's price. It shows the
// figure as stored, names it with the table as a box names such a figure,
// as soon as it opens and again at 単価作成＞, and makes nothing: no
// 一位単価表示, no sheet, nothing saved.
TEST_F(TableBaseQuantity, ABaseQuantityThatCannotBeReadIsNamedAndNothingIsMadeOfIt)
{
    const QString name = QStringLiteral("条件単価表「コンクリート打設」の基準数量");
    const QString noNumber = name + QStringLiteral("が数値ではありません");
    const struct
    {
        const char* stored;
        const char* shown;
        QString refusal;
    } cases[] = {{"1e2000000", "Inf", vb::TooLargeMessage(name)},
                 {"'Inf'", "Inf", noNumber},
                 {"'NaN'", "NaN", noNumber},
                 {"'abc'", "abc", noNumber}};
    int copy = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        copySample(QStringLiteral("unread%1").arg(++copy));
        pointAtCorvanCopy();
        storeBaseAs(QString::fromLatin1(c.stored));
        auto& w = openWithConditionInput();
        select(QStringLiteral("基礎工"));
        messages.clear();
        QString shown;
        QStringList named;
        ModalScript script;
        script
            .then([](QDialog* d) {
                if (auto* f = as<frmVrkSekkeiNew>(d))
                    f->cmdMake[0]->click();
            })
            .then([](QDialog* d) {
                if (auto* f = as<frmJktHyoSel>(d)) {
                    f->txtTaiouCode->setText(QStringLiteral("A000000020"));
                    f->cmdCodeSearch->click();
                    f->cmdOK[0]->click();
                }
            })
            .then([&](QDialog* d) {
                auto* f = as<frmVrkSekkeiJoken>(d);
                if (!f)
                    return;
                QApplication::processEvents();
                shown = f->lblKSuryo->text();
                named << messages.lastPrompt();
                f->txtSuryo->setFocus();
                formtesting::typeText(f->txtSuryo, QStringLiteral("10"));
                answer(*f, 2, QStringLiteral("30"));
                QTest::mouseClick(f->cmdTestRun, Qt::LeftButton);
                named << messages.lastPrompt();
                QTest::mouseClick(f->cmdCancel, Qt::LeftButton);
            });
        w.mnuEditT_New->trigger();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
        EXPECT_EQ(named, QStringList({c.refusal, c.refusal}));
        for (const msg::Message& m : messages.shown())
            EXPECT_EQ(m.icon, msg::Icon::Critical) << m.prompt.toStdString();

        messages.clear();
        w.mnuFileSave->trigger();
        const CVrkSekkei doc = stored();
        std::function<bool(const CVrkFol&)> holds = [&holds](const CVrkFol& folder) {
            for (const CVrkTanka& sheet : folder.tanka) {
                if (sheet.sakuseikubun == 1 && sheet.JKTParam.kno == 2)
                    return true;
            }
            return std::any_of(folder.fol.begin(), folder.fol.end(), holds);
        };
        EXPECT_FALSE(std::any_of(doc.fol.begin(), doc.fol.end(), holds));
        w.state().flgDataChanged = false;
        window.reset();
    }
}

} // namespace tablebase
