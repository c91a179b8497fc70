#pragma once

#include <QString>
#include <QStringList>

class CGyo;
class CKisotan;
class CSekou;
class QObject;

// The seven print options of the library's unit-price sheets and lists, in
// the order the client ini keeps them.
struct PrintOptions
{
    qint32 PageDisp = 0;      // 1 page numbers
    qint32 FirstPageNo = 0;   // number of the first page
    qint32 FooterDisp = 0;    // 1 footer text
    qint32 FooterPoint_H = 0; // footer 0 left, 1 centre, 2 right
    qint32 GouDisp = 0;       // 1 the 号 label in construction lists
    qint32 CodeDisp = 0;      // 1 codes
    qint32 Kananuki = 0;      // 1 金抜き: unit prices and amounts blank

    friend bool operator==(const PrintOptions&, const PrintOptions&) = default;
};

// One print call: preview or print, the options, the owner window of the
// engine's dialogs, the report format's name and, for the lists, the codes
// (element 0 the parent construction unit price of a row list, elements 1 to
// count the codes to print).
struct PrintRequest
{
    bool flgPrev = true;
    PrintOptions options;
    QObject* phWnd = nullptr;
    QString wSyosikiMei;
    QStringList TaishoCode;
    qint32 Taisho_cnt = 0;
};

// Where the library's data classes print: the page layout and the engine's
// output live in the library's window half, which installs this target when
// it is loaded. Results are those of the print members (0 handed to preview
// or printing, -1 more than 50 pages, else the error number).
class LibraryPrint
{
public:
    virtual ~LibraryPrint() = default;
    [[nodiscard]] virtual qint32 printSekou(const CSekou& sekou, const PrintRequest& request) = 0;
    [[nodiscard]] virtual qint32 printSekou1(CSekou& sekou, const PrintRequest& request) = 0;
    [[nodiscard]] virtual qint32 printSekouGyo(CGyo& gyo, const PrintRequest& request) = 0;
    [[nodiscard]] virtual qint32 printKisotan(CKisotan& kisotan, const PrintRequest& request) = 0;
    // The check dump of a construction unit price on the current printer
    // (device nullptr) or drawn onto a surface of the caller's.
    [[nodiscard]] virtual bool dataPrint(const QStringList& lines, QObject* device) = 0;
};

// Installs the target (borrowed; nullptr removes it) and returns the one it
// replaces.
LibraryPrint* setLibraryPrint(LibraryPrint* target);
[[nodiscard]] LibraryPrint* libraryPrint();

// What a print member returns when the library's window half is not loaded:
// the runtime's "feature not available" number, nothing shown.
inline constexpr qint32 PrintNotAvailable = 445;
