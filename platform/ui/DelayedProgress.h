#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QProgressDialog;
class QTimer;
class QWidget;

namespace ui {

// The progress of long work on the user-interface thread: a progress dialog
// over the owner's window once the work has run past a second. A message box
// asked meanwhile holds every progress: none shows while a box is up and the
// time a box is up is not counted, so a question never has a progress come up
// over it and take its keyboard; a progress already shown stays beneath the
// box, which stands over it. Once the box is answered, a progress whose
// second has passed shows at once. The dialog goes when the object does.
class DelayedProgress
{
public:
    static constexpr int DelayMs = 1000;

    DelayedProgress(QWidget* owner, const QString& title, const QString& label, int maximum = 100);
    ~DelayedProgress();
    DelayedProgress(const DelayedProgress&) = delete;
    DelayedProgress& operator=(const DelayedProgress&) = delete;

    // How the dialog shows, set before it does: its object name, its
    // modality (window-modal unless set), a cancel button with its caption
    // and what it does (none unless set) and its least width.
    void setObjectName(const QString& name) { objectName_ = name; }
    void setModality(Qt::WindowModality modality) { modality_ = modality; }
    void setCancel(const QString& caption, std::function<void()> canceled);
    void setMinimumWidth(int width) { minimumWidth_ = width; }

    void setRange(int minimum, int maximum);
    void setValue(int value);
    void setLabelText(const QString& text);

    // The dialog while it shows; null before.
    [[nodiscard]] QProgressDialog* dialog() const;
    // How long the work has run, boxes left out.
    [[nodiscard]] qint64 elapsed() const;

    // Holds every progress for its lifetime: the message service holds them
    // while it shows a box. Holds nest.
    class Hold
    {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };
    [[nodiscard]] static bool held();

    // The progress dialog shown last that is still on the screen, which a
    // box asked during its work stands over; null when none shows.
    [[nodiscard]] static QWidget* shownLast();

private:
    void pause();
    void resume();
    void showWhenDue();
    void show();

    QPointer<QWidget> owner_;
    QString title_;
    QString label_;
    QString objectName_;
    Qt::WindowModality modality_ = Qt::WindowModal;
    QString cancelCaption_;
    std::function<void()> canceled_;
    int minimumWidth_ = 0;
    int minimum_ = 0;
    int maximum_ = 100;
    int value_ = 0;

    QElapsedTimer clock_;
    qint64 counted_ = 0;
    std::unique_ptr<QTimer> due_;
    QPointer<QProgressDialog> dialog_;
};

} // namespace ui
