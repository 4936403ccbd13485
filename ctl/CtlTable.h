#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// Rows for the terminal or for another program: a table aligned for
// reading, CSV by the console's CSV rules (UTF-8), or a JSON array of
// objects (numbers stay numbers).
struct CtlTable
{
    enum class Format { Table, Csv, Json };

    QStringList columns;
    QVector<QVector<QVariant>> rows;

    static bool parseFormat(const QString &text, Format &format);
    QByteArray render(Format format) const;

private:
    QByteArray aligned() const;
    QByteArray csv() const;
    QByteArray json() const;
};
