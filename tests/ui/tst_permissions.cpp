/*
 * Tests permission checks against the level list, the level holder's fill, and the rules for
 * binding a view slot to a data holder. Each function starts from an empty level list. Messages
 * answers the refusal boxes that checks open through modal::setHook and records their text. Levels
 * are made with level(id, type, level); the checks use type 5 for the terminal control and type 4
 * for the advanced one.
 */
#include "framework/ModalRunner.h"
#include "framework/OvAdvancedCtr.h"
#include "framework/OvMessageBox.h"
#include "framework/OvTermTbCtrl.h"
#include "view/LevelHolder.h"
#include "view/OvQtViewCtrl.h"
#include "view/OvQtViewSignal.h"
#include "view/ViewBinder.h"
#include "view/ViewDataHolder.h"
#include "view/ViewRegistry.h"

#include <QSignalSpy>
#include <QtTest>

#include <thread>

namespace {
OvLevel level(int id, int type, int lv)
{
    OvLevel l;
    l.id = id;
    l.type = static_cast<qint16>(type);
    l.level = static_cast<quint16>(lv);
    l.name = "level";
    return l;
}

struct Record
{
    int id;
};

// Counts the permission messages and answers them.
struct Messages
{
    QStringList texts;
    bool okOnly = true;
    modal::Hook previous;
    Messages()
    {
        previous = modal::setHook([this](QDialog &d) {
            // Every modal dialog in these tests is expected to be a message box; okOnly stays true
            // only if each one showed the OK row alone.
            auto &box = static_cast<OvMessageBox &>(d);
            texts << box.text();
            okOnly = okOnly && box.okRowVisible() && !box.okCancelRowVisible();
            return int(QDialog::Accepted);
        });
    }
    ~Messages() { modal::setHook(previous); }
};

class Receiver : public QObject
{
    Q_OBJECT
public:
    QList<int> deleted;
public slots:
    void delCap(int id) { deleted << id; }
};
}  // namespace

class TestPermissions : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The level holder lives for the whole process: every function starts
        // from an empty list, whatever an earlier one filled in.
        LevelHolder::instance().replaceList({});
    }

    void noLevelListRefuses()
    {
        // Before the registry exists, and with no list, every check refuses.
        Messages messages;
        OvTermTbCtrl terminal;
        // The first check runs before ViewRegistry::create(), the second after it with an empty
        // list; both refuse with the same text.
        QVERIFY(!terminal.checkPermission());
        ViewRegistry::create(nullptr);
        LevelHolder::instance().replaceList({});
        QVERIFY(!terminal.checkPermission());
        const QString refusal = QStringLiteral("Current user does not have permission to edit!");
        QCOMPARE(messages.texts, (QStringList{refusal, refusal}));
        QVERIFY(messages.okOnly);
    }

    void levelDecides_data()
    {
        QTest::addColumn<int>("terminalLevel");
        QTest::addColumn<int>("advancedLevel");
        QTest::addColumn<bool>("terminalAllowed");
        QTest::addColumn<bool>("advancedAllowed");
        // Level 0 refuses, and any positive level up to 65535, the quint16 maximum, allows.
        QTest::newRow("terminal 0 refuses") << 0 << 1 << false << true;
        QTest::newRow("terminal 1 allows") << 1 << 0 << true << false;
        QTest::newRow("both high") << 9 << 65535 << true << true;
    }
    void levelDecides()
    {
        QFETCH(int, terminalLevel);
        QFETCH(int, advancedLevel);
        QFETCH(bool, terminalAllowed);
        QFETCH(bool, advancedAllowed);
        ViewRegistry::create(nullptr);
        // Unsorted on purpose; a second entry of a type never governs.
        LevelHolder::instance().fillLevels(
            {level(9, 5, 0), level(3, 4, advancedLevel), level(2, 5, terminalLevel), level(1, 1, 0)});
        Messages messages;
        OvTermTbCtrl terminal;
        OvAdvancedCtr media;
        QCOMPARE(terminal.checkPermission(), terminalAllowed);
        QCOMPARE(media.checkPermission(), advancedAllowed);
        // One message per refusal, none for an allowed check.
        QCOMPARE(messages.texts.size(), int(!terminalAllowed) + int(!advancedAllowed));
    }

    void fillSortsAndTells()
    {
        LevelHolder &holder = LevelHolder::instance();
        ViewRegistry::create(nullptr);
        QVERIFY(holder.viewCtrl() && holder.viewCtrl()->viewSignal());
        QSignalSpy have(holder.viewCtrl()->viewSignal(), &OvQtViewSignal::haveTerminals);
        OvLevel longName = level(7, 5, 1);
        longName.name = QByteArray(40, 'n');
        // Filled on another thread, as the receive thread does.
        std::thread([&] { holder.fillLevels({longName, level(2, 4, 1)}); }).join();
        QTRY_COMPARE(have.count(), 1);
        // Read through lockList(), id 2 comes first although it was filled second.
        auto list = holder.lockList();
        QVERIFY(list.exists());
        QCOMPARE(list->size(), size_t(2));
        QCOMPARE(list->at(0).id, 2);
        QCOMPARE(list->at(1).name.size(), OvLevel::kMaxNameBytes);
    }

    void bindViewRules()
    {
        // Attached to the process-wide registry, so it must live as long.
        static ViewDataHolder<Record> holder;
        Receiver receiver;
        ViewBinder unbound(&holder);
        // bindView() returns -1 for each refusal: no view control, no holder attached, an empty or
        // null slot, or the unknown binder id 7.
        QCOMPARE(unbound.bindView(ViewBinder::DelTerminal, &receiver, "delCap(int)"), -1);  // no view control
        ViewRegistry &registry = ViewRegistry::create(nullptr);
        QCOMPARE(registry.bindView(ViewBinder::DelTerminal, &receiver, "delCap(int)"), -1);  // no holder yet
        registry.attachCaptureHolder(holder);
        QCOMPARE(registry.bindView(ViewBinder::DelTerminal, &receiver, ""), -1);
        QCOMPARE(registry.bindView(ViewBinder::DelTerminal, &receiver, nullptr), -1);
        QCOMPARE(registry.bindView(7, &receiver, "delCap(int)"), -1);
        // Only the SLOT() form, which adds Qt's slot code prefix, binds and returns 0.
        QCOMPARE(registry.bindView(ViewBinder::DelTerminal, &receiver, SLOT(delCap(int))), 0);

        holder.replaceList({{3}, {1}});
        // Removing an id twice succeeds once. The deletion reaches the bound slot, waited for with
        // QTRY, and the removed record is no longer found.
        QVERIFY(holder.remove(3));
        QVERIFY(!holder.remove(3));
        QTRY_COMPARE(receiver.deleted, QList<int>{3});
        QVERIFY(holder.findCopy(1).has_value());
        QVERIFY(!holder.findCopy(3).has_value());
    }
};

QTEST_MAIN(TestPermissions)
#include "tst_permissions.moc"
