#include "design/core/VrkSekkeiCom.h"

#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "base/core/VrkDBIO.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/TanFolChangeService.h"
#include "job/core/CVrkKojiTitle.h"
#include "job/core/VrkDec.h"
#include "platform/db/Database.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(InitSekkeiFolTest, NewDocumentHasTheElevenFixedFolders)
{
    CVrkSekkei doc;
    VrkSekkeiCom::InitSekkeiFol(doc);

    // Folders in the order a depth-first walk meets them, each parent directly before its
    // children. The level decides two of the flags: level 1 takes no unit price sheets (tanka 0),
    // and level 3 takes no subfolders (fol 0). The fixed headings of kinds 2 to 4 are not editable
    // at level 1, while the heading of kind 1 is.
    struct Expected
    {
        QString title;
        int kind, edit, fol, tanka, level;
    };
    const QList<Expected> expected = {
        {QStringLiteral("工事区分１"), 1, 1, 1, 0, 1},
        {QStringLiteral("工種１"), 1, 1, 1, 1, 2},
        {QStringLiteral("種別１"), 1, 1, 0, 1, 3},
        {QStringLiteral("共通仮設費"), 2, 0, 1, 0, 1},
        {QStringLiteral("共通仮設費(積上)"), 2, 1, 1, 1, 2},
        {QStringLiteral("運搬費"), 2, 1, 0, 1, 3},
        {QStringLiteral("イメージアップ経費"), 2, 1, 0, 1, 3},
        {QStringLiteral("現場管理費"), 3, 0, 1, 0, 1},
        {QStringLiteral("現場管理費(積上)"), 3, 1, 1, 1, 2},
        {QStringLiteral("一般管理費"), 4, 0, 1, 0, 1},
        {QStringLiteral("一般管理費(積上)"), 4, 1, 1, 1, 2},
    };
    // Points into the lists owned by doc, so doc must not be changed while these pointers are in
    // use.
    QList<const CVrkFol*> walked;
    // A std::function rather than auto, because the lambda calls itself by name and captures that
    // name by reference.
    std::function<void(const QList<CVrkFol>&, int)> walk = [&](const QList<CVrkFol>& list,
                                                               int level) {
        for (const CVrkFol& f : list) {
            // Level is stored in the folder itself, so it is compared with the depth at which the
            // walk really finds the folder.
            EXPECT_EQ(f.Level, level) << f.Title.toStdString();
            walked.append(&f);
            walk(f.fol, level + 1);
        }
    };
    walk(doc.fol, 1);
    EXPECT_EQ(doc.fol.size(), 4);
    // An assert and not an expectation, since the loop below indexes both lists with the same
    // counter.
    ASSERT_EQ(walked.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const CVrkFol& f = *walked[i];
        const Expected& e = expected[i];
        EXPECT_EQ(f.Title, e.title);
        EXPECT_EQ(f.Kubun, e.kind) << e.title.toStdString();
        EXPECT_EQ(f.editflg, e.edit) << e.title.toStdString();
        EXPECT_EQ(f.folflg, e.fol) << e.title.toStdString();
        EXPECT_EQ(f.tankaflg, e.tanka) << e.title.toStdString();
        // Unit, amount and the empty sheet list are the same for the eleven folders, so they are
        // not columns of the table.
        EXPECT_EQ(f.Tani, QStringLiteral("式"));
        EXPECT_EQ(f.kingakuGen, QStringLiteral("0"));
        EXPECT_TRUE(f.tanka.isEmpty());
    }
}

// The flags are a bit set. Modes 0 and 5 give the same values; mode 1 adds 32 to them (149 becomes
// 181), and mode 3 adds 32 and drops 16 (149 becomes 165). Kind 3 is the union of kinds 1 and 2:
// 149 | 18 = 151.
TEST(ExploreFlagsTest, ModeAndKindGiveTheExplorerFlags)
{
    const struct
    {
        int mode, kind, flags;
    } cases[] = {{0, 1, 149}, {0, 2, 18}, {0, 3, 151}, {5, 1, 149}, {5, 2, 18}, {5, 3, 151},
                 {1, 1, 181}, {1, 2, 50}, {1, 3, 183}, {3, 1, 165}, {3, 2, 34}, {3, 3, 167}};
    for (const auto& c : cases)
        EXPECT_EQ(VrkSekkeiCom::exploreFlags(c.mode, c.kind), c.flags) << c.mode << "/" << c.kind;
}

// Runs ExploreTanka against a scripted explorer. A test sets status, shown and choice before the
// call and reads seen and seenCall afterwards.
class ExploreTankaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The choice is put into the object only with an OK status, but independently of the
        // returned value, so a test can offer a choice and still report that no explorer was
        // shown.
        Interface::setExplorer([this](Interface& object, const Interface::ExploreCall& call) {
            ++calls;
            // A copy, because the object belongs to the caller and need not outlive the call.
            seen = object;
            seenCall = call;
            object.RtStatus = status;
            if (status == GCRTVAL_OK)
                object.tanka = choice;
            return shown;
        });
    }
    // The callback captures this, so it must not stay installed once the fixture is destroyed.
    void TearDown() override { Interface::setExplorer({}); }

    bool explore(int mode, int kind, const QString& code, const QString& kisotanfol,
                 const QString& sekotanfol = QStringLiteral("/elsewhere/sekotan"))
    {
        return VrkSekkeiCom::ExploreTanka(mode, kind, code, kisotanfol, sekotanfol,
                                          QStringLiteral("/elsewhere/corvan"), result);
    }
    // Attrib 1 marks a construction price, the kind of choice that a mode 3 pick accepts.
    static TankaObject sekou(const QString& code)
    {
        CSekou s;
        s.Attrib = 1;
        s.CODE = code;
        return s;
    }

    ProgramState state;
    ScriptedMessages messages;
    int calls = 0;
    Interface seen;
    Interface::ExploreCall seenCall;
    bool shown = true;
    qint32 status = GCRTVAL_OK;
    TankaObject choice = sekou(QStringLiteral("A0010"));
    // Holds no price until a pick is adopted; tankaAttrib then gives -1, which the refusal tests
    // use to show that nothing was written.
    TankaObject result;
};

// Uses a password that differs from the usual one, so that the three pass fields can be seen to
// follow the shared setting and not a constant.
TEST_F(ExploreTankaTest, CallCarriesTheSettingsAndHandsBackTheChoice)
{
    VrkDBIO::SetSharedPassword(QStringLiteral("secret"));
    const bool adopted =
        explore(3, 3, QStringLiteral("a0010"), QStringLiteral("/elsewhere/kisotan"));
    // Set back before the assert, which leaves the test at once on failure and would otherwise let
    // the changed password reach later tests.
    VrkDBIO::SetSharedPassword(QStringLiteral("dozoruz"));
    ASSERT_TRUE(adopted);
    EXPECT_EQ(std::get<CSekou>(result).CODE, QStringLiteral("A0010"));
    EXPECT_EQ(seen.PropertyName, QStringLiteral("詳細"));
    EXPECT_EQ(seen.SystemPath, VrkDec::gProgPath);
    EXPECT_EQ(seen.Sini, VrkDec::gProgPath + QStringLiteral("/Vrk.ini"));
    EXPECT_EQ(seen.CIni, VrkDec::gCliPath + QStringLiteral("/vrk5cli.ini"));
    EXPECT_EQ(seen.Fini, VrkDec::gCliPath + QStringLiteral("/Fmt.ini"));
    EXPECT_EQ(seen.TbPathA, VrkDec::gSysPath);
    EXPECT_EQ(seen.TbPathC, VrkDec::gCliPath);
    EXPECT_EQ(seen.pass0, QStringLiteral("secret"));
    EXPECT_EQ(seen.pass1, QStringLiteral("secret"));
    EXPECT_EQ(seen.pass2, QStringLiteral("secret"));
    EXPECT_EQ(seen.KbImpTb, VrkDec::gProgPath + QStringLiteral("/Kbimport.inf"));
    EXPECT_EQ(seen.FmtPath, VrkDec::gFmtPath);
    EXPECT_TRUE(seen.Tinf.endsWith(QStringLiteral("/TanFol.inf")));
    // The code is handed over as typed; the lower-case letter is not changed.
    EXPECT_EQ(seen.DefaultCode, QStringLiteral("a0010"));
    // ExploreTanka is given folders and appends the database file name of each kind itself. Slot 1
    // takes the construction prices and slot 3 the conditional ones; slot 2 stays empty.
    EXPECT_EQ(seenCall.Fname0, QStringLiteral("/elsewhere/kisotan/Tan.ktd"));
    EXPECT_EQ(seenCall.Fname1, QStringLiteral("/elsewhere/sekotan/Tan.std"));
    EXPECT_EQ(seenCall.Fname2, QString());
    EXPECT_EQ(seenCall.Fname3, QStringLiteral("/elsewhere/corvan/Tan.jkd"));
    EXPECT_EQ(seenCall.TanMode, 3);
    // The explorer gets a defaults object of its own to read and save.
    EXPECT_NE(seenCall.kit, nullptr);
    // Mode 3 with kind 3, as in the flag table above; the folders lie outside the program folder,
    // so nothing is reduced.
    EXPECT_EQ(seenCall.flags, 167);
}

// The first letter has to fit the mode: A passes in modes 1 and 3 but not in 0, S passes in 0, z
// in 5, and Q does not pass in 3. A code that does not fit is replaced by an empty one, and the
// explorer is still opened.
TEST_F(ExploreTankaTest, DefaultCodeIsPassedOnlyWhereItSuitsTheMode)
{
    const QString folder = QStringLiteral("/elsewhere/kisotan");
    const struct
    {
        int mode;
        const char* code;
        bool passed;
    } cases[] = {{3, "A0010", true}, {1, "A0010", true}, {0, "A0010", false}, {5, "z001", true},
                 {0, "S1", true},    {3, "Q1", false},   {1, "", true}};
    for (const auto& c : cases) {
        explore(c.mode, 1, QString::fromUtf8(c.code), folder);
        EXPECT_EQ(seen.DefaultCode, c.passed ? QString::fromUtf8(c.code) : QString())
            << c.mode << " " << c.code;
    }
}

// For a price folder inside the program folder, the flags asked for with kind 1 become those of
// kind 2: 149 becomes 18, 181 becomes 50 and 165 becomes 34. With the master flag set they stay as
// asked.
TEST_F(ExploreTankaTest, UnitPricesInsideTheProgramFolderArePickOnlyWithoutMasterRights)
{
    const QString prog = VrkDec::gProgPath;
    const QString inside = prog + QStringLiteral("/Kisotan");
    QDir().mkpath(inside);
    // Shares the text prefix of the program folder but is another folder.
    const QString sibling = prog + QStringLiteral("2/Kisotan");
    // Names the same folder as inside once the dots are folded, so a plain text comparison of the
    // two paths would not be enough.
    const QString dotted = prog + QStringLiteral("/Sub/../Kisotan");
    const struct
    {
        int master;
        int mode;
        QString kisotanfol;
        QString sekotanfol;
        // Modes 0 and 5 go by the basic price folder: a construction folder inside leaves mode 0
        // at 149. In mode 1 either folder is enough to reduce the flags, and the program folder
        // itself counts as inside.
        int flags;
    } cases[] = {
        {0, 0, inside, sibling, 18}, {0, 0, dotted, sibling, 18},   {0, 0, sibling, inside, 149},
        {0, 5, inside, sibling, 18}, {0, 1, sibling, inside, 50},   {0, 3, inside, sibling, 34},
        {1, 0, inside, inside, 149}, {0, 0, sibling, sibling, 149}, {0, 1, prog, sibling, 50},
    };
    for (const auto& c : cases) {
        VrkDec::gMasterFlag = c.master;
        explore(c.mode, 1, QString(), c.kisotanfol, c.sekotanfol);
        EXPECT_EQ(seenCall.flags, c.flags)
            << c.master << " " << c.mode << " " << c.kisotanfol.toStdString();
    }
}

// Mode 3 wants a construction price (attribute 1), so a basic one (attribute 0) brings up a prompt
// and leaves the result untouched. Mode 1 takes the same choice.
TEST_F(ExploreTankaTest, BasicUnitPricePickedForAConstructionPickIsRefused)
{
    CKisotan basic;
    basic.Attrib = 0;
    choice = basic;
    EXPECT_FALSE(explore(3, 3, QString(), QStringLiteral("/elsewhere/kisotan")));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("施工単価を選択してください"));
    EXPECT_EQ(tankaAttrib(result), -1);

    EXPECT_TRUE(explore(1, 3, QString(), QStringLiteral("/elsewhere/kisotan")));
    EXPECT_EQ(tankaAttrib(result), 0);
}

TEST_F(ExploreTankaTest, NoChoiceOrNoExplorerGivesFalse)
{
    status = GCRTVAL_CANCEL;
    EXPECT_FALSE(explore(0, 1, QString(), QStringLiteral("/k")));
    status = GCRTVAL_OK;
    // The callback has stored a choice with an OK status by now, so the false it returns must be
    // enough to leave the result empty. Neither case shows a message.
    shown = false;
    EXPECT_FALSE(explore(0, 1, QString(), QStringLiteral("/k")));
    EXPECT_EQ(tankaAttrib(result), -1);
    EXPECT_EQ(messages.count(), 0);
}

// Stands in for the folder dialog. Folders come in the order conditional, construction, basic, and
// the answer uses that order too, after its result number: 1 accepts, 2 cancels.
class ScriptedFolderChange : public TanFolChangeService
{
public:
    Answer showTanFolChange(const QString& c, const QString& s, const QString& k) override
    {
        shownWith = {c, s, k};
        return answer;
    }
    QStringList shownWith;
    Answer answer;
};

class ChangeTanFolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The earlier service is kept so that TearDown can put it back even when a test has
        // installed another one or none.
        previous = setTanFolChangeService(&dialog);
        for (const QString& name : {QStringLiteral("c/Tan.jkd"), QStringLiteral("s/Tan.std"),
                                    QStringLiteral("k/Tan.ktd")}) {
            const QString path = dir(name);
            QDir().mkpath(QFileInfo(path).absolutePath());
            // Empty databases are enough, because the check under test is whether the file opens.
            // A failed assert here skips the test body, but TearDown still runs.
            ASSERT_TRUE(db::Database::create(path, QStringLiteral("dozoruz")).ok());
        }
        title.corvanfol = QStringLiteral("/old/c");
        title.sekotanfol = QStringLiteral("/old/s");
        title.kisotanfol = QStringLiteral("/old/k");
    }
    void TearDown() override { setTanFolChangeService(previous); }
    QString dir(const QString& name) const { return folders.workDir() + u'/' + name; }

    TestFolders folders;
    ScriptedMessages messages;
    ScriptedFolderChange dialog;
    TanFolChangeService* previous = nullptr;
    CVrkKojiTitle title;
};

TEST_F(ChangeTanFolTest, AcceptedFoldersThatOpenAreTaken)
{
    dialog.answer = {1, dir(QStringLiteral("c")), dir(QStringLiteral("s")),
                     dir(QStringLiteral("k"))};
    EXPECT_EQ(VrkSekkeiCom::ChangeTanFol(title, QStringLiteral("外部単価ﾌｫﾙﾀﾞ変更")), 0);
    // The dialog starts from the folders the title holds at the time of the call.
    EXPECT_EQ(dialog.shownWith, QStringList({QStringLiteral("/old/c"), QStringLiteral("/old/s"),
                                             QStringLiteral("/old/k")}));
    EXPECT_EQ(title.corvanfol, dir(QStringLiteral("c")));
    EXPECT_EQ(title.sekotanfol, dir(QStringLiteral("s")));
    EXPECT_EQ(title.kisotanfol, dir(QStringLiteral("k")));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ChangeTanFolTest, CancelOrAFolderThatDoesNotOpenLeavesTheTitle)
{
    // These folders would open, so the unchanged title comes from the cancel alone, which is also
    // silent.
    dialog.answer = {2, dir(QStringLiteral("c")), dir(QStringLiteral("s")),
                     dir(QStringLiteral("k"))};
    EXPECT_EQ(VrkSekkeiCom::ChangeTanFol(title, QStringLiteral("cap")), -1);
    EXPECT_EQ(messages.count(), 0);

    // Without Tan.std and Tan.ktd the construction folder is refused first.
    dialog.answer = {1, dir(QStringLiteral("c")), dir(QStringLiteral("none")),
                     dir(QStringLiteral("none"))};
    EXPECT_EQ(VrkSekkeiCom::ChangeTanFol(title, QStringLiteral("cap")), -1);
    // Two of the three databases are missing, yet one message appears: the check stops at the
    // first failure.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.lastPrompt().startsWith(
        QStringLiteral("指定された施工単価が使用できません\r\n\r\n")));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("cap"));
    EXPECT_EQ(title.sekotanfol, QStringLiteral("/old/s"));
    // The conditional folder did open, but the title takes the three folders together or not at
    // all.
    EXPECT_EQ(title.corvanfol, QStringLiteral("/old/c"));

    // Without a service nobody can be asked, and the call ends like a cancel.
    setTanFolChangeService(nullptr);
    EXPECT_EQ(VrkSekkeiCom::ChangeTanFol(title, QStringLiteral("cap")), -1);
}

// The databases are tried in the order conditional, construction, basic. With all three missing,
// the message is therefore about the conditional prices.
TEST_F(ChangeTanFolTest, OpenCheckNamesTheFirstDatabaseThatFails)
{
    EXPECT_TRUE(VrkSekkeiCom::CheckTanFolOpen(dir(QStringLiteral("c")), dir(QStringLiteral("s")),
                                              dir(QStringLiteral("k")), QStringLiteral("cap")));
    EXPECT_FALSE(VrkSekkeiCom::CheckTanFolOpen(dir(QStringLiteral("none")),
                                               dir(QStringLiteral("none")),
                                               dir(QStringLiteral("none")), QStringLiteral("cap")));
    EXPECT_TRUE(
        messages.lastPrompt().startsWith(QStringLiteral("指定された条件単価が使用できません")));
    EXPECT_FALSE(VrkSekkeiCom::CheckTanFolOpen(dir(QStringLiteral("c")), dir(QStringLiteral("s")),
                                               dir(QStringLiteral("none")), QStringLiteral("cap")));
    EXPECT_TRUE(
        messages.lastPrompt().startsWith(QStringLiteral("指定された基礎単価が使用できません")));
    // One message for each of the two failures, none for the check that succeeds.
    EXPECT_EQ(messages.count(), 2);
}

} // namespace
