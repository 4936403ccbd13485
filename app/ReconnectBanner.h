#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// The strip across the main window while the console reconnects by itself:
// why the session was lost, which attempt runs, and "退出". It is not a
// dialog: every window stays usable meanwhile.
class ReconnectBanner : public QFrame
{
    Q_OBJECT
public:
    explicit ReconnectBanner(QWidget *parent = nullptr);

    // The cause (one line) and the attempt now running or next.
    void showAttempt(const QString &cause, int attempt);
    QString text() const;
    QPushButton *quitButton() const { return m_quit; }

signals:
    void quitClicked();

private:
    QLabel *m_text;
    QPushButton *m_quit;
};
