/*
 * Exercises the sound-source task model, its request builder and its cache. Rows and exec-time
 * texts go through static helpers of SoundSourceTask and OvSsTaskManage, and each case is
 * flattened into one string that can be compared. The cache tests drive an OvSsTaskDataMgr through
 * the OvSsTaskManage held in its OvManageCenter slot, calling onOk, onNotify and onDelete directly
 * and counting signals with QSignalSpy. The remaining tests put a FamilyPeer scripted server
 * behind the centre. Each one sets a canned reply per packet type before a send, then checks the
 * integer result of send and which tasks the cache keeps.
 */
#include "FamilyPeer.h"
#include "managers/tasks/OvSsTaskDataMgr.h"
#include "managers/tasks/OvSsTaskManage.h"

#include <QtTest>

namespace {

// Collects task ids in cache order, so one comparison checks both which tasks are kept and where
// each one sits.
QList<int> ids(const OvSsTaskDataMgr &list)
{
    QList<int> out;
    for (const SoundSourceTask &t : list.copyList())
        out.append(t.id);
    return out;
}

// dynamic_cast gives null when the SsTaskSlot entry is absent or is a manager of another type.
OvSsTaskManage *manageOf(OvManageCenter &centre)
{
    return dynamic_cast<OvSsTaskManage *>(centre.manager(OvManageCenter::SsTaskSlot));
}

// Builds one task with every field set, for requestTexts. The empty name, the two content pieces
// joined by "@#$%" and dates past 32-bit seconds let each expected request text pin how those
// fields are written.
SoundSourceTask timerTask()
{
    SoundSourceTask t;
    t.id = 23;
    t.name = "";
    t.category = 3;
    t.sourceType = 1;
    t.timerPlanId = 2;
    t.sourceContent = "a.mp3@#$%b.mp3";
    t.playVolume = 70;
    t.duration = 0;
    t.playTimes = 1;
    t.openAmp = 5;
    t.week = 62;
    t.startDate = 4102444800;  // 2100-01-01, past 2038
    t.endDate = 4133980800;
    // Exec times are given as (seconds, name) pairs. buildEdit writes them as name#$%time pieces
    // joined by "!!!", as the ExecuteTime value in requestTexts_data shows.
    t.setExecTimes({{28800, "早操"}, {43200, "Noon"}});
    t.setTerminals({12, 15});
    return t;
}

}  // namespace

// The sound-source tasks: rows, request texts, the cache under the manager's
// events (no server), and the results of edits against a scripted server.
class TestSsTaskData : public QObject
{
    Q_OBJECT
private slots:
    void rows_data();
    void rows();
    void execTimes_data();
    void execTimes();
    void names_data();
    void names();
    void requestTexts_data();
    void requestTexts();
    void cacheUnderNotifications();
    void deleteAnswers();
    void editResults_data();
    void editResults();
};

// Each expected string has four parts joined by " | ": toString, displayName, the parsed terminal
// ids joined by commas, and the start and end dates. Every JSON value is a string, so each number
// is parsed from text.
void TestSsTaskData::rows_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("expected");
    // With an empty name, displayName falls back to "Task_" followed by the raw terminal text.
    // toString keeps the name empty, and fields absent from the row read as 0.
    QTest::newRow("empty name keeps its scheme")
        << QByteArray(
               R"({"sourceId":"23","name":"","sourceCategory":"3","timerPlanId":"2","terminalId":"12 15"})")
        << QString("task 23 \"\" status 0 category 3 source 0 scheme 2 terminals \"12 15\" exec \"\" | "
                   "Task_12 15 | "
                   "12,15 | 0 0");
    QTest::newRow("dates past 2038")
        << QByteArray(R"({"sourceId":"5","name":"A","startDate":"4102444800","endDate":"4133980800"})")
        << QString("task 5 \"A\" status 0 category 0 source 0 scheme 0 terminals \"\" exec \"\" | A |  | "
                   "4102444800 4133980800");
    // Values outside qint64 are clamped rather than refused: 20000000000000000000 becomes
    // 9223372036854775807 and -99999999999999999999 becomes -9223372036854775808.
    QTest::newRow("dates beyond 64 bits stay at the limits")
        << QByteArray(R"({"sourceId":"6","name":"B","startDate":"20000000000000000000",)"
                      R"("endDate":"-99999999999999999999"})")
        << QString("task 6 \"B\" status 0 category 0 source 0 scheme 0 terminals \"\" exec \"\" | B |  | "
                   "9223372036854775807 -9223372036854775808");
    // The exact qint64 limits parse unchanged and equal the clamped values of the row above.
    QTest::newRow("dates at the limits")
        << QByteArray(R"({"sourceId":"8","name":"C","startDate":"9223372036854775807",)"
                      R"("endDate":"-9223372036854775808"})")
        << QString("task 8 \"C\" status 0 category 0 source 0 scheme 0 terminals \"\" exec \"\" | C |  | "
                   "9223372036854775807 -9223372036854775808");
    // The terminal text is split on blanks and empty pieces are dropped, and a piece that is not a
    // number reads as 0. So " 1  2 x3" gives 1, 2, 0, while toString keeps the raw text with its
    // blanks.
    QTest::newRow("terminal text with extra blanks")
        << QByteArray(R"({"sourceId":"7","name":"F","status":"1","terminalId":" 1  2 x3"})")
        << QString("task 7 \"F\" status 1 category 0 source 0 scheme 0 terminals \" 1  2 x3\" exec \"\" | F "
                   "| 1,2,0 | "
                   "0 0");
}

void TestSsTaskData::rows()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, expected);
    std::vector<SoundSourceTask> list;
    // parseRows takes a JSON array, so the single row is wrapped in brackets; only the first
    // parsed task is checked.
    QVERIFY(OvSsTaskManage::parseRows("[" + row + "]", list));
    const SoundSourceTask &t = list.at(0);
    QStringList terminals;
    for (qint32 id : t.terminals)
        terminals << QString::number(id);
    // Builds the same four-part string as the table, turning displayName from UTF-8 into a
    // QString.
    QCOMPARE(t.toString() + " | " + QString::fromUtf8(t.displayName()) + " | " + terminals.join(',') + " | "
                 + QString::number(t.startDate) + " " + QString::number(t.endDate),
             expected);
}

// Exec-time text is a list of pieces joined by "!!!", each piece a name and a time joined by
// "#$%".
void TestSsTaskData::execTimes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two pieces") << QByteArray("Morning#$%28800!!!Noon#$%43200")
                                << QString("Morning=28800,Noon=43200");
    // A piece with no mark is skipped, and the pieces after it are still read.
    QTest::newRow("piece without mark skipped") << QByteArray("A#$%1!!!broken!!!B#$%2") << QString("A=1,B=2");
    // A piece with two marks is skipped whole. A time that is not a number, "x", reads as 0.
    QTest::newRow("piece with two marks skipped") << QByteArray("A#$%1#$%2!!!B#$%x") << QString("B=0");
    // An empty text gives no entries, so the joined result is an empty string.
    QTest::newRow("empty") << QByteArray() << QString();
    // Times clamp to qint64 like the row dates; a value below -2^64 becomes the minimum.
    QTest::newRow("time beyond 64 bits stays at the limit")
        << QByteArray("A#$%20000000000000000000!!!B#$%-18446744073709551617")
        << QString("A=9223372036854775807,B=-9223372036854775808");
    // Twelve three-byte characters (36 bytes) are cut to ten (30 bytes), at a character boundary
    // and never inside a sequence.
    QTest::newRow("long chinese name cut whole") << QByteArray("\xe6\x95\x99").repeated(12)
            + "#$%5" << QString::fromUtf8(QByteArray("\xe6\x95\x99").repeated(10)) + "=5";
}

void TestSsTaskData::execTimes()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    QStringList got;
    // Each entry is rendered as name=time in the order readExecTimes returns, so the comparison
    // also pins the order.
    for (const ExecTime &e : SoundSourceTask::readExecTimes(text))
        got << QString::fromUtf8(e.name) + "=" + QString::number(e.time);
    QCOMPARE(got.join(','), expected);
}

// Both lookups get the same value in each row. statusName names 0 to 2 and gives "Illegality" for
// anything else, negatives included. sourceTypeName names 2 to 4 and gives "File Play Broadcast"
// for 0, 1 and every other value tested.
void TestSsTaskData::names_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("source");
    QTest::newRow("0") << 0 << "Unknow"
                       << "File Play Broadcast";
    QTest::newRow("1") << 1 << "Running"
                       << "File Play Broadcast";
    QTest::newRow("2") << 2 << "Idle"
                       << "Cap Broadcast";
    QTest::newRow("3") << 3 << "Illegality"
                       << "TTS Broadcast";
    QTest::newRow("4") << 4 << "Illegality"
                       << "Mic Broadcast";
    QTest::newRow("negative") << -1 << "Illegality"
                              << "File Play Broadcast";
    // INT_MIN, the most negative int, still falls to the default names.
    QTest::newRow("minimum") << int(INT_MIN) << "Illegality"
                             << "File Play Broadcast";
}

void TestSsTaskData::names()
{
    QFETCH(int, value);
    QFETCH(QString, status);
    QFETCH(QString, source);
    QCOMPARE(QString(SoundSourceTask::statusName(value)), status);
    QCOMPARE(QString(SoundSourceTask::sourceTypeName(value)), source);
}

// Action codes 0 to 4 build Add, Mod, Del, Start and Stop. Code 5 expects an empty text, and -1
// selects the list request instead of an edit.
void TestSsTaskData::requestTexts_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QByteArray>("text");
    // Keys appear in alphabetical order, each value as a string, and the body ends with a newline.
    // @ACTION@ and @ID@ are filled in per row, and terminals go as the blank-separated text "12
    // 15".
    const QByteArray whole =
        "{\"Action\":\"@ACTION@\",\"Duration\":\"0\",\"EndDate\":\"4133980800\","
        "\"ExecuteTime\":\"\xe6\x97\xa9\xe6\x93\x8d#$%28800!!!Noon#$%43200\",\"Id\":\"@ID@\",\"Name\":\"\","
        "\"OpenAmp\":\"5\",\"PlayTimes\":\"1\",\"PlayVol\":\"70\",\"SourceCategory\":\"3\","
        "\"SourceContent\":\"a.mp3@#$%b.mp3\",\"SourceType\":\"1\",\"StartDate\":\"4102444800\","
        "\"TerminalId\":\"12 15\",\"TimerPlanId\":\"2\",\"Week\":\"62\"}\n";
    // Wraps a body in the request header. Content-Length is the body's byte size, so the trailing
    // newline and each multi-byte exec name count in bytes.
    const auto post = [](const char *type, const QByteArray &body) {
        return "POST DBP/1.0\r\nCSeq: 9\r\nPacket-Type:" + QByteArray(type)
            + "\r\nContent-Length:" + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    };
    // A new task goes with Id 0 whatever the record holds.
    QTest::newRow("Add") << 0
                         << post("SoundSource",
                                 QByteArray(whole).replace("@ACTION@", "Add").replace("@ID@", "0"));
    // Mod and Del carry the task's own id, 23.
    QTest::newRow("Mod") << 1
                         << post("SoundSource",
                                 QByteArray(whole).replace("@ACTION@", "Mod").replace("@ID@", "23"));
    QTest::newRow("Del") << 2
                         << post("SoundSource",
                                 QByteArray(whole).replace("@ACTION@", "Del").replace("@ID@", "23"));
    // Start and Stop go as a separate packet type that carries only the action and the id.
    QTest::newRow("Start") << 3 << post("SoundSourceSwitch", "{\"Action\":\"Start\",\"Id\":\"23\"}\n");
    QTest::newRow("Stop") << 4 << post("SoundSourceSwitch", "{\"Action\":\"Stop\",\"Id\":\"23\"}\n");
    // An action code past Stop builds nothing.
    QTest::newRow("unknown action") << 5 << QByteArray();
    // The list request is a GET whose body is the 25-byte query "select * from soundsource", hence
    // Content-Length:25.
    QTest::newRow("list") << -1
                          << QByteArray("GET DBP/1.0\r\nCSeq: 9\r\nPacket-Type:SqlConfig\r\n"
                                        "Packet-Subtype: SoundSourceList\r\nContent-Length:25\r\n\r\n"
                                        "select * from soundsource");
}

void TestSsTaskData::requestTexts()
{
    QFETCH(int, action);
    QFETCH(QByteArray, text);
    OvSsTaskManage m;
    // The fallback name is never sent: the task's own (empty) name is.
    QCOMPARE(action < 0 ? m.buildList(9) : m.buildEdit(9, timerTask(), action), text);
}

// Drives the cache with no server by calling the manager's handlers directly. QTRY_COMPARE lets
// the spied signal counts settle while events are processed.
void TestSsTaskData::cacheUnderNotifications()
{
    OvManageCenter centre;
    OvSsTaskDataMgr list(&centre);
    // Finds the manager that this list is attached to, so each handler call reaches this list's
    // cache.
    OvSsTaskManage *m = manageOf(centre);
    QSignalSpy got(&list, &OvSsTaskDataMgr::gotTaskList);
    QSignalSpy changed(&list, &OvSsTaskDataMgr::taskChanged);
    QSignalSpy deleted(&list, &OvSsTaskDataMgr::taskDeleted);

    // Before any list: the change is kept, not dropped.
    QVERIFY(m->onNotify("SqlConfig_soundsource", R"([{"sourceId":"9","name":"early"}])"));
    QCOMPARE(ids(list), QList<int>({9}));
    // A full list answer replaces the cache rather than merging into it. Task 9 from the earlier
    // notification is gone, and the server's order 3, 1, 2 is kept without sorting.
    m->onOk(247, R"([{"sourceId":"3","name":"c"},{"sourceId":"1","name":"a"},{"sourceId":"2","name":"b"}])");
    QCOMPARE(ids(list), QList<int>({3, 1, 2}));
    // A changed task stays where it is; a new one is appended.
    QVERIFY(
        m->onNotify("SqlConfig_soundsource", R"([{"sourceId":"1","name":"A"},{"sourceId":"4","name":"d"}])"));
    // Task 1 is updated in place at index 1 and task 4 goes at the end, giving 3, 1, 2, 4.
    QCOMPARE(ids(list), QList<int>({3, 1, 2, 4}));
    QCOMPARE(list.findCopy(1)->name, QByteArray("A"));
    // Not JSON: claimed, nothing changes.
    QVERIFY(m->onNotify("SqlConfig_soundsource", "[{\"sourceId\":"));
    // The notification name must match exactly; a longer name is not claimed, so onNotify returns
    // false.
    QVERIFY(!m->onNotify("SqlConfig_soundsourcex", "[]"));
    // Deletes match on the family key: "SoundSource" removes task 2, while "Tts" belongs to
    // another family and leaves task 3 alone.
    m->onDelete("SoundSource", 2);
    m->onDelete("Tts", 3);
    QCOMPARE(ids(list), QList<int>({3, 1, 4}));
    // An empty list empties the cache.
    m->onOk(247, "[]");
    QCOMPARE(ids(list), QList<int>());
    // The counts are two list answers; three changes, one per task in the two good notifications
    // (9, then 1 and 4); and one delete, of task 2.
    QTRY_COMPARE(got.count(), 2);
    QTRY_COMPARE(changed.count(), 3);
    QCOMPARE(changed.at(1).at(0).toInt(), 1);
    QTRY_COMPARE(deleted.count(), 1);
    QCOMPARE(deleted.at(0).at(0).toInt(), 2);

    // The lock is held while the reader walks the cache.
    {
        // The guard from lockList holds the lock for this scope. exists reports that it refers to
        // a list, which is empty after the empty answer.
        const auto locked = list.lockList();
        QVERIFY(locked.exists());
        QCOMPARE(int(locked->size()), 0);
    }
}

void TestSsTaskData::deleteAnswers()
{
    FamilyPeer peer;
    // Every request below relies on the peer's login having succeeded.
    QVERIFY(peer.loggedIn);
    peer.setReply("SqlConfig", ScriptedPeer::Reply::Ok,
                  R"([{"sourceId":"7","name":"a"},{"sourceId":"8","name":"b"},{"sourceId":"9","name":"c"}])");
    // Constructing the list on a logged-in centre fetches the list before it returns, since ids
    // are 7, 8, 9 on the next line. That is why SqlConfig is scripted first.
    OvSsTaskDataMgr list(peer.centre.get());
    QCOMPARE(ids(list), QList<int>({7, 8, 9}));
    QSignalSpy deleted(&list, &OvSsTaskDataMgr::taskDeleted);
    QSignalSpy failed(&list, &OvSsTaskDataMgr::taskDeleteFailed);

    // Refused without a body: the task stays, the failure has a generic text.
    peer.setReply("SoundSource", ScriptedPeer::Reply::Failed);
    // send returns 1 for a refusal. When the reply has no body, the failure signal carries the
    // fallback text.
    QCOMPARE(list.send(*list.findCopy(7), OvSsTaskManage::Del), 1);
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), QString("Delete Error!"));
    // Refused with the server's reason.
    peer.setReply("SoundSource", ScriptedPeer::Reply::Failed, "task 8 is running");
    QCOMPARE(list.send(*list.findCopy(8), OvSsTaskManage::Del), 1);
    QTRY_COMPARE(failed.count(), 2);
    QCOMPARE(failed.at(1).at(0).toString(), QString("task 8 is running"));
    // Neither refusal removes a task.
    QCOMPARE(ids(list), QList<int>({7, 8, 9}));
    // Answered ok: only the task of this request goes.
    peer.setReply("SoundSource", ScriptedPeer::Reply::Ok);
    // An ok answer to Del returns 0, removes task 8 before send returns with no notification
    // needed, and signals its id.
    QCOMPARE(list.send(*list.findCopy(8), OvSsTaskManage::Del), 0);
    QCOMPARE(ids(list), QList<int>({7, 9}));
    QTRY_COMPARE(deleted.count(), 1);
    QCOMPARE(deleted.at(0).at(0).toInt(), 8);
    // A later ok answer of another request removes nothing.
    QCOMPARE(list.send(*list.findCopy(9), OvSsTaskManage::Start), 0);
    QCOMPARE(ids(list), QList<int>({7, 9}));
    peer.stop();
}

// Result codes per scripted reply: 0 when done, 1 for a refusal, and 3 when the server stays
// silent and the request times out.
void TestSsTaskData::editResults_data()
{
    QTest::addColumn<int>("reply");
    QTest::addColumn<int>("result");
    QTest::newRow("done") << int(ScriptedPeer::Reply::Ok) << 0;
    QTest::newRow("refused") << int(ScriptedPeer::Reply::Failed) << 1;
    QTest::newRow("timed out") << int(ScriptedPeer::Reply::Silent) << 3;
}

void TestSsTaskData::editResults()
{
    QFETCH(int, reply);
    QFETCH(int, result);
    FamilyPeer peer;
    QVERIFY(peer.loggedIn);
    peer.setReply("SqlConfig", ScriptedPeer::Reply::Ok, R"([{"sourceId":"7","name":"a","status":"2"}])");
    OvSsTaskDataMgr list(peer.centre.get());
    // Both edit packet types get the same scripted reply, so Mod and Start must return the same
    // code.
    peer.setReply("SoundSource", ScriptedPeer::Reply(reply));
    peer.setReply("SoundSourceSwitch", ScriptedPeer::Reply(reply));
    // t is a value copy of the cached task, so the rename below can reach the cache only through
    // the server.
    SoundSourceTask t = *list.findCopy(7);
    t.name = "renamed";
    // The real result reaches the page, not 0 for a refusal or a time-out.
    QCOMPARE(list.send(t, OvSsTaskManage::Mod), result);
    QCOMPARE(list.send(t, OvSsTaskManage::Start), result);
    // An unknown action code, 7, returns -1 whatever the reply setting.
    QCOMPARE(list.send(t, 7), -1);
    // The cache follows the server's notifications only.
    QCOMPARE(list.findCopy(7)->name, QByteArray("a"));
    peer.stop();
}

QTEST_MAIN(TestSsTaskData)
#include "tst_sstaskdata.moc"
