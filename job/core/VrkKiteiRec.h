#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The defaults of estimating, sections 既定値1 and 既定値2 of the client ini.
// The Fmt* fields and HsAdd are derived by CVrkKiteiIO::SetFormat.
struct KiteiRec
{
    QString corvanfol;
    QString sekotanfol;
    QString kisotanfol;
    QString nengou;
    qint32 sketa = 0;
    qint32 tketa = 0;
    qint32 kketa = 0;
    qint32 hstype = 0;
    qint32 dep = 0;
    qint32 zeiritu = 0;
    bool SketaFlag = false;
    bool TketaFlag = false;
    qint32 TumiageFlag = 0;
    QString TempleteName;
    // Units whose quantity is not shown on a row without an amount; the
    // system's unit 1 is HideTani[0].
    QStringList HideTani;
    QString FmtS;
    QString FmtT;
    QString FmtK;
    QString FmtSInp;
    QString FmtTInp;
    QString FmtKInp;
    double HsAdd = 0;

    [[nodiscard]] qint32 HideTaniCnt() const { return static_cast<qint32>(HideTani.size()); }
};

// Titles of the five printed tables and the common footer (表名フッタ).
struct HyomeiFootRec
{
    std::array<QString, 5> Hyoudai;
    QString Footer;
};

// Style and position of page numbers (頁付与オプション).
struct PageOptRec
{
    QString IPageStyle1;
    QString IPageStyle2;
    qint32 IPagePoint = 0;   // 0 from the top edge of the table, 1 from its bottom edge
    float IPagePoint_V = 0;  // millimetres
    qint32 IPagePoint_H = 0; // 0 left edge, 1 centre, 2 right edge
};

// The two overhead-rate defaults of the system ini (経費率), kept as text.
struct KeihiRituRec
{
    QString Kyotu;
    QString Genba;
};
