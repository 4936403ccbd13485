#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

class QLabel;
class QTimer;

// The left part of the main window's status bar: the connection (server
// address, user, state), the rows the current page shows out of its total,
// the file-transfer queue while it is not empty, and a configuration file
// that could not be written (until a write succeeds).
class ConsoleStatusLine : public QWidget
{
    Q_OBJECT
public:
    enum class Connection { Connected, Lost, Reconnecting };
    // Items running and waiting in the file-transfer queue.
    using QueueProbe = std::function<std::pair<int, int>()>;
    static constexpr int kQueuePollMs = 500;
    // Seconds since the server last answered a login or keep-alive while
    // logged in; negative when there is no session to ask about.
    using SilenceProbe = std::function<int()>;
    // Keep-alives leave every 21 s: two of them unanswered is worth saying.
    static constexpr int kSilentSeconds = 45;
    static constexpr int kSilencePollMs = 1000;

    explicit ConsoleStatusLine(QWidget *parent = nullptr);

    void setSession(const QString &serverAddress, const QString &user);
    void setConnection(Connection state);
    // Reconnecting, with the attempt now running or next.
    void setReconnecting(int attempt);
    void setSilenceProbe(SilenceProbe probe);
    // Asks the probe now (the timer does it every second).
    void checkSilence();
    Connection connection() const { return m_state; }
    // A negative total: the page reports no rows (the part is hidden).
    void setRows(int shown, int total);
    void setQueueProbe(QueueProbe probe);
    void setQueue(int running, int waiting);
    // A standing remark after the other parts (no tray for the alerts);
    // empty hides it.
    void setNote(const QString &text);
    QString noteText() const;

    QString connectionText() const;
    QString rowsText() const;
    QString queueText() const;
    // The failure of the last configuration write; empty hides it.
    void setConfigFailure(const QString &failure);
    QString configFailureText() const;

private:
    void refreshConnection();

    QLabel *m_connection;
    QLabel *m_rows;
    QLabel *m_queue;
    QLabel *m_config;
    QLabel *m_note;
    QTimer *m_queueTimer;
    QueueProbe m_probe;
    QTimer *m_silenceTimer;
    SilenceProbe m_silenceProbe;
    int m_silence = -1;
    int m_attempt = 0;
    QString m_server;
    QString m_user;
    Connection m_state = Connection::Connected;
};
