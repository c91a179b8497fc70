/*
 * Searches for the direct cost that gives a wanted construction price, rescales a job's design
 * document to it and prices what the document then reaches. Calculate works on a document it reads
 * itself and stores nothing, so its result can be dropped freely. Adopt takes that result, writes
 * it to the job and only then changes the caller's overhead set and the shared gKekkaTyoku.
 */
#include "design/ui/keihi/VrkKeihiGyakusan.h"

#include "base/core/StoredChanges.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/core/SekkeiRecalcJournal.h"
#include "design/ui/keihi/VrkKeihiSave.h"
#include "job/core/CVrkKojiTitle.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkKiteiDec.h"
#include "overhead/core/CVrkKeihi.h"
#include "overhead/core/CVrkKeihiRec.h"
#include "overhead/core/KeihiGyakusanSearch.h"
#include "overhead/core/KeihiKingaku.h"
#include "platform/msg/MessageService.h"

namespace VrkKeihiGyakusan {

namespace {

using vb::Currency;

// Side 1 is Hen and any other value Gen, as in Adopt. The figure is whatever the document's last
// recalculation left.
Currency sideCyokko(const CVrkSekkei& document, int side)
{
    return VrkKeihi::NumberOf(side == 1 ? document.cyokkoHen : document.cyokkoGen);
}

} // namespace

int ScaleToCyokko(int side, Currency target, CVrkSekkei& document, QString& error,
                  const Accept& accept)
{
    error.clear();
    // The document is switched to the side for the calculation and back at the single exit below;
    // a return added in between would leave it switched.
    const qint32 kept = document.Sekkeikubun;
    document.Sekkeikubun = side;
    // What the recalculation replaces is kept, and only that, to be named
    // and given back: no second copy of the document.
    SekkeiRecalcJournal journal;
    // Must come before ReCalc, which overwrites the totals noted here.
    journal.noteShownTotals(document, side);
    int status = document.ReCalc(side, 0, journal);
    if (status != 0) {
        error = document.Func_errmsg();
    } else if (accept && !accept(journal.changes(document))) {
        // Only a refusal gives the document back. After any other failure the caller has to drop
        // it, as Calculate does.
        journal.restore(document);
        status = Declined;
    } else if (const Currency now = sideCyokko(document, side); now.raw() <= 0) {
        // A ratio of 0 would wipe every price of the side.
        error = QStringLiteral("設計書の直接工事費が０です");
        status = ZeroCyokko;
    } else {
        // A target of 12,000,000 against a direct cost of 10,000,000 gives a ratio of 1.2. Cutting
        // each price to whole yen can make the new direct cost miss the target slightly.
        status = VrkSekkeiCom::ScaleAllTanka(document, target.toDouble() / now.toDouble());
        if (status != 0)
            error = document.Func_errmsg();
    }
    document.Sekkeikubun = kept;
    return status;
}

Status Calculate(const Request& request, Calculation& calculation, QString& message,
                 const Progress& progress)
{
    calculation = {};
    message.clear();
    const auto report = [&](int percent) {
        if (progress)
            progress(percent);
    };
    const auto refuse = [&](const QString& why) {
        message = QStringLiteral("計算できません");
        if (!why.isEmpty())
            message += QStringLiteral("\r\n") + why;
        return Status::Refused;
    };
    const auto fail = [&](const QString& why) {
        calculation = {};
        message = QStringLiteral("現在、逆計算できません") + QStringLiteral("\r\n") + why;
        return Status::Failed;
    };

    // The trial prices of the search and the final price share this input copy and result. The
    // final CalcKakaku runs last, so the breakdown kept is that of the cost reached, not of a
    // trial.
    KeihiInput input = request.input;
    KeihiResult result;
    Currency start;
    if (!StartCyokko(request.target, request.input.Cyokko, request.kakaku, start))
        return refuse({});
    QString why;
    const PriceFunction price = [&](Currency cyokko, Currency& kakaku) {
        return CalcKakaku(request.family, input, result, request.param, cyokko, kakaku, &why);
    };
    SearchResult found;
    if (!SearchCyokko(request.target, start, price, found))
        return refuse(why);
    // A cost of 0 or less would give a ratio that wipes the prices or turns them negative.
    if (found.cyokko.raw() <= 0)
        return refuse({});
    report(5);

    // Held locally until the very end, so each early return discards the document and the job's
    // files stay as they were.
    auto document = std::make_unique<CVrkSekkei>();
    document->Title.KojiFol = request.kojiFol;
    document->Title.KojiHozonmei = request.hozonmei;
    document->Title.ReadChkMode = 0;
    if (document->Title.ReadTitle() != 0)
        return fail(document->Title.msg);
    document->setKojiFol(request.kojiFol);
    document->setKojiHozonmei(request.hozonmei);
    if (document->ReadSekkei() != 0)
        return fail(document->Func_errmsg());
    report(30);

    // The figures of the document as stored that its rows no longer give are
    // named before anything is computed from them.
    const Accept accept = [](const QList<StoredChange>& changed) {
        return storedchanges::confirm(changed, QStringLiteral("工事費逆計算"),
                                      QStringLiteral("計算"));
    };
    QString error;
    if (const int status = ScaleToCyokko(request.side, found.cyokko, *document, error, accept);
        status != 0) {
        // The message is still empty from the start of the function, so the caller has nothing to
        // show.
        if (status == Declined) {
            calculation = {};
            return Status::Declined;
        }
        // A recalculation fails on a unit price it cannot find or compute;
        // its own message says which.
        if (status == ZeroCyokko)
            return fail(error);
        return fail(QStringLiteral("外部単価の設定等が誤っています") +
                    (error.isEmpty() ? QString() : QStringLiteral("\r\n") + error));
    }
    report(95);

    // The price is computed again from the cost the document really reached, since rounding can
    // move it away from the one the search chose.
    const Currency reached = sideCyokko(*document, request.side);
    Currency kakaku;
    if (reached.raw() <= 0 ||
        !CalcKakaku(request.family, input, result, request.param, reached, kakaku, &why))
        return refuse(reached.raw() <= 0 ? QString() : why);
    calculation.chosen = found.cyokko;
    calculation.cyokko = reached;
    calculation.kakaku = kakaku;
    calculation.result = result;
    // Adopt takes a document that is present as the sign of a finished calculation, so it is
    // handed over only after the last check has passed.
    calculation.document = std::move(document);
    report(100);
    return Status::Done;
}

// Works on a copy and assigns it back only once the totals fit, so a failure leaves no
// half-updated record.
bool StoreResult(KeihiFamily family, const KeihiResult& result, qint32 zeiritu, CVrkKeihiRec& rec,
                 QString* unheld)
{
    const bool land = family == KeihiFamily::Land;
    CVrkKeihiRec r = rec;
    r.Cyokko = result.Cyokko;
    // Only the Land family carries this rate; for others it is reset to zero, so no earlier value
    // stays in the record.
    r.ImageRitu = land ? result.ImageRitu : Currency();
    VrkKeihi::PutResult(result, r);
    if (!VrkKeihi::RecordTotals(land, zeiritu, r, unheld))
        return false;
    rec = r;
    return true;
}

bool Adopt(KeihiFamily family, int side, Calculation& calculation, CVrkKeihi& keihi,
           const QString& caption)
{
    // Nothing was calculated, or the calculation failed; this case returns without a message.
    if (!calculation.document)
        return false;
    // The set changes only once everything is written.
    CVrkKeihi updated = keihi;
    QString unheld;
    if (!StoreResult(family, calculation.result, VrkDec::gKit.zeiritu,
                     side == 1 ? updated.Hen() : updated.Gen(), &unheld)) {
        MsgBox(VrkKiteiDec::TooLarge(caption + QStringLiteral("の") + unheld), vbCritical, caption);
        return false;
    }
    CVrkKojiTitle title;
    if (!VrkKeihiSave::WriteKeihiTitle(updated, calculation.document.get(), caption, title))
        return false;
    // Only the two records are copied back, after the write has been committed.
    keihi.Gen() = updated.Gen();
    keihi.Hen() = updated.Hen();
    VrkDec::gKekkaTyoku[side == 1 ? 1 : 0] = calculation.cyokko;
    (void)VrkKeihiSave::UpdateKojiList(title, keihi.KojiFol, keihi.KojiHozonmei, caption);
    // The job is already stored at this point, so a failed list update, which shows its own
    // message, still counts as adopted.
    return true;
}

} // namespace VrkKeihiGyakusan
