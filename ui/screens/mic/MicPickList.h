#pragma once

#include <QByteArray>
#include <QWidget>

#include <unordered_map>
#include <vector>

class OvSelectTableCtrl;
class QCheckBox;
class QTableWidget;

// One checked list of the microphone settings dialog (call book, transfer
// devices or groups, monitor list, regions): a caption, an optional "全选"
// box and the rows of the selection helper. Every row remembers its id and
// type text, so the dialog can build the tokens of the checked rows.
class MicPickList : public QWidget
{
    Q_OBJECT
public:
    struct Row
    {
        int id = 0;
        QByteArray type;  // the type text shown
        int code = 0;  // the terminal type code (or the book's own kind) the tokens use
    };

    MicPickList(int mode, const QString &caption, bool withSelectAll, QWidget *parent = nullptr);

    // Appends rows in the order given; `checked` parallel to `rows`.
    void setRows(const std::vector<Row> &rows, const std::vector<QByteArray> &names,
                 const std::vector<bool> &checked);

    // The rows shown, in table order, and those checked.
    const std::vector<Row> &rows() const { return m_rows; }
    std::vector<Row> checkedRows() const;
    // Whether a row with this id is listed.
    bool lists(int id) const;
    // The code of the row with this id, -1 when none.
    int codeOf(int id) const;

    bool changed() const;
    OvSelectTableCtrl &ctrl() const { return *m_ctrl; }
    QTableWidget *table() const { return m_table; }
    QCheckBox *selectAllBox() const { return m_selectAll; }

private:
    OvSelectTableCtrl *m_ctrl;
    QTableWidget *m_table;
    QCheckBox *m_selectAll = nullptr;
    std::vector<Row> m_rows;
    std::unordered_map<int, int> m_codes;
};
