#pragma once

#include "framework/OvTerBaseCtr.h"

#include <QWidget>

#include <memory>
#include <optional>

class QTableWidget;
class QTableWidgetItem;

// What a member-list page asks of its family, by id. MemberListRows<Record>
// (framework/MemberListRows.h) answers it from a family's list manager.
class MemberListFamily
{
public:
    virtual ~MemberListFamily() = default;

    // The whole cache, reversed (each entry goes in on top of the ones
    // before it), in one pass.
    virtual void writeAll(QTableWidget *table) = 0;
    // The cached entry's cells in `row`, or in a new row on top when `row`
    // is -1; false (nothing written) when the id is not cached.
    virtual bool writeRow(QTableWidget *table, int row, int id) = 0;
    // The member rows of the entry into an empty table.
    virtual void writeMembers(QTableWidget *members, int id) = 0;
    // The family's dialog for a new entry or a cached one, then the request:
    // its result, or nothing when the dialog was cancelled or the id is not
    // cached.
    virtual std::optional<int> add(QWidget *dialogParent) = 0;
    virtual std::optional<int> edit(int id, QWidget *dialogParent) = 0;
    // The removal request, or nothing when the id is not cached.
    virtual std::optional<int> remove(int id) = 0;
};

// The page of a family whose entries hold members (microphone groups,
// regions): the entries as a table (name with the id as item data, id, the
// family's columns), the members of the current entry, and New / Edit /
// Delete through the family's list manager. The family's page names the
// page, the table and its own columns, gives its MemberListFamily and
// connects its list manager's signals to showList / updateRow / deleteRow.
class MemberListPage : public QWidget
{
    Q_OBJECT
public:
    enum Column : int { NameColumn, IdColumn };

    struct Look
    {
        QString pageName;  // object names
        QString tableName;
        QString title;
        QStringList familyHeaders;  // after "Name" and "ID"
        QString memberHeader;
        QList<QPair<int, int>> columnWidths;  // column, width
    };

    ~MemberListPage() override;

    QTableWidget *memberTable() const { return m_members; }

public slots:
    void slot_add_clicked();
    void slot_edit_clicked();
    void slot_delete_clicked();
    void widget_item_clicked(QTableWidgetItem *item);

protected:
    MemberListPage(const Look &look, QWidget *parent);

    // Called once by the family's page, which then shows the list.
    void setFamily(std::unique_ptr<MemberListFamily> family);
    QTableWidget *entryTable() const { return m_entries; }

    void showList();
    void updateRow(int id);
    void deleteRow(int id);

private:
    void showMembers(int id);
    // Tells an edit's result: nothing for 0 or a cancelled dialog, a
    // refusal as the action's error with the server's reason, a late
    // answer as "outcome unknown".
    void report(const std::optional<int> &result, const QString &actionError);

    std::unique_ptr<MemberListFamily> m_family;
    QTableWidget *m_entries = nullptr;
    QTableWidget *m_members = nullptr;
    std::unique_ptr<OvTerBaseCtr> m_ctrl;
};
