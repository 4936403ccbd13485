#pragma once

#include "managers/common/OvBaseTerminal.h"

#include <QObject>

#include <functional>

#include <unordered_map>
#include <vector>

class QTableWidget;
class QWidget;

// The member table of the group and region dialogs: one row per terminal
// that may be a member, its name cell carrying the check box and every cell
// the terminal's id (user role).
class MemberPickTable : public QObject
{
    Q_OBJECT
public:
    enum Columns : int { NameIdIp, NameIdTypeIp };

    MemberPickTable(QTableWidget *table, Columns columns, QObject *parent = nullptr);

    // Puts the list pages' filter field above the table (once the table sits
    // in `page`'s layout): it hides the rows whose name, id and IP do not
    // contain the text; hidden rows keep their check marks.
    void attachFilter(QWidget *page);

    // How the type column names a terminal's type code (the code itself
    // when unset).
    using TypeText = std::function<QString(const QByteArray &type)>;
    void setTypeText(TypeText typeText) { m_typeText = std::move(typeText); }

    // Rows in the order given, checked when the id is among `members`.
    void setTerminals(std::vector<OvBaseTerminal> terminals, const std::vector<int> &members);

    // The listed terminal with this id, or nullptr when it has no row.
    const OvBaseTerminal *listed(int id) const;
    // Every checked row, shown or hidden by the filter.
    std::vector<int> checkedIds() const;
    // Checks or clears the rows shown: with a filter typed, select-all takes
    // what the operator sees, not the terminals the filter hides.
    void setAllChecked(bool on);
    int rowCount() const;

    QTableWidget *table() const { return m_table; }

private:
    int ipColumn() const;

    QTableWidget *m_table;
    Columns m_columns;
    TypeText m_typeText;
    std::vector<OvBaseTerminal> m_terminals;
    std::unordered_map<int, size_t> m_index;
};
