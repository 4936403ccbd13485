#pragma once

// Reads what an operator sees in a window and says what is wrong with it:
// texts the console writes that hold Latin words an operator does not know,
// and labels, buttons, tabs, headers or cells too narrow for their text
// without a tooltip carrying the whole text.

#include <QSet>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QHeaderView;
class QWidget;

class TextAudit
{
public:
    // Words every operator of the installation knows by these names: the
    // protocol and file names on the devices' own labels, the device models
    // and the keys on the keyboard. Compared without case.
    static const QStringList &allowedWords();

    // Texts that come from the server's data (names, addresses, file names,
    // log contents): a text that is one of them, or holds one, is the
    // server's and not the console's.
    void addDataTexts(const QStringList &texts);

    // Checks every visible widget of `window` (itself included); `where`
    // names the window in the problems found.
    void walk(QWidget *window, const QString &where);
    // Checks one text the console writes.
    void checkText(const QString &where, const QString &text, bool mayBeData = false);

    void report(const QString &problem) { m_problems << problem; }
    const QStringList &problems() const { return m_problems; }
    void clear() { m_problems.clear(); }

    // The Latin words of a text that are neither allowed nor data.
    QStringList foreignWords(const QString &text, bool mayBeData) const;

private:
    void checkWidget(QWidget *widget, const QString &where);
    void checkHeader(QHeaderView *header, const QString &where);
    void checkCells(QAbstractItemView *view, const QString &where);
    void clipped(const QString &where, const QString &what, const QString &text);

    QStringList m_dataTexts;  // longest first
    QStringList m_problems;
};
