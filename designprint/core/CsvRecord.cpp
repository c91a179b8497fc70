/*
 * Builds CSV text field by field and writes it to disk in one go. A Field knows how it is quoted,
 * record joins fields into a string, and Writer gathers whole lines until save or saveTold encodes
 * them. Nothing touches the disk before that, so a caller can add lines in any number of steps.
 */
#include "designprint/core/CsvRecord.h"

#include "platform/io/FileWrite.h"
#include "platform/msg/MessageService.h"
#include "platform/text/Cp932.h"

namespace csv {

void Field::appendTo(QString& line) const
{
    // Bare values go out unescaped, which holds because the factories put just currency figures or
    // nothing in them. An empty text field still gives two quotes, unlike none().
    if (kind_ == Kind::Bare) {
        line += value_;
        return;
    }
    line += u'"';
    if (value_.contains(u'"')) {
        QString doubled = value_;
        // The text 5"A is written as "5""A".
        doubled.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        line += doubled;
    } else {
        line += value_;
    }
    line += u'"';
}

QString record(const QList<Field>& fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += u',';
        fields[i].appendTo(line);
    }
    return line;
}

void Writer::line(const QList<Field>& fields)
{
    // An empty list adds just the line end, the same as emptyLine().
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text_ += u',';
        fields[i].appendTo(text_);
    }
    text_ += QStringLiteral("\r\n");
}

void Writer::texts(const QStringList& fields)
{
    QList<Field> line;
    line.reserve(fields.size());
    for (const QString& f : fields)
        line.append(Field::text(f));
    this->line(line);
}

int Writer::save(const QString& path, QString& description) const
{
    description.clear();
    // Checked before the file is replaced, so unencodable text leaves the existing file alone.
    const qsizetype bad = text::firstUnencodable(text_);
    if (bad >= 0) {
        // A character outside the basic plane takes two QChars; both are needed to show it in the
        // message.
        const qsizetype n = text_.at(bad).isHighSurrogate() ? 2 : 1;
        description = QStringLiteral("ファイルに書き込めない文字「%1」が含まれています")
                          .arg(text_.mid(bad, n));
        return 5;
    }
    const io::WriteResult written = io::replaceFile(path, text::toCp932(text_));
    if (!written.ok()) {
        description = written.detail;
        return written.errorNumber;
    }
    return 0;
}

int Writer::saveTold(const QString& path) const
{
    QString description;
    const int status = save(path, description);
    if (status != 0) {
        MsgBox(QStringLiteral("CSV作成前処理中にエラーが発生しました\n") + description, vbCritical,
               QStringLiteral("CSV作成"));
        return status;
    }
    MsgBox(QStringLiteral("CSVファイルを作成しました"), vbInformation, QStringLiteral("CSV作成"));
    return 0;
}

} // namespace csv
