// Runs one conversion of an upload to the fixed broadcast format (mono,
// constant 96 kbit/s, 44.1 kHz MP3) with the external LAME encoder.
#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

class OvTranscodeProcess : public QObject
{
    Q_OBJECT
public:
    explicit OvTranscodeProcess(QObject *parent = nullptr);
    ~OvTranscodeProcess() override;

    // "./temp_mp3/" + the source's own name, ".wav" replaced by ".mp3".
    static QString targetFor(const QString &source);
    // The same name in a directory of its own per conversion,
    // "./temp_mp3/<conversion>/": two uploads of files with one name never
    // write, send or delete each other's converted file.
    static QString targetFor(const QString &source, int conversion, const QString &tempDir);
    // The encoder: $TALKBACK_LAME when set, otherwise "lame" on the search path.
    static QString encoderProgram();
    static QStringList encoderArguments(const QString &source, const QString &target);
    // The command line as a shell would show it, both paths quoted.
    static QString commandLine(const QString &source, const QString &target);

    // How long a conversion of a source of this many bytes may take: the
    // encoder needs 1-2 s for five minutes of CD audio (50 MB), so a run
    // many times that long has hung.
    static int timeLimitFor(qint64 sourceBytes);
    // The limit of the next start(); 0: timeLimitFor(source size).
    void setTimeLimit(int ms) { m_limitMs = ms; }

    // False when this instance already runs a conversion. It ends with
    // transcode_finished: ok only when the encoder exited normally with 0,
    // the source was audio and the target holds MP3 audio frames; a run
    // past its limit is killed and fails.
    bool start(const QString &source, const QString &target);
    QString target() const { return m_target; }

signals:
    void transcode_finished(bool ret, QString fname);

public slots:
    void process_finished(int exitCode, QProcess::ExitStatus exitStatus);

private:
    void process_error(QProcess::ProcessError error);

    void report(bool ok);

    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QTimer> m_limit;
    int m_limitMs = 0;
    QString m_source;
    QString m_target;
    bool m_reported = false;
};
