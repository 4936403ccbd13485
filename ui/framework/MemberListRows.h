/*
 * Adapts one record type to MemberListFamily through a bundle of std::function calls. list and
 * find read the list manager's cache, maxId and send make the requests, and familyCells, members
 * and dialog supply the parts that differ by family. Every table row is written by write, which
 * stores the record's id as data in the name and id cells. add, edit and remove each run find or
 * the dialog first, then send with the matching EditAction. Record must be default-constructible
 * and have an id and a name that fromUtf8 accepts.
 */
#pragma once

#include "framework/MemberListPage.h"
#include "framework/TableHelpers.h"
#include "managers/common/EditRule.h"

#include <QRandomGenerator>
#include <QTableWidget>

#include <functional>
#include <vector>

// A member-list page's family over one record type (an id, a name and
// members) and its list manager.
template <typename Record> class MemberListRows final : public MemberListFamily
{
public:
    // Every call except familyCells is used without a check, so all the others must be set.
    struct Calls
    {
        std::function<std::vector<Record>()> list;
        // find fills `out` and returns false when the id is not cached; every lookup by id goes
        // through it.
        std::function<bool(int id, Record &out)> find;
        std::function<int()> maxId;
        // send returns the request's result code, which add, edit and remove return unchanged.
        std::function<int(const Record &, EditAction)> send;
        // The family's columns after name and id; may be empty.
        std::function<void(QTableWidget *table, int row, const Record &)> familyCells;
        std::function<void(QTableWidget *members, const Record &)> members;
        // Runs the family's edit dialog over `record`; true, with the
        // dialog's values in `record`, when the operator pressed OK.
        std::function<bool(Record &record, bool isNew, QWidget *dialogParent)> dialog;
    };

    explicit MemberListRows(Calls calls) : m_calls(std::move(calls)) { }

    void writeAll(QTableWidget *table) override
    {
        const std::vector<Record> records = m_calls.list();
        // The row count is set once, and then the rows are filled from the bottom. With records a,
        // b, c, row starts at 3: a goes to row 2, b to row 1 and c to row 0.
        table->setRowCount(static_cast<int>(records.size()));
        int row = static_cast<int>(records.size());
        for (const Record &r : records)
            write(table, --row, r);
    }

    bool writeRow(QTableWidget *table, int row, int id) override
    {
        Record record;
        if (!m_calls.find(id, record))
            return false;
        // A row of -1 means that the entry has no row yet, so it goes on top, where writeAll puts
        // the newest entry.
        if (row < 0) {
            table->insertRow(0);
            row = 0;
        }
        write(table, row, record);
        return true;
    }

    void writeMembers(QTableWidget *members, int id) override
    {
        Record record;
        if (m_calls.find(id, record))
            m_calls.members(members, record);
    }

    std::optional<int> add(QWidget *dialogParent) override
    {
        Record record;
        // The dialog starts from a default-constructed record. The id is only drawn after OK, and
        // a cancel sends nothing.
        if (!m_calls.dialog(record, true, dialogParent))
            return std::nullopt;
        // 1 to 10 above the largest known id.
        const int draw = QRandomGenerator::global()->bounded(11);
        // draw runs from 0 to 10, and 0 becomes 1, so an offset of 1 is twice as likely as any
        // other. With maxId 57, a draw of 0 gives 58 and a draw of 7 gives 64.
        record.id = m_calls.maxId() + (draw == 0 ? 1 : draw);
        return m_calls.send(record, EditAction::Add);
    }

    std::optional<int> edit(int id, QWidget *dialogParent) override
    {
        Record record;
        // The cached record is found first, so the dialog opens on its current values; an id that
        // is not cached shows no dialog.
        if (!m_calls.find(id, record) || !m_calls.dialog(record, false, dialogParent))
            return std::nullopt;
        return m_calls.send(record, EditAction::Mod);
    }

    std::optional<int> remove(int id) override
    {
        Record record;
        if (!m_calls.find(id, record))
            return std::nullopt;
        return m_calls.send(record, EditAction::Del);
    }

private:
    void write(QTableWidget *table, int row, const Record &record)
    {
        // Both cells carry the id as item data, so the id can be read from either column.
        tablehelp::setCell(table, QString::fromUtf8(record.name), row, MemberListPage::NameColumn, record.id);
        tablehelp::setCell(table, QString::number(record.id), row, MemberListPage::IdColumn, record.id);
        // familyCells is the only optional call; without it a row has just the name and the id.
        if (m_calls.familyCells)
            m_calls.familyCells(table, row, record);
    }

    Calls m_calls;
};
