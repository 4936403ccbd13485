#include "ConsoleStatusLine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

ConsoleStatusLine::ConsoleStatusLine(QWidget *parent)
    : QWidget(parent),
      m_connection(new QLabel(this)),
      m_rows(new QLabel(this)),
      m_queue(new QLabel(this)),
      m_note(new QLabel(this)),
      m_queueTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("consoleStatusLine"));
    m_connection->setObjectName(QStringLiteral("statusConnection"));
    m_rows->setObjectName(QStringLiteral("statusRows"));
    m_queue->setObjectName(QStringLiteral("statusQueue"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(24);
    layout->addWidget(m_connection);
    layout->addWidget(m_rows);
    layout->addWidget(m_queue);
    layout->addWidget(m_note);
    layout->addStretch(1);
    m_rows->hide();
    m_queue->hide();
    m_note->setObjectName(QStringLiteral("statusNote"));
    m_note->hide();
    m_queueTimer->setInterval(kQueuePollMs);
    connect(m_queueTimer, &QTimer::timeout, this, [this] {
        if (m_probe) {
            const auto counts = m_probe();
            setQueue(counts.first, counts.second);
        }
    });
    refreshConnection();
}

void ConsoleStatusLine::setNote(const QString &text)
{
    m_note->setText(text);
    m_note->setVisible(!text.isEmpty());
}

QString ConsoleStatusLine::noteText() const
{
    return m_note->text();
}

void ConsoleStatusLine::setSession(const QString &serverAddress, const QString &user)
{
    m_server = serverAddress;
    m_user = user;
    refreshConnection();
}

void ConsoleStatusLine::setConnection(Connection state)
{
    m_state = state;
    refreshConnection();
}

QString ConsoleStatusLine::connectionText() const
{
    if (m_state == Connection::Reconnecting)
        return QStringLiteral("连接中断，正在重新连接…");
    const QString state =
        m_state == Connection::Connected ? QStringLiteral("已连接") : QStringLiteral("连接中断");
    return QStringLiteral("服务器 %1  用户 %2  %3").arg(m_server, m_user, state);
}

void ConsoleStatusLine::refreshConnection()
{
    m_connection->setText(connectionText());
}

void ConsoleStatusLine::setRows(int shown, int total)
{
    if (total < 0) {
        m_rows->clear();
        m_rows->hide();
        return;
    }
    m_rows->setText(QStringLiteral("显示 %1 / 共 %2 行").arg(shown).arg(total));
    m_rows->show();
}

QString ConsoleStatusLine::rowsText() const
{
    return m_rows->isHidden() ? QString() : m_rows->text();
}

void ConsoleStatusLine::setQueueProbe(QueueProbe probe)
{
    m_probe = std::move(probe);
    if (m_probe)
        m_queueTimer->start();
    else
        m_queueTimer->stop();
}

void ConsoleStatusLine::setQueue(int running, int waiting)
{
    if (running <= 0 && waiting <= 0) {
        m_queue->clear();
        m_queue->hide();
        return;
    }
    m_queue->setText(QStringLiteral("文件传输：%1 个进行中，%2 个等待").arg(running).arg(waiting));
    m_queue->show();
}

QString ConsoleStatusLine::queueText() const
{
    return m_queue->isHidden() ? QString() : m_queue->text();
}
