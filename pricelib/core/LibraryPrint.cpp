/*
 * Carries the print calls of the data classes to one installed print target. setLibraryPrint
 * places the target in a pointer shared by the whole process, and each print member reads it at
 * the moment of the call. The members that take options pack them into a PrintRequest through
 * requestOf and return the target's result, or PrintNotAvailable when none is installed. DataPrint
 * takes another path: it hands over the text lines built by dataPrintLines and answers false
 * without a target.
 */
#include "pricelib/core/LibraryPrint.h"

#include "pricelib/core/CGyo.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/CSekou.h"

namespace {

// Borrowed and never deleted here. Whoever installs a target must keep it alive until it is
// replaced or removed, since every print member calls through this pointer.
LibraryPrint* gPrint = nullptr;

} // namespace

// Because the old target comes back, a caller can install its own for a while and then put the
// earlier one in again.
LibraryPrint* setLibraryPrint(LibraryPrint* target)
{
    LibraryPrint* previous = gPrint;
    gPrint = target;
    return previous;
}

LibraryPrint* libraryPrint()
{
    return gPrint;
}

// The print members of the data classes: each hands its call to the installed
// target.

namespace {

// TaishoCode and Taisho_cnt default to an empty list and 0, which is how PrintSekou, a call
// without a code list, leaves them.
PrintRequest requestOf(bool flgPrev, qint32 PageDisp, qint32 FirstPageNo, qint32 FooterDisp,
                       qint32 FooterPoint_H, qint32 GouDisp, qint32 CodeDisp, qint32 Kananuki,
                       QObject* phWnd, const QString& wSyosikiMei,
                       const QStringList& TaishoCode = {}, qint32 Taisho_cnt = 0)
{
    PrintRequest request;
    request.flgPrev = flgPrev;
    // Filled by position, so the values must stand in the order in which PrintOptions declares its
    // fields. All seven are qint32: two swapped values would still compile, and one option would
    // silently act as another.
    request.options = {PageDisp, FirstPageNo, FooterDisp, FooterPoint_H,
                       GouDisp,  CodeDisp,    Kananuki};
    request.phWnd = phWnd;
    request.wSyosikiMei = wSyosikiMei;
    request.TaishoCode = TaishoCode;
    request.Taisho_cnt = Taisho_cnt;
    return request;
}

} // namespace

qint32 CSekou::PrintSekou(bool flgPrev, qint32 PageDisp, qint32 FirstPageNo, qint32 FooterDisp,
                          qint32 FooterPoint_H, qint32 GouDisp, qint32 CodeDisp, qint32 Kananuki,
                          QObject* phWnd, const QString& wSyosikiMei) const
{
    // Read once into a local, so the test and the call below use the same pointer.
    LibraryPrint* target = libraryPrint();
    return target ? target->printSekou(*this, requestOf(flgPrev, PageDisp, FirstPageNo, FooterDisp,
                                                        FooterPoint_H, GouDisp, CodeDisp, Kananuki,
                                                        phWnd, wSyosikiMei))
                  : PrintNotAvailable;
}

// Not const, unlike PrintSekou: printSekou1 takes the object by non-const reference, so the target
// may change it.
qint32 CSekou::PrintSekou1(const QStringList& TaishoCode, qint32 Taisho_cnt, bool flgPrev,
                           qint32 PageDisp, qint32 FirstPageNo, qint32 FooterDisp,
                           qint32 FooterPoint_H, qint32 GouDisp, qint32 CodeDisp, qint32 Kananuki,
                           QObject* phWnd, const QString& wSyosikiMei)
{
    LibraryPrint* target = libraryPrint();
    return target
               ? target->printSekou1(*this, requestOf(flgPrev, PageDisp, FirstPageNo, FooterDisp,
                                                      FooterPoint_H, GouDisp, CodeDisp, Kananuki,
                                                      phWnd, wSyosikiMei, TaishoCode, Taisho_cnt))
               : PrintNotAvailable;
}

bool CSekou::DataPrint(QObject* device) const
{
    LibraryPrint* target = libraryPrint();
    // The && stops at a missing target, so the lines are not even built then. A false result means
    // either no target or a failure the target reported.
    return target && target->dataPrint(dataPrintLines(), device);
}

QStringList CSekou::dataPrintLines() const
{
    QStringList lines{
        QStringLiteral("施工コード ＝") + CODE,
        QStringLiteral("単価管理番号 =") + QString::number(KanriNo),
        QStringLiteral("名称 =") + Name,
        QStringLiteral("規格 =") + kikaku,
        QStringLiteral("単位 =") + Tani,
        QStringLiteral("区分 =") + Kubun,
        QStringLiteral("単価 =") + tanka,
        QStringLiteral("数量 =") + amount,
        QStringLiteral("総領 =") + total,
        QStringLiteral("摘要 =") + Tekiyou,
        QStringLiteral("メモ =") + memo,
        QStringLiteral("細別 =") + saibetu,
        QStringLiteral("標準数量 =") + SekouRyou,
        QStringLiteral("[ヘッダー費目]"),
    };
    // The 費目 numbers start at 0, while the rows below are numbered from 1, so gyo[0] appears as
    // [行1]. The value is joined with + after arg has run; a "%1" inside the data is therefore
    // never taken for a placeholder.
    for (int k = 0; k < CHimoku::Count(); ++k)
        lines << QStringLiteral(" 費目%1=").arg(k) + Himokus[k].Gaku;
    lines << QStringLiteral("[行費目]");
    for (qsizetype n = 0; n < gyo.size(); ++n) {
        const CGyo& row = gyo[n];
        lines << QStringLiteral("[行%1]").arg(n + 1) << QStringLiteral("コード =") + row.CODE
              << QStringLiteral("名称 =") + row.Name << QStringLiteral("規格 =") + row.kikaku
              << QStringLiteral("単位 =") + row.Tani << QStringLiteral("単価 =") + row.tanka
              << QStringLiteral("数量 =") + row.amount
              << QStringLiteral("基準数量 =") + row.AmountKj;
        for (int k = 0; k < CHimoku::Count(); ++k)
            lines << QStringLiteral("  費目%1=").arg(k) + row.Himokus[k].Gaku;
        // Closes each row, the last one included.
        lines << QStringLiteral("---");
    }
    return lines;
}

qint32 CGyo::PrintSekouGyo(const QStringList& TaishoCode, qint32 Taisho_cnt, bool flgPrev,
                           qint32 PageDisp, qint32 FirstPageNo, qint32 FooterDisp,
                           qint32 FooterPoint_H, qint32 GouDisp, qint32 CodeDisp, qint32 Kananuki,
                           QObject* phWnd, const QString& wSyosikiMei)
{
    LibraryPrint* target = libraryPrint();
    return target
               ? target->printSekouGyo(*this, requestOf(flgPrev, PageDisp, FirstPageNo, FooterDisp,
                                                        FooterPoint_H, GouDisp, CodeDisp, Kananuki,
                                                        phWnd, wSyosikiMei, TaishoCode, Taisho_cnt))
               : PrintNotAvailable;
}

qint32 CKisotan::PrintKisotan(const QStringList& TaishoCode, qint32 Taisho_cnt, bool flgPrev,
                              qint32 PageDisp, qint32 FirstPageNo, qint32 FooterDisp,
                              qint32 FooterPoint_H, qint32 GouDisp, qint32 CodeDisp,
                              qint32 Kananuki, QObject* phWnd, const QString& wSyosikiMei)
{
    LibraryPrint* target = libraryPrint();
    return target
               ? target->printKisotan(*this, requestOf(flgPrev, PageDisp, FirstPageNo, FooterDisp,
                                                       FooterPoint_H, GouDisp, CodeDisp, Kananuki,
                                                       phWnd, wSyosikiMei, TaishoCode, Taisho_cnt))
               : PrintNotAvailable;
}
