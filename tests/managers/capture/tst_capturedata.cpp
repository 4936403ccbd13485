/*
 * Tests capture-box code without a server. It covers how OvCap::strictId parses terminal ids, how
 * rows with bad ids are skipped, and how the CaptureHolder orders records and signals its view on
 * list answers, notifications and deletes. Each test builds a fresh unconnected centre and holder,
 * where fetchList returns 4. The capture manager is then taken from its slot so its callbacks can
 * be called directly.
 */
#include "managers/capture/OvCapManage.h"
#include "protocol/OvManageCenter.h"
#include "view/CaptureHolder.h"
#include "view/OvCreateViewCtrMgr.h"
#include "view/OvQtViewCtrl.h"
#include "view/OvQtViewSignal.h"

#include <QtTest>

namespace {

// Gives no ids while exists() is false, before the holder has received its first list.
QList<int> heldIds(CaptureHolder &holder)
{
    QList<int> ids;
    const auto locked = holder.lockList();
    if (locked.exists()) {
        for (const OvCap &c : locked.records())
            ids.append(c.id);
    }
    return ids;
}

}  // namespace

// The capture boxes without a server: rows (a bad id skips its row only),
// and the capture holder as the manager's callbacks leave it.
class TestCaptureData : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void terminalIds_data();
    void terminalIds();
    void badRowsAreSkippedAndTheOthersKept();
    void holderOrderAndCallbacks();

private:
    std::unique_ptr<OvManageCenter> m_centre;
    std::unique_ptr<CaptureHolder> m_holder;
    OvCapManage *m_manage = nullptr;
};

void TestCaptureData::init()
{
    m_centre = std::make_unique<OvManageCenter>();
    m_holder = std::make_unique<CaptureHolder>();
    m_holder->setViewCtrl(OvCreateViewCtrMgr::instance().create(OvCreateViewCtrMgr::QtView));
    QCOMPARE(m_holder->fetchList(m_centre.get()), 4);
    m_manage = dynamic_cast<OvCapManage *>(m_centre->manager(OvManageCenter::CapSlot));
}

void TestCaptureData::cleanup()
{
    m_holder.reset();
    m_centre.reset();
}

// strictId accepts leading blanks, a sign and trailing non-digits (12ab gives 12). It rejects text
// with no digits, and any value outside int: 2147483647 is accepted, 2147483648 is not.
void TestCaptureData::terminalIds_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("id");
    QTest::newRow("number") << QByteArray("501") << true << 501;
    QTest::newRow("letters after") << QByteArray("12ab") << true << 12;
    QTest::newRow("blanks and sign") << QByteArray("  -7") << true << -7;
    QTest::newRow("largest") << QByteArray("2147483647") << true << 2147483647;
    // Written as -2147483647 - 1 because 2147483648 does not fit in int before it is negated.
    QTest::newRow("smallest") << QByteArray("-2147483648") << true << int(-2147483647 - 1);
    QTest::newRow("empty") << QByteArray() << false << 0;
    QTest::newRow("letters") << QByteArray("abc") << false << 0;
    QTest::newRow("sign only") << QByteArray("-") << false << 0;
    QTest::newRow("too large") << QByteArray("2147483648") << false << 0;
    QTest::newRow("far too large") << QByteArray("99999999999999999999999") << false << 0;
}

void TestCaptureData::terminalIds()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(int, id);
    const std::optional<int> got = OvCap::strictId(text);
    QCOMPARE(got.has_value(), valid);
    if (valid)
        QCOMPARE(*got, id);
}

void TestCaptureData::badRowsAreSkippedAndTheOthersKept()
{
    // Of six rows, x1 (no digits), 5000000000 (beyond int) and the row without terminalId are
    // dropped. 1, 3 and 2 are kept and held as 3, 2, 1; both list answers in this file come out in
    // descending id order.
    m_manage->onOk(75,
                   R"([{"terminalId":"1","name":""},{"terminalId":"x1"},{"terminalId":"3"},)"
                   R"({"terminalId":"5000000000"},{"name":"no id"},{"terminalId":"2"}])");
    QCOMPARE(heldIds(*m_holder), QList<int>({3, 2, 1}));
    // An empty name is replaced by Cap_ plus the id.
    QCOMPARE(m_holder->findCopy(1)->name, QByteArray("Cap_1"));
    // The row with an empty terminalId is skipped, and 4 is appended after the held records.
    QVERIFY(m_manage->onNotify("SqlConfig_capm59", R"([{"terminalId":""},{"terminalId":"4"}])"));
    QCOMPARE(heldIds(*m_holder), QList<int>({3, 2, 1, 4}));
}

void TestCaptureData::holderOrderAndCallbacks()
{
    OvQtViewSignal *view = m_holder->viewCtrl()->viewSignal();
    QSignalSpy have(view, &OvQtViewSignal::haveTerminals);
    QSignalSpy updated(view, &OvQtViewSignal::updateTerminal);
    QSignalSpy deleted(view, &OvQtViewSignal::delTerminal);

    // Before the first list a change is dropped.
    QVERIFY(m_manage->onNotify("SqlConfig_capm59", R"([{"terminalId":"9"}])"));
    // Before any list the holder drops the change: it still has no list and sends no update
    // signal.
    QVERIFY(!m_holder->hasList());
    QCOMPARE(updated.count(), 0);

    m_manage->onOk(75, R"([{"terminalId":"3"},{"terminalId":"1"},{"terminalId":"2"}])");
    QCOMPARE(heldIds(*m_holder), QList<int>({3, 2, 1}));
    QCOMPARE(have.count(), 1);
    QVERIFY(
        m_manage->onNotify("SqlConfig_capm59", R"([{"terminalId":"5"},{"terminalId":"3","capVol":"9"}])"));
    // A new or changed record goes to the end. 5 is appended, then 3 moves after it, giving 2, 1,
    // 5, 3, with one update signal each, 5 first.
    QCOMPARE(heldIds(*m_holder), QList<int>({2, 1, 5, 3}));
    QCOMPARE(updated.count(), 2);
    QCOMPARE(updated.at(0).at(0).toInt(), 5);

    // The CAP delete goes to every slot, but only the capture manager removes 1, with a single
    // delTerminal.
    for (int slot = 0; slot < OvManageCenter::SlotCount; ++slot) {
        if (OvBaseMgr *m = m_centre->manager(slot))
            m->onDelete("CAP", 1);
    }
    QCOMPARE(heldIds(*m_holder), QList<int>({2, 5, 3}));
    QCOMPARE(deleted.count(), 1);
    // An id the holder does not hold sends no delete signal.
    m_manage->onDelete("CAP", 77);
    QCOMPARE(deleted.count(), 1);
}

QTEST_MAIN(TestCaptureData)
#include "tst_capturedata.moc"
