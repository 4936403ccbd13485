// Every registered screen in the main window at 1366x768 against the
// simulator's sample installation, and every dialog those screens open: each
// text the console writes is Chinese (with the few Latin names operators
// know), and nothing is cut short without a tooltip carrying the whole text.
// The screens come from the registry and the dialogs from the sources, so a
// new screen or dialog class is walked (or reported unreached) without being
// named here.
#include "ConsoleResources.h"
#include "GuiLossPresenter.h"
#include "InfoCenterMgr.h"
#include "LoginDialog.h"
#include "ScreenCatalog.h"
#include "SimProcess.h"
#include "TextAudit.h"

#include "framework/BaseMessageDialog.h"
#include "framework/FramedDialog.h"
#include "framework/ModalRunner.h"
#include "framework/MsgTips.h"
#include "framework/OvBaseDialog.h"
#include "framework/OvBaseLevelCtr.h"
#include "framework/OvTermTbCtrl.h"
#include "logs/LogDbAccount.h"
#include "media/FtpWorkItem.h"
#include "media/TcpSocketClient.h"
#include "protocol/OvManageCenter.h"
#include "protocol/OvNetLosssHandle.h"
#include "screens/ScreenRegistry.h"
#include "screens/logs/LogExportDialog.h"
#include "screens/logs/OvTalkRecordForm.h"
#include "view/CaptureHolder.h"
#include "view/LevelHolder.h"
#include "view/OvCreateViewCtrMgr.h"
#include "view/ViewRegistry.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(ScreenId)

namespace {

QString sourceDir()
{
    return qEnvironmentVariable("TALKBACK_SOURCE_DIR");
}

// The string values of the sample installation and its logs: what the
// server's data shows. Bare codes in capitals ("PT", "M37") are left out: the
// console shows them by name.
QStringList sampleTexts()
{
    QStringList texts;
    const QRegularExpression literal(QStringLiteral("'((?:[^']|'')*)'"));
    const QRegularExpression code(QStringLiteral("^[A-Z0-9]{1,6}$"));
    for (const char *name : {"sim/data/sample-installation.sql", "sim/data/sample-logs.sql"}) {
        QFile file(sourceDir() + QLatin1Char('/') + QLatin1String(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString sql = QString::fromUtf8(file.readAll());
        for (auto it = literal.globalMatch(sql); it.hasNext();) {
            QString text = it.next().captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
            if (code.match(text).hasMatch())
                continue;
            // Paths and lists show their parts too.
            texts << text
                  << text.split(QRegularExpression(QStringLiteral("[/|,;]|@#\\$%|#\\$%|!!!")),
                                Qt::SkipEmptyParts);
        }
    }
    return texts;
}

// The dialog classes of the console's sources with the classes they derive
// from (a class template's instance counts as the template).
QMap<QString, QString> dialogBases()
{
    QMap<QString, QString> bases;
    const QRegularExpression declaration(
        QStringLiteral("class\\s+(\\w+)\\s*(?:final\\s*)?:\\s*public\\s+(\\w+(?:<\\w+>)?)"));
    for (const char *room : {"ui", "app"}) {
        QDirIterator it(sourceDir() + QLatin1Char('/') + QLatin1String(room), {QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = declaration.globalMatch(text); match.hasNext();) {
                const QRegularExpressionMatch m = match.next();
                bases.insert(m.captured(1), m.captured(2));
            }
        }
    }
    return bases;
}

bool derivesFromDialog(const QMap<QString, QString> &bases, QString name)
{
    for (int depth = 0; depth < 8 && bases.contains(name); ++depth) {
        name = bases.value(name);
        if (name == QLatin1String("QDialog") || name.endsWith(QLatin1String("<QDialog>")))
            return true;
    }
    return false;
}

// The first row of every list shown chosen, as an operator would before
// pressing a button that needs one.
void chooseFirstRows(QWidget *area)
{
    for (QTableView *table : area->findChildren<QTableView *>()) {
        if (table->isVisible() && table->model() && table->model()->rowCount() > 0) {
            table->setCurrentIndex(table->model()->index(0, 0));
            table->selectRow(0);
        }
    }
}

// A screen that has no level of its own: its changes are refused.
struct WithoutLevel : OvBaseLevelCtr
{
    int fetchLevel(const LevelHolder &, OvLevel &) override { return -1; }
};

}  // namespace

class TestScreenTexts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyTranslatableTextIsTranslated();
    void everyScreen_data();
    void everyScreen();
    void windowsBesideTheScreens();
    void recordDownloadTip();
    void deviceIdConflict();
    void everyDialogClassWalked();

private:
    // The walks; each records what it opened. everyDialogClassWalked runs
    // those no earlier function ran, so that any order of the functions
    // checks the same.
    void walkScreen(ScreenId id, const QString &where);
    void walkWindowsBesideTheScreens();
    void walkRecordDownloadTip();
    QWidget *open(ScreenId id);
    int answer(QDialog &dialog);
    void clickEveryButton(QWidget *area, const QString &where);
    void pointFilesAtTheSimulator();

    QTemporaryDir m_dir;
    QString m_oldDir = QDir::currentPath();
    std::unique_ptr<SimProcess> m_sim;
    std::unique_ptr<OvManageCenter> m_centre;
    std::unique_ptr<InfoCenterMgr> m_window;
    QTranslator m_qtTexts;
    QTranslator m_consoleTexts;
    TextAudit m_audit;
    QString m_where;  // the screen being walked
    int m_depth = 0;  // dialogs open inside each other
    QSet<QString> m_walked;  // dialog classes seen
    QSet<int> m_screensWalked;
    bool m_besideWalked = false;
    bool m_tipWalked = false;
    QStringList m_messages;  // the message dialogs' texts, in order
    QString m_acceptFolder;  // a folder picker's answer; none: cancelled
};

void TestScreenTexts::initTestCase()
{
    initConsoleResources();
    QVERIFY2(!sourceDir().isEmpty(), "TALKBACK_SOURCE_DIR is not set");
    // As start-up sets them: the console's look and its translation.
    QFile css(QStringLiteral(":/files/talkback_center.css"));
    QVERIFY(css.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromLatin1(css.readAll()));
    if (m_qtTexts.load(QStringLiteral("qtbase_zh_CN"),
                       QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        qApp->installTranslator(&m_qtTexts);
    QVERIFY2(m_consoleTexts.load(QStringLiteral(TALKBACK_TRANSLATION)), TALKBACK_TRANSLATION);
    qApp->installTranslator(&m_consoleTexts);

    QVERIFY(m_dir.isValid());
    QDir::setCurrent(m_dir.path());
    m_sim = std::make_unique<SimProcess>();
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->errorString()));
    QVERIFY(m_sim->command(QStringLiteral("sql delete from parameter where name = 'Talk_Log_Server'"))
                .startsWith(QLatin1String("ok")));

    // What the server's data shows: the sample's values and the file names
    // of its media service.
    m_audit.addDataTexts(sampleTexts());
    const QString root = m_sim->command(QStringLiteral("media root")).section(QLatin1Char(' '), 1);
    QVERIFY(QDir(root).exists());
    QStringList files;
    for (QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();) {
        it.next();
        files << it.fileName() << it.fileInfo().completeBaseName();
    }
    m_audit.addDataTexts(files);
    // The operator's own folders, offered by the file choices.
    m_audit.addDataTexts({QDir::homePath(), QDir::tempPath(), m_dir.path(),
                          QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)});

    m_centre = std::make_unique<OvManageCenter>();
    OvCreateViewCtrMgr::instance();
    ViewRegistry &views = ViewRegistry::create(m_centre.get());
    CaptureHolder::instance().attachTo(views);
    ScreenRegistry::instance().clear();
    registerBuiltScreens(ScreenRegistry::instance());
    registerScreenRefetches(ScreenRegistry::instance());
    m_centre->setServerAddress(QStringLiteral("127.0.0.1"), m_sim->dbpPort());
    m_centre->setCredentials("admin", "admin");
    m_centre->startReceiveThread();
    QTRY_VERIFY_WITH_TIMEOUT(m_centre->state() == ConnectionState::LoggedIn, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(OvTermTbCtrl().permitted(), 10000);

    modal::setHook([this](QDialog &d) { return answer(d); });

    QFile config(m_dir.filePath(QStringLiteral("config.ini")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("[Setting]\nServerIp=127.0.0.1\nServerPort=" + QByteArray::number(m_sim->dbpPort())
                 + "\nUser=admin\n");
    config.close();
    m_window = std::make_unique<InfoCenterMgr>(m_centre.get(), 0, config.fileName());
    pointFilesAtTheSimulator();
    FtpWorkItem mediaRoot;
    mediaRoot.kind = FtpWorkItem::GetFileRoot;
    TcpSocketClient::instance()->enqueue(mediaRoot);
    m_window->show();
    m_window->setGeometry(QRect(0, 0, 1366, 768));
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestScreenTexts::cleanupTestCase()
{
    modal::setHook({});
    qApp->setStyleSheet(QString());
    if (m_centre)
        m_centre->stopReceiveThread();
    m_window.reset();
    ViewRegistry::create(nullptr);
    m_centre.reset();
    m_sim.reset();
    qApp->removeTranslator(&m_consoleTexts);
    qApp->removeTranslator(&m_qtTexts);
    QDir::setCurrent(m_oldDir);
}

// The translation tools find every text the console translates, and the
// Chinese translation has each of them: a tr() on a text they cannot read
// (a constant, a variable) shows English.
void TestScreenTexts::everyTranslatableTextIsTranslated()
{
    const QString ts = m_dir.filePath(QStringLiteral("extracted.ts"));
    QVERIFY(QFile::copy(sourceDir() + QStringLiteral("/resources/translations/zh.ts"), ts));
    QFile::setPermissions(ts, QFile::ReadOwner | QFile::WriteOwner);
    QProcess lupdate;
    lupdate.setWorkingDirectory(sourceDir());
    lupdate.start(QStringLiteral(TALKBACK_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("core"), QStringLiteral("ui"), QStringLiteral("app"), QStringLiteral("-ts"),
                   ts});
    QVERIFY(lupdate.waitForFinished(120000));
    QCOMPARE(lupdate.exitCode(), 0);
    const QString warnings = QString::fromUtf8(lupdate.readAllStandardError());
    QFile file(ts);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QStringList untranslated;
    const QRegularExpression context(QStringLiteral("<name>([^<]*)</name>"));
    // Unfinished: a text without its translation. Vanished: a translation
    // the tools no longer find a text for (a tr() on a variable, or a text
    // gone from the sources).
    const QRegularExpression message(
        QStringLiteral("<source>([^<]*)</source>\\s*<translation type=\"(unfinished|vanished|obsolete)\">"));
    for (const QString &part : text.split(QStringLiteral("<context>"))) {
        const QString name = context.match(part).captured(1);
        for (auto it = message.globalMatch(part); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            untranslated << QStringLiteral("%1 (%2): %3").arg(name, m.captured(2), m.captured(1));
        }
    }
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));
    // tr() on a text the tools cannot read is reported by them.
    QVERIFY2(!warnings.contains(QLatin1String("Cannot invoke tr()")), qPrintable(warnings));
}

void TestScreenTexts::pointFilesAtTheSimulator()
{
    if (TcpSocketClient *worker = TcpSocketClient::existingInstance())
        worker->setServer(QStringLiteral("127.0.0.1"), m_sim->mediaPort());
}

QWidget *TestScreenTexts::open(ScreenId id)
{
    const catalog::ScreenButton &button = catalog::button(id);
    m_window->categoryList()->setCurrentRow(button.category);
    if (m_window->currentButton() != m_window->screenButton(id))
        m_window->screenButton(id)->click();
    pointFilesAtTheSimulator();
    return m_window->screen(id);
}

// Every dialog is shown at the size it opens with and walked; the buttons of
// a dialog opened from a page are pressed in turn (the dialogs they open are
// walked too), then it is answered "cancel". File dialogs are Qt's own: only
// their caption, filters and start folder are the console's.
int TestScreenTexts::answer(QDialog &dialog)
{
    const QString name = QString::fromLatin1(dialog.metaObject()->className());
    const QString where = m_where + QStringLiteral(" > ") + name;
    if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
        m_audit.checkText(where + QStringLiteral(" title"), files->windowTitle());
        if (files->windowTitle().isEmpty())
            m_audit.report(where + QStringLiteral(": the file dialog has no title"));
        // A filter's patterns are file names, not words.
        for (QString filter : files->nameFilters())
            m_audit.checkText(where + QStringLiteral(" filter"),
                              filter.remove(QRegularExpression(QStringLiteral("\\*\\.\\w+"))));
        if (!files->directory().exists() || files->directory() == QDir(m_dir.path()))
            m_audit.report(where
                           + QStringLiteral(": starts in the working directory, not in a folder of its own"));
        if (files->fileMode() == QFileDialog::Directory && !m_acceptFolder.isEmpty()) {
            files->setDirectory(m_acceptFolder);
            files->selectFile(m_acceptFolder);
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    }
    m_walked.insert(name);
    if (auto *message = qobject_cast<BaseMessageDialog *>(&dialog))
        m_messages << message->text();
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        m_audit.report(where + QStringLiteral(": never shown"));
    // The caption over the dialog is its window's title too.
    QString caption;
    if (auto *based = qobject_cast<OvBaseDialog *>(&dialog))
        caption = based->title();
    else if (auto *framed = qobject_cast<FramedDialog *>(&dialog))
        caption = framed->titleBar()->title();
    if (!caption.isEmpty() && dialog.windowTitle() != caption)
        m_audit.report(QStringLiteral("%1: window title \"%2\" is not the caption \"%3\"")
                           .arg(where, dialog.windowTitle(), caption));
    m_audit.walk(&dialog, where);
    if (m_depth == 0) {
        ++m_depth;
        chooseFirstRows(&dialog);
        const QString outer = m_where;
        m_where = where;
        clickEveryButton(&dialog, where);
        m_where = outer;
        --m_depth;
    }
    dialog.hide();
    return int(QDialog::Rejected);
}

// Presses each button shown, the window shown again after a button closed it.
void TestScreenTexts::clickEveryButton(QWidget *area, const QString &where)
{
    QList<QPointer<QAbstractButton>> buttons;
    for (QAbstractButton *button : area->findChildren<QAbstractButton *>()) {
        if ((qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button))
            && button->isVisible())
            buttons << button;
    }
    for (const QPointer<QAbstractButton> &button : buttons) {
        if (!button || !button->isEnabled())
            continue;
        if (area->isWindow() && !area->isVisible())
            area->show();
        if (!button->isVisible())
            continue;
        button->click();
        QCoreApplication::processEvents();
        // Windows the press left open (tips, panels) are walked as they show.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top != m_window.get() && top != area) {
                m_walked.insert(QString::fromLatin1(top->metaObject()->className()));
                m_audit.walk(top, where + QStringLiteral(" > ") + button->text());
            }
        }
    }
}

void TestScreenTexts::everyScreen_data()
{
    QTest::addColumn<ScreenId>("id");
    for (int i = 0; i < kScreenCount; ++i) {
        const auto id = static_cast<ScreenId>(i);
        if (ScreenRegistry::instance().hasScreen(id))
            QTest::newRow(catalog::button(id).objectName) << id;
    }
}

void TestScreenTexts::everyScreen()
{
    QFETCH(ScreenId, id);
    walkScreen(id, QString::fromLatin1(QTest::currentDataTag()));
}

void TestScreenTexts::walkScreen(ScreenId id, const QString &where)
{
    m_screensWalked.insert(static_cast<int>(id));
    m_audit.clear();
    m_where = where;
    QWidget *page = open(id);
    QVERIFY(page);
    QCOMPARE(m_window->pageArea()->currentWidget(), page);

    // The lists filled as the server answers, the first row of each chosen.
    QList<QTableView *> tables;
    for (QTableView *table : page->findChildren<QTableView *>()) {
        if (table->isVisible())
            tables << table;
    }
    if (!tables.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(tables.first()->model()->rowCount() > 0, 15000);
    chooseFirstRows(page);
    QCoreApplication::processEvents();

    m_audit.walk(m_window.get(), m_where);
    clickEveryButton(page, m_where);
    QVERIFY2(m_audit.problems().isEmpty(), qPrintable(m_audit.problems().join(QLatin1Char('\n'))));
}

// The windows no screen button opens: the login dialog before the main
// window, the log export beside a log page read from a log database (this
// test reads the logs over DBP), and the refusal of a change the operator's
// level does not allow.
void TestScreenTexts::windowsBesideTheScreens()
{
    walkWindowsBesideTheScreens();
}

void TestScreenTexts::walkWindowsBesideTheScreens()
{
    m_besideWalked = true;
    m_audit.clear();
    m_where = QStringLiteral("start");
    LoginDialog login(*m_centre, m_dir.filePath(QStringLiteral("config.ini")), LoginOptions());
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    m_walked.insert(QString::fromLatin1(login.metaObject()->className()));
    m_audit.walk(&login, m_where);
    login.hide();

    m_where = QStringLiteral("talkLogButton");
    QWidget *page = open(ScreenId::TalkLog);
    auto *table = page->findChild<QTableView *>(QStringLiteral("fLogTable"));
    QVERIFY(table);
    QStringList header{QStringLiteral("序号")};
    for (int c = 0; c < table->model()->columnCount(); ++c)
        header << table->model()->headerData(c, Qt::Horizontal).toString();
    LogExportDialog::setConfigPath(m_dir.filePath(QStringLiteral("config.ini")));
    LogExportDialog exportDialog(1, header, QStringLiteral("通话日志"), LogDbAccount(), page);
    exportDialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&exportDialog));
    m_walked.insert(QString::fromLatin1(exportDialog.metaObject()->className()));
    m_audit.walk(&exportDialog, m_where + QStringLiteral(" > LogExportDialog"));
    exportDialog.hide();

    m_where = QStringLiteral("permission");
    QVERIFY(!WithoutLevel().checkPermission());
    QVERIFY2(m_audit.problems().isEmpty(), qPrintable(m_audit.problems().join(QLatin1Char('\n'))));
}

// A talk record's download tip: its last line (the outcome and its
// percentage) shows whole.
void TestScreenTexts::recordDownloadTip()
{
    walkRecordDownloadTip();
}

void TestScreenTexts::walkRecordDownloadTip()
{
    m_tipWalked = true;
    m_audit.clear();
    m_where = QStringLiteral("talkRecordButton");
    QWidget *page = open(ScreenId::TalkRecord);
    auto *table = page->findChild<QTableView *>(QStringLiteral("fLogTable"));
    QVERIFY(table);
    QTRY_VERIFY_WITH_TIMEOUT(table->model()->rowCount() > 0, 15000);
    // A double click on a row's recording downloads it.
    int row = 0;
    const int column = OvTalkRecordForm::kDownloadColumn;
    while (row < table->model()->rowCount()
           && table->model()->index(row, column).data().toString() == QLatin1String("------"))
        ++row;
    QVERIFY2(row < table->model()->rowCount(), "no recording on the first page");
    const QModelIndex cell = table->model()->index(row, column);
    table->scrollTo(cell);
    QTemporaryDir folder;
    m_acceptFolder = folder.path();
    auto *records = qobject_cast<QTableWidget *>(table);
    QVERIFY(records);
    emit records->cellDoubleClicked(row, column);
    m_acceptFolder.clear();
    const auto finished = [page]() -> MsgTips * {
        for (MsgTips *tip : page->window()->findChildren<MsgTips *>()) {
            if (tip->isVisible() && tip->labelText().contains(QStringLiteral("%]"))
                && !tip->labelText().contains(QStringLiteral("下载中")))
                return tip;
        }
        return nullptr;
    };
    const auto shown = [page] {
        QStringList texts;
        for (MsgTips *tip : page->window()->findChildren<MsgTips *>())
            texts << tip->labelText();
        return texts.join(QLatin1Char('|'));
    };
    QTRY_VERIFY2_WITH_TIMEOUT(finished(), qPrintable(shown() + m_messages.join(QLatin1Char('|'))), 15000);
    MsgTips *tip = finished();
    m_walked.insert(QString::fromLatin1(tip->metaObject()->className()));
    m_audit.walk(page->window(), m_where);
    QVERIFY2(m_audit.problems().isEmpty(), qPrintable(m_audit.problems().join(QLatin1Char('\n'))));
}

// The server's word that two terminals report one ID: the message names each
// of them and shows whole.
void TestScreenTexts::deviceIdConflict()
{
    m_audit.clear();
    m_where = QStringLiteral("conflict");
    OvNetLosssHandle handle(m_centre.get());
    GuiLossPresenter presenter(handle);
    const int before = m_messages.size();
    QVERIFY(m_sim->command(QStringLiteral("conflict 1 2")).startsWith(QLatin1String("ok")));
    QTRY_VERIFY_WITH_TIMEOUT(m_messages.size() > before, 10000);
    const QString text = m_messages.last();
    QVERIFY2(text.startsWith(QStringLiteral("设备ID冲突")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("教学楼一楼走廊"))
                 && text.contains(QStringLiteral("192.168.10.12")),
             qPrintable(text));
    QVERIFY2(m_audit.problems().isEmpty(), qPrintable(m_audit.problems().join(QLatin1Char('\n'))));
}

// Every dialog class of the console was opened by a screen (or above):
// none is left unchecked because no button reached it. Bases of other
// dialogs are checked through them.
void TestScreenTexts::everyDialogClassWalked()
{
    for (int i = 0; i < kScreenCount; ++i) {
        const auto id = static_cast<ScreenId>(i);
        if (ScreenRegistry::instance().hasScreen(id) && !m_screensWalked.contains(i)) {
            walkScreen(id, QLatin1String(catalog::button(id).objectName));
            if (QTest::currentTestFailed())
                return;
        }
    }
    if (!m_besideWalked)
        walkWindowsBesideTheScreens();
    if (!m_tipWalked && !QTest::currentTestFailed())
        walkRecordDownloadTip();
    if (QTest::currentTestFailed())
        return;
    const QMap<QString, QString> bases = dialogBases();
    const QSet<QString> derivedFrom = QSet<QString>(bases.begin(), bases.end());
    QStringList missing;
    for (auto it = bases.begin(); it != bases.end(); ++it) {
        if (derivesFromDialog(bases, it.key()) && !derivedFrom.contains(it.key())
            && !m_walked.contains(it.key()))
            missing << it.key();
    }
    missing.sort();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not reached: ") + missing.join(QLatin1Char(' '))));
}

QTEST_MAIN(TestScreenTexts)
#include "tst_screen_texts.moc"
