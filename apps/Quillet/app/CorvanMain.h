#pragma once

#include <QString>
#include <QStringList>

struct QuilletContext;

// Start and end of the table editor program.
namespace CorvanMain {

struct CommandLine
{
    QString systemRoot;    // "/cli=": the main program's system root
    QString programFolder; // "/fmt=": the main program's folder
};

// The "/cli=" and "/fmt=" values of the arguments (the last of each wins).
[[nodiscard]] CommandLine ParseCommandLine(const QStringList& arguments);

// Whether the switch is a part of the arguments as written on one line
// (letter case counts).
[[nodiscard]] bool HasAccessSwitch(const QStringList& arguments, const QString& accessSwitch);

// Everything before the main window: the access switch, the folders (the
// main program's, from the command line, so both programs read one client
// ini file), the defaults, the upgrade of Tan.jkd and the loaded tables. 0
// when the main window may open, else the exit code after the message.
[[nodiscard]] int Start(const QStringList& arguments, QuilletContext& context);

// Start, the main window, and the end when it closes.
int Main(const QStringList& arguments);

} // namespace CorvanMain
