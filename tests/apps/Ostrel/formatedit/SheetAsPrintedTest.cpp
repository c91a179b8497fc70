#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "apps/Ostrel/formatedit/Print.h"
#include "design/core/CVrkSekkei.h"
#include "designprint/core/VrkPrtParam.h"
#include "designprint/ui/VrkPrtSekkeisyo.h"
#include "job/core/VrkDec.h"
#include "report/gui/MakeMeta.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using Op = MakeMeta::Op;

// An operation as one comparable line: everything a page records of it.
QString describe(const Op& op)
{
    QStringList parts{QString::number(int(op.kind))};
    for (const QPoint& p : op.points)
        parts << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
    parts << QStringLiteral("pen %1/%2/%3").arg(op.pen.color).arg(op.pen.width).arg(op.pen.style)
          << QStringLiteral("brush %1/%2/%3")
                 .arg(op.brush.style)
                 .arg(op.brush.color)
                 .arg(op.brush.hatch);
    if (op.kind == Op::Kind::Text) {
        parts << op.text << op.font.face
              << QStringLiteral("%1/%2/%3/%4")
                     .arg(op.font.height)
                     .arg(op.font.width)
                     .arg(op.font.bold)
                     .arg(op.font.italic)
              << QStringLiteral("align %1 colour %2").arg(op.align).arg(op.textColor);
        if (op.clip) {
            const QRect& r = *op.clip;
            parts << QStringLiteral("clip %1,%2 %3x%4")
                         .arg(r.x())
                         .arg(r.y())
                         .arg(r.width())
                         .arg(r.height());
        }
    }
    return parts.join(u' ');
}

// A format of the shipped kind: eight columns, 規格 under 名称 with two-line
// names, every data item of the sheet placed above the table, a figure with a
// hatched fill, a heading band and totals with the per-unit line. Two
// columns are left out, as no document row can equal the sample's there: the
// second and third 摘要 lines are the 号 of the price a row refers to and the
// row's code, and a document's quantities are grouped ("1,000.01") where the
// sample shows "1000.01".
FmtRecord format()
{
    FmtRecord f;
    const char* const names[] = {"名称", "規格", "単位", "数量", "単価", "金額", "摘要", "メモ"};
    const int order[] = {1, 1, 2, 3, 4, 5, 6, 7};
    for (int i = 0; i < 8; ++i) {
        FmtHyoSet1& c = f.HyoSet1[std::size_t(i)];
        c.HyoujiJun = order[i];
        c.KihonMeisyo = QString::fromUtf8(names[i]);
        c.HyoujiMeisyo = c.KihonMeisyo;
        c.TName = QStringLiteral("ＭＳ ゴシック");
        c.dName = QStringLiteral("ＭＳ 明朝");
        c.TSize = 10;
        c.dSize = 9;
        c.KoumokuHaba = i == 3 || i == 6 ? 0 : 10 + i;
        c.GedanHyouji = i == 1;
    }
    FmtHyoSet2& s = f.HyoSet2;
    s.TX1 = 12;
    s.TX2 = 198;
    s.TY1 = 40;
    s.TY2 = 40 + 8 + 12.5f * 8;
    s.Gyosu = 8;
    s.SotowakuSenHaba = 4;
    s.KouKasenHaba = 3;
    s.TaSenHaba = 2;
    s.KoumokuHaikei = true;
    s.HaikeiShoku = 0xE0E0E0;
    s.GoukeiGyoHyouji = true;
    s.GoukeiGyoStyle = 3;
    s.NidanHyouji = true;
    s.YousiHoukou = 1;
    f.Header.TName = f.Footer.TName = QStringLiteral("ＭＳ 明朝");
    f.Header.TSize = 16;
    f.Header.HHeight = 12;
    f.Header.HPos = 1;
    f.Footer.TSize = 9;
    f.Footer.HHeight = 5;
    f.Footer.HPos = 2;
    const char* const items[] = {"号番号", "号表名",   "コード", "名称",         "規格",
                                 "単位",   "基準数量", "単価",   "合計金額",     "摘要",
                                 "メモ１", "メモ２",   "メモ３", "合成タイトル", "知らない項目"};
    double y = 14;
    for (const char* item : items) {
        FmtText t;
        t.TKbn = 1;
        t.TDatMei = QString::fromUtf8(item);
        t.TName = QStringLiteral("ＭＳ 明朝");
        t.TSize = 8;
        t.TX = 20;
        t.TY = y;
        y += 1.5;
        f.TankaText.append(t);
    }
    FmtText fixed;
    fixed.TText = QStringLiteral("単価表");
    fixed.TName = QStringLiteral("ＭＳ ゴシック");
    fixed.TSize = 12;
    fixed.TX = 150;
    fixed.TY = 20;
    f.TankaText.append(fixed);
    FmtGraph box;
    box.GKbn = 1;
    box.GX1 = 140;
    box.GY1 = 15;
    box.GX2 = 190;
    box.GY2 = 30;
    box.GFillStyle = 6;
    box.GFillColor = 0xC0C0C0;
    box.GDrawWidth = 2;
    f.TankaGraph.append(box);
    return f;
}

// The editor's sample sheet as a construction unit price of a design
// document.
CVrkSekkei sampleDocument()
{
    CVrkSekouTan tan;
    tan.gou = QStringLiteral("第　 5　 号");
    tan.gouHyomei = QStringLiteral("表名－００１");
    CSekou& s = tan.Sekou;
    s.CODE = QStringLiteral("コード-01");
    s.Name = QStringLiteral("筋芝工(芝付工)");
    s.kikaku = QStringLiteral("砂・砂質土");
    s.Tani = QStringLiteral("mm");
    s.amount = QStringLiteral("100.01");
    s.tanka = QStringLiteral("1290");
    s.total = QStringLiteral("129024");
    s.Tekiyou = QStringLiteral("摘要-----01");
    s.memo = QStringLiteral("メモ・・・０１\r\nメモ・・・０２\r\nメモ・・・０３");
    for (int n = 1; n <= 10; ++n) {
        const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        CGyo g;
        g.Name = QStringLiteral("名称") + nn;
        g.kikaku = QStringLiteral("規格") + nn;
        g.Tani = QStringLiteral("単位") + nn;
        g.amount = QStringLiteral("1000.01");
        g.tanka = QStringLiteral("20000");
        g.total = QStringLiteral("300000");
        g.Tekiyou = QStringLiteral("摘要") + nn + QStringLiteral("-1");
        g.memo = QStringLiteral("メモ--%1-1\r\nメモ--%1-2\r\nメモ--%1-3").arg(nn);
        s.gyo.append(g);
    }
    CVrkSekkei doc;
    doc.SekouTanGen.append(tan);
    return doc;
}

TEST(PrintSheet, DrawsTheSheetAsTheDesignDocumentPrintsIt)
{
    ProgramState state;
    ScriptedMessages messages;
    const FmtRecord fmt = format();
    // The design document printed with the editor's placeholders as its
    // table name and footer, every item shown and no page number.
    gFmt = fmt;
    VrkDec::gHyomeiFoot.Hyoudai[2] = QStringLiteral("××××表（表名・フッタで入力）");
    VrkDec::gHyomeiFoot.Footer = QStringLiteral("××××会社（表名・フッタで入力）");
    PrtSekkeiParam request;
    request.PageDisp = 0;
    request.FirstPageNo = 1;
    request.FooterDisp = 1;
    request.FooterPoint_H = fmt.Footer.HPos;
    request.GouDisp = 1;
    request.CodeDisp = 1;
    request.Kananuki = 0;
    request.TgtSekou.TgtFlag = 1;
    request.TgtSekou.TgtKeys = {QStringLiteral("1")};
    VrkPrtSekkeisyo::Pages printed;
    ASSERT_EQ(VrkPrtSekkeisyo::RecordPages(sampleDocument(), request, printed), 0);
    gFmt = FmtRecord();

    const auto previewed = Print::SheetPages(fmt);
    // Ten rows on pages of eight, then the totals and the per-unit line.
    ASSERT_EQ(previewed.size(), 2u);
    ASSERT_EQ(printed.size(), previewed.size());
    for (std::size_t p = 0; p < printed.size(); ++p) {
        const auto& a = printed[p]->ops();
        const auto& b = previewed[p]->ops();
        EXPECT_EQ(printed[p]->MetaWidth(), previewed[p]->MetaWidth());
        EXPECT_EQ(printed[p]->MetaHeight(), previewed[p]->MetaHeight());
        for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k)
            ASSERT_EQ(describe(a[k]).toStdString(), describe(b[k]).toStdString())
                << "page " << p + 1 << ", operation " << k;
        EXPECT_EQ(a.size(), b.size()) << "page " << p + 1;
    }
    // The sheet is the editor's: its samples are on the pages.
    QStringList texts;
    for (const auto& page : previewed) {
        for (const Op& op : page->ops())
            texts << op.text;
    }
    for (const QString& t :
         {QStringLiteral("第　 5　 号"), QStringLiteral("コード-01"), QStringLiteral("名称10"),
          QStringLiteral("合 計 金 額"), QStringLiteral("100.01mm当たり単価"),
          QStringLiteral("筋芝工(芝付工)100.01mm当たり表名－００１")})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString();
}

} // namespace
