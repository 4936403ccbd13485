#pragma once

#include "managers/mic/OvMic.h"
#include "screens/callstations/CalleeChoices.h"
#include "screens/callstations/StationTable.h"

#include <QWidget>

#include <functional>
#include <memory>

class QHBoxLayout;
class QPushButton;

// What the M26 and M48 pages share: the title, the station table, the
// "Attribute" and remove buttons in a row the page may add to, and the tip.
class CallStationPage : public QWidget
{
    Q_OBJECT
public:
    // Whom the buttons may call, read when a dialog opens.
    using ChoiceSource = std::function<CalleeChoices()>;

    ~CallStationPage() override;

    QTableWidget *table() const { return m_stations->table(); }
    int rowOf(int id) const { return m_stations->rowOf(id); }

protected:
    CallStationPage(const QString &title, const QStringList &headers, ChoiceSource choices, QWidget *parent);

    // Fills the table from a copy of the list, so the receive thread never
    // waits on the cache while the table is built.
    template <typename StationList> void fillFrom(const StationList &list)
    {
        std::vector<OvMic> stations;
        {
            auto locked = list.lockList();
            if (locked.exists())
                stations = locked.records();
        }
        m_stations->fill(std::move(stations));
    }

    StationTable &stations() const { return *m_stations; }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *removeButton() const { return m_remove; }
    QHBoxLayout *buttonRow() const { return m_buttons; }
    CalleeChoices choices() const { return m_choices(); }
    // The current row's id once the operator may edit; -1 otherwise.
    int editableCurrentId();
    void tip(const QString &text);

    virtual void writeRow(int row, const OvMic &station) = 0;

private:
    ChoiceSource m_choices;
    std::unique_ptr<StationTable> m_stations;
    QPushButton *m_edit;
    QPushButton *m_remove;
    QHBoxLayout *m_buttons = nullptr;
};
