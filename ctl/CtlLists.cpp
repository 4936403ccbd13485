/*
 * Fetches one of the server's lists into a CtlTable for `list` and `status`. fetch() dispatches on
 * the family name: the six device families that have a list manager share the template helpers,
 * which fill the six columns id, name, ip, type, status and state, tts and capture add the same
 * device rows their own way, and tasks, schemes, regions and groups set their own columns. Each
 * manager is built on the session's centre and handed to CtlSession::own, so it outlives this call
 * while the receive thread may still reach it; capture uses the process-wide holder instead. A
 * result other than Done fills `error` from ctlexit::resultText.
 */
#include "CtlLists.h"

#include "CtlExit.h"
#include "CtlSession.h"

#include "managers/callstations/OvM26ListMgr.h"
#include "managers/callstations/OvM48ListMgr.h"
#include "managers/common/MemberIds.h"
#include "managers/firealarm/OvFAlarmListMgr.h"
#include "managers/groups/OvMicGroupListMgr.h"
#include "managers/m37/OvM37ListMgr.h"
#include "managers/mic/OvMicListMgr.h"
#include "managers/regions/OvRegionListMgr.h"
#include "managers/tasks/OvSsTaskDataMgr.h"
#include "managers/terminals/OvPlayTermListMgr.h"
#include "managers/tts/OvTtsListMgr.h"
#include "protocol/RequestResult.h"
#include "view/CaptureHolder.h"
#include "view/OvSchemeStore.h"

#include <memory>

namespace ctllists {

namespace {

// Status 0 is "offline" in every device family.
void addDevice(CtlTable &table, const OvBaseTerminal &t)
{
    // The cells follow the device columns set in fetch(); state is derived from status alone, so
    // status 0 gives "offline" and any other value, such as 2, gives "online".
    table.rows.append({t.id, QString::fromUtf8(t.name), QString::fromUtf8(t.ip), QString::fromUtf8(t.type),
                       t.status, t.status == 0 ? QStringLiteral("offline") : QStringLiteral("online")});
}

// Works for any locked list view with exists() and records(); a list that does not exist adds no
// rows, yet the fetch still counts as Done and an empty table is printed.
template <typename Locked> void addDevices(CtlTable &table, const Locked &locked)
{
    if (!locked.exists())
        return;
    // Each record is read while the lock object is held, since `locked` is the value lockList()
    // returned and lives for the whole call.
    for (const auto &record : locked.records())
        addDevice(table, record);
}

// Rows are added only when the fetch is Done; on failure the table keeps its columns and no rows,
// and the result goes back to fetch().
template <typename Manager> int fetchDevices(CtlSession &session, CtlTable &table)
{
    // Owned by the session rather than kept local, because the receive thread may still call the
    // manager after fetchList() returns.
    Manager &mgr = session.own(std::make_unique<Manager>(&session.centre()));
    const int result = mgr.fetchList();
    if (result == Done)
        addDevices(table, mgr.lockList());
    return result;
}

// One text cell for a list of member ids, in the form members::joinIds gives them.
QString ids(const std::vector<int> &list)
{
    return QString::fromUtf8(members::joinIds(list));
}

}  // namespace

// Device families first, then the four others; used for the error message of an unknown family,
// and its order is the one the help text lists.
QStringList families()
{
    return deviceFamilies()
        + QStringList{QStringLiteral("tasks"), QStringLiteral("schemes"), QStringLiteral("regions"),
                      QStringLiteral("groups")};
}

// These are the families whose rows carry a status, so `status` can count online and offline
// devices; fetch() gives each of them the same six columns.
QStringList deviceFamilies()
{
    return {QStringLiteral("terminals"), QStringLiteral("mics"),     QStringLiteral("m26"),
            QStringLiteral("m48"),       QStringLiteral("m37"),      QStringLiteral("capture"),
            QStringLiteral("tts"),       QStringLiteral("firealarm")};
}

// The caller must have opened the session first, since every manager talks through its centre.
int fetch(CtlSession &session, const QString &family, CtlTable &table, QString &error)
{
    OvManageCenter *centre = &session.centre();
    // Stays -1 only if a branch leaves it unset; every known family assigns it, and an unknown one
    // returns early.
    int result = -1;
    // Set before the dispatch so every device family, including tts and capture, which do not go
    // through fetchDevices, gets the same columns.
    if (deviceFamilies().contains(family))
        table.columns =
            QStringList{QStringLiteral("id"),   QStringLiteral("name"),   QStringLiteral("ip"),
                        QStringLiteral("type"), QStringLiteral("status"), QStringLiteral("state")};
    if (family == QLatin1String("terminals")) {
        result = fetchDevices<OvPlayTermListMgr>(session, table);
    } else if (family == QLatin1String("mics")) {
        result = fetchDevices<OvMicListMgr>(session, table);
    } else if (family == QLatin1String("m26")) {
        result = fetchDevices<OvM26ListMgr>(session, table);
    } else if (family == QLatin1String("m48")) {
        result = fetchDevices<OvM48ListMgr>(session, table);
    } else if (family == QLatin1String("m37")) {
        result = fetchDevices<OvM37ListMgr>(session, table);
    } else if (family == QLatin1String("firealarm")) {
        result = fetchDevices<OvFAlarmListMgr>(session, table);
    } else if (family == QLatin1String("tts")) {
        // The tts manager gives a copy of its list rather than a locked view, so there is no
        // exists() check: an empty copy simply adds no rows.
        auto &mgr = session.own(std::make_unique<OvTtsListMgr>(centre));
        result = mgr.fetchList();
        if (result == Done) {
            for (const OvTts &t : mgr.copyList())
                addDevice(table, t);
        }
    } else if (family == QLatin1String("capture")) {
        // The capture boxes' holder is process-wide; this process has one centre.
        CaptureHolder &holder = CaptureHolder::instance();
        // The holder is asked through this session's centre; it is not passed to own(), as it is
        // not created here.
        result = holder.fetchList(centre);
        if (result == Done)
            addDevices(table, holder.lockList());
    } else if (family == QLatin1String("tasks")) {
        // Tasks have no online state, so they get their own columns instead of the device ones;
        // terminalText goes out as the holder's text as it stands.
        table.columns = QStringList{QStringLiteral("id"),         QStringLiteral("name"),
                                    QStringLiteral("category"),   QStringLiteral("status"),
                                    QStringLiteral("sourceType"), QStringLiteral("timerPlanId"),
                                    QStringLiteral("terminals")};
        auto &mgr = session.own(std::make_unique<OvSsTaskDataMgr>(centre));
        result = mgr.fetchList();
        if (result == Done) {
            for (const SoundSourceTask &t : mgr.copyList())
                table.rows.append({t.id, QString::fromUtf8(t.name), t.category, t.status, t.sourceType,
                                   t.timerPlanId, QString::fromUtf8(t.terminalText)});
        }
    } else if (family == QLatin1String("schemes")) {
        // The timer schemes (the family the timer tasks name).
        table.columns = QStringList{QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("enabled")};
        // fetchList and schemeList are both called with 0, so the list read back is the one just
        // requested.
        auto &store = session.own(std::make_unique<OvSchemeStore>(centre));
        result = store.fetchList(0);
        const auto list = store.schemeList(0);
        // A fetch reported Done that leaves no scheme list is turned into -1 below, so the caller
        // prints an error instead of an empty table.
        if (result == Done && list) {
            for (const OvScheme &s : *list)
                table.rows.append({s.id, QString::fromUtf8(s.name), s.isEnabled() ? 1 : 0});
        } else if (result == Done) {
            result = -1;
        }
    } else if (family == QLatin1String("regions")) {
        table.columns = QStringList{QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("members")};
        auto &mgr = session.own(std::make_unique<OvRegionListMgr>(centre));
        result = mgr.fetchList();
        if (result == Done) {
            for (const OvRegion &r : mgr.regionList())
                table.rows.append({r.id, QString::fromUtf8(r.name), ids(r.memberIds())});
        }
    } else if (family == QLatin1String("groups")) {
        table.columns = QStringList{QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("ringRule"),
                                    QStringLiteral("ringTime"), QStringLiteral("members")};
        auto &mgr = session.own(std::make_unique<OvMicGroupListMgr>(centre));
        result = mgr.fetchList();
        if (result == Done) {
            for (const MicGroup &g : mgr.groupList())
                table.rows.append({g.id, QString::fromUtf8(g.name), g.ringRule, g.ringTime, ids(g.members)});
        }
    } else {
        // An unknown family returns -1 at once with the list of valid names, e.g. "unknown list
        // foo (one of: terminals mics …)", and never reaches the resultText message.
        error = QStringLiteral("unknown list %1 (one of: %2)").arg(family, families().join(QLatin1Char(' ')));
        return -1;
    }
    // Only request failures get this message, e.g. "the tasks list could not be fetched: "
    // followed by the result's text.
    if (result != Done)
        error =
            QStringLiteral("the %1 list could not be fetched: %2").arg(family, ctlexit::resultText(result));
    return result;
}

}  // namespace ctllists
