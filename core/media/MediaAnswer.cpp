#include "media/MediaAnswer.h"

#include "util/BodyParsers.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace MediaAnswer {

Frame findHeader(const QByteArray &buf, int cap, int *headerSize)
{
    const int at = buf.indexOf(terminator());
    if (at >= 0 && at + terminator().size() <= cap) {
        if (headerSize)
            *headerSize = at + terminator().size();
        return Frame::Complete;
    }
    return buf.size() >= cap ? Frame::TooLarge : Frame::Incomplete;
}

namespace {

// JSON forbids raw control characters inside strings; the strict reader
// lets them through there, so they are looked for here.
bool controlByteInString(const QByteArray &json)
{
    bool inString = false;
    bool escaped = false;
    for (const char c : json) {
        const auto u = static_cast<unsigned char>(c);
        if (!inString) {
            inString = c == '"';
            continue;
        }
        if (u < 0x20)
            return true;
        if (escaped)
            escaped = false;
        else if (c == '\\')
            escaped = true;
        else if (c == '"')
            inString = false;
    }
    return false;
}

}  // namespace

std::optional<QJsonObject> parseObject(const QByteArray &json)
{
    // Qt 5.15's reader loses the containers it has begun when it meets an
    // error inside them, so every malformed answer of a misbehaving file
    // service would cost the console memory for the rest of the run. Only a
    // text that is strict JSON (no zero byte, which the strict reader takes
    // as the end of the text) reaches it.
    {
        // Let go of the check's tree before Qt's is built: a 200,000-entry
        // listing would otherwise hold both at once.
        Json::Value checked;
        if (json.contains('\0') || controlByteInString(json)
            || !body::parseStrictJson(json.constData(), json.size(), checked))
            return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

QString text(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

qint64 number(const QJsonObject &o, const char *key)
{
    bool ok = false;
    const qint64 n = text(o, key).trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

}  // namespace MediaAnswer
