/*
 * Builds the shared input of the report tests: a small design document, a print format and the
 * global table titles. The builders call each other downwards: document() is made of folder() and
 * sheet() results, and format() gives a record that installFormat() can write to disk. The values
 * are chosen so that an expected text can be worked out from a row number or a name, and the tests
 * address the parts by position, so "1/1/2_" is the second sheet of the first sub-folder of the
 * first folder. Changing an amount, a name or the order of appends here therefore changes expected
 * results in several test files. tableNames() and installFormat() change state outside their
 * return values: global settings, and files on disk.
 */
#pragma once

#include "design/core/CVrkSekkei.h"
#include "job/core/VrkDec.h"
#include "overhead/core/CVrkKeihiRec.h"
#include "report/core/OstrelSub.h"

#include <QString>

// Small design documents and formats made in code for the report tests.
namespace printfixtures {

inline CVrkFol folder(const QString& title, qint32 kubun, qint32 level = 1)
{
    CVrkFol f;
    f.Title = title;
    f.Kubun = kubun;
    f.Level = level;
    return f;
}

// A sheet with n rows on both sides; row i is "行<i>" at unit price 100 x i.
inline CVrkTanka sheet(const QString& name, int rows, const QString& amount = QStringLiteral("1000"))
{
    CVrkTanka t;
    t.meisyo = name;
    t.Tani = QStringLiteral("m2");
    t.Kikaku = QStringLiteral("規格") + name;
    t.Tekiyo = QStringLiteral("摘要") + name;
    // Both sides get the same values, so a test that needs them to differ must change one side
    // itself afterwards.
    for (CVrkTankaS* s : {&t.Gen, &t.Hen}) {
        s->Suryo = QStringLiteral("2");
        s->tanka = QStringLiteral("500");
        // The sheet totals are fixed and are not the sum of the rows: three rows add up to 150 +
        // 300 + 450 = 900, yet kingaku stays 1000. Kkingaku does agree with its factors, 100 x
        // 1234.5 = 123450.
        s->kingaku = amount;
        s->Ksuryo = QStringLiteral("100");
        s->Ktanka = QStringLiteral("1234.5");
        s->Kkingaku = QStringLiteral("123450");
        for (int i = 1; i <= rows; ++i) {
            CVrkTankaGyo g;
            g.gyotype = 4;
            g.meisyo = QStringLiteral("行%1").arg(i);
            g.Tani = QStringLiteral("人");
            g.Suryo = QStringLiteral("1.5");
            g.tanka = QString::number(100 * i);
            // 150 x i is the quantity 1.5 times the unit price 100 x i, so row 11 has 1100 and
            // 1650, large enough to show the thousands separator.
            g.kingaku = QString::number(150 * i);
            // The number is padded with zeros to nine digits: row 3 has S000000003.
            g.Code = QStringLiteral("S%1").arg(i, 9, 10, QLatin1Char('0'));
            s->gyo.append(g);
        }
    }
    return t;
}

// 直接工事費 folders A (two sub-folders, one holding two sheets) and B, two
// 共通仮設費 folders, 現場管理費 and 一般管理費, and overhead amounts.
inline CVrkSekkei document()
{
    CVrkSekkei d;
    d.sekkeitaisyo = 1;
    CVrkFol a = folder(QStringLiteral("工事区分A"), 1);
    // a1 must receive its sheets before it is appended to a, and a its sub-folders before it goes
    // into d, because append stores a copy and later changes to the local would not reach the
    // document.
    CVrkFol a1 = folder(QStringLiteral("工種A1"), 1, 2);
    a1.tanka.append(sheet(QStringLiteral("掘削"), 3));
    a1.tanka.append(sheet(QStringLiteral("盛土"), 2));
    a.fol.append(a1);
    a.fol.append(folder(QStringLiteral("工種A2"), 1, 2));
    // The order of these appends fixes the keys: "1/" is folder A, "2/" is 共通仮設費X and "3/" is
    // folder B. The two 共通仮設費 folders are kept apart on purpose of position, so kubun 2 is not one
    // unbroken run.
    d.fol.append(a);
    d.fol.append(folder(QStringLiteral("共通仮設費X"), 2));
    d.fol.append(folder(QStringLiteral("工事区分B"), 1));
    d.fol.append(folder(QStringLiteral("共通仮設費Y"), 2));
    d.fol.append(folder(QStringLiteral("現場管理費"), 3));
    d.fol.append(folder(QStringLiteral("一般管理費"), 4));
    CVrkKeihiRec& gen = d.Keihi.Gen();
    // The amounts build on each other: 1000000 + 50000 = 1050000, + 200000 = 1250000, + 150000 =
    // 1400000, + 140000 = 1540000.
    gen.Cyokko = vb::Currency::fromInteger(1000000).value();
    gen.KyotuRitu = vb::Currency::fromInteger(50000).value();
    gen.JunKojihi = vb::Currency::fromInteger(1050000).value();
    gen.GenbaRitu = vb::Currency::fromInteger(200000).value();
    gen.KOJIGENKA = vb::Currency::fromInteger(1250000).value();
    gen.IppanRitu = vb::Currency::fromInteger(150000).value();
    gen.kojikakaku = vb::Currency::fromInteger(1400000).value();
    gen.Zei = vb::Currency::fromInteger(140000).value();
    gen.KojihiKei = vb::Currency::fromInteger(1540000).value();
    // The whole record is copied first and one amount is then replaced, so the two sides differ in
    // Cyokko alone; in the reverse order the copy would undo the change.
    d.Keihi.Hen() = gen;
    d.Keihi.Hen().Cyokko = vb::Currency::fromInteger(1100000).value();
    for (int i = 1; i <= 3; ++i) {
        CVrkKisoTan k;
        k.kisotan.CODE = QStringLiteral("S%1").arg(i, 9, 10, QLatin1Char('0'));
        k.kisotan.Name = QStringLiteral("基礎%1").arg(i);
        k.kisotan.tanka = QString::number(1000 * i);
        d.KisoTanGen.append(k);
        // The same object is appended twice with another price in between. The second list thus
        // has equal codes and names but 1100 x i, so entry 3 costs 3000 on one side and 3300 on
        // the other.
        k.kisotan.tanka = QString::number(1100 * i);
        d.KisoTanHen.append(k);
    }
    CVrkSekouTan s;
    s.Sekou.CODE = QStringLiteral("A000000010");
    s.Sekou.Name = QStringLiteral("施工1");
    s.Sekou.amount = QStringLiteral("10");
    s.Sekou.Tani = QStringLiteral("m3");
    s.Sekou.tanka = QStringLiteral("2500");
    s.Sekou.total = QStringLiteral("25000");
    s.gou = QStringLiteral("3");
    s.gouHyomei = QStringLiteral("号表");
    d.SekouTanGen.append(s);
    d.SekouTanHen.append(s);
    return d;
}

// A format of eight single columns (名称 … メモ) over a 180 mm table of n
// rows, totals shown in the given style.
inline FmtRecord format(int rows = 10, int style = 0)
{
    FmtRecord f;
    const char* const names[] = {"名称", "規格", "単位", "数量", "単価", "金額", "摘要", "メモ"};
    for (int i = 0; i < 8; ++i) {
        FmtHyoSet1& c = f.HyoSet1[size_t(i)];
        // Display positions count from 1 while the array counts from 0. Two columns given the same
        // position, one of them with GedanHyouji set, form an upper and lower pair, which the
        // tests set up by changing this value.
        c.HyoujiJun = i + 1;
        c.KihonMeisyo = QString::fromUtf8(names[i]);
        c.HyoujiMeisyo = QStringLiteral("見出し") + c.KihonMeisyo;
        c.TName = c.dName = QStringLiteral("ＭＳ 明朝");
        c.TSize = 10;
        c.dSize = 9;
        // The value is a weight, not millimetres: eight equal weights share the 180 mm between TX1
        // and TX2, 22.5 mm for each column.
        c.KoumokuHaba = 10;
    }
    FmtHyoSet2& s = f.HyoSet2;
    s.TX1 = 10;
    s.TX2 = 190;
    s.TY1 = 30;
    // The table grows with the row count so that a row stays 10 high: with 10 rows TY2 is 138, and
    // 138 - 30 - 8 leaves 100 for 10 rows.
    s.TY2 = 30 + 8 + 10.0f * rows;
    s.Gyosu = rows;
    s.GoukeiGyoHyouji = true;
    s.GoukeiGyoStyle = style;
    s.SotowakuSenHaba = 3;
    s.KouKasenHaba = 2;
    s.TaSenHaba = 1;
    s.YousiHoukou = 1;
    f.Header.TName = f.Footer.TName = QStringLiteral("ＭＳ 明朝");
    f.Header.TSize = 14;
    f.Header.HHeight = 10;
    f.Footer.TSize = 9;
    f.Footer.HHeight = 4;
    return f;
}

inline void tableNames()
{
    // The titles are found by position, so their order must stay: the second one heads the 一位単価
    // tables and the last one the basic list.
    VrkDec::gHyomeiFoot.Hyoudai = {QStringLiteral("設計内訳書"), QStringLiteral("一位単価"),
                                   QStringLiteral("施工単価"), QStringLiteral("共通単価"),
                                   QStringLiteral("基礎単価")};
    VrkDec::gPageOpt.IPageStyle1 = QStringLiteral("P.");
    VrkDec::gPageOpt.IPageStyle2 = QString();
}

} // namespace printfixtures

#include "job/core/VrkIniFileIO.h"
#include "platform/ini/ProfileUty.h"
#include "tools/vrkfmtgen/ShippedFormats.h"

#include <QDir>

namespace printfixtures {

// Makes the format the current one: written into the format folder and
// named in Fmt.ini.
inline bool installFormat(const FmtRecord& format, const QString& name = QStringLiteral("試験"))
{
    QDir().mkpath(VrkDec::gFmtPath);
    // write() reports by text, and an empty text means success. Leaving here on failure keeps
    // Fmt.ini from naming a format that was not written.
    if (!ShippedFormats::write(VrkDec::gFmtPath, name, format).isEmpty())
        return false;
    QString fmtIni;
    VrkIniFileIO::GetIniFileName(3, fmtIni);
    return ProfileUty::PutIniValue({fmtIni, QStringLiteral("書式"), QStringLiteral("書式名")}, name);
}

} // namespace printfixtures
