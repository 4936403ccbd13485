// The row readers against the general JSON parser. A list body is a JSON
// array of objects and nothing else; the row readers take rows of plain
// texts with a scan of their own, rows of texts with escapes with RapidJSON's
// event reader, and hand the others to JsonCpp in batches. Two
// modes, both run on every input:
//  - trees: forEachRow must accept exactly the bodies JsonCpp accepts, and
//    visit exactly the array's elements, in order;
//  - rows: readRows must accept the same bodies, and each Row must hold the
//    same members with the same texts as JsonCpp's element (a string's
//    bytes, a number's or boolean's text, empty for anything else; a
//    repeated member keeps its last value). The members a family would ask
//    for by name (the same name texts row after row, as families pass them)
//    are looked up too: present or not, and with that text.
#include "FuzzSupport.h"

#include "managers/common/RowFields.h"
#include "managers/common/RowSplitter.h"

#include <json/reader.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Two liberties JsonCpp takes even in its strict mode: a zero byte between
// tokens ends the text (what follows is ignored), and a comment may follow a
// value. JSON has neither, so such bytes are replaced by one that is not JSON
// either, and the text is refused as a whole.
QByteArray withoutEndMarks(QByteArray text)
{
    bool inString = false;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '\0' || c == '/') {
            text[i] = '#';
        }
    }
    return text;
}

// The standard's JSON and nothing more: no comments, no trailing commas,
// nothing after the value. A repeated member keeps its last value, as the
// row reader does.
bool referenceRows(const QByteArray &raw, Json::Value &root)
{
    const QByteArray body = withoutEndMarks(raw);
    static const Json::CharReaderBuilder builder = [] {
        Json::CharReaderBuilder b;
        Json::CharReaderBuilder::strictMode(&b.settings_);
        b["rejectDupKeys"] = false;
        b["collectComments"] = false;
        return b;
    }();
    try {
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        if (!reader->parse(body.constData(), body.constData() + body.size(), &root, &errors))
            return false;
    } catch (...) {
        return false;  // nesting past the parser's stack limit
    }
    if (!root.isArray())
        return false;
    for (const Json::Value &row : root) {
        if (!row.isObject())
            return false;
    }
    return true;
}

using Members = std::vector<std::pair<std::string, std::string>>;

Members membersOf(const Json::Value &object)
{
    Members out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const Json::Value &member = *it;
        const bool scalar = member.isString() || member.isIntegral() || member.isDouble() || member.isBool();
        out.emplace_back(it.name(), scalar ? member.asString() : std::string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Names as a family passes them: the same texts at the same addresses in
// every row, which is what the row's lookup hints key on.
const char *const kAskedNames[] = {"a", "b", "c", "name", "type", "ip", "terminalId", "status", ""};

// Each asked name: missing, or present with its text.
std::vector<std::string> askedOf(const Json::Value &object)
{
    std::vector<std::string> out;
    for (const char *name : kAskedNames) {
        const Json::Value *member = object.find(name, name + std::strlen(name));
        if (!member) {
            out.emplace_back("-");
            continue;
        }
        const bool scalar =
            member->isString() || member->isIntegral() || member->isDouble() || member->isBool();
        out.push_back("+" + (scalar ? member->asString() : std::string()));
    }
    return out;
}

std::vector<std::string> askedOf(const rows::Row &row)
{
    std::vector<std::string> out;
    for (const char *name : kAskedNames) {
        if (!rows::has(row, name)) {
            FUZZ_CHECK(rows::text(row, name).isNull());
            out.emplace_back("-");
            continue;
        }
        const QByteArray text = rows::text(row, name);
        FUZZ_CHECK(!text.isNull());
        out.push_back("+" + text.toStdString());
    }
    return out;
}

Members membersOf(const rows::Row &row)
{
    Members out;
    for (int i = 0; i < row.size(); ++i)
        out.emplace_back(row.name(i), row.text(i));
    std::sort(out.begin(), out.end());
    return out;
}

void report(const char *reader, bool accepted, bool parses)
{
    std::fprintf(stderr, "%s %s, general parser %s\n", reader, accepted ? "accepts" : "refuses",
                 parses ? "accepts" : "refuses");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzsupport::quietQtLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = fuzzsupport::bytesFrom(data, size, 0);
    Json::Value visited(Json::arrayValue);
    const bool accepted = rows::forEachRow(body, [&visited](const Json::Value &row) {
        FUZZ_CHECK(row.isObject());
        visited.append(row);
    });
    Json::Value reference;
    const bool parses = referenceRows(body, reference);
    if (accepted != parses) {
        report("forEachRow", accepted, parses);
        FUZZ_CHECK(accepted == parses);
    }
    if (accepted) {
        FUZZ_CHECK(visited.size() == reference.size());
        for (Json::ArrayIndex i = 0; i < visited.size(); ++i)
            FUZZ_CHECK(visited[i] == reference[i]);
    }

    std::vector<Members> read;
    std::vector<std::vector<std::string>> asked;
    const bool readAccepted = rows::readRows(body, [&read, &asked](const rows::Row &row) {
        read.push_back(membersOf(row));
        asked.push_back(askedOf(row));
    });
    if (readAccepted != parses) {
        report("readRows", readAccepted, parses);
        FUZZ_CHECK(readAccepted == parses);
    }
    if (readAccepted) {
        FUZZ_CHECK(read.size() == size_t(reference.size()));
        for (Json::ArrayIndex i = 0; i < reference.size(); ++i) {
            FUZZ_CHECK(read[i] == membersOf(reference[i]));
            FUZZ_CHECK(asked[i] == askedOf(reference[i]));
        }
    }
    return 0;
}
