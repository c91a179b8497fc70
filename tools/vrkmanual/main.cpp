#include "tools/vrkmanual/ManualBook.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>

#include <cstdio>

// vrkmanual <chapters folder> <output PDF> [--images DIR]... [--shots PROGRAM DIR PROGRAM-FOLDER]
//
// Builds the manual. With --shots it first runs PROGRAM to take the
// screenshots of the windows into DIR (which then comes first among the
// picture folders); a screenshot run that fails costs only its pictures.
namespace {

void print(const QString& text)
{
    std::fprintf(stderr, "vrkmanual: %s\n", text.toUtf8().constData());
}

int usage()
{
    print(QStringLiteral("usage: vrkmanual CHAPTERS OUTPUT.pdf [--images DIR]... "
                         "[--shots PROGRAM DIR PROGRAM-FOLDER]"));
    return 2;
}

void takeShots(const QString& program, const QString& dir, const QString& programFolder)
{
    if (!QDir().mkpath(dir)) {
        print(QStringLiteral("cannot make %1; the manual goes without screenshots").arg(dir));
        return;
    }
    // Pictures of an earlier run would no longer show the program as built.
    QDir folder(dir);
    for (const QString& old : folder.entryList({QStringLiteral("*.png")}, QDir::Files))
        folder.remove(old);
    QProcess shots;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    shots.setProcessEnvironment(environment);
    shots.setProcessChannelMode(QProcess::ForwardedChannels);
    shots.start(program, {programFolder, dir});
    if (!shots.waitForStarted()) {
        print(QStringLiteral("%1 did not start; the manual goes without screenshots").arg(program));
        return;
    }
    if (!shots.waitForFinished(120000)) {
        shots.kill();
        shots.waitForFinished();
        print(QStringLiteral("the screenshots took too long and were stopped"));
        return;
    }
    if (shots.exitStatus() != QProcess::NormalExit || shots.exitCode() != 0)
        print(QStringLiteral("the screenshots ended with an error; those taken are used"));
}

} // namespace

int main(int argc, char* argv[])
{
    // The book is only drawn, never shown: no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QElapsedTimer clock;
    clock.start();
    QStringList args = QGuiApplication::arguments().mid(1);
    if (args.size() < 2)
        return usage();
    const QString chapters = args.takeFirst();
    const QString output = args.takeFirst();
    ManualBook::Options options;
    options.title = QStringLiteral("土木工事積算システム　操作マニュアル");
    options.subtitle = QStringLiteral("Vrk5　Linux 版");
    QStringList imageDirs;
    while (!args.isEmpty()) {
        const QString option = args.takeFirst();
        if (option == u"--images" && !args.isEmpty()) {
            imageDirs.append(args.takeFirst());
        } else if (option == u"--shots" && args.size() >= 3) {
            const QString program = args.takeFirst();
            const QString dir = args.takeFirst();
            takeShots(program, dir, args.takeFirst());
            imageDirs.prepend(dir);
        } else {
            return usage();
        }
    }
    options.imageDirs = imageDirs;

    ManualBook book(options);
    if (!book.addChapters(chapters) || !book.writePdf(output)) {
        print(book.error());
        return 1;
    }
    for (const QString& missing : book.missingImages())
        print(QStringLiteral("no picture for %1; left out").arg(missing));
    print(QStringLiteral("%1: %2 chapters, %3 pages in %4 ms")
              .arg(output)
              .arg(book.chapterTitles().size())
              .arg(book.pageCount())
              .arg(clock.elapsed()));
    return 0;
}
