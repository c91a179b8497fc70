#pragma once

#include <QPoint>
#include <QString>

#include <optional>

class CVrkKitei;
class CVrkKouji;

// The windows the library's data classes open on their callers' behalf, as
// those classes see them. The library's window half installs the real ones
// when it is loaded; code that links only the data half has none, and the
// classes then show nothing.
class LibraryWindows
{
public:
    virtual ~LibraryWindows() = default;
    // 既定値２入力 over kit, modally; caption, when given, is its title.
    virtual void showKitei(CVrkKitei& kit, const QString& caption) = 0;
    // タイトル over the job record, modally, at the top-left corner in twips
    // or centred; false when it could not be shown.
    [[nodiscard]] virtual bool showKoujiTitle(CVrkKouji& kouji, std::optional<QPoint> twips) = 0;
    // The window デバッグ with the text, modally.
    virtual void showDebug(const QString& text) = 0;
};

// Installs the windows (borrowed; nullptr removes them) and returns the ones
// they replace.
LibraryWindows* setLibraryWindows(LibraryWindows* windows);
[[nodiscard]] LibraryWindows* libraryWindows();
