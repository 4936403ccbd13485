/*
 * Implements the status-line widget: five labels in one row, two timers and the probes that feed
 * them. refreshConnection rebuilds the connection label from server, user, state, attempt and
 * seconds of silence whenever any of them changes. The rows, queue, configuration and note labels
 * hide themselves when their value is empty or out of range. Configuration write failures arrive
 * through the reporter set on configfile and are queued onto the main thread.
 */
#include "ConsoleStatusLine.h"

#include "config/ConfigFile.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>

ConsoleStatusLine::ConsoleStatusLine(QWidget *parent)
    : QWidget(parent),
      m_connection(new QLabel(this)),
      m_rows(new QLabel(this)),
      m_queue(new QLabel(this)),
      m_config(new QLabel(this)),
      m_note(new QLabel(this)),
      m_queueTimer(new QTimer(this)),
      m_silenceTimer(new QTimer(this))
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
    layout->addWidget(m_config);
    layout->addWidget(m_note);
    layout->addStretch(1);
    // Rows and queue start hidden until a page or a non-empty queue reports; the note shows only
    // once text is set.
    m_rows->hide();
    m_queue->hide();
    m_note->setObjectName(QStringLiteral("statusNote"));
    m_note->hide();
    m_config->setObjectName(QStringLiteral("statusConfig"));
    m_config->setStyleSheet(QStringLiteral("color: #c0392b;"));
    // A failed write of "config.ini" (the login's happens before this line
    // exists) is shown here; writes may come from any thread.
    setConfigFailure(configfile::lastWriteFailure());
    // The reporter may fire after this widget is gone or from another thread: the call is queued
    // onto the application object, which lives in the main thread, and the QPointer drops it once
    // the widget is destroyed.
    QPointer<ConsoleStatusLine> self(this);
    configfile::setWriteFailureReporter([self](const QString &failure) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, failure] {
                if (self)
                    self->setConfigFailure(failure);
            },
            Qt::QueuedConnection);
    });
    m_queueTimer->setInterval(kQueuePollMs);
    // Each tick asks the probe and hands both counts to setQueue, which hides the part when both
    // are zero.
    connect(m_queueTimer, &QTimer::timeout, this, [this] {
        if (m_probe) {
            const auto counts = m_probe();
            setQueue(counts.first, counts.second);
        }
    });
    m_silenceTimer->setInterval(kSilencePollMs);
    connect(m_silenceTimer, &QTimer::timeout, this, &ConsoleStatusLine::checkSilence);
    refreshConnection();
}

void ConsoleStatusLine::setSilenceProbe(SilenceProbe probe)
{
    m_silenceProbe = std::move(probe);
    if (m_silenceProbe)
        m_silenceTimer->start();
    else
        m_silenceTimer->stop();
    // Asked at once so the text follows a new or cleared probe without waiting a tick; with no
    // probe the silence becomes -1.
    checkSilence();
}

void ConsoleStatusLine::checkSilence()
{
    const int silence = m_silenceProbe ? m_silenceProbe() : -1;
    // The label is rebuilt only when the seconds change, so an unchanged -1 every second costs
    // nothing.
    if (silence == m_silence)
        return;
    m_silence = silence;
    refreshConnection();
}

void ConsoleStatusLine::setReconnecting(int attempt)
{
    m_attempt = attempt;
    setConnection(Connection::Reconnecting);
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
        return m_attempt > 0 ? QStringLiteral("连接中断，正在重新连接（第 %1 次）…").arg(m_attempt)
                             : QStringLiteral("连接中断，正在重新连接…");
    QString state = m_state == Connection::Connected ? QStringLiteral("已连接") : QStringLiteral("连接中断");
    // Until the 300-s limit ends the session, a server that stopped
    // answering still looks connected: say how long it has been silent.
    if (m_state == Connection::Connected && m_silence >= kSilentSeconds)
        state = QStringLiteral("服务器无应答 %1 秒").arg(m_silence);
    return QStringLiteral("服务器 %1  用户 %2  %3").arg(m_server, m_user, state);
}

void ConsoleStatusLine::refreshConnection()
{
    m_connection->setText(connectionText());
}

void ConsoleStatusLine::setRows(int shown, int total)
{
    // Only a negative total hides the part: (0, 0) still shows zero rows out of zero.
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
    // A hidden part reads as empty even if its label still holds text.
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
    // Hidden only when nothing runs and nothing waits; (0, 2) still shows.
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

void ConsoleStatusLine::setConfigFailure(const QString &failure)
{
    // Line breaks become the full-width colon so the label stays on one line; the tooltip keeps
    // the failure unchanged.
    m_config->setText(failure.isEmpty() ? QString()
                                        : QStringLiteral("配置未保存：")
                              + QString(failure).replace(QLatin1Char('\n'), QStringLiteral("：")));
    m_config->setToolTip(failure);
    m_config->setVisible(!failure.isEmpty());
}

QString ConsoleStatusLine::configFailureText() const
{
    return m_config->isHidden() ? QString() : m_config->text();
}
