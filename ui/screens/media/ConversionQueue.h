#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class OvTranscodeProcess;

// The uploads of the transfer table that still need their conversion, in
// order of submission: the first is being converted, the others wait. One
// encoder runs at a time, each conversion into a directory of its own below
// the temporary directory. The queue knows transfers only by id; the table
// keeps their records and rows.
class ConversionQueue : public QObject
{
    Q_OBJECT
public:
    // Asked when a queued id reaches the encoder: false when its transfer is
    // gone; otherwise the table marks it converting and gives its source.
    using Begin = std::function<bool(int id, QString *source)>;

    ConversionQueue(const QString &tempDir, Begin begin, QObject *parent = nullptr);
    ~ConversionQueue() override;

    // A fixed conversion time limit (tests); 0: by the source's size.
    void setTimeLimit(int ms) { m_limitMs = ms; }

    void enqueue(int id) { m_queue.append(id); }
    // Starts the next waiting conversion unless one is running.
    void startNext();
    // The conversion of this id ended; the running one is ended with
    // convertingId(). A late end of a removed conversion only deletes its file.
    void finish(int id, bool ok, const QString &fname);
    // A deleted transfer: leaves the queue, its running encoder is killed
    // (its end is not reported).
    void remove(int id, bool converting);

    int waiting() const { return m_queue.size(); }
    int convertingId() const { return m_convertingId; }

signals:
    // The conversion of id ended (ok: fname is the converted file).
    void ended(int id, bool ok, const QString &fname);
    // The encoder of id could not be started.
    void startFailed(int id);

private:
    QString m_tempDir;
    Begin m_begin;
    QList<int> m_queue;  // ids; the first is converting
    std::unique_ptr<OvTranscodeProcess> m_transcoder;
    int m_convertingId = 0;
    int m_limitMs = 0;
};
