#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <array>

// The machine-loss table 損料算定表 of the working conditional unit-price
// folder's Tan.jkd as its list and entry dialog read and write it: records
// by code, the converted values, and the entry boxes' patterns, which fix the
// precision a number is stored with.
namespace SonryoStore {

// The numeric boxes of the entry dialog in the order the record is written.
enum NumberField {
    Kw,
    Ps,
    Situryo,
    KisoKakaku,
    SiyoNensu,
    UntenJikan,
    UntenNissu,
    KyoyoNissu,
    Unten1JikanSonryo,
    Kyoyo1NichiSonryo,
    Unten1JikanKansan,
    Kyoyo1NichiKansan,
    Keiyu,
    Denryoku,
    Gasoline,
    NumberFieldCount
};

struct NumberBox
{
    const char16_t* column;  // the column of 損料算定表
    const char16_t* pattern; // the box's display pattern
    int maxLength;           // characters the box takes
    const char16_t* unit;    // the label after the box
    int item;                // the red column number of the published table, 0 none
};

[[nodiscard]] const std::array<NumberBox, NumberFieldCount>& NumberFields();

struct Entry
{
    QString code;
    QString kikaiMei;
    QString kikaku;
    QString tani;
    bool haisyutu = false;
    // 0 per operating hour, 1 per operating day, 2 per day at the site.
    int hiKubun = 0;
    QString tekiyo;
    std::array<double, NumberFieldCount> numbers{};
    // A figure stored as none the record holds (text that is no number, a
    // figure past the range), as stored; it reads as 0. Invalid for one
    // read.
    std::array<QVariant, NumberFieldCount> unread{};
    QVariant hiKubunUnread;
};

// One line of the list.
struct Line
{
    QString code;
    QString kikaiMei;
    QString kikaku;
    qint64 unten1JikanKansan = 0;
    qint64 kyoyo1NichiKansan = 0;
    // A converted value stored as none the record holds, as the database
    // shows it; it reads as 0. Empty for one read. UpdateKansan leaves a
    // value given so as stored.
    QString unten1JikanUnread;
    QString kyoyo1NichiUnread;
};

// A box's text is read as every typed figure is (vb::TypedFigure:
// full-width digits, separators, a sign, an exponent).
// The text of a box as shown once it is left: formatted with its pattern when
// it is a number (zero shows empty), else as it is.
[[nodiscard]] QString BoxText(NumberField field, const QString& text);
// The number stored for a box: the value of its formatted text, 0 for an
// empty box; false when the text is not a number the record holds.
[[nodiscard]] bool BoxValue(NumberField field, const QString& text, double& value);
// Why a box's text is no number the record holds, naming the box (name):
// no number, past Currency's range, or for the whole-number fields past the
// 32 bits the loaders read them into. Empty for a number it holds and for an
// empty box, which stores 0.
[[nodiscard]] QString BoxRefusal(NumberField field, const QString& text, const QString& name);
// The box's text for a stored number.
[[nodiscard]] QString ShowValue(NumberField field, double value);
// The box's text for a figure stored as none the record holds (Entry::unread):
// as the database shows it.
[[nodiscard]] QString UnreadText(const QVariant& stored);
// Why such a figure is refused, naming the box (name): no number, or past the
// range, as a box holding it typed is refused.
[[nodiscard]] QString UnreadRefusal(NumberField field, const QVariant& stored, const QString& name);
// The same for 日区分 stored so (Entry::hiKubunUnread), naming its box.
[[nodiscard]] QString HiKubunRefusal(const QVariant& stored, const QString& name);
// A converted value typed into the list: rounded to a whole number, 0 when
// empty; KansanRefusal names what is no such number.
[[nodiscard]] qint64 KansanValue(const QString& text);
// Why a converted value typed into the list is no number the record holds,
// naming it (name); empty for a number and for an empty cell.
[[nodiscard]] QString KansanRefusal(const QString& text, const QString& name);

// Every record, in code order; false when Tan.jkd cannot be opened or read.
// Whole numbers are read as the calculations read them (JktSub::StoredWhole).
[[nodiscard]] bool LoadLines(QList<Line>& lines);
// 0, -1 when there is no record of the code, else the error number.
[[nodiscard]] qint32 Read(const QString& code, Entry& entry);
// Whether a record has the code: 0, or the error number when Tan.jkd cannot
// be opened or read.
[[nodiscard]] qint32 Exists(const QString& code, bool& exists);
// The first free code of "QS" + 10, 20, …; "QS" and zeros when Tan.jkd
// cannot be opened.
[[nodiscard]] QString ProposeCode(int digits);
// Adds the record (mode 1 first removes the record of its code) in one
// transaction: 0, or the error number with its text and nothing changed.
[[nodiscard]] qint32 Write(int mode, const Entry& entry, QString& errorText);
// Removes the record in one transaction: 0 or the error number with its text.
[[nodiscard]] qint32 Delete(const QString& code, QString& errorText);
// Writes the two converted values of every line's record that exists, in one
// transaction, but for a value the line holds unread, which stays as stored:
// 0, or the error number with its text and nothing changed.
[[nodiscard]] qint32 UpdateKansan(const QList<Line>& lines, QString& errorText);

} // namespace SonryoStore
