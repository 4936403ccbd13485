/*
 * Works out the row order a header click puts a column in. kindOf looks only at the non-empty
 * texts and decides whether the whole column parses as numbers, as IPv4 addresses, or neither.
 * sortedRows then builds one key per row of that kind and hands the keys to orderBy, which returns
 * model row indices. Blank cells get an absent key, which Keyed puts before every value. The model
 * overload only reads one column's display texts and passes them on to the text overload.
 */
#include "framework/ColumnSortOrder.h"

#include <QAbstractItemModel>
#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace columnsort {

namespace {

// Spaces around the text are dropped first, so " 12 " counts as 12.
bool parseNumber(const QString &text, double *value)
{
    bool ok = false;
    *value = text.trimmed().toDouble(&ok);
    return ok;
}

// Rows by key, equal keys in row order; descending reverses the keys only.
template <typename Key, typename Less>
QVector<int> orderBy(const QVector<Key> &keys, Qt::SortOrder order, Less less)
{
    // The rows start as 0..n-1, and a stable sort keeps equal keys in that order. Descending swaps
    // the compared keys instead of reversing the result, so ties stay in row order both ways. For
    // keys [2,1,2], ascending gives rows [1,0,2] and descending gives [0,2,1].
    QVector<int> rows(keys.size());
    std::iota(rows.begin(), rows.end(), 0);
    if (order == Qt::AscendingOrder)
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return less(keys[a], keys[b]); });
    else
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return less(keys[b], keys[a]); });
    return rows;
}

// Empty cells carry no key and sort before every value.
template <typename Value> struct Keyed
{
    bool present = false;
    Value value{};
    bool operator<(const Keyed &other) const
    {
        // An absent key is less than any present one, and two absent keys compare equal. Blank
        // cells therefore keep their row order among themselves and come last when descending.
        if (present != other.present)
            return !present;
        return present && value < other.value;
    }
};

}  // namespace

bool parseAddress(const QString &text, quint32 *address)
{
    const QString trimmed = text.trimmed();
    // A valid address has exactly four dot-separated parts, each one to three characters long,
    // starting with a digit and at most 255.
    const QVector<QStringRef> parts = trimmed.splitRef(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    quint32 value = 0;
    for (const QStringRef &part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return false;
        bool ok = false;
        const uint octet = part.toUInt(&ok);
        if (!ok || octet > 255 || !part.at(0).isDigit())
            return false;
        value = (value << 8) | octet;
    }
    *address = value;
    return true;
}

Kind kindOf(const QVector<QString> &texts)
{
    // Both kinds start as possible and each non-empty text can only rule them out. Once both are
    // ruled out, the answer is Text without reading the remaining texts.
    bool numbers = true;
    bool addresses = true;
    bool any = false;
    for (const QString &text : texts) {
        if (text.trimmed().isEmpty())
            continue;
        any = true;
        double n = 0;
        quint32 a = 0;
        numbers = numbers && parseNumber(text, &n);
        addresses = addresses && parseAddress(text, &a);
        if (!numbers && !addresses)
            return Kind::Text;
    }
    // A column with no rows, or only blank texts, sorts as text.
    if (!any)
        return Kind::Text;
    return numbers ? Kind::Number : addresses ? Kind::Address : Kind::Text;
}

QVector<int> sortedRows(const QVector<QString> &texts, Qt::SortOrder order)
{
    const int rows = texts.size();
    switch (kindOf(texts)) {
    case Kind::Number: {
        // Given kindOf, the only rows here that fail to parse are blank ones, and those get
        // present = false.
        QVector<Keyed<double>> keys(rows);
        for (int row = 0; row < rows; ++row)
            keys[row].present = parseNumber(texts[row], &keys[row].value);
        return orderBy(keys, order, std::less<Keyed<double>>());
    }
    case Kind::Address: {
        QVector<Keyed<quint32>> keys(rows);
        for (int row = 0; row < rows; ++row)
            keys[row].present = parseAddress(texts[row], &keys[row].value);
        return orderBy(keys, order, std::less<Keyed<quint32>>());
    }
    case Kind::Text:
        break;
    }
    // A sort key per row once, then plain key comparisons: the collator's
    // own comparison is far too slow for a hundred thousand rows.
    QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
    QVector<QCollatorSortKey> keys;
    keys.reserve(rows);
    for (const QString &text : texts)
        keys.append(collator.sortKey(text));
    return orderBy(keys, order,
                   [](const QCollatorSortKey &a, const QCollatorSortKey &b) { return a.compare(b) < 0; });
}

QVector<int> sortedRows(const QAbstractItemModel &model, int column, Qt::SortOrder order)
{
    // An out-of-range column leaves every text empty. All the sort keys are then equal, and the
    // stable sort returns the rows in model order.
    QVector<QString> texts(model.rowCount());
    if (column >= 0 && column < model.columnCount()) {
        for (int row = 0; row < texts.size(); ++row)
            texts[row] = model.index(row, column).data(Qt::DisplayRole).toString();
    }
    return sortedRows(texts, order);
}

}  // namespace columnsort
