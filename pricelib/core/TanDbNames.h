/*
 * Gives the names of the unit-price files, their tables and their columns as compile-time string
 * views, so that code using them shares one spelling. They are views over literals: they own no
 * memory, stay valid for the whole run and can go straight to functions that take a QStringView,
 * such as TanRecordSupport::fieldExists.
 */
#pragma once

#include <QStringView>

// Tables and fields of the unit-price databases Tan.ktd and Tan.std.
namespace TanDbNames {

inline constexpr QStringView FileKisotan = u"Tan.ktd";
inline constexpr QStringView FileSekou = u"Tan.std";

inline constexpr QStringView TblKisotan = u"D_基礎単価";
inline constexpr QStringView TblKisotanKanri = u"D_基礎単価管理";
inline constexpr QStringView TblSekouH = u"D_施工単価H";
inline constexpr QStringView TblSekouG = u"D_施工単価G";
inline constexpr QStringView TblSekouKanri = u"D_施工単価管理";
inline constexpr QStringView TblSekkeiH = u"D_設計書H";
inline constexpr QStringView TblSekkeiG = u"D_設計書G";
inline constexpr QStringView TblSekkeiKanri = u"D_設計書管理";

inline constexpr QStringView FldKanriNo = u"単価管理番号";
inline constexpr QStringView FldCode = u"コード";
inline constexpr QStringView FldBunrui = u"分類";
inline constexpr QStringView FldName = u"名称";
inline constexpr QStringView FldKikaku = u"規格";
inline constexpr QStringView FldTani = u"単位";
inline constexpr QStringView FldTanka = u"単価";
inline constexpr QStringView FldSuryo = u"数量";
inline constexpr QStringView FldSogaku = u"総額";
inline constexpr QStringView FldTekiyo = u"摘要";
inline constexpr QStringView FldMemo = u"メモ";
// A column of D_基礎単価; the row tables have 費目0 to 費目9, built from FldHimokuPrefix, which holds the
// same text.
inline constexpr QStringView FldHimoku = u"費目";
inline constexpr QStringView FldSaibetu = u"細別";
inline constexpr QStringView FldHyojunSuryo = u"標準数量";
inline constexpr QStringView FldUseFlag = u"使用フラグ";
inline constexpr QStringView FldGyoNo = u"行番号";
// Together with 単価管理番号 this ties a row to its header record; the row's own コード is a separate
// value.
inline constexpr QStringView FldParentCode = u"親コード";
inline constexpr QStringView FldSiki = u"式";
// 費目0 … 費目9 are this prefix and the digit.
inline constexpr QStringView FldHimokuPrefix = u"費目";

inline constexpr QStringView FldKubun = u"区分";
inline constexpr QStringView FldTanName = u"単価名";
inline constexpr QStringView FldChiiki = u"地域";
inline constexpr QStringView FldNendo = u"年度";
inline constexpr QStringView FldBiko = u"備考";

} // namespace TanDbNames
