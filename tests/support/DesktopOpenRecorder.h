#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Records what the desktop was asked to open, in place of the desktop's own
// handler: QDesktopServices::setUrlHandler(scheme, &recorder, "open").
class DesktopOpenRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};
