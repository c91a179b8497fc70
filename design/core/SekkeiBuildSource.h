#pragma once

#include "conditional/core/JktBuild.h"
#include "design/core/CVrkSekkei.h"

#include <QHash>
#include <QString>

// The prices a build from a conditional unit-price table takes, with its
// construction unit prices priced as a sheet of the design document prices
// the rows that use them: read with everything they use under the build's
// labour surcharge and recalculated from the basic unit prices as they now
// stand, labour surcharged, never the figure the library stored when it
// last calculated them. The condition input prices them on the job's own
// prices and the table editor's test run on a job that holds none, so both
// give the price the sheet will show. Everything else comes from the inner
// source.
class SekkeiBuildSource : public JktBuild::PriceSource
{
public:
    // Over side sekkei of the job's document: the job's own copies first, as
    // the sheet's recalculation takes them, the job's unit-price folders for
    // what it lacks. The document itself is not changed.
    SekkeiBuildSource(JktBuild::PriceSource& inner, const CVrkSekkei& document, int sekkei);
    // Over a job without prices of its own on the three folders.
    SekkeiBuildSource(JktBuild::PriceSource& inner, const QString& kisotanFol,
                      const QString& sekotanFol, const QString& corvanFol);

    qint32 basicPrice(const QString& code, CKisotan& price) override;
    qint32 constructionPrice(const QString& code, CSekou& price) override;
    qint32 pricedConstruction(const QString& code, const JktBuild::Corrections& corrections,
                              CSekou& price, QString& message) override;
    qint32 operationTitle(const QString& code, CorvanSub::KihonUntenTitleRec& title) override;
    qint32 operationRows(const QString& code, QList<CorvanSub::KihonUntenDataRec>& rows) override;
    qint32 wageRatio(const QString& code, double& ratio) override;
    vb::Currency machineCost(const QString& code, qint32 unitKind, double a, double b,
                             QString& message) override;

private:
    JktBuild::PriceSource& inner_;
    // The job the prices are calculated in: a copy of the document's side 0
    // or 1 held as side 0, or an empty one.
    CVrkSekkei job_;
    // Construction prices priced so far, by code, surcharge rate and table.
    QHash<QString, CSekou> priced_;
};
