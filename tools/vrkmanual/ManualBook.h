#pragma once

#include <QString>
#include <QStringList>

// The estimator's manual: chapters written in Markdown, one file per chapter,
// laid out with QTextDocument and written as an A4 PDF with a cover, a table
// of contents, running heads and page numbers.
//
// A chapter's first heading ("# …") is its title; "## …" are its sections.
// The tool numbers both. A line holding only an image ("![caption](images/x.png)")
// becomes a figure: the picture, scaled to the text width when wider, and
// its numbered caption below. Pictures are looked for in each of imageDirs
// in turn (the build's screenshots before the ones kept with the source);
// a picture found nowhere is left out and reported in missingImages.
class ManualBook
{
public:
    struct Options
    {
        QString title;    // on the cover and in the PDF's information
        QString subtitle; // below it on the cover
        QStringList imageDirs;
    };

    explicit ManualBook(Options options);

    // Reads the chapters of folder (its *.md files in name order). False with
    // the reason in error() when the folder holds none or one cannot be read.
    [[nodiscard]] bool addChapters(const QString& folder);
    [[nodiscard]] bool addChapter(const QString& fileName, const QString& markdown);

    // Lays the book out and writes it. False with the reason in error().
    [[nodiscard]] bool writePdf(const QString& path);

    [[nodiscard]] const QString& error() const { return error_; }
    [[nodiscard]] const QStringList& missingImages() const { return missing_; }
    [[nodiscard]] const QStringList& chapterTitles() const { return titles_; }
    [[nodiscard]] int pageCount() const { return pages_; }

    // A chapter's title: the text of its first "# " line, without the mark.
    [[nodiscard]] static QString chapterTitle(const QString& markdown);

private:
    struct Chapter
    {
        QString fileName;
        QString markdown;
    };

    Options options_;
    QList<Chapter> chapters_;
    QStringList titles_;
    QStringList missing_;
    QString error_;
    int pages_ = 0;
};
