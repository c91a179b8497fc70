// The ini reader over any bytes: a file read whole, its values and sections
// looked up, and a value set in the copy.
#include "FuzzSupport.h"
#include "platform/ini/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::silenceMessages();
    const QString path = fuzz::asFile(QStringLiteral("Vrk.ini"), data, size);
    ini::Document document;
    if (!document.load(path))
        return 0;
    // The names the programs read, and names taken from the input itself.
    QStringList sections = {QStringLiteral("System"), QStringLiteral("地域区分"),
                            QStringLiteral("Download")};
    for (const QString& line : ini::readSection(path, QStringLiteral("System")))
        sections.append(line.section(u'=', 0, 0));
    for (const QString& section : sections) {
        for (const QString& line : document.sectionLines(section)) {
            const QString key = line.section(u'=', 0, 0);
            (void)document.value(section, key);
            (void)document.value(section, key, 8);
        }
        (void)document.value(section, QStringLiteral("cnt"));
        (void)document.setValue(section, QStringLiteral("cnt"), QStringLiteral("1"));
    }
    (void)ini::readValue(path, QStringLiteral("System"), QStringLiteral("Password"));
    return 0;
}
