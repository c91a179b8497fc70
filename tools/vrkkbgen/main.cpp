#include "platform/io/FileWrite.h"
#include "pricelib/core/KbPriceBook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdio>

// vrkkbgen <source.tsv> <output>
//
// Makes a 建設物価 price-book file (code page 932, 100-byte records, CR LF)
// from a UTF-8 source of tab-separated lines: "header", year, month, city
// code; then one line per item: item code, name, specification, unit code,
// price. Lines beginning with "#" and empty lines are comments. Every record
// is checked to be 100 bytes; any line that does not fit fails the build and
// leaves no output.
namespace {

void report(const QString& text)
{
    std::fprintf(stderr, "vrkkbgen: %s\n", text.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        report(QStringLiteral("usage: vrkkbgen <source.tsv> <output>"));
        return 2;
    }
    const QString sourcePath = QString::fromLocal8Bit(argv[1]);
    const QString outputPath = QString::fromLocal8Bit(argv[2]);
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        report(QStringLiteral("%1: %2").arg(sourcePath, source.errorString()));
        return 1;
    }
    const QStringList lines = QString::fromUtf8(source.readAll()).split(u'\n');
    QByteArray out;
    bool header = false;
    int number = 0;
    for (QString line : lines) {
        ++number;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList cells = line.split(u'\t');
        const QString where = QStringLiteral("%1:%2: ").arg(sourcePath).arg(number);
        QByteArray record;
        if (cells.value(0) == u"header") {
            if (header || cells.size() != 4) {
                report(where + QStringLiteral("one header of year, month and city comes first"));
                return 1;
            }
            header = true;
            record = kb::headerRecord(cells.at(1), cells.at(2), cells.at(3));
            if (!kb::isHeader(record)) {
                report(where + QStringLiteral("the header is not a price-book header"));
                return 1;
            }
        } else {
            if (!header || cells.size() != 5) {
                report(where + QStringLiteral("an item line has five cells after the header"));
                return 1;
            }
            QString why;
            record = kb::itemRecord(cells.at(0), cells.at(1), cells.at(2), cells.at(3),
                                    cells.at(4), &why);
            if (record.isEmpty()) {
                report(where + why);
                return 1;
            }
        }
        if (record.size() != kb::RecordBytes) {
            report(where + QStringLiteral("the record is %1 bytes").arg(record.size()));
            return 1;
        }
        out += record;
        out += "\r\n";
    }
    if (!header) {
        report(sourcePath + QStringLiteral(": no header"));
        return 1;
    }
    QDir().mkpath(QFileInfo(outputPath).absolutePath());
    if (const io::WriteResult written = io::replaceFile(outputPath, out); !written.ok()) {
        report(QStringLiteral("%1: %2").arg(outputPath, written.detail));
        return 1;
    }
    return 0;
}
