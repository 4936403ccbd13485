#pragma once

#include "protocol/ConnectionEnd.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class OvManageCenter;

// The GUI-side end of the connection: turns the receive thread's loss and
// device-ID conflict callbacks into queued signals, and their slots into
// operator messages. How a message is shown is the shell's business: it sets
// the presenter (a modal message dialog) and the window closer.
class OvNetLosssHandle : public QObject
{
    Q_OBJECT
public:
    // Shows a modal message with a title; returns when the operator closed it.
    using Presenter = std::function<void(const QString &title, const QString &text)>;
    using WindowCloser = std::function<void()>;
    // Takes over a lost session (the shell's automatic reconnection); runs
    // on the GUI thread and returns at once.
    using LossTaker = std::function<void(ConnectionEnd end)>;

    explicit OvNetLosssHandle(OvManageCenter *centre, QObject *parent = nullptr);
    // The centre may outlive the handle and still end a connection: its
    // callbacks then find no handle and do nothing.
    ~OvNetLosssHandle() override;

    void setPresenter(Presenter presenter) { m_presenter = std::move(presenter); }
    void setWindowCloser(WindowCloser closer) { m_closer = std::move(closer); }
    // Set: a lost session goes to it, no message is shown and no window
    // closes. Empty: the loss message, then every window closes.
    void setLossTaker(LossTaker taker) { m_lossTaker = std::move(taker); }
    bool handlingLoss() const { return m_lossOpen; }

    // What the operator is told about a lost session.
    static QString lossText(ConnectionEnd end);
    // The conflict text shown for a TerminalConflict body.
    static QString conflictMessage(const QString &jsonText);

signals:
    // A connection ended: which one (its generation) and why.
    void netloss_signal(int generation, int end);
    void device_conflict_signal(QString json_str);
    // A logged-in session was lost (GUI thread, before anything is shown).
    void connectionLost(int end);

public slots:
    void slot_netloss(int generation, int end);
    void slot_device_conflict(QString json_str);

private:
    Presenter m_presenter;
    WindowCloser m_closer;
    LossTaker m_lossTaker;
    bool m_lossOpen = false;
    OvManageCenter *m_centre = nullptr;
    struct Link;
    std::shared_ptr<Link> m_link;
    bool m_conflictOpen = false;
};
