/*
 * Wraps an OvSelectTableCtrl and its table as one captioned checklist. setRows appends the rows to
 * the helper and keeps a copy of each Row, plus an id-to-code map. checkedRows pairs the helper's
 * selection with those copies by index, and lists and codeOf answer from the map.
 */
#include "screens/mic/MicPickList.h"

#include "framework/OvSelectTableCtrl.h"
#include "framework/TableComfort.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

// The select-all box has to exist before bind is called. When withSelectAll is false, bind
// receives a null box.
MicPickList::MicPickList(int mode, const QString &caption, bool withSelectAll, QWidget *parent)
    : QWidget(parent), m_ctrl(new OvSelectTableCtrl(mode, this)), m_table(new QTableWidget(this))
{
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(caption, this));
    top->addStretch(1);
    if (withSelectAll) {
        m_selectAll = new QCheckBox(QStringLiteral("全选"), this);
        top->addWidget(m_selectAll);
    }
    m_ctrl->bind(m_table, m_selectAll);
    m_table->verticalHeader()->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(m_table, 1);
    // The list pages' filter over every column. One dialog holds several of
    // these lists: none takes Ctrl+F, a key several fields would answer.
    TableComfort::attach(m_table, this, {}, false)->setSecondary();
}

// names and checked are indexed by the same i as rows, so both must be at least rows.size() long.
// Rows build up across calls. For a repeated id, emplace keeps the first code.
void MicPickList::setRows(const std::vector<Row> &rows, const std::vector<QByteArray> &names,
                          const std::vector<bool> &checked)
{
    std::vector<OvSelectTableCtrl::Row> shown;
    shown.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        shown.push_back(
            {QString::fromLocal8Bit(names[i]), rows[i].id, QString::fromLocal8Bit(rows[i].type), checked[i]});
        m_rows.push_back(rows[i]);
        m_codes.emplace(rows[i].id, rows[i].code);
    }
    // Repaints are held off while addRows fills the table and resumed once at the end.
    m_table->setUpdatesEnabled(false);
    m_ctrl->addRows(shown);
    m_table->setUpdatesEnabled(true);
}

std::vector<MicPickList::Row> MicPickList::checkedRows() const
{
    std::vector<Row> out;
    // Assumes the helper's row i is m_rows[i], which is the order setRows appended them in.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_ctrl->isRowSelected(static_cast<int>(i)))
            out.push_back(m_rows[i]);
    }
    return out;
}

bool MicPickList::lists(int id) const
{
    return m_codes.count(id) != 0;
}

int MicPickList::codeOf(int id) const
{
    const auto it = m_codes.find(id);
    // Returns -1 when no row has this id, so a call-book entry whose type is a real code never
    // matches an unlisted id.
    return it == m_codes.end() ? -1 : it->second;
}

bool MicPickList::changed() const
{
    return m_ctrl->changed();
}
