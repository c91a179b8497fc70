#pragma once

#include "design/core/CVrkSekkei.h"
#include "design/core/VrkSekkeiCom.h"
#include "tests/design/core/DesignFixture.h"

#include <QStringList>

#include <functional>

// A design document whose prices reach its sheets in every way a price can:
// the labour price Z0001 is used by 直接 in a row of its own, by 入れ子
// through A0002 built from A0001 built from Z0001, and by 割増 through the
// copies of those two held under its labour surcharge of 10 %; 無関係 uses
// neither (A0003 of Z0003, and the material Z0002 that 入れ子 and 割増 use
// as well). Both sides alike, in the new-document skeleton's 種別１ and a
// 種別２ beside it.
namespace nestedprices {

inline const QString Labour = QStringLiteral("Z0001");
inline const QString Material = QStringLiteral("Z0002");
inline const QString Own = QStringLiteral("Z0003");
inline const QString Inner = QStringLiteral("A0001");
inline const QString Outer = QStringLiteral("A0002");
inline const QString Apart = QStringLiteral("A0003");

inline const QString Direct = QStringLiteral("直接");
inline const QString Nested = QStringLiteral("入れ子");
inline const QString Surcharged = QStringLiteral("割増");
inline const QString Unrelated = QStringLiteral("無関係");

inline CVrkSekkei document()
{
    using designfixture::jobBasic;
    using designfixture::jobConstruction;
    using designfixture::jobRow;
    using designfixture::sheetRow;
    CVrkSekkei doc;
    VrkSekkeiCom::InitSekkeiFol(doc);
    doc.sekkeitaisyo = 1;
    const QList<CVrkKisoTan> basics = {
        jobBasic(Labour, QStringLiteral("02"), QStringLiteral("20000")),
        jobBasic(Material, QStringLiteral("01"), QStringLiteral("5000")),
        jobBasic(Own, QStringLiteral("01"), QStringLiteral("3000"))};
    QList<CVrkSekouTan> constructions;
    for (const QString& surcharge : {QString(), QStringLiteral("10")}) {
        constructions.append(jobConstruction(
            Inner, QStringLiteral("10"),
            {jobRow(Labour, QStringLiteral("2.5")), jobRow(Material, QStringLiteral("4"))},
            surcharge));
        constructions.append(jobConstruction(
            Outer, QStringLiteral("1"),
            {jobRow(Inner, QStringLiteral("3")), jobRow(Material, QStringLiteral("0.5"))},
            surcharge));
    }
    constructions.append(
        jobConstruction(Apart, QStringLiteral("1"),
                        {jobRow(Own, QStringLiteral("2")), jobRow(Material, QStringLiteral("1"))}));
    doc.KisoTanGen = basics;
    doc.KisoTanHen = basics;
    doc.SekouTanGen = constructions;
    doc.SekouTanHen = constructions;

    const auto sheet = [](const QString& name, const QList<CVrkTankaGyo>& rows,
                          const QString& surcharge = QString()) {
        CVrkTanka t = designfixture::rowSheet(rows, QStringLiteral("100"), QStringLiteral("10"));
        t.meisyo = name;
        t.flgHenko = true;
        t.Gen.RWari = surcharge;
        t.Hen.RWari = surcharge;
        return t;
    };
    CVrkTankaGyo free = sheetRow(4, QString(), QStringLiteral("2"), QStringLiteral("1500"));
    free.meisyo = QStringLiteral("雑材料");
    free.HimokuCode = QStringLiteral("01");
    CVrkFol& kosyu = doc.fol[0].fol[0];
    CVrkFol& first = kosyu.fol[0];
    first.tanka = {sheet(Direct, {sheetRow(1, Labour, QStringLiteral("2")), free}),
                   sheet(Nested, {sheetRow(2, Outer, QStringLiteral("5")),
                                  sheetRow(1, Material, QStringLiteral("1"))})};
    CVrkFol second = first;
    second.Title = QStringLiteral("種別２");
    second.tanka = {
        sheet(Surcharged, {sheetRow(2, Outer, QStringLiteral("5"))}, QStringLiteral("10")),
        sheet(Unrelated, {sheetRow(2, Apart, QStringLiteral("2")),
                          sheetRow(1, Material, QStringLiteral("3")), free})};
    kosyu.fol.append(second);
    return doc;
}

// Calls f on every sheet of doc in the tree's order.
inline void eachSheet(const CVrkSekkei& doc, const std::function<void(const CVrkTanka&)>& f)
{
    const std::function<void(const QList<CVrkFol>&)> walk = [&](const QList<CVrkFol>& folders) {
        for (const CVrkFol& folder : folders) {
            for (const CVrkTanka& sheet : folder.tanka)
                f(sheet);
            walk(folder.fol);
        }
    };
    walk(doc.fol);
}

inline const CVrkTanka* sheetNamed(const CVrkSekkei& doc, const QString& name)
{
    const CVrkTanka* found = nullptr;
    eachSheet(doc, [&](const CVrkTanka& sheet) {
        if (sheet.meisyo == name)
            found = &sheet;
    });
    return found;
}

// Every figure a recalculation of the side stores, one line each: each
// sheet's and its rows', each folder's amount, the side's five amounts and
// each job construction price's.
inline QStringList figures(const CVrkSekkei& doc, int side)
{
    QStringList lines;
    const auto items = [](const CHimokuSet& himokus) {
        QStringList texts;
        for (const CHimoku& h : himokus)
            texts << h.Gaku;
        return texts.join(u',');
    };
    const std::function<void(const QList<CVrkFol>&)> walk = [&](const QList<CVrkFol>& folders) {
        for (const CVrkFol& folder : folders) {
            lines << folder.Title + u' ' + (side == 1 ? folder.kingakuHen : folder.kingakuGen);
            for (const CVrkTanka& sheet : folder.tanka) {
                const CVrkTankaS& s = side == 1 ? sheet.Hen : sheet.Gen;
                lines << sheet.meisyo + u' ' + s.tanka + u' ' + s.kingaku + u' ' + s.Kkingaku +
                             u' ' + items(s.Himokus);
                for (const CVrkTankaGyo& row : s.gyo)
                    lines << QStringLiteral("  ") + row.Code + u' ' + row.meisyo + u' ' +
                                 row.tanka + u' ' + row.kingaku + u' ' + items(row.Himokus);
            }
            walk(folder.fol);
        }
    };
    walk(doc.fol);
    lines << (side == 1 ? QStringList{doc.cyokkoHen, doc.KKyotuHen, doc.KGenbaHen, doc.KIppanHen,
                                      doc.KImageHen}
                        : QStringList{doc.cyokkoGen, doc.KKyotuGen, doc.KGenbaGen, doc.KIppanGen,
                                      doc.KImageGen})
                 .join(u' ');
    for (const CVrkSekouTan& price : side == 1 ? doc.SekouTanHen : doc.SekouTanGen)
        lines << price.Sekou.CODE + u'@' + price.RWari + u' ' + price.Sekou.amount + u' ' +
                     price.Sekou.tanka + u' ' + price.Sekou.total + u' ' +
                     items(price.Sekou.Himokus);
    return lines;
}

} // namespace nestedprices
