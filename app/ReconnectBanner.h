#pragma once

#include <QFrame>
#include <QRect>

#include <functional>

class QLabel;
class QPushButton;

// The strip on the main window while the console reconnects by itself: why
// the session was lost, which attempt runs, and "退出". It is not a dialog:
// every window stays usable meanwhile. It floats over its parent where the
// placement puts it, so showing it never changes the window's layout (which
// must still fit a 1366x768 screen).
class ReconnectBanner : public QFrame
{
    Q_OBJECT
public:
    using Placement = std::function<QRect()>;

    explicit ReconnectBanner(QWidget *parent = nullptr);
    // Where to float in the parent; placed again whenever the parent resizes.
    void setPlacement(Placement placement);

    // The cause (one line) and the attempt now running or next.
    void showAttempt(const QString &cause, int attempt);
    QString text() const;
    QPushButton *quitButton() const { return m_quit; }

signals:
    void quitClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_text;
    QPushButton *m_quit;
    Placement m_placement;

    void place();
};
