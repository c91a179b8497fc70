/*
 * Loads a job for printing, checks its stored figures, builds the copy that gets printed and finds
 * the folders, sheets and price entries that keys point to. LoadPrintData must come first, because
 * BuildPrintSekkei takes its summary amounts from the overhead record read there. The print copy
 * is a document of its own, and blank figures are emptied in it while the source stays as it was.
 * The key functions return pointers into the document's own lists, so a result holds only while
 * the document lives and those lists are unchanged.
 */
#include "designprint/core/VrkPrtSub.h"

#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiNumber.h"
#include "design/core/SekkeiSheetFields.h"
#include "design/core/VrkSekkeiCom.h"
#include "job/core/VrkIniFileIO.h"
#include "overhead/core/CVrkKeihiRec.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/TypedFigure.h"
#include "platform/vb/VbNumber.h"

#include <QList>

namespace VrkPrtSub {
namespace {

using Amount = vb::Currency CVrkKeihiRec::*;

// amount points to a member of the overhead record, so one call reads the same figure from the Gen
// and the Hen side. Kubun 5 marks the line as a summary, which the summary sheet prints without
// unit or quantity.
CVrkFol summaryLine(const CVrkSekkei& source, const QString& title, qint32 level, Amount amount)
{
    CVrkFol line;
    line.Kubun = 5;
    line.Title = title;
    line.Level = level;
    line.kingakuGen = (source.Keihi.Gen().*amount).toString();
    line.kingakuHen = (source.Keihi.Hen().*amount).toString();
    return line;
}

// When several top folders share a kubun, the last one wins. Null means there is none, and
// BuildPrintSekkei then leaves that section out.
const CVrkFol* lastTopFolder(const CVrkSekkei& source, qint32 kubun)
{
    const CVrkFol* last = nullptr;
    for (const CVrkFol& f : source.fol) {
        if (f.Kubun == kubun)
            last = &f;
    }
    return last;
}

// Reuses the first sub-folder with this title and otherwise appends one of Kubun 2. The reference
// points into parent.fol, so it must not be used after another append to that list.
CVrkFol& subFolderTitled(CVrkFol& parent, const QString& title, qint32 level)
{
    for (CVrkFol& f : parent.fol) {
        if (f.Title == title)
            return f;
    }
    CVrkFol added;
    added.Kubun = 2;
    added.Title = title;
    added.Level = level;
    parent.fol.append(added);
    return parent.fol.last();
}

// Appends one row with quantity 1 and the rate as its unit price. The amounts of the row and of
// the side are not filled in here.
void fillImageSide(CVrkTankaS& side, vb::Currency rate)
{
    side.Suryo = QStringLiteral("1");
    side.Ksuryo = QStringLiteral("1");
    CVrkTankaGyo row;
    row.gyotype = 4;
    row.Suryo = QStringLiteral("1");
    row.tanka = rate.toString();
    side.gyo.append(row);
}

// The reason the stored figure cannot be read, naming it as what; empty
// for one that can, an empty one and a blank of any kind among them.
QString figureFault(const QString& stored, const QString& what)
{
    // The cheap check comes first; the wording of the refusal is worked out just for a figure that
    // fails.
    if (sekkeinum::storedFigureError(stored) == vb::Error::None)
        return QString();
    return vb::TypedFigure::read(stored).refusal(what);
}

// Returns the first fault found: Gen before Hen, and within a side the sheet's own four figures
// before its rows.
QString sheetFault(const CVrkTanka& sheet)
{
    const QString place = sekkeinum::sheetPlace(sheet.meisyo);
    for (int side = 0; side < 2; ++side) {
        const CVrkTankaS& s = side == 1 ? sheet.Hen : sheet.Gen;
        const QString sideName = side == 1 ? QStringLiteral("の変更") : QStringLiteral("の当初");
        const std::pair<const QString*, const char16_t*> fields[] = {{&s.Suryo, u"数量"},
                                                                     {&s.Ksuryo, u"基準数量"},
                                                                     {&s.tanka, u"単価"},
                                                                     {&s.kingaku, u"金額"}};
        for (const auto& [stored, name] : fields) {
            const QString fault = figureFault(*stored, place + sideName + QString::fromUtf16(name));
            if (!fault.isEmpty())
                return fault;
        }
        for (qsizetype i = 0; i < s.gyo.size(); ++i) {
            const CVrkTankaGyo& row = s.gyo[i];
            // Text in the figure fields of a comment row is no fault. The row still counts in the
            // reported position, so a fault in the row after it is named by its real place in the
            // list.
            if (sheetfields::isCommentRow(row))
                continue;
            const QString rowAt =
                sekkeinum::rowPlace(place, i + 1, row.Code, row.meisyo) + sideName;
            const std::pair<const QString*, const char16_t*> rowFields[] = {
                {&row.Suryo, u"数量"}, {&row.tanka, u"単価"}, {&row.kingaku, u"金額"}};
            for (const auto& [stored, name] : rowFields) {
                const QString fault = figureFault(*stored, rowAt + QString::fromUtf16(name));
                if (!fault.isEmpty())
                    return fault;
            }
        }
    }
    return QString();
}

// Depth first, with a folder's own sheets before its sub-folders; the first fault ends the search.
QString folderFault(const CVrkFol& folder)
{
    for (const CVrkTanka& sheet : folder.tanka) {
        if (QString fault = sheetFault(sheet); !fault.isEmpty())
            return fault;
    }
    for (const CVrkFol& sub : folder.fol) {
        if (QString fault = folderFault(sub); !fault.isEmpty())
            return fault;
    }
    return QString();
}

// A blank of any kind is an empty figure: printed as it stood, a tab or a
// full-width blank went on paper where nothing stands.
bool isBlank(const QString& figure)
{
    // An empty text does not count as blank, as there is nothing to clear. Without this test,
    // sheets with empty figures would be detached from the source for no gain.
    return !figure.isEmpty() && vb::IsBlankFigure(figure);
}

// Looks at the same figures that emptyBlanks clears, comment rows included. A figure added to one
// must be added to the other, or its blanks would stay in the copy.
bool sheetHasBlank(const CVrkTanka& sheet)
{
    for (const CVrkTankaS* s : {&sheet.Gen, &sheet.Hen}) {
        for (const QString* figure : {&s->Suryo, &s->Ksuryo, &s->tanka, &s->kingaku}) {
            if (isBlank(*figure))
                return true;
        }
        for (const CVrkTankaGyo& row : s->gyo) {
            if (isBlank(row.Suryo) || isBlank(row.tanka) || isBlank(row.kingaku))
                return true;
        }
    }
    return false;
}

bool folderHasBlank(const CVrkFol& folder)
{
    for (const CVrkTanka& sheet : folder.tanka) {
        if (sheetHasBlank(sheet))
            return true;
    }
    for (const CVrkFol& sub : folder.fol) {
        if (folderHasBlank(sub))
            return true;
    }
    return false;
}

void emptyBlank(QString& figure)
{
    if (isBlank(figure))
        figure.clear();
}

// Empties the blanks of the folder's sheets; the lists the copy shares with
// its source are detached only where a blank stands.
void emptyBlanks(CVrkFol& folder)
{
    for (qsizetype i = 0; i < folder.tanka.size(); ++i) {
        // as_const picks the reading operator[]; the plain one would detach the list just by
        // looking at an element.
        if (!sheetHasBlank(std::as_const(folder.tanka)[i]))
            continue;
        // From here on the access is a writing one, so the list is detached from the source before
        // anything is cleared.
        CVrkTanka& sheet = folder.tanka[i];
        for (CVrkTankaS* s : {&sheet.Gen, &sheet.Hen}) {
            for (QString* figure : {&s->Suryo, &s->Ksuryo, &s->tanka, &s->kingaku})
                emptyBlank(*figure);
            for (CVrkTankaGyo& row : s->gyo) {
                for (QString* figure : {&row.Suryo, &row.tanka, &row.kingaku})
                    emptyBlank(*figure);
            }
        }
    }
    for (qsizetype i = 0; i < folder.fol.size(); ++i) {
        // Sub-folders without a blank are passed over, so their lists stay shared with the source.
        if (folderHasBlank(std::as_const(folder.fol)[i]))
            emptyBlanks(folder.fol[i]);
    }
}

// The whole number a piece of a key reads as.
qint64 keyNumber(QStringView piece)
{
    // A piece whose number CLng refuses counts as 0. The callers number entries from 1, so 0
    // matches no entry.
    return vb::CLng(vb::Val(piece)).valueOr(0);
}

} // namespace

QString keyIndexErrorText()
{
    return QStringLiteral("インデックスが有効範囲にありません。");
}

// Reads title, design document and overhead in that order and stops at the first failure,
// returning its status with a message. What was read before the failure stays in document, so
// after a non-zero status it may be partly filled.
int LoadPrintData(const QString& kojiFol, const QString& kojiHozonmei, CVrkSekkei& document,
                  QString& message)
{
    message.clear();
    CVrkKojiTitle& title = document.Title;
    title.KojiFol = kojiFol;
    title.KojiHozonmei = kojiHozonmei;
    title.ReadChkMode = 0;
    int status = title.ReadTitle();
    if (status != 0) {
        message = QStringLiteral("工事タイトルが読み込めません\n\n") + title.msg;
        return status;
    }

    document.setKojiFol(kojiFol);
    document.setKojiHozonmei(kojiHozonmei);
    status = document.ReadSekkei();
    if (status != 0) {
        message = QStringLiteral("設計書が読み込めません\n\n") + document.Func_errmsg();
        return status;
    }

    qint32 mode = document.RecalcGetMode;
    // The mode that came with the document stays unless the settings yield one.
    if (VrkIniFileIO::RecalcImportMode(3, mode))
        document.RecalcGetMode = mode;

    document.Keihi.KojiFol = kojiFol;
    document.Keihi.KojiHozonmei = kojiHozonmei;
    status = document.Keihi.ReadKeihi();
    if (status != 0)
        message = QStringLiteral(" 経費計算が読み込めません\n\n") + document.Keihi.msg;
    return status;
}

QString StoredFigureFault(const CVrkTanka& sheet)
{
    return sheetFault(sheet);
}

QString StoredFigureFault(const CVrkSekkei& document)
{
    for (const CVrkFol& folder : document.fol) {
        // Other kinds of top folder are not carried into the print copy, so a bad figure in them
        // does not matter here.
        if (folder.Kubun < 1 || folder.Kubun > 4)
            continue;
        if (QString fault = folderFault(folder); !fault.isEmpty())
            return fault;
    }
    return QString();
}

// Whatever copy held is dropped first, so source and copy must be different objects. The top level
// becomes the Kubun 1 folders, then the sections of Kubun 2, 3 and 4 with summary lines between
// and after them. With one folder of each kind that makes 4 folders and 6 summary lines. The six
// lines are added even when a section is absent.
int BuildPrintSekkei(int mode, int side, const CVrkSekkei& source, CVrkSekkei& copy)
{
    copy = CVrkSekkei();
    copy.sekkeitaisyo = source.sekkeitaisyo;
    copy.Sekkeikubun = source.Sekkeikubun;
    copy.setKojiFol(source.KojiFol());
    copy.setKojiHozonmei(source.KojiHozonmei());
    copy.RecalcGetMode = source.RecalcGetMode;
    copy.Title = source.Title;
    copy.Keihi = source.Keihi;
    copy.KisoTanGen = source.KisoTanGen;
    copy.SekouTanGen = source.SekouTanGen;
    copy.KisoTanHen = source.KisoTanHen;
    copy.SekouTanHen = source.SekouTanHen;

    // The returned reference points into copy.fol and is good until the next append there, so a
    // section must be finished before the summary line that follows it. Blanks are emptied after
    // copying, which leaves the source untouched.
    auto appendCopy = [&copy](const CVrkFol& folder) -> CVrkFol& {
        copy.fol.append(CVrkFol());
        VrkSekkeiCom::CopyFol(folder, copy.fol.last());
        emptyBlanks(copy.fol.last());
        return copy.fol.last();
    };

    for (const CVrkFol& f : source.fol) {
        if (f.Kubun == 1)
            appendCopy(f);
    }
    copy.fol.append(summaryLine(source, QStringLiteral("直接工事費"), 1, &CVrkKeihiRec::Cyokko));

    if (const CVrkFol* kyotu = lastTopFolder(source, 2)) {
        CVrkFol& folder = appendCopy(*kyotu);
        const vb::Currency genRate = source.Keihi.Gen().ImageRitu;
        const vb::Currency henRate = source.Keihi.Hen().ImageRitu;
        bool imageUp = false;
        // Mode 1 looks at the rate of the chosen side, other modes at both. With a Gen rate of 0
        // and a Hen rate of 1.5, mode 1 adds the sheet for side 1 but not for side 0, while
        // another mode adds it with a Gen rate of 0.
        if (mode == 1)
            imageUp = side == 0 ? !genRate.isZero() : side == 1 ? !henRate.isZero() : false;
        else
            imageUp = !genRate.isZero() || !henRate.isZero();
        if (imageUp) {
            // A folder already bearing the title is reused, so the added sheet joins its existing
            // contents. image lies in tumiage's own list, so adding it does not move tumiage.
            CVrkFol& tumiage = subFolderTitled(folder, QStringLiteral("共通仮設費(積上)"), 2);
            CVrkFol& image = subFolderTitled(tumiage, QStringLiteral("イメージアップ経費"), 3);
            CVrkTanka sheet;
            sheet.sakuseikubun = 3;
            sheet.meisyo = QStringLiteral("イメージアップ経費(率計上)");
            sheet.Tani = QStringLiteral("式");
            sheet.flgHenko = true;
            fillImageSide(sheet.Gen, genRate);
            fillImageSide(sheet.Hen, henRate);
            image.tanka.append(sheet);
        }
        // Appended after the image-up part, so that the rate-based amount closes the section as
        // its last sub-folder.
        folder.fol.append(
            summaryLine(source, QStringLiteral("共通仮設費"), 2, &CVrkKeihiRec::KyotuRitu));
    }
    copy.fol.append(summaryLine(source, QStringLiteral("純工事費"), 1, &CVrkKeihiRec::JunKojihi));

    if (const CVrkFol* genba = lastTopFolder(source, 3)) {
        CVrkFol& folder = appendCopy(*genba);
        folder.fol.append(
            summaryLine(source, QStringLiteral("現場管理費"), 2, &CVrkKeihiRec::GenbaRitu));
    }
    copy.fol.append(summaryLine(source, QStringLiteral("工事原価"), 1, &CVrkKeihiRec::KOJIGENKA));

    if (const CVrkFol* ippan = lastTopFolder(source, 4)) {
        CVrkFol& folder = appendCopy(*ippan);
        folder.fol.append(
            summaryLine(source, QStringLiteral("一般管理費"), 2, &CVrkKeihiRec::IppanRitu));
    }
    copy.fol.append(summaryLine(source, QStringLiteral("工事価格"), 1, &CVrkKeihiRec::kojikakaku));
    copy.fol.append(summaryLine(source, QStringLiteral("消費税等相当額"), 1, &CVrkKeihiRec::Zei));
    copy.fol.append(summaryLine(source, QStringLiteral("工事費計"), 1, &CVrkKeihiRec::KojihiKei));
    return 0;
}

// True when the total is zero although at least one of the five amounts below is not. A total
// other than zero, even a negative one, means nothing is pending. Side 1 reads Hen, other values
// Gen.
bool KeihiPending(const CVrkSekkei& document, int side)
{
    const CVrkKeihiRec& rec = side == 1 ? document.Keihi.Hen() : document.Keihi.Gen();
    if (!rec.KojihiKei.isZero())
        return false;
    for (const vb::Currency& handed :
         {rec.Cyokko, rec.KyotuTumi, rec.ImageTumi, rec.GenbaTumi, rec.IppanTumi}) {
        if (!handed.isZero())
            return true;
    }
    return false;
}

// The numbers before the slashes lead down the tree, counted from 1. The key 2/1/3_ gives 2 and 1,
// so the result is the first sub-folder of the second top folder, and position is 4, where the 3
// starts. A key without a slash, or with a first number below 1, gives -1. On failure folder is
// null and position is not written.
int FolderByKey(const CVrkSekkei& document, const QString& key, const CVrkFol*& folder,
                int* position)
{
    folder = nullptr;
    QList<qint64> numbers;
    qsizetype start = 0;
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (key.at(i) == u'/') {
            numbers.append(keyNumber(QStringView(key).mid(start, i - start)));
            start = i + 1;
        }
    }
    if (numbers.isEmpty() || numbers.first() <= 0)
        return -1;

    const QList<CVrkFol>* level = &document.fol;
    const CVrkFol* found = nullptr;
    for (const qint64 n : numbers) {
        // Catches a 0 further down the key as well as a number past the end; a folder without
        // sub-folders refuses every number.
        if (n < 1 || n > level->size())
            return KeyIndexError;
        found = &level->at(n - 1);
        level = &found->fol;
    }
    folder = found;
    if (position)
        *position = int(start);
    return 0;
}

// Takes over where FolderByKey stopped: in 2/1/3_ the piece from position 4 to the underscore is
// 3, the third sheet of that folder.
int SheetByKey(const CVrkSekkei& document, const QString& key, const CVrkTanka*& sheet)
{
    sheet = nullptr;
    const CVrkFol* folder = nullptr;
    int position = 0;
    const int status = FolderByKey(document, key, folder, &position);
    if (status != 0)
        return status;
    // The search starts behind the last slash, so an underscore in the folder part is not mistaken
    // for the end of the sheet number.
    const qsizetype underscore = key.indexOf(u'_', position);
    if (underscore < 0)
        return -1;
    const qint64 n = keyNumber(QStringView(key).mid(position, underscore - position));
    if (n <= 0)
        return -1;
    // A number past the end is reported apart from a key that names no sheet, which gives -1
    // above.
    if (n > folder->tanka.size())
        return KeyIndexError;
    sheet = &folder->tanka.at(n - 1);
    return 0;
}

// The key is a bare number counted from 1, without a folder path. A number past the end gives -1
// here, not KeyIndexError as in SheetByKey. Side 0 reads the Gen list, other values the Hen list.
int SekouTanByKey(int side, const CVrkSekkei& document, const QString& key,
                  const CVrkSekouTan*& sekou)
{
    sekou = nullptr;
    const QList<CVrkSekouTan>& list = side == 0 ? document.SekouTanGen : document.SekouTanHen;
    const qint64 n = keyNumber(key);
    if (n <= 0 || n > list.size())
        return -1;
    sekou = &list.at(n - 1);
    return 0;
}

// Follows the rules of SekouTanByKey on the KisoTan lists; kiso is null whenever the result is not
// 0.
int KisoTanByKey(int side, const CVrkSekkei& document, const QString& key, const CVrkKisoTan*& kiso)
{
    kiso = nullptr;
    const QList<CVrkKisoTan>& list = side == 0 ? document.KisoTanGen : document.KisoTanHen;
    const qint64 n = keyNumber(key);
    if (n <= 0 || n > list.size())
        return -1;
    kiso = &list.at(n - 1);
    return 0;
}

} // namespace VrkPrtSub
