/*
 * Tests AlertChoiceGroup against a config.ini written into a temporary directory. The data-driven
 * case writes a [Setting] section, builds the group on that file, and checks each of the four
 * boxes against the expected flags and against what AlertSettings::read returns for the same file.
 * The second case clicks one box and checks three things: one changed signal, the stored settings,
 * and that the rest of the file survives the rewrite.
 */
#include "config/AlertSettings.h"
#include "screens/settings/AlertChoiceGroup.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The desktop alerts' choice on the system-setting page, kept in config.ini.
class TestAlertChoices : public QObject
{
    Q_OBJECT
private slots:
    void readFromTheFile_data()
    {
        // Each bool column is the expected checked state of one box: fire alarm, offline,
        // connection lost, connection restored.
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("fire");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<bool>("lost");
        QTest::addColumn<bool>("restored");
        QTest::newRow("nothing stored: every alert")
            << QByteArray("[Setting]\nUser=admin\n") << true << true << true << true;
        QTest::newRow("two turned off")
            << QByteArray("[Setting]\nAlertOffline=0\nAlertConnectionRestored=0\n") << true << false << true
            << false;
        // The expected flags show that "no" leaves the fire alarm on, while " 0 " with surrounding
        // spaces still turns the lost alert off.
        QTest::newRow("unreadable value keeps the alert")
            << QByteArray("[Setting]\nAlertFireAlarm=no\nAlertConnectionLost= 0 \n") << true << true << false
            << true;
    }
    void readFromTheFile()
    {
        QFETCH(QByteArray, ini);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("config.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
        f.close();
        // Built only after the file is closed, so the group reads the bytes just written.
        AlertChoiceGroup group(path);
        QTEST(group.fireAlarmBox()->isChecked(), "fire");
        QTEST(group.offlineBox()->isChecked(), "offline");
        QTEST(group.lostBox()->isChecked(), "lost");
        QTEST(group.restoredBox()->isChecked(), "restored");
        // The boxes and the settings read straight from the file must agree.
        QVERIFY(AlertSettings::read(path) == group.shown());
    }

    void tickingStoresThroughTheOneWriter()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("config.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("; kept\n[Setting]\nUser=admin\nTitle=总 控\n");
        f.close();
        AlertChoiceGroup group(path);
        // One click must emit exactly one changed signal.
        QSignalSpy changed(&group, &AlertChoiceGroup::changed);
        group.offlineBox()->click();
        QCOMPARE(changed.count(), 1);
        // A default AlertSettings with only offline cleared, so the check relies on the other
        // fields' defaults matching the untouched boxes.
        AlertSettings expected;
        expected.offline = false;
        QVERIFY(AlertSettings::read(path) == expected);
        // The same QFile is reopened to see the text the group wrote.
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // The other keys and the comment stay.
        QVERIFY(text.contains("; kept") && text.contains("User=admin") && text.contains("Title=总 控"));
        QVERIFY(text.contains("AlertOffline=0") && text.contains("AlertFireAlarm=1"));
    }
};

QTEST_MAIN(TestAlertChoices)
#include "tst_alert_choices.moc"
