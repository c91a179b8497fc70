#include "apps/Vrk5/app/VrkMainStart.h"

#include "apps/Vrk5/app/LoginPasswordStore.h"
#include "apps/Vrk5/app/frmPassWord.h"
#include "apps/Vrk5/app/frmVrkMain.h"
#include "apps/Vrk5/app/frmVrkVer.h"
#include "conditional/core/JKTEditCom.h"
#include "job/core/CVrkKojiTitle.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "job/core/VrkMain.h"
#include "job/core/VrkTables.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/ProfileUty.h"
#include "platform/ini/SplitFields.h"
#include "platform/io/FileWrite.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "platform/text/Cp932.h"
#include "platform/vb/VbString.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <algorithm>
#include <memory>
#include <optional>

namespace VrkMain {
namespace {

const QString kSeedFolder = QStringLiteral("Vrk5cli-seed");
const QString kClientIni = QStringLiteral("vrk5cli.ini");
const QString kProgramMark = QStringLiteral("<PROGRAM>");

// One instance per client folder: two copies would write the same client
// ini and tables. The folder is named by a hash, so any path fits a file name.
QString instanceLockPath()
{
    const QFileInfo client(VrkDec::gCliPath);
    QString key = client.canonicalFilePath();
    if (key.isEmpty())
        key = QDir::cleanPath(client.absoluteFilePath());
    const QByteArray hash =
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/Vrk5-") + QString::fromLatin1(hash) + QStringLiteral(".lock");
}

int runMainWindow()
{
    frmVrkVer::FormShow(frmVrkVer::ModeSplash);
    frmVrkMain window;
    QObject::connect(&window, &frmVrkMain::unloaded, [] { QCoreApplication::exit(0); });
    window.show();
    return QApplication::exec();
}

// The client ini's lines with the program folder in place of the mark that
// opens a field of a value. A folder may hold a comma, a quote or blanks at
// its ends, so each such value is written again field by field, as the
// settings' own writer writes it.
QString seedIniText(const QString& text, const QString& programFolder)
{
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || !line.contains(kProgramMark))
            continue;
        const bool cr = line.endsWith(u'\r');
        QStringList fields;
        (void)ProfileUty::SplitComma(
            vb::Trim(line.sliced(equals + 1, line.size() - equals - 1 - (cr ? 1 : 0))), fields);
        for (QString& field : fields) {
            if (field.startsWith(kProgramMark))
                field = programFolder + field.sliced(kProgramMark.size());
        }
        line = line.first(equals + 1) + ini::storedValue(ini::joinFields(fields)) +
               (cr ? QStringLiteral("\r") : QString());
    }
    return lines.join(u'\n');
}

// The seed's copy of a file, with the program folder in place of its mark in
// the two files that name folders; nothing when it cannot be written as code
// page 932 without loss, or would break a quoted field.
std::optional<QByteArray> seedBytes(const QString& name, const QByteArray& bytes,
                                    const QString& programFolder)
{
    const bool tanFol = name.compare(QStringLiteral("TanFol.inf"), Qt::CaseInsensitive) == 0;
    const bool clientIni = name.compare(kClientIni, Qt::CaseInsensitive) == 0;
    if (!tanFol && !clientIni)
        return bytes;
    QString text = text::fromCp932(bytes);
    if (!text.contains(kProgramMark))
        return bytes;
    if (tanFol && programFolder.contains(u'"'))
        return std::nullopt;
    if (clientIni)
        text = seedIniText(text, programFolder);
    else
        text.replace(kProgramMark, programFolder);
    return text::toCp932Strict(text);
}

void seedFile(const QString& source, const QString& clientFolder, const QString& programFolder)
{
    const QString name = QFileInfo(source).fileName();
    const QString target = paths::locateFixedName(clientFolder, name);
    if (QFileInfo::exists(target))
        return;
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Vrk5: cannot read the seed file %s", qPrintable(source));
        return;
    }
    const std::optional<QByteArray> bytes = seedBytes(name, file.readAll(), programFolder);
    if (!bytes) {
        qWarning("Vrk5: the program folder cannot be written into %s", qPrintable(name));
        return;
    }
    const io::WriteResult written = io::replaceFile(target, *bytes);
    if (!written.ok())
        qWarning("Vrk5: cannot write %s: %s", qPrintable(target), qPrintable(written.detail));
}

// The exit code that ends the start, or -1 once the user is logged in.
int logIn(LoginPasswordStore* store)
{
    std::unique_ptr<LoginPasswordStore> keyring;
    if (!store) {
        keyring = makeKeyringPasswordStore(VrkDec::gCliPath);
        store = keyring.get();
    }
    QString password;
    if (frmPassWord::FormShow(store, password) != 1)
        return ExitCancelled;
    VrkDec::gMasterFlag = 0;
    qint32 master = 0;
    if (CheckLoginPassword(password, master) != -1)
        return ExitRefused;
    VrkDec::gMasterFlag = master;
    VrkDec::gLoginPassword = password;
    QCoreApplication::processEvents();
    return -1;
}

} // namespace

bool seedClientFolder(const QString& programFolder, const QString& clientFolder, QString& error)
{
    error.clear();
    if (!paths::ensureFolder(clientFolder)) {
        error = QStringLiteral("クライアントフォルダを作成できません\n\n") + clientFolder;
        return false;
    }
    if (QFileInfo::exists(paths::locateFixedName(clientFolder, kClientIni)))
        return true;

    const QDir seed(paths::locateFixedName(programFolder, kSeedFolder));
    QStringList names = seed.entryList(QDir::Files, QDir::Name);
    // The client ini goes last: a folder that holds it is seeded, so a start
    // that broke off before it seeds the rest at the next start.
    const auto ini = std::find_if(names.begin(), names.end(), [](const QString& name) {
        return name.compare(kClientIni, Qt::CaseInsensitive) == 0;
    });
    if (ini != names.end())
        std::rotate(ini, ini + 1, names.end());
    for (const QString& name : names)
        seedFile(seed.filePath(name), clientFolder, programFolder);
    return true;
}

int CheckLoginPassword(const QString& password, qint32& masterFlag)
{
    masterFlag = 0;
    const QString title = QStringLiteral("ﾊﾟｽﾜｰﾄﾞﾁｪｯｸ");
    if (password.isEmpty()) {
        MsgBox(QStringLiteral("パスワードが入力されていません"), vbCritical, title);
        return 0;
    }
    const int found = VrkTblFileIO::FindPassword(password, VrkDec::gPasswordTbl);
    if (found < 1) {
        MsgBox(QStringLiteral("パスワードが登録されていません"), vbCritical, title);
        return 0;
    }
    if (VrkDec::gPasswordTbl.Rec[found - 1].Master == 1)
        masterFlag = 1;
    return -1;
}

int FixSampleJobs()
{
    QString done;
    VrkIniFileIO::SampleKojiIniDirSet(VrkIniFileIO::ModeRead, done);
    if (vb::Trim(done) == u"1")
        return 0;

    // The folders as they are spelled on disk, whatever letter case the
    // sample jobs were made with.
    const QString& program = VrkDec::gProgPath;
    const QString sampleFolder = paths::locateFixedName(program, QStringLiteral("Sample"));
    for (const QString& name : {QStringLiteral("sample1"), QStringLiteral("sample2")}) {
        CVrkKojiTitle title;
        title.KojiFol = sampleFolder;
        title.KojiHozonmei = name;
        title.ReadChkMode = 0;
        if (title.ReadTitle() != 0)
            return 0;
        title.corvanfol = paths::locateFixedName(program, QStringLiteral("Corvan"));
        title.sekotanfol = paths::locateFixedName(program, QStringLiteral("Sekotan"));
        title.kisotanfol = paths::locateFixedName(program, QStringLiteral("Kisotan"));
        if (title.WriteTitle() != 0)
            return 0;
    }
    QString one = QStringLiteral("1");
    VrkIniFileIO::SampleKojiIniDirSet(VrkIniFileIO::ModeWrite, one);
    return -1;
}

int Main(const StartOptions& options)
{
    // The program ends when its main window closes, and only then. Start-up
    // shows its dialogs before that window exists, and the window is hidden
    // while 環境設定 is open or a companion program runs: a dialog or message
    // closed then leaves no window shown, which Qt would otherwise take for
    // the end of the program, closing every window still open (their own
    // questions included) and leaving with the edits unsaved.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    VrkDec::InitPaths();

    QLockFile instance(instanceLockPath());
    // A lock left by a copy that crashed is taken over once its process is
    // gone, however recent it is. A runtime folder where no lock can be made
    // at all refuses nobody: the check guards, it must not lock users out.
    instance.setStaleLockTime(0);
    if (!instance.tryLock(0) && instance.error() == QLockFile::LockFailedError) {
        MsgBox(VrkDec::gTitle + QStringLiteral(" は既に起動されています"), vbCritical,
               VrkDec::gTitle);
        return ExitRefused;
    }

    QString error;
    if (!seedClientFolder(VrkDec::gProgPath, VrkDec::gCliPath, error)) {
        MsgBox(error, vbCritical, VrkDec::gTitle);
        return ExitUnavailable;
    }
    // A new client folder names the current job and the table folders only
    // now.
    VrkDec::InitPaths();
    JKTEditCom::InitJktCom();

    QString description;
    if (VrkTblFileIO::TblPasswordIO(VrkTblFileIO::ModeRead, 1, VrkDec::gPasswordTbl, description) !=
        0)
        return ExitUnavailable;

    VrkDec::gPasswordUse = 0;
    VrkIniFileIO::PasswordUse(VrkIniFileIO::ModeRead, VrkDec::gPasswordUse);
    VrkDec::gLoginPassword.clear();
    VrkDec::gMasterFlag = 0;
    if (VrkDec::gPasswordUse == 0) {
        VrkDec::gMasterFlag = 1;
    } else if (VrkDec::gPasswordUse == 1) {
        const int ended = logIn(options.passwordStore);
        if (ended >= 0)
            return ended;
    }

    if (RegisterNewTankaFolders(description) != 0)
        MsgBox(QStringLiteral("新単価を設定単価に登録することができません\n"
                              "ﾃｰﾌﾞﾙ登録メニューの設定単価編集で登録してください\n\n") +
                   description,
               vbExclamation, VrkDec::gTitle);
    (void)VrkTblFileIO::ReadAllTables();
    (void)FixSampleJobs();

    return options.showMainWindow ? options.showMainWindow() : runMainWindow();
}

} // namespace VrkMain
