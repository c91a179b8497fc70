/*
 * Copies a job title into the named texts a cover prints. The three amounts are kept twice, as
 * currency values for calculation or comparison and as formatted text under their item names.
 * Everything is copied in one pass, so later changes to the title do not reach a CoverData already
 * filled.
 */
#include "designprint/core/SekkeiCover.h"

#include "job/core/CVrkKojiTitle.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkKiteiDec.h"

namespace {

QString date(const QString& nen, const QString& tuki, const QString& hi)
{
    // The pieces 5, 4 and 1 give "5 年 4 月 1 日 " with a blank at the end. Empty pieces are not
    // skipped: the unit words remain, leaving room for a date to be filled in by hand.
    return nen + QStringLiteral(" 年 ") + tuki + QStringLiteral(" 月 ") + hi +
           QStringLiteral(" 日 ");
}

} // namespace

CoverData FillCoverData(const CVrkKojiTitle& t)
{
    CoverData d;
    d.Kakaku = t.Kakaku;
    d.Zei = t.Zei;
    d.kojihi = t.kojihi;
    QHash<QString, QString>& i = d.items;
    // The keys must match the names in the formats character for character, full-width digits
    // included, since item() answers an unknown name with empty text and no error.
    i.insert(QStringLiteral("見積書番号"), t.MituNo);
    i.insert(QStringLiteral("年度"), t.nendo);
    // The one item not taken from the title: gKit must hold the defaults before this runs.
    i.insert(QStringLiteral("年号"), VrkDec::gKit.nengou);
    i.insert(QStringLiteral("年月日"), date(t.Nen, t.Tuki, t.hi));
    i.insert(QStringLiteral("宛て先１"), t.Atesaki1);
    i.insert(QStringLiteral("宛て先２"), t.Atesaki2);
    i.insert(QStringLiteral("住所"), t.Addr1);
    i.insert(QStringLiteral("会社"), t.Addr2);
    i.insert(QStringLiteral("契約者名"), t.Keiyakusyamei);
    // The text is a snapshot; changing d.Kakaku later would not update it.
    i.insert(QStringLiteral("工事価格"), VrkKiteiDec::FormatNum(t.Kakaku.toDouble()));
    i.insert(QStringLiteral("消費税"), VrkKiteiDec::FormatNum(t.Zei.toDouble()));
    i.insert(QStringLiteral("工事費"), VrkKiteiDec::FormatNum(t.kojihi.toDouble()));
    i.insert(QStringLiteral("発注者"), t.haccyusya);
    i.insert(QStringLiteral("工事名"), t.Kojimei);
    i.insert(QStringLiteral("工事場所"), t.KojiBasyo);
    i.insert(QStringLiteral("工期自年月日"), date(t.KokiJiNen, t.KokiJiTuki, t.KokiJiHi));
    i.insert(QStringLiteral("工期至年月日"), date(t.KokiItNen, t.KokiItTuki, t.KokiItHi));
    i.insert(QStringLiteral("工事概要１"), t.Gaiyo1);
    i.insert(QStringLiteral("工事概要２"), t.Gaiyo2);
    i.insert(QStringLiteral("工事概要３"), t.Gaiyo3);
    i.insert(QStringLiteral("見積有効期限"), t.SuireiKigen);
    i.insert(QStringLiteral("支払条件"), t.Joken);
    i.insert(QStringLiteral("備考"), t.Biko);
    i.insert(QStringLiteral("問合せ先"), t.toiawase);
    i.insert(QStringLiteral("担当者"), t.Tanto);
    i.insert(QStringLiteral("ＴＥＬ"), t.tel);
    i.insert(QStringLiteral("ＦＡＸ"), t.fax);
    i.insert(QStringLiteral("施工区分"), t.SekouKubun);
    i.insert(QStringLiteral("設計説明１"), t.Setumei1);
    i.insert(QStringLiteral("設計説明２"), t.Setumei2);
    i.insert(QStringLiteral("設計説明３"), t.Setumei3);
    i.insert(QStringLiteral("予算科目"), t.YosanKamoku);
    i.insert(QStringLiteral("目"), t.Moku);
    i.insert(QStringLiteral("目の細分"), t.MokuSaibun);
    i.insert(QStringLiteral("事業名"), t.JigyoMei);
    return d;
}
