#pragma once

#include "framework/MemberPickTable.h"
#include "framework/OvBaseDialog.h"

#include <vector>

class QCheckBox;
class QFormLayout;
class QLineEdit;

// The edit dialog of an entry with members (microphone group, region): a
// heading, the name (at most 32 characters) and the family's fields, the
// member table with its select-all box, OK and Cancel. OK with an empty
// name only says so; otherwise the family takes the dialog's values.
class MemberEditDialog : public OvBaseDialog
{
    Q_OBJECT
public:
    struct Look
    {
        QString heading;
        QString nameEditName;  // object names
        QString tableName;
        MemberPickTable::Columns columns;
    };

    QLineEdit *nameEdit() const { return m_name; }
    QCheckBox *selectAllBox() const { return m_selectAll; }
    MemberPickTable &picker() const { return *m_picker; }

public slots:
    void slot_ok_clicked();
    void slot_stateChanged(int state);

protected:
    // `name` is shown unless the entry is new.
    MemberEditDialog(const Look &look, const QByteArray &name, bool isNew, QWidget *parent);

    // The name row first; the family adds its own rows after it.
    QFormLayout *fields() const { return m_fields; }
    // The members after OK: members the table does not list (a list not
    // fetched or a terminal not cached) stay as they were, checked ones keep
    // their order, newly checked ones follow in table order.
    std::vector<int> editedMembers(const std::vector<int> &before) const;
    // OK with a name: the family copies the dialog's values.
    virtual void takeValues(const QByteArray &name) = 0;

private:
    QLineEdit *m_name;
    QCheckBox *m_selectAll;
    MemberPickTable *m_picker;
    QFormLayout *m_fields;
};
