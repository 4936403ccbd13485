/*
 * Turns fault settings given as word lists into the fields of a FaultPlan, prints the whole plan
 * as one line, and decides whether a request is named by one of its name sets. It also builds the
 * broken answers that some faults send in place of real ones. apply is the only writer of the
 * plan. Name sets grow with each call until "clear" resets everything. The server calls matches
 * for every request and consumes the one-shot flags itself.
 */
#include "server/FaultPlan.h"

#include "wire/DbpMessage.h"
#include "wire/DbpWriter.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Accepts exactly one non-negative integer after the keyword: "delay 200" gives 200, while "delay
// -5", "delay" or "delay 1 2" fail and leave *out as it was.
bool number(const QStringList &words, int *out)
{
    bool ok = false;
    const int v = words.value(1).toInt(&ok);
    if (!ok || v < 0 || words.size() != 2)
        return false;
    *out = v;
    return true;
}

// Collects the comma-separated names from every word after the first, so "refuse A,B C" gives {A,
// B, C}; empty pieces such as those in "A,,B" are dropped.
QSet<QByteArray> names(const QStringList &words)
{
    QSet<QByteArray> set;
    for (int i = 1; i < words.size(); ++i) {
        for (const QString &n : words[i].split(',', Qt::SkipEmptyParts))
            set.insert(n.toUtf8());
    }
    return set;
}

}  // namespace

QString FaultPlan::apply(const QStringList &words)
{
    const QString what = words.value(0);
    if (what == QLatin1String("clear")) {
        *this = FaultPlan();
    } else if (what == QLatin1String("refuse") && words.size() > 1) {
        // The sets are added to rather than replaced, so a second "refuse" widens the first; only
        // "clear" empties them.
        refuse += names(words);
    } else if (what == QLatin1String("ignore") && words.size() > 1) {
        ignore += names(words);
    } else if (what == QLatin1String("push-first") && words.size() > 1) {
        pushFirst += names(words);
    } else if (what == QLatin1String("bare-answer") && words.size() > 1) {
        bareAnswer += names(words);
    } else if (what == QLatin1String("ok-refuse") && words.size() > 1) {
        okRefuse += names(words);
    } else if (what == QLatin1String("no-keepalive") && words.size() == 1) {
        // Keep-alives are matched by their verb, so ignoring "ONLINE" leaves them unanswered.
        ignore.insert("ONLINE");
    } else if (what == QLatin1String("delay")) {
        // On a bad argument the previous value stays and the error text goes back to the caller.
        if (!number(words, &delayMs))
            return QStringLiteral("delay wants a number of milliseconds");
    } else if (what == QLatin1String("chunk")) {
        if (!number(words, &chunkBytes))
            return QStringLiteral("chunk wants a number of bytes (0 = off)");
    } else if (what == QLatin1String("close-after")) {
        if (!number(words, &closeAfter))
            return QStringLiteral("close-after wants a number of requests (0 = off)");
    } else if (what == QLatin1String("malformed-next") && words.size() == 1) {
        malformedNext = true;
    } else if (what == QLatin1String("oversized-next") && words.size() == 1) {
        oversizedNext = true;
    } else if (what == QLatin1String("hold")) {
        // Without names, output is held until "release". With names, the set replaces any earlier
        // one and marks the request that triggers the early flush.
        hold = true;
        releaseOn = words.size() > 1 ? names(words) : QSet<QByteArray>();
    } else if (what == QLatin1String("release") && words.size() == 1) {
        hold = false;
        releaseOn.clear();
    } else if (what == QLatin1String("no-delete-push") && words.size() == 1) {
        withholdDeletes = true;
    } else {
        // A known keyword with the wrong number of words also lands here, for example
        // "malformed-next x" or a bare "refuse".
        return QStringLiteral("unknown fault \"%1\"").arg(words.join(' '));
    }
    return QString();
}

QString FaultPlan::describe() const
{
    // The names are sorted so the line does not depend on QSet order; an empty set prints "-".
    auto list = [](const QSet<QByteArray> &s) {
        QStringList l;
        for (const QByteArray &n : s)
            l << QString::fromUtf8(n);
        l.sort();
        return l.isEmpty() ? QStringLiteral("-") : l.join(',');
    };
    // A two-argument arg() fills %1 and %2 together. The hold field prints 0, 1, or the release
    // names when hold is on and some are set.
    return QStringLiteral(
               "refuse=%1 ignore=%2 delay=%3 chunk=%4 close-after=%5 malformed-next=%6 oversized-next=%7"
               " push-first=%8 bare-answer=%9 no-delete-push=%10 ok-refuse=%11 hold=%12")
        .arg(list(refuse), list(ignore))
        .arg(delayMs)
        .arg(chunkBytes)
        .arg(closeAfter)
        .arg(int(malformedNext))
        .arg(int(oversizedNext))
        .arg(list(pushFirst), list(bareAnswer))
        .arg(int(withholdDeletes))
        .arg(list(okRefuse))
        .arg(hold ? (releaseOn.isEmpty() ? QStringLiteral("1") : list(releaseOn)) : QStringLiteral("0"));
}

// Tries three names in turn: the bare key, then the SqlConfig subtype form, then the
// "<key>/<Action>" form. An empty set matches nothing, and the body is not parsed for it.
bool FaultPlan::matches(const QSet<QByteArray> &set, const DbpMessage &request)
{
    if (set.isEmpty())
        return false;
    const QByteArray key = request.key();
    if (set.contains(key))
        return true;
    // SqlConfig requests return here, so their body is never consulted for an Action.
    if (key == "SqlConfig")
        return set.contains("SqlConfig/" + request.header("Packet-Subtype"));
    // A body that is not a JSON object, or has no string Action, yields false. Key "SoundSource"
    // with body {"Action":"Del"} matches the name "SoundSource/Del".
    const QJsonDocument doc = QJsonDocument::fromJson(request.body());
    const QJsonValue action = doc.isObject() ? doc.object().value(QLatin1String("Action")) : QJsonValue();
    return action.isString() && set.contains(key + '/' + action.toString().toUtf8());
}

QByteArray FaultPlan::okRefusalAnswer(int cseq)
{
    return DbpWriter::answerOk(cseq, "refused by fault injection");
}

QByteArray FaultPlan::malformedAnswer(int cseq)
{
    // The Content-Length equals the cut-off body's size, so the framing holds but the JSON ends
    // inside a key.
    const QByteArray body = "[{\"terminalId\":\"1\",\"name";
    return "DBP/1.0 200 OK\r\nCSeq: " + QByteArray::number(cseq)
        + "\r\nContent-Length:" + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray FaultPlan::oversizedAnswer(int cseq)
{
    // Announces 2147483647 body bytes but sends only a short fragment.
    return "DBP/1.0 200 OK\r\nCSeq: " + QByteArray::number(cseq)
        + "\r\nContent-Length:2147483647\r\n\r\n[{\"terminalId\":\"1\"";
}

QByteArray FaultPlan::garbageMessage()
{
    // Breaks the framing three ways: a non-numeric status, a header line without a colon and a
    // non-numeric Content-Length.
    return "DBP/1.0 2xx MAYBE\r\nthis line has no colon\r\nContent-Length:zz\r\n\r\n";
}
