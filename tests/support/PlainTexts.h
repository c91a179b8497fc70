#pragma once

#include <QLabel>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

// The labels of a window that would draw their text as markup rather than as
// it stands: a label given rich text, or one left to guess that finds its
// text looks like markup ("<S>3|3" drawn as "3|3" struck through). Each is
// named by its object name and text.
namespace plaintexts {

[[nodiscard]] inline bool drawnAsMarkup(const QLabel& label)
{
    return label.textFormat() == Qt::RichText ||
           (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
}

[[nodiscard]] inline QStringList markupLabels(const QWidget& window)
{
    QStringList found;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (drawnAsMarkup(*label))
            found << label->objectName() + QStringLiteral(": ") + label->text();
    }
    return found;
}

// Stored texts that read as markup when a label guesses: a quantity formula,
// a tag, an entity inside a tag and an entity alone.
inline const QStringList& markupLike()
{
    static const QStringList texts = {QStringLiteral("<S>3|3"), QStringLiteral("<b>太字</b>"),
                                      QStringLiteral("<u>A&amp;B</u>"), QStringLiteral("1&lt;2")};
    return texts;
}

} // namespace plaintexts
