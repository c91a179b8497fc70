#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiNumber.h"
#include "design/core/SekkeiWalk.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkSubFromVrk4.h"
#include "overhead/core/CVrkKeihiRec.h"

namespace {

// The side's amounts are the texts the recalculation made of Currency sums
// (it refuses a sum that cannot be held), or empty after a failed one, or
// the texts GetKeihi made of the record's Currency: each is held.
vb::Currency cur(const QString& amount)
{
    return sekkeinum::cur(amount).value();
}

void handOver(CVrkKeihiRec& rec, const QString& cyokko, const QString& kyotu, const QString& image,
              const QString& genba, const QString& ippan)
{
    rec.Cyokko = cur(cyokko);
    rec.Kyotu = {};
    rec.KyotuTumi = cur(kyotu);
    rec.ImageTumi = cur(image);
    rec.KyotuRitu = {};
    rec.ImageRitu = {};
    rec.JunKojihi = {};
    rec.Genba = {};
    rec.GenbaTumi = cur(genba);
    rec.GenbaRitu = {};
    rec.KOJIGENKA = {};
    rec.Ippan = {};
    rec.IppanTumi = cur(ippan);
    rec.IppanRitu = {};
    rec.kojikakaku = {};
    rec.Zei = {};
    rec.KojihiKei = {};
}

// The numbering walk of one side: folder levels and nesting counted together
// in d, one counter N for both orders.
class Numbering
{
public:
    Numbering(CVrkSekkei& doc, int sekkei)
        : doc_(doc), sekkei_(sekkei), scope_(doc), sources_(scope_.sources()),
          constructions_(SekkeiWalk::sekou(doc, sekkei)), nest_(SekkeiWalk::nest(doc)),
          errmsg_(SekkeiWalk::errmsg(doc))
    {}

    int run()
    {
        for (CVrkSekouTan& entry : constructions_) {
            entry.HasseijunToshiNo = 0;
            entry.KaisojunToshiNo = 0;
            entry.KaisoLevel = 0;
        }
        number_ = 0;
        level_ = 1;
        for (const CVrkFol& top : std::as_const(doc_.fol)) {
            const int status = walkFolder(top);
            --level_;
            if (status != 0)
                return status;
        }
        return 0;
    }

private:
    int walkFolder(const CVrkFol& folder)
    {
        ++level_;
        for (const CVrkFol& sub : folder.fol) {
            const int status = walkFolder(sub);
            --level_;
            if (status != 0)
                return status;
        }
        for (const CVrkTanka& sheet : folder.tanka) {
            doc_.KaisoFukasa_Start = 1;
            const CVrkTankaS& side = sekkei_ == 0 ? sheet.Gen : sheet.Hen;
            for (const CVrkTankaGyo& row : side.gyo) {
                if (row.gyotype != 2)
                    continue;
                nest_ = doc_.KaisoFukasa_Start;
                int height = 0;
                const int status = numberPrice(row.Code, side.RWari, side.RWariHyo, height);
                --level_;
                if (status != 0)
                    return status;
            }
        }
        return 0;
    }

    int numberPrice(const QString& code, const QString& rwari, qint32 rwariHyo, int& height)
    {
        height = 1;
        if (++nest_ > VrkDec::gKit.dep) {
            errmsg_ = sekkeiwalk::tooDeep();
            return -1;
        }
        ++level_;
        const qsizetype at = sources_.sekouIndex(sekkei_, constructions_, code, rwari, rwariHyo);
        if (at < 0) {
            errmsg_ = sekkeiwalk::constructionMissing(code);
            return -1;
        }
        CVrkSekouTan& entry = constructions_[at];
        // Met again no deeper than before: its rows were met one level below
        // that already, so walking them again would change no number. It is
        // walked all the same when it could now nest too deep.
        const auto known = heights_.constFind(at);
        if (entry.KaisojunToshiNo != 0 && level_ <= entry.KaisoLevel && known != heights_.cend() &&
            nest_ + *known - 1 <= VrkDec::gKit.dep) {
            height = *known;
            return 0;
        }
        if (entry.KaisojunToshiNo == 0) {
            ++number_;
            entry.HasseijunToshiNo = number_;
            entry.KaisojunToshiNo = number_;
            entry.KaisoLevel = level_;
        } else if (level_ > entry.KaisoLevel) {
            ++number_;
            entry.KaisojunToshiNo = number_;
            entry.KaisoLevel = level_;
        }
        // The rows by position: numbering moves no entry, but a reference
        // into the list is not held across the nested walks.
        const qsizetype rows = entry.Sekou.gyo.size();
        for (qsizetype i = 0; i < rows; ++i) {
            const QString rowCode = constructions_[at].Sekou.gyo[i].CODE;
            if (VrkSubFromVrk4::GetCodeKind(rowCode) != 2)
                continue;
            int below = 0;
            const int status = numberPrice(rowCode, rwari, rwariHyo, below);
            --level_;
            --nest_;
            if (status != 0)
                return status;
            height = std::max(height, below + 1);
        }
        heights_[at] = std::max(heights_.value(at, 0), height);
        return 0;
    }

    CVrkSekkei& doc_;
    const int sekkei_;
    SourcesScope scope_;
    SekkeiPriceSources& sources_;
    QList<CVrkSekouTan>& constructions_;
    qint32& nest_;
    QString& errmsg_;
    qint32 number_ = 0;
    qint32 level_ = 1;
    QHash<qsizetype, int> heights_;
};

} // namespace

void CVrkSekkei::SetKeihi()
{
    handOver(Keihi.Gen(), cyokkoGen, KKyotuGen, KImageGen, KGenbaGen, KIppanGen);
    handOver(Keihi.Hen(), cyokkoHen, KKyotuHen, KImageHen, KGenbaHen, KIppanHen);
}

void CVrkSekkei::GetKeihi()
{
    using sekkeinum::text;
    const CVrkKeihiRec& gen = std::as_const(Keihi).Gen();
    const CVrkKeihiRec& hen = std::as_const(Keihi).Hen();
    cyokkoGen = text(gen.Cyokko);
    KKyotuGen = text(gen.KyotuTumi);
    KImageGen = text(gen.ImageTumi);
    KGenbaGen = text(gen.GenbaTumi);
    KIppanGen = text(gen.IppanTumi);
    cyokkoHen = text(hen.Cyokko);
    KKyotuHen = text(hen.KyotuTumi);
    KImageHen = text(hen.ImageTumi);
    KGenbaHen = text(hen.GenbaTumi);
    KIppanHen = text(hen.IppanTumi);
}

int CVrkSekkei::SetToshiNo_SekouTan(int sekkei)
{
    errmsg_.clear();
    if (sekkei != 0 && sekkei != 1)
        return 0;
    return Numbering(*this, sekkei).run() == 0 ? 0 : -1;
}
