/*
 * Holds one parameter file as text, encodes it to the CP932 bytes a reader expects on disk, and
 * writes given bytes to a path, so a test can store the text as it stands or edited first.
 */
#pragma once

#include "platform/text/Cp932.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// A small land-ministry parameter file whose figures the tests calculate by
// hand: work class 1 with regional and winter corrections, work class 2
// without; region 1 with corrections, region 2 without.
namespace keihitest {

// Tests edit this text by exact substring replacement, so a change to spacing, key order or a
// figure must be matched in their search strings.
inline const char* const LandFile =
    "[経費計算]\r\n"
    "Version=試験用\r\n"
    "DATE=2022/04/01\r\n"
    "\r\n"
    "[工種]\r\n"
    "cnt=2\r\n"
    "01=河川工事\r\n"
    "02=トンネル工事\r\n"
    "\r\n"
    "[地域区分]\r\n"
    "cnt=2\r\n"
    "01=大都市\r\n"
    "02=地方部\r\n"
    "\r\n"
    "[対象額区分]\r\n"
    "cnt=2\r\n"
    "01=600万円以下, 600万円を超え10億円以下, 10億円を超えるもの, 6000000, 1000000000\r\n"
    "02=500万円以下, 500万円を超え30億円以下, 30億円を超えるもの, 5000000, 3000000000\r\n"
    "\r\n"
    "[現場管理費]\r\n"
    "cnt=2\r\n"
    "01=,, 39, 258.5811, -0.1200176, 21.5, 1, True\r\n"
    "02=,, 35, 243.6945, -0.1231214, 19, 1, False\r\n"
    "補正値=1.5, 0, 0, 0\r\n"
    "補正値2=0.4, 0.8, 1.2, 1.6, 2\r\n"
    "\r\n"
    "[共通仮設費]\r\n"
    "cnt=2\r\n"
    "01=,, 12.5, 231.7303, -0.1870824, 4.8, 1, True\r\n"
    "02=,, 16, 249.7851, -0.1760726, 6.5, 1, False\r\n"
    "補正値=2, 0, 0, 0\r\n"
    "\r\n"
    "[一般管理費]\r\n"
    "cnt=1\r\n"
    "01=,, 23.57, -4.97813, 56.918, 9.74, 2\r\n"
    "補正値=1.05, 1.04, 1.03, 1.01\r\n"
    "\r\n"
    "[イメージアップ経費]\r\n"
    "イメージアップ費率=7.3, -0.1\r\n"
    "比率=1000000000, 0.92\r\n"
    "補正値=1.5, 0, 0, 0\r\n";

inline QByteArray landBytes()
{
    // The literal must be compiled as UTF-8, or the Japanese section names are garbled before
    // conversion.
    return text::toCp932(QString::fromUtf8(LandFile));
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // WriteOnly truncates an existing file, so no old tail remains; a failed open or a short write
    // gives false.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace keihitest
