#include "apps/Vrk5/app/mdlExec.h"

#include "base/core/VrkDBIO.h"
#include "job/core/VrkDec.h"
#include "platform/msg/MessageService.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace mdlExec {
namespace {

// The window is watched until it has stayed back for SteadyTicks ticks in a
// row, for MaxTicks ticks at most.
constexpr int TickMs = 100;
constexpr int SteadyTicks = 3;
constexpr int MaxTicks = 30;

void bringBack(QWidget* window)
{
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

[[nodiscard]] bool isBack(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return window->isVisible() && !window->isMinimized() && handle && handle->isExposed() &&
           window->isActiveWindow();
}

// The main window is hidden and disabled while a companion program runs, so
// that no second task can start; it comes back however the wait ends.
class HiddenWhileRunning
{
public:
    explicit HiddenWhileRunning(QWidget* window) : window_(window)
    {
        if (!window_)
            return;
        window_->showMinimized();
        window_->hide();
        window_->setEnabled(false);
    }
    ~HiddenWhileRunning()
    {
        if (!window_)
            return;
        window_->setEnabled(true);
        bringBack(window_);
        // The window manager maps the window and applies window states when
        // it gets round to them, and may still carry out the minimise asked
        // for before the hide after the window is back: the window is
        // brought back again until it shows, not minimised, and active.
        auto* watch = new QTimer(window_);
        QObject::connect(watch, &QTimer::timeout, window_,
                         [window = window_.data(), watch, ticks = 0, steady = 0]() mutable {
                             // Hidden again for the next companion program:
                             // that run brings it back.
                             if (!window->isEnabled()) {
                                 watch->deleteLater();
                                 return;
                             }
                             steady = isBack(window) ? steady + 1 : 0;
                             if (steady >= SteadyTicks || ++ticks > MaxTicks) {
                                 watch->deleteLater();
                                 return;
                             }
                             if (steady == 0)
                                 bringBack(window);
                         });
        watch->start(TickMs);
    }
    HiddenWhileRunning(const HiddenWhileRunning&) = delete;
    HiddenWhileRunning& operator=(const HiddenWhileRunning&) = delete;

private:
    QPointer<QWidget> window_;
};

QString inProgramFolder(const QString& name)
{
    return VrkDec::gProgPath + u'/' + name;
}

int startFailed(const QString& program, int errorNumber)
{
    MsgBox(QStringLiteral("プログラム( ") + program + QStringLiteral(" )が起動できませんでした"),
           vbCritical, QStringLiteral("プログラム起動"));
    return errorNumber;
}

} // namespace

QString AccessSwitch()
{
    return u'/' + VrkDBIO::SharedPassword();
}

Command QuilletCommand()
{
    // The companion programs take the main program's roots, so that both
    // read one client ini file.
    return {inProgramFolder(QStringLiteral("Quillet")),
            {AccessSwitch(), QStringLiteral("/cli=") + VrkDec::gWinPath,
             QStringLiteral("/fmt=") + VrkDec::gProgPath}};
}

Command OstrelCommand()
{
    Command command{inProgramFolder(QStringLiteral("Ostrel")), {AccessSwitch()}};
    if (VrkDec::gVariantMode == 1)
        command.arguments.append(QStringLiteral("/ext"));
    command.arguments.append(QStringLiteral("/cli=") + VrkDec::gWinPath);
    command.arguments.append(QStringLiteral("/fmt=") + VrkDec::gProgPath);
    return command;
}

int RunAndWait(const QString& program, const QStringList& arguments, QWidget* mainWindow)
{
    const QFileInfo file(program);
    if (!file.exists()) {
        const HiddenWhileRunning hidden(mainWindow);
        return startFailed(program, 53);
    }

    const HiddenWhileRunning hidden(mainWindow);
    QProcess process;
    process.setProgram(file.absoluteFilePath());
    process.setArguments(arguments);
    // The companion programs write nothing the main program reads from their
    // output; they share the terminal, if any.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);

    // Waiting ends with the child's process, never with an exit code it
    // happens to return.
    QEventLoop loop;
    bool failedToStart = false;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop,
                     [&loop, &failedToStart](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) {
                             failedToStart = true;
                             loop.quit();
                         }
                     });
    process.start();
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    if (failedToStart)
        return startFailed(program, 75);
    return 0;
}

int RunAndWait(const Command& command, QWidget* mainWindow)
{
    return RunAndWait(command.program, command.arguments, mainWindow);
}

} // namespace mdlExec
