#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Starting a companion program of the suite and waiting for it to end, with
// the main window hidden meanwhile.
namespace mdlExec {

// A companion program's executable and its arguments, each argument whole:
// a folder holding blanks stays one argument.
struct Command
{
    QString program;
    QStringList arguments;
};

// The access switch both companion programs refuse to run without: "/"
// followed by the shared database password setting. It marks a start from the
// menu and gives no rights.
[[nodiscard]] QString AccessSwitch();

// The conditional unit-price editor: "Quillet" in the program folder with the
// access switch and the two roots ("/cli=" the system root, "/fmt=" the
// program folder). It finds its unit-price folders in the client ini, so the
// caller writes them there first.
[[nodiscard]] Command QuilletCommand();

// The report format editor: "Ostrel" in the program folder with the access
// switch, then "/ext" in the budget variant, then "/cli=" with the system root
// and "/fmt=" with the program folder.
[[nodiscard]] Command OstrelCommand();

// Starts the program and waits until its process has ended, the event loop
// running all the while. The main window, when given, is minimised, hidden
// and disabled for that time and comes back enabled in its normal state on
// every path. 0 once the program has ended, whatever its exit code; when it
// cannot be started, "プログラム( <program> )が起動できませんでした" is shown
// and the error number returned (53 when the file does not exist).
[[nodiscard]] int RunAndWait(const QString& program, const QStringList& arguments,
                             QWidget* mainWindow = nullptr);
[[nodiscard]] int RunAndWait(const Command& command, QWidget* mainWindow = nullptr);

} // namespace mdlExec
