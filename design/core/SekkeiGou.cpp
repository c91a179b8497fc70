/*
 * Works out numbered labels in memory and writes them into the document as a separate step.
 * AutoNumber labels the sheets first, then has each side's order fields set and numbers the chosen
 * sides from them; Apply later copies the stored labels over by position. Between the two calls
 * the run holds pointers into the folder tree and positions in the price lists, so neither may be
 * restructured meanwhile. Each label that is built passes through fit, which asks its length
 * question at most once in a successful run.
 */
#include "design/core/SekkeiGou.h"

#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiNumber.h"
#include "design/core/VrkSekkeiCom.h"
#include "platform/msg/MessageService.h"
#include "platform/text/ByteText.h"
#include "platform/vb/VbNumber.h"

#include <algorithm>

namespace sekkeigou {

namespace {

// Iterating the non-const folder list detaches shared storage first, so the collected addresses
// belong to this document and not to a copy that shares its data.
void collectHasseijun(CVrkFol& folder, QList<CVrkTanka*>& out)
{
    for (CVrkFol& sub : folder.fol)
        collectHasseijun(sub, out);
    for (CVrkTanka& sheet : folder.tanka)
        out.append(&sheet);
}

QList<CVrkSekouTan>& sekouOf(CVrkSekkei& doc, int side)
{
    return side == 1 ? doc.SekouTanHen : doc.SekouTanGen;
}

QString key10(qint64 value)
{
    // Zero padding makes text order equal number order for values that are not negative: 7 becomes
    // 0000000007 and sorts before 0000000012. Ten digits hold any positive qint32.
    return QStringLiteral("%1").arg(value, 10, 10, QLatin1Char('0'));
}

} // namespace

QString Label(const QString& head, int number, const QString& tail)
{
    // Three is a minimum width: 1000 is not cut but makes the label one character longer.
    return head + QStringLiteral("%1").arg(number, 3) + tail;
}

bool Is1Siki(const CVrkTanka& sheet)
{
    if (sheet.Tani != QStringLiteral("式"))
        return false;
    const QString& text = sheet.Gen.Suryo.isEmpty() ? sheet.Hen.Suryo : sheet.Gen.Suryo;
    // Currency holds the quantity exactly, so 1.5 is a tie and goes to 2. A
    // quantity beyond Currency's range is not 1 either.
    const vb::Result<vb::Currency> quantity = sekkeinum::cur(text);
    if (!quantity)
        return false;
    // Halves go to the even number, so 0.5 becomes 0 and fails, while quantities above 0.5 and
    // below 1.5 count as 1.
    const auto whole = vb::CLng(quantity.value());
    return whole && whole.value() == 1;
}

bool IsKyotu(const CVrkSekouTan& price, const QString& prefix)
{
    // A code shorter than the prefix is compared whole and so does not match.
    return price.Sekou.Kubun.left(prefix.size()) == prefix;
}

QList<CVrkTanka*> SheetsHasseijun(CVrkSekkei& document)
{
    QList<CVrkTanka*> out;
    for (CVrkFol& top : document.fol)
        collectHasseijun(top, out);
    return out;
}

QList<CVrkTanka*> SheetsKaisojun(CVrkSekkei& document)
{
    QList<CVrkTanka*> out;
    QList<CVrkFol*> level;
    for (CVrkFol& top : document.fol)
        level.append(&top);
    // Each pass emits one level's sheets and gathers the folders of the next level, so depth is
    // not limited to three.
    while (!level.isEmpty()) {
        QList<CVrkFol*> next;
        for (CVrkFol* folder : level) {
            for (CVrkTanka& sheet : folder->tanka)
                out.append(&sheet);
            for (CVrkFol& sub : folder->fol)
                next.append(&sub);
        }
        level = std::move(next);
    }
    return out;
}

bool AskLength()
{
    return MsgBox(QStringLiteral("番号名が長すぎます。") + QString::number(kLabelBytes) +
                      QStringLiteral("ﾊﾞｲﾄを超える部分を切り捨てます\r\n処理を継続しますか？"),
                  vbExclamation | vbYesNo) == vbYes;
}

GouRun::GouRun(CVrkSekkei& document, const CVrkGouParam& param, LengthQuestion ask)
    : doc_(document), param_(param), ask_(std::move(ask))
{
}

bool GouRun::fit(QString& label)
{
    // The limit counts bytes, not characters: ten double-byte characters already fill the 20.
    if (text::byteLength(label) <= kLabelBytes)
        return true;
    if (armed_) {
        if (!ask_())
            return false;
        armed_ = false;
    }
    // A cut through a double-byte character would leave half of it.
    label = text::leftBytesWhole(label, kLabelBytes);
    return true;
}

int GouRun::numberSheets()
{
    sheets_ = param_.Jun == 0 ? SheetsHasseijun(doc_) : SheetsKaisojun(doc_);
    sheetLabels_.clear();
    sheetLabels_.reserve(sheets_.size());
    // Two counters keep both series free of gaps: an ordinary sheet, a 1式 sheet and another
    // ordinary one get 1, 1 and 2.
    int counter = 0;
    int counter1Siki = 0;
    for (const CVrkTanka* sheet : std::as_const(sheets_)) {
        Entry entry;
        if (param_.flg1Siki == 1 && Is1Siki(*sheet)) {
            entry.gou = Label(param_.Top1Siki, ++counter1Siki, param_.Tail1Siki);
            entry.gouHyomei = param_.HyoName1Siki;
        } else {
            entry.gou = Label(param_.top, ++counter, param_.Tail);
            entry.gouHyomei = param_.HyoName;
        }
        if (!fit(entry.gou))
            return -1;
        sheetLabels_.append(entry);
    }
    return 0;
}

int GouRun::NumberSekouTan(int side)
{
    // Other values would index outside the two-element arrays; they count as success with nothing
    // done.
    if (side != 0 && side != 1)
        return 0;
    const QList<CVrkSekouTan>& prices = sekouOf(doc_, side);
    QList<QPair<QString, qsizetype>> keys;
    keys.reserve(prices.size());
    for (qsizetype i = 0; i < prices.size(); ++i) {
        const CVrkSekouTan& price = prices[i];
        const qint32 number = param_.Jun == 0 ? price.HasseijunToshiNo : price.KaisojunToshiNo;
        // Number 0 marks a price that is not in use. It gets no key, so its label stays empty and
        // no number is spent on it.
        if (number == 0)
            continue;
        QString key = param_.Jun == 0 ? key10(price.HasseijunToshiNo)
                                      : key10(price.KaisoLevel) + key10(price.KaisojunToshiNo);
        // The position makes each key unique, so equal numbers keep collection order although
        // std::sort is not stable. In 階層順, level 2, number 5 at index 3 gives the padded parts 2,
        // 5 and 4.
        keys.append({key + key10(i + 1), i});
    }
    std::sort(keys.begin(), keys.end());

    QList<Entry>& labels = sekou_[side];
    labels = QList<Entry>(prices.size());
    // Walks the sorted keys once and counts from 1 for its own group. With flgKyotu at 1 the
    // filter is off and the first call labels both kinds in one series.
    const auto numberList = [&](bool kyotu, const QString& head, const QString& tail,
                                const QString& hyomei) {
        int counter = 0;
        for (const auto& [key, i] : std::as_const(keys)) {
            if (param_.flgKyotu != 1 && IsKyotu(prices[i], param_.Kubun) != kyotu)
                continue;
            Entry entry{Label(head, ++counter, tail), hyomei};
            if (!fit(entry.gou))
                return false;
            labels[i] = entry;
        }
        return true;
    };
    if (!numberList(false, param_.TopSekou, param_.TailSekou, param_.HyoNameSekou))
        return -1;
    if (param_.flgKyotu != 1 &&
        !numberList(true, param_.TopKyotu, param_.TailKyotu, param_.HyoNameKyotu))
        return -1;
    // Set only after both passes, so Apply leaves alone a side whose numbering was refused
    // halfway.
    sideDone_[side] = true;
    return 0;
}

int GouRun::AutoNumber(const QString& caption)
{
    armed_ = true;
    sideDone_[0] = sideDone_[1] = false;
    if (const int status = numberSheets(); status != 0)
        return status;
    const bool chosen[2] = {param_.sekkeiGen == 1, param_.sekkeiHen == 1};
    for (int side = 0; side < 2; ++side) {
        // Runs for both sides, chosen or not, and has to come before NumberSekouTan, which reads
        // the order fields.
        const int status = doc_.SetToshiNo_SekouTan(side);
        if (status != 0) {
            VrkSekkeiCom::showCalcFailure(doc_, caption);
            return status;
        }
        if (chosen[side]) {
            if (const int numbered = NumberSekouTan(side); numbered != 0)
                return numbered;
        }
    }
    return 0;
}

void GouRun::Apply()
{
    for (qsizetype i = 0; i < sheets_.size() && i < sheetLabels_.size(); ++i) {
        sheets_[i]->gou = sheetLabels_[i].gou;
        sheets_[i]->gouHyomei = sheetLabels_[i].gouHyomei;
    }
    for (int side = 0; side < 2; ++side) {
        // A side that was not numbered keeps its existing labels.
        if (!sideDone_[side])
            continue;
        QList<CVrkSekouTan>& prices = sekouOf(doc_, side);
        const QList<Entry>& labels = sekou_[side];
        for (qsizetype i = 0; i < prices.size() && i < labels.size(); ++i) {
            prices[i].gou = labels[i].gou;
            // An unused price keeps its table name: only the label is cleared.
            if (!labels[i].gou.isEmpty())
                prices[i].gouHyomei = labels[i].gouHyomei;
        }
    }
}

} // namespace sekkeigou
