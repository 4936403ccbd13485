/*
 * Keeps the login settings of section "Setting" in one shared instance. load() copies each present
 * key from the file, unusable() checks the file before a login, and storeAndSave() edits three
 * keys of the freshly read file through configfile::update.
 */
#include "config/LoginConfig.h"

#include "config/ConfigFile.h"
#include "config/IniStore.h"

#include <QFile>
#include <QFileInfo>

namespace {
const QByteArray kSection = "Setting";

void takeText(const QString &path, const char *key, QByteArray &field)
{
    // A missing key leaves the field as it was, so constructor defaults and earlier values
    // survive.
    if (const auto v = configfile::value(path, kSection, key))
        field = *v;
}

void takeInt(const QString &path, const char *key, int &field)
{
    // toInt() gives 0 for a value that is not a number, and that 0 then replaces the field.
    if (const auto v = configfile::value(path, kSection, key))
        field = v->toInt();
}
}  // namespace

LoginConfig &LoginConfig::instance()
{
    static LoginConfig config;
    return config;
}

QString LoginConfig::unusable(const QString &filePath)
{
    const QFileInfo info(filePath);
    if (!info.exists())
        return QString();
    if (info.isDir())
        return QStringLiteral("配置文件 %1 是一个目录，无法读取").arg(filePath);
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("配置文件 %1 无法读取").arg(filePath);
    file.close();
    // The port must parse and lie in 1..65535: "0", "70000" or "80a" each produce a message naming
    // the file and the stored text.
    if (const auto port = configfile::value(filePath, kSection, "ServerPort")) {
        bool ok = false;
        const int value = port->toInt(&ok);
        if (!ok || value <= 0 || value > 65535)
            return QStringLiteral("配置文件 %1 中的 ServerPort=%2 不是有效的端口")
                .arg(filePath, QString::fromLocal8Bit(*port));
    }
    return QString();
}

void LoginConfig::load(const QString &filePath)
{
    path = filePath;
    takeText(path, "User", user);
    takeText(path, "Passwd", password);
    takeText(path, "ServerIp", serverIp);
    takeInt(path, "ServerPort", serverPort);
    takeText(path, "FtpUser", ftpUser);
    takeText(path, "FtpPasswd", ftpPassword);
    takeInt(path, "FtpPort", ftpPort);
}

bool LoginConfig::storeAndSave(const QByteArray &newUser, const QByteArray &newPassword,
                               const QByteArray &newServerIp, int newServerPort)
{
    user = newUser;
    password = newPassword;
    serverIp = newServerIp;
    serverPort = newServerPort;

    // Compared with the file as it is now, not as it was at start-up, and
    // only these three keys change: whatever else was stored since stays.
    return configfile::update(path, [this](IniStore &store) {
        const auto storedIp = store.value(kSection, "ServerIp");
        const auto storedUser = store.value(kSection, "User");
        store.setValue(kSection, "ServerIp", serverIp);
        store.setValue(kSection, "ServerPort", serverPort);
        store.setValue(kSection, "User", user);
        return (storedIp && *storedIp != serverIp) || (storedUser && *storedUser != user);
    });
}
