#include "PlainTexts.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

// Labels and tool tips show a stored text as it stands, whatever markup it
// looks like.
TEST(PlainTextLabelsTest, LabelsAndToolTipsShowTextsThatLookLikeMarkupAsTheyStand)
{
    for (const QString& text : plaintexts::markupLike()) {
        SCOPED_TRACE(text.toStdString());
        QDialog window;
        auto* layout = new QVBoxLayout(&window);
        auto* label = new QLabel(text, &window);
        layout->addWidget(label);
        // A label that was made before its text and one whose text changes
        // after it shows alike.
        auto* later = new QLabel(&window);
        layout->addWidget(later);
        window.show();
        later->setText(text);
        QApplication::processEvents();
        EXPECT_EQ(plaintexts::markupLabels(window), QStringList());
        // Drawn as it stands, every character of it takes its room.
        EXPECT_GE(label->sizeHint().width(), label->fontMetrics().horizontalAdvance(text));

        QToolTip::showText(window.mapToGlobal(QPoint(5, 5)), text, &window);
        QApplication::processEvents();
        QLabel* tip = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->inherits("QTipLabel"))
                tip = qobject_cast<QLabel*>(w);
        }
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->text(), text);
        EXPECT_FALSE(plaintexts::drawnAsMarkup(*tip));
        QToolTip::hideText();
    }
}

// A window titled after a job, a file or a format whose name holds "[*]"
// shows the name whole in its title bar, and so does a message box.
TEST(PlainTextLabelsTest, WindowTitlesShowANameHoldingTheModifiedMarkAsItStands)
{
    for (const QString& name : {QStringLiteral("表入力-河川[*]改修"), QStringLiteral("[*]"),
                                QStringLiteral("A[*][*]B"), QStringLiteral("[*]x[*]")}) {
        SCOPED_TRACE(name.toStdString());
        QDialog window;
        window.show();
        // Titled after it shows, as the windows that name their job do.
        window.setWindowTitle(name);
        QApplication::processEvents();
        ASSERT_NE(window.windowHandle(), nullptr);
        EXPECT_EQ(window.windowHandle()->title(), name);
        // Titled again with the same name, it stays whole.
        window.setWindowTitle(name);
        QApplication::processEvents();
        EXPECT_EQ(window.windowHandle()->title(), name);

        QDialog before;
        before.setWindowTitle(name);
        before.show();
        QApplication::processEvents();
        EXPECT_EQ(before.windowHandle()->title(), name);
    }
}
