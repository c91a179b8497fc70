/*
 * Turns one print request into pages. load reads the format into fmt_ and the client ini into
 * kit_; it has to come first, because the titles, number formats and page layout come from those
 * two. One of the record members then fetches prices, turns them into text records and hands these
 * to the UnitPricePages held in pages_. The two lists share recordList and lookUp, while the two
 * sheets build their pages themselves. A code without a record is gathered in missing_ and does
 * not stop the run; a refused page ends it after a message.
 */
#include "pricelib/gui/PrintRun.h"

#include "platform/msg/MessageService.h"
#include "pricelib/core/CGyo.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/CVrkCalc.h"
#include "pricelib/core/VrkPrtItiran.h"

#include <QList>

namespace Melwick {

namespace {

const QString kTitle = QStringLiteral("印刷");

// A refused page: nothing leaves.
int tooManyPages()
{
    MsgBox(QStringLiteral("ページ数が多すぎます。印刷対象を減らしてください"), vbCritical, kTitle);
    return -1;
}

// A look-up that failed for another reason than "not found".
int failed(int rc, const QString& text)
{
    MsgBox(QStringLiteral("印刷前処理中にエラーが発生しました") + u'\n' + text, vbCritical, kTitle);
    return rc;
}

// Numbers become text here by the rules in kit, so kit must have been read before. The memo lines
// are taken at indexes 0 to 2 unchecked: SplitLines has to give at least three entries, for an
// empty memo too.
SekouHeadRec headOf(const CSekou& s, const CVrkKitei& kit)
{
    const QStringList memo = VrkPrtItiran::SplitLines(s.memo);
    SekouHeadRec h;
    h.Code = s.CODE;
    h.Name = s.Name;
    h.Kikaku = s.kikaku;
    h.KijunSuryo = CVrkCalc::quantityShown(s.amount, kit);
    h.Tani = s.Tani;
    h.Tanka = kit.FormatT(s.tanka);
    h.Gokei = kit.FormatK(s.total);
    h.Tekiyo = s.Tekiyou;
    h.Memo1 = memo[0];
    h.Memo2 = memo[1];
    h.Memo3 = memo[2];
    return h;
}

// Without withMemo the three memo texts stay empty: recordSekouGyo prints its rows that way,
// recordSekou prints them with the memo.
SheetRowRec rowOf(const CGyo& g, const CVrkKitei& kit, bool withMemo)
{
    SheetRowRec r;
    r.Name = g.Name;
    r.Kikaku = g.kikaku;
    r.Tani = g.Tani;
    r.Suryo = CVrkCalc::quantityShown(g.amount, kit);
    r.Tanka = kit.FormatT(g.tanka);
    r.Kingaku = kit.FormatK(g.total);
    r.Tekiyo = g.Tekiyou;
    r.Code = g.CODE;
    if (withMemo) {
        const QStringList memo = VrkPrtItiran::SplitLines(g.memo);
        r.Memo1 = memo[0];
        r.Memo2 = memo[1];
        r.Memo3 = memo[2];
    }
    return r;
}

// The listed codes stand at 1 to Taisho_cnt; index 0 is passed over because recordSekouGyo takes
// the parent's code from there. A count of 2 gives entries 1 and 2, a count of 0 an empty list.
QStringList codesOf(const PrintRequest& request)
{
    QStringList codes;
    for (int k = 1; k <= request.Taisho_cnt; ++k)
        codes << request.TaishoCode.value(k);
    return codes;
}

} // namespace

// Keeps its own copy of the request. The ini is only named here; load reads it.
PrintRun::PrintRun(const QString& fmtPath, const QString& cini, const PrintRequest& request)
    : fmtPath_(fmtPath), request_(request)
{
    kit_.Filename = cini;
}

int PrintRun::load()
{
    const int rc = OstrelSub::LoadFormatInto(fmtPath_, request_.wSyosikiMei, fmt_);
    if (rc != 0) {
        MsgBox(QStringLiteral("書式を読めません"), vbCritical, kTitle);
        return rc;
    }
    kit_.ReadI();
    kit_.ReadP();
    return 0;
}

// Before the first begin there is no pages object to refer to, so a static empty vector is
// returned; a local one would leave the reference dangling. A reference taken from a run ends with
// the next begin, which destroys the old object.
const std::vector<std::shared_ptr<MakeMeta>>& PrintRun::pages() const
{
    static const std::vector<std::shared_ptr<MakeMeta>> none;
    return pages_ ? pages_->pages() : none;
}

int PrintRun::orientation() const
{
    return fmt_.HyoSet2.YousiHoukou == 2 ? 2 : 1;
}

UnitPricePages& PrintRun::begin(const QString& title)
{
    // Replaces the pages of an earlier record call, while missing_ is kept and goes on growing.
    // The new object refers to fmt_ instead of copying it, so both must stay within the same
    // PrintRun.
    pages_.emplace(fmt_, request_.options, PrintTexts::of(kit_), title);
    return *pages_;
}

// Loads the current unit price of the code into the object: 0; -1 when there
// is none (the code is noted); else the error number after the message.
template <typename Price> int PrintRun::lookUp(Price& price, const QString& code)
{
    int rc = price.QueryCode(code, 0);
    if (rc == -1) {
        missing_ << code;
        return -1;
    }
    // The fields are read only after a query that succeeded; an error of either step is reported
    // with the text in price.msg.
    if (rc == 0)
        rc = price.GetData();
    return rc == 0 ? 0 : failed(rc, price.msg);
}

// A list of the listed codes' current prices, one row each; printRow puts the
// price the object holds on the pages.
template <typename Price, typename PrintRow>
int PrintRun::recordList(Price& price, PrintRow printRow)
{
    // The first page is begun before any look-up, so a request whose codes are all missing still
    // gives one page with the title and an empty table.
    UnitPricePages& pages = begin(kit_.IHyoudai);
    if (!pages.newListPage())
        return tooManyPages();
    for (const QString& code : codesOf(request_)) {
        const int rc = lookUp(price, code);
        // This -1 must be dealt with here and not passed on: returned from this function, -1 tells
        // the caller that there are too many pages.
        if (rc == -1)
            continue;
        if (rc != 0)
            return rc;
        if (!printRow(pages, kit_))
            return tooManyPages();
    }
    return 0;
}

// Prints the price as the caller has loaded it: nothing is looked up, and the rows follow the
// order of sekou.gyo.
int PrintRun::recordSekou(const CSekou& sekou)
{
    UnitPricePages& pages = begin(kit_.SHyoudai);
    if (!pages.newSheetPage(headOf(sekou, kit_)))
        return tooManyPages();
    for (const CGyo& g : sekou.gyo) {
        if (!pages.printSheetRow(rowOf(g, kit_, true)))
            return tooManyPages();
    }
    return 0;
}

int PrintRun::recordSekou1(CSekou& sekou)
{
    // The lambda refers to the same object that lookUp refills for each code, so it has to build
    // its row before the next look-up.
    return recordList(sekou, [&sekou](UnitPricePages& pages, const CVrkKitei& kit) {
        SekouHeadRec row;
        row.Code = sekou.CODE;
        row.Bunrui = sekou.Kubun;
        row.Name = sekou.Name;
        row.Kikaku = sekou.kikaku;
        row.Tani = sekou.Tani;
        row.KijunSuryo = CVrkCalc::quantityShown(sekou.amount, kit);
        row.Tanka = kit.FormatTp(sekou.tanka);
        row.Gokei = kit.FormatK(sekou.total);
        row.Tekiyo = sekou.Tekiyou;
        return pages.printSekouListRow(row);
    });
}

// Rows are printed in the order of the request's codes, not in the parent's row order. A parent
// that is not found is noted as missing and leaves the header blank instead of ending the run.
int PrintRun::recordSekouGyo(CGyo& gyo)
{
    const QString parent = request_.TaishoCode.value(0);
    CSekou head;
    head.setDb(gyo.db());
    SekouHeadRec headRec;
    const int found = head.QueryCode(parent, 0);
    if (found == 0 && head.GetData() == 0)
        headRec = headOf(head, kit_);
    else if (found == -1)
        missing_ << parent;
    else
        return failed(found, head.msg);

    // The parent's rows in row order, looked up by the parent and code: a code
    // of another price's row is never printed, and a code the parent holds
    // twice prints its rows in turn.
    QList<CGyo> rows;
    const int rc = gyo.QueryParent(parent, 0);
    // A -1 is let through: the loop below is skipped, rows stays empty, and each listed code is
    // noted as missing.
    if (rc != 0 && rc != -1)
        return failed(rc, gyo.msg);
    for (; rc == 0 && !gyo.rs.atEnd(); gyo.rs.next()) {
        if (const int got = gyo.GetData(); got != 0)
            return failed(got, gyo.msg);
        rows << gyo;
    }
    gyo.rs.close();

    UnitPricePages& pages = begin(kit_.IHyoudai);
    if (!pages.newSheetPage(headRec))
        return tooManyPages();
    // Marks the rows already printed. With parent rows A, B, A and the codes A, A, A, the first
    // code takes row 1, the second row 3, and the third is noted as missing.
    QList<bool> used(rows.size(), false);
    for (const QString& code : codesOf(request_)) {
        qsizetype at = -1;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (!used[i] && rows[i].CODE == code) {
                at = i;
                break;
            }
        }
        if (at < 0) {
            missing_ << code;
            continue;
        }
        used[at] = true;
        if (!pages.printSheetRow(rowOf(rows[at], kit_, false)))
            return tooManyPages();
    }
    return 0;
}

int PrintRun::recordKisotan(CKisotan& kiso)
{
    return recordList(kiso, [&kiso](UnitPricePages& pages, const CVrkKitei& kit) {
        KisoListRec row;
        row.Code = kiso.CODE;
        row.Bunrui = kiso.Kubun;
        row.Name = kiso.Name;
        row.Kikaku = kiso.kikaku;
        row.Tani = kiso.Tani;
        row.Tanka = kit.FormatT(kiso.tanka);
        row.Tekiyo = kiso.Tekiyou;
        return pages.printKisoListRow(row);
    });
}

} // namespace Melwick
