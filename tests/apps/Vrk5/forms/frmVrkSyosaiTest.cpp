/*
 * Runs the job details form through its blocking FormShow and checks the returned code, the
 * messages and the job files. A test first queues a whenModal callback, then calls FormShow; the
 * callback fills boxes and clicks while the form is open. In these tests FormShow returns 6 after
 * a save and 7 when nothing was saved. The save name goes in and out through the name argument,
 * and saved values are read back from the job with readTitle. An answer to a message must be
 * queued before the click that raises it.
 */
#include "apps/Vrk5/forms/frmVrkSyosai.h"

#include "FormTesting.h"
#include "JobWindowFixture.h"
#include "ModalMessages.h"
#include "WaysOut.h"
#include "base/core/CFolTbl.h"
#include "job/core/CVrkKojiListRec.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace formtesting;

namespace {

class SyosaiTest : public JobWindowTest
{
protected:
    // Sets the text and then sends the focus-out event by hand, which is what makes the form check
    // and correct the value. Plain setText skips that step, and tests below use it on purpose to
    // reach the save with an unchecked value.
    static void setBox(QDialog* d, const char* name, const QString& text)
    {
        // A box is left within its window only while that is the active one.
        QApplication::setActiveWindow(d);
        auto* box = child<QLineEdit>(d, name);
        box->setText(text);
        // Left as Tab leaves it.
        QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &left);
    }
    static QString boxText(QDialog* d, const char* name)
    {
        return child<QLineEdit>(d, name)->text();
    }

    // Closes the form answering the save question with Yes.
    void saveAndClose(QDialog* d)
    {
        // The question comes up inside the click, so its answer has to be waiting beforehand.
        messages.answer(vbYes);
        click(d, "cmdClose");
    }
};

} // namespace

// The name starts empty and comes back as the save name without its surrounding blanks: "  新規Ａ "
// gives "新規Ａ". The folders set in gKit must appear in the label and then, unchanged, in the saved
// title.
TEST_F(SyosaiTest, NewJobIsMadeFromTheTemplateWithTheTitleTyped)
{
    // The default folders are used as they are written.
    VrkDec::gKit.corvanfol = QStringLiteral("/Data/Corvan");
    VrkDec::gKit.sekotanfol = QStringLiteral("/Data/Sekotan");
    VrkDec::gKit.kisotanfol = QStringLiteral("/Data/Kisotan");
    VrkDec::gKit.nengou = QStringLiteral("令和");
    QString name;
    whenModal([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "詳細・編集");
        EXPECT_EQ(child<QLabel>(d, "lblJkFol")->text(), "/Data/Corvan");
        EXPECT_EQ(child<QLabel>(d, "lblFolTableTitle")->text(), "名称非設定");
        EXPECT_EQ(child<QLabel>(d, "lblNengou1")->text(), "令和");
        EXPECT_TRUE(child<QLineEdit>(d, "txtDataMei")->isEnabled());
        setBox(d, "txtDataMei", "  新規Ａ ");
        setBox(d, "txtMituNo", "R7-001");
        setBox(d, "txtKojimei", "県道改良工事");
        setBox(d, "txtNen", "2025");
        // Whole numbers out of range move to the nearest bound when the box is left: month 0
        // becomes 1, day 45 becomes 31 and year 12345 becomes 9999.
        setBox(d, "txtTuki", "0");
        setBox(d, "txtHi", "45");
        setBox(d, "txtItNen", "12345");
        setBox(d, "txtJiTuki", "2.5");
        EXPECT_EQ(boxText(d, "txtTuki"), "1");
        EXPECT_EQ(boxText(d, "txtHi"), "31");
        EXPECT_EQ(boxText(d, "txtItNen"), "9999");
        EXPECT_EQ(boxText(d, "txtJiTuki"), "3") << "halves round up";
        child<QComboBox>(d, "cboKeihiType")->setCurrentIndex(1);
        saveAndClose(d);
    });
    EXPECT_EQ(frmVrkSyosai::FormShow(nullptr, jobFol, name, frmVrkSyosai::ModeNew), 6);
    EXPECT_EQ(name, "新規Ａ");
    const CVrkKojiTitle t = readTitle(name);
    EXPECT_EQ(t.MituNo, "R7-001");
    EXPECT_EQ(t.Kojimei, "県道改良工事");
    EXPECT_EQ(t.Tuki, "1");
    EXPECT_EQ(t.hi, "31");
    EXPECT_EQ(t.KeihiType, 1);
    EXPECT_EQ(t.corvanfol, "/Data/Corvan");
    EXPECT_EQ(t.kisotanfol, "/Data/Kisotan");
    EXPECT_EQ(messages.shown().front().prompt, "データをファイルに保存しますか");
}

// Covers both places where a date is checked: on leaving the box and on saving. A refused text
// stays in its box as typed, so it can be corrected there, and nothing is cut down to a number.
TEST_F(SyosaiTest, ADateThatIsNoNumberIsNamedAndNeverStoredAsItsLeadingNumber)
{
    makeJob("JOB1", "1");
    QString name = QStringLiteral("JOB1");
    whenModal([&](QDialog* d) {
        // The filter lets "-" and "." through; "1-2" was stored as month 1.
        setBox(d, "txtJiTuki", "1-2");
        EXPECT_EQ(messages.lastPrompt(), "工期（自）の月が数値ではありません");
        EXPECT_EQ(boxText(d, "txtJiTuki"), "1-2");
        QTest::qWait(1);
        // Full-width digits are the date they read as.
        setBox(d, "txtTuki", "１１");
        EXPECT_EQ(boxText(d, "txtTuki"), "11");
        // Typed and never left, the save refuses it as well.
        child<QLineEdit>(d, "txtJiTuki")->setText(QStringLiteral("3"));
        child<QLineEdit>(d, "txtHi")->setText(QStringLiteral("1..5"));
        messages.answer(vbYes);
        click(d, "cmdClose");
        // Yes to the save question does not close the form when a box is refused; it stays open
        // for the correction that follows.
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(messages.lastPrompt(), "年月日の日が数値ではありません");
        // Corrected without leaving the box; the save takes the value from the box itself, so 15
        // is what gets stored.
        child<QLineEdit>(d, "txtHi")->setText(QStringLiteral("15"));
        saveAndClose(d);
    });
    EXPECT_EQ(frmVrkSyosai::FormShow(nullptr, jobFol, name, frmVrkSyosai::ModeModify), 6);
    const CVrkKojiTitle t = readTitle(name);
    EXPECT_EQ(t.Tuki, "11");
    EXPECT_EQ(t.hi, "15");
    EXPECT_EQ(t.KokiJiTuki, "3");
}

// 閉じる, Esc and the close box ask their save question at the first click
// while a date box holds what it refused, where the refusal came first and
// held the click; turning to another window and back names nothing. いいえ
// leaves the job as it was.
TEST_F(SyosaiTest, EveryWayOutAsksItsQuestionWithARefusedDateInABox)
{
    makeJob("JOB1", "1");
    ModalMessages modal;
    // The two strings after the title are the text put in the box and the refusal it must raise;
    // the list holds the question expected on the way out. The first lambda runs the form once for
    // the step it is given, the second queues the answer.
    waysout::expectEveryWayPasses(
        {"詳細・編集",
         QStringLiteral(".."),
         QStringLiteral("工期（自）の月が数値ではありません"),
         {QStringLiteral("データをファイルに保存しますか")},
         [this](const waysout::Step& step) {
             // Each run opens the form again on the same job with a fresh name.
             QString name = QStringLiteral("JOB1");
             whenModal([&step](QDialog* d) {
                 step(d, child<QLineEdit>(d, "txtJiTuki"), child<QAbstractButton>(d, "cmdClose"));
             });
             EXPECT_EQ(frmVrkSyosai::FormShow(nullptr, jobFol, name, frmVrkSyosai::ModeModify), 7);
             // The job was made without this month, so an empty value shows that neither ".." nor
             // a part of it was written.
             EXPECT_EQ(readTitle(name).KokiJiTuki, QString());
         },
         [&modal] {
             modal.answer(vbNo);
         }},
        modal);
}

// A click or a turn of the wheel that takes the keyboard from 年 while it
// holds what it refuses: 年 refuses once, the keyboard is back in it, and
// the click or the turn does nothing else. 変更, clicked or only pressed (its
// release taken by the message box), stayed drawn pressed or opened its
// dialog. The next page, turned to by a click on its tab or the wheel over
// the tabs (the tab bar takes no focus, but the page turned takes the
// keyboard from 年), stayed in front with 年 unread and the keyboard nowhere
// to mend it. Once 年 is mended, 変更 opens its dialog at the first click.
TEST_F(SyosaiTest, AClickOrATurnThatRefusesTheDateIsMendedInTheDateAndDoesNothingElse)
{
    makeJob("JOB1", "1");
    ModalMessages modal;
    int opened = 0;
    QTimer changeDialog;
    // The 変更 dialog would block inside the click that opens it, so a timer running in its event
    // loop counts it and rejects it. The title check keeps the timer from closing the details form
    // or a message box.
    QObject::connect(&changeDialog, &QTimer::timeout, [&opened] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (d && d->windowTitle() == QStringLiteral("設定単価変更")) {
            ++opened;
            d->reject();
        }
    });
    changeDialog.start(10);
    QString name = QStringLiteral("JOB1");
    whenModal([&](QDialog* d) {
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        auto* year = child<QLineEdit>(d, "txtNen");
        auto* change = child<QAbstractButton>(d, "cmdTanChange");
        auto* pages = child<QTabWidget>(d, "SSTab1");
        auto* kind = child<QComboBox>(d, "cboSekoKubun");
        QTabBar* tabs = pages->tabBar();
        // Remembered because a wheel turn over the combo box could pick another entry; the refusal
        // must leave this one shown.
        const QString kindShown = kind->currentText();
        const struct
        {
            const char* name;
            std::function<void()> act;
        } ways[] = {
            {"a click on 変更",
             [&] {
                 QTest::mouseClick(change, Qt::LeftButton);
             }},
            {"変更 pressed, its release lost",
             [&] {
                 // With no release sent, the button could stay drawn pressed, which the isDown
                 // check below looks for.
                 QTest::mousePress(change, Qt::LeftButton);
             }},
            {"a click on the next tab",
             [&] {
                 QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
             }},
            {"the wheel over the tabs",
             [&] {
                 formtesting::turnWheel(tabs);
             }},
            {"the wheel over 施工区分",
             [&] {
                 formtesting::turnWheel(kind);
             }},
        };
        for (const auto& way : ways) {
            SCOPED_TRACE(way.name);
            modal.clear();
            // Brings the keyboard to 年 before each way, and the selection lets the new text
            // replace the refused one left by the way before.
            QTest::mouseClick(year, Qt::LeftButton);
            year->selectAll();
            formtesting::typeText(year, QStringLiteral("1..2"));
            way.act();
            ModalMessages::settle();
            // Gives the 10 ms timer several turns to see a dialog that should not have opened;
            // without the wait, opened could be 0 merely because nobody had looked yet.
            QTest::qWait(50);
            EXPECT_EQ(modal.count(), 1) << modal.lastPrompt().toStdString();
            EXPECT_EQ(modal.lastPrompt(), QStringLiteral("年月日の年が数値ではありません"));
            EXPECT_FALSE(change->isDown());
            EXPECT_EQ(opened, 0);
            EXPECT_EQ(pages->currentIndex(), 0);
            EXPECT_EQ(kind->currentText(), kindShown);
            EXPECT_TRUE(year->hasFocus()) << keyboardHolder().toStdString();
            // The refused text must be selected so that typing replaces it. The correction after
            // the loop relies on this: it types into whatever widget has the focus, with no
            // selectAll of its own.
            EXPECT_EQ(year->selectedText(), QStringLiteral("1..2"));
        }
        formtesting::typeText(QApplication::focusWidget(), QStringLiteral("2025"));
        QTest::mouseClick(change, Qt::LeftButton);
        QTest::qWait(50);
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(year->text(), QStringLiteral("2025"));
        // 年 now differs from the stored job, so closing asks the save question; No makes FormShow
        // return 7.
        modal.answer(vbNo);
        click(d, "cmdClose");
    });
    EXPECT_EQ(frmVrkSyosai::FormShow(nullptr, jobFol, name, frmVrkSyosai::ModeModify), 7);
}

// Mode 0 starts with no name, the other two with an existing job. Opening and closing must count
// as no change in any of them, and the folder must still hold just JOB1.qe5, so no file is made
// before a save.
TEST_F(SyosaiTest, UnchangedFormClosesWithoutAskingAndMakesNoJob)
{
    makeJob("JOB1", "1");
    for (int mode : {0, 1, 2}) {
        QString name = mode == 0 ? QString() : QStringLiteral("JOB1");
        whenModal([&](QDialog* d) { click(d, "cmdClose"); });
        EXPECT_EQ(frmVrkSyosai::FormShow(nullptr, jobFol, name, mode), 7) << mode;
    }
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(QDir(jobFol).entryList(QDir::Files), QStringList{"JOB1.qe5"});
}

// Blank text counts as missing for both the name and the estimate number. "job1" clashes with JOB1
// although the case differs, and "../JOB2" would lead out of the job folder, which is why the work
// folder is checked as well at the end.
TEST_F(SyosaiTest, SaveNamesThatCannotBeANewJobAreRefusedWithTheirReason)
{
    makeJob("JOB1", "1");
    const struct
    {
        QString name;
        QString mituNo;
        QString message;
    } cases[] = {
        {"   ", "1", "データ名を入力してください"},
        {"JOB2", " ", "見積書No.を入力してください"},
        {"job1", "1", "同名のデータが存在します\nデータ名を変更して下さい"},
        {"../JOB2", "1", "使用できない文字"},
    };
    for (const auto& c : cases) {
        // Messages are counted per case: index 0 is the save question and index 1 the refusal, so
        // leftovers from the case before would shift both.
        messages.clear();
        QString name;
        whenModal([&](QDialog* d) {
            setBox(d, "txtDataMei", c.name);
            setBox(d, "txtMituNo", c.mituNo);
            saveAndClose(d);
            EXPECT_TRUE(d->isVisible()) << "a refusal keeps the form open";
            // The form still holds unsaved text after the refusal, so closing asks again, and No
            // is the way out.
            messages.answer(vbNo);
            click(d, "cmdClose");
        });
        EXPECT_EQ(frmVrkSyosai::FormShow(nullptr, jobFol, name, frmVrkSyosai::ModeNew), 7);
        ASSERT_GE(messages.count(), 2);
        EXPECT_TRUE(messages.shown()[1].prompt.contains(c.message))
            << messages.shown()[1].prompt.toStdString();
        EXPECT_TRUE(name.isEmpty());
    }
    EXPECT_EQ(QDir(jobFol).entryList(QDir::Files), QStringList{"JOB1.qe5"});
    EXPECT_FALSE(QFileInfo::exists(state.folders().workDir() + "/JOB2.qe5"));
}

// The current job is remembered in the client ini as folder and save name,
// read through 254 bytes: a new job whose name could not be remembered with
// its folder is refused where it is named, and one that can is made.
TEST_F(SyosaiTest, ANameTooLongToBeRememberedWithItsFolderIsRefused)
{
    // At two bytes a character the folder's own name takes 120 bytes. A name of 70 adds 140, and
    // 260 is over the 254 even before the rest of the path; a name of 40 adds 80, and 200 leaves
    // room for the work folder in front.
    jobFol = state.folders().workDir() + u'/' + QString(60, QChar(u'工'));
    ASSERT_TRUE(QDir().mkpath(jobFol));
    for (const int length : {70, 40}) {
        messages.clear();
        QString name;
        whenModal([&](QDialog* d) {
            setBox(d, "txtDataMei", QString(length, QChar(u'名')));
            setBox(d, "txtMituNo", "1");
            saveAndClose(d);
            // One callback serves both lengths: the form is still open only when the name was
            // refused, and then it has to be closed without saving.
            if (d->isVisible()) {
                messages.answer(vbNo);
                click(d, "cmdClose");
            }
        });
        const int result = frmVrkSyosai::FormShow(nullptr, jobFol, name, frmVrkSyosai::ModeNew);
        if (length == 70) {
            EXPECT_EQ(result, 7);
            ASSERT_GE(messages.count(), 2);
            EXPECT_EQ(messages.shown()[1].prompt,
                      "工事フォルダとデータ名が長すぎます\nデータ名を短くして下さい");
            EXPECT_EQ(QDir(jobFol).entryList(QDir::Files), QStringList());
        } else {
            EXPECT_EQ(result, 6);
            EXPECT_EQ(name, QString(40, QChar(u'名')));
            // Writes the pair to the client ini for real, to show that an accepted name can be
            // remembered with its folder.
            EXPECT_TRUE(VrkIniFileIO::CurrentKoji(VrkIniFileIO::ModeWrite, jobFol, name));
        }
    }
}

// Copying takes the source's name in and gives the new one back. The password and the amount go
// along with the title, while UsedFlag must be empty in the copy and an edited title must not
// reach the source.
TEST_F(SyosaiTest, CopyKeepsAmountsAndPasswordAndIsNotInUse)
{
    makeJob("JOB1", "1", "secret", "1", 1234567);
    // A row outside the title, so the count of 1 below shows that the job's data is copied and not
    // just the title fields.
    jobfixture::exec(jobPath("JOB1"), "INSERT INTO 設計書ヘッダ VALUES (1, 0)");
    QString name = "JOB1";
    whenModal([&](QDialog* d) {
        EXPECT_EQ(boxText(d, "txtDataMei"), "JOB1");
        EXPECT_EQ(child<QLabel>(d, "lblKojiKakaku")->text(), "1,234,567");
        setBox(d, "txtDataMei", "JOB1の写し");
        setBox(d, "txtKojimei", "写しの工事");
        saveAndClose(d);
    });
    EXPECT_EQ(frmVrkSyosai::FormShow(nullptr, jobFol, name, frmVrkSyosai::ModeCopy), 6);
    EXPECT_EQ(name, "JOB1の写し");
    const CVrkKojiTitle copy = readTitle(name);
    EXPECT_EQ(copy.Kojimei, "写しの工事");
    EXPECT_EQ(copy.password, "secret");
    EXPECT_EQ(copy.Kakaku, vb::Currency::fromInteger(1234567).value());
    EXPECT_TRUE(copy.UsedFlag.isEmpty());
    EXPECT_EQ(jobfixture::scalar(jobPath(name), "SELECT count(*) FROM 設計書ヘッダ"), 1);
    EXPECT_EQ(readTitle("JOB1").Kojimei, "JOB1工事") << "the source is untouched";
}

// The title write fails after the save has begun, and no JOB2 may remain. The second save uses the
// same name in the same open form, and a leftover file would get it refused as a duplicate.
TEST_F(SyosaiTest, FailedTitleWriteLeavesNoHalfMadeJobAndTheNameFree)
{
    QString name;
    whenModal([&](QDialog* d) {
        setBox(d, "txtDataMei", "JOB2");
        setBox(d, "txtMituNo", "2");
        // Longer than the field holds, as only a damaged entry could be.
        child<QLineEdit>(d, "txtKojimei")->setText(QString(60, u'工'));
        saveAndClose(d);
        EXPECT_TRUE(messages.lastPrompt().startsWith("工事タイトルが保存できません\n"));
        EXPECT_FALSE(jobExists("JOB2"));
        child<QLineEdit>(d, "txtKojimei")->setText("工事");
        saveAndClose(d);
    });
    EXPECT_EQ(frmVrkSyosai::FormShow(nullptr, jobFol, name, frmVrkSyosai::ModeNew), 6);
    EXPECT_EQ(readTitle("JOB2").Kojimei, "工事");
}

// In this mode the save name cannot be edited, and saving must update two places: the title in the
// job and the job's row in the folder's list.
TEST_F(SyosaiTest, ModifyFromTheMainWindowWritesTitleAndListRow)
{
    makeJob("JOB1", "1");
    jobfixture::makeList(jobFol);
    CVrkKojiListRead list;
    list.KojiFol = jobFol;
    CVrkKojiListRec rec;
    // The row begins with just the save name, so the number found in it afterwards must have come
    // from the form.
    rec.Hozonmei = "JOB1";
    list.gyo = {rec};
    ASSERT_EQ(list.WriteList(), 0);

    QString name = "JOB1";
    whenModal([&](QDialog* d) {
        EXPECT_FALSE(child<QLineEdit>(d, "txtDataMei")->isEnabled());
        setBox(d, "txtMituNo", "R7-9");
        saveAndClose(d);
    });
    EXPECT_EQ(frmVrkSyosai::FormShow(nullptr, jobFol, name, frmVrkSyosai::ModeModifyMain), 6);
    EXPECT_EQ(readTitle("JOB1").MituNo, "R7-9");
    // The object still holds the rows it wrote before, so the list is read again from disk before
    // comparing.
    ASSERT_EQ(list.ReadList(), 0);
    EXPECT_EQ(list.gyo.front().MituNo, "R7-9");

    // A job whose title cannot be read is not shown.
    QString missing = "NONE";
    // No callback is queued because the form must not open: an unreadable title ends the call with
    // a message and 7.
    EXPECT_EQ(frmVrkSyosai::FormShow(nullptr, jobFol, missing, frmVrkSyosai::ModeModify), 7);
    EXPECT_TRUE(messages.lastPrompt().startsWith("工事タイトルが読み込めません\n"));
}

TEST_F(SyosaiTest, VariantPresetsRemarksAndHidesTheOverheadRules)
{
    VrkDec::gVariantMode = 1;
    QString name;
    whenModal([&](QDialog* d) {
        EXPECT_EQ(boxText(d, "txtBiko"), "据え付日○月○日 ＥＸ着工日○月○日");
        // isHidden reports the widget's own hidden state, so it does not turn true merely because
        // the box lies on a page that is not in front.
        EXPECT_TRUE(child<QComboBox>(d, "cboKeihiType")->isHidden());
        EXPECT_TRUE(child<QLineEdit>(d, "txtYosanKamoku")->isHidden() ||
                    !child<QLineEdit>(d, "txtYosanKamoku")->isVisibleTo(d));
        click(d, "cmdClose");
    });
    EXPECT_EQ(frmVrkSyosai::FormShow(nullptr, jobFol, name, frmVrkSyosai::ModeNew), 7);
}

// The defaults point at set0 and the folder table offers set1, so finding set1 in the saved title
// proves that the choice in the change dialog reached the job.
TEST_F(SyosaiTest, ChangedSetUnitPriceAndCompanyDefaultsAreSaved)
{
    QString sets[2];
    for (int i = 0; i < 2; ++i) {
        sets[i] = state.folders().workDir() + QStringLiteral("/set%1").arg(i);
        for (const char* file : {"Tan.jkd", "Tan.std", "Tan.ktd"})
            state.folders().writeFile(QStringLiteral("set%1/").arg(i) + file, "x");
    }
    CFolTblRec row;
    row.no = 1;
    row.Title = "県単価";
    row.corvanfol = row.sekotanfol = row.kisotanfol = sets[1];
    VrkDec::gFolTbl.gyo = {row};
    // Filled by position: the first value is saved as Addr1, the fifth as Tanto and the last as
    // fax.
    TblKaishaRec company{"住所一", "住所二", "契約者", "問合せ", "担当", "03-1", "03-2"};
    VrkDec::gKaishaTbl.Rec = {company};
    VrkDec::gKit.corvanfol = VrkDec::gKit.sekotanfol = VrkDec::gKit.kisotanfol = sets[0];

    QString name;
    whenModal([&](QDialog* d) {
        // Queued before cmdTanChange is clicked, because that click does not return until the
        // inner dialog closes.
        whenModal([&](QDialog* change) {
            EXPECT_EQ(change->windowTitle(), "設定単価変更");
            child<QComboBox>(change, "cboTitle")->setCurrentIndex(1);
            click(change, "cmdOK_0");
        });
        click(d, "cmdTanChange");
        EXPECT_EQ(child<QLabel>(d, "lblFolTableTitle")->text(), "県単価");
        // cmdKitei asks before it fills in the company defaults, so OK is queued first.
        messages.answer(vbOK);
        click(d, "cmdKitei");
        EXPECT_EQ(child<QComboBox>(d, "cboTanto")->currentText(), "担当");
        setBox(d, "txtDataMei", "JOB3");
        setBox(d, "txtMituNo", "3");
        saveAndClose(d);
    });
    EXPECT_EQ(frmVrkSyosai::FormShow(nullptr, jobFol, name, frmVrkSyosai::ModeNew), 6);
    const CVrkKojiTitle t = readTitle("JOB3");
    EXPECT_EQ(t.sekotanfol, sets[1]);
    EXPECT_EQ(t.Addr1, "住所一");
    EXPECT_EQ(t.Tanto, "担当");
    EXPECT_EQ(t.fax, "03-2");
}

// Follows the focus chain itself instead of sending Tab keys, so fields on pages that are not in
// front are reached too. The order wanted is the name, 変更 and the tabs, then the fields page by
// page, and 閉じる last.
TEST_F(SyosaiTest, TabWalksTheFieldsPageByPageTopToBottom)
{
    const QStringList expected = {
        "txtDataMei", "cmdTanChange", "SSTab1",
        // 工事
        "txtMituNo", "txtNendo", "txtNen", "txtTuki", "txtHi", "txtHaccyusya", "txtKojimei",
        "cboSekoKubun", "txtKojibasyo", "txtJiNen", "txtJiTuki", "txtJiHi", "txtItNen", "txtItTuki",
        "txtItHi", "txtSekkeiSetumei1", "txtSekkeiSetumei2", "txtSekkeiSetumei3",
        // 予算・会社
        "cboKeihiType", "txtYosanKamoku", "txtMoku", "txtSaibun", "txtJigyoMei", "txtJusyo1",
        "txtJusyo2", "txtKeiyakumei", "txtToiawase", "cboTanto", "txtTel", "txtFax", "cmdKitei",
        // 概要・見積
        "txtKojiGaiyo1", "txtKojiGaiyo2", "txtKojiGaiyo3", "txtKigen", "txtJoken", "txtBiko",
        "txtAtesaki1", "txtAtesaki2", "cmdClose"};
    QStringList walked;
    QString name;
    whenModal([&](QDialog* d) {
        QWidget* start = child<QLineEdit>(d, "txtDataMei");
        QWidget* w = start;
        do {
            // The chain also runs through widgets that Tab does not stop at or that the list does
            // not name; those are passed over, and a name is noted once, where it first appears.
            if ((w->focusPolicy() & Qt::TabFocus) && expected.contains(w->objectName()) &&
                !walked.contains(w->objectName()))
                walked << w->objectName();
            // The chain is a ring, so the walk ends when it is back at the save name box, and
            // starting there makes that box the first entry.
            w = w->nextInFocusChain();
        } while (w != start);
        click(d, "cmdClose");
    });
    (void)frmVrkSyosai::FormShow(nullptr, jobFol, name, frmVrkSyosai::ModeNew);
    EXPECT_EQ(walked, expected);
}
