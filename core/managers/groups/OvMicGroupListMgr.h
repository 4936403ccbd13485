#pragma once

#include "managers/common/EditableList.h"
#include "managers/common/QueuedHandOver.h"
#include "managers/groups/MicGroup.h"

#include <QObject>

#include <vector>

class OvManageCenter;

// The microphone groups as the screens and the task and microphone dialogs
// see them: the cache in the order received (exists, empty, from the start),
// the edits, and signals queued to the GUI thread. Creating it registers the
// callback and fetches the list (again while busy, 10 ms).
class OvMicGroupListMgr : public QObject
{
    Q_OBJECT
public:
    static OvMicGroupListMgr &instance();

    explicit OvMicGroupListMgr(OvManageCenter *centre, QObject *parent = nullptr);
    ~OvMicGroupListMgr() override;

    int fetchList() { return m_list.fetchList(); }
    // A copy taken under the lock: the receive thread may change the cache
    // while the caller reads.
    std::vector<MicGroup> groupList() const { return m_list.records(); }
    bool findGroup(int id, MicGroup &out) const { return m_list.find(id, out); }
    // The largest cached id, 0 for an empty cache.
    int maxGroupId() const { return m_list.maxId(); }

    // CallService, sent again while busy (100 ms). The cache changes only
    // when the server agreed (0); after a time-out the list is fetched
    // again, since the server may or may not have applied it. Returns the
    // request's result.
    int send(const MicGroup &group, EditAction action) { return m_list.send(group, action); }

signals:
    void gotGroupList();
    void groupChanged(int id);
    void groupDeleted(int id);
    void buildGroupPlayTaskCommit(bool b);  // declared for the task dialogs; nothing raises it

private:
    OvManageCenter *m_centre;
    EditableList<MicGroup> m_list;
    QueuedHandOver m_handOver{this};
};
