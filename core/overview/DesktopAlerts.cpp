/*
 * Turns the overview model's signals into tray colours and desktop messages for an AlertSink.
 * Offline reports gather in `m_offline` while a single-shot timer runs, and its timeout sends them
 * as one message, minus any device that came back in the meantime. Fire alarms and connection
 * changes are sent at once. Every message goes through `tell`, which drops it while muted. The
 * tray state is recomputed on each model change but shown only when it differs from the last one
 * shown.
 */
#include "overview/DesktopAlerts.h"

#include "overview/OverviewModel.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

namespace {
// An offline message names at most this many devices and then adds an ellipsis.
constexpr int kNamesShown = 5;

// Lists the set bits as 1-based channel numbers in ascending order, e.g. 0b101 gives "1、3"; zero
// gives an empty text.
QString channelList(quint32 channels)
{
    QStringList list;
    for (int bit = 0; bit < 32; ++bit) {
        if ((channels >> bit) & 1u)
            list << QString::number(bit + 1);
    }
    return list.join(QStringLiteral("、"));
}
}  // namespace

DesktopAlerts::DesktopAlerts(OverviewModel &model, AlertSink &sink, const AlertSettings &settings,
                             QObject *parent)
    : QObject(parent), m_model(model), m_sink(sink), m_settings(settings), m_window(new QTimer(this))
{
    // Single-shot, so the window opens with the first report and is not pushed back by later ones:
    // every report within it joins the same group.
    m_window->setSingleShot(true);
    m_window->setInterval(kOfflineWindowMs);
    connect(m_window, &QTimer::timeout, this, &DesktopAlerts::flushOfflineGroup);
    connect(&m_model, &OverviewModel::deviceWentOffline, this, &DesktopAlerts::onOffline);
    connect(&m_model, &OverviewModel::deviceCameOnline, this, &DesktopAlerts::onOnline);
    connect(&m_model, &OverviewModel::fireAlarmTriggered, this, &DesktopAlerts::onFireAlarm);
    connect(&m_model, &OverviewModel::connectionChanged, this, &DesktopAlerts::onConnection);
    connect(&m_model, &OverviewModel::changed, this, &DesktopAlerts::updateState);
    // updateState only calls the sink when the state differs from `m_state`.
    m_state = TrayState::Disconnected;  // so that the first state is shown
    updateState();
}

void DesktopAlerts::setOfflineWindowMs(int ms)
{
    m_window->setInterval(ms);
}

void DesktopAlerts::muteFor(int seconds)
{
    // Measured on the model's clock, the same clock `muted()` compares against.
    m_mutedUntil = m_model.now().addSecs(seconds);
    // What was gathered before the mute is not told after it.
    m_offline.clear();
    m_window->stop();
}

bool DesktopAlerts::muted() const
{
    return m_mutedUntil.isValid() && m_model.now() < m_mutedUntil;
}

void DesktopAlerts::tell(const AlertMessage &message)
{
    if (!muted())
        m_sink.showMessage(message);
}

// Reports that come while muted or switched off are dropped, not held back for later.
void DesktopAlerts::onOffline(int family, int id, const QByteArray &name)
{
    if (!m_settings.offline || muted())
        return;
    m_offline.push_back({family, id, name});
    // Only the first report of a group starts the timer; later ones wait for it.
    if (!m_window->isActive())
        m_window->start();
}

// A device back online within the window leaves the group. If that empties it, the timer still
// fires, and flushOfflineGroup then finds nothing to tell.
void DesktopAlerts::onOnline(int family, int id)
{
    m_offline.erase(std::remove_if(m_offline.begin(), m_offline.end(),
                                   [&](const Offline &o) { return o.family == family && o.id == id; }),
                    m_offline.end());
}

void DesktopAlerts::flushOfflineGroup()
{
    // Stopping here matters when this is called directly rather than by the timeout: the next
    // report then opens a fresh window.
    m_window->stop();
    if (m_offline.empty())
        return;
    QStringList names;
    bool oneFamily = true;
    for (const Offline &o : m_offline) {
        // Stays true only if every gathered device shares the first one's family.
        oneFamily = oneFamily && o.family == m_offline.front().family;
        if (names.size() < kNamesShown)
            names << QString::fromLocal8Bit(o.name);
    }
    QString list = names.join(QStringLiteral("、"));
    // E.g. seven devices: five names, then "…", with the full count 7 in the text.
    if (static_cast<int>(m_offline.size()) > kNamesShown)
        list += tr("…");
    AlertMessage message;
    message.kind = AlertMessage::Offline;
    message.title = tr("Terminals offline");
    message.text = tr("%1 terminals offline: %2").arg(static_cast<int>(m_offline.size())).arg(list);
    // A single-family group opens that family's page filtered to offline devices. A mixed group
    // opens the overview (-1).
    message.family = oneFamily ? m_offline.front().family : -1;
    message.offlineOnly = oneFamily;
    // Cleared before telling, so a group is dropped rather than kept when muted.
    m_offline.clear();
    tell(message);
}

// Sent at once, not grouped. It still goes through `tell`, so muting holds it back too.
void DesktopAlerts::onFireAlarm(int id, const QByteArray &name, quint32 channels)
{
    if (!m_settings.fireAlarm)
        return;
    AlertMessage message;
    message.kind = AlertMessage::FireAlarm;
    message.title = tr("Fire alarm triggered");
    message.text = tr("%1: channel %2 triggered").arg(QString::fromLocal8Bit(name), channelList(channels));
    message.family = static_cast<int>(DeviceFamily::FAlarm);
    message.deviceId = id;
    tell(message);
}

void DesktopAlerts::onConnection(bool connected)
{
    // The tray is updated before the settings check, so it follows the connection even when the
    // message is turned off.
    updateState();
    // Each direction has its own setting: a restored connection checks connectionRestored, a lost
    // one connectionLost.
    if (connected ? !m_settings.connectionRestored : !m_settings.connectionLost)
        return;
    AlertMessage message;
    message.kind = connected ? AlertMessage::ConnectionRestored : AlertMessage::ConnectionLost;
    message.title = connected ? tr("Connection restored") : tr("Connection lost");
    message.text = connected ? tr("The console is connected to the server again.")
                             : tr("The connection to the server was lost.");
    tell(message);
}

// Precedence: no connection outranks an alarm, which outranks offline devices. E.g. connected, a
// short circuit and three devices offline gives Alarm. Muting never affects this.
void DesktopAlerts::updateState()
{
    TrayState state = TrayState::AllOnline;
    if (!m_model.connected())
        state = TrayState::Disconnected;
    else if (m_model.hasSevereAlarm())
        state = TrayState::Alarm;
    else if (m_model.offlineTotal() > 0)
        state = TrayState::SomeOffline;
    // The sink hears only changes, not every model update.
    if (state == m_state)
        return;
    m_state = state;
    m_sink.showState(state);
}
