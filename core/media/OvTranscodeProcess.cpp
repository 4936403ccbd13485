/*
 * Runs the external MP3 encoder as a child process for one source file and reports the outcome
 * through transcode_finished. start() creates the process and a single-shot limit timer. Whichever
 * comes first (finished, a failed start or the timer) calls report(). report() sets m_reported so
 * that the other paths return early, and it stops the timer. The static helpers work out the
 * target path, the encoder program, its arguments and the time limit without touching any
 * instance.
 */
#include "media/OvTranscodeProcess.h"

#include "media/AudioCheck.h"

#include <QFileInfo>
#include <QStandardPaths>

OvTranscodeProcess::OvTranscodeProcess(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("OvTranscodeProcess"));
}

OvTranscodeProcess::~OvTranscodeProcess()
{
    if (m_process) {
        // The process is disconnected before the kill, so ending it calls no slot on this object
        // while it is being destroyed. The wait is at most 3 s.
        m_process->disconnect(this);
        if (m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished(3000);
        }
    }
}

QString OvTranscodeProcess::targetFor(const QString &source)
{
    QString name = QFileInfo(source).fileName();
    // Only a lower-case ".wav" ending is replaced. "/x/Song.wav" gives "./temp_mp3/Song.mp3",
    // while "Song.WAV" keeps its name unchanged.
    if (name.endsWith(QLatin1String(".wav")))
        name = name.left(name.size() - 4) + QLatin1String(".mp3");
    return QLatin1String("./temp_mp3/") + name;
}

QString OvTranscodeProcess::targetFor(const QString &source, int conversion, const QString &tempDir)
{
    QString dir = tempDir;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    // Worked example: source "/x/a.wav", conversion 7 and tempDir "/tmp" give "/tmp/7/a.mp3". The
    // slash is added only when tempDir lacks one.
    return dir + QString::number(conversion) + QLatin1Char('/') + QFileInfo(targetFor(source)).fileName();
}

QString OvTranscodeProcess::encoderProgram()
{
    const QString overridden = qEnvironmentVariable("TALKBACK_LAME");
    if (!overridden.isEmpty())
        return overridden;
    const QString found = QStandardPaths::findExecutable(QStringLiteral("lame"));
    return found.isEmpty() ? QStringLiteral("lame") : found;
}

QStringList OvTranscodeProcess::encoderArguments(const QString &source, const QString &target)
{
    return {QStringLiteral("-m"),
            QStringLiteral("m"),
            QStringLiteral("--cbr"),
            QStringLiteral("-b"),
            QStringLiteral("96"),
            QStringLiteral("--resample"),
            QStringLiteral("44.1"),
            source,
            target};
}

QString OvTranscodeProcess::commandLine(const QString &source, const QString &target)
{
    return QStringLiteral("lame -m m --cbr -b 96  --resample 44.1 \"%1\" \"%2\"").arg(source, target);
}

int OvTranscodeProcess::timeLimitFor(qint64 sourceBytes)
{
    // 10 s, plus 1 s per MiB: about thirty times what the encoder needs.
    const qint64 ms = 10000 + sourceBytes / 1024;
    // Worked example: 52,428,800 bytes gives 10,000 + 51,200 = 61,200 ms. The one-hour cap keeps
    // the cast to int in range for any size.
    return static_cast<int>(qMin<qint64>(ms, 60 * 60 * 1000));
}

bool OvTranscodeProcess::start(const QString &source, const QString &target)
{
    // m_process is never reset here, so each instance runs at most one conversion, and every later
    // start() returns false.
    if (m_process)
        return false;
    m_process = std::make_unique<QProcess>();
    m_source = source;
    m_target = target;
    m_limit = std::make_unique<QTimer>();
    m_limit->setSingleShot(true);
    connect(m_limit.get(), &QTimer::timeout, this, [this] {
        // A limit that fires after the outcome was reported does nothing. Otherwise the process is
        // disconnected first, so its finished signal cannot report a second time after the kill.
        if (m_reported)
            return;
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(1000);
        report(false);
    });
    // A limit set through setTimeLimit wins. Otherwise the source's size on disk decides, and an
    // unreadable source counts as 0 bytes, which gives 10 s.
    m_limit->start(m_limitMs > 0 ? m_limitMs : timeLimitFor(QFileInfo(source).size()));
    connect(m_process.get(), QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &OvTranscodeProcess::process_finished);
    connect(m_process.get(), &QProcess::errorOccurred, this, &OvTranscodeProcess::process_error);
    // The arguments go to the encoder as they are, so blanks and quotes in
    // the paths need no shell quoting.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->start(encoderProgram(), encoderArguments(source, target), QIODevice::ReadWrite);
    return true;
}

void OvTranscodeProcess::process_finished(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (m_reported)
        return;
    // All four checks must pass, so an encoder that exits with 0 but writes no audio frames still
    // fails.
    report(exitStatus == QProcess::NormalExit && exitCode == 0 && AudioCheck::isAudioSource(m_source)
           && AudioCheck::hasAudioFrame(m_target));
}

void OvTranscodeProcess::report(bool ok)
{
    m_reported = true;
    if (m_limit)
        m_limit->stop();
    emit transcode_finished(ok, m_target);
}

void OvTranscodeProcess::process_error(QProcess::ProcessError error)
{
    // An encoder that never started sends no finished signal; without this
    // the transfer would wait for it for ever.
    if (error != QProcess::FailedToStart || m_reported)
        return;
    report(false);
}
