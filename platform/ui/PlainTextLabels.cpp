#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>

// Every label shows its text as it stands, in every window. A label guesses
// from its text whether to read it as markup, and the texts the labels show
// are the user's: a formula stored as "<S>3|3" would show as "3|3" struck
// through, a name holding "<b>" in bold and "&amp;" as "&". No label of the
// programs draws markup, so a label that was given no format of its own is
// made plain as it is first polished, before it is ever drawn. The tool tips
// are drawn by a label too and follow the same rule.
//
// A window title holding "[*]" (a job, a file or a format named so) loses it
// too: the title bar reads it as the place of the modified mark. No window of
// the programs uses that mark, so every "[*]" of a title is doubled, which
// the title bar shows as one "[*]".
//
// Every program that loads this library gets the rule when its application
// object is made.
namespace {

class PlainTextLabels final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowTitleChange) {
            keepTitleAsItStands(watched);
            return false;
        }
        if (event->type() != QEvent::Polish)
            return false;
        if (auto* label = qobject_cast<QLabel*>(watched);
            label && label->textFormat() == Qt::AutoText)
            label->setTextFormat(Qt::PlainText);
        return false;
    }

private:
    static constexpr const char* EscapedTitle = "vrkEscapedTitle";

    static void keepTitleAsItStands(QObject* watched)
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window)
            return;
        const QString title = window->windowTitle();
        // The title this filter set itself comes back here once more.
        if (window->property(EscapedTitle).toString() == title)
            return;
        if (!title.contains(Mark))
            return;
        QString escaped = title;
        escaped.replace(Mark, QStringLiteral("[*][*]"));
        window->setProperty(EscapedTitle, escaped);
        window->setWindowTitle(escaped);
    }

    static inline const QString Mark = QStringLiteral("[*]");
};

void installPlainTextLabels()
{
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
        application->installEventFilter(new PlainTextLabels(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installPlainTextLabels)
