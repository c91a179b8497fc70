#pragma once

#include "apps/Ostrel/formatedit/OstrelSub2.h"
#include "report/core/OstrelSub.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

// The editor's settings, read from "Fmt.ini" once at start and written back
// when the editor window closes.
struct EditorSettings
{
    QString clientBase;   // "/cli=": the system root
    bool variant = false; // "/ext"
    QString programFolder; // "/fmt="
    QString formatFolder;  // the program folder's "Fmt"
    QString clientFolder;  // "Vrk5cli" (or "Vrk5Ecli") in the system root
    QString settingsFile;  // "Fmt.ini" in the client folder

    QString currentFormat; // [書式] 書式名: the format the main program prints with
    QRect windowRect;      // [Form] SetLTWH, twips

    bool gridShown = false; // [編集] Grid
    qint32 gridPitch = 0;   // mm

    // [編集] Text: what new texts get; the alignment carries the property
    // dialog's choice to a selected text.
    QString textName;
    float textSize = 0;
    bool textBold = false;
    bool textItalic = false;
    qint32 textColor = 0;
    qint32 textAlign = 0;

    // [編集] Gr: what new lines, boxes and circles get.
    qint32 drawColor = 0;
    qint32 fillColor = 0;
    qint32 fillStyle = 0;
    qint32 drawWidth = 1;
    qint32 drawStyle = 0;

    // The display's twips per pixel.
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
};

// Everything one run of the format editor holds: the settings, the format in
// memory, the picker's mode and the names it chose, the cancel flag of the
// dialogs, the item names of the two layouts, the selection and the
// clipboard. The windows are given the session; the logic under them works on
// it without any window.
class FormatEditorSession
{
public:
    // Picker modes.
    enum Mode { Select = 0, CopyThenModify = 1, Modify = 2, Delete = 3 };

    EditorSettings settings;
    QStringList formatNames; // of the format folder, without ".Fmt"

    FmtRecord fmt;
    int pickerMode = Select;
    QString editedName; // the format the editor loads and saves
    int cancelFlag = 0;

    // Name input: caption and initial text in, the name typed out (empty
    // after cancel).
    QString inputCaption;
    QString inputText;

    QStringList coverItems; // "Hys.dat"
    QStringList sheetItems; // "Tnh.dat"

    OstrelSub2::Selection selection;
    std::optional<OstrelSub2::Selection> clipboard;
    bool modified = false;

    // The file of a format: found whatever the letter case of its extension.
    [[nodiscard]] QString formatFile(const QString& name) const;
    // True when the format is a copy just made for this run.
    [[nodiscard]] bool isFreshCopy() const { return pickerMode == CopyThenModify; }

    [[nodiscard]] OstrelSub2::FigureDefaults figureDefaults() const;
    [[nodiscard]] OstrelSub2::TextDefaults textDefaults() const;

    // Re-reads the format names of the format folder.
    void refreshFormatNames();
    // True when a listed format has this name, letter case aside: on a file
    // system that tells cases apart such a name would still be a second
    // format under the same name for the user.
    [[nodiscard]] bool hasFormatNamed(const QString& name) const;

    // Copies a format to a new one of the same folder through the database
    // layer (built beside it under a temporary name, then put in place),
    // once the format has passed the load's check of a file from outside.
    // 0, or the error number; nothing is left at the new name on failure.
    // Why the copy failed goes to reason when given.
    [[nodiscard]] int copyFormat(const QString& from, const QString& to,
                                 QString* reason = nullptr) const;
    // Removes a format's file; false when it is still there.
    [[nodiscard]] bool deleteFormat(const QString& name) const;

    // Loads the edited format into memory: 0, or the error number (the format
    // in memory stays as it was), with why in reason when given.
    [[nodiscard]] int loadEditedFormat(QString* reason = nullptr);
    // Reads the two item-name lists; the names of the files that could not
    // be read come back (their lists are left empty).
    [[nodiscard]] QStringList readItemLists();
    // Writes the format in memory into its file in one transaction: 0, or the
    // error number (shown by the writer; the file stays as it was).
    [[nodiscard]] int saveEditedFormat();
};
