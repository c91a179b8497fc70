#include "tools/vrkfmtgen/ShippedFormats.h"

#include "base/core/VrkDBIO.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>

namespace ShippedFormats {

namespace {

const QString kMincho = QStringLiteral("ＭＳ 明朝");
const QString kGothic = QStringLiteral("ＭＳ ゴシック");
constexpr qint32 kBlack = 0;
constexpr qint32 kHeadingGrey = 0xE6E6E6;

FmtText fixed(const QString& text, float x, float y, float size = 10.5f, qint32 align = 0,
              bool bold = false)
{
    FmtText t;
    t.TText = text;
    t.TName = kMincho;
    t.TSize = size;
    t.TBold = bold;
    t.THPos = align;
    t.TX = x;
    t.TY = y;
    return t;
}

FmtText item(const QString& name, float x, float y, float size = 10.5f, qint32 align = 0,
             bool bold = false)
{
    FmtText t = fixed(QString(), x, y, size, align, bold);
    t.TKbn = 1;
    t.TDatMei = name;
    return t;
}

FmtGraph line(float x1, float y1, float x2, float y2, qint32 width = 1, qint32 style = 0)
{
    FmtGraph g;
    g.GKbn = 0;
    g.GX1 = x1;
    g.GY1 = y1;
    g.GX2 = x2;
    g.GY2 = y2;
    g.GDrawWidth = width;
    g.GDrawStyle = style;
    return g;
}

FmtGraph box(float x1, float y1, float x2, float y2, qint32 width = 1, qint32 fill = 1,
             qint32 fillColor = 0)
{
    FmtGraph g = line(x1, y1, x2, y2, width);
    g.GKbn = 1;
    g.GFillStyle = fill;
    g.GFillColor = fillColor;
    return g;
}

// The cover of a 設計書: title, fiscal year, the job's particulars in a
// ruled frame, the price block and the client. w is the page width in mm;
// the block is centred on it.
void cover(FmtRecord& f, float w, float h)
{
    // Upright: one column, the price block under the particulars. Lying:
    // the particulars at the left, the price block and the client at the
    // right.
    const bool lying = w > h;
    const float mid = w / 2;
    const float left = lying ? 15 : mid - 85;
    const float right = lying ? 170 : mid + 85;
    const float top = lying ? 16 : 30;
    const float step = lying ? 12 : 14;
    auto& t = f.HyoshiText;
    auto& g = f.HyoshiGraph;

    t.append(item(QStringLiteral("年度"), left + 2, top, 12, 0));
    t.append(fixed(QStringLiteral("年度"), left + 14, top, 12));
    t.append(item(QStringLiteral("見積書番号"), w - left, top, 10.5f, 2));
    t.append(fixed(QStringLiteral("設　　計　　書"), mid, top + 14, 28, 1, true));
    g.append(box(mid - 62, top + 10, mid + 62, top + 29, 5));
    g.append(box(mid - 60, top + 11, mid + 60, top + 28, 1));

    struct Row
    {
        const char* label;
        const char* data;
    };
    const Row rows[] = {{"工 事 名", "工事名"},   {"工事場所", "工事場所"},
                        {"施工区分", "施工区分"}, {"事 業 名", "事業名"}};
    float y = top + 46;
    g.append(box(left, y - 6, right, y - 6 + step * 9, 3));
    for (const Row& r : rows) {
        t.append(fixed(QString::fromUtf8(r.label), left + 4, y, 12));
        t.append(item(QString::fromUtf8(r.data), left + 38, y, 12));
        g.append(line(left, y - 6 + step, right, y - 6 + step));
        y += step;
    }
    t.append(fixed(QStringLiteral("工　　期"), left + 4, y, 12));
    t.append(item(QStringLiteral("工期自年月日"), left + 38, y, 10.5f));
    t.append(fixed(QStringLiteral("から"), left + 88, y, 10.5f));
    t.append(item(QStringLiteral("工期至年月日"), left + 100, y, 10.5f));
    t.append(fixed(QStringLiteral("まで"), right - 20, y, 10.5f));
    g.append(line(left, y - 6 + step, right, y - 6 + step));
    y += step;
    t.append(fixed(QStringLiteral("工事概要"), left + 4, y, 12));
    for (int i = 0; i < 3; ++i)
        t.append(item(QStringLiteral("工事概要%1").arg(QChar(0xFF11 + i)), left + 38,
                      y + i * step * 0.55f, 10.5f));
    y += step * 2;
    g.append(line(left, y - 6, right, y - 6));
    g.append(line(left + 34, top + 40, left + 34, y - 6));
    t.append(fixed(QStringLiteral("設計説明"), left + 4, y, 12));
    for (int i = 0; i < 3; ++i)
        t.append(item(QStringLiteral("設計説明%1").arg(QChar(0xFF11 + i)), left + 38,
                      y + i * step * 0.55f, 10.5f));

    // The price block, amounts right-aligned against the yen column.
    const float pl = lying ? right + 12 : left;
    const float pr = lying ? w - 15 : right;
    y = lying ? top + 46 : top + 46 + step * 9 + 4;
    const char* const amounts[] = {"工事価格", "消費税", "工事費"};
    g.append(box(pl, y - 5, pr, y - 5 + step * 3, 3));
    for (int i = 0; i < 3; ++i) {
        const QString name = QString::fromUtf8(amounts[i]);
        t.append(fixed(i == 1 ? QStringLiteral("消費税相当額") : name, pl + 4, y, 12, 0, i == 2));
        t.append(fixed(QStringLiteral("￥"), pl + 36, y, 12));
        t.append(item(name, pr - 6, y, 12, 2, i == 2));
        if (i < 2)
            g.append(line(pl, y - 5 + step, pr, y - 5 + step, 1, 2));
        y += step;
    }
    g.append(line(pl + 33, y - 5 - step * 3, pl + 33, y - 5));

    // Date and client at the foot (lying: under the price block).
    const float foot = lying ? (pl + pr) / 2 : mid;
    y = lying ? y + 40 : h - 30;
    t.append(item(QStringLiteral("年号"), foot - 30, y, 12, 2));
    t.append(item(QStringLiteral("年月日"), foot - 29, y, 12));
    t.append(item(QStringLiteral("発注者"), foot, y + 12, 16, 1, true));
}

// The furniture of the list pages: the title line above the table and its
// total at the right. The same line heads a 設計内訳書 page, which shows only
// 名称 and 合計金額 of its folder, so every fixed text on it must read right
// there too: the sheet's base quantity and unit stand without a label, and
// its unit price comes in the second totals line (合計行スタイル 4).
void sheet(FmtRecord& f)
{
    const FmtHyoSet2& s = f.HyoSet2;
    auto& t = f.TankaText;
    const float y = s.TY1 - 8;
    t.append(item(QStringLiteral("号番号"), s.TX1, y, 10.5f, 0, true));
    t.append(item(QStringLiteral("名称"), s.TX1 + 28, y, 10.5f, 0, true));
    t.append(item(QStringLiteral("基準数量"), s.TX2 - 62, y, 10.5f, 2));
    t.append(item(QStringLiteral("単位"), s.TX2 - 61, y, 10.5f));
    t.append(fixed(QStringLiteral("合計金額"), s.TX2 - 44, y, 10.5f));
    t.append(item(QStringLiteral("合計金額"), s.TX2, y, 10.5f, 2));
    t.append(item(QStringLiteral("摘要"), s.TX2, s.TY2 + 2, 9, 2));
    f.TankaGraph.append(line(s.TX1, s.TY1 - 2, s.TX2, s.TY1 - 2, 1, 2));
}

void headFoot(FmtRecord& f, float headerGap)
{
    f.Header.HHeight = headerGap;
    f.Header.HPos = 1;
    f.Header.HTitleMei = QStringLiteral("表名");
    f.Header.TName = kMincho;
    f.Header.TSize = 16;
    f.Header.TBold = true;
    f.Footer.HHeight = 4;
    f.Footer.HPos = 1;
    f.Footer.HTitleMei = QStringLiteral("フッタ");
    f.Footer.TName = kMincho;
    f.Footer.TSize = 9;
}

// The eight columns; weights are relative widths, 0 leaves a column out. A
// column of index lower (when not -1) is the lower member of a pair under the
// column before it, sharing its cell; its weight takes no width.
void columns(FmtRecord& f, const std::array<qint32, 8>& weights, int lower)
{
    const char* const names[] = {"名称", "規格", "単位", "数量", "単価", "金額", "摘要", "メモ"};
    const char* const headings[] = {"名　　称", "規　　格", "単位", "数　量",
                                    "単　価",   "金　額",   "摘　　要", "メ　モ"};
    int jun = 0;
    for (int i = 0; i < 8; ++i) {
        FmtHyoSet1& c = f.HyoSet1[i];
        c.HyoujiJun = i == lower ? jun : ++jun;
        c.KihonMeisyo = QString::fromUtf8(names[i]);
        c.HyoujiMeisyo = QString::fromUtf8(headings[i]);
        c.TName = kGothic;
        c.TSize = 10;
        c.TColor = kBlack;
        c.dName = kMincho;
        c.dSize = 9;
        c.dColor = kBlack;
        c.KoumokuHaba = weights[i];
        c.GedanHyouji = i == lower;
    }
}

FmtRecord make(bool lying)
{
    FmtRecord f;
    const float w = lying ? 285 : 200;
    const float h = lying ? 200 : 285;
    FmtHyoSet2& s = f.HyoSet2;
    s.TX1 = 10;
    s.TX2 = w - 10;
    s.TY1 = lying ? 30 : 36;
    s.TY2 = h - 14;
    s.Gyosu = lying ? 12 : 15;
    s.SotowakuSenHaba = 4;
    s.TitleSenHaba = 2;
    s.KouKasenHaba = 3;
    s.TaSenHaba = 1;
    s.KoumokuHaikei = true;
    s.HaikeiShoku = kHeadingGrey;
    s.GoukeiGyoHyouji = true;
    s.GoukeiGyoStyle = 4;
    s.NidanHyouji = false;
    s.YousiHoukou = lying ? 2 : 1;
    // Upright, 規格 stands under 名称 in one cell.
    if (lying)
        columns(f, {26, 22, 6, 11, 12, 14, 16, 12}, -1);
    else
        columns(f, {50, 22, 7, 12, 13, 15, 18, 0}, 1);
    headFoot(f, lying ? 18 : 22);
    cover(f, w, h);
    sheet(f);
    return f;
}

} // namespace

FmtRecord upright()
{
    return make(false);
}

FmtRecord lying()
{
    return make(true);
}

QString write(const QString& folder, const QString& name, FmtRecord format)
{
    const QString path = QDir(folder).filePath(name + QStringLiteral(".Fmt"));
    if (QFile::exists(path) && !QFile::remove(path))
        return QStringLiteral("cannot replace ") + path;
    auto database = db::Database::create(path, VrkDBIO::SharedPassword());
    if (!database)
        return database.error().text;
    if (auto e = database->executeScript(OstrelSub::SchemaSql()); !e.ok())
        return e.text;
    // The one-row tables are edited in place by the writer.
    for (const char* table : {"ヘッダー設定", "フッター設定", "表設定２"}) {
        if (auto e = database->execute(QStringLiteral("INSERT INTO ") + QString::fromUtf8(table) +
                                       QStringLiteral(" DEFAULT VALUES"));
            !e.ok())
            return e.text;
    }
    database->close();
    if (int e = OstrelSub::SaveFormatFrom(folder, name, format))
        return QStringLiteral("cannot write %1 (%2)").arg(path).arg(e);
    return QString();
}

} // namespace ShippedFormats
