#pragma once

#include "framework/OvAdvancedCtr.h"
#include "screens/media/TransferRecord.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>

#include <memory>
#include <mutex>

class ConversionQueue;
class OvFileNote;
class OvFtpClientMgr;
class QAction;
class QMenu;
class QTableWidget;

// The transfer table of the media page: one row per download or upload with
// its state, name, progress and size. Uploads are converted first, one at a
// time in order of submission, then sent; every transfer has its own id and
// every conversion its own temporary file. A 200 ms timer moves every bar,
// removes every finished row and paints failed rows, which stay (with their
// retry entry) until the operator removes or clears them. At the end the
// transfers are written to the record file.
class OvDownAndUploadViewCtr : public QObject, public OvAdvancedCtr
{
    Q_OBJECT
public:
    enum Column : int { StateColumn, NameColumn, ProgressColumn, SizeColumn, ColumnCount };
    enum MenuEntry : int {
        RetryDownloadEntry,
        RetryUploadEntry,
        PauseEntry,
        DeleteEntry,
        ClearEntry,
        EntryCount
    };
    static constexpr int kTickMs = 200;

    OvDownAndUploadViewCtr(QTableWidget *table, OvFtpClientMgr &files,
                           const QString &noteFile = QStringLiteral("UploadAndDownloadNote"),
                           const QString &tempDir = QStringLiteral("./temp_mp3/"), QObject *parent = nullptr);
    ~OvDownAndUploadViewCtr() override;

    // 0 when the download was queued; the worker's refusal otherwise; -1
    // when all three texts are missing.
    int addDownload(const QString &name, const QString &serverPath, const QString &localPath, qint64 size);
    // Queues the conversion and then the upload; 0.
    int addUpload(const QString &name, const QString &localPath, const QString &serverPath, qint64 size);

    // A fixed conversion time limit (tests); 0: by the source's size.
    void setConversionLimit(int ms);

    QList<TransferRecord> transfers() const;
    int conversionsWaiting() const;
    QMenu *menu() const { return m_menu; }
    QAction *menuAction(MenuEntry entry) const;
    QTableWidget *table() const { return m_table; }

    // The percentage of a bar, in 64 bits: done × 100 overflows 32 bits at 21 MB.
    static int percent(qint64 done, qint64 total);

public slots:
    void downloadAction();
    void uploadAction();
    void pauseAction();
    void deleteAction();
    // "清除已完成/失败": every failed row leaves (finished ones leave by themselves).
    void clearFailedAction();
    void tableWidgetClick();
    void showMediaMenu(QPoint pos);
    void transcode_finished(bool ret, QString fname);
    void slot_progressIndicator(int id, qint64 size, int status);
    void slot_transferLength(int id, qint64 length);
    // One timer tick (public for tests that step it).
    void tick();

private:
    int indexOf(int id) const;  // under m_lock
    int rowOf(int id) const;
    TransferRecord *findLocked(int id);
    void appendRow(const TransferRecord &r);
    void refreshRow(const TransferRecord &r);
    void paintFailed(int row, const TransferRecord &r);
    void removeTransfer(int id);
    void removeTempFile(const TransferRecord &r);
    bool beginConversion(int id, QString *source);
    void conversionEnded(int id, bool ok, const QString &fname);
    void failTransfer(int id, const QString &text);
    int selectedId() const;
    bool anyFailed() const;
    void writeNoteFile();

    QTableWidget *m_table;
    OvFtpClientMgr &m_files;
    QString m_tempDir;
    std::unique_ptr<OvFileNote> m_note;
    mutable std::mutex m_lock;  // guards m_transfers against the copies the slots take
    QList<TransferRecord> m_transfers;
    std::unique_ptr<ConversionQueue> m_conversions;
    int m_nextId = 1;
    QTimer m_timer;
    QMenu *m_menu = nullptr;
    QAction *m_actions[EntryCount] = {};
};
