#pragma once

#include "managers/mic/OvMic.h"
#include "screens/callstations/CalleeChoices.h"
#include "screens/callstations/OwnButtonCalls.h"
#include "screens/callstations/StationTable.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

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

    // A station's row again from the list, when it is cached.
    template <typename StationList> void updateFrom(const StationList &list, int id)
    {
        if (const std::optional<OvMic> station = list.findCopy(id))
            m_stations->update(*station);
    }

    // The selected offline stations removed through the list manager.
    template <typename StationList> void removeSelectedFrom(StationList &list)
    {
        m_stations->removeSelected(
            this, [&list](int id) { return list.findCopy(id); },
            [&list](const OvMic &m) { return list.removeStation(m); }, [&list] { list.fetchList(); });
    }

    // The current station and its own button bindings, once the operator
    // may edit it. Without the station's own bindings any choice in the
    // dialog would replace bindings the operator never saw: the dialog does
    // not open (the tip says why).
    template <typename StationList>
    std::optional<std::pair<OvMic, OwnButtonCalls>> stationToEdit(StationList &list)
    {
        const int id = editableCurrentId();
        std::optional<OvMic> station = id < 0 ? std::nullopt : list.findCopy(id);
        if (!station)
            return std::nullopt;
        OwnButtonCalls bindings = fetchOwnButtonCalls(list, id);
        if (!bindings.read()) {
            tip(bindings.failure());
            return std::nullopt;
        }
        return std::make_pair(std::move(*station), std::move(bindings));
    }

    // The status cell, red while the station reports an alarm.
    void writeStatusCell(int row, int column, int status);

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
