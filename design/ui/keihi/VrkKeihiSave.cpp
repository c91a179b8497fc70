/*
 * Stores an overhead set, the job title's price figures and, when given, the design document in
 * one transaction, so the job never holds only some of them. The job list is updated separately,
 * from the title that WriteKeihiTitle has filled, so that call has to succeed first. Both
 * functions show their own failures under the caller's caption.
 */
#include "design/ui/keihi/VrkKeihiSave.h"

#include "base/core/VrkDBIO.h"
#include "design/core/CVrkSekkei.h"
#include "job/core/CVrkKojiListRec.h"
#include "job/core/CVrkKojiTitle.h"
#include "overhead/core/CVrkKeihi.h"
#include "overhead/core/CVrkKeihiRec.h"
#include "platform/db/Database.h"
#include "platform/msg/MessageService.h"

namespace VrkKeihiSave {

bool WriteKeihiTitle(CVrkKeihi& keihi, CVrkSekkei* document, const QString& caption,
                     CVrkKojiTitle& title)
{
    const auto titleFailed = [&](const QString& why) {
        MsgBox(QStringLiteral("工事タイトルが保存できません") + QStringLiteral("\r\n") + why,
               vbCritical, caption);
        return false;
    };
    // The title is read afresh from the job, so that its other fields are written back as stored
    // and only the three amounts change.
    title = CVrkKojiTitle();
    title.KojiFol = keihi.KojiFol;
    title.KojiHozonmei = keihi.KojiHozonmei;
    title.ReadChkMode = 0;
    if (title.ReadTitle() != 0)
        return titleFailed(title.msg);
    // The amounts come from the Gen record even when the caller has changed Hen.
    const CVrkKeihiRec& gen = keihi.Gen();
    title.Kakaku = gen.kojikakaku;
    title.Zei = gen.Zei;
    title.kojihi = gen.KojihiKei;

    db::Database database;
    QString description;
    if (VrkDBIO::OpenDB(2, keihi.KojiFol, keihi.KojiHozonmei, database, description) != 0)
        return titleFailed(VrkDBIO::JobOpenFailure(description));
    // Returns before the commit leave the transaction uncommitted, so nothing written up to then
    // is kept.
    auto transaction = database.transaction();
    if (!transaction)
        return titleFailed(transaction.error().text);
    // Without a document only the overhead set and the title are written.
    if (document && document->WriteSekkei(database) != 0) {
        MsgBox(QStringLiteral("設計書データが保存できません") + QStringLiteral("\r\n") +
                   document->Func_errmsg(),
               vbCritical, caption);
        return false;
    }
    if (keihi.WriteKeihi(database) != 0) {
        MsgBox(keihi.msg, vbCritical, caption);
        return false;
    }
    if (title.WriteTitle(database) != 0)
        return titleFailed(title.msg);
    if (const db::Error error = transaction->commit(); !error.ok())
        return titleFailed(error.text);
    return true;
}

bool UpdateKojiList(const CVrkKojiTitle& title, const QString& kojiFol, const QString& hozonmei,
                    const QString& caption)
{
    CVrkKojiListRec list;
    list.Hozonmei = hozonmei;
    list.MituNo = title.MituNo;
    list.Nen = title.Nen;
    list.Tuki = title.Tuki;
    list.hi = title.hi;
    list.haccyusya = title.haccyusya;
    list.Kojimei = title.Kojimei;
    list.Kakaku = title.Kakaku;
    list.KojiFol = kojiFol;
    // Runs outside the job's transaction: a failure here leaves the stored job as it is, with the
    // list showing the earlier row.
    if (list.Update1Rec() == 0)
        return true;
    MsgBox(QStringLiteral("工事一覧の内容が変更できません") + QStringLiteral("\r\n\r\n") + list.msg,
           vbOKOnly, caption);
    return false;
}

} // namespace VrkKeihiSave
