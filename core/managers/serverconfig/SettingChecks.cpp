/*
 * Validation helpers for the system-setting screen: host and port texts, the silence time-out,
 * backup and restore file names and sizes, and digest comparison. Each one is a pure function of
 * its arguments, and the two regular expressions are static, built once on first use.
 */
#include "managers/serverconfig/SettingChecks.h"

#include "media/LocalFileName.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace settingchecks {

namespace {

bool allDigits(const QString &text)
{
    // An empty part is not a number, so an address like "1..2.3" fails on its empty part.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool isHexDigest(const QByteArray &d)
{
    if (d.size() != 32)
        return false;
    for (const char c : d) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

}  // namespace

bool isServerHost(const QString &host)
{
    // A colon would clash with the address:port form of the stored value; 253 characters is the
    // longest host name accepted.
    if (host.isEmpty() || host.size() > 253 || host.contains(QLatin1Char(':')))
        return false;
    static const QRegularExpression dotted(QStringLiteral("^[0-9.]+$"));
    if (dotted.match(host).hasMatch()) {
        const QStringList parts = host.split(QLatin1Char('.'));
        if (parts.size() != 4)
            return false;
        for (const QString &p : parts) {
            // The length check keeps long digit runs away from toInt; "0255" fails on its four
            // characters, while "010" passes as 10.
            if (!allDigits(p) || p.size() > 3 || p.toInt() > 255)
                return false;
        }
        return true;
    }
    // Labels of 1 to 63 characters that start and end with a letter or digit, with hyphens only
    // inside, joined by single dots.
    static const QRegularExpression name(QStringLiteral(
        "^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$"));
    return name.match(host).hasMatch();
}

std::optional<int> serverPort(const QString &text, int defaultPort)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return defaultPort;
    // At most five digits keeps toInt within range; "99999" still fails the 65535 bound below.
    if (!allDigits(t) || t.size() > 5)
        return std::nullopt;
    const int port = t.toInt();
    if (port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

std::optional<int> vadTimeout(const QString &text)
{
    const QString t = text.trimmed();
    // allDigits also rejects an empty text, a sign and blanks inside the number; leading zeros
    // pass, so "0300" gives 300.
    if (!allDigits(t))
        return std::nullopt;
    bool ok = false;
    const int value = t.toInt(&ok);
    if (!ok)
        return std::nullopt;  // beyond the 32-bit range
    return value;
}

QString backupFileName(const QDate &day)
{
    return QStringLiteral("OVN_") + day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".backup");
}

RestoreCheck checkRestore(const QString &fileName, qint64 size)
{
    // The limit counts UTF-8 bytes, so 43 three-byte characters (129 bytes) fail although the name
    // is only 43 characters long.
    if (fileName.toUtf8().size() > kRestoreNameLimit)
        return RestoreCheck::NameTooLong;
    static const QString forbidden = QStringLiteral("\"/\\:*?<>|'&");
    for (const QChar c : fileName) {
        if (forbidden.contains(c))
            return RestoreCheck::ForbiddenCharacter;
    }
    // The order fixes which fault is reported: name faults come before the size, and a negative
    // size (Unreadable) is checked only after the size limit.
    if (size > kRestoreSizeLimit)
        return RestoreCheck::TooLarge;
    if (size < 0)
        return RestoreCheck::Unreadable;
    return RestoreCheck::Ok;
}

bool isSafeServerFileName(const QString &name)
{
    // The server's name is used as it is, for the local file and for the
    // download request alike, so the local-name gate must leave it whole.
    return !name.isEmpty() && name.toUtf8().size() <= 255 && LocalFileName::fromServerName(name) == name;
}

bool sameDigest(const QByteArray &a, const QByteArray &b)
{
    // Both sides must be 32 hexadecimal digits, so two equal but malformed values still do not
    // match.
    return isHexDigest(a) && isHexDigest(b) && a.toLower() == b.toLower();
}

}  // namespace settingchecks
