#pragma once

#include <QString>
#include <QVector>

class QAbstractItemModel;

// What the filter field searches in each row of a table: the texts of the
// chosen columns (a page's name, id and address columns), the pinyin
// initials of the Chinese ones, and the record id its first cell keeps,
// case-folded once per row and kept until the row changes, so each typed
// character costs one pass of plain comparisons.
class RowTextIndex
{
public:
    // Column 0's id role holds a record's id (see TableHelpers).
    static constexpr int kIdRole = 256;

    // `columns`: the columns searched; empty for every column.
    void setColumns(const QVector<int> &columns)
    {
        m_columns = columns;
        forgetAll();
    }
    const QVector<int> &columns() const { return m_columns; }

    // The model's rows changed as a whole (reset, new row count).
    void forgetAll()
    {
        m_text.clear();
        m_known.clear();
    }
    void rowChanged(int row);
    void rowsInserted(int first, int last);
    void rowsRemoved(int first, int last);

    // Reads the text of every row not known yet.
    void prepare(const QAbstractItemModel &model);

    // True when `needle` (already folded, see fold) is empty or occurs in the row.
    bool matches(const QAbstractItemModel &model, int row, const QString &needle);

    // The folded form a typed text is searched in.
    static QString fold(const QString &text) { return text.trimmed().toCaseFolded(); }

private:
    const QString &textOf(const QAbstractItemModel &model, int row);

    QVector<int> m_columns;
    QVector<QString> m_text;
    QVector<bool> m_known;
};
