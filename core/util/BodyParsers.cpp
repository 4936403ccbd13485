/*
 * Reads JSON through JsonCpp with two cached reader settings (lenient and strict), reads XML
 * through TinyXML-2, writes compact JSON and pulls a member's text out as bytes. Both JSON readers
 * share parseWith, which resets the output and catches every exception, so callers see only true
 * or false.
 */
#include "util/BodyParsers.h"

#include <json/reader.h>
#include <json/writer.h>

#include <memory>

namespace body {

namespace {

bool parseWith(const Json::CharReaderBuilder &builder, const char *text, qsizetype length, Json::Value &out)
{
    // out is reset first, so every failure path, including a null or empty text, leaves it null.
    out = Json::Value();
    if (!text || length <= 0)
        return false;
    try {
        // A new reader is made for each call while the builder is a shared, read-only static.
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value parsed;
        std::string errors;
        if (!reader->parse(text, text + length, &parsed, &errors))
            return false;
        out = std::move(parsed);
        return true;
    } catch (...) {
        // JsonCpp throws when nesting passes its stack limit.
        out = Json::Value();
        return false;
    }
}

}  // namespace

bool parseJson(const char *text, qsizetype length, Json::Value &out)
{
    // The builder is set up once, on first use; C++ makes that static initialisation thread-safe.
    static const Json::CharReaderBuilder builder = [] {
        Json::CharReaderBuilder b;
        b["collectComments"] = false;
        return b;
    }();
    return parseWith(builder, text, length, out);
}

bool parseStrictJson(const char *text, qsizetype length, Json::Value &out)
{
    static const Json::CharReaderBuilder builder = [] {
        Json::CharReaderBuilder b;
        Json::CharReaderBuilder::strictMode(&b.settings_);
        // strictMode turns duplicate-key rejection on; it is turned back off so that a repeated
        // member keeps its last value.
        b["rejectDupKeys"] = false;
        b["collectComments"] = false;
        return b;
    }();
    return parseWith(builder, text, length, out);
}

bool parseXml(const QByteArray &text, tinyxml2::XMLDocument &doc)
{
    doc.Clear();
    if (text.isEmpty())
        return false;
    return doc.Parse(text.constData(), static_cast<size_t>(text.size())) == tinyxml2::XML_SUCCESS;
}

QByteArray writeJson(const Json::Value &value)
{
    static const Json::StreamWriterBuilder builder = [] {
        Json::StreamWriterBuilder b;
        // An empty indentation gives single-line output.
        b["indentation"] = "";
        b["emitUTF8"] = true;
        return b;
    }();
    std::string text = Json::writeString(builder, value);
    // Every written body ends with a line feed.
    text.push_back('\n');
    return QByteArray(text.data(), static_cast<int>(text.size()));
}

QByteArray memberText(const Json::Value &object, const char *name)
{
    if (!object.isObject())
        return {};
    const Json::Value &member = object[name];
    if (member.isString()) {
        const char *begin = nullptr;
        const char *end = nullptr;
        // getString yields the raw byte range, so a string holding zero bytes keeps its full
        // length.
        member.getString(&begin, &end);
        return QByteArray(begin, static_cast<int>(end - begin));
    }
    if (member.isIntegral() || member.isDouble() || member.isBool())
        return QByteArray::fromStdString(member.asString());
    return {};
}

}  // namespace body
