/*
 * Caches one case-folded search text per row. textOf builds it on first request and keeps it until
 * rowChanged, rowsInserted or rowsRemoved marks it unknown. m_known and m_text move together and
 * follow the model's rows.
 */
#include "framework/RowTextIndex.h"

#include "framework/PinyinInitials.h"

#include <QAbstractItemModel>

void RowTextIndex::rowChanged(int row)
{
    if (row >= 0 && row < m_known.size())
        m_known[row] = false;
}

void RowTextIndex::rowsInserted(int first, int last)
{
    // An insert outside the cached range cannot be placed, so everything is forgotten and rebuilt
    // on demand.
    if (first < 0 || first > m_known.size() || last < first)
        return forgetAll();
    const int count = last - first + 1;
    // The new rows start unknown, and later cached texts shift down with their rows.
    m_known.insert(first, count, false);
    m_text.insert(first, count, QString());
}

void RowTextIndex::rowsRemoved(int first, int last)
{
    if (first < 0 || last >= m_known.size() || last < first)
        return forgetAll();
    m_known.remove(first, last - first + 1);
    m_text.remove(first, last - first + 1);
}

const QString &RowTextIndex::textOf(const QAbstractItemModel &model, int row)
{
    // A length that no longer matches the model, such as rows added without rowsInserted, makes
    // every row unknown.
    if (m_known.size() != model.rowCount()) {
        m_known = QVector<bool>(model.rowCount(), false);
        m_text = QVector<QString>(model.rowCount());
    }
    // row must be in range; matches checks this, and prepare stays within the model's row count.
    if (m_known[row])
        return m_text[row];
    // A separator no one types keeps a match from running across two cells.
    const QChar gap(0x1f);
    QString text;
    const QVariant id = model.index(row, 0).data(kIdRole);
    // The id comes first. For example, id 12 named 教学楼 gives 12, 教学楼 and jxl, each followed by the
    // separator.
    if (id.isValid() && !id.isNull())
        text += id.toString() + gap;
    const int columns = model.columnCount();
    const auto add = [&](int column) {
        if (column < 0 || column >= columns)
            return;
        const QString cell = model.index(row, column).data(Qt::DisplayRole).toString();
        text += cell + gap;
        // A Chinese name is also found by its pinyin initials.
        const QString letters = pinyin::initials(cell);
        if (!letters.isEmpty())
            text += letters + gap;
    };
    if (m_columns.isEmpty()) {
        for (int column = 0; column < columns; ++column)
            add(column);
    } else {
        for (int column : m_columns)
            add(column);
    }
    // Folded once here, so matches only compares against a needle already folded by fold.
    m_text[row] = text.toCaseFolded();
    m_known[row] = true;
    return m_text[row];
}

// Fills the cache ahead of time, so typing the first character does not build each text.
void RowTextIndex::prepare(const QAbstractItemModel &model)
{
    const int rows = model.rowCount();
    for (int row = 0; row < rows; ++row)
        textOf(model, row);
}

bool RowTextIndex::matches(const QAbstractItemModel &model, int row, const QString &needle)
{
    // An empty needle matches every row, even an index out of range.
    if (needle.isEmpty())
        return true;
    if (row < 0 || row >= model.rowCount())
        return false;
    return textOf(model, row).contains(needle);
}
