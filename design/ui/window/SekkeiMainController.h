#pragma once

#include "design/core/CVrkSekkei.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class SekkeiPriceWatch;
class SekkeiRecalcJournal;

// The design-document window's state and its save, apart from any widget:
// the document and its job, what the window returns, whether there is
// something to save and whether the unit-price numbers are current, the
// selected node and the unit-price setting method.
class SekkeiMainController
{
public:
    CVrkSekkei sekkei;
    QString KojiFol;
    QString KojiHozonmei;

    // 6 once a save ran while the window was open, else 7.
    int RetStatus = 7;
    bool flgDataChanged = false;
    bool flgGouDone = true;
    // 0 工事内優先, 1 外部再取り込み.
    qint32 TankaSetteihouhou = 0;

    // The selected node: its kind (0 none), index path and depth.
    int CurNodeType = 0;
    QList<int> CurFolIdx;
    int CurLevel = 0;

    // Step 1 of the save: the window stores its sheet panel into the
    // selected sheet; false when a box holds a figure it refuses (the
    // refusal shown), and the save stores nothing. Unset, nothing is stored.
    std::function<bool()> storePanel;
    // The numbering dialog: true when it ended with status 6. Unset while
    // that dialog does not exist; the save then does not offer numbering.
    std::function<bool()> numbering;
    // Compacts the job database: 0, or an error number with its text.
    // Unset, VrkDBIO::CompactDB; tests put a failing one in.
    std::function<int(QString& description)> compactJob;

    // Reads the title, the document (a new skeleton when the job has none),
    // the recalculation import mode and the overhead of the job. False, with
    // the message shown, when the window must not open.
    [[nodiscard]] bool Load(const QString& kojiFol, const QString& kojiHozonmei);

    // The save sequence: 0, or the code of the step that failed (its message
    // shown). Title, overhead and document are written in one transaction:
    // up to its commit a failure leaves the job as it was. Where the
    // recalculation changes a figure the window showed, the user is asked
    // first; いいえ gives Declined, with nothing stored and the document as
    // it was shown. A failed recalculation leaves it so too.
    static constexpr int Declined = -3;
    [[nodiscard]] int SaveSekkeisyo();

    // What a command prices again: the whole side, or the sheet shown (and
    // the job prices it uses).
    enum class Priced { Side, ShownSheet };
    // Before a command that prices anything of the side again: the side is
    // recalculated from the job's prices once, and where that changes a
    // figure the file held that its rows no longer give, the user is asked
    // first (title: the command's). False on いいえ, with the document as it
    // was: the command does nothing. A side found sound, or taken as
    // recalculated, is not recalculated again for the next command, since
    // every command prices at once what it changes. A side that cannot be
    // recalculated is left as it was and the command refused with the
    // failure's message (false). A command of the sheet shown checks that
    // sheet alone, and the sheets that use a job price its check brings up
    // to date, whatever else of the side cannot be priced; it goes on where
    // the sheet itself cannot be priced, for its own calculation to say why.
    // repriced tells whether it priced any figure shown otherwise.
    [[nodiscard]] bool checkSide(int side, const QString& title, bool* repriced = nullptr,
                                 Priced priced = Priced::Side);
    // After a command on sheet of the watched side: the sheet is priced again
    // (houhou as the command asks), and with it every sheet that uses a job
    // price the command or that pricing rewrote, directly or through other
    // job prices, and the folder sums and 直工計 above them, once. 0; the
    // status of the sheet's own failure, its message not yet shown, with the
    // sheet and the job's prices as they were; or -2 after the failure's
    // message, the side priced as far as the calculation came.
    [[nodiscard]] int repriceSheet(const SekkeiPriceWatch& prices, int houhou, CVrkTanka& sheet);
    // Before the other sheets that use a job price a command of one sheet
    // (priced) rewrote are priced again: those whose stored figures their
    // rows no longer gave at the prices they were shown at are named, as
    // checkSide names them. False on いいえ, the side's prices given back as
    // the command found them, for the caller to give back the rest of what
    // the command did.
    [[nodiscard]] bool checkUsers(const SekkeiPriceWatch& prices, const CVrkTanka* priced,
                                  const QString& title);
    // After a command that made, re-made or priced a sheet (priced, or
    // null): every other sheet of the watched side that uses a job price the
    // command rewrote is priced again, with the folder sums and 直工計 above
    // them, once. False after the failure's message, the side priced as far
    // as the calculation came.
    [[nodiscard]] bool repriceUsers(const SekkeiPriceWatch& prices, const CVrkTanka* priced);
    // The side was recalculated by the user's own command (工事全体の再計算):
    // what it shows is what its rows give.
    void sideRecalculated(int side) { checked_[side == 1 ? 1 : 0] = true; }
    [[nodiscard]] bool sideChecked(int side) const { return checked_[side == 1 ? 1 : 0]; }

    // The selected sheet, folder (nullptr when the selection is not one).
    [[nodiscard]] CVrkTanka* CurTanka();
    [[nodiscard]] CVrkFol* CurFol();

    // Switches the side the document shows; from 当初 to 変更 the sheets not
    // yet changed on 変更 first receive their 当初 side.
    void switchSide(int side);

    // The folders the unit-price routines of the program work in become the
    // job's.
    void setCurrentTankaFolders() const;

private:
    [[nodiscard]] int writeJob();
    // checkSide of a command of the sheet shown: that sheet, and every sheet
    // that uses a job price its check brings up to date.
    [[nodiscard]] bool checkShownSheet(int side, const QString& title, bool* repriced);
    // What a check priced, asked about under title before it is taken;
    // declined, it is given back.
    [[nodiscard]] bool takeCheck(SekkeiRecalcJournal& journal, const QString& title,
                                 bool* repriced);
    // A price command's pricing of the side failed: the message, and the
    // next command finds out afresh what the side shows.
    void sideFailed(int side);

    // Whether each side shows what its rows give (checkSide).
    bool checked_[2] = {false, false};
    // The sheets checkUsers found using what a command rewrote, for the
    // pricing that follows it.
    std::optional<QSet<const CVrkTanka*>> users_[2];
};
