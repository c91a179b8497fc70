#pragma once

#include "pricelib/core/LibraryPrint.h"

#include <QString>
#include <QStringList>

// What the library's list and sheet print windows share: their seven print
// options in the client ini, the memo lines and the footer's byte cut.
namespace VrkPrtItiran {

// Mode 3 reads [単価エクスプローラ] 一覧表パラメータ of the ini into options, mode 4
// writes them. Reading never fails: a key of fewer than two fields, or of
// more than seven, gives 1, 1, 1, 2, 0, 1, 0, and a missing field reads 0.
// False for another mode, or when writing failed.
bool ListParamIO(int mode, PrintOptions& options, const QString& iniPath);

// The lines of a memo (cut at CR LF, a lone LF or a lone CR), at least three
// (the ones missing empty).
[[nodiscard]] QStringList SplitLines(const QString& text);

// The text without trailing blanks cut to at most n code page 932 bytes,
// never inside a double-byte character.
[[nodiscard]] QString LeftByteSjis(const QString& text, int n);

} // namespace VrkPrtItiran
