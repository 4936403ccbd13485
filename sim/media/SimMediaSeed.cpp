/*
 * Builds sample audio in memory and writes it into a fresh media store so the file service has
 * folders, MP3s and WAVs to list and fetch. The WAV builders share one header writer and differ
 * only in the samples that follow it. populate creates the folders first, then tries to encode
 * each tune to MP3 with an external encoder, falling back to silent frames. It keeps going after
 * any failed step and reports only whether every step succeeded.
 */
#include "SimMediaSeed.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace SimMediaSeed {

namespace {

// A mono 16-bit PCM header; the stream is left little-endian.
void writeWavHeader(QDataStream &s, int sampleRate, qint32 dataBytes)
{
    // All RIFF fields are little-endian. The stream keeps this order, so the caller's samples that
    // follow are little-endian too.
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("RIFF", 4);
    // The RIFF size counts everything after this field: the 36 bytes of header still to come plus
    // the samples. At 8000 Hz for 300 ms that is 36 + 4800 = 4836.
    s << qint32(36 + dataBytes);
    s.writeRawData("WAVEfmt ", 8);
    // Byte rate is sampleRate * 2 and block align is 2 because each frame is one 16-bit channel.
    s << qint32(16) << qint16(1) << qint16(1) << qint32(sampleRate) << qint32(sampleRate * 2) << qint16(2)
      << qint16(16);
    s.writeRawData("data", 4);
    s << dataBytes;
}

}  // namespace

QByteArray wav(int sampleRate, int milliseconds, int frequency)
{
    // Integer division truncates partial samples. 8000 Hz for 300 ms gives 2400 samples, or 4800
    // data bytes.
    const qint32 samples = sampleRate * milliseconds / 1000;
    const qint32 dataBytes = samples * 2;
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    writeWavHeader(s, sampleRate, dataBytes);
    for (qint32 i = 0; i < samples; ++i) {
        const double v = std::sin(2.0 * M_PI * frequency * i / sampleRate);
        // An amplitude of 8000 keeps the tone well inside the signed 16-bit range.
        s << qint16(std::lround(v * 8000.0));
    }
    return out;
}

QByteArray silentMp3(int frames)
{
    // 144 * 128000 / 44100 = 417 bytes per frame without padding; an all-zero
    // side information block decodes to silence.
    QByteArray frame(417, '\0');
    frame[0] = '\xFF';
    frame[1] = '\xFB';
    frame[2] = '\x90';
    frame[3] = '\xC0';
    QByteArray out;
    for (int i = 0; i < frames; ++i)
        out += frame;
    return out;
}

QByteArray melody(int sampleRate, int noteMs, const QList<int> &notes)
{
    // Truncates like wav(). At 22050 Hz and 350 ms per note this is 7717 samples per note, so
    // eleven notes carry 7717 * 11 * 2 = 169774 data bytes.
    const qint32 perNote = sampleRate * noteMs / 1000;
    const qint32 dataBytes = perNote * notes.size() * 2;
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    writeWavHeader(s, sampleRate, dataBytes);
    for (int note : notes) {
        for (qint32 i = 0; i < perNote; ++i) {
            // A soft attack and decay per note, so the notes do not click.
            const double env = std::min(1.0, i / 400.0) * (1.0 - double(i) / perNote);
            const double v = std::sin(2.0 * M_PI * note * i / sampleRate) * env;
            s << qint16(std::lround(v * 12000.0));
        }
    }
    return out;
}

bool encodeMp3(const QByteArray &wavBytes, const QString &target)
{
    // The temporary directory is removed when the function returns, so only the target file
    // outlives the call.
    const QString lame = QStandardPaths::findExecutable(QStringLiteral("lame"));
    QTemporaryDir work;
    if (lame.isEmpty() || !work.isValid())
        return false;
    const QString source = work.filePath(QStringLiteral("in.wav"));
    QFile f(source);
    if (!f.open(QIODevice::WriteOnly) || f.write(wavBytes) != wavBytes.size())
        return false;
    f.close();
    QProcess p;
    p.start(lame,
            {QStringLiteral("--quiet"), QStringLiteral("-m"), QStringLiteral("m"), QStringLiteral("--cbr"),
             QStringLiteral("-b"), QStringLiteral("96"), QStringLiteral("--resample"), QStringLiteral("44.1"),
             source, target});
    // An encoder that runs past 20 s is killed and counted as failed. The extra second lets the
    // kill finish before the process object is destroyed.
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    // Success also needs a non-empty target, so an encoder that exits cleanly without writing
    // anything still counts as a failure.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && QFileInfo(target).size() > 0;
}

namespace {

bool put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Truncate replaces any file already at the path. A short write counts as failure.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}  // namespace

bool populate(const QString &root)
{
    QDir r(root);
    bool ok = true;
    for (const char *dir : {"背景音乐", "Announcements", "铃声", "media/talk_record_file"})
        ok = r.mkpath(QString::fromUtf8(dir)) && ok;
    // Real, playable music where the encoder is installed; silent frames
    // otherwise, so the store always has MP3 files to list and fetch.
    const struct
    {
        const char *path;
        QList<int> notes;
        int noteMs;
    } tunes[] = {
        {"背景音乐/晨曲.mp3", {523, 587, 659, 698, 784, 698, 659, 587, 523, 392, 523}, 350},
        {"铃声/上课铃.mp3", {784, 659, 784, 659, 784, 659}, 300},
        {"Announcements/welcome.mp3", {440, 554, 659, 880}, 400},
        {"广播通知.mp3", {392, 523, 659}, 400},
    };
    for (const auto &t : tunes) {
        const QString target = r.filePath(QString::fromUtf8(t.path));
        // A tune that fails to encode becomes 40 silent frames at the same path.
        if (!encodeMp3(melody(22050, t.noteMs, t.notes), target))
            ok = put(target, silentMp3(40)) && ok;
    }
    ok = put(r.filePath(QStringLiteral("背景音乐/安静.wav")), wav(8000, 300, 440)) && ok;
    ok = put(r.filePath(QStringLiteral("Announcements/closing time.wav")), wav(8000, 200, 660)) && ok;
    ok = put(r.filePath(QStringLiteral("test tone.wav")), wav(8000, 250, 1000)) && ok;
    ok = put(r.filePath(QStringLiteral("media/talk_record_file/20240315_093000_1001_1002.wav")),
             wav(8000, 500, 350))
        && ok;
    // The recordings the sample talk log names (one of its rows names a
    // recording that is not here).
    int tone = 400;
    for (const char *name :
         {"20261211_080000_101_1.wav", "20261211_081500_102_2.wav", "20261211_083000_201_101.wav"})
        ok = put(r.filePath(QStringLiteral("media/talk_record_file/") + QLatin1String(name)),
                 wav(8000, 700, tone += 60))
            && ok;
    return ok;
}

}  // namespace SimMediaSeed
