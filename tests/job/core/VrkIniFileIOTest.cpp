/*
 * Checks the settings functions against ini files in a scratch installation: defaults, number
 * parsing, unknown modes, round trips and special rules for folders and passwords. Mode 3 reads
 * and mode 4 writes, through the same reference arguments. Each test makes its own ProgramState
 * first, which sets the folders the functions use, then writes an ini or leaves it absent.
 * Variables start with a value that can't be the expected answer, so an untouched one shows.
 */
#include "job/core/VrkIniFileIO.h"

#include "ProgramState.h"
#include "base/core/VrkDBIO.h"
#include "job/core/VrkDec.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace VrkIniFileIO;

namespace {

struct WholeCase
{
    const char* name;
    // A plain function pointer is enough, as the lambdas in the table capture nothing; they fix
    // the mode and kind, leaving one signature for all.
    bool (*read)(qint32&);
    qint32 fresh;
};

} // namespace

TEST(VrkIniFileIO, FreshInstallationReadsEveryDefault)
{
    ProgramState state;
    const WholeCase cases[] = {
        {"VariantMode", [](qint32& v) { return VariantMode(3, v); }, 0},
        {"SekkeiType", [](qint32& v) { return SekkeiType(3, v); }, 0},
        {"DevelopMode", [](qint32& v) { return DevelopMode(3, v); }, 0},
        {"運転単価コード最低桁数", [](qint32& v) { return CodeMinDigits(3, 1, v); }, 7},
        {"損料コード最低桁数", [](qint32& v) { return CodeMinDigits(3, 2, v); }, 9},
        {"基礎単価コード最低桁数", [](qint32& v) { return CodeMinDigits(3, 3, v); }, 7},
        {"施工単価コード最低桁数", [](qint32& v) { return CodeMinDigits(3, 4, v); }, 7},
        {"運転単価コード発番桁数", [](qint32& v) { return CodeNumberDigits(3, 1, v); }, 10},
        {"施工単価コード発番桁数", [](qint32& v) { return CodeNumberDigits(3, 4, v); }, 10},
        {"PasswordUse", [](qint32& v) { return PasswordUse(3, v); }, 0},
        {"TankaSetMode", [](qint32& v) { return TankaSetMode(3, v); }, 0},
        {"RecalcImportMode", [](qint32& v) { return RecalcImportMode(3, v); }, 1},
        {"MainSpreadCodeDisp", [](qint32& v) { return MainSpreadCodeDisp(3, v, 11); }, 0},
    };
    for (const WholeCase& c : cases) {
        // None of the defaults is -99, so a reader that returns true without setting the value is
        // caught.
        qint32 value = -99;
        EXPECT_TRUE(c.read(value)) << c.name;
        EXPECT_EQ(value, c.fresh) << c.name;
    }

    QString text = QStringLiteral("x");
    EXPECT_TRUE(ProjectName(3, text));
    EXPECT_EQ(text, QStringLiteral("翠嶺"));
    EXPECT_TRUE(DBPassword(3, text));
    EXPECT_EQ(text, QStringLiteral("dozoruz"));
    // These text settings have no default: the "x" must be replaced by an empty string, with
    // success still reported.
    for (auto read : {SampleKojiIniDirSet, CorvanFolder, SekotanFolder, KisotanFolder, EvalixDllDir,
                      BackUpDir, SavedPassword}) {
        text = QStringLiteral("x");
        EXPECT_TRUE(read(3, text));
        EXPECT_TRUE(text.isEmpty());
    }
    double width = -1;
    EXPECT_TRUE(MainTreeWidth(3, width, 11));
    EXPECT_EQ(width, 0);

    QString folder;
    QString name = QStringLiteral("x");
    EXPECT_TRUE(CurrentKoji(3, folder, name));
    // Without a stored job the folder falls back to Sample below the program folder, and no job is
    // named.
    EXPECT_EQ(folder, state.programDir() + QStringLiteral("/Sample"));
    EXPECT_TRUE(name.isEmpty());
}

TEST(VrkIniFileIO, WholeNumbersRoundTiesToEvenAndKeepTheVariableOnOverflow)
{
    ProgramState state;
    struct Case
    {
        const char* stored;
        qint32 expected;
    };
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4. Leading digits count, so 7abc is
    // 7 and abc is 0. A comma ends the value, so " 12 , 3" gives 12.
    const Case cases[] = {
        {"2.5", 2}, {"3.5", 4}, {"-2.5", -2},    {"7abc", 7},
        {"abc", 0}, {"0", 0},   {" 12 , 3", 12}, {"99999999999", 55}, // beyond 32 bits: unchanged
    };
    for (const Case& c : cases) {
        ProgramState::writeText(state.systemIni(),
                                QStringLiteral("[System]\n運転単価コード最低桁数=%1\n")
                                    .arg(QString::fromUtf8(c.stored)));
        // 55 is neither the default 7 nor a parsed result, so it tells an untouched variable from
        // both. 99999999999 exceeds 2147483647 and leaves it at 55.
        qint32 value = 55;
        EXPECT_TRUE(CodeMinDigits(3, 1, value));
        EXPECT_EQ(value, c.expected) << c.stored;
    }
}

TEST(VrkIniFileIO, EmptyValueGivesTheDefaultButAStoredZeroStays)
{
    ProgramState state;
    ProgramState::writeText(state.clientIni(),
                            QStringLiteral("[設計書]\n再計算取り込みモード=  \n[クライアント]\n"));
    ProgramState::writeText(
        state.systemIni(),
        QStringLiteral("[System]\n損料コード最低桁数=0\nプロジェクト名=東西,建設\n"));
    // Starts at 0, so the 1 read next must come from the default; the stored value is just spaces.
    qint32 value = 0;
    ASSERT_TRUE(RecalcImportMode(3, value));
    EXPECT_EQ(value, 1);
    ASSERT_TRUE(CodeMinDigits(3, 2, value));
    // The stored 0 wins over this key's default of 9.
    EXPECT_EQ(value, 0);
    QString title;
    ASSERT_TRUE(ProjectName(3, title));
    // The project name ends at its first comma.
    EXPECT_EQ(title, QStringLiteral("東西"));
}

TEST(VrkIniFileIO, ModesAndKindsOutsideTheKeysDoNothing)
{
    ProgramState state;
    qint32 value = 1;
    QString text = QStringLiteral("t");
    double width = 5;
    // These three settings refuse mode 4, so they can be read but not written. The calls after
    // them fail on an unknown mode, code kind or window kind.
    EXPECT_FALSE(VariantMode(4, value));
    EXPECT_FALSE(ProjectName(4, text));
    EXPECT_FALSE(DBPassword(4, text));
    EXPECT_FALSE(SekkeiType(5, value));
    EXPECT_FALSE(CodeMinDigits(3, 5, value));
    EXPECT_FALSE(MainTreeWidth(4, width, 12));
    // A refused write must not create an ini file as a side effect.
    EXPECT_FALSE(QFile::exists(state.systemIni()));
    EXPECT_FALSE(QFile::exists(state.clientIni()));
    QString path = QStringLiteral("unchanged");
    GetIniFileName(1, path);
    EXPECT_EQ(path, QStringLiteral("unchanged"));
}

TEST(VrkIniFileIO, ValuesWrittenReadBack)
{
    ProgramState state;
    qint32 mode = 1;
    ASSERT_TRUE(SekkeiType(4, mode));
    double width = 3120.5;
    ASSERT_TRUE(MainTreeWidth(4, width, 11));
    WindowRect rect{2, -120, 300, 9000, 6000};
    ASSERT_TRUE(WindowSize(4, rect, 14));
    std::array<QString, 4> run{QStringLiteral("1.05"), QStringLiteral("0"), QStringLiteral("0.9"),
                               QStringLiteral("1.1")};
    ASSERT_TRUE(RunPrograms(4, run));
    QList<double> widths{1200, 0, 850.25};
    ASSERT_TRUE(SpreadColWidths(4, widths, 12));
    // The job folder has to exist, because reading falls back to Sample for one that doesn't.
    QString folder = state.programDir();
    QString name = QStringLiteral("工事A");
    ASSERT_TRUE(CurrentKoji(4, folder, name));

    qint32 readMode = 0;
    EXPECT_TRUE(SekkeiType(3, readMode));
    EXPECT_EQ(readMode, 1);
    double readWidth = 0;
    EXPECT_TRUE(MainTreeWidth(3, readWidth, 11));
    EXPECT_EQ(readWidth, 3120.5);
    WindowRect readRect;
    EXPECT_TRUE(WindowSize(3, readRect, 14));
    EXPECT_EQ(readRect.WindowState, 2);
    EXPECT_EQ(readRect.Left, -120);
    EXPECT_EQ(readRect.Top, 300);
    EXPECT_EQ(readRect.Width, 9000);
    EXPECT_EQ(readRect.Height, 6000);
    // Starts at 1 throughout; a key that was never written reads as zeros instead of leaving the
    // rectangle alone.
    WindowRect other{1, 1, 1, 1, 1};
    EXPECT_TRUE(WindowSize(3, other, 4)); // kind 4 is another key
    EXPECT_EQ(other.Height, 0);
    std::array<QString, 4> readRun;
    EXPECT_TRUE(RunPrograms(3, readRun));
    EXPECT_EQ(readRun, run);
    // The list's length sets how many widths are read. Three were stored, so the last two of the
    // five become 0.
    QList<double> longer(5, -1.0);
    EXPECT_TRUE(SpreadColWidths(3, longer, 12));
    EXPECT_EQ(longer, (QList<double>{1200, 0, 850.25, 0, 0}));
    QString readFolder;
    QString readName;
    EXPECT_TRUE(CurrentKoji(3, readFolder, readName));
    EXPECT_EQ(readFolder, state.programDir());
    EXPECT_EQ(readName, QStringLiteral("工事A"));
}

// A folder that is gone, or a file where it stood, is no job folder; the
// save name stays for the job list of the Sample folder.
TEST(VrkIniFileIO, CurrentJobInADeletedFolderFallsBackToSampleKeepingTheName)
{
    ProgramState state;
    ProgramState::writeText(state.programDir() + QStringLiteral("/file"), QStringLiteral("x"));
    // The second is a regular file and the third a path below that file, so neither can be a
    // folder.
    for (const char* stored : {"gone", "file", "file/below"}) {
        SCOPED_TRACE(stored);
        ProgramState::writeText(state.clientIni(),
                                QStringLiteral("[クライアント]\n処理対象工事=%1/%2,工事B\n")
                                    .arg(state.programDir(), QString::fromLatin1(stored)));
        QString folder;
        QString name;
        ASSERT_TRUE(CurrentKoji(3, folder, name));
        EXPECT_EQ(folder, VrkDec::gProgPath + QStringLiteral("/Sample"));
        EXPECT_EQ(name, QStringLiteral("工事B"));
    }
}

TEST(VrkIniFileIO, StoredFoldersGetForwardSlashes)
{
    ProgramState state;
    // The job folder must be real or CurrentKoji would give Sample. The other folder read below is
    // returned without existing here, with its slashes turned.
    QDir().mkpath(state.programDir() + QStringLiteral("/jobs/a"));
    ProgramState::writeText(state.clientIni(),
                            QStringLiteral("[クライアント]\n処理対象工事=%1\\jobs\\a,s1\n[Quillet]"
                                           "\n条件単価フォルダ=C:\\tan\\corvan\n")
                                .arg(state.programDir()));
    QString folder;
    QString name;
    ASSERT_TRUE(CurrentKoji(3, folder, name));
    EXPECT_EQ(folder, state.programDir() + QStringLiteral("/jobs/a"));
    ASSERT_TRUE(CorvanFolder(3, folder));
    EXPECT_EQ(folder, QStringLiteral("C:/tan/corvan"));
}

TEST(VrkIniFileIO, LoginPasswordIsNeverKeptInTheIni)
{
    ProgramState state;
    QString secret = QStringLiteral("himitsu");
    // The write reports success though nothing is stored, so callers needn't treat it as an error.
    EXPECT_TRUE(SavedPassword(4, secret));
    EXPECT_FALSE(QFile::exists(state.clientIni()));

    ProgramState::writeText(state.clientIni(), QStringLiteral("[クライアント]\nパスワード=old\n"));
    QString read = QStringLiteral("x");
    EXPECT_TRUE(SavedPassword(3, read));
    EXPECT_TRUE(read.isEmpty());
    // With a value already in the ini, the same call removes it and doesn't put the new one in its
    // place. Reading alone gave an empty string but left the file as it was.
    EXPECT_TRUE(SavedPassword(4, secret));
    const QByteArray bytes = TestFolders::readFile(state.clientIni());
    EXPECT_FALSE(bytes.contains("old"));
    EXPECT_FALSE(bytes.contains("himitsu"));
}

TEST(VrkIniFileIO, DatabasePasswordComesFromTheSystemIniAtStartUp)
{
    ProgramState state;
    EXPECT_EQ(VrkDBIO::SharedPassword(), QStringLiteral("dozoruz"));
    // The blanks around the value are trimmed but the comma stays, unlike in the project name,
    // where it ends the text.
    ProgramState::writeText(state.systemIni(), QStringLiteral("[System]\nDBPassword= a,b \n"));
    // The new value takes effect when the paths are set up again, not when the file is written.
    VrkDec::InitPaths();
    EXPECT_EQ(VrkDBIO::SharedPassword(), QStringLiteral("a,b"));
    // The shared password is held outside this test's own variables, so it is put back for tests
    // that run later in the same process.
    VrkDBIO::SetSharedPassword(QStringLiteral("dozoruz"));
}
