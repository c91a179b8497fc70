/*
 * Starts the format editor and moves its settings between Fmt.ini and an EditorSettings. Main
 * parses the command line, fills the session's settings in two steps, folders first and stored
 * values second, and opens the menu only when the session has found format names. Each ini entry
 * is one list of fields told apart by position alone, so the reading and the writing routine have
 * to agree on the order. A refused start shows a message and returns 1.
 */
#include "apps/Ostrel/formatedit/OstrelMain.h"

#include "apps/Ostrel/formatedit/FormatEditorSession.h"
#include "apps/Ostrel/formatedit/frmGyoumuSel.h"
#include "base/core/VrkDBIO.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/ProfileUty.h"
#include "platform/ini/SplitFields.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "platform/ui/Beep.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

namespace OstrelMain {

namespace {

const QString kTitle = QStringLiteral("帳表様式編集");
// Section and key names of the settings file. Reading and writing share them, so a renamed one
// changes both sides together, but entries stored under the old name are then no longer found.
const QString kSyosiki = QStringLiteral("書式");
const QString kSyosikiMei = QStringLiteral("書式名");
const QString kForm = QStringLiteral("Form");
const QString kSetLTWH = QStringLiteral("SetLTWH");
const QString kHensyu = QStringLiteral("編集");
const QString kGrid = QStringLiteral("Grid");
const QString kText = QStringLiteral("Text");
const QString kGr = QStringLiteral("Gr");

// The value of a "/name=" argument, without the trailing "/" the launcher
// of older versions closed it with.
QString valueOf(const QString& argument, qsizetype prefix)
{
    QString value = argument.mid(prefix);
    // The size test keeps a value that is nothing but a slash: "/cli=/" gives "/", while
    // "/cli=/srv/data//" gives "/srv/data".
    while (value.size() > 1 && value.endsWith(u'/'))
        value.chop(1);
    return value;
}

QStringList fields(const QString& file, const QString& section, const QString& key)
{
    QStringList values;
    ProfileUty::GetIniValues({file, section, key}, values);
    return values;
}

// Each field converts on its own; one that is missing, empty or no number
// leaves its setting alone.
void readInt16(const QStringList& values, int index, qint32& setting)
{
    // QStringList::value returns an empty string for an index past the end, so a short or missing
    // entry needs no length check here or in the other read helpers.
    const QString v = values.value(index);
    if (const auto n = vb::CInt(QStringView(v)); !v.isEmpty() && n)
        setting = n.value();
}

// Differs from readInt16 only in converting with CLng instead of CInt. Both store into a qint32,
// so the helper chosen decides which numbers are accepted, not the type of the setting.
void readInt32(const QStringList& values, int index, qint32& setting)
{
    const QString v = values.value(index);
    if (const auto n = vb::CLng(QStringView(v)); !v.isEmpty() && n)
        setting = n.value();
}

void readSingle(const QStringList& values, int index, float& setting)
{
    const QString v = values.value(index);
    if (const auto n = vb::CDbl(QStringView(v)); !v.isEmpty() && n)
        setting = float(n.value());
}

// "True"/"False" in any letter case, or a number that is true when not 0.
void readBool(const QStringList& values, int index, bool& setting)
{
    // Trimmed first, so blanks around the word do not matter. A field of "-1" gives true and "0"
    // gives false; any other text that is no number keeps the old value.
    const QString v = vb::Trim(values.value(index));
    if (v.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        setting = true;
    else if (v.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        setting = false;
    else if (const auto n = vb::CDbl(QStringView(v)); !v.isEmpty() && n)
        setting = n.value() != 0;
}

// Writes the fixed words that readBool recognises, so a stored flag reads back the same.
QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// A format or font name may hold a comma, a quote or blanks at its ends; each
// field is written so that it reads back whole.
QString joined(std::initializer_list<QString> parts)
{
    return ini::joinFields(QStringList(parts));
}

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments, const QString& accessSwitch)
{
    CommandLine line;
    const QString cli = QStringLiteral("/cli=");
    const QString fmt = QStringLiteral("/fmt=");
    for (const QString& argument : arguments) {
        // The access switch and "/ext" must match the whole argument, the folder switches only its
        // beginning. Unknown arguments are passed over, and when a folder switch comes twice the
        // last one wins.
        if (argument.compare(accessSwitch, Qt::CaseInsensitive) == 0)
            line.accessGranted = true;
        else if (argument.compare(QStringLiteral("/ext"), Qt::CaseInsensitive) == 0)
            line.variant = true;
        else if (argument.startsWith(cli, Qt::CaseInsensitive))
            line.clientBase = valueOf(argument, cli.size());
        else if (argument.startsWith(fmt, Qt::CaseInsensitive))
            line.programFolder = valueOf(argument, fmt.size());
    }
    return line;
}

void SetFolders(EditorSettings& settings, const CommandLine& commandLine)
{
    settings.clientBase = commandLine.clientBase;
    settings.variant = commandLine.variant;
    settings.programFolder = commandLine.programFolder;
    // The main program's client folder, so both read one Fmt.ini.
    settings.clientFolder = paths::locateFixedName(
        commandLine.clientBase,
        commandLine.variant ? QStringLiteral("Vrk5Ecli") : QStringLiteral("Vrk5cli"));
    // Built from the client folder found just above, so that assignment has to come first.
    settings.settingsFile = paths::locateFixedName(settings.clientFolder, QStringLiteral("Fmt.ini"));
    settings.formatFolder = paths::locateFixedName(commandLine.programFolder, QStringLiteral("Fmt"));
}

// Expects settingsFile to be set and the other settings to hold their starting values, because
// each field that cannot be used leaves what is already there.
void ReadSettings(EditorSettings& s)
{
    const QString& file = s.settingsFile;
    const QString name = fields(file, kSyosiki, kSyosikiMei).value(0);
    if (!name.isEmpty())
        s.currentFormat = name;

    const QStringList rect = fields(file, kForm, kSetLTWH);
    // Read into four separate numbers because QRect::setLeft and setTop would also change the
    // width and height. With a rectangle of 0, 0, 800, 600 and an entry of "100,50", the window
    // moves to 100, 50 and stays 800 by 600.
    qint32 left = s.windowRect.left(), top = s.windowRect.top();
    qint32 width = s.windowRect.width(), height = s.windowRect.height();
    readInt32(rect, 0, left);
    readInt32(rect, 1, top);
    readInt32(rect, 2, width);
    readInt32(rect, 3, height);
    s.windowRect = QRect(left, top, width, height);

    const QStringList grid = fields(file, kHensyu, kGrid);
    readBool(grid, 0, s.gridShown);
    readInt16(grid, 1, s.gridPitch);

    const QStringList text = fields(file, kHensyu, kText);
    // An empty name field keeps the name already in the settings, so the default block further
    // down runs only when that one is empty too.
    if (!text.value(0).isEmpty())
        s.textName = text.value(0);
    readSingle(text, 1, s.textSize);
    readBool(text, 2, s.textBold);
    readBool(text, 3, s.textItalic);
    readInt32(text, 4, s.textColor);
    readInt16(text, 5, s.textAlign);

    const QStringList gr = fields(file, kHensyu, kGr);
    readInt32(gr, 0, s.drawColor);
    readInt32(gr, 1, s.fillColor);
    readInt16(gr, 2, s.fillStyle);
    readInt16(gr, 3, s.drawWidth);
    readInt16(gr, 4, s.drawStyle);

    // Without a font name the other text fields mean nothing either.
    if (s.textName.isEmpty()) {
        // Replaces the size, style, colour and alignment read a moment ago, even where those
        // fields converted.
        s.textName = QStringLiteral("ＭＳ Ｐ明朝");
        s.textSize = 11;
        s.textBold = false;
        s.textItalic = false;
        s.textColor = 0;
        s.textAlign = 0;
    }
    if (s.drawWidth <= 0)
        s.drawWidth = 1;
}

bool WriteSettings(const EditorSettings& s)
{
    // The existing file is loaded first and the five keys are changed in memory. If loading fails,
    // nothing is written.
    ini::Document document;
    if (!document.load(s.settingsFile))
        return false;
    const QRect& r = s.windowRect;
    // The order inside each joined list must match the indexes used in ReadSettings. The chain
    // stops at the first key that cannot be set, and save is then not called.
    const bool set =
        document.setValue(kSyosiki, kSyosikiMei, joined({s.currentFormat})) &&
        document.setValue(kForm, kSetLTWH,
                          joined({vb::CStr(r.left()), vb::CStr(r.top()), vb::CStr(r.width()),
                                  vb::CStr(r.height())})) &&
        document.setValue(kHensyu, kGrid, joined({boolText(s.gridShown), vb::CStr(s.gridPitch)})) &&
        document.setValue(
            kHensyu, kText,
            joined({s.textName, vb::CStrSingle(s.textSize), boolText(s.textBold),
                    boolText(s.textItalic), vb::CStr(s.textColor), vb::CStr(s.textAlign)})) &&
        document.setValue(
            kHensyu, kGr,
            joined({vb::CStr(s.drawColor), vb::CStr(s.fillColor), vb::CStr(s.fillStyle),
                    vb::CStr(s.drawWidth), vb::CStr(s.drawStyle)}));
    return set && document.save(s.settingsFile);
}

bool WriteCurrentFormat(const EditorSettings& s)
{
    // Goes straight to the one key, so window, grid and drawing settings changed in memory stay
    // out of the file.
    return ProfileUty::PutIniFields({s.settingsFile, kSyosiki, kSyosikiMei}, {s.currentFormat});
}

int Main(const QStringList& arguments)
{
    // The access switch is the database password setting of this program
    // folder's Vrk.ini, and the format files open with that password.
    VrkDec::gProgPath = paths::programDir();
    QString password;
    (void)VrkIniFileIO::DBPassword(VrkIniFileIO::ModeRead, password);
    // Handed over before the session and the menu exist, so that it is in place for whatever they
    // open.
    VrkDBIO::SetSharedPassword(password);

    const CommandLine commandLine = ParseCommandLine(arguments, u'/' + password);
    if (!commandLine.isComplete()) {
        MsgBox(QStringLiteral("メニューから起動して下さい"), vbCritical, kTitle);
        return 1;
    }

    FormatEditorSession session;
    // Has to run before ReadSettings, which takes the path of the settings file from here.
    SetFolders(session.settings, commandLine);
    // Horizontal and vertical resolution are kept apart because they may differ. At 96 dots per
    // inch a pixel is 1440 / 96 = 15 twips.
    session.settings.twipsPerPixelX = ui::TwipsPerInch / ui::logicalDpiX();
    session.settings.twipsPerPixelY = ui::TwipsPerInch / ui::logicalDpiY();
    ReadSettings(session.settings);

    session.refreshFormatNames();
    if (session.formatNames.isEmpty()) {
        ui::beep();
        MsgBox(QStringLiteral("書式データがありません") + u'\n' + QStringLiteral("システムが異常です"),
               vbCritical, QStringLiteral("書式データ"));
        return 1;
    }

    // The menu works on the session by reference. The session is declared earlier in this function
    // and so outlives it, and exec returns only when the menu has closed.
    frmGyoumuSel menu(session);
    menu.exec();
    return 0;
}

} // namespace OstrelMain
