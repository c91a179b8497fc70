/*
 * Lists a document's labels as rows of text for editing by hand and puts the edited labels back.
 * Fill builds the lists, Sort and FindDuplicate work on the rows alone, and WriteBack finds each
 * target through the row's Locator, so sorting in between does no harm. Locators are positions in
 * the document as it was at Fill; its folders, sheets and prices must keep their places until
 * WriteBack.
 */
#include "design/core/SekkeiGouManual.h"

#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiGou.h"

#include <QSet>

#include <algorithm>

namespace {

// Sub-folders come before the folder's own sheets, the same order as sekkeigou::SheetsHasseijun.
// The counter is passed by reference so that it runs on across folders.
void fillSheets(const CVrkFol& folder, const QString& path, int level, int& running,
                QList<SekkeiGouManual::Row>& rows)
{
    for (qsizetype i = 0; i < folder.fol.size(); ++i)
        fillSheets(folder.fol[i], path + QString::number(i + 1) + u'/', level + 1, running, rows);
    for (qsizetype i = 0; i < folder.tanka.size(); ++i) {
        const CVrkTanka& sheet = folder.tanka[i];
        SekkeiGouManual::Row row;
        row[SekkeiGouManual::Name] = sheet.meisyo;
        row[SekkeiGouManual::Kikaku] = sheet.Kikaku;
        row[SekkeiGouManual::Gou] = sheet.gou;
        row[SekkeiGouManual::GouHyomei] = sheet.gouHyomei;
        row[SekkeiGouManual::Hasseijun] = QString::number(++running);
        // A sheet counts one level deeper than its folder: sheets in a top folder get 2.
        row[SekkeiGouManual::Level] = QString::number(level + 1);
        row[SekkeiGouManual::Locator] = path + QString::number(i + 1);
        rows.append(row);
    }
}

qint64 number(const QString& text)
{
    // Empty or non-numeric text yields 0, so such cells sort before positive numbers.
    return text.toLongLong();
}

QList<CVrkSekouTan>& sekouOf(CVrkSekkei& doc, int side)
{
    return side == 1 ? doc.SekouTanHen : doc.SekouTanGen;
}

} // namespace

void SekkeiGouManual::Fill(const CVrkSekkei& document, const QString& kyotukubun)
{
    for (QList<Row>& rows : lists_)
        rows.clear();
    for (int side = 0; side < 2; ++side) {
        // With sekkeitaisyo at 0 there is no second side, and lists 1 and 3 stay empty.
        if (side == 1 && document.sekkeitaisyo == 0)
            break;
        const QList<CVrkSekouTan>& prices = side == 1 ? document.SekouTanHen : document.SekouTanGen;
        for (qsizetype i = 0; i < prices.size(); ++i) {
            const CVrkSekouTan& price = prices[i];
            // Prices not in use get no row, so WriteBack leaves their labels untouched.
            if (price.KaisojunToshiNo == 0)
                continue;
            Row row;
            row[Code] = price.Sekou.CODE;
            row[Name] = price.Sekou.Name;
            row[Kikaku] = price.Sekou.kikaku;
            row[Gou] = price.gou;
            row[GouHyomei] = price.gouHyomei;
            row[Hasseijun] = QString::number(price.HasseijunToshiNo);
            row[Kaisojun] = QString::number(price.KaisojunToshiNo);
            row[Level] = QString::number(price.KaisoLevel);
            row[Locator] = QString::number(i + 1);
            // Common prices go two lists further on: side 1 gives list 3 for a common price and
            // list 1 for another.
            lists_[size_t(sekkeigou::IsKyotu(price, kyotukubun) ? 2 + side : side)].append(row);
        }
    }
    int running = 0;
    for (qsizetype i = 0; i < document.fol.size(); ++i)
        fillSheets(document.fol[i], QString::number(i + 1) + u'/', 1, running, lists_[kSheets]);
}

void SekkeiGouManual::Sort(int jun)
{
    for (QList<Row>& rows : lists_) {
        std::stable_sort(rows.begin(), rows.end(), [jun](const Row& a, const Row& b) {
            if (jun == 0)
                return number(a[Hasseijun]) < number(b[Hasseijun]);
            // Kaisojun counts within a level, so Level must be compared first: level 1 number 9
            // comes before level 2 number 1. Sheets have an empty Kaisojun, which ties at 0 and
            // leaves the decision to Hasseijun.
            for (const Column c : {Level, Kaisojun, Hasseijun}) {
                const qint64 x = number(a[c]);
                const qint64 y = number(b[c]);
                if (x != y)
                    return x < y;
            }
            return false;
        });
    }
}

std::optional<SekkeiGouManual::Hit> SekkeiGouManual::FindDuplicate() const
{
    for (int l = 0; l < kLists; ++l) {
        const QList<Row>& rows = lists_[size_t(l)];
        // A new set for each list: the same label may appear in two different lists.
        QSet<QString> seen;
        seen.reserve(rows.size());
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const QString label = rows[r][Gou] + rows[r][GouHyomei];
            if (label.isEmpty())
                continue;
            if (seen.contains(label))
                return Hit{l, int(r)};
            seen.insert(label);
        }
    }
    return std::nullopt;
}

void SekkeiGouManual::WriteBack(CVrkSekkei& document) const
{
    for (int l = 0; l < kSheets; ++l) {
        // Lists 0 and 2 belong to side 0, lists 1 and 3 to side 1, matching the placement in Fill.
        QList<CVrkSekouTan>& prices = sekouOf(document, l % 2);
        for (const Row& row : lists_[size_t(l)]) {
            bool ok = false;
            const qsizetype at = row[Locator].toLongLong(&ok);
            if (!ok || at < 1 || at > prices.size())
                continue;
            prices[at - 1].gou = row[Gou];
            prices[at - 1].gouHyomei = row[GouHyomei];
        }
    }
    for (const Row& row : lists_[kSheets]) {
        // "1/2/3" splits into folder indexes 1 and 2 and sheet 3. With fewer than two parts no
        // folder is named.
        const QStringList parts = row[Locator].split(u'/');
        if (parts.size() < 2)
            continue;
        QList<CVrkFol>* folders = &document.fol;
        CVrkFol* folder = nullptr;
        bool found = true;
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            // A part that is not a number reads as 0 and fails the range test below.
            const qsizetype at = parts[i].toLongLong();
            if (at < 1 || at > folders->size()) {
                found = false;
                break;
            }
            folder = &(*folders)[at - 1];
            folders = &folder->fol;
        }
        const qsizetype sheet = parts.last().toLongLong();
        if (!found || !folder || sheet < 1 || sheet > folder->tanka.size())
            continue;
        folder->tanka[sheet - 1].gou = row[Gou];
        folder->tanka[sheet - 1].gouHyomei = row[GouHyomei];
    }
}
