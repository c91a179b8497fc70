#include "pricelib/ui/UnitPricePrint.h"

#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "pricelib/CGyo.h"
#include "pricelib/CKisotan.h"
#include "pricelib/CSekou.h"
#include "pricelib/CVrkKitei.h"
#include "pricelib/VrkPrtItiran.h"
#include "report/engine/MakeMeta.h"
#include "report/engine_ui/OutputPages.h"
#include "report/engine_ui/PrtDlgApi.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>

#include <optional>

namespace Melwick {

PrintTexts PrintTexts::of(const CVrkKitei& kit)
{
    PrintTexts t;
    t.IHyoudai = kit.IHyoudai;
    t.SHyoudai = kit.SHyoudai;
    t.IFooter = kit.IFooter;
    t.IPageStyle1 = kit.IPageStyle1;
    t.IPageStyle2 = kit.IPageStyle2;
    t.IPagePoint = kit.IPagePoint;
    t.IPagePoint_V = kit.IPagePoint_V;
    t.IPagePoint_H = kit.IPagePoint_H;
    return t;
}

UnitPricePages::UnitPricePages(const FmtRecord& fmt, const PrintOptions& options,
                               const PrintTexts& texts, const QString& title)
    : fmt_(fmt), options_(options), texts_(texts), title_(title),
      grid_(FmtGrid::CalcColumnEdges(fmt)), rows_(FmtGrid::rowsPerPage(fmt))
{}

bool UnitPricePages::beginPage()
{
    if (!TablePage::addPageCanvas(pages_, fmt_, MaxPages))
        return false;
    ++page_;
    row_ = 0;
    TablePage::Frame frame;
    frame.title = title_;
    frame.pageNumber = options_.PageDisp == 1;
    frame.pageText =
        texts_.IPageStyle1 + QString::number(page_ + options_.FirstPageNo - 1) + texts_.IPageStyle2;
    frame.pagePoint = texts_.IPagePoint;
    frame.pagePointV = texts_.IPagePoint_V;
    frame.pagePointH = texts_.IPagePoint_H;
    frame.footer = options_.FooterDisp == 1;
    frame.footerText = texts_.IFooter;
    frame.footerPos = options_.FooterPoint_H;
    TablePage::drawFrame(*pages_.back(), fmt_, frame);
    return true;
}

bool UnitPricePages::newSheetPage(const SekouHeadRec& head)
{
    sheet_ = true;
    head_ = head;
    if (!beginPage())
        return false;
    drawSheetForm();
    TablePage::drawTableGrid(*pages_.back(), fmt_, grid_);
    return true;
}

bool UnitPricePages::newListPage()
{
    sheet_ = false;
    if (!beginPage())
        return false;
    TablePage::drawFormGraphics(*pages_.back(), fmt_);
    TablePage::drawTableGrid(*pages_.back(), fmt_, grid_);
    return true;
}

void UnitPricePages::drawSheetForm()
{
    const SekouHeadRec& h = head_;
    // 号番号 and 号表名 belong to design documents; the library has none, and
    // its 合成タイトル ends without a 号表名.
    const TablePage::HeadTexts texts{.gou = QString(),
                                     .gouHyomei = QString(),
                                     .code = h.Code,
                                     .name = h.Name,
                                     .kikaku = h.Kikaku,
                                     .tani = h.Tani,
                                     .kijunSuryo = h.KijunSuryo,
                                     .tanka = h.Tanka,
                                     .gokei = h.Gokei,
                                     .tekiyo = h.Tekiyo,
                                     .memo = {h.Memo1, h.Memo2, h.Memo3}};
    const TablePage::HeadShown shown{.code = options_.CodeDisp == 1,
                                     .money = options_.Kananuki != 1};
    TablePage::drawSheetForm(*pages_.back(), fmt_, texts, shown);
}

bool UnitPricePages::printRow(const TablePage::RowTexts& texts)
{
    if (row_ >= rows_) {
        const bool begun = sheet_ ? newSheetPage(head_) : newListPage();
        if (!begun)
            return false;
    }
    TablePage::printTableRow(*pages_.back(), fmt_, grid_, row_, texts);
    ++row_;
    return true;
}

bool UnitPricePages::printSheetRow(const SheetRowRec& row)
{
    TablePage::RowTexts t{.name = row.Name,
                          .kikaku = row.Kikaku,
                          .tani = row.Tani,
                          .suryo = row.Suryo,
                          .tanka = row.Tanka,
                          .kingaku = row.Kingaku,
                          .tekiyo = {row.Tekiyo, QString(), row.Code},
                          .memo = {row.Memo1, row.Memo2, row.Memo3}};
    TablePage::applyOptions(t, options_.Kananuki == 1, false, options_.CodeDisp == 1);
    return printRow(t);
}

bool UnitPricePages::printSekouListRow(const SekouHeadRec& row)
{
    TablePage::RowTexts t{.name = row.Name,
                          .kikaku = row.Kikaku,
                          .tani = row.Tani,
                          .suryo = row.KijunSuryo,
                          .tanka = row.Tanka,
                          .kingaku = row.Gokei,
                          .tekiyo = {row.Tekiyo, row.Gou, row.Code},
                          .memo = {row.Memo1, row.Memo2, row.Memo3}};
    TablePage::applyOptions(t, options_.Kananuki == 1, options_.GouDisp == 1,
                            options_.CodeDisp == 1);
    return printRow(t);
}

bool UnitPricePages::printKisoListRow(const KisoListRec& row)
{
    // The basic list has no quantity and no amount.
    TablePage::RowTexts t{.name = row.Name,
                          .kikaku = row.Kikaku,
                          .tani = row.Tani,
                          .suryo = QString(),
                          .tanka = row.Tanka,
                          .kingaku = QString(),
                          .tekiyo = {row.Tekiyo, QString(), row.Code},
                          .memo = {}};
    TablePage::applyOptions(t, options_.Kananuki == 1, false, options_.CodeDisp == 1);
    return printRow(t);
}

namespace {

PrintOutput& output()
{
    static PrintOutput fn;
    return fn;
}

const QString kTitle = QStringLiteral("印刷");

// One print call: the format in a record of its own (the main program's
// loaded format stays as it is), the texts of the client ini, the pages and
// their output, and the codes that were not found.
class Run
{
public:
    Run(const QString& fmtPath, const QString& cini, const PrintRequest& request)
        : fmtPath_(fmtPath), request_(request)
    {
        kit_.Filename = cini;
    }

    // 0, or the loader's result after "書式を読めません".
    int load()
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

    const CVrkKitei& kit() const { return kit_; }

    UnitPricePages& pages(const QString& title)
    {
        pages_.emplace(fmt_, request_.options, PrintTexts::of(kit_), title);
        return *pages_;
    }

    void missing(const QString& code) { missing_ << code; }

    // Loads the current unit price of the code into the object: 0; -1 when
    // there is none (the code is noted); else the error number after the
    // message.
    template <typename Price> int lookUp(Price& price, const QString& code)
    {
        int rc = price.QueryCode(code, 0);
        if (rc == -1) {
            missing(code);
            return -1;
        }
        if (rc == 0)
            rc = price.GetData();
        return rc == 0 ? 0 : failed(rc, price.msg);
    }

    // A refused page: nothing leaves.
    static int tooManyPages()
    {
        MsgBox(QStringLiteral("ページ数が多すぎます。印刷対象を減らしてください"), vbCritical,
               kTitle);
        return -1;
    }

    // A look-up that failed for another reason than "not found".
    static int failed(int rc, const QString& text)
    {
        MsgBox(QStringLiteral("印刷前処理中にエラーが発生しました") + u'\n' + text, vbCritical,
               kTitle);
        return rc;
    }

    int finish()
    {
        QWidget* parent = qobject_cast<QWidget*>(request_.phWnd);
        if (!parent)
            parent = QApplication::activeWindow();
        bool out = false;
        const auto& list = pages_->pages();
        const int orientation = fmt_.HyoSet2.YousiHoukou == 2 ? 2 : 1;
        if (output())
            out = output()(list, orientation, request_.flgPrev, parent);
        else
            out = report::OutputPages(
                list, orientation,
                request_.flgPrev ? report::Output::Preview : report::Output::Print, parent, true);
        if (!missing_.isEmpty())
            MsgBox(QStringLiteral("次の単価が見つからないため印刷しませんでした。") + u'\n' +
                       missing_.join(QStringLiteral("\n")),
                   vbExclamation, kTitle);
        // The engine has said why pages did not leave; the result says so too.
        return out || request_.flgPrev ? 0 : kNotPrinted;
    }

    static constexpr int kNotPrinted = 482;

private:
    QString fmtPath_;
    PrintRequest request_;
    FmtRecord fmt_;
    CVrkKitei kit_;
    std::optional<UnitPricePages> pages_;
    QStringList missing_;
};

SekouHeadRec headOf(const CSekou& s, const CVrkKitei& kit)
{
    const QStringList memo = VrkPrtItiran::SplitLines(s.memo);
    SekouHeadRec h;
    h.Code = s.CODE;
    h.Name = s.Name;
    h.Kikaku = s.kikaku;
    h.KijunSuryo = kit.FormatS(s.amount);
    h.Tani = s.Tani;
    h.Tanka = kit.FormatT(s.tanka);
    h.Gokei = kit.FormatK(s.total);
    h.Tekiyo = s.Tekiyou;
    h.Memo1 = memo[0];
    h.Memo2 = memo[1];
    h.Memo3 = memo[2];
    return h;
}

SheetRowRec rowOf(const CGyo& g, const CVrkKitei& kit, bool withMemo)
{
    SheetRowRec r;
    r.Name = g.Name;
    r.Kikaku = g.kikaku;
    r.Tani = g.Tani;
    r.Suryo = kit.FormatS(g.amount);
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

QStringList codesOf(const PrintRequest& request)
{
    QStringList codes;
    for (int k = 1; k <= request.Taisho_cnt; ++k)
        codes << request.TaishoCode.value(k);
    return codes;
}

// A list of the listed codes' current prices, one row each; printRow puts
// the price the object holds on the pages.
template <typename Price, typename PrintRow>
qint32 printList(Price& price, const PrintRequest& request, PrintRow printRow)
{
    Run run(price.FmtPath, price.CIni, request);
    if (const int rc = run.load(); rc != 0)
        return rc;
    {
        ui::BusyScope busy;
        UnitPricePages& pages = run.pages(run.kit().IHyoudai);
        if (!pages.newListPage())
            return Run::tooManyPages();
        for (const QString& code : codesOf(request)) {
            const int rc = run.lookUp(price, code);
            if (rc == -1)
                continue;
            if (rc != 0)
                return rc;
            if (!printRow(pages, run.kit()))
                return Run::tooManyPages();
        }
    }
    return run.finish();
}

class Target final : public LibraryPrint
{
public:
    qint32 printSekou(const CSekou& sekou, const PrintRequest& request) override
    {
        Run run(sekou.FmtPath, sekou.CIni, request);
        if (const int rc = run.load(); rc != 0)
            return rc;
        {
            ui::BusyScope busy;
            UnitPricePages& pages = run.pages(run.kit().SHyoudai);
            if (!pages.newSheetPage(headOf(sekou, run.kit())))
                return Run::tooManyPages();
            for (const CGyo& g : sekou.gyo) {
                if (!pages.printSheetRow(rowOf(g, run.kit(), true)))
                    return Run::tooManyPages();
            }
        }
        return run.finish();
    }

    qint32 printSekou1(CSekou& sekou, const PrintRequest& request) override
    {
        return printList(sekou, request, [&sekou](UnitPricePages& pages, const CVrkKitei& kit) {
            SekouHeadRec row;
            row.Code = sekou.CODE;
            row.Bunrui = sekou.Kubun;
            row.Name = sekou.Name;
            row.Kikaku = sekou.kikaku;
            row.Tani = sekou.Tani;
            row.KijunSuryo = kit.FormatS(sekou.amount);
            row.Tanka = kit.FormatTp(sekou.tanka);
            row.Gokei = kit.FormatK(sekou.total);
            row.Tekiyo = sekou.Tekiyou;
            return pages.printSekouListRow(row);
        });
    }

    qint32 printSekouGyo(CGyo& gyo, const PrintRequest& request) override
    {
        Run run(gyo.FmtPath, gyo.CIni, request);
        if (const int rc = run.load(); rc != 0)
            return rc;
        const QString parent = request.TaishoCode.value(0);
        {
            ui::BusyScope busy;
            CSekou head;
            head.setDb(gyo.db());
            SekouHeadRec headRec;
            const int found = head.QueryCode(parent, 0);
            if (found == 0 && head.GetData() == 0)
                headRec = headOf(head, run.kit());
            else if (found == -1)
                run.missing(parent);
            else
                return Run::failed(found, head.msg);

            // The parent's rows in row order, looked up by the parent and
            // code: a code of another price's row is never printed, and a code
            // the parent holds twice prints its rows in turn.
            QList<CGyo> rows;
            const int rc = gyo.QueryParent(parent, 0);
            if (rc != 0 && rc != -1)
                return Run::failed(rc, gyo.msg);
            for (; rc == 0 && !gyo.rs.atEnd(); gyo.rs.next()) {
                if (const int got = gyo.GetData(); got != 0)
                    return Run::failed(got, gyo.msg);
                rows << gyo;
            }
            gyo.rs.close();

            UnitPricePages& pages = run.pages(run.kit().IHyoudai);
            if (!pages.newSheetPage(headRec))
                return Run::tooManyPages();
            QList<bool> used(rows.size(), false);
            for (const QString& code : codesOf(request)) {
                qsizetype at = -1;
                for (qsizetype i = 0; i < rows.size(); ++i) {
                    if (!used[i] && rows[i].CODE == code) {
                        at = i;
                        break;
                    }
                }
                if (at < 0) {
                    run.missing(code);
                    continue;
                }
                used[at] = true;
                if (!pages.printSheetRow(rowOf(rows[at], run.kit(), false)))
                    return Run::tooManyPages();
            }
        }
        return run.finish();
    }

    qint32 printKisotan(CKisotan& kiso, const PrintRequest& request) override
    {
        return printList(kiso, request, [&kiso](UnitPricePages& pages, const CVrkKitei& kit) {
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

    bool dataPrint(const QStringList& lines, QObject* device) override
    {
        const QString stamp =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd - HH:mm:ss"));
        QStringList all{stamp};
        all << lines;
        auto draw = [&all](QPainter& painter, int width) {
            const int pitch = painter.fontMetrics().lineSpacing();
            int y = pitch;
            for (const QString& line : all) {
                painter.drawText(0, y, width, pitch, Qt::AlignLeft, line);
                y += pitch;
            }
        };
        if (!device) {
            QPrinter& printer = PrtDlgApi::currentPrinter();
            QPainter painter;
            if (!painter.begin(&printer))
                return false;
            draw(painter, printer.width());
            return painter.end();
        }
        auto* surface = qobject_cast<QLabel*>(device);
        if (!surface)
            return false;
        QPixmap sheet(surface->size().expandedTo(QSize(1, 1)));
        sheet.fill(Qt::white);
        {
            QPainter painter(&sheet);
            draw(painter, sheet.width());
        }
        surface->setPixmap(sheet);
        return true;
    }
};

Target target;

[[maybe_unused]] const bool installed = (setLibraryPrint(&target), true);

} // namespace

PrintOutput setPrintOutput(PrintOutput fn)
{
    PrintOutput previous = std::move(output());
    output() = std::move(fn);
    return previous;
}

} // namespace Melwick
