/*
 * Builds the media page: the server file list with its buttons and context menu, a player panel,
 * and the transfer table below. The constructor lays out the widgets, wires buttons and actions to
 * slots, attaches OvMediaViewCtrl to the list and OvDownAndUploadViewCtr to the transfer table,
 * and asks the worker for the media root. New folders, deletes, renames and uploads first pass
 * mayChange; new and renamed names also pass askName and mayTakeName before any server call.
 * Downloads and uploads are checked here and then handed to the transfer controller. The last
 * folder chosen in a picker is kept in the config file under Setting/MediaLastFilePath.
 */
#include "screens/media/OvMediaMgrForm.h"

#include "config/ConfigFile.h"
#include "config/ConfigLocation.h"
#include "framework/BaseMessageDialog.h"
#include "framework/BaseSetNameDialog.h"
#include "framework/ChosenRowButtons.h"
#include "framework/FilePicker.h"
#include "framework/FileReplaceQuestion.h"
#include "framework/MediaPlayerPanel.h"
#include "framework/ModalRunner.h"
#include "framework/TableComfort.h"
#include "framework/TableHelpers.h"
#include "media/FtpWorkItem.h"
#include "media/LocalFileName.h"
#include "media/MediaPaths.h"
#include "media/OvCFtpClient.h"
#include "media/OvFtpClientMgr.h"
#include "media/PlayCache.h"
#include "media/TcpSocketClient.h"
#include "screens/media/MediaNames.h"
#include "screens/media/OvDownAndUploadViewCtr.h"
#include "screens/media/OvMediaViewCtrl.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A function-local static, so setConfigPath replaces the path for every later read and write. It
// takes configlocation::configPath() on first use.
QString &configPath()
{
    static QString path = configlocation::configPath();
    return path;
}

// Empty when the key is missing. Both pickers start from this folder.
QString lastPath()
{
    return configfile::text(configPath(), "Setting", "MediaLastFilePath").value_or(QString());
}

// Writes only when the value changed, so repeating a pick leaves the file alone.
void storeLastPath(const QString &path)
{
    if (path != lastPath())
        configfile::writeText(configPath(), "Setting", "MediaLastFilePath", path);
}

}  // namespace

// The static is shared by every form, so the new path holds for all of them from now on.
void OvMediaMgrForm::setConfigPath(const QString &path)
{
    configPath() = path;
}

OvMediaMgrForm::OvMediaMgrForm(OvFtpClientMgr &files, const QString &host, quint16 port, QWidget *parent)
    : QWidget(parent),
      m_files(files),
      m_mediaTable(new QTableView(this)),
      m_transferTable(new QTableWidget(this)),
      m_path(new QLineEdit(this)),
      m_mediaRadio(new QRadioButton(QStringLiteral("媒体文件"), this)),
      m_chooseDir([](QWidget *p, const QString &start) {
          // The pickers are kept as callables taking a parent and a start folder.
          // slot_downloadClicked and slot_uploadClicked call them with lastPath().
          return filepick::folder(p, QStringLiteral("选择下载目录"), start);
      }),
      // The page converts WAV and AIFF files to MP3 before it uploads them.
      m_chooseFiles([](QWidget *p, const QString &start) {
          return filepick::files(p, QStringLiteral("文件上传"), start,
                                 {QStringLiteral("音频文件 (*.mp3 *.wav *.aif *.aiff)"),
                                  QStringLiteral("所有文件 (*)")});
      })
{
    setObjectName(QStringLiteral("OvMediaMgrForm"));
    auto *title = new QLabel(QStringLiteral("媒体资源"), this);
    title->setObjectName(QStringLiteral("screenTitle"));
    m_mediaTable->setObjectName(QStringLiteral("mediaTable"));
    m_transferTable->setObjectName(QStringLiteral("transferTable"));
    m_path->setObjectName(QStringLiteral("pathField"));
    // The field only displays text, set by slot_showMediaPath and by the root-failure handler, so
    // the operator can neither edit nor focus it.
    m_path->setReadOnly(true);
    m_path->setEnabled(false);
    m_mediaRadio->setObjectName(QStringLiteral("mediaRadio"));
    m_mediaRadio->setChecked(true);

    auto *up = button(QStringLiteral("向上"), "upButton");
    auto *upload = button(QStringLiteral("上传"), "uploadButton");
    auto *download = button(QStringLiteral("下载"), "downloadButton");
    auto *play = button(tr("Play"), "playButton");
    auto *newDir = button(QStringLiteral("创建目录"), "newDirButton");
    auto *remove = button(QStringLiteral("删除"), "deleteButton");
    auto *rename = button(QStringLiteral("重命名"), "renameButton");
    auto *copy = button(QStringLiteral("复制"), "copyButton");
    auto *cut = button(QStringLiteral("剪切"), "cutButton");
    auto *paste = button(QStringLiteral("粘贴"), "pasteButton");
    // The file service has no copy or move: buttons that would do nothing
    // are not shown.
    copy->hide();
    cut->hide();
    paste->hide();

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_mediaRadio);
    pathRow->addWidget(new QLabel(QStringLiteral("文件目录："), this));
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(up);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {upload, download, play, newDir, remove, rename, copy, cut, paste})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto *transferTitle = new QLabel(QStringLiteral("传输列表"), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(title);
    layout->addLayout(pathRow);
    layout->addLayout(buttons);
    layout->addWidget(m_mediaTable, 3);
    m_player = new MediaPlayerPanel(m_files, PlayCache::session(), this);
    layout->addWidget(m_player);
    layout->addWidget(transferTitle);
    layout->addWidget(m_transferTable, 2);

    // The controller fills m_mediaTable and reports the shown directory through updateMediaPath,
    // which feeds the path field.
    m_view = new OvMediaViewCtrl(m_mediaTable, m_files, this);
    // What acts on a file or folder of the list rests until one is chosen.
    new ChosenRowButtons(m_mediaTable, {download, play, remove, rename});
    connect(m_view, &OvMediaViewCtrl::updateMediaPath, this, &OvMediaMgrForm::slot_showMediaPath);
    TableComfort *comfort = TableComfort::attach(m_mediaTable, this, {OvMediaViewCtrl::NameColumn});
    // Enter opens a directory (".." included) as a double-click does, and
    // renames a file: a file's only edit on this page.
    comfort->setKeyButtons(remove, rename);
    comfort->setRowOpener([this](int row) {
        if (!m_view->isDirAt(row))
            return false;
        m_view->enterSelected();
        return true;
    });
    // The way up stays where it is, whatever is typed or sorted.
    comfort->setPinned([this](int row) { return m_view->nameAt(row) == QLatin1String(".."); });
    // Beside config.ini in the working directory, as sites keep them. A
    // console started from the menu works in the home directory: its files
    // go to its session's own temporary directory instead (removed when it
    // ends), where no other console's start empties them.
    const QString filesDir = configlocation::inWorkingDirectory()
        ? QStringLiteral("./")
        : PlayCache::session().dir() + QLatin1Char('/');
    // With a working-directory config this gives "./UploadAndDownloadNote" and "./temp_mp3/".
    // Otherwise both names sit in the session directory.
    m_transfers = new OvDownAndUploadViewCtr(m_transferTable, m_files,
                                             filesDir + QStringLiteral("UploadAndDownloadNote"),
                                             filesDir + QStringLiteral("temp_mp3/"), this);

    m_downloadAction = new QAction(QStringLiteral("下载"), m_mediaTable);
    m_deleteAction = new QAction(QStringLiteral("删除"), m_mediaTable);
    m_renameAction = new QAction(QStringLiteral("重命名"), m_mediaTable);
    m_playAction = new QAction(tr("Play"), m_mediaTable);
    // These actions become the context menu, because showMediaMenu runs m_mediaTable->actions().
    // Their order here is the menu order: Play, Download, Delete, Rename.
    m_mediaTable->addActions({m_playAction, m_downloadAction, m_deleteAction, m_renameAction});
    // Enter keeps renaming a file here; Space plays it.
    m_player->attachTo(
        m_mediaTable, [this] { return playableAt(m_mediaTable->currentIndex().row()); }, false);
    // CustomContextMenu makes the view emit customContextMenuRequested, which showMediaMenu
    // handles.
    m_mediaTable->setContextMenuPolicy(Qt::CustomContextMenu);
    // Qt emits entered, and with it the tooltip of slot_ItemEnter, only while mouse tracking is
    // on.
    m_mediaTable->setMouseTracking(true);
    // Several rows may be chosen at once; delete and download act on all of them.
    m_mediaTable->setSelectionMode(QAbstractItemView::ExtendedSelection);

    connect(up, &QPushButton::clicked, this, &OvMediaMgrForm::upDirClicked);
    connect(upload, &QPushButton::clicked, this, &OvMediaMgrForm::slot_uploadClicked);
    connect(download, &QPushButton::clicked, this, &OvMediaMgrForm::slot_downloadClicked);
    connect(newDir, &QPushButton::clicked, this, &OvMediaMgrForm::newDirClicked);
    connect(remove, &QPushButton::clicked, this, &OvMediaMgrForm::delMediaClicked);
    connect(rename, &QPushButton::clicked, this, &OvMediaMgrForm::renameClicked);
    connect(copy, &QPushButton::clicked, this, &OvMediaMgrForm::copyClicked);
    connect(cut, &QPushButton::clicked, this, &OvMediaMgrForm::cutClicked);
    connect(paste, &QPushButton::clicked, this, &OvMediaMgrForm::pasteClicked);
    connect(m_mediaRadio, &QRadioButton::clicked, this, &OvMediaMgrForm::mediaRadioClicked);
    connect(m_downloadAction, &QAction::triggered, this, &OvMediaMgrForm::slot_downloadClicked);
    connect(play, &QPushButton::clicked, this, &OvMediaMgrForm::playClicked);
    connect(m_playAction, &QAction::triggered, this, &OvMediaMgrForm::playClicked);
    connect(m_deleteAction, &QAction::triggered, this, &OvMediaMgrForm::delMediaClicked);
    connect(m_renameAction, &QAction::triggered, this, &OvMediaMgrForm::renameClicked);
    connect(m_mediaTable, &QTableView::customContextMenuRequested, this, &OvMediaMgrForm::showMediaMenu);
    connect(m_mediaTable, &QTableView::entered, this, &OvMediaMgrForm::slot_ItemEnter);

    // The root request and the failure and size handlers are installed only when both a client and
    // its worker exist.
    if (OvCFtpClient *client = m_files.client()) {
        client->setMediaView(m_view);
        if (TcpSocketClient *worker = client->worker()) {
            // An empty host leaves the worker's server as it is.
            if (!host.isEmpty())
                worker->setServer(host, port);
            // Without the root the table would stay empty without a word:
            // the path field says why, and "向上" asks again.
            connect(worker, &TcpSocketClient::mediaRootFailed, this, [this] {
                // While this flag is set, "向上" asks for the root again instead of going up a
                // level.
                m_rootFailed = true;
                m_path->setText(QStringLiteral("无法连接媒体服务，列表无法读取。单击“向上”重试。"));
                m_path->setToolTip(m_path->text());
            });
            // A received root clears the failure flag and the tooltip that carried the failure
            // text.
            connect(worker, &TcpSocketClient::socketGetMediaPath, this, [this] {
                m_rootFailed = false;
                m_path->setToolTip(QString());
            });
            // Asked after both handlers are connected, so the answer reaches one of them.
            askRoot();
            // The transfer id is not used. The message names the file and its listed and announced
            // sizes.
            connect(worker, &TcpSocketClient::transferSizeDiffers, this,
                    [this](int, const QString &name, qint64 listed, qint64 announced) {
                        tips(QStringLiteral("提示"), medianames::sizeDiffersMessage(name, listed, announced));
                    });
        }
    }
}

OvMediaMgrForm::~OvMediaMgrForm() = default;

// The button is parented to the form. Its object name lets it be found with findChild.
QPushButton *OvMediaMgrForm::button(const QString &text, const char *name)
{
    auto *b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    return b;
}

// A modal message with a single confirm button.
void OvMediaMgrForm::tips(const QString &title, const QString &text)
{
    showMessageDialog(title, text, BaseMessageDialog::ConfirmOnly, this);
}

void OvMediaMgrForm::slot_showMediaPath(QString path)
{
    m_path->setText(path);
}

// Enqueues one GetFileRoot request. It does nothing when there is no client or worker.
void OvMediaMgrForm::askRoot()
{
    OvCFtpClient *client = m_files.client();
    TcpSocketClient *worker = client ? client->worker() : nullptr;
    if (!worker)
        return;
    FtpWorkItem root;
    root.kind = FtpWorkItem::GetFileRoot;
    worker->enqueue(root);
}

// After a root failure the button retries the root and shows a waiting text. Otherwise it climbs
// one directory.
void OvMediaMgrForm::upDirClicked()
{
    if (m_rootFailed) {
        m_path->setText(QStringLiteral("正在连接媒体服务…"));
        askRoot();
        return;
    }
    m_view->goUp();
}

void OvMediaMgrForm::mediaRadioClicked()
{
    m_view->goRoot();
}

void OvMediaMgrForm::copyClicked() { }
void OvMediaMgrForm::cutClicked() { }
void OvMediaMgrForm::pasteClicked() { }

// Shows the hovered cell's text as a tooltip. An empty or invalid cell shows none.
void OvMediaMgrForm::slot_ItemEnter(const QModelIndex &index)
{
    const QString text = index.data().toString();
    if (index.isValid() && !text.isEmpty())
        QToolTip::showText(QCursor::pos(), text);
}

// Returns true and fills *typed only when the dialog is accepted and the name passes
// isValidEntryName. Title and name are set only when given, so the dialog keeps its defaults
// otherwise. The name goes in and out through the local 8-bit encoding.
bool OvMediaMgrForm::askName(const QString &title, const QString &current, QString *typed)
{
    BaseSetNameDialog dialog(this);
    if (!title.isEmpty())
        dialog.setTitle(title);
    if (!current.isEmpty())
        dialog.setName(current.toLocal8Bit());
    if (modal::run(dialog) != QDialog::Accepted)
        return false;
    *typed = QString::fromLocal8Bit(dialog.name());
    if (!medianames::isValidEntryName(*typed)) {
        tips(tr("Tips"), tr("Name contains illegal characters!"));
        return false;
    }
    return true;
}

// Three tests must all hold: the path lies under the media root, something remains below it, and
// its directory part equals the shown directory.
bool OvMediaMgrForm::isBelowCurrent(const QString &name) const
{
    // The entry stays in the shown directory, below the media root: a
    // name never climbs out of either.
    if (medianames::isDotsOnly(name) || !medianames::isValidEntryName(name))
        return false;
    const QString full = m_view->fullPath(name);
    bool under = false;
    const QString below = MediaPaths::belowRoot(full, m_view->rootText(), &under);
    return under && !below.isEmpty() && MediaPaths::dirPart(full) == m_view->fullPath(QString());
}

bool OvMediaMgrForm::mayChange()
{
    // The media store belongs to the advanced settings: browsing and
    // downloading are open to every operator, changes are not.
    return m_view->checkPermission();
}

// The order is permission, name dialog, newDirName normalising the typed text (an empty result is
// refused), then the name checks. Only then does makeDir run, and a nonzero result shows an error.
void OvMediaMgrForm::newDirClicked()
{
    if (!mayChange())
        return;
    QString typed;
    // Refused as a rename would refuse it: the name goes into a server path.
    if (!askName(tr("New Dir"), QString(), &typed))
        return;
    const QString name = medianames::newDirName(typed);
    if (name.isEmpty()) {
        tips(tr("Tips"), tr("Setting Error!"));
        return;
    }
    if (!mayTakeName(name))
        return;
    if (m_files.makeDir(m_view->fullPath(name)) != 0)
        tips(tr("Tips"), tr("Setting Error!"));
}

void OvMediaMgrForm::delMediaClicked()
{
    // The ".." row is dropped so the parent directory is never deleted. When nothing is left, the
    // slot returns before asking for permission or confirmation.
    QList<int> rows = tablehelp::selectedVisibleRows(m_mediaTable).toList();
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [this](int r) { return m_view->nameAt(r) == QLatin1String(".."); }),
               rows.end());
    if (rows.isEmpty() || !mayChange())
        return;
    if (askBeforeDestroying(tr("Tips"), tr("Delete chosen media?"), this) != QDialog::Accepted)
        return;
    // Directories and files are removed one at a time, each failure with its own message. The list
    // is refreshed once, after all of them.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const QString path = m_view->fullPath(m_view->nameAt(*it));
        const int rc = m_view->isDirAt(*it) ? m_files.deleteDir(path) : m_files.deleteFile(path);
        if (rc != 0)
            tips(tr("Tips"), tr("Delete failed"));
    }
    m_view->refresh();
}

void OvMediaMgrForm::renameClicked()
{
    // Acts on the current row only, not on the whole selection. Empty names and ".." are skipped.
    const int row = m_mediaTable->currentIndex().row();
    const QString old = row < 0 ? QString() : m_view->nameAt(row);
    if (old.isEmpty() || old == QLatin1String("..") || !mayChange())
        return;
    const bool isDir = m_view->isDirAt(row);
    QString typed;
    if (!askName(QString(), old, &typed))
        return;
    const QString name = medianames::renamedName(typed, isDir);
    // renamedName may add an extension depending on isDir. A result of only ".mp3" has no name
    // before the extension and is refused.
    if (name.isEmpty() || name == QLatin1String(".mp3")) {
        tips(tr("Tips"), tr("Setting Error!"));
        return;
    }
    // An unchanged name does nothing and shows no message.
    if (name == old || !mayTakeName(name))
        return;
    m_files.rename(m_view->fullPath(old), m_view->fullPath(name), isDir);
    m_view->refresh();
}

bool OvMediaMgrForm::mayTakeName(const QString &name)
{
    // "..a" loses its extension and would become ".".
    if (!isBelowCurrent(name)) {
        tips(tr("Tips"), tr("Name contains illegal characters!"));
        return false;
    }
    // The server refuses a name that is taken; say so before asking it.
    if (rowNamed(name) >= 0) {
        tips(QStringLiteral("提示"),
             name + QStringLiteral("\n此目录下已有同名的文件或文件夹，请换一个名称。"));
        return false;
    }
    return true;
}

// A linear scan over every model row, ".." included, using a case-sensitive exact comparison.
// Returns -1 when the name is absent.
int OvMediaMgrForm::rowNamed(const QString &name) const
{
    for (int row = 0; row < m_mediaTable->model()->rowCount(); ++row) {
        if (m_view->nameAt(row) == name)
            return row;
    }
    return -1;
}

// Directories are dropped from the selection. One folder is asked for all files, and cancelling it
// (an empty result) downloads none of them.
void OvMediaMgrForm::slot_downloadClicked()
{
    QList<int> rows;
    for (const int row : tablehelp::selectedVisibleRows(m_mediaTable)) {
        if (!m_view->isDirAt(row))
            rows.append(row);
    }
    if (rows.isEmpty())
        return;
    // Rows are sorted ascending and then walked from the last one to the first.
    std::sort(rows.begin(), rows.end());
    const QString dir = m_chooseDir(this, lastPath());
    if (dir.isEmpty())
        return;
    storeLastPath(dir);
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const QString name = m_view->nameAt(*it);
        // A name from the server becomes a local file name only through the gate.
        const QString local = LocalFileName::fromServerName(name);
        // A name the gate changes is refused rather than saved under another name. For example, if
        // the gate returns a different text for "a.mp3", nothing is queued for that row.
        if (local.isEmpty() || local != name) {
            tips(QStringLiteral("提示"), name + QStringLiteral("\n文件名无效，无法下载！"));
            continue;
        }
        const QString target = dir + QLatin1Char('/') + local;
        // "取消" keeps the operator's file and skips this one without a message.
        if (!filereplace::mayWrite(target, this))
            continue;
        // The size from the list goes to the transfer as its expected size. A refusal from the
        // transfer controller gets a message, and the loop moves on to the next file.
        if (m_transfers->addDownload(name, m_view->fullPath(name), target, m_view->sizeAt(*it)) != 0)
            tips(QStringLiteral("提示"), QStringLiteral("下载文件出错！"));
    }
}

// Permission is asked before the picker opens. The first chosen file's path is stored as the last
// path.
void OvMediaMgrForm::slot_uploadClicked()
{
    if (!mayChange())
        return;
    const QStringList chosen = m_chooseFiles(this, lastPath());
    if (chosen.isEmpty())
        return;
    storeLastPath(chosen.first());
    for (const QString &path : chosen) {
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        // A path without '/' ends the loop, so the remaining chosen files are not queued.
        if (slash < 0)
            break;
        const QString name = path.mid(slash + 1);
        // The limit is inclusive: a name exactly kMaxNameLength characters long is already
        // refused.
        if (name.size() >= medianames::kMaxNameLength) {
            tips(QStringLiteral("提示"), QStringLiteral("文件名称超长！"));
            continue;
        }
        if (!medianames::isValidUploadName(name)) {
            tips(QStringLiteral("提示"), medianames::uploadNameMessage());
            continue;
        }
        // QFileInfo reports 0 for a file that cannot be found. Only sizes above kMaxUploadBytes
        // are refused.
        const qint64 size = QFileInfo(path).size();
        if (size > medianames::kMaxUploadBytes) {
            tips(QStringLiteral("提示"),
                 QStringLiteral("%1\n%2").arg(path, QStringLiteral("文件大于1024MB，禁止上传！")));
            continue;
        }
        // The server path is the shown directory plus the local file name.
        if (m_transfers->addUpload(name, path, m_view->fullPath(name), size) != 0)
            tips(QStringLiteral("提示"), QStringLiteral("上传文件出错！"));
    }
}

// Row -1 disables every entry, because playableAt(-1) is empty too. The ".." row cannot be deleted
// or renamed, and download is offered only for files.
void OvMediaMgrForm::updateMenuFor(int row)
{
    const bool any = row >= 0;
    const bool up = any && m_view->nameAt(row) == QLatin1String("..");
    m_downloadAction->setEnabled(any && !m_view->isDirAt(row));
    m_playAction->setEnabled(!playableAt(row).isEmpty());
    m_deleteAction->setEnabled(any && !up);
    m_renameAction->setEnabled(any && !up);
}

// Gives the full server path of a file row, and an empty string for a negative row, a directory or
// an empty name. The play button, the Space key and the menu all use it.
QString OvMediaMgrForm::playableAt(int row) const
{
    if (row < 0 || m_view->isDirAt(row) || m_view->nameAt(row).isEmpty())
        return QString();
    return m_view->fullPath(m_view->nameAt(row));
}

void OvMediaMgrForm::playClicked()
{
    const QString path = playableAt(m_mediaTable->currentIndex().row());
    if (path.isEmpty()) {
        tips(QStringLiteral("提示"), tr("Please choose a file to play!"));
        return;
    }
    m_player->playServerFile(path);
}

void OvMediaMgrForm::showMediaMenu(QPoint pos)
{
    // A click on a row sets up the menu for the current row; a click on empty space uses -1, which
    // disables every entry.
    updateMenuFor(m_mediaTable->indexAt(pos).isValid() ? m_mediaTable->currentIndex().row() : -1);
    QMenu::exec(m_mediaTable->actions(), m_mediaTable->viewport()->mapToGlobal(pos), nullptr, m_mediaTable);
}
