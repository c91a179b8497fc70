#include "design/core/VrkSekkeiCom2.h"

#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiNumber.h"
#include "design/core/SekkeiWalk.h"
#include "design/core/VrkSekkeiCom.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkKiteiDec.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/msg/MessageService.h"
#include "platform/text/TextCompare.h"
#include "pricelib/core/IF_VRK.h"
#include "pricelib/core/RowFormulaCore.h"

#include <algorithm>
#include <array>
#include <functional>

namespace VrkSekkeiCom2 {

namespace {

QString renamed(const QString& siki, const QString& oldCode, const QString& newCode)
{
    return renameRowFormulaCode(siki, oldCode, newCode);
}

QString toRowRef(const QString& siki, const QString& code, int rowNo)
{
    return rewriteRowFormulaCodeRefs(
        siki, code, [&](QChar ending) { return u'#' + QString::number(rowNo) + u'_' + ending; });
}

template <typename Rows, typename Rewrite> void rewriteRows(Rows& rows, Rewrite rewrite)
{
    for (auto& row : rows) {
        const QString siki = rewrite(row.siki);
        if (siki != row.siki)
            row.siki = siki;
    }
}

void fail(const QString& message, const QString& caption)
{
    MsgBox(message, vbCritical, caption);
}

int copyNewCode(const CVrkSekouTan& source, QList<CVrkSekouTan>& collection, const QString& rwari,
                qint32 rwariHyo, QString& copyCode, CodeMap& map, const QString& caption,
                int level);

// The copy code of a construction unit price under the surcharge: the one
// made before, or a copy made now. A code the collection lacks under the
// surcharge gives an empty copy code and 0: its rows stay as they are.
int copyFor(const QString& code, QList<CVrkSekouTan>& collection, const QString& rwari,
            qint32 rwariHyo, QString& copyCode, CodeMap& map, const QString& caption, int level)
{
    copyCode.clear();
    if (const int pair = FindCodePair(code, map); pair >= 0) {
        copyCode = map.at(pair).copyCode;
        return 0;
    }
    const int position = CVrkSekkei::CheckSekoutan_inCollection(collection, code, rwari, rwariHyo);
    if (position < 0)
        return 0;
    // A copy, not a reference: the collection grows while it is copied.
    const CVrkSekouTan original = collection.at(position - 1);
    if (const int result =
            copyNewCode(original, collection, rwari, rwariHyo, copyCode, map, caption, level);
        result != 0)
        return result;
    map.append({code, copyCode});
    return 0;
}

int copyNewCode(const CVrkSekouTan& source, QList<CVrkSekouTan>& collection, const QString& rwari,
                qint32 rwariHyo, QString& copyCode, CodeMap& map, const QString& caption, int level)
{
    // Unit prices that use each other would otherwise be copied without end.
    if (level > VrkDec::gKit.dep) {
        fail(QStringLiteral("施工単価の階層が深すぎます"), caption);
        return -1;
    }
    CVrkSekouTan copy;
    VrkSekkeiCom::CopySekouTan(source, copy);
    for (CGyo& row : copy.Sekou.gyo) {
        if (VrkSubFromVrk4::GetCodeKind(row.CODE) != 2)
            continue;
        QString nested;
        if (const int result =
                copyFor(row.CODE, collection, rwari, rwariHyo, nested, map, caption, level + 1);
            result != 0)
            return result;
        if (nested.isEmpty())
            continue;
        const QString old = row.CODE;
        row.CODE = nested;
        ReplaceSikiRefs(copy.Sekou, old, nested);
    }
    if (CVrkSekkei::CheckSekoutan_inCollection(collection, copy.Sekou.CODE, rwari, rwariHyo) < 0) {
        fail(QStringLiteral("施工単価を複写することができません(複写元の施工単価が見つかりません)"),
             caption);
        return -1;
    }
    const QString code = GetCopyCode(collection, copy.Sekou.CODE);
    if (code.isEmpty()) {
        fail(QStringLiteral("施工単価を複写することができません(通番が99を越えました)"), caption);
        return -1;
    }
    copy.Sekou.CODE = code;
    collection.append(copy);
    copyCode = code;
    return 0;
}

QString withoutTrailingBlanks(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == u' ')
        --n;
    return text.left(n);
}

// false when the user refused a difference.
bool checkFolder(const CVrkFol& folder, bool changedSide, ShijoTankaList& list,
                 const QString& caption)
{
    for (const CVrkTanka& sheet : folder.tanka) {
        if (sheet.ShijoTankaCode.isEmpty())
            continue;
        const QString code = withoutTrailingBlanks(sheet.ShijoTankaCode);
        const double price = sekkeinum::num(changedSide ? sheet.Hen.tanka : sheet.Gen.tanka);
        const auto known = std::find_if(list.cbegin(), list.cend(), [&](const ShijoTankaEntry& e) {
            return withoutTrailingBlanks(e.code) == code;
        });
        if (known == list.cend()) {
            list.append({sheet.ShijoTankaCode, VrkKiteiDec::FormatNum(price), price});
            continue;
        }
        if (known->value == price)
            continue;
        const QString question =
            QStringLiteral("同じ市場単価が指定されている一位単価で、単価が異なるものがあります。"
                           "\r\n\r\n市場単価コード ： ") +
            sheet.ShijoTankaCode + QStringLiteral("\r\n\r\n単価を ") + known->price +
            QStringLiteral(" とします。よろしいですか？");
        if (MsgBox(question, vbYesNo + vbExclamation + vbDefaultButton2, caption) != vbYes)
            return false;
        break;
    }
    for (const CVrkFol& sub : folder.fol) {
        if (!checkFolder(sub, changedSide, list, caption))
            return false;
    }
    return true;
}

} // namespace

void ReplaceSikiRefs(CVrkTankaS& tanka, const QString& oldCode, const QString& newCode)
{
    if (oldCode.isEmpty())
        return;
    rewriteRows(tanka.gyo, [&](const QString& siki) { return renamed(siki, oldCode, newCode); });
}

void ReplaceSikiRefs(CSekou& tanka, const QString& oldCode, const QString& newCode)
{
    IF_VRK::ReplaceSikiRefs(tanka, oldCode, newCode);
}

void SikiCodeRefToRowRef(CVrkTankaS& tanka, const QString& code, int rowNo)
{
    if (code.isEmpty())
        return;
    rewriteRows(tanka.gyo, [&](const QString& siki) { return toRowRef(siki, code, rowNo); });
}

void SikiCodeRefToRowRef(CSekou& tanka, const QString& code, int rowNo)
{
    if (code.isEmpty())
        return;
    rewriteRows(tanka.gyo, [&](const QString& siki) { return toRowRef(siki, code, rowNo); });
}

namespace {

// The document's settings a work copy of its unit-price side takes, as
// CopySekkeiTanka takes them.
void shareSettings(const CVrkSekkei& source, CVrkSekkei& target)
{
    target.Title.corvanfol = source.Title.corvanfol;
    target.Title.sekotanfol = source.Title.sekotanfol;
    target.Title.kisotanfol = source.Title.kisotanfol;
    target.sekkeitaisyo = source.sekkeitaisyo;
    target.Sekkeikubun = source.Sekkeikubun;
}

// The unit-price side of the document, with the collections shared until one
// of them is written.
void shareSekkeiTanka(const CVrkSekkei& source, CVrkSekkei& target)
{
    shareSettings(source, target);
    target.KisoTanGen = source.KisoTanGen;
    target.KisoTanHen = source.KisoTanHen;
    target.SekouTanGen = source.SekouTanGen;
    target.SekouTanHen = source.SekouTanHen;
}

// The document's collections lent to a work copy for the length of a copy
// that only adds to them: they move there and back, they are not copied. On
// failure, whatever was added goes again, so the document gets back exactly
// what it had; also on any way out.
class LentCollections
{
public:
    LentCollections(CVrkSekkei& document, CVrkSekkei& work) : document_(document), work_(work)
    {
        shareSettings(document, work);
        work.KisoTanGen = std::move(document.KisoTanGen);
        work.KisoTanHen = std::move(document.KisoTanHen);
        work.SekouTanGen = std::move(document.SekouTanGen);
        work.SekouTanHen = std::move(document.SekouTanHen);
        sizes_ = {work.KisoTanGen.size(), work.KisoTanHen.size(), work.SekouTanGen.size(),
                  work.SekouTanHen.size()};
    }

    ~LentCollections()
    {
        if (!kept_) {
            work_.KisoTanGen.resize(sizes_[0]);
            work_.KisoTanHen.resize(sizes_[1]);
            work_.SekouTanGen.resize(sizes_[2]);
            work_.SekouTanHen.resize(sizes_[3]);
        }
        document_.KisoTanGen = std::move(work_.KisoTanGen);
        document_.KisoTanHen = std::move(work_.KisoTanHen);
        document_.SekouTanGen = std::move(work_.SekouTanGen);
        document_.SekouTanHen = std::move(work_.SekouTanHen);
        // Positions looked up meanwhile may name entries that went again.
        if (SekkeiPriceSources* enclosing = SekkeiWalk::sources(document_))
            enclosing->forgetIndexes();
    }

    LentCollections(const LentCollections&) = delete;
    LentCollections& operator=(const LentCollections&) = delete;

    void keep() { kept_ = true; }

private:
    CVrkSekkei& document_;
    CVrkSekkei& work_;
    std::array<qsizetype, 4> sizes_{};
    bool kept_ = false;
};

// Whether the copy of sheet only adds to the collections: every construction
// unit price its rows use is in the job under the side's surcharge, so each
// is copied, and the recalculation then reaches only the copies. A price
// that is not would be fetched, and the calculation of what it uses could
// rewrite entries the job had.
bool onlyAdds(const CVrkSekkei& document, const CVrkTanka& sheet)
{
    for (const int side : {0, 1}) {
        const CVrkTankaS& s = side == 0 ? sheet.Gen : sheet.Hen;
        const QList<CVrkSekouTan>& collection =
            side == 0 ? document.SekouTanGen : document.SekouTanHen;
        for (const CVrkTankaGyo& row : s.gyo) {
            if (row.gyotype == 2 && CVrkSekkei::CheckSekoutan_inCollection(
                                        collection, row.Code, s.RWari, s.RWariHyo) < 0)
                return false;
        }
    }
    return true;
}

// The copy of every construction unit price target's rows use, and both
// sides recalculated, all in work's collections.
int copyInto(CVrkSekkei& work, CVrkTanka& target, const QString& caption)
{
    // Each side its own map: a unit price used on both sides is copied once
    // into each side's collection.
    CodeMap genMap;
    int result = CopySekouRefs(work, target.Gen, work.SekouTanGen, genMap, caption);
    if (result != 0)
        return result;
    CodeMap henMap;
    result = CopySekouRefs(work, target.Hen, work.SekouTanHen, henMap, caption);
    if (result != 0)
        return result;
    // The two recalculations share one opening of the unit-price databases.
    const SourcesScope sources(work);
    for (const int side : {0, 1}) {
        result = work.ReCalcSekkeiTanka(side, 0, target);
        if (result != 0) {
            VrkSekkeiCom::showCalcFailure(work, caption);
            return result;
        }
    }
    return 0;
}

} // namespace

int CopyTankaWithSekou(CVrkSekkei& document, const CVrkTanka& source, CVrkTanka& target,
                       const QString& caption)
{
    VrkSekkeiCom::CopyTanka(source, target);
    // A side that cannot be recalculated leaves the copy half made: the
    // document keeps none of it.
    CVrkSekkei work;
    if (onlyAdds(document, target)) {
        LentCollections lent(document, work);
        const int result = copyInto(work, target, caption);
        if (result == 0)
            lent.keep();
        return result;
    }
    // Else on a work copy that shares the collections until it writes them.
    shareSekkeiTanka(document, work);
    const int result = copyInto(work, target, caption);
    if (result == 0)
        shareSekkeiTanka(work, document);
    return result;
}

int CopySekouRefs(CVrkSekkei& work, CVrkTankaS& side, QList<CVrkSekouTan>& collection, CodeMap& map,
                  const QString& caption)
{
    Q_UNUSED(work);
    for (qsizetype i = 0; i < side.gyo.size(); ++i) {
        if (side.gyo.at(i).gyotype != 2)
            continue;
        const QString old = side.gyo.at(i).Code;
        QString copyCode;
        if (const int result =
                copyFor(old, collection, side.RWari, side.RWariHyo, copyCode, map, caption, 2);
            result != 0)
            return result;
        if (copyCode.isEmpty())
            continue;
        side.gyo[i].Code = copyCode;
        ReplaceSikiRefs(side, old, copyCode);
    }
    return 0;
}

int CopySekouNewCode(const CVrkSekouTan& source, QList<CVrkSekouTan>& collection, CVrkSekkei& work,
                     const QString& rwari, qint32 rwariHyo, QString& copyCode, CodeMap& map,
                     const QString& caption)
{
    Q_UNUSED(work);
    copyCode.clear();
    return copyNewCode(source, collection, rwari, rwariHyo, copyCode, map, caption, 2);
}

QString GetCopyCode(const QList<CVrkSekouTan>& collection, const QString& code)
{
    // One pass over the collection notes the serials taken after the head:
    // a code equals head + serial exactly when it begins with the head and
    // the rest folds to the serial's two digits.
    const QString head = code.left(12) + u'~';
    std::array<bool, 100> taken{};
    for (const CVrkSekouTan& entry : collection) {
        const QString& other = entry.Sekou.CODE;
        const qsizetype at = text::matchTextPrefix(other, head);
        if (at < 0 || other.size() - at != 2)
            continue;
        const QString serial = text::foldForCompare(QStringView(other).mid(at));
        if (serial.size() == 2 && serial[0].isDigit() && serial[1].isDigit() &&
            serial[0].unicode() < 0x80 && serial[1].unicode() < 0x80)
            taken[std::size_t((serial[0].unicode() - u'0') * 10 + serial[1].unicode() - u'0')] =
                true;
    }
    for (int n = 1; n <= 99; ++n) {
        if (!taken[std::size_t(n)])
            return head + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    }
    return {};
}

int FindCodePair(const QString& code, const CodeMap& map)
{
    for (qsizetype i = 0; i < map.size(); ++i) {
        if (text::equalsText(map.at(i).oldCode, code))
            return int(i);
    }
    return -1;
}

bool CheckShijoTanka(const CVrkSekkei& document, ShijoTankaList& list, const QString& caption)
{
    list.clear();
    for (const CVrkFol& folder : document.fol) {
        if (!checkFolder(folder, document.Sekkeikubun == 1, list, caption))
            return false;
    }
    return true;
}

} // namespace VrkSekkeiCom2
