#include "design/core/SekkeiBuildSource.h"

#include "pricelib/core/CSekou.h"

SekkeiBuildSource::SekkeiBuildSource(JktBuild::PriceSource& inner, const CVrkSekkei& document,
                                     int sekkei)
    : inner_(inner)
{
    job_.Title = document.Title;
    job_.KisoTanGen = sekkei == 1 ? document.KisoTanHen : document.KisoTanGen;
    job_.SekouTanGen = sekkei == 1 ? document.SekouTanHen : document.SekouTanGen;
}

SekkeiBuildSource::SekkeiBuildSource(JktBuild::PriceSource& inner, const QString& kisotanFol,
                                     const QString& sekotanFol, const QString& corvanFol)
    : inner_(inner)
{
    job_.Title.kisotanfol = kisotanFol;
    job_.Title.sekotanfol = sekotanFol;
    job_.Title.corvanfol = corvanFol;
}

qint32 SekkeiBuildSource::basicPrice(const QString& code, CKisotan& price)
{
    return inner_.basicPrice(code, price);
}

qint32 SekkeiBuildSource::constructionPrice(const QString& code, CSekou& price)
{
    return inner_.constructionPrice(code, price);
}

qint32 SekkeiBuildSource::pricedConstruction(const QString& code,
                                             const JktBuild::Corrections& corrections,
                                             CSekou& price, QString& message)
{
    const QString& rate = corrections.rate;
    const qint32 table = corrections.wageRatio ? 1 : 0;
    // The prices a build reads stay as they are while it runs, so a code met
    // again under the same surcharge is priced as it was the first time; the
    // plan's limit check and the row itself each ask for it.
    const QString key = code + u'\t' + rate + u'\t' + QString::number(table);
    if (const auto known = priced_.constFind(key); known != priced_.cend()) {
        price = *known;
        return 0;
    }
    // A code that neither the job nor the folder holds is the build's own
    // "not found", as the table names it.
    if (CVrkSekkei::CheckSekoutan_inCollection(job_.SekouTanGen, code, rate, table) < 0) {
        CSekou stored;
        if (const qint32 e = inner_.constructionPrice(code, stored); e != 0)
            return e;
    }
    // At the level of a sheet's row, so that the nesting is held to the
    // depth the sheet is held to.
    job_.KaisoFukasa_Start = 1;
    if (const int status = job_.Get1Tanka_fromTankaDB(0, 0, code, rate, table); status != 0) {
        message = job_.Func_errmsg();
        return status;
    }
    CVrkSekouTan* priced = nullptr;
    if (const int status = job_.ReCalcSekouTanbyCode(0, code, rate, table, priced); status != 0) {
        message = job_.Func_errmsg();
        return status;
    }
    price = priced->Sekou;
    priced_.insert(key, price);
    return 0;
}

qint32 SekkeiBuildSource::operationTitle(const QString& code, CorvanSub::KihonUntenTitleRec& title)
{
    return inner_.operationTitle(code, title);
}

qint32 SekkeiBuildSource::operationRows(const QString& code,
                                        QList<CorvanSub::KihonUntenDataRec>& rows)
{
    return inner_.operationRows(code, rows);
}

qint32 SekkeiBuildSource::wageRatio(const QString& code, double& ratio)
{
    return inner_.wageRatio(code, ratio);
}

vb::Currency SekkeiBuildSource::machineCost(const QString& code, qint32 unitKind, double a,
                                            double b, QString& message)
{
    return inner_.machineCost(code, unitKind, a, b, message);
}
