#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The library's defaults: digits and rounding of quantities, unit prices and
// amounts with the formats derived from them, era, tax rate, level depth, and
// the explorer's, editor's and prints' settings. It reads and writes [既定値2]
// (shared with the main program, whose own defaults differ) and
// [単価エクスプローラ] of the ini file named by Filename, and never creates
// that file.
class CVrkKitei
{
public:
    CVrkKitei();

    QString Filename;
    QString nengou;
    // Decimals of quantities, unit prices and amounts.
    qint32 sketa = 3;
    qint32 tketa = 0;
    qint32 kketa = 0;
    // 0 四捨五入, 1 切上げ, 2 切捨て.
    qint32 hstype = 2;
    bool SketaFlag = true;
    bool TketaFlag = false;
    // Deepest nesting of construction unit prices the recalculation follows.
    qint32 dep = 10;
    float zeiritu = 10;
    QString TempleteName;
    QString FmtK;
    QString FmtT;
    QString FmtS;
    QString FmtKInp;
    QString FmtSInp;
    QString FmtTInp;
    // Added before cutting to the last decimal: 0.5 rounds half up,
    // 0.999999 up, 0 down.
    double HsAdd = 0;
    qint32 winState = 0;
    qint32 winLeft = 0;
    qint32 winTop = 0;
    qint32 winWidth = 0;
    qint32 winHeight = 0;
    QString DefCode;
    QString DefCodeK;
    QString DefCodeS;
    QString DefCodeC;
    QString SFlagDspMode;
    // Column widths of the construction unit-price editor's row grid.
    double ColWidth1 = 0;
    double ColWidth2 = 0;
    double ColWidth3 = 0;
    double ColWidth4 = 0;
    double ColWidth5 = 0;
    double ColWidth6 = 0;
    double ColWidth7 = 0;
    double ColWidth8 = 0;
    double ColWidth9 = 0;
    double ColWidth10 = 0;
    double ColWidth11 = 0;
    QString IHyoudai;
    QString SHyoudai;
    QString IFooter;
    QString IPageStyle1;
    QString IPageStyle2;
    // 0 above the table's top edge, 1 below its bottom edge.
    qint32 IPagePoint = 0;
    float IPagePoint_V = 0;
    // 0 left edge, 1 centre, 2 right edge of the table.
    qint32 IPagePoint_H = 0;

    // Shows 既定値２入力 for this object (caption, when given, as its title),
    // then reads [既定値2] again and resets the formats (SetFormat). False,
    // showing nothing, when Filename names no existing file or the library's
    // windows are not loaded.
    bool DoModal(const QString& caption = {});
    // Resets the five digit and rounding settings to 3, 0, 0, 2 and True and
    // derives the formats from them.
    void SetFormat();
    // The formats and HsAdd from the digits and rounding type as they stand;
    // for callers that must keep the settings the user chose.
    void deriveFormats();
    // The settings the explorer and the editors it opens calculate with: the
    // explorer's section of iniFile (Filename becomes iniFile), then the
    // digits and rounding of SetFormat.
    void readAsExplorer(const QString& iniFile);

    // Reads [既定値2]. A key that is missing or holds no number leaves the
    // member at the value a new object has. False when the file is missing.
    bool Read();
    void Save() const;
    bool ReadT();
    void SaveT() const;
    // False also when SekouSpreadWidthSize is empty (the default widths are
    // taken then).
    bool ReadS();
    void SaveS() const;
    void ReadI();
    void SaveI() const;
    void ReadP();
    void SaveP() const;

    [[nodiscard]] QString FormatT(const QString& v) const;
    [[nodiscard]] QString FormatK(const QString& v) const;
    [[nodiscard]] QString FormatS(const QString& v) const;
    // A construction unit price cut to four significant digits.
    [[nodiscard]] QString FormatTT(const QString& v) const;
    [[nodiscard]] QString FormatTp(const QString& v) const;

    // Units whose quantity is not printed on a row without an amount.
    [[nodiscard]] const QStringList& hiddenQuantityUnits() const { return units_; }

private:
    [[nodiscard]] bool fileExists() const;
    [[nodiscard]] std::array<double*, 11> colWidths();

    QStringList units_;
};
