#include "FieldLimits.h"
#include "ModalMessages.h"
#include "QuestionOnScreen.h"
#include "SampleJobWindow.h"
#include "platform/ui/Grid.h"
#include "tests/design/core/DesignFixture.h"

#include <QAction>
#include <QFile>
#include <QMessageBox>
#include <QScreen>

// 設計書作成's 保存 on the shipped sample job stored otherwise than its rows
// give it: the question before the store names every figure the store
// replaces, or counts it; the box it stands in tells every sheet apart on
// the screen, however it must cut its lines; and いいえ leaves the window and
// the file as they were before 保存.

// Named: the test sources of this folder are compiled together.
namespace storequestion_window {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Every text of the document a file holds: its folders' titles and amounts,
// its sheets' own and their sides', its job prices' and its totals. A side's
// and a job price's own cost items no file holds; 費目表示 and 施工単価の編集
// work them out before they show them.
QStringList textsOf(const CVrkSekkei& doc)
{
    QStringList texts;
    const auto side = [&texts](CVrkTankaS shown) {
        shown.Himokus = makeHimokus();
        designfixture::appendSideTexts(texts, shown);
    };
    const auto folder = [&](const auto& self, const CVrkFol& f) -> void {
        texts << f.Title << f.kingakuGen << f.kingakuHen;
        for (const CVrkFol& below : f.fol)
            self(self, below);
        for (const CVrkTanka& t : f.tanka) {
            texts << t.meisyo << t.Kikaku << t.Tani << t.Tekiyo << t.memo;
            side(t.Gen);
            side(t.Hen);
        }
    };
    for (const CVrkFol& f : doc.fol)
        folder(folder, f);
    for (const QList<CVrkSekouTan>* prices : {&doc.SekouTanGen, &doc.SekouTanHen}) {
        for (const CVrkSekouTan& price : *prices) {
            const CSekou& s = price.Sekou;
            texts << s.CODE << s.Name << s.kikaku << s.amount << s.tanka << s.total;
            for (const CGyo& g : s.gyo) {
                texts << g.CODE << g.Name << g.kikaku << g.amount << g.tanka << g.total;
                for (const CHimoku& item : g.Himokus)
                    texts << item.CODE << item.Gaku;
            }
        }
    }
    texts << doc.cyokkoGen << doc.cyokkoHen << doc.KKyotuGen << doc.KKyotuHen;
    return texts;
}

// The texts that differ, each with the two before it to tell where it is.
std::string differences(const QStringList& a, const QStringList& b)
{
    std::string out;
    if (a.size() != b.size())
        out += "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + "\n";
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i])
            out += (a.mid(std::max<qsizetype>(0, i - 2), 2).join(u'|') + u'|' + a[i] +
                    QStringLiteral(" ≠ ") + b[i] + u'\n')
                       .toStdString();
    }
    return out;
}

class SekkeiStoreQuestionTest : public SampleJobWindowTest
{
protected:
    void save(int answer)
    {
        messages.clear();
        messages.answer(answer);
        window->mnuFileSave->trigger();
    }

    [[nodiscard]] QString read(const QString& sql) const
    {
        db::Database database = jobfixture::open(jobPath());
        auto query = database.prepare(sql);
        if (!query || !query->next())
            return QStringLiteral("(none)");
        return query->text(0);
    }
};

// The first ten sheets stored one yen over what their rows give, and two
// more a yen over in 単価 and 金額: the question named those two by their
// 単価 alone, as it named every sheet past the tenth, and はい stored their
// 金額 without a word. Each is named with both figures; はい stores what it
// named.
TEST_F(SekkeiStoreQuestionTest, EveryFigureOfEverySheetTheQuestionShowsIsNamed)
{
    jobfixture::exec(jobPath(), QStringLiteral("UPDATE \"1位の単価ヘッダ\" SET 当初金額 = "
                                               "CAST(当初金額 AS INTEGER) + 1 WHERE no <= 10"));
    jobfixture::exec(jobPath(),
                     QStringLiteral("UPDATE \"1位の単価ヘッダ\" SET 当初単価 = '20261', 当初金額 = "
                                    "'1944961' WHERE 名称 = '根固めブロック据付'"));
    jobfixture::exec(jobPath(),
                     QStringLiteral("UPDATE \"1位の単価ヘッダ\" SET 当初単価 = '20941', 当初金額 = "
                                    "'942301' WHERE 名称 = '水替'"));
    open();
    save(vbNo);
    ASSERT_EQ(messages.count(), 1);
    const QString prompt = messages.lastPrompt();
    for (const QString& named :
         {QStringLiteral(
              "河川改修工事 / 根固め工 / 根固めブロック工 / 根固めブロック据付（当初設計）\n"
              "　単価　20,261 → 20,260\n"
              "　金額　1,944,961 → 1,944,960\n"),
          QStringLiteral("河川改修工事 / 仮設工 / 水替工 / 水替（当初設計）\n"
                         "　単価　20,941 → 20,940\n"
                         "　金額　942,301 → 942,300\n"),
          QStringLiteral("河川改修工事 / 河川土工 / 掘削工 / 掘削（当初設計）\n"
                         "　金額　464,251 → 464,250\n")}) {
        EXPECT_TRUE(prompt.contains(named)) << named.toStdString() << "\n" << prompt.toStdString();
    }
    // Twelve sheets and the totals fit: nothing is counted.
    EXPECT_FALSE(prompt.contains(QStringLiteral("ほか"))) << prompt.toStdString();

    save(vbYes);
    EXPECT_EQ(read(QStringLiteral("SELECT 当初金額 || '/' || 当初単価 FROM \"1位の単価ヘッダ\" "
                                  "WHERE 名称 = '根固めブロック据付'")),
              QStringLiteral("1944960/20260"));
    EXPECT_EQ(read(QStringLiteral("SELECT 当初金額 || '/' || 当初単価 FROM \"1位の単価ヘッダ\" "
                                  "WHERE 名称 = '水替'")),
              QStringLiteral("942300/20940"));
}

// A row whose stored 名称 and 規格 are not its job price's, and whose cost
// items the file splits otherwise than its unit price does, on a sheet whose
// figures are what its rows give: 保存 → いいえ (asked for another sheet's
// figure) left the grid showing the job price's コンクリート打設 while the file
// held 古い名称, and the cost items recomputed. いいえ gives back every text
// the recalculation re-read: the window shows what it showed before 保存.
TEST_F(SekkeiStoreQuestionTest, NoGivesBackEveryTextTheRecalculationReRead)
{
    jobfixture::exec(
        jobPath(),
        QStringLiteral("UPDATE \"1位の単価明細\" SET 名称 = '古い名称', 規格 = '旧規格', "
                       "費目0 = '23610', 費目1 = '0', 費目2 = '0' "
                       "WHERE 親no = 5 AND 行番号 = 1"));
    jobfixture::exec(jobPath(), QStringLiteral("UPDATE \"1位の単価ヘッダ\" SET 当初金額 = '942301' "
                                               "WHERE 名称 = '水替'"));
    open();
    select(QStringLiteral("基礎コンクリート"));
    ASSERT_EQ(window->ssT->text(4, 1), QStringLiteral("古い名称"));
    ASSERT_EQ(window->ssT->text(5, 1), QStringLiteral("旧規格"));
    // The sheet left, so that 保存 stores no panel into it.
    select(QStringLiteral("基礎工"));
    const QStringList shown = textsOf(window->state().sekkei);
    const QByteArray before = bytesOf(jobPath());

    save(vbNo);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.lastPrompt().contains(QStringLiteral("　金額　942,301 → 942,300")));
    EXPECT_FALSE(messages.lastPrompt().contains(QStringLiteral("基礎コンクリート")));
    EXPECT_EQ(bytesOf(jobPath()), before);
    const QStringList after = textsOf(window->state().sekkei);
    EXPECT_EQ(after, shown) << differences(shown, after);
    select(QStringLiteral("基礎コンクリート"));
    EXPECT_EQ(window->ssT->text(4, 1), QStringLiteral("古い名称"));
    EXPECT_EQ(window->ssT->text(5, 1), QStringLiteral("旧規格"));
}

// The box the question stood in, as the user saw it.
struct BoxSeen
{
    QString prompt;
    QString text;
    QRect area;
    QRect frame;
    QList<QRect> buttons;
};

// 保存 from the menu, the question answered いいえ through the programs' own
// message box, which is looked at while it stands.
BoxSeen declineThroughTheBox(frmVrkSekkeiMain& window)
{
    ModalMessages modal;
    BoxSeen seen;
    modal.whileShown([&seen](const msg::Message& message, QMessageBox& box) {
        seen.prompt = message.prompt;
        seen.text = box.text();
        seen.area = box.screen()->availableGeometry();
        seen.frame = box.frameGeometry();
        for (QAbstractButton* button : box.buttons())
            seen.buttons.append({button->mapToGlobal(QPoint(0, 0)), button->size()});
    });
    modal.answer(vbNo);
    window.mnuFileSave->trigger();
    EXPECT_EQ(modal.count(), 1);
    return seen;
}

void expectOnTheScreen(const BoxSeen& seen)
{
    EXPECT_TRUE(seen.area.contains(seen.frame)) << ::testing::PrintToString(seen.frame);
    EXPECT_EQ(seen.buttons.size(), 2);
    for (const QRect& button : seen.buttons)
        EXPECT_TRUE(seen.area.contains(button)) << ::testing::PrintToString(button);
}

QString fullWidthNumber(int n)
{
    QString digits;
    for (const QChar c : QStringLiteral("%1").arg(n, 3, 10, QChar(u'0')))
        digits += QChar(u'０' + (c.unicode() - u'0'));
    return digits;
}

// 200 sheets of the longest name, 「００１河川改修工事仮締切大型土のう設置撤去第三工区」
// on, each stored a yen over: on a notebook's screen the box showed fourteen
// lines alike, each 「河川改修工事 / 仮設工 / 仮締切工…」 ending in the same
// 「…大型土のう設置撤去第三工区（当初設計）」, and on a smaller one it left a
// sheet's figure out while the sheet's name stood. On every screen, with the
// sample's folders and with folders of the longest titles, each line names
// one sheet, and a sheet's figures stand or go with it.
TEST_F(SekkeiStoreQuestionTest, TwoHundredSheetsOfTheLongestNameAreToldApartOnTheScreen)
{
    int job = 0;
    for (const bool longestFolders : {false, true}) {
        SCOPED_TRACE(longestFolders ? "folders of the longest titles" : "the sample's folders");
        copySample(QStringLiteral("jobs-%1").arg(++job));
        CVrkSekkei doc = stored();
        CVrkFol& kasen = doc.fol[0];
        CVrkFol& kasetsu = kasen.fol[3];
        CVrkFol& shimekiri = kasetsu.fol[0];
        ASSERT_EQ(shimekiri.Title, QStringLiteral("仮締切工"));
        if (longestFolders)
            kasen.Title = kasetsu.Title = shimekiri.Title = fieldlimits::folderTitle();
        const CVrkTanka donou = shimekiri.tanka.at(0);
        ASSERT_EQ(donou.Gen.kingaku, QStringLiteral("408000"));
        const QString folders =
            QStringList{kasen.Title, kasetsu.Title, shimekiri.Title}.join(QStringLiteral(" / ")) +
            QStringLiteral(" / ");
        QStringList holders = {QStringLiteral("設計書（当初設計）")};
        shimekiri.tanka.clear();
        for (int i = 1; i <= 200; ++i) {
            CVrkTanka sheet = donou;
            sheet.meisyo =
                fullWidthNumber(i) +
                fieldlimits::fullWidth(22, u"河川改修工事仮締切大型土のう設置撤去第三工区");
            sheet.Gen.kingaku = QStringLiteral("408001");
            shimekiri.tanka.append(sheet);
            holders.append(folders + sheet.meisyo + QStringLiteral("（当初設計）"));
        }
        ASSERT_EQ(doc.WriteSekkei(), 0) << doc.Func_errmsg().toStdString();
        open();
        const QByteArray before = bytesOf(jobPath());

        const BoxSeen seen = declineThroughTheBox(*window);
        expectOnTheScreen(seen);
        ASSERT_TRUE(
            seen.prompt.contains(holders.at(1) + QStringLiteral("\n　金額　408,001 → 408,000")))
            << seen.prompt.toStdString();
        questiononscreen::expectHoldersApart(seen.text, seen.prompt, holders);
        EXPECT_EQ(bytesOf(jobPath()), before);
        window.reset();
    }
}

// A job price's 基準数量 stored as a figure of a million characters that
// reads as 0: the question names it as stored, and the window froze for
// most of a minute before the box stood, laying the figure out. The box
// cuts it first: its label never holds more than a screenful, and the figure
// shows its beginning and its end.
TEST_F(SekkeiStoreQuestionTest, AMillionCharacterFigureIsAskedAboutAtOnceOnTheScreen)
{
    const QString figure = QStringLiteral("0.") + QString(999'997, u'0') + u'4';
    jobfixture::exec(jobPath(), QStringLiteral("UPDATE 施工単価Ｈ SET 数量 = '%1' WHERE コード = "
                                               "'A000000020' AND 設計区分 = 0")
                                    .arg(figure));
    open();
    const QByteArray before = bytesOf(jobPath());
    const questiononscreen::LabelWatch watch;
    const BoxSeen seen = declineThroughTheBox(*window);
    ASSERT_TRUE(
        seen.prompt.contains(QStringLiteral("　基準数量　") + figure + QStringLiteral(" → 1")))
        << seen.prompt.left(2000).toStdString();
    EXPECT_LT(watch.most(), 5'000);
    expectOnTheScreen(seen);
    const QStringList lines = seen.text.split(u'\n');
    EXPECT_EQ(lines.first(), seen.prompt.section(u'\n', 0, 0));
    EXPECT_EQ(lines.last(), QStringLiteral("このまま保存しますか？"));
    const auto named = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
        return line.startsWith(QStringLiteral("　基準数量　0.000"));
    });
    ASSERT_NE(named, lines.end()) << seen.text.toStdString();
    EXPECT_TRUE(named->contains(u'…'));
    EXPECT_TRUE(named->endsWith(QStringLiteral("004 → 1"))) << named->toStdString();
    EXPECT_EQ(bytesOf(jobPath()), before);
}

} // namespace storequestion_window
