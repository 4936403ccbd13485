// The player panel of the pages that list audio files (the talk records,
// the media page, the task dialogs' media lists): fetches the file into the
// session's play cache through the media file channel, plays it, and draws
// its waveform while it decodes. Play/pause, stop, a position slider and
// the waveform to seek, elapsed and total time, volume. A PC without an
// audio output still gets the waveform and says that it cannot play.
#pragma once

#include <QHash>
#include <QWidget>

#include <functional>

class CachedFetch;
class OvFtpClientMgr;
class PlayCache;
class QAbstractItemView;
class QLabel;
class QMediaPlayer;
class QPushButton;
class QSlider;
class WaveformDecoder;
class WaveformView;

class MediaPlayerPanel : public QWidget
{
    Q_OBJECT
public:
    MediaPlayerPanel(OvFtpClientMgr &files, PlayCache &cache, QWidget *parent = nullptr);
    ~MediaPlayerPanel() override;

    // Whether the PC has an audio output (default: Qt Multimedia's device
    // list); tests decide it themselves.
    using OutputCheck = std::function<bool()>;
    static void setOutputCheck(OutputCheck check);

    // Fetches (or takes from the cache) and plays the file at serverPath.
    void playServerFile(const QString &serverPath);
    // Plays a file on this PC.
    void playLocalFile(const QString &path, const QString &title = QString());
    void togglePlay();
    void stop();
    void seek(qint64 ms);

    // Keys on a list of files: Space plays the focused row's file or
    // pauses it, Enter plays it (when enterPlays), Esc stops. rowFile gives
    // the focused row's server path (empty: the row has no file).
    using RowFile = std::function<QString()>;
    void attachTo(QAbstractItemView *view, RowFile rowFile, bool enterPlays = true);

    QString serverPath() const { return m_serverPath; }
    QString localPath() const { return m_localPath; }
    bool hasOutput() const { return m_player != nullptr; }
    bool isPlaying() const;
    qint64 positionMs() const { return m_positionMs; }
    qint64 durationMs() const { return m_durationMs; }
    QString statusText() const;
    QString timeText() const;
    WaveformView *waveform() const { return m_wave; }
    QSlider *positionSlider() const { return m_position; }
    QPushButton *playButton() const { return m_play; }

    // "mm:ss", "h:mm:ss" from an hour on.
    static QString formatTime(qint64 ms);

signals:
    // The file is ready and loaded (played where there is an output).
    void loaded(QString localPath);
    void failed(QString message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onFetchProgress(const QString &serverPath, int percent);
    void onFetchReady(const QString &serverPath, const QString &localPath);
    void onFetchFailed(const QString &serverPath);
    void onDecoded(qint64 durationMs, bool ok);
    void onPlayerError(int error);
    void setDuration(qint64 ms);
    void setPosition(qint64 ms);
    void showStatus(const QString &text, bool problem);
    void updateButtons();
    bool fetching() const;

    struct Attached
    {
        RowFile rowFile;
        bool enterPlays = true;
    };
    QHash<QObject *, Attached> m_attached;

    PlayCache &m_cache;
    CachedFetch *m_fetch;
    WaveformDecoder *m_decoder;
    QMediaPlayer *m_player = nullptr;
    QLabel *m_title;
    QLabel *m_status;
    QPushButton *m_play;
    QPushButton *m_stop;
    QSlider *m_position;
    QLabel *m_time;
    QSlider *m_volume;
    WaveformView *m_wave;
    QString m_serverPath;
    QString m_localPath;
    QString m_idleStatus;
    qint64 m_durationMs = 0;
    qint64 m_positionMs = 0;
    bool m_broken = false;
};
