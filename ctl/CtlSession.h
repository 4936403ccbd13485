#pragma once

#include "CtlOptions.h"

#include "protocol/OvManageCenter.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

// One talkback-ctl run's connection: the console's centre with every
// family's manager, logged in with the console's login. The address, user
// and file-channel port come from the command line, else from "config.ini"
// as the console finds it.
class CtlSession
{
public:
    explicit CtlSession(const CtlOptions &options);
    ~CtlSession();
    CtlSession(const CtlSession &) = delete;
    CtlSession &operator=(const CtlSession &) = delete;

    // Checks the settings and the password rules, then logs in. Returns a
    // ctlexit code (Ok when logged in); error() says why not.
    int open();
    QString error() const { return m_error; }

    OvManageCenter &centre() { return m_centre; }
    QString configPath() const { return m_configPath; }
    // The server's IPv4 address once open() has resolved it.
    QString serverIp() const { return m_ip; }
    quint16 mediaPort() const { return m_mediaPort; }

    // Keeps a list manager (or any helper bound to the centre) until the
    // receive thread, which may still call it, has stopped.
    template <typename T> T &own(std::unique_ptr<T> object)
    {
        T &ref = *object;
        m_owned.emplace_back(std::move(object));
        return ref;
    }

private:
    int readSettings();

    const CtlOptions &m_options;
    OvManageCenter m_centre;
    QString m_configPath;
    QString m_host;
    QString m_ip;
    int m_port = 0;
    QByteArray m_user;
    quint16 m_mediaPort = 0;
    QString m_error;
    std::vector<std::shared_ptr<void>> m_owned;
};
