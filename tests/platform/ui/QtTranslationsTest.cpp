#include "platform/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QString lookInCaption()
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const auto* label = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    return label ? label->text() : QString();
}

QString cancelCaption()
{
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

bool hasJapanese(const QString& s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() >= 0x3000; });
}

} // namespace

TEST(QtTranslations, QtsDialogsSpeakJapaneseOnceInstalled)
{
    // Qt loads no translation of its own accord, whatever the locale.
    ASSERT_EQ(lookInCaption(), QStringLiteral("Look in:"));
    ASSERT_EQ(cancelCaption(), QStringLiteral("Cancel"));

    const QLocale before;
    ASSERT_TRUE(ui::installQtTranslations());
    const QString lookIn = lookInCaption();
    const QString cancel = cancelCaption();
    // Dates come from the locale, not from the catalogues.
    const QString month = QLocale().toString(QDate(2026, 12, 14), QStringLiteral("MMM d"));
    const QLocale::Language language = QLocale().language();
    // The file dialog's type column, which Qt's own catalogue leaves in English.
    const QString folder = QCoreApplication::translate("QAbstractFileIconProvider", "Folder");
    // Leave the application as the other tests expect it.
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    QLocale::setDefault(before);

    EXPECT_TRUE(hasJapanese(lookIn)) << lookIn.toStdString();
    EXPECT_EQ(cancel, QStringLiteral("キャンセル"));
    EXPECT_EQ(language, QLocale::Japanese);
    EXPECT_EQ(month, QStringLiteral("12月 14")) << month.toStdString();
    EXPECT_EQ(folder, QStringLiteral("フォルダ"));
}
