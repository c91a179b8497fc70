#include "apps/Vrk5/app/VrkMainStart.h"
#include "apps/Vrk5/app/frmVrkMain.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/KeyedTree.h"
#include "platform/ui/QtMessageService.h"
#include "platform/ui/QtTranslations.h"
#include "tools/vrkinstall/ProgramInstall.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <vector>

// vrkmanualshots PROGRAM-FOLDER OUTPUT-FOLDER
//
// Takes the manual's screenshots: starts the main program as a user would,
// on a copy of the program folder (its user's files copied, the rest
// linked, so the build's image stays as built) and a new client folder,
// opens each window of the table below through the main window's own
// buttons and menus, and saves its picture as OUTPUT-FOLDER/<file>. Meant to
// run offscreen. Exits 1 when a window could not be taken; the others are
// saved all the same.
namespace {

// How a window is opened from the window it is reached from.
enum class Trigger {
    Button, // clicks the button of that name
    Action, // triggers the menu command of that name
};

struct Shot
{
    const char* file;   // picture name, as the chapters refer to it
    const char* window; // class of the window that opens
    Trigger trigger;
    const char* control; // object name of the button or menu command
    // What the user does in the window before the picture (selects a sheet).
    std::function<void(QWidget*)> prepare = {};
    // What the user does in the window it is reached from before opening it.
    std::function<void(QWidget*)> before = {};
    std::vector<Shot> inside = {}; // windows opened from this one, while it is shown
};

// Selects the item of a tree of the window by its texts from the top, as a
// click would; "*" stands for the first item of its level.
std::function<void(QWidget*)> selectInTree(QStringList path)
{
    return [path](QWidget* window) {
        for (ui::KeyedTree* tree : window->findChildren<ui::KeyedTree*>()) {
            QTreeWidgetItem* item = nullptr;
            for (const QString& text : path) {
                const int count = item ? item->childCount() : tree->topLevelItemCount();
                QTreeWidgetItem* found = nullptr;
                for (int i = 0; i < count && !found; ++i) {
                    QTreeWidgetItem* candidate = item ? item->child(i) : tree->topLevelItem(i);
                    if (text == u"*" || candidate->text(0) == text)
                        found = candidate;
                }
                if (!found)
                    break;
                found->setExpanded(true);
                item = found;
                QApplication::processEvents();
            }
            if (!item)
                continue;
            tree->setCurrentItem(item);
            emit tree->nodeClicked(item);
            return;
        }
    };
}

// Shows the page of the window's tab widget of that name, as a click on its
// tab would.
std::function<void(QWidget*)> showTab(const char* tabs, int page)
{
    return [tabs, page](QWidget* window) {
        if (auto* widget = window->findChild<QTabWidget*>(QString::fromLatin1(tabs)))
            widget->setCurrentIndex(page);
    };
}

// The windows of the manual, in the order a user meets them. A new window
// gets a line here and a picture line in its chapter.
const std::vector<Shot>& shots()
{
    static const std::vector<Shot> table{
        {"kojiset.png",
         "frmVrkKojiSet",
         Trigger::Button,
         "cmdTask_0",
         {},
         {},
         {{"syosai.png", "frmVrkSyosai", Trigger::Button, "cmdM_1"}}},
        {"kosei.png", "frmVrkSekkeisyoKosei", Trigger::Button, "cmdTask_1"},
        {"sekkei.png",
         "frmVrkSekkeiMain",
         Trigger::Button,
         "cmdTask_2",
         selectInTree(
             {QStringLiteral("*"), QStringLiteral("*"), QStringLiteral("*"), QStringLiteral("*")}),
         {},
         {{"sekkei-new.png",
           "frmVrkSekkeiNew",
           Trigger::Button,
           "cmdTanka0",
           {},
           selectInTree({QStringLiteral("*"), QStringLiteral("*"), QStringLiteral("*")})},
          {"ikkatu.png", "frmVrkKisoIkkatuTankaRepl", Trigger::Button, "cmdOpt0"}}},
        {"keihi.png",
         "frmVrkKeihiKeisan0",
         Trigger::Button,
         "cmdTask_3",
         {},
         {},
         {{"keihi-input.png", "frmVrkKeihiKeisan1", Trigger::Button, "cmdKeihiKeisan"}}},
        {"print.png", "frmVrkPrtSekkei", Trigger::Button, "cmdTask_4"},
        {"explorer.png", "frmVrkExplore", Trigger::Button, "cmdTask_6",
         selectInTree({QStringLiteral("*"), QStringLiteral("施工単価"), QStringLiteral("*")})},
        {"kankyo.png", "frmVrkKankyoSetMenu", Trigger::Button, "cmdTask_8"},
        {"kitei.png", "frmVrkKiteiInp", Trigger::Action, "mnuKiteiInp"},
        {"kitei-default.png",
         "frmVrkKiteiInp",
         Trigger::Action,
         "mnuKiteiInp",
         showTab("tabK", 1),
         {},
         {{"sekkei-type.png", "frmVrkSekkeisyoSakuseiType", Trigger::Button, "cmdSekType"}}},
        {"fmtsel.png", "frmVrkFmtSel", Trigger::Action, "mnuFmtSel"},
        {"dbmerge.png", "frmVrkDBMerge", Trigger::Action, "mnuDBMerge"},
    };
    return table;
}

constexpr int kWaitMs = 8000;

QString gOutput;
int gFailures = 0;
// Takes whose window has not shown yet; while there are none, any modal
// window that opens is in the way.
int gWaiting = 0;
// The windows being taken, outermost first: a modal window that is none of
// them (a message) stands in the way.
QList<QWidget*> gOpen;

void report(const QString& text)
{
    std::fprintf(stderr, "vrkmanualshots: %s\n", text.toUtf8().constData());
}

// VRK_SHOTS_TRACE=1 tells each step, for finding a window that does not close.
void trace(const QString& text)
{
    static const bool on = qEnvironmentVariableIsSet("VRK_SHOTS_TRACE");
    if (on)
        report(text);
}

QWidget* shownWindow(const QString& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && !gOpen.contains(widget) &&
            QLatin1String(widget->metaObject()->className()) == name)
            return widget;
    }
    return nullptr;
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The window's picture under a plain title bar with its caption, as a
// desktop shows it.
void save(QWidget* window, const QString& file)
{
    const QPixmap body = window->grab();
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const int bar = QFontMetrics(titleFont).height() + 10;
    QImage image(body.width() + 2, body.height() + bar + 1, QImage::Format_RGB32);
    image.fill(QColor(0x50, 0x60, 0x78));
    QPainter painter(&image);
    painter.fillRect(QRect(1, 1, body.width(), bar - 1), QColor(0x3a, 0x5f, 0x96));
    painter.setPen(Qt::white);
    painter.setFont(titleFont);
    painter.drawText(QRect(10, 1, body.width() - 20, bar - 1), Qt::AlignVCenter | Qt::AlignLeft,
                     window->windowTitle());
    painter.drawPixmap(1, bar, body);
    painter.end();
    const QString path = QDir(gOutput).filePath(file);
    trace(QStringLiteral("saving %1").arg(file));
    if (!image.save(path)) {
        report(QStringLiteral("%1 could not be written").arg(path));
        ++gFailures;
    }
}

void closeWindow(QWidget* window)
{
    trace(QStringLiteral("closing %1").arg(QLatin1String(window->metaObject()->className())));
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
    settle();
}

// A message that opened instead of the window is reported and answered
// with its escape button. A dialog is answered only once it was there at the
// call before too: a dialog that is shown but whose loop has not started yet
// would take no answer and wait for ever.
bool clearTheWay()
{
    static QPointer<QWidget> seen;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || gOpen.contains(modal)) {
        // A dialog that has just opened may not be the active one yet.
        modal = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && qobject_cast<QDialog*>(widget) && !gOpen.contains(widget))
                modal = widget;
        }
        if (!modal)
            return false;
    }
    if (seen != modal) {
        seen = modal;
        return false;
    }
    seen = nullptr;
    QString text = modal->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        text += QStringLiteral(": ") + box->text();
    report(QStringLiteral("%1 stood in the way: %2").arg(modal->objectName(), text));
    closeWindow(modal);
    return true;
}

bool fire(QWidget* from, const Shot& shot)
{
    const QString control = QString::fromLatin1(shot.control);
    if (shot.trigger == Trigger::Button) {
        if (auto* button = from->findChild<QAbstractButton*>(control)) {
            button->click();
            return true;
        }
    } else if (auto* action = from->findChild<QAction*>(control)) {
        if (action->isEnabled()) {
            action->trigger();
            return true;
        }
    }
    report(QStringLiteral("%1 has no usable %2").arg(from->objectName(), control));
    return false;
}

void take(QWidget* from, const Shot& shot);

// Takes the shown window: its own picture as the user left it, then the
// windows opened from it, whose opening may change what it shows (the design
// window's new sheet selects a folder first).
void takeShown(QWidget* window, const Shot& shot)
{
    gOpen.append(window);
    settle();
    if (shot.prepare) {
        shot.prepare(window);
        settle();
    }
    save(window, QString::fromLatin1(shot.file));
    for (const Shot& inner : shot.inside)
        take(window, inner);
    settle();
    gOpen.removeOne(window);
    closeWindow(window);
}

// Opens the window of shot from the window from, whether it runs modally
// (its loop then runs inside fire) or not.
void take(QWidget* from, const Shot& shot)
{
    const QString name = QString::fromLatin1(shot.window);
    bool taken = false;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(40);
    QPointer<QWidget> seen; // as in clearTheWay
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (taken)
            return;
        QWidget* window = shownWindow(name);
        if (window && window != seen) {
            seen = window;
        } else if (window) {
            taken = true;
            --gWaiting;
            poll.stop();
            takeShown(window, shot);
        } else if (!clearTheWay() && clock.elapsed() > kWaitMs) {
            poll.stop();
        }
    });
    if (shot.before) {
        shot.before(from);
        settle();
    }
    ++gWaiting;
    poll.start();
    const bool fired = fire(from, shot);
    while (fired && !taken && clock.elapsed() < kWaitMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 40);
        if (QWidget* window = shownWindow(name)) {
            taken = true;
            --gWaiting;
            takeShown(window, shot);
        } else {
            (void)clearTheWay();
        }
    }
    poll.stop();
    if (!taken) {
        --gWaiting;
        QStringList shown;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible())
                shown.append(widget->objectName());
        }
        report(QStringLiteral("%1 did not show %2 (shown: %3)")
                   .arg(QString::fromLatin1(shot.control), name, shown.join(u' ')));
        ++gFailures;
    }
}

int shootMainWindow()
{
    frmVrkMain window;
    window.resize(640, 390);
    window.show();
    settle();
    save(&window, QStringLiteral("main.png"));
    gOpen.append(&window);
    for (const Shot& shot : shots())
        take(&window, shot);
    gOpen.removeOne(&window);
    window.close();
    return 0;
}

// The offscreen platform says at every window that it ignores size hints, and
// a build machine may have no runtime folder; neither matters to a picture.
QtMessageHandler gStandardHandler = nullptr;

void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QStringLiteral("propagateSizeHints")) ||
        message.contains(QStringLiteral("XDG_RUNTIME_DIR")))
        return;
    gStandardHandler(type, context, message);
}

} // namespace

int main(int argc, char* argv[])
{
    gStandardHandler = qInstallMessageHandler(quietPlatform);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vrk5"));
    const QStringList args = QApplication::arguments().mid(1);
    if (args.size() != 2) {
        report(QStringLiteral("usage: vrkmanualshots PROGRAM-FOLDER OUTPUT-FOLDER"));
        return 2;
    }
    gOutput = args.at(1);
    QTemporaryDir work;
    const QString program = work.filePath(QStringLiteral("program"));
    if (!work.isValid() || !QDir().mkpath(program) || !QDir().mkpath(gOutput) ||
        !install::makeRunCopy(args.at(0), program).isEmpty()) {
        report(QStringLiteral("cannot prepare a copy of %1").arg(args.at(0)));
        return 1;
    }
    qputenv("VRK_PROGDIR", program.toUtf8());
    qputenv("VRK_WINDIR", work.filePath(QStringLiteral("root")).toUtf8());

    ui::installQtMessageService();
    // Qt's own words and dates as the program shows them.
    ui::installQtTranslations();
    ui::setDefaultApplicationFont();
    // Nothing may wait for a user who is not there. The copy goes too, as
    // the ending skips every destructor.
    QTimer::singleShot(90000, [&work] {
        report(QStringLiteral("stopped after 90 s"));
        work.remove();
        std::_Exit(1);
    });
    // What a window opens after its picture was taken (a message once the
    // preview has closed) is answered too.
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (gWaiting == 0)
            (void)clearTheWay();
    });
    watchdog.start(100);
    VrkMain::StartOptions options;
    options.showMainWindow = shootMainWindow;
    const int started = VrkMain::Main(options);
    if (started != 0) {
        report(QStringLiteral("the main program did not start (%1)").arg(started));
        return 1;
    }
    return gFailures == 0 ? 0 : 1;
}
