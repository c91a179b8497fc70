/*
 * Reads and writes the fixed-width records of a price-book file. Bytes are read in large chunks
 * and handed out as lines that are views into one reused buffer, so a line must be used or copied
 * before the next is asked for. Fields are cut from a line by byte position, walking whole code
 * page 932 characters, and the price stays raw bytes until it is checked and turned into text. The
 * record builders lay out the same positions in reverse, and city codes are resolved by binary
 * search in a sorted table.
 */
#include "pricelib/core/KbPriceBook.h"

#include "platform/text/Cp932.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/VbFormat.h"
#include "pricelib/core/CKisotan.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace kb {

namespace {

// One read asks for 1 MiB. The buffer holds this much behind the unread tail, so a line longer
// than a chunk makes it grow instead of being split.
constexpr qint64 ChunkBytes = 1 << 20;

// The providing cities: local-government codes in their five-digit form
// (prefecture and municipality, without the check digit) and the short
// names the price book uses.
constexpr std::array<City, 345> Cities{{
    {u"01100", u"北海道（札幌）"}, {u"01202", u"函館"}, {u"01203", u"小樽"}, {u"01204", u"旭川"},
    {u"01205", u"室蘭"}, {u"01206", u"釧路"}, {u"01207", u"帯広"}, {u"01208", u"北見"},
    {u"01210", u"岩見沢"}, {u"01211", u"網走"}, {u"01212", u"留萌"}, {u"01213", u"苫小牧"},
    {u"01214", u"稚内"}, {u"01219", u"紋別"}, {u"01220", u"士別"}, {u"01223", u"根室"},
    {u"01224", u"千歳"}, {u"01225", u"滝川"}, {u"01229", u"富良野"}, {u"01346", u"八雲"},
    {u"01361", u"江差"}, {u"01400", u"倶知安"}, {u"02201", u"青森"}, {u"02202", u"弘前"},
    {u"02203", u"八戸"}, {u"02205", u"五所川原"}, {u"02206", u"十和田"}, {u"02208", u"むつ"},
    {u"03201", u"岩手（盛岡）"}, {u"03202", u"宮古"}, {u"03203", u"大船渡"}, {u"03204", u"水沢"},
    {u"03207", u"久慈"}, {u"03209", u"一関"}, {u"03211", u"釜石"}, {u"03213", u"二戸"},
    {u"04100", u"宮城（仙台）"}, {u"04202", u"石巻"}, {u"04204", u"古川"}, {u"04205", u"気仙沼"},
    {u"04206", u"白石"}, {u"04521", u"築館"}, {u"04541", u"迫"}, {u"05201", u"秋田"},
    {u"05202", u"能代"}, {u"05203", u"横手"}, {u"05204", u"大館"}, {u"05205", u"本荘"},
    {u"05206", u"男鹿"}, {u"05207", u"湯沢"}, {u"05209", u"鹿角"}, {u"06201", u"山形"},
    {u"06202", u"米沢"}, {u"06204", u"酒田"}, {u"06205", u"新庄"}, {u"06208", u"村山"},
    {u"07201", u"福島"}, {u"07202", u"会津若松"}, {u"07203", u"郡山"}, {u"07204", u"いわき"},
    {u"07205", u"白河"}, {u"07206", u"原町"}, {u"08201", u"茨城（水戸）"}, {u"08202", u"日立"},
    {u"08203", u"土浦"}, {u"08206", u"下館"}, {u"08222", u"鹿嶋"}, {u"09201", u"栃木（宇都宮）"},
    {u"09202", u"足利"}, {u"09204", u"佐野"}, {u"09205", u"鹿沼"}, {u"09206", u"日光"},
    {u"09207", u"今市"}, {u"09208", u"小山"}, {u"09209", u"真岡"}, {u"09212", u"黒磯"},
    {u"10201", u"群馬（前橋）"}, {u"10202", u"高崎"}, {u"10203", u"桐生"}, {u"10205", u"太田"},
    {u"10206", u"沼田"}, {u"10208", u"渋川"}, {u"10210", u"富岡"}, {u"10382", u"下仁田"},
    {u"10421", u"中之条"}, {u"11202", u"熊谷"}, {u"11204", u"埼玉（浦和）"}, {u"11205", u"大宮"},
    {u"11207", u"秩父"}, {u"11367", u"大滝"}, {u"12100", u"千葉"}, {u"12202", u"銚子"},
    {u"12203", u"市川"}, {u"12204", u"船橋"}, {u"12205", u"館山"}, {u"12206", u"木更津"},
    {u"12207", u"松戸"}, {u"12210", u"茂原"}, {u"12211", u"成田"}, {u"12217", u"柏"},
    {u"12218", u"勝浦"}, {u"13100", u"東京"}, {u"13110", u"目黒"}, {u"13112", u"世田谷"},
    {u"13119", u"板橋"}, {u"13120", u"練馬"}, {u"13121", u"足立"}, {u"13122", u"葛飾"},
    {u"13201", u"八王子"}, {u"13206", u"府中"}, {u"13209", u"町田"}, {u"14100", u"神奈川（横浜）"},
    {u"14130", u"川崎"}, {u"14201", u"横須賀"}, {u"14203", u"平塚"}, {u"14206", u"小田原"},
    {u"14209", u"相模原"}, {u"14212", u"厚木"}, {u"14217", u"南足柄"}, {u"14382", u"箱根"},
    {u"14422", u"津久井"}, {u"15201", u"新潟"}, {u"15202", u"長岡"}, {u"15204", u"三条"},
    {u"15205", u"柏崎"}, {u"15208", u"小千谷"}, {u"15210", u"十日町"}, {u"15212", u"村上"},
    {u"15216", u"糸魚川"}, {u"15218", u"五泉"}, {u"15219", u"両津"}, {u"15222", u"上越"},
    {u"15263", u"六日町"}, {u"15301", u"安田"}, {u"16201", u"富山"}, {u"16202", u"高岡"},
    {u"16204", u"魚津"}, {u"16208", u"砺波"}, {u"16209", u"小矢部"}, {u"17201", u"石川（金沢）"},
    {u"17202", u"七尾"}, {u"17203", u"小松"}, {u"17204", u"輪島"}, {u"17205", u"珠洲"},
    {u"17345", u"河内"}, {u"17349", u"白峰"}, {u"18201", u"福井"}, {u"18202", u"敦賀"},
    {u"18203", u"武生"}, {u"18204", u"小浜"}, {u"18205", u"大野"}, {u"18206", u"勝山"},
    {u"19201", u"山梨（甲府）"}, {u"19202", u"富士吉田"}, {u"19203", u"塩山"}, {u"19206", u"大月"},
    {u"20201", u"長野"}, {u"20202", u"松本"}, {u"20203", u"上田"}, {u"20205", u"飯田"},
    {u"20206", u"諏訪"}, {u"20209", u"伊那"}, {u"20212", u"大町"}, {u"20213", u"飯山"},
    {u"20421", u"木曽福島"}, {u"20581", u"信州新町"}, {u"21201", u"岐阜"}, {u"21202", u"大垣"},
    {u"21203", u"高山"}, {u"21204", u"多治見"}, {u"21207", u"美濃"}, {u"21210", u"恵那"},
    {u"21211", u"美濃加茂"}, {u"21401", u"揖斐川"}, {u"21481", u"八幡"}, {u"21583", u"下呂"},
    {u"22201", u"静岡"}, {u"22202", u"浜松"}, {u"22203", u"沼津"}, {u"22205", u"熱海"},
    {u"22210", u"富士"}, {u"22214", u"藤枝"}, {u"22215", u"御殿場"}, {u"22219", u"下田"},
    {u"23100", u"愛知（名古屋）"}, {u"23101", u"豊橋"}, {u"23102", u"岡崎"}, {u"23205", u"半田"},
    {u"23211", u"豊田"}, {u"23221", u"新城"}, {u"24201", u"三重（津）"}, {u"24202", u"四日市"},
    {u"24203", u"伊勢"}, {u"24204", u"松阪"}, {u"24206", u"上野"}, {u"24207", u"鈴鹿"},
    {u"24209", u"尾鷲"}, {u"24211", u"鳥羽"}, {u"24212", u"熊野"}, {u"25201", u"滋賀（大津）"},
    {u"25202", u"彦根"}, {u"25203", u"長浜"}, {u"25363", u"水口"}, {u"25525", u"高島"},
    {u"26100", u"京都"}, {u"26201", u"福知山"}, {u"26202", u"舞鶴"}, {u"26204", u"宇治"},
    {u"26205", u"宮津"}, {u"26206", u"亀岡"}, {u"26481", u"峰山"}, {u"27100", u"大阪"},
    {u"27211", u"茨木"}, {u"27213", u"泉佐野"}, {u"28100", u"兵庫（神戸）"}, {u"28201", u"姫路"},
    {u"28203", u"明石"}, {u"28205", u"洲本"}, {u"28209", u"豊岡"}, {u"28210", u"加古川"},
    {u"28212", u"赤穂"}, {u"28217", u"川西"}, {u"28219", u"三田"}, {u"29201", u"奈良"},
    {u"30201", u"和歌山"}, {u"30203", u"橋本"}, {u"30204", u"有田"}, {u"30205", u"御坊"},
    {u"30206", u"田辺"}, {u"30207", u"新宮"}, {u"30323", u"那賀"}, {u"30326", u"岩出"},
    {u"31201", u"鳥取"}, {u"31202", u"米子"}, {u"31203", u"倉吉"}, {u"32201", u"島根（松江）"},
    {u"32202", u"浜田"}, {u"32203", u"出雲"}, {u"32204", u"益田"}, {u"33201", u"岡山"},
    {u"33202", u"倉敷"}, {u"33203", u"津山"}, {u"33205", u"笠岡"}, {u"33209", u"高梁"},
    {u"33210", u"新見"}, {u"33211", u"備前"}, {u"33581", u"勝山"}, {u"34100", u"広島"},
    {u"34202", u"呉"}, {u"34204", u"三原"}, {u"34205", u"尾道"}, {u"34207", u"福山"},
    {u"34209", u"三次"}, {u"34210", u"庄原"}, {u"34212", u"東広島"}, {u"35201", u"山口（下関）"},
    {u"35202", u"宇部"}, {u"35203", u"山口"}, {u"35204", u"萩"}, {u"35205", u"徳山"},
    {u"35208", u"岩国"}, {u"35209", u"小野田"}, {u"35211", u"長門"}, {u"35302", u"大島"},
    {u"36201", u"徳島"}, {u"36202", u"鳴門"}, {u"36204", u"阿南"}, {u"36364", u"相生"},
    {u"36382", u"日和佐"}, {u"36461", u"脇町"}, {u"36483", u"池田"}, {u"37201", u"香川（高松）"},
    {u"37203", u"坂出"}, {u"37205", u"観音寺"}, {u"37322", u"土庄"}, {u"38201", u"愛媛（松山）"},
    {u"38202", u"今治"}, {u"38203", u"宇和島"}, {u"38205", u"新居浜"}, {u"38207", u"大洲"},
    {u"38212", u"東予"}, {u"38381", u"久万"}, {u"39201", u"高知"}, {u"39203", u"安芸"},
    {u"39206", u"須崎"}, {u"39207", u"中村"}, {u"39302", u"奈半利"}, {u"40100", u"北九州"},
    {u"40130", u"福岡"}, {u"40202", u"大牟田"}, {u"40203", u"久留米"}, {u"40204", u"直方"},
    {u"40205", u"飯塚"}, {u"40209", u"甘木"}, {u"40213", u"行橋"}, {u"40214", u"豊前"},
    {u"40220", u"宗像"}, {u"40222", u"前原"}, {u"41201", u"佐賀"}, {u"41202", u"唐津"},
    {u"41203", u"鳥栖"}, {u"41205", u"伊万里"}, {u"42201", u"長崎"}, {u"42202", u"佐世保"},
    {u"42203", u"島原"}, {u"42204", u"諌早"}, {u"42206", u"福江"}, {u"42409", u"有川"},
    {u"42421", u"郷ノ浦"}, {u"42441", u"厳原"}, {u"43201", u"熊本"}, {u"43202", u"八代"},
    {u"43203", u"人吉"}, {u"43205", u"水俣"}, {u"43206", u"玉名"}, {u"43207", u"本渡"},
    {u"43210", u"菊池"}, {u"43343", u"松橋"}, {u"43421", u"一ノ宮"}, {u"44201", u"大分"},
    {u"44203", u"中津"}, {u"44204", u"日田"}, {u"44205", u"佐伯"}, {u"44206", u"臼杵"},
    {u"44208", u"竹田"}, {u"44323", u"国東"}, {u"45201", u"宮崎"}, {u"45202", u"都城"},
    {u"45203", u"延岡"}, {u"45204", u"日南"}, {u"45205", u"小林"}, {u"45207", u"串間"},
    {u"45208", u"西都"}, {u"45441", u"高千穂"}, {u"46201", u"鹿児島"}, {u"46202", u"川内"},
    {u"46203", u"鹿屋"}, {u"46207", u"名瀬"}, {u"46208", u"出水"}, {u"46211", u"加世田"},
    {u"46446", u"栗野"}, {u"47201", u"沖縄（那覇）"}, {u"47206", u"平良"}, {u"47207", u"石垣"},
    {u"47209", u"名護"},
}};

// Makes `out` `size` elements long, with memory of its own to be written
// over; what it held is not kept. Text shared with others is left to them,
// and text that nothing is written to becomes null, as a new one would be.
template <typename Text> void ownSized(Text& out, qsizetype size)
{
    // A detached text keeps its memory when resized within its capacity. Resizing a shared one
    // would first copy characters that are about to be overwritten, so it gets a new block
    // instead. That block is uninitialized: the caller must write all `size` elements.
    if (out.isDetached())
        out.resize(size);
    else
        out = size > 0 ? Text(size, Qt::Uninitialized) : Text();
}

// Takes off ASCII blanks at both ends; a full-width blank is another character and stays. The end
// goes first, so a text of nothing but blanks is already empty when the front is examined.
void trimBlanks(QString& s)
{
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1) == u' ')
        --end;
    s.truncate(end);
    qsizetype begin = 0;
    while (begin < s.size() && s.at(begin) == u' ')
        ++begin;
    if (begin > 0)
        s.remove(0, begin);
}

// "1234567" -> "1,234,567", written backwards from `end`; returns where the
// text begins.
char16_t* grouped(qint64 whole, char16_t* end)
{
    // `whole` must not be negative, and `end` needs room before it: nine digits take up to 11
    // places with their commas. The loop runs at least once, so 0 gives "0". A comma is written
    // just before the next digit is, so 123456 becomes "123,456" with no comma in front.
    char16_t* at = end;
    int count = 0;
    do {
        if (count > 0 && count % 3 == 0)
            *--at = u',';
        *--at = char16_t(u'0' + whole % 10);
        whole /= 10;
        ++count;
    } while (whole > 0);
    return at;
}

} // namespace

LineReader::LineReader(const QString& path) : file_(path) {}

// The file is opened without text translation, so next() sees the CR and LF bytes as they stand
// and its byte count matches the file size. After a failed open, failed_ makes next() return false
// at once.
bool LineReader::open()
{
    failed_ = !file_.open(QIODevice::ReadOnly);
    return !failed_;
}

QString LineReader::errorString() const
{
    return file_.errorString();
}

// Returns true when new bytes arrived. False means either the end of the file or an error, and
// callers tell them apart by failed_. Moving the tail or resizing the buffer invalidates any view
// handed out before, which is why a line is valid only until the next call.
bool LineReader::fill()
{
    if (eof_ || failed_)
        return false;
    // Keep the unread tail (less than a line) and read behind it.
    const qsizetype kept = end_ - pos_;
    // The buffer never shrinks. Resizing keeps its content, so the tail is still at pos_ when it
    // is moved below, and the addresses are taken after any reallocation.
    if (buffer_.size() < kept + ChunkBytes)
        buffer_.resize(kept + ChunkBytes);
    // The tail may be longer than the distance it moves, so source and target can overlap; memmove
    // allows that where memcpy would not.
    if (kept > 0 && pos_ > 0)
        std::memmove(buffer_.data(), buffer_.constData() + pos_, size_t(kept));
    pos_ = 0;
    end_ = kept;
    const qint64 got = file_.read(buffer_.data() + kept, ChunkBytes);
    // After a read error the kept tail is not delivered as a line, because it may be cut off in
    // the middle.
    if (got < 0) {
        failed_ = true;
        return false;
    }
    end_ = kept + got;
    // A short read is not taken for the end of the file; only a read of 0 bytes is. The last line
    // without a line end is therefore given out after one more, empty read.
    if (got == 0)
        eof_ = true;
    return got > 0;
}

// Searches the unread bytes for a CR and refills until one is found or the file ends. An LF
// without a CR before it does not end a line and stays part of it. Empty lines are returned as
// empty views with true, so callers must not take an empty view for the end.
bool LineReader::next(QByteArrayView& line)
{
    if (failed_ || !file_.isOpen())
        return false;
    for (;;) {
        // Both values are taken anew in each round, because fill() may have moved the bytes or
        // reallocated the buffer.
        const char* begin = buffer_.constData() + pos_;
        const qsizetype left = end_ - pos_;
        const void* cr = left > 0 ? std::memchr(begin, '\r', size_t(left)) : nullptr;
        if (cr) {
            const qsizetype at = static_cast<const char*>(cr) - begin;
            // A CR at the end of the buffer may be the first half of CR LF.
            if (at + 1 == left && !eof_) {
                // At the end of the file fill() returns false with eof_ set, and the next round
                // accepts the CR as a lone one. Without this wait, an LF arriving with the next
                // chunk would become the first byte of the following line and shift all its fields
                // by one.
                if (!fill() && failed_)
                    return false;
                continue;
            }
            line = QByteArrayView(begin, at);
            qsizetype used = at + 1;
            if (at + 1 < left && begin[at + 1] == '\n')
                ++used;
            pos_ += used;
            // The line end is counted too, so position() equals size() once the file is read
            // through.
            consumed_ += used;
            return true;
        }
        if (!eof_) {
            if (!fill() && failed_)
                return false;
            continue;
        }
        // A file that ends with a line end gives no extra empty line.
        if (left == 0)
            return false;
        line = QByteArrayView(begin, left);
        pos_ += left;
        consumed_ += left;
        return true;
    }
}

QByteArray firstLine(const QString& path)
{
    LineReader reader(path);
    QByteArrayView line;
    if (!reader.open() || !reader.next(line))
        return {};
    // The bytes are copied because the view points into the buffer of the reader, which is
    // destroyed on return.
    return line.toByteArray();
}

// The length is tested first, so that 70 bytes are there to compare. An item line fails because
// its item code stands in those bytes, and the empty line of an unreadable file fails on its
// length, which makes isKbFile false for it.
bool isHeader(QByteArrayView line)
{
    if (line.size() != RecordBytes)
        return false;
    return std::all_of(line.begin(), line.begin() + 70, [](char c) { return c == ' '; });
}

bool isKbFile(const QString& path)
{
    return isHeader(firstLine(path));
}

QString editionText(QByteArrayView header)
{
    return field(header, 71, 2) + QStringLiteral("年") + field(header, 73, 2) + QStringLiteral("月号");
}

QString cityName(QByteArrayView header)
{
    // The five bytes are not trimmed, so a shorter code padded with blanks does not match a table
    // entry.
    return cityNameOf(field(header, 75, 5));
}

QString cityNameOf(QStringView code)
{
    // The binary search depends on the table being in ascending code order; a new city must be
    // inserted at its place, not appended.
    const auto found = std::lower_bound(
        Cities.begin(), Cities.end(), code,
        [](const City& city, QStringView sought) { return QStringView(city.code) < sought; });
    // The search gives the first code that is not less than the one sought, so equality must still
    // be tested: "01209" lands on "01210" and would otherwise be named 岩見沢.
    if (found != Cities.end() && QStringView(found->code) == code)
        return QString::fromUtf16(found->name);
    return QStringLiteral("？");
}

std::size_t cityCount()
{
    return Cities.size();
}

const City& cityAt(std::size_t index)
{
    // An index of cityCount() or more throws std::out_of_range. The reference is to the static
    // table and stays valid.
    return Cities.at(index);
}

namespace {

// Bytes from `from` (counting from 1) for `width` bytes, into `out`; `walk`
// is a character boundary at or before the range's start, carried from one
// field to the next so that a line is walked once. With trimEnd the blanks
// at the field's end are left out before it is decoded (a blank byte is
// never the second byte of a character).
void cut(QByteArrayView line, int from, int width, qsizetype& walk, QString& out,
         bool trimEnd = false)
{
    const qsizetype size = line.size();
    // The range becomes zero-based with an exclusive end: from 11, width 30 gives 10 to 40, or 10
    // to 25 on a line of 25 bytes.
    const qsizetype begin = qsizetype(from) - 1;
    const qsizetype end = std::min<qsizetype>(begin + width, size);
    if (begin < 0 || begin >= end) {
        ownSized(out, 0);
        return;
    }
    // Walk the characters, so that a trail byte is never taken for a
    // character of its own; the half character the range starts inside is
    // skipped.
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
    // A double-byte character across the start carries the walk one byte past `begin`. If one
    // occupies bytes 40 and 41, the name stops before it and leaves `walk` at offset 39; the
    // specification, starting at offset 40, then steps to 41 and drops the half.
    qsizetype at = walk;
    while (at < begin)
        at += text::isCp932LeadByte(bytes[at]) ? 2 : 1;
    const qsizetype first = at;
    while (at < end) {
        const qsizetype step = text::isCp932LeadByte(bytes[at]) ? 2 : 1;
        if (at + step > end)
            break;  // the range ends inside this character
        at += step;
    }
    // Stored before the blanks are taken off, so the next field does not walk over them again.
    walk = at;
    if (trimEnd) {
        while (at > first && bytes[at - 1] == ' ')
            --at;
    }
    if (first >= at) {
        ownSized(out, 0);
        return;
    }
    text::fromCp932(QByteArrayView(line.data() + first, at - first), out);
}

} // namespace

QString field(QByteArrayView line, int from, int width)
{
    // The walk starts at the beginning of the line on each call, so fields may be asked for in any
    // order.
    qsizetype walk = 0;
    QString out;
    cut(line, from, width, walk, out);
    return out;
}

Item readItem(QByteArrayView line)
{
    Item item;
    readItem(line, item);
    return item;
}

void readItem(QByteArrayView line, Item& item)
{
    // One walk serves all the cuts, so they must stay in ascending byte order. It cannot go back:
    // a field cut after a later one would start too far right and lose its characters.
    qsizetype walk = 0;
    cut(line, 1, 10, walk, item.itemCode);
    cut(line, 11, 30, walk, item.name, true);
    // The padding at the end is already gone before decoding; this takes off blanks in front.
    trimBlanks(item.name);
    cut(line, 41, 30, walk, item.kikaku, true);
    trimBlanks(item.kikaku);
    cut(line, 74, 2, walk, item.unitCode);
    // Offset 81 is byte 82. A line of 81 bytes or fewer gives an empty price and one of 90 bytes a
    // price of nine, which then does not count as all digits.
    const qsizetype priceBytes = line.size() > 81 ? std::min<qsizetype>(11, line.size() - 81) : 0;
    ownSized(item.price, priceBytes);
    if (priceBytes > 0)
        std::memcpy(item.price.data(), line.data() + 81, size_t(priceBytes));
}

QString priceText(QByteArrayView price)
{
    QString out;
    priceText(price, out);
    return out;
}

namespace {

// The length is part of the test, so priceText may index all 11 bytes once this holds.
bool allDigits(QByteArrayView price)
{
    return price.size() == 11 &&
           std::all_of(price.begin(), price.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What the original read a field of other bytes as: the first nine bytes, a
// point and the last two characters.
QString spelledNumber(QByteArrayView price)
{
    // Latin-1 gives one character per byte, so character positions equal byte positions:
    // "0000012A450" becomes "0000012A4.50".
    const QString text = QString::fromLatin1(price);
    return text.left(9) + u'.' + text.right(2);
}

} // namespace

QString priceRefusal(QByteArrayView price, const QString& code)
{
    // Plain digits and blanks are accepted without trying a conversion, so the spelled form is
    // built just for the unusual fields.
    if (allDigits(price) || price.trimmed().isEmpty() ||
        vb::CheckedStoredNumber(spelledNumber(price)).ok())
        return {};
    return CKisotan::priceUnusable(QStringLiteral("建設物価ﾌｧｲﾙ"), code, vb::Error::TypeMismatch);
}

void priceText(QByteArrayView price, QString& out)
{
    // This has no way to report a field that is no number, so priceRefusal must have been asked
    // first. Digit fields are formatted by hand below, without a conversion to double.
    if (!allDigits(price)) {
        // Anything else is spelled as the original spelled it and read as
        // priceRefusal read it, whole: its leading digits would drop what
        // follows a separator.
        const QString last2 = QString::fromLatin1(price).right(2);
        const double value = vb::StoredNumber(spelledNumber(price));
        // The pattern follows the last two characters, not the value: a blank field does not end
        // in "00" and so takes the pattern with a decimal.
        out = vb::Format(value,
                         last2 != u"00" ? QStringView(u"#,##0.0##") : QStringView(u"#,##0"));
        return;
    }
    qint64 whole = 0;
    for (qsizetype i = 0; i < 9; ++i)
        whole = whole * 10 + (price.at(i) - '0');
    // Nine digits with their commas, a point and two decimals.
    char16_t buffer[16];
    // The point's place splits the buffer: up to 11 characters such as "999,999,999" fit into the
    // 12 before it, and a point with two decimals takes three of the four from there on.
    char16_t* const point = buffer + 12;
    const char16_t* const begin = grouped(whole, point);
    char16_t* end = point;
    const char f1 = price.at(9);
    const char f2 = price.at(10);
    // The first decimal is written whenever either digit is not zero, the second only when it is
    // not zero itself: 00000123450 gives "1,234.5", 00000123405 gives "1,234.05" and 00000123400
    // gives "1,234".
    if (f1 != '0' || f2 != '0') {
        *end++ = u'.';
        *end++ = char16_t(f1);
        if (f2 != '0')
            *end++ = char16_t(f2);
    }
    ownSized(out, end - begin);
    std::copy(begin, static_cast<const char16_t*>(end), reinterpret_cast<char16_t*>(out.data()));
}

QByteArray headerRecord(const QString& year, const QString& month, const QString& city)
{
    // The 70 blanks are what isHeader looks for. Each value is padded and then cut to its width,
    // so a wrong length never shifts the later fields: "6" becomes "6 " and "2024" becomes "20".
    // Nothing is refused here.
    QByteArray record(70, ' ');
    record += (year.toLatin1() + "  ").left(2);
    record += (month.toLatin1() + "  ").left(2);
    record += (city.toLatin1() + "     ").left(5);
    record += QByteArray(RecordBytes - record.size(), ' ');
    return record;
}

QByteArray itemRecord(const QString& itemCode, const QString& name, const QString& kikaku,
                      const QString& unitCode, const QString& price, QString* why)
{
    // `why` is written on a refusal only and keeps its old text on success, so callers must judge
    // by the empty record.
    const auto refuse = [why](const QString& reason) {
        if (why)
            *why = reason;
        return QByteArray();
    };
    // Compares with the ASCII digits, so full-width digits are refused; an empty text is refused
    // as well.
    const auto digitsOnly = [](QStringView s) {
        return !s.isEmpty()
            && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    if (itemCode.size() != 10 || !digitsOnly(itemCode))
        return refuse(QStringLiteral("item code %1 is not ten digits").arg(itemCode));
    // The width counts encoded bytes, not characters: 15 double-byte characters fill 30. A text
    // that is too long is refused rather than cut.
    const auto padded = [](const QString& text, int width) -> std::optional<QByteArray> {
        auto bytes = text::toCp932Strict(text);
        if (!bytes || bytes->size() > width)
            return std::nullopt;
        return *bytes + QByteArray(width - bytes->size(), ' ');
    };
    const auto nameBytes = padded(name, 30);
    if (!nameBytes)
        return refuse(QStringLiteral("name %1 does not fit 30 bytes of code page 932").arg(name));
    const auto kikakuBytes = padded(kikaku, 30);
    if (!kikakuBytes)
        return refuse(
            QStringLiteral("specification %1 does not fit 30 bytes of code page 932").arg(kikaku));
    if (unitCode.size() != 2 || unitCode.toLatin1().size() != 2 || unitCode.contains(u'?'))
        return refuse(QStringLiteral("unit code %1 is not two characters").arg(unitCode));
    // "1234.5" splits into "1234" and "5". A missing fraction is allowed, as in "1234" or "12.",
    // but ".5" is refused for its empty whole part, and so are signs, grouping commas and a second
    // point.
    const QStringList parts = price.split(u'.');
    const QString whole = parts.value(0);
    const QString fraction = parts.size() > 1 ? parts.at(1) : QString();
    if (parts.size() > 2 || whole.size() > 9 || !digitsOnly(whole) || fraction.size() > 2
        || (!fraction.isEmpty() && !digitsOnly(fraction)))
        return refuse(QStringLiteral("price %1 is not a price of the file").arg(price));
    // The parts are joined without separators, so each must have its exact width: the first three
    // fill bytes 1-70, and the blanks between the later ones stand for bytes 71-73 and 76-81.
    QByteArray record = itemCode.toLatin1();
    record += *nameBytes;
    record += *kikakuBytes;
    record += "   ";
    record += unitCode.toLatin1();
    record += "      ";
    record += whole.rightJustified(9, u'0').toLatin1();
    // The fraction is filled with zeros on the right, because its first digit is tenths: "5" must
    // become "50", not "05". With the whole part filled on the left, 1234.5 is stored as
    // 00000123450.
    record += fraction.leftJustified(2, u'0').toLatin1();
    // Byte 92 ends the price, so eight blanks complete the 100 bytes.
    record += QByteArray(RecordBytes - record.size(), ' ');
    return record;
}

} // namespace kb
