// The log pages' installation for tests: the simulator with its file
// service, a throw-away log database whose recordings are the simulator's
// files, the log manager, the file channel, and a working directory whose
// config.ini names the database's port (the pages read it from there).
#pragma once

#include "LogDbProcess.h"
#include "SimCentre.h"
#include "logs/OvServiceLogMgr.h"
#include "media/OvFtpClientMgr.h"
#include "media/TcpSocketClient.h"
#include "media/TcpSocketClientThread.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

struct LogSite
{
    SimCentre site;
    std::unique_ptr<LogDbProcess> db;
    std::unique_ptr<OvServiceLogMgr> logs;
    std::unique_ptr<TcpSocketClientThread> files;
    std::unique_ptr<OvFtpClientMgr> ftp;
    QString mediaRoot;
    QTemporaryDir dir;

    // Starts everything and makes the working directory current; the
    // config.ini path is returned through *ini. Empty: what failed.
    QString start(QString *ini)
    {
        if (!dir.isValid())
            return QStringLiteral("no temporary directory");
        if (!site.start())
            return QStringLiteral("the simulator did not start");
        const QString root = site.sim->command("media root");
        if (!root.startsWith(QLatin1String("ok ")))
            return QStringLiteral("media root: ") + root;
        mediaRoot = root.mid(3);
        db = std::make_unique<LogDbProcess>(QStringList{"--record-root", mediaRoot});
        if (!db->isRunning())
            return db->errorString();
        logs = std::make_unique<OvServiceLogMgr>(site.centre.get());
        files = std::make_unique<TcpSocketClientThread>();
        files->client()->setServer(QStringLiteral("127.0.0.1"), site.sim->mediaPort());
        files->client()->setRecordServer(QStringLiteral("127.0.0.1"), site.sim->mediaPort());
        ftp = std::make_unique<OvFtpClientMgr>(files->client());
        *ini = dir.filePath(QStringLiteral("config.ini"));
        QFile f(*ini);
        if (!f.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write ") + *ini;
        f.write("[Setting]\nMySqlPort=" + QByteArray::number(db->port()) + "\n");
        f.close();
        QDir::setCurrent(dir.path());
        return QString();
    }

    // The channel ends before the simulator it talks to.
    void stop()
    {
        ftp.reset();
        files.reset();
        site.stopThread();
    }
};
