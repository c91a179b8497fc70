#pragma once

#include <QString>

#include <functional>

class LoginPasswordStore;

// The start of the main program and the parts of it that other windows use
// again. The data routines of start-up (RegisterNewTankaFolders,
// MakeUniqueTitle) are in job/core/VrkMain.h.
namespace VrkMain {

// Exit codes of Main when the program ends before its main window.
inline constexpr int ExitCancelled = 0;   // the login was cancelled
inline constexpr int ExitRefused = 1;     // second instance, refused login
inline constexpr int ExitUnavailable = 2; // the client folder or the password table

struct StartOptions
{
    // Shows the main window and runs the program until the window closes;
    // returns the exit code. Empty: the splash and frmVrkMain, then the
    // application's event loop.
    std::function<int()> showMainWindow;
    // Where the login dialog remembers the password. Null: the desktop
    // keyring.
    LoginPasswordStore* passwordStore = nullptr;
};

// The program's entry, after the QApplication exists: fixes the folders and
// settings, seeds a new client folder, refuses a second instance (one
// instance per client folder, through a lock file in the user's runtime
// folder, held until Main returns), loads the password table, logs the user
// in, registers pending set-unit-price folders, loads the tables, fixes the
// sample jobs and shows the main window. Returns the exit code.
[[nodiscard]] int Main(const StartOptions& options = {});

// -1 when the password is in gPasswordTbl (compared exactly), with
// masterFlag 1 for a master record and 0 otherwise; else 0 after a message
// ("ﾊﾟｽﾜｰﾄﾞﾁｪｯｸ"), masterFlag 0.
[[nodiscard]] int CheckLoginPassword(const QString& password, qint32& masterFlag);

// Points the sample jobs "sample1" and "sample2" of the Sample folder at the
// installation's default unit-price folders, once: -1 when it wrote both and
// set Vrk.ini [system] SampleKojiIniDirSet, else 0 (also when already done;
// a job that cannot be read or written leaves the flag for the next start).
int FixSampleJobs();

// Makes the client folder when it is missing and, until it holds a client
// ini, copies every file of the program folder's "Vrk5cli-seed" into it that
// it does not hold yet (found whatever the letter case). In "TanFol.inf" and
// "vrk5cli.ini" a folder written "<PROGRAM>/..." becomes one in the program
// folder. An existing file is never replaced. False, with the reason in
// error, when the client folder cannot be made; a seed file that cannot be
// written is only left out.
[[nodiscard]] bool seedClientFolder(const QString& programFolder, const QString& clientFolder,
                                    QString& error);

} // namespace VrkMain
