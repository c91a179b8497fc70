#pragma once

#include "FormatFixture.h"
#include "apps/Ostrel/formatedit/FormatEditorSession.h"
#include "base/core/VrkDBIO.h"
#include "platform/ini/ProfileUty.h"
#include "platform/text/Cp932.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// A session on a format folder of the test's own holding formats made from
// the sample format, and a settings file beside it.
class EditorFixture
{
public:
    EditorFixture()
    {
        VrkDBIO::SetSharedPassword(QStringLiteral("dozoruz"));
        EditorSettings& s = session.settings;
        s.formatFolder = formats.path();
        s.settingsFile = client.filePath(QStringLiteral("Fmt.ini"));
        s.textName = QStringLiteral("ＭＳ Ｐ明朝");
        s.textSize = 11;
        s.twipsPerPixelX = 15;
        s.twipsPerPixelY = 15;
        for (const auto& [file, lines] : {std::pair{"Hys.dat", "工事名\r\n工事場所\r\n"},
                                          std::pair{"Tnh.dat", "名称\r\n規格\r\n"}}) {
            QFile list(formats.path() + u'/' + QString::fromLatin1(file));
            if (!list.open(QIODevice::WriteOnly) || list.write(text::toCp932(QString::fromUtf8(lines))) < 0)
                qFatal("cannot write item list");
        }
    }

    // A format holding the sample's elements.
    void addFormat(const QString& name, FmtRecord f = FormatFolder::sample())
    {
        (void)formats.create(name);
        if (OstrelSub::SaveFormatFrom(formats.path(), name, f) != 0)
            qFatal("cannot write format");
        session.refreshFormatNames();
    }

    FormatEditorSession session;
    FormatFolder formats;
    QTemporaryDir client;
};

// Runs act on the first modal dialog of type T that shows within five
// seconds; a dialog the actions leave open fails the test and is ended, so a
// failing test cannot hang.
template <typename T> void whenShown(std::function<void(T*)> act)
{
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, act = std::move(act)] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (clock->elapsed() > 5000) {
                ADD_FAILURE() << "no dialog " << T::staticMetaObject.className();
                timer->deleteLater();
                delete clock;
                timer->stop();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        delete clock;
        act(dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "dialog left open: " << T::staticMetaObject.className();
            dialog->done(0);
        }
    });
    timer->start();
}
