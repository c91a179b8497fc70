/*
 * Starts the editor: reads the command line, checks the access switch, prepares folders and
 * database, loads the shared lists and then runs the main window. Start does all of this in a
 * fixed order and Main opens the window only when it returns 0. The folders come first because the
 * password, the upgrade and the lists are all read after them. The context filled by Start is the
 * one the window works on.
 */
#include "apps/Quillet/app/CorvanMain.h"

#include "apps/Quillet/app/QuilletContext.h"
#include "apps/Quillet/app/frmJktMain.h"
#include "base/core/VrkDBIO.h"
#include "conditional/core/CorvanSub.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JktUpdateDB.h"
#include "conditional/ui/frmSusikiInp.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"

#include <QApplication>
#include <QDir>

namespace CorvanMain {
namespace {

const QString kTitle = QStringLiteral("条件単価編集");

// Takes what follows the prefix and drops trailing slashes, but leaves a lone one, so
// "/fmt=/data/x//" gives "/data/x" and "/fmt=/" still gives the root "/".
QString valueOf(const QString& argument, qsizetype prefix)
{
    QString value = argument.mid(prefix);
    while (value.size() > 1 && value.endsWith(u'/'))
        value.chop(1);
    return value;
}

void readTable(int kind, TblList& table)
{
    QString description;
    // A missing file gives an empty list; the service shows any other failure.
    if (VrkTblFileIO::TblListIO(VrkTblFileIO::ModeRead, kind, table, description) != 0)
        table.Item.clear();
}

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments)
{
    CommandLine line;
    const QString cli = QStringLiteral("/cli=");
    const QString fmt = QStringLiteral("/fmt=");
    for (const QString& argument : arguments) {
        if (argument.startsWith(cli, Qt::CaseInsensitive))
            line.systemRoot = valueOf(argument, cli.size());
        else if (argument.startsWith(fmt, Qt::CaseInsensitive))
            line.programFolder = valueOf(argument, fmt.size());
    }
    return line;
}

// Joining with a blank lets a switch that itself contains one match even when it was split over
// two arguments.
bool HasAccessSwitch(const QStringList& arguments, const QString& accessSwitch)
{
    return arguments.join(u' ').contains(accessSwitch, Qt::CaseSensitive);
}

int Start(const QStringList& arguments, QuilletContext& context)
{
    // The switch is the database password setting of the program folder's
    // Vrk.ini, read before anything of the client folder.
    const CommandLine line = ParseCommandLine(arguments);
    // An option that is missing or has no value leaves the variable as the process inherited it.
    if (!line.programFolder.isEmpty())
        qputenv("VRK_PROGDIR", QDir(line.programFolder).absolutePath().toLocal8Bit());
    if (!line.systemRoot.isEmpty())
        qputenv("VRK_WINDIR", QDir(line.systemRoot).absolutePath().toLocal8Bit());
    VrkDec::gProgPath = paths::programDir();
    QString password;
    (void)VrkIniFileIO::DBPassword(VrkIniFileIO::ModeRead, password);
    if (!HasAccessSwitch(arguments, u'/' + password)) {
        MsgBox(QStringLiteral("メニューから起動してください"), vbCritical, kTitle);
        return 1;
    }

    // The main program's folders and defaults, so a test run rounds as its
    // condition input does.
    VrkDec::InitPaths();
    JKTEditCom::InitJktCom();
    Suchisiki::installValueDialog();

    // Comes after the two Init calls and before the loading below, so the lists are not read while
    // the upgrade is still to come.
    if (JktUpdateDB::UpgradeSchema(JKTEditCom::CurCorvanFol) != 0) {
        MsgBox(QStringLiteral("条件単価編集を終了します"), vbCritical, kTitle);
        return 1;
    }

    CorvanSub::LoadKosyuBunrui();
    CorvanSub::LoadSonryoTable();
    CorvanSub::LoadKihonUntenList();
    context.kisoTankaLoaded = false;
    context.untenSelectMode = false;
    context.jktMergeDone = false;

    readTable(3, context.taniMei);
    readTable(13, context.kosWord);
    readTable(14, context.jktWord);
    readTable(15, context.untWord);
    return 0;
}

int Main(const QStringList& arguments)
{
    // Declared before the window, so it outlives it.
    QuilletContext context;
    if (const int refused = Start(arguments, context); refused != 0)
        return refused;
    frmJktMain window(context);
    window.show();
    return QApplication::exec();
}

} // namespace CorvanMain
