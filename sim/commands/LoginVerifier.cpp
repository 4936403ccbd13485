/*
 * verify reads Name, PassWord and Time from the JSON body and looks up the stored password for the
 * name. It then compares the received digest with hmacSha1Hex over loginMessage, keyed by that
 * stored password.
 */
#include "commands/LoginVerifier.h"

#include "db/SimDatabase.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>

namespace LoginVerifier {

QByteArray hmacSha1Hex(const QByteArray &key, const QByteArray &message)
{
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha1).toHex();
}

QByteArray loginMessage(const QByteArray &user, const QByteArray &password, const QByteArray &time)
{
    // For example, user "op", password "pw" and time "42" give "Name$op$PassWord$pw$Time$42".
    return "Name$" + user + "$PassWord$" + password + "$Time$" + time;
}

Outcome verify(SimDatabase &db, const QByteArray &body)
{
    Outcome o;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject()) {
        o.reason = "login body is not a JSON object";
        return o;
    }
    const QJsonObject obj = doc.object();
    o.user = obj.value("Name").toString().toUtf8();
    // The digest is lowercased because toHex produces lowercase, so a console that sends capitals
    // still matches.
    const QByteArray digest = obj.value("PassWord").toString().toLatin1().toLower();
    const QByteArray time = obj.value("Time").toString().toUtf8();
    if (o.user.isEmpty() || digest.isEmpty() || time.isEmpty()) {
        o.reason = "Name, PassWord and Time are required";
        return o;
    }
    const auto stored = db.value("select password from users where name = ?", {QString::fromUtf8(o.user)});
    if (!stored) {
        // An unknown user and a wrong password give the same reason, so the answer does not tell
        // them apart. o.user is filled even when the login is refused.
        o.reason = "unknown user or wrong password";
        return o;
    }
    const QByteArray expected = hmacSha1Hex(*stored, loginMessage(o.user, *stored, time));
    o.ok = expected == digest;
    if (!o.ok)
        o.reason = "unknown user or wrong password";
    return o;
}

}  // namespace LoginVerifier
