// Deleting, creating and renaming entries of the media store.
#include "media/TcpSocketClient.h"

#include "media/MediaAnswer.h"
#include "media/MediaFailure.h"
#include "media/MediaPaths.h"
#include "media/MediaRequests.h"

namespace {

// The answer's object (terminator removed); nothing when it does not parse.
std::optional<QJsonObject> answerObject(QByteArray answer)
{
    if (!answer.endsWith(MediaAnswer::terminator()))
        return std::nullopt;
    answer.chop(MediaAnswer::terminator().size());
    return MediaAnswer::parseObject(answer);
}

}  // namespace

bool TcpSocketClient::editDone(Exchange ex, const QByteArray &answer, int code, const QString &name,
                               int status)
{
    switch (ex) {
    case Exchange::NotSent:
        emit ftpRefused(code, name, status, mediafailure::NotSent, QString());
        return false;
    case Exchange::NoAnswer:
        // Sent and not answered: the server may have done it.
        emit ftpError(code, name, status);
        return false;
    case Exchange::Answered:
        break;
    }
    // The service says why it did not do something in "Error"; an answer
    // that does not read is not taken for a success either.
    const std::optional<QJsonObject> obj = answerObject(answer);
    if (!obj) {
        emit ftpRefused(code, name, status, mediafailure::Unreadable, QString());
        return false;
    }
    if (obj->contains(QLatin1String("Error"))) {
        emit ftpRefused(code, name, status, mediafailure::Refused, MediaAnswer::text(*obj, "Error"));
        return false;
    }
    return true;
}

void TcpSocketClient::deleteEntry(const FtpWorkItem &item)
{
    const QString path = item.path2;
    const QString name = MediaPaths::namePart(path);
    QByteArray answer;
    if (item.flag == 0) {
        const QByteArray request = MediaRequests::delFile(MediaPaths::dirPart(path), name, nextSeq());
        editDone(exchange(request, &answer), answer, 2, name, -1);
        return;
    }
    const int subDirs = checkSubDirs(path);
    if (subDirs == 1) {
        emit ftpError(3, name, subDirs);
        return;
    }
    bool under = false;
    const QString below = MediaPaths::belowRoot(path, mediaRoot(), &under);
    // Never send an empty path: the server would take it for the root. A
    // check that got no answer means nothing was deleted.
    if (subDirs != 0 || !under || below.isEmpty()) {
        emit ftpRefused(3, name, -1, mediafailure::NotSent, QString());
        return;
    }
    editDone(exchange(MediaRequests::deleteDir(below, nextSeq()), &answer), answer, 3, name, -1);
}

void TcpSocketClient::createDir(const FtpWorkItem &item)
{
    const QString name = MediaPaths::namePart(item.path2);
    bool under = false;
    const QString below = MediaPaths::belowRoot(item.path2, mediaRoot(), &under);
    if (!under || below.isEmpty()) {
        emit ftpRefused(6, name, -1, mediafailure::NotSent, QString());
        return;
    }
    QByteArray answer;
    const Exchange ex = exchange(MediaRequests::creatDir(below, nextSeq()), &answer);
    if (!editDone(ex, answer, 6, name, -1))
        return;
    const auto obj = answerObject(answer);
    if (obj && obj->value(QLatin1String("Command")) == QLatin1String("CreatDIR"))
        emit socketUpdateMedia();
}

void TcpSocketClient::renameEntry(const FtpWorkItem &item)
{
    const QString oldName = MediaPaths::namePart(item.path1);
    const QString newName = MediaPaths::namePart(item.path2);
    // A rename stays in its directory below the media root: a target the
    // root does not hold would be renamed at the root's top instead.
    bool oldUnder = false;
    bool newUnder = false;
    const QString oldBelow = MediaPaths::belowRoot(item.path1, mediaRoot(), &oldUnder);
    const QString newBelow = MediaPaths::belowRoot(item.path2, mediaRoot(), &newUnder);
    if (!oldUnder || !newUnder || oldBelow.isEmpty() || newBelow.isEmpty()
        || MediaPaths::dirPart(oldBelow) != MediaPaths::dirPart(newBelow)) {
        emit ftpError(7, oldName, item.flag == 1 ? 1 : 0);
        return;
    }
    const QString dir = MediaPaths::renameDir(item.path2, mediaRoot());
    const QByteArray request = item.flag == 1
        ? MediaRequests::renameDirectory(nextSeq(), dir + QLatin1Char('/') + oldName,
                                         dir + QLatin1Char('/') + newName)
        : MediaRequests::renameFile(nextSeq(), dir, oldName, newName);
    QByteArray answer;
    editDone(exchange(request, &answer, false), answer, 7, oldName, item.flag == 1 ? 1 : 0);
}
