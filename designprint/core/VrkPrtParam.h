#pragma once

#include <QString>
#include <QStringList>

// The option records of the print windows, as they are stored in the client
// ini and handed to the reports.

// One kind of thing a design-document print covers: printed or not, and the
// keys of what is printed, in list order.
struct PrtTarget
{
    qint32 TgtFlag = 0;
    QStringList TgtKeys;

    [[nodiscard]] qint32 TgtCount() const { return qint32(TgtKeys.size()); }
};

// What the design-document and unit-price table print windows ask of a run.
// The last seven fields are their stored options (単価表パラメータ).
struct PrtSekkeiParam
{
    qint32 Sekkeikubun = 0; // 0 当初設計, 1 変更・予算
    PrtTarget TgtHyoshi;
    PrtTarget TgtUchiwake;
    PrtTarget TgtIchii;
    PrtTarget TgtSekou;
    PrtTarget TgtKyotu;
    PrtTarget TgtKiso;
    qint32 PageDisp = 0;      // 0 付与しない, 1 付与する
    qint32 FirstPageNo = 0;
    qint32 FooterDisp = 0;    // 0 表示しない, 1 表示する
    qint32 FooterPoint_H = 0; // 0 左端, 1 中央, 2 右端
    qint32 GouDisp = 0;
    qint32 CodeDisp = 0;
    qint32 Kananuki = 0; // 0 金入り, 1 金抜き
};

// The summary sheet's options; DanSu and Sekkeikubun come from the caller of
// its window and are not stored.
struct SoukatuParam
{
    qint32 InsatuYoshiki = 1; // 1 縦, 2 縦２段, 3 横
    qint32 HyoNameDisp = 0;
    QString HyoName;
    qint32 KojiNameDisp = 0;
    qint32 HeaderDisp = 0;
    qint32 PageDisp = 0;
    qint32 FooterDisp = 0;
    qint32 FooterPoint_H = 0;
    QString UtiTitle;
    qint32 Kananuki = 0;
    qint32 KakkoGen = 0;
    qint32 KakkoHen = 0;
    qint32 NameWrap = 0;
    qint32 DanSu = 0;
    qint32 Sekkeikubun = 0;
};

struct CyosyoParam
{
    qint32 GaicyuKeijo = 0; // 0 外注工種も各要素別に計上する, 1 外注工種はすべて外注費として計上する
    qint32 PageDisp = 0;
    qint32 FooterDisp = 0;
    qint32 FooterPoint_H = 0;
};

struct MituParam
{
    qint32 PageDisp = 0;
    qint32 FooterDisp = 0;
    qint32 FooterPoint_H = 0;
};

struct HyoInpParam
{
    qint32 PageDisp = 0;
    qint32 FooterDisp = 0;
    qint32 FooterPoint_H = 0;
    QString HyoTitle;
};
