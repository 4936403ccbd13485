#pragma once

#include <QMetaObject>

#include <functional>

class OvNetLosssHandle;

// Gives the connection-loss handler its GUI: the modal message and the
// closing of every window. Once the main window is up, the message also
// offers "重新连接" beside the default "确认". While an automatic login runs,
// messages are held back: its failure is told by the exit code alone.
class GuiLossPresenter
{
public:
    // The loss dialog's result for "重新连接" ("确认", Esc and the close
    // button all close every window).
    static constexpr int kReconnectResult = 2;

    explicit GuiLossPresenter(OvNetLosssHandle &handle);

    void setQuiet(bool quiet) { m_quiet = quiet; }
    bool quiet() const { return m_quiet; }

    // Offers the reconnection through `attempt` (true once logged in);
    // `lost` runs when a loss is noticed. Empty functions withdraw the offer.
    void offerReconnect(std::function<bool()> attempt, std::function<void()> lost);

private:
    OvNetLosssHandle &m_handle;
    bool m_quiet = false;
    QMetaObject::Connection m_lost;
};
