#pragma once

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// The question before a store as a message box shows it, cut to its screen:
// what holds the figures (a sheet by its folders and name) on a line, each
// figure indented under it.
namespace questiononscreen {

// Whether a line as the box shows it may be the given one: what it shows of
// it, between the ellipses it was cut at, stands in it in that order.
inline bool mayBe(const QString& shown, const QString& given)
{
    if (shown.isEmpty())
        return given.isEmpty();
    const QStringList parts = shown.split(u'…');
    if (!given.startsWith(parts.first()) || !given.endsWith(parts.last()))
        return false;
    qsizetype at = 0;
    for (const QString& part : parts) {
        at = given.indexOf(part, at);
        if (at < 0)
            return false;
        at += part.size();
    }
    return parts.size() > 1 || shown == given;
}

// What the box shows of the given text: its first and last line whole, every
// other line shown (cut at most) or counted where it was left out; a line
// that names a holder names one of them only, and a holder's figures stand
// with it, all of them, or are left out with it.
inline void expectHoldersApart(const QString& shown, const QString& given,
                               const QStringList& holders)
{
    const QStringList lines = shown.split(u'\n');
    const QStringList text = given.split(u'\n');
    ASSERT_GE(lines.size(), 2) << shown.toStdString();
    EXPECT_EQ(lines.first(), text.first());
    EXPECT_EQ(lines.last(), text.last());
    QHash<QString, qsizetype> figuresOf;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!holders.contains(text[i]))
            continue;
        qsizetype n = 0;
        while (i + 1 + n < text.size() && text[i + 1 + n].startsWith(u'　'))
            ++n;
        figuresOf[text[i]] = n;
    }
    static const QRegularExpression leftOut(QStringLiteral("^…（(\\d+) 行省略）…$"));
    qsizetype counted = 0;
    QString holder;
    qsizetype figures = 0;
    const auto holderWhole = [&] {
        if (!holder.isEmpty()) {
            EXPECT_EQ(figures, figuresOf.value(holder)) << holder.toStdString() << "\n"
                                                        << shown.toStdString();
        }
        holder.clear();
        figures = 0;
    };
    for (const QString& line : lines) {
        if (const QRegularExpressionMatch m = leftOut.match(line); m.hasMatch()) {
            counted += m.captured(1).toInt();
            holderWhole();
            continue;
        }
        ++counted;
        if (line.startsWith(u'　')) {
            // Never a figure without its sheet.
            EXPECT_FALSE(holder.isEmpty()) << line.toStdString() << "\n" << shown.toStdString();
            ++figures;
            continue;
        }
        holderWhole();
        QStringList named;
        for (const QString& h : holders) {
            if (mayBe(line, h))
                named.append(h);
        }
        // The question's own lines name no holder.
        if (named.isEmpty())
            continue;
        EXPECT_EQ(named.size(), 1) << line.toStdString() << "\n" << shown.toStdString();
        holder = named.first();
    }
    holderWhole();
    EXPECT_EQ(counted, text.size()) << shown.toStdString();
}

// The most characters a message box's label held at any event it took, from
// before the box was laid out to its answer.
class LabelWatch final : public QObject
{
public:
    LabelWatch() { qApp->installEventFilter(this); }
    ~LabelWatch() override { qApp->removeEventFilter(this); }
    LabelWatch(const LabelWatch&) = delete;
    LabelWatch& operator=(const LabelWatch&) = delete;
    [[nodiscard]] qsizetype most() const { return most_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* label = qobject_cast<QLabel*>(watched);
            label && label->objectName() == QStringLiteral("qt_msgbox_label"))
            most_ = std::max(most_, label->text().size());
        return QObject::eventFilter(watched, event);
    }

private:
    qsizetype most_ = 0;
};

} // namespace questiononscreen
