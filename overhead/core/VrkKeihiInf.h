#pragma once

#include "overhead/core/KeihiCalc.h"
#include "overhead/core/KeihiParam.h"

#include <QList>
#include <QPair>
#include <QString>

namespace ini {
class Document;
}

// The overhead parameter files keihi.inf (land-ministry rules) and keihiN.inf
// (agriculture-ministry rules) of the program folder: code page 932 ini files
// whose values are comma-separated lists. keihiN.inf has no snow grades
// (補正値2) and no [イメージアップ経費].
namespace VrkKeihi {

// The file of the family in the program folder, found whatever its letter
// case.
[[nodiscard]] QString KeihiInfPath(KeihiFamily family);

// A parameter file holds a few kilobytes. One larger than this is refused
// before it is read, by the readers, the writers and the download's check
// alike, so that a hostile or broken one cannot keep them busy.
inline constexpr qint64 KeihiInfSizeLimit = 1024 * 1024;

// Loads the file into the document, held to KeihiInfSizeLimit; "" when
// loaded (a missing file loads as an empty document), otherwise why not:
// "経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙが大きすぎます（上限1MB）" or "経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙを読み込めません".
[[nodiscard]] QString LoadKeihiInfFile(ini::Document& document, const QString& fileName);

// Fill the record from the family's file. A file that cannot be loaded (see
// LoadKeihiInfFile) gives false after a message with the reason and the
// file. A section count below 1 (a missing file, section or key included)
// stops the reading with a message naming the section
// ("経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙが不正です ==> [工種]") and gives false, the record holding
// what was read so far. A file whose rows name a bracket it does not
// have, whose rate tables have fewer rows than work classes, that has more
// regions than correction positions, or one of whose rates, coefficients,
// bounds or image-up figures is no number or beyond its range (read whole,
// never by its leading digits; an empty one is 0) is reported the same way
// once read.
bool ReadKeihiInf(KeihiParam& param);
bool ReadKeihiNInf(KeihiParam& param);
bool ReadKeihiFile(KeihiParam& param, const QString& fileName, KeihiFamily family);

// Rebuild the bracket captions and write the record to the family's file.
// The file is replaced whole, once the new one is complete; DATE and every
// key the record does not write stay as they were. A failure is reported
// with a message, and the file is then left as it was. Such failures are a
// file that would come out larger than KeihiInfSizeLimit, a work-class or
// region name of nothing but blanks ("[工種] 01 の名称が入力されていません"),
// and anything else the family's reader would refuse in what is about to be
// written ("書き込む内容が不正です ==> [工種]"): the file is checked through
// that reader before it replaces the old one.
bool WriteKeihiInf(KeihiParam& param);
bool WriteKeihiNInf(KeihiParam& param);
bool WriteKeihiFile(KeihiParam& param, const QString& fileName, KeihiFamily family);

// The [工種] list of the file as (key, name) pairs; the count, or 0 after the
// [工種] message when the file has none (or after the reader's message when
// it cannot be loaded).
int ReadKosyuList(QList<QPair<QString, QString>>& list, const QString& fileName);

// A rate, a coefficient or a flag as the file writes it, and a bracket
// number or flag read back by the file's rules (the leading number;
// "True"/"False" or a number for a flag).
[[nodiscard]] QString RateText(vb::Currency rate);
[[nodiscard]] QString CoefficientText(double value);
[[nodiscard]] QString FlagText(bool value);
[[nodiscard]] qint32 WholeOf(const QString& field);
[[nodiscard]] bool FlagOf(const QString& field);

// Whether a text (the version, a work-class or region name) is written as a
// field that reads back whole: the reader takes at most 254 bytes of a value.
[[nodiscard]] bool TextFits(const QString& text);

// Whether a work-class or region name is empty or nothing but blanks (ASCII
// or full-width): such a name names nothing in 経費計算's lists, and one of
// full-width blanks, written, is a row the reader takes as missing.
[[nodiscard]] bool NameIsBlank(const QString& name);

// An amount as a bracket caption shows it: "3000円", "1000万円", "1.5億円".
[[nodiscard]] QString MidasiAmount(vb::Currency amount);
// The three captions from the bracket's bounds.
void MakeMidasi(KeihiTaisyoKbn& bracket);

} // namespace VrkKeihi
