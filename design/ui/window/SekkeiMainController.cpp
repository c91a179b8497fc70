#include "design/ui/window/SekkeiMainController.h"

#include "base/core/StoredChanges.h"
#include "base/core/VrkDBIO.h"
#include "design/core/SekkeiPriceUsers.h"
#include "design/core/SekkeiPriceWatch.h"
#include "design/core/SekkeiRecalcJournal.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/ui/window/TvwKey.h"
#include "job/core/CVrkKojiListRec.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/db/Database.h"
#include "platform/msg/MessageService.h"

#include <QCoreApplication>

#include <memory>
#include <optional>

namespace {

const QString kCaption = QStringLiteral("設計書作成");
const QString kSaveTitle = QStringLiteral("データ保存");

int fail(const QString& prompt, const QString& title, int code)
{
    MsgBox(prompt, vbCritical, title);
    return code == 0 ? -1 : code;
}

} // namespace

bool SekkeiMainController::Load(const QString& kojiFol, const QString& kojiHozonmei)
{
    RetStatus = 7;
    KojiFol = kojiFol;
    KojiHozonmei = kojiHozonmei;
    sekkei.Title.KojiFol = kojiFol;
    sekkei.Title.KojiHozonmei = kojiHozonmei;
    sekkei.Title.ReadChkMode = 0;
    if (sekkei.Title.ReadTitle() != 0) {
        MsgBox(QStringLiteral("工事タイトルが読み込めません\n\n") + sekkei.Title.msg, vbCritical,
               kCaption);
        return false;
    }
    sekkei.setKojiFol(kojiFol);
    sekkei.setKojiHozonmei(kojiHozonmei);
    int read = sekkei.ReadSekkei();
    if (read == -1) {
        // 設計書構成 may have laid out the folders of a job whose document was
        // never saved: the document is made of them, never of the skeleton
        // in their place, so that the first save keeps them.
        read = sekkei.ReadStoredFolders();
        if (read == -1)
            VrkSekkeiCom::InitSekkeiFol(sekkei);
        else if (read == 0)
            VrkSekkeiCom::AddOverheadFolders(sekkei);
    }
    if (read > 0 || read < -1) {
        MsgBox(QStringLiteral("設計書が読み込めません\n\n") + sekkei.Func_errmsg(), vbCritical,
               kCaption);
        return false;
    } else {
        sekkei.Sekkeikubun = 0;
    }
    qint32 mode = 1;
    VrkIniFileIO::RecalcImportMode(VrkIniFileIO::ModeRead, mode);
    sekkei.RecalcGetMode = mode;
    sekkei.Keihi.KojiFol = kojiFol;
    sekkei.Keihi.KojiHozonmei = kojiHozonmei;
    if (sekkei.Keihi.ReadKeihi() == 0)
        sekkei.GetKeihi();
    flgDataChanged = false;
    flgGouDone = true;
    return true;
}

namespace {

// The job's unit prices of both sides, which a recalculation that reads them
// again from the unit-price folders replaces: given back with the rest when
// the user declines what it would store.
struct JobPrices
{
    explicit JobPrices(const CVrkSekkei& doc)
        : kisoGen(doc.KisoTanGen), sekouGen(doc.SekouTanGen), kisoHen(doc.KisoTanHen),
          sekouHen(doc.SekouTanHen)
    {}
    void restore(CVrkSekkei& doc) const
    {
        doc.KisoTanGen = kisoGen;
        doc.SekouTanGen = sekouGen;
        doc.KisoTanHen = kisoHen;
        doc.SekouTanHen = sekouHen;
    }
    QList<CVrkKisoTan> kisoGen;
    QList<CVrkSekouTan> sekouGen;
    QList<CVrkKisoTan> kisoHen;
    QList<CVrkSekouTan> sekouHen;
};

} // namespace

int SekkeiMainController::SaveSekkeisyo()
{
    if (CurNodeType == TvwKey::Tanka && storePanel && !storePanel())
        return -1;

    for (int side = 0; side < 2; ++side) {
        // Nothing is removed when it fails; what it removes no sheet shows.
        if (const int status = sekkei.DeleteUnusedTanka(side); status != 0)
            return fail(sekkei.Func_errmsg(), QStringLiteral("不要単価の削除"), status);
    }
    // What the recalculation replaces of the figures the window showed is
    // kept as it goes, and only that: a save that stops before the store, or
    // that the user declines, gives it back, so that no later save stores
    // what this one computed without the question below.
    SekkeiRecalcJournal journal;
    journal.noteShownTotals(sekkei, 0);
    journal.noteShownTotals(sekkei, 1);
    journal.noteCopiedFromGen(sekkei);
    std::optional<JobPrices> prices;
    if (TankaSetteihouhou == 1)
        prices.emplace(sekkei);
    // The copy below takes 当初's prices into 変更 for the sheets that
    // follow it: a save given back gives them back as well.
    const QList<CVrkKisoTan> kisoHen = sekkei.KisoTanHen;
    const QList<CVrkSekouTan> sekouHen = sekkei.SekouTanHen;
    const auto giveBack = [&] {
        journal.restore(sekkei);
        sekkei.KisoTanHen = kisoHen;
        sekkei.SekouTanHen = sekouHen;
        if (prices)
            prices->restore(sekkei);
    };
    // Both sides are recalculated next.
    sekkei.CopyGentoHen(nullptr, false);
    for (int side = 0; side < 2; ++side) {
        if (const int status = sekkei.ReCalc(side, TankaSetteihouhou, journal); status != 0) {
            VrkSekkeiCom::showCalcFailure(sekkei, QStringLiteral("設計書全体の再計算"));
            giveBack();
            return status;
        }
    }
    // A figure the rows no longer give as they are read now (a document of an
    // earlier version, of another program, or edited outside) comes out of
    // the recalculation otherwise than the window showed it; what the user's
    // own commands changed, the window showed as they left it.
    if (!storedchanges::confirm(journal.changes(sekkei), kSaveTitle)) {
        giveBack();
        return Declined;
    }
    checked_[0] = checked_[1] = true;

    if (!flgGouDone && numbering) {
        const int answer = MsgBox(QStringLiteral("単価番号を付与しますか"),
                                  vbQuestion | vbYesNo | vbDefaultButton2, kSaveTitle);
        if (answer == vbYes && numbering()) {
            flgDataChanged = true;
            flgGouDone = true;
        }
    }

    if (const int status = writeJob(); status != 0)
        return status;

    // The job list is another file: it follows once the job is committed.
    CVrkKojiListRec list;
    list.KojiFol = KojiFol;
    list.Hozonmei = KojiHozonmei;
    list.Kakaku = sekkei.Title.Kakaku;
    if (const int status = list.Update1RecKakaku(); status != 0)
        return fail(QStringLiteral("工事一覧が更新できません"), kSaveTitle, status);

    QString description;
    const int compacted = compactJob ? compactJob(description)
                                     : VrkDBIO::CompactDB(2, KojiFol, KojiHozonmei, description);
    if (const int status = compacted; status != 0)
        return fail(description, QStringLiteral("設計書データベースの最適化"), status);
    return 0;
}

namespace {

// The first message a calculation gave while nobody was to read it, to be
// shown by the command it stops, under the command's own title.
class HeldMessage final : public msg::MessageService
{
public:
    int show(const msg::Message& message) override
    {
        if (!first_)
            first_ = message;
        return message.defaultResult();
    }
    // Shows it as it would have been shown.
    void replay() const
    {
        if (msg::MessageService* service = msg::messageService(); service && first_)
            (void)service->show(*first_);
    }

private:
    std::optional<msg::Message> first_;
};

} // namespace

bool SekkeiMainController::checkSide(int side, const QString& title, bool* repriced, Priced priced)
{
    if (repriced)
        *repriced = false;
    const int s = side == 1 ? 1 : 0;
    if (checked_[s])
        return true;
    // A command of one sheet checks what it prices, not the whole side: the
    // first command after opening costs what a later one does.
    if (priced == Priced::ShownSheet)
        return checkShownSheet(s, title, repriced);
    SekkeiRecalcJournal journal;
    journal.noteShownTotals(sekkei, s);
    if (s == 1)
        journal.noteCopiedFromGen(sekkei);
    int status = 0;
    HeldMessage held;
    {
        // A side that cannot be priced is named once, by the command.
        const msg::ScopedMessageService quiet(&held);
        sekkei.KaisoFukasa_Start = 1;
        status = sekkei.ReCalc(s, 0, journal);
    }
    if (status != 0) {
        journal.restore(sekkei);
        // Priced as far as the failure, the side would show figures the file
        // held re-priced with no word: the command does not start. Told as
        // the recalculation tells it: a row formula that failed by the
        // evaluator's own message, anything else by the message the
        // calculation left.
        if (sekkei.Func_errmsg().isEmpty())
            held.replay();
        else
            VrkSekkeiCom::showCalcFailure(sekkei, QStringLiteral("再計算"));
        return false;
    }
    if (!takeCheck(journal, title, repriced))
        return false;
    checked_[s] = true;
    return true;
}

bool SekkeiMainController::takeCheck(SekkeiRecalcJournal& journal, const QString& title,
                                     bool* repriced)
{
    if (!storedchanges::confirm(journal.changes(sekkei), title, QStringLiteral("再計算"))) {
        journal.restore(sekkei);
        return false;
    }
    if (!journal.isEmpty()) {
        flgDataChanged = true;
        if (repriced)
            *repriced = true;
    }
    return true;
}

bool SekkeiMainController::checkShownSheet(int side, const QString& title, bool* repriced)
{
    if (!CurTanka())
        return true;
    QList<qsizetype> place;
    for (int i = 0; i < CurLevel; ++i)
        place.append(CurFolIdx.value(i) - 1);
    // totals: the side's totals as shown are noted first, for the question
    // to name them; a sheet that shows what its rows give needs none.
    const auto check = [&](SekkeiRecalcJournal& journal, bool withUsers, bool totals) {
        if (totals)
            journal.noteShownTotals(sekkei, side);
        if (side == 1)
            journal.noteCopiedFromGen(sekkei);
        const msg::QuietScope quiet;
        if (const int status = sekkei.ReCalcSekkeiTankaAt(side, place, journal); status != 0)
            return status;
        if (!withUsers)
            return 0;
        // A job price whose figures the sheet's check changed is priced again
        // wherever it is used, and what those sheets showed is told with it.
        bool everyOther = false;
        QSet<const CVrkTanka*> found;
        const qsizetype count = (side == 1 ? sekkei.SekouTanHen : sekkei.SekouTanGen).size();
        return SekkeiPriceUsers::checkUsers(sekkei, side, journal.toldPrices(side, count),
                                            CurTanka(), journal, found, everyOther);
    };
    SekkeiRecalcJournal journal;
    int status = check(journal, true, false);
    if (status == 0 && journal.isEmpty())
        return true;
    journal.restore(sekkei);
    status = check(journal, true, true);
    if (status != 0) {
        journal.restore(sekkei);
        // A sheet that cannot be priced itself is the command's to name,
        // where its own calculation fails; one that uses a price of it is
        // told of at its own command or at the save.
        if (check(journal, false, true) != 0) {
            journal.restore(sekkei);
            return true;
        }
    }
    return takeCheck(journal, title, repriced);
}

bool SekkeiMainController::checkUsers(const SekkeiPriceWatch& prices, const CVrkTanka* priced,
                                      const QString& title)
{
    const int s = prices.side();
    users_[s].reset();
    if (checked_[s])
        return true;
    const SekkeiPriceSet rewritten = prices.rewritten(sekkei);
    if (rewritten.isEmpty())
        return true;
    // The other sheets that use what the command rewrote are checked at the
    // prices they were shown at, and the command's come back after.
    const SekkeiPriceWatch commanded(sekkei, s);
    prices.giveBack(sekkei);
    SekkeiRecalcJournal journal;
    journal.noteShownTotals(sekkei, s);
    if (s == 1)
        journal.noteCopiedFromGen(sekkei);
    bool everyOther = false;
    QSet<const CVrkTanka*> found;
    int status = 0;
    {
        const msg::QuietScope quiet;
        status =
            SekkeiPriceUsers::checkUsers(sekkei, s, rewritten, priced, journal, found, everyOther);
    }
    // One that cannot be priced is told by the pricing that follows.
    const bool asked = status == 0 && !journal.isEmpty();
    const bool go =
        !asked || storedchanges::confirm(journal.changes(sekkei), title, QStringLiteral("再計算"));
    journal.restore(sekkei);
    if (!go)
        return false;
    commanded.giveBack(sekkei);
    // Every sheet of the side has now been checked: the sheet priced by its
    // own command before it, the others here.
    if (status == 0 && everyOther)
        checked_[s] = true;
    // The pricing that follows takes the same sheets, found once.
    users_[s] = std::move(found);
    return true;
}

// Nothing is kept to give back: what changes here is the user's, and a copy
// of every sheet the price moves would double the side in memory.
int SekkeiMainController::repriceSheet(const SekkeiPriceWatch& prices, int houhou, CVrkTanka& sheet)
{
    const std::optional<QSet<const CVrkTanka*>> users = std::exchange(users_[prices.side()], {});
    switch (
        SekkeiPriceUsers::repriceSheet(sekkei, prices, houhou, sheet, users ? &*users : nullptr)) {
    case SekkeiPriceUsers::Outcome::Priced:
        return 0;
    case SekkeiPriceUsers::Outcome::SheetRefused:
        return -1;
    case SekkeiPriceUsers::Outcome::SideFailed:
        break;
    }
    sideFailed(prices.side());
    return -2;
}

bool SekkeiMainController::repriceUsers(const SekkeiPriceWatch& prices, const CVrkTanka* priced)
{
    const std::optional<QSet<const CVrkTanka*>> users = std::exchange(users_[prices.side()], {});
    if (SekkeiPriceUsers::repriceUsers(sekkei, prices, priced, users ? &*users : nullptr) == 0)
        return true;
    sideFailed(prices.side());
    return false;
}

void SekkeiMainController::sideFailed(int side)
{
    VrkSekkeiCom::showCalcFailure(sekkei, QStringLiteral("再計算"));
    // Priced as far as the calculation came, as 工事全体の再計算 leaves a
    // side that fails: the next command finds out afresh what it shows.
    checked_[side == 1 ? 1 : 0] = false;
}

int SekkeiMainController::writeJob()
{
    db::Database database;
    QString description;
    if (const int status = VrkDBIO::OpenDB(2, KojiFol, KojiHozonmei, database, description);
        status != 0) {
        // The title is the first thing the save writes.
        return fail(QStringLiteral("工事タイトルが更新できません\n\n") +
                        VrkDBIO::JobOpenFailure(description),
                    kSaveTitle, status);
    }
    auto transaction = database.transaction();
    if (!transaction)
        return fail(QStringLiteral("工事タイトルが更新できません"), kSaveTitle,
                    transaction.error().number);

    sekkei.Title.Kakaku = vb::Currency();
    sekkei.Title.Zei = vb::Currency();
    sekkei.Title.kojihi = vb::Currency();
    if (const int status = sekkei.Title.WriteTitle(database); status != 0)
        return fail(QStringLiteral("工事タイトルが更新できません"), kSaveTitle, status);

    sekkei.Keihi.KojiFol = KojiFol;
    sekkei.Keihi.KojiHozonmei = KojiHozonmei;
    int status = sekkei.Keihi.ReadKeihi(database);
    if (status == 0) {
        sekkei.SetKeihi();
        status = sekkei.Keihi.WriteKeihi(database);
    }
    if (status != 0)
        return fail(QStringLiteral("経費計算が更新できません"), kSaveTitle, status);

    // The variant keeps both sides and stores side 0 as the current one; the
    // window goes on showing the side it shows.
    const qint32 shown = sekkei.Sekkeikubun;
    if (VrkDec::gVariantMode == 1) {
        sekkei.sekkeitaisyo = 1;
        sekkei.Sekkeikubun = 0;
    }
    status = sekkei.WriteSekkei(database);
    sekkei.Sekkeikubun = shown;
    if (status != 0)
        return fail(QStringLiteral("設計書が保存できません\n\n") + sekkei.Func_errmsg(), kSaveTitle,
                    status);
    if (const db::Error error = transaction->commit(); !error.ok())
        return fail(QStringLiteral("設計書が保存できません\n\n") + error.text, kSaveTitle,
                    error.number);
    return 0;
}

CVrkFol* SekkeiMainController::CurFol()
{
    if (CurNodeType != TvwKey::Fol || CurLevel < 1)
        return nullptr;
    QList<CVrkFol>* level = &sekkei.fol;
    CVrkFol* folder = nullptr;
    for (int i = 0; i < CurLevel; ++i) {
        const int index = CurFolIdx.value(i) - 1;
        if (index < 0 || index >= level->size())
            return nullptr;
        folder = &(*level)[index];
        level = &folder->fol;
    }
    return folder;
}

CVrkTanka* SekkeiMainController::CurTanka()
{
    if (CurNodeType != TvwKey::Tanka || CurLevel < 2)
        return nullptr;
    QList<CVrkFol>* level = &sekkei.fol;
    CVrkFol* folder = nullptr;
    for (int i = 0; i < CurLevel - 1; ++i) {
        const int index = CurFolIdx.value(i) - 1;
        if (index < 0 || index >= level->size())
            return nullptr;
        folder = &(*level)[index];
        level = &folder->fol;
    }
    const int index = CurFolIdx.value(CurLevel - 1) - 1;
    if (!folder || index < 0 || index >= folder->tanka.size())
        return nullptr;
    return &folder->tanka[index];
}

void SekkeiMainController::switchSide(int side)
{
    if (sekkei.Sekkeikubun == 0 && side == 1) {
        // The rows the copy replaces are freed once the window has shown the
        // side: in a large document that is a good part of the switch.
        auto replaced = std::make_shared<QList<QList<CVrkTankaGyo>>>();
        sekkei.CopyGentoHen(replaced.get());
        if (!replaced->isEmpty() && QCoreApplication::instance())
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [replaced] {}, Qt::QueuedConnection);
    }
    sekkei.Sekkeikubun = side;
}

void SekkeiMainController::setCurrentTankaFolders() const
{
    VrkDec::gCorvanFol = sekkei.Title.corvanfol;
    VrkDec::gSekotanFol = sekkei.Title.sekotanfol;
    VrkDec::gKisotanFol = sekkei.Title.kisotanfol;
}
