#pragma once

// Why a connection ended, as the receive thread saw it. The operator is told
// the cause, and whether it is a loss at all depends on it: a connection
// that never logged in is reported by the login that started it.
enum class ConnectionEnd : int {
    None = 0,  // still running, or never started
    BadAddress,  // the server address or port cannot be used
    Refused,  // nobody listens on the port
    ConnectTimedOut,  // no answer to the connect within its limit
    Unreachable,  // no route to the server
    LoginRefused,  // wrong user name or password
    LoginUnanswered,  // connected, but the login was never answered
    ServerClosed,  // the server closed the connection, or it broke
    KeepAliveTimedOut,  // logged in, but no keep-alive answered for too long
    ServerRestarting,  // closed after the server accepted a restore
    Stopped,  // this console ended it
};

// The loss of a logged-in session (as opposed to a login that failed or a
// connection this console ended itself).
inline bool isSessionLoss(ConnectionEnd end)
{
    return end == ConnectionEnd::ServerClosed || end == ConnectionEnd::KeepAliveTimedOut
        || end == ConnectionEnd::ServerRestarting;
}
