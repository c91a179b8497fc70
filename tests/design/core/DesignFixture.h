#pragma once

#include "SourceTree.h"
#include "design/core/CVrkSekkei.h"
#include "job/core/CVrkKiteiIO.h"
#include "job/core/VrkDec.h"
#include "platform/db/Database.h"
#include "tests/job/core/JobFixture.h"
#include "tests/pricelib/core/UnitPriceFixture.h"

#include <QStringList>

#include <functional>

// Design documents for the tests: a small one that uses every kind of field,
// and the nine tables of a job database as text for comparing saves.
namespace designfixture {

inline const QStringList Tables = {
    QStringLiteral("設計書ヘッダ"),    QStringLiteral("設計書階層"),
    QStringLiteral("1位の単価ヘッダ"), QStringLiteral("1位の単価明細"),
    QStringLiteral("実行条件ヘッダ"),  QStringLiteral("実行条件明細"),
    QStringLiteral("基礎単価"),        QStringLiteral("施工単価Ｈ"),
    QStringLiteral("施工単価Ｇ")};

// Every record of the nine tables in stored order, one line each.
inline QStringList dump(const QString& path)
{
    QStringList lines;
    db::Database database = jobfixture::open(path);
    for (const QString& table : Tables) {
        auto query = database.prepare(
            QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(db::quoteName(table)));
        if (!query)
            return {query.error().text};
        while (query->next()) {
            QStringList fields;
            for (int i = 0; i < query->columnCount(); ++i)
                fields.append(query->columnName(i) + u'=' + query->text(i));
            lines.append(table + u':' + fields.join(u'|'));
        }
    }
    return lines;
}

inline CVrkTankaGyo row(int type, const QString& code, int n)
{
    CVrkTankaGyo g;
    g.gyotype = type;
    g.Code = code;
    g.Kubun = QStringLiteral("K%1").arg(n);
    g.meisyo = QStringLiteral("名称%1").arg(n);
    g.Kikaku = QStringLiteral("規格%1").arg(n);
    g.Suryo = QStringLiteral("%1.5").arg(n);
    g.Tani = QStringLiteral("m3");
    g.tanka = QStringLiteral("%1").arg(1000 + n);
    g.kingaku = QStringLiteral("%1").arg(2000 + n);
    g.Tekiyo = QStringLiteral("摘要");
    g.siki = QStringLiteral("<S>1+%1|%2").arg(n).arg(n + 1);
    g.memo = QStringLiteral("memo");
    g.saibetu = QStringLiteral("細別");
    g.Ksuryo = QStringLiteral("10");
    g.HimokuCode = QStringLiteral("0%1").arg(n % 5);
    for (int i = 0; i < 5; ++i)
        g.Himokus[i].Gaku = i == n % 5 ? g.kingaku : QString();
    return g;
}

inline CVrkTanka sheet(int sakuseikubun, int n)
{
    CVrkTanka t;
    t.sakuseikubun = sakuseikubun;
    t.meisyo = QStringLiteral("一位単価%1").arg(n);
    t.Kikaku = QStringLiteral("規格");
    t.Tani = QStringLiteral("m2");
    t.Tekiyo = QStringLiteral("摘要");
    t.memo = QStringLiteral("メモ");
    t.SuryoDay = QStringLiteral("120");
    t.ShijoTankaCode = sakuseikubun == 4 ? QStringLiteral("Z00010") : QString();
    t.flgHenko = n % 2 == 1;
    t.gou = QStringLiteral("第%1号").arg(n);
    t.gouHyomei = QStringLiteral("表");
    for (CVrkTankaS* s : {&t.Gen, &t.Hen}) {
        s->RWari = s == &t.Gen ? QStringLiteral("10") : QString();
        s->RWariHyo = s == &t.Gen ? 1 : 0;
        s->Suryo = QStringLiteral("3");
        s->tanka = QStringLiteral("1500");
        s->kingaku = QStringLiteral("4500");
        s->Ktanka = QStringLiteral("1500");
        s->Kkingaku = QStringLiteral("1500");
        s->Gaicyu = 1;
        s->Gyosyamei = QStringLiteral("業者");
        s->InitHimokuGaku();
    }
    t.Gen.gyo = {row(1, QStringLiteral("T0010"), 1), row(2, QStringLiteral("A0020"), 2),
                 row(3, QString(), 3)};
    t.Hen.gyo = {row(4, QString(), 4)};
    if (sakuseikubun == 1) {
        t.JKTParam.flg = n != 0;
        t.JKTParam.kno = 77;
        t.JKTParam.RWari = QStringLiteral("5");
        t.JKTParam.RWariHyo = 1;
        t.JKTParam.KikaiHosei1 = QStringLiteral("0.9");
        t.JKTParam.KikaiHosei2 = QStringLiteral("1.1");
        t.JKTParam.meisyo = QStringLiteral("条件名称");
        t.JKTParam.Suryo = QStringLiteral("2");
        t.JKTParam.KohoJoken = 2;
        for (int i = 0; i < 3; ++i)
            t.JKTParam.gyo.append({i, QStringLiteral("条件%1").arg(i), i + 1,
                                   QStringLiteral("選択%1").arg(i), QStringLiteral("%1*2").arg(i)});
    }
    return t;
}

inline CVrkFol folder(int kind, const QString& title, int level)
{
    CVrkFol f;
    f.Kubun = kind;
    f.Title = title;
    f.editflg = 1;
    f.folflg = 1;
    f.tankaflg = 1;
    f.Level = level;
    f.gou = QStringLiteral("号");
    f.kingakuGen = QStringLiteral("12345");
    f.kingakuHen = QStringLiteral("-6");
    return f;
}

inline CVrkKisoTan kiso(const QString& code)
{
    CVrkKisoTan k;
    k.kisotan.KanriNo = 3;
    k.kisotan.CODE = code;
    k.kisotan.Kubun = QStringLiteral("T01");
    k.kisotan.HimokuCode = QStringLiteral("02");
    k.kisotan.Name = QStringLiteral("普通作業員");
    k.kisotan.kikaku = QStringLiteral("規格");
    k.kisotan.Tani = QStringLiteral("人");
    k.kisotan.tanka = QStringLiteral("21500.5");
    k.kisotan.Tekiyou = QStringLiteral("摘要");
    k.kisotan.memo = QStringLiteral("メモ");
    k.NijiSeihin = QStringLiteral("1");
    k.gou = QStringLiteral("基1");
    return k;
}

inline CVrkSekouTan sekou(const QString& code, const QString& rwari)
{
    CVrkSekouTan s;
    CSekou& t = s.Sekou;
    t.KanriNo = 4;
    t.CODE = code;
    t.Kubun = QStringLiteral("A01");
    t.Name = QStringLiteral("掘削");
    t.kikaku = QStringLiteral("土砂");
    t.saibetu = QStringLiteral("細別");
    t.Tani = QStringLiteral("m3");
    t.tanka = QStringLiteral("350");
    t.amount = QStringLiteral("100");
    t.SekouRyou = QStringLiteral("250");
    t.total = QStringLiteral("35000");
    t.Tekiyou = QStringLiteral("摘要");
    t.memo = QStringLiteral("メモ");
    s.RWari = rwari;
    s.RWariHyo = rwari.isEmpty() ? 0 : 1;
    s.gou = QStringLiteral("施1");
    for (const QString& rowCode : {QStringLiteral("T0010"), QStringLiteral("B0001"), QString()}) {
        CGyo g;
        g.pCode = code;
        g.CODE = rowCode;
        g.Name = QStringLiteral("行");
        g.amount = QStringLiteral("2");
        g.tanka = QStringLiteral("100");
        g.total = QStringLiteral("200");
        g.siki = QStringLiteral("<S>2|2");
        g.Himokus[1].Gaku = QStringLiteral("200");
        t.gyo.append(g);
    }
    return s;
}

// Two top folders with sub-folders and sheets of every kind, and unit prices
// of both sides (one construction price twice under two surcharges).
inline CVrkSekkei richDocument()
{
    CVrkSekkei doc;
    doc.sekkeitaisyo = 1;
    doc.Sekkeikubun = 1;
    CVrkFol top = folder(1, QStringLiteral("工事区分１"), 1);
    CVrkFol kosyu = folder(1, QStringLiteral("工種１"), 2);
    CVrkFol syubetu = folder(1, QStringLiteral("種別１"), 3);
    syubetu.tanka = {sheet(1, 1), sheet(1, 0), sheet(2, 2), sheet(4, 3)};
    kosyu.tanka = {sheet(3, 4)};
    kosyu.fol = {syubetu, folder(1, QStringLiteral("種別２"), 3)};
    top.fol = {kosyu};
    CVrkFol kyotu = folder(2, QStringLiteral("共通仮設費"), 1);
    CVrkFol tsumi = folder(2, QStringLiteral("共通仮設費(積上)"), 2);
    tsumi.tanka = {sheet(5, 5)};
    kyotu.fol = {tsumi};
    doc.fol = {top, kyotu};
    doc.KisoTanGen = {kiso(QStringLiteral("T0010")), kiso(QStringLiteral("U0020"))};
    doc.KisoTanHen = {kiso(QStringLiteral("T0010"))};
    doc.SekouTanGen = {sekou(QStringLiteral("A0020"), QStringLiteral("10")),
                       sekou(QStringLiteral("A0020"), QString())};
    doc.SekouTanHen = {sekou(QStringLiteral("A0020"), QString())};
    return doc;
}

// The defaults the calculation tests are written for: quantities rounded to
// two decimals, unit prices and amounts whole, rounded half up, built-up unit
// prices by the unit-price rounding (four significant digits with
// tsumiage 1), nesting depth 8.
inline void setCalculationKit(int tsumiage = 0)
{
    KiteiRec& kit = VrkDec::gKit;
    kit.sketa = 2;
    kit.tketa = 0;
    kit.kketa = 0;
    kit.hstype = 0;
    kit.dep = 8;
    kit.SketaFlag = true;
    kit.TketaFlag = true;
    kit.TumiageFlag = tsumiage;
    CVrkKiteiIO::SetFormat();
}

// The stored text of the current price of a basic unit price in the Tan.ktd
// at path, opened with password.
inline void storeBasicPrice(const QString& path, const QString& password, const QString& code,
                            const QString& price)
{
    auto ktd = db::Database::open(path, QStringLiteral(";pwd=") + password);
    ASSERT_TRUE(ktd.ok()) << ktd.error().text.toStdString();
    ASSERT_TRUE(ktd->execute(QStringLiteral("UPDATE \"D_基礎単価\" SET \"単価\" = ?1 "
                                            "WHERE \"コード\" = ?2"),
                             {price, code})
                    .ok());
}

// The three unit-price databases of a job in one folder (Tan.ktd, Tan.std,
// Tan.jkd), empty until prices are added.
class PriceFolder
{
public:
    struct Row
    {
        QString code;
        QString amount;
        QString tanka = QString();
        QString siki = QString();
        QString name = QString();
    };

    explicit PriceFolder(const QString& folder) : folder_(folder)
    {
        QString error;
        for (const auto& [file, script] :
             {std::pair{QStringLiteral("Tan.ktd"), QStringLiteral("Tan.ktd.sql")},
              std::pair{QStringLiteral("Tan.std"), QStringLiteral("Tan.std.sql")}}) {
            db::Database made = UnitPriceFixture::make(folder + u'/' + file, {script},
                                                       QStringLiteral("dozoruz"), error);
            EXPECT_TRUE(made.isOpen()) << error.toStdString();
        }
        QFile jkd(shippedData(QStringLiteral("conditional/Tan.jkd.sql")));
        EXPECT_TRUE(jkd.open(QIODevice::ReadOnly));
        auto conditional = db::Database::create(jkdPath(), QStringLiteral("dozoruz"));
        EXPECT_TRUE(conditional.ok());
        if (conditional) {
            EXPECT_TRUE(conditional->executeScript(QString::fromUtf8(jkd.readAll())).ok());
        }
    }

    [[nodiscard]] const QString& folder() const { return folder_; }
    [[nodiscard]] QString jkdPath() const { return folder_ + QStringLiteral("/Tan.jkd"); }

    void addBasic(const QString& code, const QString& himoku, const QString& price,
                  const QString& name = QStringLiteral("資材"))
    {
        run(QStringLiteral("Tan.ktd"),
            QStringLiteral("INSERT INTO \"D_基礎単価\" (\"単価管理番号\", \"コード\", \"分類\", "
                           "\"名称\", \"規格\", \"単位\", \"単価\", \"摘要\", \"メモ\", "
                           "\"費目\") VALUES (0, ?1, 'DB分類', ?2, 'DB規格', '個', ?3, "
                           "'DB摘要', 'DBメモ', ?4)"),
            {code, name, price, himoku});
    }

    void addConstruction(const QString& code, const QString& amount, const QList<Row>& rows)
    {
        run(QStringLiteral("Tan.std"),
            QStringLiteral("INSERT INTO \"D_施工単価H\" (\"単価管理番号\", \"コード\", \"分類\", "
                           "\"名称\", \"規格\", \"単位\", \"単価\", \"数量\", \"総額\", "
                           "\"摘要\", \"メモ\", \"細別\", \"標準数量\") VALUES (0, ?1, 'A01', "
                           "'DB施工', '', 'm3', '0', ?2, '0', '', '', '', '')"),
            {code, amount});
        int line = 0;
        for (const Row& row : rows) {
            run(QStringLiteral("Tan.std"),
                QStringLiteral("INSERT INTO \"D_施工単価G\" (\"単価管理番号\", \"行番号\", "
                               "\"親コード\", \"コード\", \"名称\", \"数量\", \"単価\", "
                               "\"総額\", \"式\") VALUES (0, ?1, ?2, ?3, ?4, ?5, ?6, '', ?7)"),
                {++line, code, row.code, row.name, row.amount, row.tanka, row.siki});
        }
    }

    // ratio as stored: a number, a text, or Null.
    void addWageRatio(const QString& code, const QVariant& ratio)
    {
        auto database = db::Database::open(jkdPath(), QStringLiteral(";pwd=dozoruz"));
        ASSERT_TRUE(database.ok());
        auto insert = database->prepare(
            QStringLiteral("INSERT INTO \"割増対象賃金比\" VALUES (?1, '職種', ?2)"));
        ASSERT_TRUE(insert.ok());
        insert->bind(1, code);
        insert->bind(2, ratio);
        EXPECT_TRUE(insert->exec().ok());
    }

    // The current price of a basic unit price, and of the rows of every
    // construction unit price that have the code, as stored texts.
    void setBasicPrice(const QString& code, const QString& price)
    {
        storeBasicPrice(folder_ + QStringLiteral("/Tan.ktd"), QStringLiteral("dozoruz"), code,
                        price);
    }
    void setRowPrice(const QString& code, const QString& price)
    {
        run(QStringLiteral("Tan.std"),
            QStringLiteral("UPDATE \"D_施工単価G\" SET \"単価\" = ?1 WHERE \"コード\" = ?2"),
            {price, code});
    }

    void setFolders(CVrkSekkei& doc) const
    {
        doc.Title.kisotanfol = folder_;
        doc.Title.sekotanfol = folder_;
        doc.Title.corvanfol = folder_;
    }

private:
    void run(const QString& file, const QString& sql, const QVariantList& values)
    {
        auto database = db::Database::open(folder_ + u'/' + file, QStringLiteral(";pwd=dozoruz"));
        ASSERT_TRUE(database.ok()) << database.error().text.toStdString();
        auto statement = database->prepare(sql);
        ASSERT_TRUE(statement.ok()) << statement.error().text.toStdString();
        for (int i = 0; i < values.size(); ++i)
            statement->bind(i + 1, values[i]);
        const db::Error error = statement->exec();
        EXPECT_TRUE(error.ok()) << error.text.toStdString();
    }

    QString folder_;
};

// Every text of a sheet side, its own and its rows', with their cost items:
// two states of a document told apart text by text.
inline void appendSideTexts(QStringList& texts, const CVrkTankaS& side)
{
    const auto items = [&texts](const CHimokuSet& set) {
        for (const CHimoku& item : set)
            texts << item.CODE << item.Gaku;
    };
    texts << side.RWari << side.Suryo << side.tanka << side.kingaku << side.Ksuryo << side.Ktanka
          << side.Kkingaku << side.Gyosyamei;
    items(side.Himokus);
    for (const CVrkTankaGyo& g : side.gyo) {
        texts << g.Code << g.Kubun << g.meisyo << g.Kikaku << g.Suryo << g.Tani << g.tanka
              << g.kingaku << g.Tekiyo << g.siki << g.memo << g.saibetu << g.Ksuryo << g.HimokuCode;
        items(g.Himokus);
    }
}

// A job basic unit price.
inline CVrkKisoTan jobBasic(const QString& code, const QString& himoku, const QString& price)
{
    CVrkKisoTan k;
    k.kisotan.CODE = code;
    k.kisotan.Kubun = QStringLiteral("分類") + code;
    k.kisotan.Name = QStringLiteral("名称") + code;
    k.kisotan.kikaku = QStringLiteral("規格");
    k.kisotan.Tani = QStringLiteral("個");
    k.kisotan.tanka = price;
    k.kisotan.HimokuCode = himoku;
    k.kisotan.Tekiyou = QStringLiteral("摘要") + code;
    k.kisotan.memo = QStringLiteral("メモ") + code;
    return k;
}

// A row of a job construction unit price.
inline CGyo jobRow(const QString& code, const QString& amount, const QString& tanka = QString(),
                   const QString& siki = QString())
{
    CGyo g;
    g.CODE = code;
    g.amount = amount;
    g.tanka = tanka;
    g.siki = siki;
    return g;
}

// A job construction unit price of base quantity amount.
inline CVrkSekouTan jobConstruction(const QString& code, const QString& amount,
                                    const QList<CGyo>& rows, const QString& rwari = QString(),
                                    qint32 rwariHyo = 0)
{
    CVrkSekouTan s;
    s.Sekou.CODE = code;
    s.Sekou.Name = QStringLiteral("施工") + code;
    s.Sekou.Tani = QStringLiteral("m3");
    s.Sekou.amount = amount;
    s.Sekou.gyo = rows;
    for (CGyo& g : s.Sekou.gyo)
        g.pCode = code;
    s.RWari = rwari;
    s.RWariHyo = rwariHyo;
    return s;
}

// A row of a sheet side.
inline CVrkTankaGyo sheetRow(int gyotype, const QString& code, const QString& suryo,
                             const QString& tanka = QString(), const QString& siki = QString())
{
    CVrkTankaGyo g;
    g.gyotype = gyotype;
    g.Code = code;
    g.Suryo = suryo;
    g.tanka = tanka;
    g.siki = siki;
    return g;
}

// A sheet made of rows (作成区分 3) with the same rows, quantity and base
// quantity on both sides.
inline CVrkTanka rowSheet(const QList<CVrkTankaGyo>& rows,
                          const QString& suryo = QStringLiteral("1"),
                          const QString& ksuryo = QStringLiteral("1"))
{
    CVrkTanka t;
    t.sakuseikubun = 3;
    t.meisyo = QStringLiteral("一位単価");
    for (CVrkTankaS* side : {&t.Gen, &t.Hen}) {
        side->Suryo = suryo;
        side->Ksuryo = ksuryo;
        side->gyo = rows;
    }
    return t;
}

// What a document holds of the cost items: a calculated one all of them, a
// read one only its rows', the job stores no others (a sheet's and a
// price's are worked out by the calculation).
enum class Items { Calculated, Stored };

// Where the cost items of a sheet side do not add up: each row's to its 金額
// (a comment row's to nothing) and the side's to its 金額.
inline QStringList costItemsOff(const CVrkTankaS& side, const QString& where,
                                Items held = Items::Calculated)
{
    QStringList off;
    for (qsizetype r = 0; r < side.gyo.size(); ++r) {
        const CVrkTankaGyo& row = side.gyo[r];
        off << UnitPriceFixture::costItemsOff(
            row.Himokus, row.kingaku, where + QStringLiteral(" row %1 ").arg(r + 1) + row.meisyo);
    }
    if (held == Items::Calculated)
        off << UnitPriceFixture::costItemsOff(side.Himokus, side.kingaku, where);
    return off;
}

// The same over one side of a whole document: every sheet and every job
// construction unit price of the side.
inline QStringList costItemsOff(const CVrkSekkei& doc, int sekkei, Items held = Items::Calculated)
{
    QStringList off;
    const std::function<void(const QList<CVrkFol>&)> walk = [&](const QList<CVrkFol>& folders) {
        for (const CVrkFol& folder : folders) {
            for (const CVrkTanka& sheet : folder.tanka)
                off << costItemsOff(sekkei == 0 ? sheet.Gen : sheet.Hen, sheet.meisyo, held);
            walk(folder.fol);
        }
    };
    walk(doc.fol);
    for (const CVrkSekouTan& price : sekkei == 0 ? doc.SekouTanGen : doc.SekouTanHen) {
        CSekou checked = price.Sekou;
        // A read price's items are the sums of its rows', as the calculation
        // works them out.
        if (held == Items::Stored)
            (void)checked.CalcHimoku();
        off << UnitPriceFixture::costItemsOff(checked);
    }
    return off;
}

} // namespace designfixture
