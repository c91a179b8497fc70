/*
 * Finds the next text hit from a starting point by giving each sheet a sortable five-part key and
 * walking the tree in key order. find builds a Walk for one call: setBounds turns the selected
 * node into the lowest and highest key under it, run passes over the sheets outside that bound,
 * and sheet and rows compare the texts. In the selected sheet the starting field and row narrow
 * the test further, so a call that starts from the last hit moves on from it. The first hit ends
 * the walk, and it does not wrap round at the end of the document.
 */
#include "design/core/SekkeiSearch.h"

#include "job/core/CVrkSearchString.h"
#include "platform/text/TextCompare.h"

#include <array>
#include <climits>

namespace sekkeisearch {

namespace {

// A sheet's place in the forward order: top folder, 工種, 0 for a 種別's
// sheets and 1 for the 工種's own, 種別 (0 for the 工種's own), sheet.
using Key = std::array<int, 5>;

// Places past the prefix take rest, so INT_MIN gives the lowest key under a node and INT_MAX the
// highest. For {2, 3} each sheet key of that 工種 falls between the two, since std::array compares
// from its first element on.
Key keyOf(const QList<int>& prefix, int rest)
{
    Key key;
    key.fill(rest);
    for (qsizetype i = 0; i < prefix.size() && i < qsizetype(key.size()); ++i)
        key[size_t(i)] = prefix[i];
    return key;
}

// Refers to the text without copying it, so a Field must not outlive the sheet or row it was made
// from.
struct Field
{
    int flag;
    const QString& text;
    int pos; // header position, or grid column for a row
};

class Walk
{
public:
    Walk(const CVrkSearchString& query, int side, const Start& start)
        : query_(query), side_(side), forward_(query.houkou != -1),
          needle_(text::foldForCompare(query.SearchString)), pos_(start.searchPos),
          activeRow_(start.activeRow)
    {
        setBounds(start);
    }

    std::optional<Hit> run(const CVrkSekkei& doc);

private:
    void setBounds(const Start& start);
    std::optional<Hit> sheet(const CVrkTanka& tanka, const Key& key, const QList<int>& path,
                             int depth) const;
    std::optional<Hit> rows(const QList<CVrkTankaGyo>& gyo, int from, int step) const;
    [[nodiscard]] bool matches(const QString& field) const
    {
        // An empty field is never a hit. The field is folded as the needle was in the constructor;
        // with only one of them folded, case would count.
        return !field.isEmpty() && text::foldForCompare(field).contains(needle_);
    }
    [[nodiscard]] bool inRange(const Key& key) const
    {
        // The bound itself is in range, as the selected sheet can hold more hits beyond the
        // starting field.
        return forward_ ? key >= lower_ : key <= upper_;
    }

    const CVrkSearchString& query_;
    int side_;
    bool forward_;
    QString needle_;
    int pos_;
    int activeRow_;
    Key lower_{};
    Key upper_{};
    bool hasSelected_ = false;
    Key selected_{};
};

void Walk::setBounds(const Start& start)
{
    QList<int> prefix;
    const QList<int>& p = start.path;
    // The smaller of the two keeps the indexing of p below within the path.
    const int depth = std::min(start.depth, int(p.size()));
    if (start.kind == 2 && depth == 4) {
        // Path {2, 3, 1, 4} becomes {2, 3, 0, 1, 4}, while {2, 3, 4}, a sheet of the 工種 itself,
        // becomes {2, 3, 1, 0, 4} and so sorts after it.
        prefix = {p[0], p[1], 0, p[2], p[3]};
        hasSelected_ = true;
    } else if (start.kind == 2 && depth == 3) {
        prefix = {p[0], p[1], 1, 0, p[2]};
        hasSelected_ = true;
    } else if (start.kind == 2 && depth == 2) {
        // A sheet directly in a top folder is never searched; the walk
        // starts at its folder.
        prefix = {p[0]};
    } else if (start.kind == 1 && depth >= 3) {
        // The 0 has to be put in here: a plain copy of the path would set the 種別 index in the
        // place that tells 種別 sheets from the 工種's own.
        prefix = {p[0], p[1], 0, p[2]};
    } else if (start.kind == 1 && depth >= 1) {
        prefix = p.mid(0, depth);
    }
    // With an empty prefix the bounds take in the whole document. With a selected sheet all five
    // places are set, so both bounds equal its key.
    lower_ = keyOf(prefix, INT_MIN);
    upper_ = keyOf(prefix, INT_MAX);
    if (hasSelected_)
        selected_ = lower_;
}

std::optional<Hit> Walk::rows(const QList<CVrkTankaGyo>& gyo, int from, int step) const
{
    // from may lie one outside the list (the row after the last, or 0 before the first, or an
    // empty list); the condition then ends the loop at once.
    for (int r = from; r >= 1 && r <= gyo.size(); r += step) {
        const CVrkTankaGyo& row = gyo[r - 1];
        for (const Field& f :
             {Field{query_.flgK_Meisyo, row.meisyo, 4}, Field{query_.flgK_Kikaku, row.Kikaku, 5},
              Field{query_.flgK_Tekiyo, row.Tekiyo, 10}}) {
            // A row gives at most one hit, its first matching field in either direction, because
            // the next step starts from the neighbouring row.
            if (f.flag != 0 && matches(f.text))
                return Hit{{}, 0, 4, r, f.pos};
        }
    }
    return std::nullopt;
}

std::optional<Hit> Walk::sheet(const CVrkTanka& tanka, const Key& key, const QList<int>& path,
                               int depth) const
{
    const bool selected = hasSelected_ && key == selected_;
    const QList<CVrkTankaGyo>& gyo = side_ == 1 ? tanka.Hen.gyo : tanka.Gen.gyo;
    const std::array<Field, 3> header = {Field{query_.flgK_Meisyo, tanka.meisyo, 1},
                                         Field{query_.flgK_Kikaku, tanka.Kikaku, 2},
                                         Field{query_.flgK_Tekiyo, tanka.Tekiyo, 3}};
    std::optional<Hit> hit;
    if (forward_) {
        if (query_.flgT_Header != 0) {
            for (const Field& f : header) {
                // Starting at 規格 (2), only 摘要 (3) is still ahead; starting in the grid (4), no
                // header field is.
                if (f.flag != 0 && (!selected || pos_ < f.pos) && matches(f.text)) {
                    hit = Hit{{}, 0, f.pos, 0, 0};
                    break;
                }
            }
        }
        // The grid's active row was the last hit or holds the focus, so the search goes on below
        // it; from a header field it takes the rows from the first.
        if (!hit && query_.flgT_Meisai != 0)
            hit = rows(gyo, selected && pos_ == 4 ? activeRow_ + 1 : 1, 1);
    } else {
        // Backward the rows come before the header. From a header field of the selected sheet they
        // are already behind the walk and are left out.
        if (query_.flgT_Meisai != 0 && (!selected || pos_ == 0 || pos_ == 4))
            hit = rows(gyo, selected && pos_ == 4 ? activeRow_ - 1 : int(gyo.size()), -1);
        if (!hit && query_.flgT_Header != 0) {
            // 摘要 lies after every position but the row grid, 規格 after
            // 名称, and 名称 after everything but itself.
            const bool allowed[] = {!selected || pos_ != 1,
                                    !selected || pos_ == 0 || pos_ == 3 || pos_ == 4,
                                    !selected || pos_ == 0 || pos_ == 4};
            // Starting at 規格, only allowed[0] is true, so 名称 is the one field left to test.
            for (int i = 2; i >= 0; --i) {
                const Field& f = header[size_t(i)];
                if (f.flag != 0 && allowed[i] && matches(f.text)) {
                    hit = Hit{{}, 0, f.pos, 0, 0};
                    break;
                }
            }
        }
    }
    if (hit) {
        hit->path = path;
        hit->depth = depth;
    }
    return hit;
}

std::optional<Hit> Walk::run(const CVrkSekkei& doc)
{
    const int step = forward_ ? 1 : -1;
    const auto first = [&](qsizetype n) {
        return forward_ ? 0 : int(n) - 1;
    };
    const auto within = [](int i, qsizetype n) {
        return i >= 0 && i < n;
    };
    // Whole folders outside the range are passed over without visiting
    // their sheets.
    const auto folderOut = [&](const Key& from, const Key& to) {
        // A folder is out only when its far end lies before the start, so the folder holding the
        // start is still entered.
        return forward_ ? to < lower_ : from > upper_;
    };

    for (int i = first(doc.fol.size()); within(i, doc.fol.size()); i += step) {
        const CVrkFol& top = doc.fol[i];
        if (folderOut(keyOf({i + 1}, INT_MIN), keyOf({i + 1}, INT_MAX)))
            continue;
        for (int j = first(top.fol.size()); within(j, top.fol.size()); j += step) {
            const CVrkFol& kosyu = top.fol[j];
            if (folderOut(keyOf({i + 1, j + 1}, INT_MIN), keyOf({i + 1, j + 1}, INT_MAX)))
                continue;
            const auto syubetu = [&]() -> std::optional<Hit> {
                for (int k = first(kosyu.fol.size()); within(k, kosyu.fol.size()); k += step) {
                    const CVrkFol& f3 = kosyu.fol[k];
                    for (int s = first(f3.tanka.size()); within(s, f3.tanka.size()); s += step) {
                        // The key has the extra 0 that sorts this sheet ahead of the 工種's own; the
                        // path handed to the caller leaves it out.
                        const Key key = {i + 1, j + 1, 0, k + 1, s + 1};
                        if (!inRange(key))
                            continue;
                        if (auto hit = sheet(f3.tanka[s], key, {i + 1, j + 1, k + 1, s + 1}, 4))
                            return hit;
                    }
                }
                return std::nullopt;
            };
            const auto own = [&]() -> std::optional<Hit> {
                for (int s = first(kosyu.tanka.size()); within(s, kosyu.tanka.size()); s += step) {
                    const Key key = {i + 1, j + 1, 1, 0, s + 1};
                    if (!inRange(key))
                        continue;
                    if (auto hit = sheet(kosyu.tanka[s], key, {i + 1, j + 1, s + 1}, 3))
                        return hit;
                }
                return std::nullopt;
            };
            // The order of these two calls has to agree with the third place of the key, 0 before
            // 1 forward and the reverse backward; otherwise the bounds would cut off the wrong
            // sheets.
            if (auto hit = forward_ ? syubetu() : own())
                return hit;
            if (auto hit = forward_ ? own() : syubetu())
                return hit;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<Hit> find(const CVrkSekkei& doc, int side, const CVrkSearchString& query,
                        const Start& start)
{
    // An empty text is contained in every string, so each non-empty field would count as a hit.
    if (query.SearchString.isEmpty())
        return std::nullopt;
    Walk walk(query, side, start);
    return walk.run(doc);
}

} // namespace sekkeisearch
