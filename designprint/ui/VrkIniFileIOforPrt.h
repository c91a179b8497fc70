#pragma once

#include <QString>

class CVrkGouParam;
struct CyosyoParam;
struct HyoInpParam;
struct MituParam;
struct PrtSekkeiParam;
struct SoukatuParam;

// The print windows' settings, each one ini key holding a comma list of
// fields: mode 3 reads into the record, 4 writes it; any other mode does
// nothing and returns false.
//
// A read assigns field by field: a number takes the field's value rounded to
// a whole number, halves to the even one (an empty field is 0); a field that
// is missing or not a number leaves its member as it was. A write joins the
// members with "," and returns whether the ini took it. Since a comma would
// shift every later field, a record whose text holds one is not written and
// the write returns false.
namespace VrkIniFileIOforPrt {

// vrk5cli.ini [設計書] 号パラメータ, 19 fields.
bool GouParam(int mode, CVrkGouParam& param);
// vrk5cli.ini [印刷] 単価表パラメータ: the seven options of the request.
bool TankahyoParam(int mode, PrtSekkeiParam& param);
// vrk5cli.ini [印刷] 総括表パラメータ, 13 fields; 印刷様式 0 reads as 1.
bool SoukatuParam(int mode, ::SoukatuParam& param);
// vrk5cli.ini [印刷] 調書等パラメータ.
bool CyosyoParam(int mode, ::CyosyoParam& param);
// vrk5cli.ini [印刷] 見積工事一覧パラメータ.
bool MituParam(int mode, ::MituParam& param);
// vrk5cli.ini [印刷] 設計書作成（表入力）パラメータ.
bool HyoInpParam(int mode, ::HyoInpParam& param);
// Vrk.ini [印刷] 設計書ＣＳＶタイプ, read only: the first field, "A" when it
// is empty.
bool CsvType(int mode, QString& type);

} // namespace VrkIniFileIOforPrt
