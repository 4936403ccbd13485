#pragma once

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
    // The loss message with its two answers: "确认" (the default: close
    // every window) or "重新连接".
    enum class LossAnswer { Close, Reconnect };
    using LossPresenter = std::function<LossAnswer(const QString &title, const QString &text)>;
    // Logs in again with the same account; true once logged in. A refusal
    // or a failed connect returns false, and the operator is asked again.
    using Reconnector = std::function<bool()>;

    explicit OvNetLosssHandle(OvManageCenter *centre, QObject *parent = nullptr);
    // The centre may outlive the handle and still end a connection: its
    // callbacks then find no handle and do nothing.
    ~OvNetLosssHandle() override;

    void setPresenter(Presenter presenter) { m_presenter = std::move(presenter); }
    void setWindowCloser(WindowCloser closer) { m_closer = std::move(closer); }
    // Both set: the loss message offers the reconnection. Either empty: the
    // plain message, then every window closes.
    void setLossPresenter(LossPresenter presenter) { m_lossPresenter = std::move(presenter); }
    void setReconnector(Reconnector reconnector) { m_reconnector = std::move(reconnector); }
    bool handlingLoss() const { return m_lossOpen; }

    // The conflict text shown for a TerminalConflict body.
    static QString conflictMessage(const QString &jsonText);

signals:
    void netloss_signal();
    void device_conflict_signal(QString json_str);
    // The connection was found lost (GUI thread, before the message shows).
    void connectionLost();

public slots:
    void slot_netloss();
    void slot_device_conflict(QString json_str);

private:
    Presenter m_presenter;
    WindowCloser m_closer;
    LossPresenter m_lossPresenter;
    Reconnector m_reconnector;
    bool m_lossOpen = false;
    OvManageCenter *m_centre = nullptr;
    struct Link;
    std::shared_ptr<Link> m_link;
    // The connection whose loss the operator has answered already: a failed
    // reconnection reports its own end, which the answer in progress covers.
    int m_answeredGeneration = -1;
    bool m_conflictOpen = false;
};
