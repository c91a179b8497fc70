/*
 * Checks the title of a job file, the one row that describes a job, and the in-use flag kept in
 * it. Each test gets a new JOB1 whose title table is empty; store or WriteTitle puts a row in.
 * ReadTitle fills the members and, if ReadChkMode and ReadPassword were set before, also judges
 * password and use into ReadChkStatus. takeUsedFlag claims the job, while the two setters change
 * single fields. The calls return 0 for success, -1 for no title or a job in use, -2 for a file
 * that cannot be opened and 3163 for a text that is too long.
 */
#include "job/core/CVrkKojiTitle.h"

#include "JobFixture.h"
#include "TestFolders.h"

#include <QDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

class CVrkKojiTitleTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(jobfixture::makeJob(folder(), job()), QString()); }

    QString folder() const { return folders.workDir(); }
    static QString job() { return QStringLiteral("JOB1"); }
    QString jobPath() const { return QDir(folder()).filePath(job() + QStringLiteral(".qe5")); }

    // Names the file through folder and save name; the .qe5 ending is added by the class. Reading
    // or writing is left to the test.
    CVrkKojiTitle title() const
    {
        CVrkKojiTitle t;
        t.KojiFol = folder();
        t.KojiHozonmei = job();
        return t;
    }

    // Writes a title with the given password and in-use flag.
    void store(const QString& password, const QString& usedFlag)
    {
        // Replaces whatever title is there. The fixed estimate number R6-001 serves as a marker:
        // later checks look for it to see that the row was not touched.
        CVrkKojiTitle t = title();
        t.MituNo = QStringLiteral("R6-001");
        t.password = password;
        t.UsedFlag = usedFlag;
        ASSERT_EQ(t.WriteTitle(), 0) << t.msg.toStdString();
    }

    TestFolders folders;
};

// Amounts are given as text because a double could not hold them: 922337203685477.5807 has 19
// significant digits, a double keeps about 16.
vb::Currency money(const char* text)
{
    return vb::Currency::fromString(QString::fromLatin1(text)).value();
}

TEST_F(CVrkKojiTitleTest, WrittenTitleReadsBackFieldForField)
{
    CVrkKojiTitle w = title();
    // Every text property gets its own value, so a field read into the wrong
    // property shows.
    QString CVrkKojiTitle::*texts[] = {
        &CVrkKojiTitle::corvanfol,   &CVrkKojiTitle::sekotanfol,  &CVrkKojiTitle::kisotanfol,
        &CVrkKojiTitle::MituNo,      &CVrkKojiTitle::nendo,       &CVrkKojiTitle::Nen,
        &CVrkKojiTitle::Tuki,        &CVrkKojiTitle::hi,          &CVrkKojiTitle::haccyusya,
        &CVrkKojiTitle::Kojimei,     &CVrkKojiTitle::SekouKubun,  &CVrkKojiTitle::KojiBasyo,
        &CVrkKojiTitle::KokiJiNen,   &CVrkKojiTitle::KokiJiTuki,  &CVrkKojiTitle::KokiJiHi,
        &CVrkKojiTitle::KokiItNen,   &CVrkKojiTitle::KokiItTuki,  &CVrkKojiTitle::KokiItHi,
        &CVrkKojiTitle::Setumei1,    &CVrkKojiTitle::Setumei2,    &CVrkKojiTitle::Setumei3,
        &CVrkKojiTitle::Gaiyo1,      &CVrkKojiTitle::Gaiyo2,      &CVrkKojiTitle::Gaiyo3,
        &CVrkKojiTitle::YosanKamoku, &CVrkKojiTitle::Moku,        &CVrkKojiTitle::MokuSaibun,
        &CVrkKojiTitle::JigyoMei,    &CVrkKojiTitle::SuireiKigen, &CVrkKojiTitle::Joken,
        &CVrkKojiTitle::Biko,        &CVrkKojiTitle::Atesaki1,    &CVrkKojiTitle::Atesaki2,
        &CVrkKojiTitle::Addr1,       &CVrkKojiTitle::Addr2,       &CVrkKojiTitle::Keiyakusyamei,
        &CVrkKojiTitle::toiawase,    &CVrkKojiTitle::Tanto,       &CVrkKojiTitle::tel,
        &CVrkKojiTitle::fax,         &CVrkKojiTitle::password,    &CVrkKojiTitle::UsedFlag,
    };
    // The 42 members get "1" to "42". Two digits at most also fit the narrowest of the fields
    // tested for length, Tuki with its two bytes.
    int n = 0;
    for (auto member : texts)
        w.*member = QString::number(++n);
    // Some members are then given realistic texts: a path, full-width digits, and a single quote
    // that would end an SQL string if it were pasted into the statement.
    w.corvanfol = QStringLiteral("/data/単価/条件");
    w.password = QStringLiteral("it's");
    w.Kojimei = QStringLiteral("県道１号線道路改良工事");
    w.SekouKubun = QStringLiteral("請負");
    w.KeihiType = 1;
    w.Kakaku = money("123456789012.3456");
    w.Zei = money("-0.0001");
    // The largest amount a Currency can hold, 2^63 - 1 ten-thousandths. Together with the -0.0001
    // above it shows that no step passes through a rounding type.
    w.kojihi = money("922337203685477.5807");
    ASSERT_EQ(w.WriteTitle(), 0) << w.msg.toStdString();

    CVrkKojiTitle r = title();
    ASSERT_EQ(r.ReadTitle(), 0) << r.msg.toStdString();
    // Because the values are numbered, a failure message tells which member went wrong.
    for (auto member : texts)
        EXPECT_EQ(r.*member, w.*member);
    EXPECT_EQ(r.KeihiType, 1);
    EXPECT_EQ(r.Kakaku, w.Kakaku);
    EXPECT_EQ(r.Zei, w.Zei);
    EXPECT_EQ(r.kojihi, w.kojihi);
    // The column holds the amount as an integer of ten-thousandths: 123456789012.3456 becomes
    // 1234567890123456.
    EXPECT_EQ(jobfixture::scalar(jobPath(), "SELECT 工事価格 FROM タイトル"), 1234567890123456);
}

TEST_F(CVrkKojiTitleTest, WriteLeavesExactlyOneRow)
{
    // Three rows put in behind the class's back: WriteTitle must remove them all, not add a fourth
    // or update one.
    jobfixture::exec(jobPath(), "INSERT INTO タイトル (見積書No) VALUES ('a'), ('b'), ('c')");
    store(QString(), QStringLiteral("0"));
    EXPECT_EQ(jobfixture::scalar(jobPath(), "SELECT count(*) FROM タイトル"), 1);
}

TEST_F(CVrkKojiTitleTest, NullColumnsReadAsTheirDefaults)
{
    jobfixture::exec(jobPath(), "INSERT INTO タイトル (見積書No) VALUES (NULL)");
    CVrkKojiTitle r = title();
    // Old values in the object, to show that ReadTitle overwrites a member even when its column is
    // NULL.
    r.Kojimei = QStringLiteral("stale");
    r.Kakaku = money("5");
    ASSERT_EQ(r.ReadTitle(), 0) << r.msg.toStdString();
    // These five read NULL as "0"; the work name and the password below read it as empty.
    for (const QString& zero : {r.YosanKamoku, r.Moku, r.MokuSaibun, r.JigyoMei, r.UsedFlag})
        EXPECT_EQ(zero, QStringLiteral("0"));
    EXPECT_EQ(r.Kojimei, QString());
    EXPECT_EQ(r.password, QString());
    EXPECT_TRUE(r.Kakaku.isZero());
    EXPECT_EQ(r.KeihiType, 0);
}

TEST_F(CVrkKojiTitleTest, TextLongerThanItsFieldIsRefusedAndOldRowStays)
{
    store(QString(), QStringLiteral("0"));
    struct Case
    {
        // The member under test, with the longest text that fits and one that is just too long.
        QString CVrkKojiTitle::*member;
        QString fits;
        QString tooLong;
    };
    const QString wide50 = QString(25, QChar(u'工'));
    // The limits count bytes, a full-width character taking two. The estimate number holds 15:
    // seven wide characters and a digit fit, eight wide ones make 16. The work name holds 50, so
    // one more x is refused. For Tanto even a trailing blank counts and is not trimmed away.
    const Case cases[] = {
        {&CVrkKojiTitle::MituNo, QString(7, QChar(u'あ')) + u'1', QString(8, QChar(u'あ'))},
        {&CVrkKojiTitle::Tuki, QStringLiteral("12"), QStringLiteral("123")},
        {&CVrkKojiTitle::Kojimei, wide50, wide50 + u'x'},
        {&CVrkKojiTitle::Tanto, QString(10, QChar(u'担')), QString(10, QChar(u'担')) + u' '},
        // Half-width kana take one byte each.
        {&CVrkKojiTitle::tel, QString(30, QChar(u'ｱ')), QString(31, QChar(u'ｱ'))},
    };
    for (const Case& c : cases) {
        CVrkKojiTitle w = title();
        // Differs from the stored marker, so a refused write that still replaced the row would
        // show.
        w.MituNo = QStringLiteral("new");
        w.*c.member = c.tooLong;
        EXPECT_EQ(w.WriteTitle(), 3163) << c.tooLong.toStdString();
        EXPECT_FALSE(w.msg.isEmpty());

        CVrkKojiTitle r = title();
        ASSERT_EQ(r.ReadTitle(), 0);
        EXPECT_EQ(r.MituNo, QStringLiteral("R6-001"));

        // The object that was just refused is used again: a failed write leaves nothing behind
        // that would block the next one.
        w.*c.member = c.fits;
        ASSERT_EQ(w.WriteTitle(), 0) << w.msg.toStdString();
        ASSERT_EQ(r.ReadTitle(), 0);
        EXPECT_EQ(r.*c.member, c.fits);
        // The write that fitted replaced the row, so the marker has to be put back before the next
        // case looks for it.
        store(QString(), QStringLiteral("0"));
    }
}

TEST_F(CVrkKojiTitleTest, ReadCheckAddsUpItsStatuses)
{
    const QString nonePw;
    const QString mine = QStringLiteral("pw1");
    const QString other = QStringLiteral("pw2");
    struct Case
    {
        QString jobPassword;
        const char* usedFlag;
        int mode;
        int status;
        QString message;
    };
    const QString noPassword = QStringLiteral("パスワードが指定されていません");
    const QString mismatch = QStringLiteral("パスワードが一致しません");
    const QString inUse = QStringLiteral("指定工事は他で使用中です");
    // Mode bit 1 asks for the password, bit 4 for the in-use flag, and the findings add up: 1 for
    // a mismatch, 8 for a job without password, 256 for in use. With mode 5, another password and
    // the flag set give 1 + 256 = 257, no password and the flag set give 8 + 256 = 264. When both
    // kinds are found, the message is the one for in use. Mode 0 checks nothing.
    const Case cases[] = {
        {nonePw, "0", 1, 8, noPassword},
        {other, "0", 1, 1, mismatch},
        {mine, "0", 1, 0, QString()},
        // The comparison is exact.
        {QStringLiteral("PW1"), "0", 1, 1, mismatch},
        {other, "1", 5, 257, inUse},
        {nonePw, "1", 5, 264, inUse},
        {mine, "1", 4, 256, inUse},
        {other, "1", 0, 0, QString()},
        {mine, "0", 5, 0, QString()},
    };
    for (const Case& c : cases) {
        store(c.jobPassword, QString::fromLatin1(c.usedFlag));
        CVrkKojiTitle r = title();
        // Mode and password must be set before ReadTitle, which does the check as part of the
        // read.
        r.ReadChkMode = c.mode;
        r.ReadPassword = mine;
        // A refused check is not a failed read: the result stays 0, and the caller has to look at
        // ReadChkStatus.
        ASSERT_EQ(r.ReadTitle(), 0);
        EXPECT_EQ(r.ReadChkStatus, c.status) << c.jobPassword.toStdString() << " mode " << c.mode;
        EXPECT_EQ(r.ReadChkMsg, c.message);
    }
}

TEST_F(CVrkKojiTitleTest, EditCheckRefusesByRightsPasswordAndUse)
{
    const QString login = QStringLiteral("pw1");
    struct Case
    {
        bool master;
        QString loginPassword;
        QString jobPassword;
        const char* usedFlag;
        bool allowed;
    };
    const Case cases[] = {
        // Master rights open any job that is free.
        {true, login, QString(), "0", true},
        {true, login, QStringLiteral("pw2"), "0", true},
        {true, login, login, "1", false},
        // Without login nobody asks the in-use flag.
        {true, QString(), QStringLiteral("pw2"), "1", true},
        // Without master rights only the job of one's own password.
        {false, login, login, "0", true},
        {false, login, QStringLiteral("pw2"), "0", false},
        {false, login, QString(), "0", false},
        {false, login, login, "1", false},
        // A run without login and without master rights opens nothing.
        {false, QString(), QString(), "0", false},
    };
    for (const Case& c : cases) {
        store(c.jobPassword, QString::fromLatin1(c.usedFlag));
        CVrkKojiTitle r = title();
        // Goes through the same two steps as opening a job: rights and login choose the mode, then
        // the read judges the title by it. In the last case login and job password are both empty,
        // and that does not count as a match.
        r.ReadChkMode = CVrkKojiTitle::editCheckMode(c.master, c.loginPassword);
        r.ReadPassword = c.loginPassword;
        ASSERT_EQ(r.ReadTitle(), 0);
        // What matters is whether the status is 0, not which findings it adds up.
        EXPECT_EQ(r.ReadChkStatus == 0, c.allowed)
            << "master " << c.master << " login '" << c.loginPassword.toStdString() << "' job '"
            << c.jobPassword.toStdString() << "' flag " << c.usedFlag;
    }
}

TEST_F(CVrkKojiTitleTest, InUseFlagIsTakenByExactlyOneOfManyAtOnce)
{
    store(QString(), QStringLiteral("0"));
    std::atomic<int> taken = 0;
    std::atomic<int> refused = 0;
    std::vector<std::thread> machines;
    for (int i = 0; i < 8; ++i) {
        // Each thread has its own title object, so they meet only in the job file, as separate
        // machines would.
        machines.emplace_back([&] {
            CVrkKojiTitle t = title();
            const int status = t.takeUsedFlag();
            // Any other outcome is counted in neither number, so an unexpected error makes the sum
            // fall short of 8 and the checks below fail.
            if (status == 0)
                ++taken;
            else if (status == -1 && t.msg == QStringLiteral("指定工事は他で使用中です"))
                ++refused;
        });
    }
    for (auto& machine : machines)
        machine.join();
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(refused, 7);

    CVrkKojiTitle t = title();
    // Releasing the flag makes the job free to be taken again, and the last read shows that taking
    // it really wrote "1" to the file.
    ASSERT_EQ(t.SetUsedFlagTitle(0), 0);
    EXPECT_EQ(t.takeUsedFlag(), 0);
    ASSERT_EQ(t.ReadTitle(), 0);
    EXPECT_EQ(t.UsedFlag, QStringLiteral("1"));
}

TEST_F(CVrkKojiTitleTest, FlagAndPasswordUpdatesTouchOnlyTheirFields)
{
    store(QStringLiteral("old"), QStringLiteral("0"));
    CVrkKojiTitle t = title();
    // Quotes, a semicolon and an SQL comment mark must arrive as plain text; pasted into a
    // statement they would end the string early.
    ASSERT_EQ(t.SetPasswordUsedFlagTitle(QStringLiteral("o'neil\"; --"), 1), 0)
        << t.msg.toStdString();
    ASSERT_EQ(t.ReadTitle(), 0);
    EXPECT_EQ(t.password, QStringLiteral("o'neil\"; --"));
    EXPECT_EQ(t.UsedFlag, QStringLiteral("1"));
    EXPECT_EQ(t.MituNo, QStringLiteral("R6-001"));

    // The other direction: changing the flag alone leaves the password as it was.
    ASSERT_EQ(t.SetUsedFlagTitle(0), 0);
    ASSERT_EQ(t.ReadTitle(), 0);
    EXPECT_EQ(t.UsedFlag, QStringLiteral("0"));
    EXPECT_EQ(t.password, QStringLiteral("o'neil\"; --"));
}

TEST_F(CVrkKojiTitleTest, MissingJobEmptyTableAndForeignPathsAreReported)
{
    // The file exists but has no title row, which is -1, unlike the -2 for a file that cannot be
    // opened.
    CVrkKojiTitle empty = title();
    EXPECT_EQ(empty.ReadTitle(), -1);
    EXPECT_EQ(empty.msg, QStringLiteral("タイトルデータがありません"));
    EXPECT_EQ(empty.takeUsedFlag(), -1);
    EXPECT_EQ(empty.msg, QStringLiteral("タイトルデータがありません"));

    // A save name that is a path reaches no file, even an existing one.
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("sub")));
    // JOB2 really exists in the subfolder, so its -2 below can come only from the name being
    // refused, not from a missing file.
    ASSERT_EQ(jobfixture::makeJob(QDir(folder()).filePath(QStringLiteral("sub")), "JOB2"),
              QString());
    // Each says why: the file that is missing, or the name that names none.
    const QString why[] = {QStringLiteral("ファイル '%1' が見つかりません。")
                               .arg(QDir(folder()).filePath(QStringLiteral("NOJOB.qe5"))),
                           QStringLiteral("ファイル名に使用できない文字が含まれています")};
    // Steps through why in parallel with the names, so both must stay in the same order.
    int i = 0;
    for (const QString& name : {QStringLiteral("NOJOB"), QStringLiteral("sub/JOB2")}) {
        CVrkKojiTitle t = title();
        t.KojiHozonmei = name;
        EXPECT_EQ(t.ReadTitle(), -2);
        EXPECT_EQ(t.msg, QStringLiteral("工事データファイルが開けません\n") + why[i++]);
        EXPECT_EQ(t.SetUsedFlagTitle(1), -2);
        EXPECT_EQ(t.WriteTitle(), -2);
        EXPECT_EQ(t.takeUsedFlag(), -2);
    }
    // Even WriteTitle did not create the missing job file.
    EXPECT_FALSE(QFileInfo::exists(QDir(folder()).filePath(QStringLiteral("NOJOB.qe5"))));
}

} // namespace

// A lock that another program holds too long is reported like a set in-use flag, although both
// jobs have the flag free. Two job files are needed because the two kinds of lock are tested side
// by side.
TEST_F(CVrkKojiTitleTest, JobLockedElsewherePastTheBusyTimeoutIsInUse)
{
    // One program holds the whole file (nothing can even be read), another
    // only its write lock; both outlast the busy timeout.
    store(QString(), QStringLiteral("0"));
    ASSERT_EQ(jobfixture::makeJob(folder(), QStringLiteral("JOB2")), QString());
    CVrkKojiTitle second = title();
    second.KojiHozonmei = QStringLiteral("JOB2");
    ASSERT_EQ(second.WriteTitle(), 0);

    db::Database holder1 = jobfixture::open(jobPath());
    db::Database holder2 = jobfixture::open(QDir(folder()).filePath(QStringLiteral("JOB2.qe5")));
    ASSERT_TRUE(holder1.executeScript(QStringLiteral("BEGIN EXCLUSIVE")).ok());
    ASSERT_TRUE(holder2.executeScript(QStringLiteral("BEGIN IMMEDIATE")).ok());
    CVrkKojiTitle first = title();
    int firstStatus = 0;
    int secondStatus = 0;
    // Runs beside the call on the first job so that the two waits for the busy timeout overlap.
    // The join must come before secondStatus is read.
    std::thread other([&] { secondStatus = second.takeUsedFlag(); });
    firstStatus = first.takeUsedFlag();
    other.join();
    EXPECT_EQ(firstStatus, -1);
    EXPECT_EQ(first.msg, QStringLiteral("指定工事は他で使用中です"));
    EXPECT_EQ(secondStatus, -1);
    EXPECT_EQ(second.msg, QStringLiteral("指定工事は他で使用中です"));

    // Once the locks are gone the same two objects succeed, so the earlier refusal neither set the
    // flag nor left an object unusable.
    ASSERT_TRUE(holder1.executeScript(QStringLiteral("ROLLBACK")).ok());
    ASSERT_TRUE(holder2.executeScript(QStringLiteral("ROLLBACK")).ok());
    EXPECT_EQ(first.takeUsedFlag(), 0) << first.msg.toStdString();
    EXPECT_EQ(second.takeUsedFlag(), 0) << second.msg.toStdString();
}
