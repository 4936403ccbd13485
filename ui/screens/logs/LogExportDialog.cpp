/*
 * Lets the operator pick a file name and a folder, then writes a log table as a CSV file through a
 * LogExportThread while a progress bar runs. The export button checks the folder can be written,
 * asks before replacing a file, stores the folder for next time and starts the thread. m_thread is
 * set while a thread exists and blocks a second start, turns cancel into a request to the thread
 * and keeps the window from closing. When the thread reports its finish code, its counts and
 * failure text are copied first, then update_finish_flag closes the dialog on success or shows why
 * it stopped.
 */
#include "screens/logs/LogExportDialog.h"

#include "config/ConfigFile.h"
#include "config/ConfigLocation.h"
#include "framework/BaseMessageDialog.h"
#include "framework/FilePicker.h"
#include "framework/FileReplaceQuestion.h"
#include "logs/LogExportThread.h"
#include "util/LocalFileError.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

QString &configPath()
{
    // Read from configlocation once, on first use; setConfigPath replaces it for every later
    // dialog in the process.
    static QString path = configlocation::configPath();
    return path;
}

QString desktopDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

bool isDirectory(const QString &dir)
{
    // An empty name counts as no directory rather than as the working directory.
    return !dir.isEmpty() && QFileInfo(dir).isDir();
}

// Empty when a file can be made in the directory, else "无法写入目录 <dir>"
// with the system's reason.
QString unwritable(const QString &dir)
{
    const QString why = localfile::whyNotWritable(dir);
    return why.isEmpty() ? QString() : QStringLiteral("无法写入目录 ") + dir + QLatin1Char('\n') + why;
}

}  // namespace

void LogExportDialog::setConfigPath(const QString &path)
{
    configPath() = path;
}

QString LogExportDialog::targetPath(const QString &directory, const QString &name)
{
    // Example: folder logs and name app give logs/app.csv; a name already ending in .csv is kept
    // as it is.
    QString target = directory + QLatin1Char('/') + name;
    if (!target.endsWith(QLatin1String(".csv")))
        target += QLatin1String(".csv");
    return target;
}

LogExportDialog::LogExportDialog(int kind, const QStringList &header, const QString &defaultName,
                                 const LogDbAccount &account, QWidget *parent)
    : FramedDialog(QStringLiteral(":/images/info18x18.png"), QStringLiteral("日志导出"), FrameTitleBar::Close,
                   parent),
      m_kind(kind),
      m_header(header),
      m_account(account)
{
    auto *caption = new QLabel(QStringLiteral("日志导出"), this);
    caption->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold;"));
    m_name = new QLineEdit(defaultName, this);
    m_directory = new QComboBox(this);
    m_directory->setEditable(true);
    m_directory->setMinimumWidth(320);
    // This runs before m_status exists; the connection to clearStatus is made only at the end, so
    // setting the first folder cannot reach it.
    putDirectory(startDirectory());
    m_desktop = new QPushButton(QStringLiteral("桌面"), this);
    m_folder = new QPushButton(QStringLiteral("..."), this);
    m_export = new QPushButton(QIcon(QStringLiteral(":/images/download.png")), QStringLiteral("下载"), this);
    m_export->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->hide();
    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    m_status->hide();

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("文件名"), this));
    nameRow->addWidget(m_name, 1);
    auto *dirRow = new QHBoxLayout;
    dirRow->addWidget(new QLabel(QStringLiteral("目录"), this));
    dirRow->addWidget(m_directory, 1);
    dirRow->addWidget(m_desktop);
    dirRow->addWidget(m_folder);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_export);
    buttons->addWidget(m_cancel);
    body()->setContentsMargins(16, 12, 16, 12);
    body()->setSpacing(10);
    body()->addWidget(caption);
    body()->addLayout(nameRow);
    body()->addLayout(dirRow);
    body()->addWidget(m_progress);
    body()->addWidget(m_status);
    body()->addLayout(buttons);
    resize(520, 260);

    // A new choice of name or folder leaves the last attempt's status behind.
    connect(m_directory, &QComboBox::currentTextChanged, this, &LogExportDialog::clearStatus);
    connect(m_name, &QLineEdit::textChanged, this, &LogExportDialog::clearStatus);
    connect(m_desktop, &QPushButton::clicked, this, &LogExportDialog::desktop_btn_clicked);
    connect(m_folder, &QPushButton::clicked, this, &LogExportDialog::user_define_btn_clicked);
    connect(m_export, &QPushButton::clicked, this, &LogExportDialog::export_btn_clicked);
    connect(m_cancel, &QPushButton::clicked, this, &LogExportDialog::cancel_btn_clicked);
}

bool LogExportDialog::isExporting() const
{
    // True from the start of an export until the thread's finished signal clears m_thread.
    return !m_thread.isNull();
}

LogExportDialog::~LogExportDialog()
{
    // The thread ends on its own (deleting itself); it must not report to a
    // dialog that is gone.
    if (m_thread) {
        // The connections go first, so nothing the cancellation sets off reaches this dialog's
        // widgets.
        m_thread->disconnect(this);
        m_thread->cancel();
    }
}

void LogExportDialog::putDirectory(const QString &dir)
{
    // An existing entry is reselected, so choosing the same folder twice adds no duplicate.
    int at = m_directory->findText(dir);
    if (at < 0) {
        m_directory->addItem(dir);
        at = m_directory->count() - 1;
    }
    m_directory->setCurrentIndex(at);
}

QString LogExportDialog::startDirectory()
{
    // The stored folder, else the desktop, else home: never a folder that
    // is not there (a machine without a desktop directory).
    const auto stored = configfile::text(configPath(), "Setting", "LogLastFilePath");
    if (stored && isDirectory(*stored))
        return *stored;
    if (isDirectory(desktopDir()))
        return desktopDir();
    return QDir::homePath();
}

void LogExportDialog::clearStatus()
{
    // During an export the status line is left as it is.
    if (!isExporting())
        m_status->hide();
}

void LogExportDialog::desktop_btn_clicked()
{
    const QString desktop = desktopDir();
    if (!isDirectory(desktop)) {
        // Made only when the operator wants it.
        if (showMessageDialog(QStringLiteral("提示"),
                              desktop + QStringLiteral("\n桌面目录不存在，是否创建？"),
                              BaseMessageDialog::ConfirmCancel, this)
            != QDialog::Accepted)
            return;
        // mkpath also makes missing parent folders; on failure the folder choice stays as it was.
        if (!QDir().mkpath(desktop)) {
            showStatus(QStringLiteral("无法创建目录 ") + desktop);
            return;
        }
    }
    putDirectory(desktop);
}

void LogExportDialog::showStatus(const QString &text)
{
    m_status->setText(text);
    m_status->show();
}

void LogExportDialog::user_define_btn_clicked()
{
    const QString dir = filepick::folder(this, QStringLiteral("选择目录"), m_directory->currentText());
    // An empty answer leaves the current folder.
    if (!dir.isEmpty())
        putDirectory(dir);
}

void LogExportDialog::export_btn_clicked()
{
    // A second click while a thread runs starts nothing.
    if (m_thread)
        return;
    const QString dir = m_directory->currentText();
    // Checked before the replace question, so no file question is asked about a folder that cannot
    // take the file.
    const QString refusal = unwritable(dir);
    if (!refusal.isEmpty()) {
        showStatus(refusal);
        return;
    }
    const QString target = targetPath(dir, m_name->text());
    // "取消" keeps the earlier export as it is and ends here, quietly.
    if (!filereplace::mayWrite(target, this))
        return;
    // The button stays disabled until a finish code re-enables it (file failure, cancel) or hides
    // it (empty, database failure); Done closes the dialog.
    m_export->setEnabled(false);
    m_status->hide();
    m_progress->setValue(0);
    m_progress->show();
    m_cancel->setText(QStringLiteral("取消"));
    // The folder is remembered once the checks pass, even if the export later fails.
    configfile::writeText(configPath(), "Setting", "LogLastFilePath", dir);
    m_thread = new LogExportThread(target, m_header, m_kind, m_account);
    connect(m_thread, &LogExportThread::update_signal, this, &LogExportDialog::update_export_rate);
    // The counts and failure text are copied while the thread object is still reachable, before
    // update_finish_flag reads them.
    connect(m_thread, &LogExportThread::finish_signal, this, [this](int value) {
        if (m_thread) {
            m_rows = m_thread->rowsWritten();
            m_replaced = m_thread->replacedChars();
            m_failure = m_thread->failureText();
        }
        update_finish_flag(value);
    });
    // The thread deletes itself once it ends, and the dialog forgets it on the same signal, so
    // isExporting turns false.
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    connect(m_thread, &QThread::finished, this, [this] { m_thread = nullptr; });
    m_thread->start(QThread::InheritPriority);
}

void LogExportDialog::cancel_btn_clicked()
{
    if (m_thread) {
        // Disabled until the finish code arrives; update_finish_flag enables it again.
        m_cancel->setEnabled(false);
        m_thread->cancel();
        return;
    }
    // With nothing running, cancel closes the dialog.
    reject();
}

void LogExportDialog::closeEvent(QCloseEvent *event)
{
    if (m_thread) {
        m_thread->cancel();
        // The window stays open until the thread reports its end; the operator can then close it.
        event->ignore();
        return;
    }
    FramedDialog::closeEvent(event);
}

void LogExportDialog::update_export_rate(long num)
{
    // The bar's range is 0 to 100; the value is narrowed from long to int.
    m_progress->setValue(static_cast<int>(num));
}

void LogExportDialog::update_finish_flag(int value)
{
    m_progress->hide();
    m_cancel->setEnabled(true);
    switch (value) {
    case LogExportThread::Done: {
        QString message = QStringLiteral("日志下载完成！");
        // Example: with 3 replaced characters, a second line naming 3 is added.
        if (m_replaced > 0)
            message += QStringLiteral("\n%1 个字符无法以 GBK 保存，已写为“?”。").arg(m_replaced);
        emit exportDone(message);
        // The dialog closes before the message, so the box is given the dialog's parent.
        accept();
        showMessageDialog(tr("Tips"), message, BaseMessageDialog::ConfirmOnly, parentWidget());
        return;
    }
    case LogExportThread::Empty:
        m_status->setText(QStringLiteral("日志空！"));
        // Nothing to export: the cancel button now only closes, and the export button goes away.
        m_cancel->setText(QStringLiteral("确定"));
        m_export->hide();
        break;
    case LogExportThread::FileFailed:
        // The folder may have gone read-only meanwhile; only a file that
        // could not be replaced is the operator's to close.
        if (!m_failure.isEmpty())
            m_status->setText(m_failure);
        else if (const QString refusal = unwritable(m_directory->currentText()); !refusal.isEmpty())
            m_status->setText(refusal);
        else
            m_status->setText(QStringLiteral("文件打开失败，请关闭文件尝试！"));
        // The operator can close the file or change the folder and try again.
        m_export->setEnabled(true);
        break;
    case LogExportThread::Cancelled:
        m_status->setText(QStringLiteral("导出已取消，原文件未改动。"));
        m_cancel->setText(QStringLiteral("取消"));
        m_export->setEnabled(true);
        break;
    default:
        // Any other code counts as a database failure; the thread's failure text, if any, follows
        // on a new line, and export is hidden.
        m_status->setText(m_failure.isEmpty() ? QStringLiteral("数据库连接失败！")
                                              : QStringLiteral("数据库连接失败！\n") + m_failure);
        m_cancel->setText(QStringLiteral("退出"));
        m_export->hide();
        break;
    }
    // Reached by every case but Done.
    m_status->show();
}
