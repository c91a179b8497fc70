#include "platform/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace ui {

bool installQtTranslations()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    // Dates, month and day names and the other words Qt takes from the
    // locale rather than from its catalogues (the file dialog's date column
    // above all) follow the default locale, not the translations.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    // "qt" is Qt's catalogue of catalogues: qtbase and every installed module.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qt"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get()))
        return false;
    translator.release()->setParent(app);
    return true;
}

} // namespace ui
