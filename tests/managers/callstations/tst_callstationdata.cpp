/*
 * Checks the M26 and M48 call-station code with no server: rows parsed into OvMic records, the
 * request text built for button-call commits, and the list caches as manager callbacks leave them.
 * The managers are taken from an unconnected OvManageCenter by slot. Their onOk, onNotify and
 * onDelete are called directly with literal JSON, so each test fixes the exact order of events.
 * The list managers are built on the centre before those calls are made.
 */
#include "managers/callstations/ButtonCallRecords.h"
#include "managers/callstations/CallStationRows.h"
#include "managers/callstations/OvM26ListMgr.h"
#include "managers/callstations/OvM26Manage.h"
#include "managers/callstations/OvM48ListMgr.h"
#include "managers/callstations/OvM48Manage.h"
#include "protocol/OvManageCenter.h"
#include "util/BodyParsers.h"

#include <QtTest>

namespace {

// Parses a literal into a Json::Value for the row functions. The result of body::parseJson is not
// checked, so every literal passed here must be valid JSON.
Json::Value rowOf(const QByteArray &json)
{
    Json::Value v;
    body::parseJson(json, v);
    return v;
}

// Returns what follows the first blank line (CRLF CRLF), the body after the headers. With no blank
// line indexOf gives -1, -1 + 4 = 3, and mid returns the text from its fourth byte. The tests
// therefore check a header separately with contains.
QByteArray bodyOf(const QByteArray &request)
{
    return request.mid(request.indexOf("\r\n\r\n") + 4);
}

// Reads the ids in stored order through the object lockList returns, which stays alive for the
// whole loop. The tests use it to check order, not just membership.
template <typename List> QList<int> cachedIds(const List &list)
{
    QList<int> ids;
    const auto locked = list.lockList();
    for (const OvMic &m : locked.records())
        ids.append(m.id);
    return ids;
}

// Downcasts the manager in a slot. dynamic_cast yields nullptr if the slot holds another type, and
// callers dereference the result at once, so the slot and the template type must agree.
template <typename Manager> Manager *managerIn(OvManageCenter &centre, int slot)
{
    return dynamic_cast<Manager *>(centre.manager(slot));
}

}  // namespace

// The call stations without a server: rows, commit bodies, and the caches as
// the managers' events leave them (the centre is not connected).
class TestCallStationData : public QObject
{
    Q_OBJECT
private slots:
    void rows_data();
    void rows();
    void m26CommitBody_data();
    void m26CommitBody();
    void m48CommitBody();
    void m26CacheKeepsTheReceivedOrder();
    void m48CacheKeepsTheReceivedOrder();
    void deleteMessagesMatchTheirFamily_data();
    void deleteMessagesMatchTheirFamily();
};

// Each row gives the family, a raw SqlConfig row, and the expected name, ppt and aec. For an empty
// name, M26 derives M26_ plus the id (205 gives M26_205). M48 puts its exten in front of the id
// (0917 and 302 give 0917_302), except that "--" falls back to M48_. A non-empty name is kept as
// given.
void TestCallStationData::rows_data()
{
    QTest::addColumn<bool>("m48");
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("ppt");
    QTest::addColumn<int>("aec");

    QTest::newRow("M26 empty name") << false
                                    << QByteArray(R"({"terminalId":"205","name":"","ppt":"2","aec":"0"})")
                                    << QByteArray("M26_205") << 2 << 0;
    QTest::newRow("M26 named") << false
                               << QByteArray(R"({"terminalId":"201","name":"Gate","ppt":"1","aec":"1"})")
                               << QByteArray("Gate") << 1 << 1;
    QTest::newRow("M48 exten --") << true << QByteArray(R"({"terminalId":"303","name":"","exten":"--"})")
                                  << QByteArray("M48_303") << 0 << 0;
    QTest::newRow("M48 exten 0917") << true << QByteArray(R"({"terminalId":"302","name":"","exten":"0917"})")
                                    << QByteArray("0917_302") << 0 << 0;
    // M48 rows carry no ppt or aec, so both are expected to stay 0 even when the name is set.
    QTest::newRow("M48 named") << true << QByteArray(R"({"terminalId":"301","name":"Hall","exten":"0917"})")
                               << QByteArray("Hall") << 0 << 0;
}

void TestCallStationData::rows()
{
    QFETCH(bool, m48);
    QFETCH(QByteArray, row);
    QFETCH(QByteArray, name);
    QFETCH(int, ppt);
    QFETCH(int, aec);
    // The flag picks which family's row function converts the same parsed row.
    const OvMic m = m48 ? callstations::m48FromRow(rowOf(row)) : callstations::m26FromRow(rowOf(row));
    QCOMPARE(m.name, name);
    QCOMPARE(m.ppt, ppt);
    QCOMPARE(m.aec, aec);
}

// The backup flag changes only AlarmCall. On gives the two backup presses; off gives a single
// space, not an empty string.
void TestCallStationData::m26CommitBody_data()
{
    QTest::addColumn<bool>("backup");
    QTest::addColumn<QByteArray>("alarmCall");
    QTest::newRow("backup on") << true << QByteArray("BackupShortPress BackupLongPress");
    QTest::newRow("backup off") << false << QByteArray(" ");
}

void TestCallStationData::m26CommitBody()
{
    QFETCH(bool, backup);
    QFETCH(QByteArray, alarmCall);
    OvM26Manage manage;
    // Each pair is (Mic35 id, call service group), so {0, 2} becomes Mic35 "0" and group "2". Each
    // position gets fixed start and stop calls: ButtonPopUp/ButtonLongPress for the first, the
    // Alarm pair for the second, the Alarm2 pair for the third.
    const auto records = callstations::m26CommitRecords(201, {{{101, 0}, {0, 2}, {102, 3}}}, backup);
    const QByteArray text = manage.buildCommitButtonCalls(3, 201, records);
    QVERIFY(text.contains("Packet-Type:M26ButtonCall\r\n"));
    // The body is compared byte for byte. Keys are in sorted order at both levels, every number is
    // written as a string, and a newline ends the body, so any change in serialisation fails here.
    QCOMPARE(
        bodyOf(text),
        R"({"Action":"Mod","AlarmCall":")" + alarmCall
            + R"(","ButtonCalls":[{"CallServiceGroup":"0","Mic35":"101","StartCall":"ButtonPopUp",)"
              R"("StopCall":"ButtonLongPress"},{"CallServiceGroup":"2","Mic35":"0","StartCall":"AlarmShortPress",)"
              R"("StopCall":"AlarmLongPress"},{"CallServiceGroup":"3","Mic35":"102",)"
              R"("StartCall":"Alarm2ShortPress","StopCall":"Alarm2LongPress"}],"Id":"201"})"
              "\n");
}

// M48 commits a single button call, not a list. Its fields sit at the top level beside Id, and its
// start call is ButtonPushDown where the first M26 button uses ButtonPopUp.
void TestCallStationData::m48CommitBody()
{
    OvM48Manage manage;
    const QByteArray text =
        manage.buildCommitButtonCall(3, 301, callstations::m48CommitRecord(301, {101, 0}));
    QVERIFY(text.contains("Packet-Type:M48ButtonCall\r\n"));
    QCOMPARE(bodyOf(text),
             QByteArray(R"({"Action":"Mod","CallServiceGroup":"0","Id":"301","Mic35":"101",)"
                        R"("StartCall":"ButtonPushDown","StopCall":"ButtonLongPress"})"
                        "\n"));
}

void TestCallStationData::m26CacheKeepsTheReceivedOrder()
{
    OvManageCenter centre;
    OvM26ListMgr list(&centre);
    auto *manage = managerIn<OvM26Manage>(centre, OvManageCenter::M26Slot);
    QSignalSpy got(&list, &OvM26ListMgr::gotM26List);
    QSignalSpy changed(&list, &OvM26ListMgr::m26Changed);

    // A change before the first list is kept.
    QVERIFY(manage->onNotify("SqlConfig_mic26", R"([{"terminalId":"7"}])"));
    // The list answer replaces the cache with these rows in the order received, unsorted, so
    // station 7 from the earlier change is not among them. That change still counts as one of the
    // three m26Changed signals checked at the end.
    manage->onOk(228, R"([{"terminalId":"204"},{"terminalId":"201"},{"terminalId":"203"}])");
    QCOMPARE(cachedIds(list), QList<int>({204, 201, 203}));
    // A known station is overwritten in place, a new one appended.
    QVERIFY(manage->onNotify("SqlConfig_mic26", R"([{"terminalId":"201","name":"X"},{"terminalId":"9"}])"));
    // 201 keeps its second place and takes the new name; the unknown 9 goes to the end.
    QCOMPARE(cachedIds(list), QList<int>({204, 201, 203, 9}));
    QCOMPARE(list.findCopy(201)->name, QByteArray("X"));
    // An answer without rows leaves the cache as it was.
    manage->onOk(228, "[]");
    QCOMPARE(cachedIds(list), QList<int>({204, 201, 203, 9}));
    // QTRY_COMPARE runs the event loop until the count is reached: one change for 7 and one each
    // for 201 and 9. gotM26List counts only the answer with rows, not the empty one.
    QTRY_COMPARE(changed.count(), 3);
    QCOMPARE(got.count(), 1);
}

// Applies the same order rules to M48: 301 is updated in place and 302 is appended after it.
void TestCallStationData::m48CacheKeepsTheReceivedOrder()
{
    OvManageCenter centre;
    OvM48ListMgr list(&centre);
    auto *manage = managerIn<OvM48Manage>(centre, OvManageCenter::M48Slot);
    manage->onOk(238, R"([{"terminalId":"304"},{"terminalId":"301"}])");
    QVERIFY(
        manage->onNotify("SqlConfig_mic48", R"([{"terminalId":"301","ledTxt":"Hi"},{"terminalId":"302"}])"));
    QCOMPARE(cachedIds(list), QList<int>({304, 301, 302}));
    QCOMPARE(list.findCopy(301)->ledTxt, QByteArray("Hi"));
    // A notification for the M26 table does not belong to the M48 manager, so onNotify returns
    // false.
    QVERIFY(!manage->onNotify("SqlConfig_mic26", "[]"));
}

// Both caches hold id 30. The DELETE type decides which family drops it, and a type of neither
// family, MIC here, leaves both untouched.
void TestCallStationData::deleteMessagesMatchTheirFamily_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QList<int>>("m26Left");
    QTest::addColumn<QList<int>>("m48Left");
    QTest::newRow("M26") << QByteArray("M26") << QList<int>({31}) << QList<int>({30, 32});
    QTest::newRow("M48") << QByteArray("M48") << QList<int>({30, 31}) << QList<int>({32});
    QTest::newRow("other") << QByteArray("MIC") << QList<int>({30, 31}) << QList<int>({30, 32});
}

void TestCallStationData::deleteMessagesMatchTheirFamily()
{
    QFETCH(QByteArray, type);
    QFETCH(QList<int>, m26Left);
    QFETCH(QList<int>, m48Left);
    OvManageCenter centre;
    OvM26ListMgr m26(&centre);
    OvM48ListMgr m48(&centre);
    managerIn<OvM26Manage>(centre, OvManageCenter::M26Slot)
        ->onOk(228, R"([{"terminalId":"30"},{"terminalId":"31"}])");
    managerIn<OvM48Manage>(centre, OvManageCenter::M48Slot)
        ->onOk(238, R"([{"terminalId":"30"},{"terminalId":"32"}])");
    QSignalSpy deleted(&m26, &OvM26ListMgr::m26Deleted);
    // Every occupied slot receives the same delete, so each manager must filter by the type
    // itself.
    for (int slot = 0; slot < OvManageCenter::SlotCount; ++slot) {
        if (OvBaseMgr *m = centre.manager(slot))
            m->onDelete(type, 30);
    }
    QCOMPARE(cachedIds(m26), m26Left);
    QCOMPARE(cachedIds(m48), m48Left);
    // Only the M26 case expects m26Deleted. wait() runs the event loop until the signal arrives or
    // the wait times out.
    if (type == "M26") {
        QVERIFY(deleted.wait());
        QCOMPARE(deleted.at(0).at(0).toInt(), 30);
    }
}

QTEST_MAIN(TestCallStationData)
#include "tst_callstationdata.moc"
