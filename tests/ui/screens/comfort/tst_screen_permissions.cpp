// Every screen whose changes need the terminal level, built from the registry
// against the simulator's sample installation: with an operator who lacks
// that level, each change button on a chosen row says so, opens no dialog,
// sends nothing to the server (not even once the level comes back) and
// leaves every list of the page as it was. And the controls that act on a
// chosen row rest while none is chosen.
#include "ScreenTestSupport.h"
#include "SimProcess.h"

#include "framework/OvAdvancedCtr.h"
#include "screens/ScreenRegistry.h"
#include "view/CaptureHolder.h"
#include "view/OvCreateViewCtrMgr.h"
#include "view/ViewRegistry.h"

#include <QAbstractButton>
#include <QTableView>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(ScreenId)

namespace {

const QString kDenied = QStringLiteral("Current user does not have permission to edit!");
const QString kWithoutTerminalLevel = QStringLiteral("levels 1:高级设置:1:4,2:终端操作:0:5");
const QString kWithTerminalLevel = QStringLiteral("levels 1:高级设置:1:4,2:终端操作:1:5");
const QString kWithoutAdvancedLevel = QStringLiteral("levels 1:高级设置:0:4,2:终端操作:1:5");

// The texts of every table the page shows, row by row: what "nothing
// changed" compares.
QStringList tableTexts(QWidget *page)
{
    QStringList texts;
    for (QTableView *table : page->findChildren<QTableView *>()) {
        const QAbstractItemModel *model = table->model();
        if (!model)
            continue;
        texts << table->objectName() + QStringLiteral(": %1 rows").arg(model->rowCount());
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
            texts << cells.join(QLatin1Char('|'));
        }
    }
    return texts;
}

// Presses each named button of the page; each must be refused with the
// permission message and open no dialog.
void pressRefused(QWidget *page, const QStringList &buttons)
{
    DialogScript script;
    bool dialogOpened = false;
    script.answer = [&dialogOpened](QDialog &) {
        dialogOpened = true;
        return int(QDialog::Rejected);
    };
    for (const QString &name : buttons) {
        auto *button = page->findChild<QAbstractButton *>(name);
        QVERIFY2(button, qPrintable(name + QStringLiteral(" not on the page")));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QTRY_COMPARE(script.messages, QStringList(QVector<QString>(buttons.size(), kDenied).toList()));
    QVERIFY(!dialogOpened);
}

}  // namespace

class TestScreenPermissions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void changesRefusedWithoutTerminalLevel_data();
    void changesRefusedWithoutTerminalLevel();
    void rowActionsRestWithoutAChosenRow_data();
    void rowActionsRestWithoutAChosenRow();
    void changesRefusedWithoutAdvancedLevel_data();
    void changesRefusedWithoutAdvancedLevel();

private:
    SimCentre m_site;
};

void TestScreenPermissions::initTestCase()
{
    // Bound as start-up binds them, before the login whose level list
    // decides the permission.
    m_site.beforeConnect = [](OvManageCenter &centre) {
        OvCreateViewCtrMgr::instance();
        CaptureHolder::instance().attachTo(ViewRegistry::create(&centre));
    };
    QVERIFY(m_site.start());
    ScreenRegistry::instance().clear();
    registerBuiltScreens(ScreenRegistry::instance());
}

void TestScreenPermissions::cleanupTestCase()
{
    m_site.stopThread();
    ScreenRegistry::instance().clear();
    ViewRegistry::create(nullptr);
    m_site.centre.reset();
    m_site.sim.reset();
}

// Each row starts from an operator who has the level.
void TestScreenPermissions::init()
{
    QVERIFY(m_site.sim->command(kWithTerminalLevel).startsWith(QLatin1String("ok")));
    QTRY_VERIFY_WITH_TIMEOUT(OvTermTbCtrl().permitted() && OvAdvancedCtr().permitted(), 10000);
}

void TestScreenPermissions::cleanup()
{
    init();
}

void TestScreenPermissions::changesRefusedWithoutTerminalLevel_data()
{
    QTest::addColumn<ScreenId>("id");
    // The list whose first row is chosen before the buttons are pressed.
    QTest::addColumn<QString>("list");
    // The change buttons, pressed in this order (object names); each one
    // is refused with the permission message.
    QTest::addColumn<QStringList>("buttons");
    // Requests none of which may reach the server.
    QTest::addColumn<QStringList>("unsent");

    QTest::newRow("player") << ScreenId::Player << "fTerListViewWidget"
                            << QStringList{"fSetTerNameBtn", "fAmpCloseBtn"}
                            << QStringList{"IpAmpSet", "IpAmpPower"};
    QTest::newRow("mic") << ScreenId::Mic << "fMicTableWidget" << QStringList{"fDelMicBtn"}
                         << QStringList{"RemoveDevice"};
    QTest::newRow("tts") << ScreenId::Tts << "fCommonTableWidget" << QStringList{"fEditBtn", "fDeleteBtn"}
                         << QStringList{"TTs83Name", "RemoveDevice"};
    QTest::newRow("capture") << ScreenId::Capture << "fCommonTableWidget"
                             << QStringList{"fEditBtn", "fDeleteBtn"} << QStringList{"RemoveDevice"};
    QTest::newRow("m26") << ScreenId::M26 << "fM26TableWidget" << QStringList{"fAttributeBtn", "fDeleteBtn"}
                         << QStringList{"RemoveDevice", "M26ButtonCall"};
    // The volume is applied a moment after its button is released.
    QTest::newRow("m48") << ScreenId::M48 << "fM48TableWidget"
                         << QStringList{"fAttributeBtn", "fDeleteBtn", "fAddVolumnBtn"}
                         << QStringList{"RemoveDevice", "IpAmpSet", "M48ButtonCall"};
    QTest::newRow("m37") << ScreenId::M37 << "fCommonTableWidget" << QStringList{"fDeleteBtn"}
                         << QStringList{"RemoveDevice"};
    QTest::newRow("fire alarm") << ScreenId::FAlarm << "fCommonTableWidget"
                                << QStringList{"fEditBtn", "fDeleteBtn"} << QStringList{"RemoveDevice"};
    QTest::newRow("groups") << ScreenId::MicGroup << "groupTable" << QStringList{"editBtn", "deleteBtn"}
                            << QStringList{"BroadRegion", "CallService"};
    QTest::newRow("regions") << ScreenId::Region << "regionTable" << QStringList{"addBtn"}
                             << QStringList{"BroadRegion", "CallService"};
}

void TestScreenPermissions::changesRefusedWithoutTerminalLevel()
{
    QFETCH(ScreenId, id);
    QFETCH(QString, list);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, unsent);

    std::unique_ptr<QWidget> page(ScreenRegistry::instance().create(id, ScreenContext{}));
    QVERIFY(page);
    auto *table = page->findChild<QTableView *>(list);
    QVERIFY2(table, qPrintable(list + QStringLiteral(" not on the page")));
    QTRY_VERIFY_WITH_TIMEOUT(table->model() && table->model()->rowCount() > 0, 10000);

    QVERIFY(m_site.sim->command(kWithoutTerminalLevel).startsWith(QLatin1String("ok")));
    QTRY_VERIFY_WITH_TIMEOUT(!OvTermTbCtrl().permitted(), 10000);

    table->setCurrentIndex(table->model()->index(0, 0));
    table->selectRow(0);
    QVERIFY(table->selectionModel()->hasSelection());
    const QStringList before = tableTexts(page.get());
    m_site.sim->clearReceivedLog();
    pressRefused(page.get(), buttons);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(tableTexts(page.get()), before);

    // Nothing was held back to go out once the level returns.
    QVERIFY(m_site.sim->command(kWithTerminalLevel).startsWith(QLatin1String("ok")));
    QTRY_VERIFY_WITH_TIMEOUT(OvTermTbCtrl().permitted(), 10000);
    const QByteArray log = m_site.sim->receivedLog();
    for (const QString &request : unsent)
        QVERIFY2(!log.contains(request.toLatin1()), qPrintable(request + QStringLiteral(" was sent")));
    QCOMPARE(tableTexts(page.get()), before);
}

void TestScreenPermissions::rowActionsRestWithoutAChosenRow_data()
{
    QTest::addColumn<ScreenId>("id");
    QTest::addColumn<QString>("list");
    // The controls that act on the list's chosen rows (object names).
    QTest::addColumn<QStringList>("controls");

    QTest::newRow("player") << ScreenId::Player << "fTerListViewWidget"
                            << QStringList{"fSetTerNameBtn", "fDelTerBtn",       "fAmpOpenBtn",
                                           "fAmpCloseBtn",   "fSpeakerCheckBtn", "fDecVolumnBtn",
                                           "fAddVolumnBtn",  "fVolumeSlider"};
    QTest::newRow("mic") << ScreenId::Mic << "fMicTableWidget" << QStringList{"fSetMicBtn", "fDelMicBtn"};
    QTest::newRow("tts") << ScreenId::Tts << "fCommonTableWidget" << QStringList{"fEditBtn", "fDeleteBtn"};
    QTest::newRow("capture") << ScreenId::Capture << "fCommonTableWidget"
                             << QStringList{"fEditBtn", "fDeleteBtn"};
    QTest::newRow("m26") << ScreenId::M26 << "fM26TableWidget" << QStringList{"fAttributeBtn", "fDeleteBtn"};
    QTest::newRow("m48") << ScreenId::M48 << "fM48TableWidget"
                         << QStringList{"fAttributeBtn", "fDeleteBtn", "fDecVolumnBtn", "fAddVolumnBtn",
                                        "fVolumeSlider"};
    QTest::newRow("m37") << ScreenId::M37 << "fCommonTableWidget" << QStringList{"fDeleteBtn"};
    QTest::newRow("fire alarm") << ScreenId::FAlarm << "fCommonTableWidget"
                                << QStringList{"fEditBtn", "fDeleteBtn"};
    QTest::newRow("groups") << ScreenId::MicGroup << "groupTable" << QStringList{"editBtn", "deleteBtn"};
    QTest::newRow("regions") << ScreenId::Region << "regionTable" << QStringList{"editBtn", "deleteBtn"};
    QTest::newRow("manual tasks") << ScreenId::ManualTask << "taskTable"
                                  << QStringList{"editBtn", "deleteBtn", "startBtn", "stopBtn"};
    QTest::newRow("integration tasks")
        << ScreenId::SdkTask << "taskTable" << QStringList{"deleteBtn", "startBtn", "stopBtn"};
    QTest::newRow("timer schemes") << ScreenId::TimerTask << "schemeTable"
                                   << QStringList{"editSchemeBtn", "delSchemeBtn", "toggleSchemeBtn"};
}

// The controls that act on chosen rows rest while no row is chosen, and
// wake when one is: a press never finds nothing to act on.
void TestScreenPermissions::rowActionsRestWithoutAChosenRow()
{
    QFETCH(ScreenId, id);
    QFETCH(QString, list);
    QFETCH(QStringList, controls);

    std::unique_ptr<QWidget> page(ScreenRegistry::instance().create(id, ScreenContext{}));
    QVERIFY(page);
    auto *table = page->findChild<QTableView *>(list);
    QVERIFY2(table, qPrintable(list + QStringLiteral(" not on the page")));
    QTRY_VERIFY_WITH_TIMEOUT(table->model() && table->model()->rowCount() > 0, 10000);
    const auto enabled = [&](bool expected) {
        QStringList wrong;
        for (const QString &name : controls) {
            auto *control = page->findChild<QWidget *>(name);
            if (!control)
                wrong << name + QStringLiteral(" not on the page");
            else if (control->isEnabled() != expected)
                wrong << name;
        }
        return wrong;
    };

    table->clearSelection();
    table->setCurrentIndex(QModelIndex());
    QStringList wrong = enabled(false);
    QVERIFY2(wrong.isEmpty(),
             qPrintable(QStringLiteral("enabled without a row: ") + wrong.join(QLatin1Char(' '))));

    table->setCurrentIndex(table->model()->index(0, 0));
    table->selectRow(0);
    wrong = enabled(true);
    QVERIFY2(wrong.isEmpty(),
             qPrintable(QStringLiteral("disabled with a row: ") + wrong.join(QLatin1Char(' '))));

    // A dropped choice puts them to rest again.
    table->clearSelection();
    wrong = enabled(false);
    QVERIFY2(wrong.isEmpty(),
             qPrintable(QStringLiteral("enabled after the choice was dropped: ")
                        + wrong.join(QLatin1Char(' '))));
}

// Screens whose changes need the advanced-settings level: each change
// that needs no chosen row is refused with the permission message, and no
// picker or name dialog opens (the media page's file service is not even
// reached here: the refusal comes first).
void TestScreenPermissions::changesRefusedWithoutAdvancedLevel_data()
{
    QTest::addColumn<ScreenId>("id");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("media") << ScreenId::Media << QStringList{"uploadButton", "newDirButton"};
}

void TestScreenPermissions::changesRefusedWithoutAdvancedLevel()
{
    QFETCH(ScreenId, id);
    QFETCH(QStringList, buttons);
    std::unique_ptr<QWidget> page(ScreenRegistry::instance().create(id, ScreenContext{}));
    QVERIFY(page);
    QVERIFY(m_site.sim->command(kWithoutAdvancedLevel).startsWith(QLatin1String("ok")));
    QTRY_VERIFY_WITH_TIMEOUT(!OvAdvancedCtr().permitted(), 10000);
    QVERIFY(OvTermTbCtrl().permitted());

    pressRefused(page.get(), buttons);
}

QTEST_MAIN(TestScreenPermissions)
#include "tst_screen_permissions.moc"
