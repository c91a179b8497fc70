/*
 * Lays out a design document's tables as CSV lines in one of two layouts and saves them. WriteCsvA
 * and WriteCsvB each set up a Run, add the cover section when it is chosen, and let
 * Run::forEachTable collect the tables family by family and hand them to the layout, which adds
 * page heads, rows and totals. The lines gather in the writer owned by Run, and finish saves them
 * after the last table, so a key error saves nothing. LayoutA reads the global format gFmt, which
 * has to be loaded before it is constructed; LayoutB has fixed columns.
 */
#include "designprint/core/VrkPrtSekkeisyoCsv.h"

#include "design/core/CVrkSekkei.h"
#include "designprint/core/CsvRecord.h"
#include "designprint/core/SekkeiCover.h"
#include "designprint/core/SekkeiGrid.h"
#include "designprint/core/SekkeiTables.h"
#include "designprint/core/VrkPrtParam.h"
#include "designprint/core/VrkPrtSub.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/ini/ProfileUty.h"
#include "platform/msg/MessageService.h"
#include "report/core/OstrelSub.h"

#include <array>

namespace VrkPrtSekkeisyo {
namespace {

using csv::Field;

const QString kTitle = QStringLiteral("印刷");
const QString kGap = QStringLiteral("  ");

// kind doubles as the index into Hyoudai, so the kind constants and the order of that array have
// to match.
QString tableName(int kind)
{
    return VrkDec::gHyomeiFoot.Hyoudai[size_t(kind)];
}

// The printed label and the lookup key may differ: 見積書No is read from 見積書番号, and 工事概要1 from a key
// with a full-width １. Changing a label must not change its key.
void writeCover(csv::Writer& out, const CVrkKojiTitle& title)
{
    const CoverData d = FillCoverData(title);
    const QString era = d.item(QStringLiteral("年号"));
    auto pair = [&out](const QString& label, const QString& value) {
        out.texts({label, value});
    };
    out.texts({QStringLiteral("見積書")});
    pair(QStringLiteral("見積書No"), d.item(QStringLiteral("見積書番号")));
    pair(QStringLiteral("年度"), d.item(QStringLiteral("年度")));
    pair(QStringLiteral("年月日"), era + d.item(QStringLiteral("年月日")));
    pair(QStringLiteral("発注者"), d.item(QStringLiteral("発注者")));
    pair(QStringLiteral("工事名"), d.item(QStringLiteral("工事名")));
    pair(QStringLiteral("工事場所"), d.item(QStringLiteral("工事場所")));
    // The era goes in front of the start date only; the end date is joined on with nothing added
    // between them.
    pair(QStringLiteral("工期"), era + d.item(QStringLiteral("工期自年月日")) +
                                     d.item(QStringLiteral("工期至年月日")));
    pair(QStringLiteral("工事概要1"), d.item(QStringLiteral("工事概要１")));
    pair(QStringLiteral("工事概要2"), d.item(QStringLiteral("工事概要２")));
    pair(QStringLiteral("工事概要3"), d.item(QStringLiteral("工事概要３")));
    out.line({Field::text(QStringLiteral("工事価格")), Field::currency(d.Kakaku)});
    out.line({Field::text(QStringLiteral("消費税")), Field::currency(d.Zei)});
    out.line({Field::text(QStringLiteral("工事費")), Field::currency(d.kojihi)});
    for (const char* name : {"予算科目", "目", "目の細分", "事業名", "見積有効期限", "支払条件", "備考"})
        pair(QString::fromUtf8(name), d.item(QString::fromUtf8(name)));
    pair(QStringLiteral("宛先１"), d.item(QStringLiteral("宛て先１")));
    pair(QStringLiteral("宛先２"), d.item(QStringLiteral("宛て先２")));
    for (const char* name : {"住所", "会社", "契約者名", "問合せ先", "担当者"})
        pair(QString::fromUtf8(name), d.item(QString::fromUtf8(name)));
    pair(QStringLiteral("TEL"), d.item(QStringLiteral("ＴＥＬ")));
    pair(QStringLiteral("FAX"), d.item(QStringLiteral("ＦＡＸ")));
    out.emptyLine();
}

// The state of one run, shared by both layouts.
class Run
{
public:
    // Document, request and callback are held by reference, so all three have to outlive the Run.
    Run(const CVrkSekkei& document, const PrtSekkeiParam& request, const Progress& progress)
        : doc_(document), req_(request), progress_(progress), total_(keyCount(request))
    {
    }

    // Every chosen family's tables in turn; 0 or the key error.
    template <typename Each> int forEachTable(Each each)
    {
        for (const SekkeiFamily& f : kSekkeiFamilies) {
            const PrtTarget& target = req_.*(f.target);
            if (target.TgtFlag != 1)
                continue;
            QList<SekkeiTable> tables;
            // A failed family ends the run while lines of earlier families are already in out, so
            // the caller must return without saving it.
            const int status = SekkeiTables::Collect(f.kind, req_.Sekkeikubun, doc_, target, tables);
            if (status != 0)
                return status;
            for (const SekkeiTable& t : tables)
                each(t);
            // Progress moves by whole families and counts the keys requested, not the tables made,
            // so it adds up in the same unit as keyCount.
            done_ += target.TgtCount();
            if (progress_)
                progress_(done_, total_);
        }
        return 0;
    }

    const CVrkSekkei& doc_;
    const PrtSekkeiParam& req_;
    csv::Writer out;

private:
    const Progress& progress_;
    qsizetype total_;
    qsizetype done_ = 0;
};

// Layout A: the printed pages as lines.
class LayoutA
{
public:
    explicit LayoutA(Run& run)
        : req_(run.req_), out_(run.out), n_(SekkeiGrid::rowsPerPage(gFmt)),
          lower_(SekkeiGrid::hasLowerColumn(gFmt))
    {
        // pageHead counts up before printing, so the start is one below. The number runs on across
        // tables: with FirstPageNo 5, a two-page table takes 5 and 6 and the next one begins at 7.
        page_ = req_.FirstPageNo - 1;
    }

    // Each table starts on a new page. r_ counts one per record, however many CSV lines writeRow
    // puts out for it.
    void table(const SekkeiTable& t)
    {
        pageHead(t);
        bool blankDone = false;
        for (qsizetype i = 0; i < t.rows.size(); ++i) {
            const SheetRowRec& row = t.rows[i];
            // Skipped before any counting, so an unresolved row leaves no gap on the page.
            if (row.kind == SheetRowRec::Unresolved)
                continue;
            // One blank line parts the sub-folder rows from the sheet rows. With no sub-folders
            // the test meets i = 0 while r_ is still 0, so no blank opens the page; without sheet
            // rows there is nothing to part.
            if (t.kind == kUchiwake && i == t.subFolderRows && !blankDone) {
                blankDone = true;
                if (r_ > 0 && t.sheetRows > 0) {
                    out_.emptyLine();
                    ++r_;
                }
            }
            // Testing before the write keeps a table that ends on the last row from opening an
            // empty page. It has to be >=, since the blank line can take r_ from n_ to n_ + 1.
            if (r_ >= n_)
                pageHead(t);
            writeRow(row);
        }
        if (t.hasTotals)
            totals(t);
    }

private:
    void pageHead(const SekkeiTable& t)
    {
        ++page_;
        r_ = 0;
        const int kind = t.kind;
        const SheetHeadRec& h = t.head;
        if (req_.PageDisp == 1)
            out_.texts({VrkDec::gPageOpt.IPageStyle1 + QString::number(page_) +
                        VrkDec::gPageOpt.IPageStyle2});
        out_.texts({tableName(kind)});
        // The basic list has no head record to print; two empty texts keep its head as long as
        // that of the other kinds.
        if (kind == kKiso) {
            out_.texts({QString()});
            out_.texts({QString()});
        } else {
            // Kinds below kIchii show only name and total here. A sheet with quantity 1, unit 式
            // and price 500 adds "基準数量  1  式  単価  500  ", and Kananuki 1 drops the price part.
            const bool sheet = kind >= kIchii;
            const bool money = req_.Kananuki != 1;
            QString first;
            if (sheet && req_.GouDisp == 1)
                first += h.Gou + kGap;
            first += h.Meisyo + kGap;
            if (sheet) {
                first += QStringLiteral("基準数量") + kGap + h.KSuryo + kGap + h.Tani + kGap;
                if (money)
                    first += QStringLiteral("単価") + kGap + h.Tanka + kGap;
            }
            QString second;
            if ((kind == kSekou || kind == kKyotu) && req_.CodeDisp == 1)
                second += h.Code + kGap;
            if (sheet)
                second += h.Kikaku + kGap + h.Tekiyo + kGap;
            if (money)
                second += QStringLiteral("合計金額") + kGap + h.Gokei + kGap;
            out_.texts({first});
            out_.texts({second});
        }
        QStringList titles(8);
        QStringList lowerTitles(8);
        // HyoujiJun 1 to 8 maps to slots 0 to 7. An upper column of width 0 sets no title, so it
        // cannot wipe out that of a visible column at the same position.
        for (const FmtHyoSet1& c : gFmt.HyoSet1) {
            if (c.HyoujiJun < 1 || c.HyoujiJun > 8)
                continue;
            if (c.GedanHyouji)
                lowerTitles[c.HyoujiJun - 1] = c.HyoujiMeisyo;
            else if (c.KoumokuHaba > 0)
                titles[c.HyoujiJun - 1] = c.HyoujiMeisyo;
        }
        out_.texts(titles);
        if (lower_)
            out_.texts(lowerTitles);
    }

    // Spreads one record over six line buffers: 0 holds the upper columns, 3 the lower ones, and
    // the rest take the second and third lines of 摘要 and メモ. These go to 1 and 2 when the next
    // column is a lower one, otherwise to 4 and 5.
    void writeRow(const SheetRowRec& row)
    {
        std::array<QStringList, 6> lines;
        for (QStringList& l : lines)
            l = QStringList(8);
        bool partnered = false;
        const auto& cols = gFmt.HyoSet1;
        for (int i = 0; i < int(cols.size()); ++i) {
            const FmtHyoSet1& c = cols[size_t(i)];
            if (c.HyoujiJun < 1 || c.HyoujiJun > 8)
                continue;
            const int p = c.HyoujiJun - 1;
            QStringList values;
            if (c.KoumokuHaba > 0)
                values = cellValues(c.KihonMeisyo, row);
            const int firstLine = c.GedanHyouji ? 3 : 0;
            if (!values.isEmpty())
                lines[size_t(firstLine)][p] = values[0];
            const bool many = c.KihonMeisyo == u"摘要" || c.KihonMeisyo == u"メモ";
            if (!many)
                continue;
            // The partner is the next entry of HyoSet1, not the next display position, so the
            // order of the format's entries matters.
            const bool partner = i + 1 < int(cols.size()) && cols[size_t(i + 1)].GedanHyouji;
            partnered = partnered || partner;
            const int more = partner ? 1 : 4;
            if (values.size() == 3) {
                lines[size_t(more)][p] = values[1];
                lines[size_t(more + 1)][p] = values[2];
            }
        }
        // Buffers 4 and 5 go out even when empty, so a record takes three lines at least, four
        // with a lower column and six when a partnered column is present as well.
        out_.texts(lines[0]);
        if (partnered) {
            out_.texts(lines[1]);
            out_.texts(lines[2]);
        }
        if (lower_)
            out_.texts(lines[3]);
        out_.texts(lines[4]);
        out_.texts(lines[5]);
        ++r_;
    }

    // 摘要 returns three values even when the 号 or code is switched off: writeRow places the extra
    // lines only for a list of exactly three, and the code must stay third.
    QStringList cellValues(const QString& name, const SheetRowRec& row) const
    {
        const bool money = req_.Kananuki != 1;
        if (name == u"名称")
            return {row.Meisyo};
        if (name == u"規格")
            return {row.Kikaku};
        if (name == u"単位")
            return {row.Tani};
        if (name == u"数量")
            return {row.Suryo};
        if (name == u"単価")
            return {money ? row.Tanka : QString()};
        if (name == u"金額")
            return {money ? row.Kingaku : QString()};
        if (name == u"摘要")
            return {row.Tekiyo, req_.GouDisp == 1 ? row.GouLabel : QString(),
                    req_.CodeDisp == 1 ? row.CodeLine : QString()};
        if (name == u"メモ")
            return {row.Memo1, row.Memo2, row.Memo3};
        return {QString()};
    }

    void totals(const SekkeiTable& t)
    {
        const FmtHyoSet2& s = gFmt.HyoSet2;
        // Only Kananuki 0 lets totals print. placeTotals picks the row from the rows already used
        // on the page, so r_ has to be current here.
        const SekkeiGrid::TotalsPlace place = SekkeiGrid::placeTotals(
            s.GoukeiGyoHyouji && req_.Kananuki == 0, s.GoukeiGyoStyle, t.kind, n_, r_);
        if (!place.print)
            return;
        if (place.newPage) {
            if (place.blankFirst)
                out_.emptyLine();
            pageHead(t);
        } else {
            // Pads with blank lines down to the chosen row; if r_ is already there, nothing is
            // added.
            for (; r_ < place.row; ++r_)
                out_.emptyLine();
        }
        totalsLine(QStringLiteral("合 計 金 額"), t.total);
        if (place.second) {
            if (place.newPage2)
                pageHead(t);
            totalsLine(t.label2, t.amount2);
        }
    }

    void totalsLine(const QString& label, const QString& amount)
    {
        QStringList fields(8);
        fields[0] = label;
        const auto& cols = gFmt.HyoSet1;
        // The amount goes under 金額 wherever the format puts it: HyoujiJun 6 gives slot 5. The
        // first entry is skipped because slot 0 carries the label.
        for (size_t i = 1; i < cols.size(); ++i) {
            const FmtHyoSet1& c = cols[i];
            if (c.KihonMeisyo == u"金額" && c.HyoujiJun >= 1 && c.HyoujiJun <= 8)
                fields[c.HyoujiJun - 1] = amount;
        }
        out_.texts(fields);
        ++r_;
    }

    const PrtSekkeiParam& req_;
    csv::Writer& out_;
    int n_;
    bool lower_;
    int page_ = 0;
    int r_ = 0;
};

// Layout B: the fixed statement of seven columns and 18 rows a page.
class LayoutB
{
public:
    static constexpr int Rows = 18;

    LayoutB(Run& run, const QString& date) : req_(run.req_), out_(run.out), date_(date) {}

    // Unlike layout A, page numbers restart with each table, and pageHead relies on this to
    // recognise a table's first page.
    void table(const SekkeiTable& t)
    {
        page_ = 0;
        pageHead(t);
        bool blankDone = false;
        for (qsizetype i = 0; i < t.rows.size(); ++i) {
            const SheetRowRec& row = t.rows[i];
            if (row.kind == SheetRowRec::Unresolved)
                continue;
            if (t.kind == kUchiwake && i == t.subFolderRows && !blankDone) {
                blankDone = true;
                if (r_ > 0 && t.sheetRows > 0) {
                    out_.emptyLine();
                    ++r_;
                }
            }
            if (r_ > Rows - 1)
                pageHead(t);
            if (row.kind == 1) {
                // Leaves the 規格, 単価 and 摘要 positions as none fields so that quantity, unit and
                // amount stay in their columns.
                out_.line({Field::text(row.Meisyo), Field::none(), Field::text(row.Suryo),
                           Field::text(row.Tani), Field::none(), Field::text(row.Kingaku),
                           Field::none(), Field::text(QString())});
            } else {
                out_.texts({row.Meisyo, row.Kikaku, row.Suryo, row.Tani, row.Tanka, row.Kingaku,
                            row.Tekiyo, QString()});
            }
            ++r_;
        }
        if (t.kind != kKiso)
            totals(t.total, t);
    }

private:
    // Writes eight lines for every kind and page; a part that does not apply is left as blank
    // fields, so the rows below start at the same height.
    void pageHead(const SekkeiTable& t)
    {
        ++page_;
        r_ = 0;
        const int kind = t.kind;
        const SheetHeadRec& h = t.head;
        const bool sheet = kind >= kIchii && kind <= kKyotu;
        out_.emptyLine();
        out_.emptyLine();
        QStringList line(7);
        if (sheet && req_.GouDisp == 1)
            line[0] = h.Gou + kGap;
        line[6] = date_;
        out_.texts(line);
        line = QStringList(7);
        if (kind == kKiso) {
            line[0] = tableName(kKiso) + u'(' + QString::number(page_) + u')';
        } else {
            line[1] = h.Meisyo + QStringLiteral(" (") + QString::number(page_) + u')';
            line[4] = tableName(kind);
        }
        out_.texts(line);
        line = QStringList(7);
        if (sheet)
            line[1] = h.Kikaku + kGap + h.Tekiyo + kGap;
        out_.texts(line);
        line = QStringList(7);
        // The total amount stands on the table's first page only; later pages keep the line but
        // leave it blank.
        if (page_ == 1 && kind != kKiso && req_.Kananuki != 1) {
            line[1] = QStringLiteral("　工費金；");
            line[2] = h.Gokei + kGap;
            line[4] = QStringLiteral("円　也");
        }
        out_.texts(line);
        out_.emptyLine();
        out_.texts({QStringLiteral("名　　称"), QStringLiteral("摘　　　要"),
                    QStringLiteral("数　量"), QStringLiteral("単位"), QStringLiteral("単　価"),
                    QStringLiteral("金額"), QStringLiteral("備　　考")});
    }

    // The closing block is seven lines and sits at the foot of the 18 rows. With r_ = 5, six
    // fillers lead to row 11 and the block ends at 18. With r_ = 12 it no longer fits: six fillers
    // finish the page, and a new one gets eleven before the block.
    void totals(const QString& total, const SekkeiTable& t)
    {
        if (r_ + 7 > Rows) {
            for (; r_ < Rows; ++r_)
                out_.texts({QString()});
            pageHead(t);
        }
        for (; r_ + 7 < Rows; ++r_)
            out_.texts({QString()});
        out_.emptyLine();
        out_.texts({QStringLiteral("合　　計"), total});
        out_.emptyLine();
        out_.texts({QStringLiteral("一般工事")});
        out_.emptyLine();
        out_.texts({QStringLiteral("特定材料費")});
        out_.emptyLine();
    }

    const PrtSekkeiParam& req_;
    csv::Writer& out_;
    QString date_;
    int page_ = 0;
    int r_ = 0;
};

// The only place where the gathered lines reach a file; call it once all tables are laid out.
int finish(const Run& run, const QString& fileName)
{
    QString description;
    const int status = run.out.save(fileName, description);
    if (status != 0) {
        showRunError(description);
        return status;
    }
    MsgBox(QStringLiteral("CSVファイルを作成しました"), vbInformation, QStringLiteral("CSV作成"));
    return 0;
}

} // namespace

void showRunError(const QString& description)
{
    MsgBox(QStringLiteral("印刷前処理中にエラーが発生しました\n") + description, vbCritical, kTitle);
}

int LoadCurrentFormat()
{
    QString fmtIni;
    VrkIniFileIO::GetIniFileName(3, fmtIni);
    QStringList values;
    (void)ProfileUty::GetIniValues({fmtIni, QStringLiteral("書式"), QStringLiteral("書式名")},
                                   values);
    const int status = OstrelSub::LoadFormat(VrkDec::gFmtPath, values.value(0));
    if (status != 0)
        MsgBox(QStringLiteral("書式を読めません"), vbCritical, kTitle);
    return status;
}

// Has to apply the same TgtFlag test as the loops that report progress, or done and total drift
// apart.
qsizetype keyCount(const PrtSekkeiParam& request)
{
    qsizetype n = 0;
    for (const SekkeiFamily& f : kSekkeiFamilies) {
        const PrtTarget& t = request.*(f.target);
        if (t.TgtFlag == 1)
            n += t.TgtCount();
    }
    return n;
}

int WriteCsvA(const CVrkSekkei& document, const PrtSekkeiParam& request, const QString& fileName,
              const Progress& progress)
{
    // Must come before LayoutA is built, because its constructor takes rows per page and the
    // lower-column flag from gFmt. LoadCurrentFormat has already shown its message on failure.
    const int loaded = LoadCurrentFormat();
    if (loaded != 0)
        return loaded;
    Run run(document, request, progress);
    if (request.TgtHyoshi.TgtFlag == 1)
        writeCover(run.out, document.Title);
    LayoutA layout(run);
    const int status = run.forEachTable([&layout](const SekkeiTable& t) { layout.table(t); });
    if (status != 0) {
        showRunError(VrkPrtSub::keyIndexErrorText());
        return status;
    }
    return finish(run, fileName);
}

int WriteCsvB(const CVrkSekkei& document, const PrtSekkeiParam& request, const QString& fileName,
              const QString& date, const Progress& progress)
{
    // No format is loaded, as LayoutB takes nothing from gFmt.
    Run run(document, request, progress);
    if (request.TgtHyoshi.TgtFlag == 1)
        writeCover(run.out, document.Title);
    LayoutB layout(run, date);
    const int status = run.forEachTable([&layout](const SekkeiTable& t) { layout.table(t); });
    if (status != 0) {
        showRunError(VrkPrtSub::keyIndexErrorText());
        return status;
    }
    return finish(run, fileName);
}

} // namespace VrkPrtSekkeisyo
