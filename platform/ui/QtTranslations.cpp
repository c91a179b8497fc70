#include "platform/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace ui {
namespace {

// The words of Qt's file-type column that its Japanese catalogue lacks.
class FileTypeWords final : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static const struct
        {
            const char* english;
            const char16_t* japanese;
        } words[] = {{"Folder", u"フォルダ"}, {"Drive", u"ドライブ"}, {"Unknown", u"不明"}};
        for (const auto& word : words) {
            if (qstrcmp(source, word.english) == 0)
                return QString::fromUtf16(word.japanese);
        }
        return {};
    }
};

} // namespace

void useJapaneseSystemDates()
{
    // Qt reads the time category as LC_ALL, else LC_TIME; a set LC_ALL is
    // spread over the other categories so that only the dates change.
    const QByteArray all = qgetenv("LC_ALL");
    if (!all.isEmpty()) {
        for (const char* category :
             {"LC_CTYPE", "LC_NUMERIC", "LC_COLLATE", "LC_MONETARY", "LC_MESSAGES"})
            qputenv(category, all);
        qunsetenv("LC_ALL");
    }
    qputenv("LC_TIME", "ja_JP.UTF-8");
}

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
    auto words = std::make_unique<FileTypeWords>();
    if (QCoreApplication::installTranslator(words.get()))
        words.release()->setParent(app);
    return true;
}

} // namespace ui
