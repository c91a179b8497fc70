#include "design_ui/frmVrkKosyuYogo.h"
#include "overhead/windows/frmVrkKeihiParamDownload.h"
#include "pricemaint/ui/frmVrkKisotanUpd.h"
#include "shell/net/ui/frmVrkNetTankaInfo.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/QtMessageService.h"
#include "pricelib/CVrkBunrui.h"
#include "shell/app/VrkMainStart.h"
#include "shell/core/VrkDec.h"
#include "shell/core/VrkTblFileIO.h"
#include "shell/forms/VrkSubFromVrk4Ui.h"
#include "shell/forms/frmVrkTaniSel.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <map>

// formhost <window> [arguments...]
//
// Opens one window of the system on the installation in the build's program
// folder (VRK_PROGDIR, when set, names another) with the client folder of
// the system root, as the main program would after its start-up, and prints
// what the window returns.
namespace {

struct Window
{
    const char* usage;
    std::function<QString(const QStringList& args)> open;
};

int intArg(const QStringList& args, int index, int fallback)
{
    bool ok = false;
    const int value = args.value(index).toInt(&ok);
    return ok ? value : fallback;
}

const std::map<QString, Window>& windows()
{
    static const std::map<QString, Window> table{
        {QStringLiteral("frmVrkBunrui"),
         {"[mode 0|1|2, default 1] [type 0|1|3, default 0] [classification] [display flags, "
          "default 7]",
          [](const QStringList& args) {
              qint32 type = intArg(args, 1, 0);
              QString kubun = args.value(2);
              const int mode = intArg(args, 0, 1);
              VrkSubFromVrk4::ShowBunruiDlg(nullptr, VrkDec::gBunruiTbl, mode, type, kubun,
                                            QString(), mode == 1, intArg(args, 3, 7));
              return QStringLiteral("RtStatus=%1 BunruiType=%2 Kubun=%3")
                  .arg(VrkSubFromVrk4::BunruiRtStatus())
                  .arg(type)
                  .arg(kubun);
          }}},
        {QStringLiteral("frmVrkKosyuYogo"),
         {"[mode 1 pick|0 maintenance, default 1]",
          [](const QStringList& args) {
              return QStringLiteral("result=") +
                     frmVrkKosyuYogo::FormShow(nullptr, intArg(args, 0, 1));
          }}},
        {QStringLiteral("frmVrkKeihiParamDownload"),
         {"[KeihiType 1|2, default 1]",
          [](const QStringList& args) {
              frmVrkKeihiParamDownload::FormShow(nullptr, intArg(args, 0, 1));
              return QString();
          }}},
        {QStringLiteral("frmVrkKisotanUpd"),
         {"", [](const QStringList&) {
              return QStringLiteral("Status=%1").arg(frmVrkKisotanUpd::FormShow(nullptr));
          }}},
        {QStringLiteral("frmVrkNetTankaInfo"),
         {"", [](const QStringList&) {
              frmVrkNetTankaInfo::FormShow(nullptr);
              return QString();
          }}},
        {QStringLiteral("frmVrkTaniSel"),
         {"[unit name]",
          [](const QStringList& args) {
              QString name = args.value(0);
              const int status = frmVrkTaniSel::FormShow(nullptr, name);
              return QStringLiteral("status=%1 name=%2").arg(status).arg(name);
          }}},
    };
    return table;
}

int usage()
{
    std::fprintf(stderr, "usage: formhost <window> [arguments...]\n");
    for (const auto& [name, window] : windows())
        std::fprintf(stderr, "  %s %s\n", qPrintable(name), window.usage);
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("VRK_PROGDIR"))
        qputenv("VRK_PROGDIR", VRK_BUILD_PROGRAM_DIR);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("formhost"));
    ui::installQtMessageService();
    ui::setDefaultApplicationFont();

    QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const auto found = windows().find(args.takeFirst());
    if (found == windows().end())
        return usage();

    VrkDec::InitPaths();
    QString error;
    if (!VrkMain::seedClientFolder(VrkDec::gProgPath, VrkDec::gCliPath, error)) {
        std::fprintf(stderr, "formhost: %s\n", error.toUtf8().constData());
        return 1;
    }
    VrkDec::InitPaths();
    VrkDec::gMasterFlag = 1;
    (void)VrkTblFileIO::ReadAllTables();

    const QString result = found->second.open(args);
    std::printf("%s\n", result.toUtf8().constData());
    return 0;
}
