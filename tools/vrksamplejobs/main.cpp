#include "platform/msg/MessageService.h"
#include "tools/vrksamplejobs/SampleJobs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <filesystem>
#include <system_error>

// vrksamplejobs <program folder> <Sample folder>
//
// Makes the sample jobs "sample1.qe5", "sample2.qe5" and their job list
// "VrkKoji.lst" from the templates, unit-price folders and defaults of the
// program folder. They are made in a folder beside the Sample folder and
// moved into it only when everything succeeded, so a failed build leaves
// the old files as they were.
namespace {

void report(const QString& text)
{
    std::fprintf(stderr, "vrksamplejobs: %s\n", text.toLocal8Bit().constData());
}

// A message box of the program is a failure of the build: it would have
// stopped an estimator too.
class FailingMessages final : public msg::MessageService
{
public:
    int show(const msg::Message& message) override
    {
        report(message.title + QStringLiteral(": ") + message.prompt);
        ++shown;
        return message.defaultResult();
    }
    int shown = 0;
};

bool moveInto(const QString& from, const QString& to)
{
    const QStringList names = QDir(from).entryList(QDir::Files);
    for (const QString& name : names) {
        std::error_code error;
        std::filesystem::rename(QDir(from).filePath(name).toStdString(),
                                QDir(to).filePath(name).toStdString(), error);
        if (error) {
            report(QStringLiteral("%1: %2").arg(name, QString::fromStdString(error.message())));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        report(QStringLiteral("usage: vrksamplejobs <program folder> <Sample folder>"));
        return 2;
    }
    const QString program = QFileInfo(args.at(1)).absoluteFilePath();
    const QString output = QFileInfo(args.at(2)).absoluteFilePath();
    const QString building = output + QStringLiteral(".building");
    QDir(building).removeRecursively();
    if (!QDir().mkpath(building) || !QDir().mkpath(output)) {
        report(QStringLiteral("cannot make %1").arg(building));
        return 1;
    }

    FailingMessages messages;
    const msg::ScopedMessageService scope(&messages);
    const QString error = samplejobs::build(program, building);
    if (!error.isEmpty() || messages.shown != 0 || !moveInto(building, output)) {
        if (!error.isEmpty())
            report(error);
        QDir(building).removeRecursively();
        return 1;
    }
    QDir(building).removeRecursively();
    return 0;
}
