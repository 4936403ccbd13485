// The media page against the simulator's file service on a free loopback
// port, in a working directory of its own (the page writes "./temp_mp3/"
// and the record file there). Dialogs are answered by a hook.
#pragma once

#include "MediaServiceThread.h"

#include "framework/BaseMessageDialog.h"
#include "framework/BaseSetNameDialog.h"
#include "framework/ModalRunner.h"
#include "framework/OvMessageBox.h"
#include "media/MediaTimeouts.h"
#include "media/OvFtpClientMgr.h"
#include "media/TcpSocketClient.h"
#include "media/TcpSocketClientThread.h"
#include "screens/media/OvDownAndUploadViewCtr.h"
#include "screens/media/OvMediaMgrForm.h"
#include "screens/media/OvMediaViewCtrl.h"
#include "view/LevelHolder.h"
#include "view/ViewRegistry.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

struct MediaPageFixture
{
    QTemporaryDir work;
    QString oldDir = QDir::currentPath();
    std::unique_ptr<MediaServiceThread> service;
    std::unique_ptr<TcpSocketClientThread> thread;
    std::unique_ptr<OvFtpClientMgr> files;
    std::unique_ptr<OvMediaMgrForm> form;
    QStringList messages;  // texts of the message dialogs shown
    QString typedName;  // what the name dialog is answered with
    bool confirm = true;  // answer to a question
    int advancedLevel = 1;  // the server's advanced-settings level (1 admits the operator)

    // The level list as the server would send it after the login.
    void grantLevel(int lv)
    {
        OvLevel level;
        level.id = 4;
        level.type = 4;
        level.level = static_cast<quint16>(lv);
        level.name = "advanced";
        ViewRegistry::create(nullptr);
        LevelHolder::instance().fillLevels({level});
    }
    int serviceRequests() const { return service->control(QStringLiteral("requests")).mid(3).toInt(); }

    bool start()
    {
        QDir::setCurrent(work.path());
        grantLevel(advancedLevel);
        service = std::make_unique<MediaServiceThread>();
        if (!service->listening())
            return false;
        thread = std::make_unique<TcpSocketClientThread>();
        MediaTimeouts t;
        t.connectShort = t.connectList = t.connectGet = 2000;
        t.answerShort = 1500;
        t.answerLong = 3000;
        t.uploadPieceDelay = 0;
        thread->client()->setTimeouts(t);
        thread->client()->setServer(QStringLiteral("127.0.0.1"), service->port());
        files = std::make_unique<OvFtpClientMgr>(thread->client());
        // A site's working directory, config.ini and all: the page keeps its
        // working files ("temp_mp3/", the transfer record) beside it.
        QFile ini(work.filePath(QStringLiteral("config.ini")));
        if (!ini.exists() && ini.open(QIODevice::WriteOnly))
            ini.write("[Setting]\n");
        ini.close();
        OvMediaMgrForm::setConfigPath(ini.fileName());
        modal::setHook([this](QDialog &d) {
            if (auto *name = qobject_cast<BaseSetNameDialog *>(&d)) {
                name->nameEdit()->setText(typedName);
                name->confirmButton()->click();
                return name->result();
            }
            if (auto *box = qobject_cast<BaseMessageDialog *>(&d)) {
                messages << box->text();
                return confirm ? int(QDialog::Accepted) : int(QDialog::Rejected);
            }
            if (auto *box = qobject_cast<OvMessageBox *>(&d)) {
                messages << box->text();
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
        form = std::make_unique<OvMediaMgrForm>(*files, QString(), 0);
        form->resize(1100, 650);
        return true;
    }

    ~MediaPageFixture()
    {
        form.reset();
        modal::setHook(nullptr);
        // The file client holds the worker the thread owns: it goes first,
        // while the worker still exists.
        files.reset();
        if (thread)
            thread->stop();
        thread.reset();
        service.reset();
        QDir::setCurrent(oldDir);
    }

    OvMediaViewCtrl *view() const { return form->view(); }
    OvDownAndUploadViewCtr *transfers() const { return form->transfers(); }
    QString store(const QString &below) const { return service->root() + QLatin1Char('/') + below; }

    QStringList shownNames() const
    {
        QStringList out;
        const QAbstractItemModel *m = form->mediaTable()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 0).data().toString();
        return out;
    }
    int rowOf(const QString &name) const { return shownNames().indexOf(name); }
    void select(const QString &name) const
    {
        QTableView *t = form->mediaTable();
        t->clearSelection();
        t->setCurrentIndex(t->model()->index(rowOf(name), 0));
        t->selectRow(rowOf(name));
    }
    // The listing of the shown directory once it is there.
    bool waitShown(const QString &rel, const QString &expectName, int ms = 10000) const
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            QTest::qWait(10);
            if (!view()->moving() && view()->relPath() == rel
                && (expectName.isEmpty() || shownNames().contains(expectName)))
                return true;
        }
        return false;
    }
};

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
