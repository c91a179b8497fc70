#pragma once

#include <QString>
#include <QStringList>

struct EditorSettings;

// The format editor's start: its command line, its settings in "Fmt.ini" and
// the start routine that ends in the format menu.
namespace OstrelMain {

// What the main program passes, each switch one whole argument: the access
// switch, "/ext" in the budget variant, "/cli=" with the system root and
// "/fmt=" with the program folder. Values run to the end of their argument,
// so any path does.
struct CommandLine
{
    bool accessGranted = false;
    bool variant = false;
    QString clientBase;
    QString programFolder;

    // The access switch and both folders are there.
    [[nodiscard]] bool isComplete() const
    {
        return accessGranted && !clientBase.isEmpty() && !programFolder.isEmpty();
    }
};

// Reads the arguments (without the program's own name). The access switch is
// matched without regard to letter case; it marks a start from the menu and
// gives no rights.
[[nodiscard]] CommandLine ParseCommandLine(const QStringList& arguments, const QString& accessSwitch);

// The folders of a complete command line: the client folder the main program
// uses in the system root (found whatever its letter case), its "Fmt.ini",
// and the program folder's format folder.
void SetFolders(EditorSettings& settings, const CommandLine& commandLine);

// Reads [書式] 書式名, [Form] SetLTWH and [編集] Grid, Text and Gr. A field
// that is missing or does not convert keeps the setting as it was; an empty
// font name gives the whole text default (ＭＳ Ｐ明朝 11, black, left), and a
// draw width below 1 becomes 1.
void ReadSettings(EditorSettings& settings);
// Writes the five keys back, numbers in their shortest plain form; false
// when the file could not be written (it is then as it was).
[[nodiscard]] bool WriteSettings(const EditorSettings& settings);
// Writes [書式] 書式名 alone.
[[nodiscard]] bool WriteCurrentFormat(const EditorSettings& settings);

// The program: checks the command line, reads the settings and the format
// names and shows the format menu; returns when the menu has closed. 0, or 1
// when the start was refused.
int Main(const QStringList& arguments);

} // namespace OstrelMain
