#include "platform/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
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

    ASSERT_TRUE(ui::installQtTranslations());
    const QString lookIn = lookInCaption();
    const QString cancel = cancelCaption();
    // Leave the application as the other tests expect it.
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }

    EXPECT_TRUE(hasJapanese(lookIn)) << lookIn.toStdString();
    EXPECT_EQ(cancel, QStringLiteral("キャンセル"));
}
