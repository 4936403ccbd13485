#pragma once

#include <QByteArray>

#include "managers/common/Row.h"

#include <json/value.h>

// Reading the members of one list row (a JSON object whose values are texts)
// and writing the string values of request bodies.
namespace rows {

// The member's text; empty when missing or not a text.
QByteArray text(const Json::Value &row, const char *key);
// The member's text as a decimal integer, read like atoi: leading blanks and a
// sign allowed, the first non-digit ends the number, no digits give 0. Values
// outside the 32-bit range are clamped instead of overflowing.
int integer(const Json::Value &row, const char *key);
// True when integer() is non-zero.
bool flag(const Json::Value &row, const char *key);
// Whether the row carries the member at all.
bool has(const Json::Value &row, const char *key);

// The same for a row read straight from a list answer.
QByteArray text(const Row &row, const char *key);
int integer(const Row &row, const char *key);
bool flag(const Row &row, const char *key);
bool has(const Row &row, const char *key);
// Sets `field` from the member when the row carries it (one lookup where
// has() and integer() would take two); the field keeps its value otherwise.
void readIfPresent(const Row &row, const char *key, int &field);
void readIfPresent(const Row &row, const char *key, bool &field);

int decimalValue(const QByteArray &text);
// The same reading for values beyond 32 bits: magnitudes above kWideLimit
// (2^40) stay at it.
constexpr long long kWideLimit = 1LL << 40;
long long wideDecimalValue(const QByteArray &text);

// A JSON string holding exactly these bytes (embedded zero bytes included).
Json::Value jsonText(const QByteArray &bytes);

// Past the leading blanks and the sign of a decimal number; `negative`
// says whether the sign was a minus.
const char *skipBlanksAndSign(const char *p, const char *end, bool &negative);

}  // namespace rows
