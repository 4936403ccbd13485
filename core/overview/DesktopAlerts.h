#pragma once

#include "config/AlertSettings.h"
#include "overview/AlertSink.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>

#include <vector>

class OverviewModel;
class QTimer;

// Decides what the desktop is told while the operator looks elsewhere: a
// fire-alarm trigger at once; devices going offline grouped ("3 台终端离线：…")
// over a window that the first of them opens (a device back online within
// it is left out); a lost and a restored connection. The events told are the
// operator's choice (AlertSettings); muting holds every message back for a
// while but not the tray colour. It only reads the overview.
class DesktopAlerts : public QObject
{
    Q_OBJECT
public:
    static constexpr int kOfflineWindowMs = 10000;
    static constexpr int kMuteSeconds = 3600;

    DesktopAlerts(OverviewModel &model, AlertSink &sink, const AlertSettings &settings,
                  QObject *parent = nullptr);

    void setSettings(const AlertSettings &settings) { m_settings = settings; }
    const AlertSettings &settings() const { return m_settings; }
    void setOfflineWindowMs(int ms);
    // The window of the offline group being gathered (running while one is).
    QTimer *offlineWindow() const { return m_window; }
    int pendingOffline() const { return static_cast<int>(m_offline.size()); }

    void muteFor(int seconds);
    void unmute() { m_mutedUntil = QDateTime(); }
    bool muted() const;
    QDateTime mutedUntil() const { return m_mutedUntil; }

    TrayState state() const { return m_state; }

public slots:
    // Tells the offline group gathered so far (the window's end).
    void flushOfflineGroup();

private:
    struct Offline
    {
        int family;
        int id;
        QByteArray name;
    };

    void onOffline(int family, int id, const QByteArray &name);
    void onOnline(int family, int id);
    void onFireAlarm(int id, const QByteArray &name, quint32 channels);
    void onConnection(bool connected);
    void updateState();
    void tell(const AlertMessage &message);

    OverviewModel &m_model;
    AlertSink &m_sink;
    AlertSettings m_settings;
    std::vector<Offline> m_offline;
    QTimer *m_window;
    QDateTime m_mutedUntil;
    TrayState m_state = TrayState::AllOnline;
};
