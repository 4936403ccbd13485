#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

class QLabel;
class QTimer;

// The left part of the main window's status bar: the connection (server
// address, user, state), the rows the current page shows out of its total,
// and the file-transfer queue while it is not empty.
class ConsoleStatusLine : public QWidget
{
    Q_OBJECT
public:
    enum class Connection { Connected, Lost, Reconnecting };
    // Items running and waiting in the file-transfer queue.
    using QueueProbe = std::function<std::pair<int, int>()>;
    static constexpr int kQueuePollMs = 500;

    explicit ConsoleStatusLine(QWidget *parent = nullptr);

    void setSession(const QString &serverAddress, const QString &user);
    void setConnection(Connection state);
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

private:
    void refreshConnection();

    QLabel *m_connection;
    QLabel *m_rows;
    QLabel *m_queue;
    QLabel *m_note;
    QTimer *m_queueTimer;
    QueueProbe m_probe;
    QString m_server;
    QString m_user;
    Connection m_state = Connection::Connected;
};
