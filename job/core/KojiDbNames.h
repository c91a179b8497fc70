#pragma once

#include <QStringView>

// Files, tables and fields of the job database "<保存名>.qe5" and of the job
// list "VrkKoji.lst" of a job folder, with the byte limits (code page 932)
// that their text fields keep.
namespace KojiDbNames {

inline constexpr QStringView KojiExt = u".qe5";
inline constexpr QStringView FileKojiList = u"VrkKoji.lst";
inline constexpr QStringView FileKojiListDef = u"kojilist.def";
inline constexpr QStringView FileKojiDef = u"qe5.def";
// The template of the budget variant.
inline constexpr QStringView FileKojiDefE = u"qe5E.def";

inline constexpr QStringView TblTitle = u"タイトル";
inline constexpr QStringView FldCorvanFol = u"条件単価フォルダ";
inline constexpr QStringView FldSekotanFol = u"施工単価フォルダ";
inline constexpr QStringView FldKisotanFol = u"基礎単価フォルダ";
inline constexpr QStringView FldKeihiType = u"経費計算タイプ";
inline constexpr QStringView FldMituNo = u"見積書No";
inline constexpr QStringView FldNendo = u"年度";
inline constexpr QStringView FldNen = u"年";
inline constexpr QStringView FldTuki = u"月";
inline constexpr QStringView FldHi = u"日";
inline constexpr QStringView FldHaccyusya = u"発注者名";
inline constexpr QStringView FldKojimei = u"工事名";
inline constexpr QStringView FldSekouKubun = u"施工区分";
inline constexpr QStringView FldKojiBasyo = u"工事場所";
inline constexpr QStringView FldKokiJiNen = u"工期自年";
inline constexpr QStringView FldKokiJiTuki = u"工期自月";
inline constexpr QStringView FldKokiJiHi = u"工期自日";
inline constexpr QStringView FldKokiItNen = u"工期至年";
inline constexpr QStringView FldKokiItTuki = u"工期至月";
inline constexpr QStringView FldKokiItHi = u"工期至日";
inline constexpr QStringView FldSetumei1 = u"設計説明１";
inline constexpr QStringView FldSetumei2 = u"設計説明２";
inline constexpr QStringView FldSetumei3 = u"設計説明３";
inline constexpr QStringView FldGaiyo1 = u"工事概要１";
inline constexpr QStringView FldGaiyo2 = u"工事概要２";
inline constexpr QStringView FldGaiyo3 = u"工事概要３";
inline constexpr QStringView FldKakaku = u"工事価格";
inline constexpr QStringView FldZei = u"消費税";
inline constexpr QStringView FldKojihi = u"工事費";
inline constexpr QStringView FldYosanKamoku = u"予算科目";
inline constexpr QStringView FldMoku = u"目";
inline constexpr QStringView FldMokuSaibun = u"目の細分";
inline constexpr QStringView FldJigyoMei = u"事業名";
inline constexpr QStringView FldSuireiKigen = u"見積有効期限";
inline constexpr QStringView FldJoken = u"支払条件";
inline constexpr QStringView FldBiko = u"備考";
inline constexpr QStringView FldAtesaki1 = u"宛先１";
inline constexpr QStringView FldAtesaki2 = u"宛先２";
inline constexpr QStringView FldAddr1 = u"住所１";
inline constexpr QStringView FldAddr2 = u"住所２";
inline constexpr QStringView FldKeiyakusyamei = u"契約者名";
inline constexpr QStringView FldToiawase = u"問合せ先";
inline constexpr QStringView FldTanto = u"担当者名";
inline constexpr QStringView FldTel = u"tel";
inline constexpr QStringView FldFax = u"fax";
inline constexpr QStringView FldPassword = u"パスワード";
inline constexpr QStringView FldUsedFlag = u"使用フラグ";

inline constexpr QStringView TblKojiList = u"工事一覧";
inline constexpr QStringView FldHozonmei = u"保存名";
// The list repeats 見積書No, 年, 月, 日, 発注者名, 工事名 and 工事価格 of the
// title under the same names.

// The nine tables of the design document, in the order a save clears them.
inline constexpr QStringView TblSekkeiHeader = u"設計書ヘッダ";
inline constexpr QStringView TblSekkeiKaiso = u"設計書階層";
inline constexpr QStringView TblTankaHeader = u"1位の単価ヘッダ";
inline constexpr QStringView TblTankaMeisai = u"1位の単価明細";
inline constexpr QStringView TblJokenHeader = u"実行条件ヘッダ";
inline constexpr QStringView TblJokenMeisai = u"実行条件明細";
inline constexpr QStringView TblKisoTan = u"基礎単価";
inline constexpr QStringView TblSekouTanH = u"施工単価Ｈ";
inline constexpr QStringView TblSekouTanG = u"施工単価Ｇ";

inline constexpr QStringView TblKeihi = u"経費計算";

// Byte limits of the text fields (the entry boxes cut at the same sizes).
inline constexpr int LenHozonmei = 240;
inline constexpr int LenMituNo = 15;
inline constexpr int LenYear = 4;
inline constexpr int LenMonthDay = 2;
inline constexpr int LenName = 50;
inline constexpr int LenKubun = 20;
inline constexpr int LenTel = 30;

} // namespace KojiDbNames
