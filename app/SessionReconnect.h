#pragma once

class InfoCenterMgr;
class OvManageCenter;

// Logs the console in again after a lost connection, with the account and
// server of the lost session, while every window stays open. The outcomes
// are the login dialog's: accepted, the open screens fetch their lists
// again; refused, the wrong-credentials message; a failed connect is told
// by the loss message, which offers the reconnection again.
class SessionReconnect
{
public:
    SessionReconnect(OvManageCenter &centre, InfoCenterMgr &window) : m_centre(centre), m_window(window) { }

    // Marks the status line: the connection is lost.
    void markLost();
    // One attempt; true once logged in.
    bool run();

private:
    OvManageCenter &m_centre;
    InfoCenterMgr &m_window;
};
