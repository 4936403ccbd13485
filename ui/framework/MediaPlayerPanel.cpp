/*
 * Drives one audio file at a time through three stages. CachedFetch brings a server file to a
 * local path. playLocalFile then hands that path to the WaveformDecoder, which streams peaks into
 * the WaveformView and reports the exact length, and to a QMediaPlayer when the PC has an output.
 * m_serverPath, m_localPath and m_broken together tell which stage is current, and fetch signals
 * for any path but m_serverPath are dropped, so a late answer for an earlier row does nothing.
 * Positions flow from the player into setPosition, which keeps slider, waveform and time label in
 * step; seeks flow back through seek.
 */
#include "framework/MediaPlayerPanel.h"

#include "framework/WaveformView.h"
#include "media/CachedFetch.h"
#include "media/MediaPaths.h"
#include "media/PlayCache.h"
#include "media/WaveformDecoder.h"

#include <QAbstractItemView>
#include <QAudioDeviceInfo>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// A function-local static, so setOutputCheck can replace the check before any panel is built; each
// constructor calls it once.
MediaPlayerPanel::OutputCheck &outputCheck()
{
    static MediaPlayerPanel::OutputCheck check = [] {
        return !QAudioDeviceInfo::availableDevices(QAudio::AudioOutput).isEmpty();
    };
    return check;
}

// Each waveform peak covers 10 ms of audio; the same value goes to the decoder and the view.
constexpr int kSliceMs = 10;
constexpr int kDefaultVolume = 80;

}  // namespace

void MediaPlayerPanel::setOutputCheck(OutputCheck check)
{
    outputCheck() = std::move(check);
}

// Negative times show as zero. 65000 ms gives "01:05". 3725000 ms is 3725 s, at least an hour, so
// it gives "1:02:05" with an unpadded hour.
QString MediaPlayerPanel::formatTime(qint64 ms)
{
    const qint64 s = qMax<qint64>(0, ms) / 1000;
    if (s >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(s / 3600)
            .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(s % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

MediaPlayerPanel::MediaPlayerPanel(OvFtpClientMgr &files, PlayCache &cache, QWidget *parent)
    : QWidget(parent),
      m_cache(cache),
      m_fetch(new CachedFetch(files, cache, this)),
      m_decoder(new WaveformDecoder(this)),
      m_title(new QLabel(this)),
      m_status(new QLabel(this)),
      m_play(new QPushButton(this)),
      m_stop(new QPushButton(this)),
      m_position(new QSlider(Qt::Horizontal, this)),
      m_time(new QLabel(this)),
      m_volume(new QSlider(Qt::Horizontal, this)),
      m_wave(new WaveformView(this))
{
    setObjectName(QStringLiteral("mediaPlayerPanel"));
    // Symbols, not words: the pages put their own "播放" for the chosen row
    // beside the panel, and two buttons of one name would confuse.
    m_play->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    m_stop->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    m_play->setToolTip(tr("Play or pause (Space)"));
    m_stop->setToolTip(tr("Stop (Esc)"));
    m_position->setToolTip(tr("Position: drag to seek"));
    m_volume->setToolTip(tr("Volume"));
    m_volume->setRange(0, 100);
    m_volume->setValue(kDefaultVolume);
    m_volume->setFixedWidth(90);
    m_position->setRange(0, 0);
    m_title->setMinimumWidth(120);
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *volumeLabel = new QLabel(tr("Volume"), this);
    auto *row = new QHBoxLayout;
    row->addWidget(m_play);
    row->addWidget(m_stop);
    row->addWidget(m_title);
    row->addWidget(m_position, 1);
    row->addWidget(m_time);
    row->addWidget(volumeLabel);
    row->addWidget(m_volume);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);
    column->addLayout(row);
    column->addWidget(m_wave);
    column->addWidget(m_status);

    // The player exists only when the check passes, and every later use tests m_player, so a panel
    // without one still fetches, decodes and draws.
    if (outputCheck()()) {
        m_player = new QMediaPlayer(this);
        m_player->setVolume(kDefaultVolume);
        // Position updates every 50 ms move the slider, waveform and time label.
        m_player->setNotifyInterval(50);
        connect(m_player, &QMediaPlayer::positionChanged, this, &MediaPlayerPanel::setPosition);
        // A zero duration, as before the media has loaded, is ignored so it does not wipe a known
        // length.
        connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
            if (ms > 0)
                setDuration(ms);
        });
        connect(m_player, &QMediaPlayer::stateChanged, this, &MediaPlayerPanel::updateButtons);
        connect(m_player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), this,
                [this](QMediaPlayer::Error error) { onPlayerError(error); });
        connect(m_volume, &QSlider::valueChanged, m_player, &QMediaPlayer::setVolume);
        m_idleStatus.clear();
    } else {
        m_idleStatus = tr("No audio output available");
        m_volume->setEnabled(false);
        volumeLabel->setEnabled(false);
    }
    // The status shows in red when there is no player, so the missing output reads as a problem.
    showStatus(m_idleStatus, !m_player);

    connect(m_play, &QPushButton::clicked, this, &MediaPlayerPanel::togglePlay);
    connect(m_stop, &QPushButton::clicked, this, &MediaPlayerPanel::stop);
    connect(m_wave, &WaveformView::seekRequested, this, &MediaPlayerPanel::seek);
    // Dragging shows the time; the player seeks once the handle is let go
    // (every step of a drag would restart the decoder's pipeline).
    connect(m_position, &QSlider::sliderMoved, this, [this](int ms) {
        m_time->setText(formatTime(ms) + QStringLiteral(" / ") + formatTime(m_durationMs));
    });
    connect(m_position, &QSlider::sliderReleased, this, [this] { seek(m_position->value()); });
    // Clicks on the groove, page steps and arrow keys seek at once to the already adjusted slider
    // position; plain drags are left to sliderReleased.
    connect(m_position, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove)
            seek(m_position->sliderPosition());
    });
    connect(m_fetch, &CachedFetch::progress, this, &MediaPlayerPanel::onFetchProgress);
    connect(m_fetch, &CachedFetch::ready, this, &MediaPlayerPanel::onFetchReady);
    connect(m_fetch, &CachedFetch::failed, this, &MediaPlayerPanel::onFetchFailed);
    connect(m_decoder, &WaveformDecoder::peaksAdded, this,
            [this](const QVector<float> &peaks) { m_wave->appendPeaks(peaks, kSliceMs); });
    connect(m_decoder, &WaveformDecoder::finished, this, &MediaPlayerPanel::onDecoded);
    // Starts the time label at "00:00 / 00:00" with the controls disabled.
    setDuration(0);
    updateButtons();
}

MediaPlayerPanel::~MediaPlayerPanel()
{
    // The player is stopped before it is destroyed along with the panel.
    if (m_player)
        m_player->stop();
}

void MediaPlayerPanel::playServerFile(const QString &serverPath)
{
    if (serverPath.isEmpty())
        return;
    // The same file, already loaded and playable, only resumes; asking for it again neither
    // restarts nor pauses it.
    if (serverPath == m_serverPath && !m_localPath.isEmpty() && !m_broken) {
        if (m_player && m_player->state() != QMediaPlayer::PlayingState)
            m_player->play();
        return;
    }
    // A fetch still running for the previous file is cancelled before its path is replaced.
    if (!m_serverPath.isEmpty() && m_localPath.isEmpty())
        m_fetch->cancel(m_serverPath);
    if (m_player)
        m_player->stop();
    m_decoder->cancel();
    m_serverPath = serverPath;
    m_localPath.clear();
    m_broken = false;
    m_wave->clear();
    setDuration(0);
    setPosition(0);
    m_title->setText(MediaPaths::namePart(serverPath));
    m_title->setToolTip(serverPath);
    updateButtons();
    // Refused means no fetch started. Otherwise the result comes later through onFetchProgress,
    // onFetchReady or onFetchFailed, which compare against the m_serverPath set above.
    if (m_fetch->fetch(serverPath) == CachedFetch::Start::Refused) {
        showStatus(tr("The file %1 cannot be downloaded!").arg(MediaPaths::namePart(serverPath)), true);
        emit failed(m_status->text());
    }
}

void MediaPlayerPanel::onFetchProgress(const QString &serverPath, int percent)
{
    // Once the local path is known, a late progress report no longer overwrites the status.
    if (serverPath == m_serverPath && m_localPath.isEmpty())
        showStatus(tr("Downloading... [%1%]").arg(percent), false);
}

void MediaPlayerPanel::onFetchReady(const QString &serverPath, const QString &localPath)
{
    if (serverPath != m_serverPath)
        return;
    playLocalFile(localPath, MediaPaths::namePart(serverPath));
}

void MediaPlayerPanel::onFetchFailed(const QString &serverPath)
{
    if (serverPath != m_serverPath)
        return;
    m_broken = true;
    showStatus(tr("The file %1 could not be downloaded: it is not on the server or the connection broke.")
                   .arg(MediaPaths::namePart(serverPath)),
               true);
    updateButtons();
    emit failed(m_status->text());
}

void MediaPlayerPanel::playLocalFile(const QString &path, const QString &title)
{
    if (m_player)
        m_player->stop();
    m_localPath = path;
    m_broken = false;
    m_title->setText(title.isEmpty() ? QFileInfo(path).fileName() : title);
    m_wave->clear();
    setDuration(0);
    setPosition(0);
    // The decoder starts before the player. A file it cannot read ends in onDecoded with ok false,
    // which stops the player and marks the file broken.
    m_decoder->start(path, kSliceMs);
    showStatus(m_idleStatus, !m_player);
    if (m_player) {
        m_player->setMedia(QUrl::fromLocalFile(path));
        m_player->play();
    }
    updateButtons();
    // loaded is emitted with or without an output.
    emit loaded(path);
}

void MediaPlayerPanel::onDecoded(qint64 durationMs, bool ok)
{
    if (!ok) {
        m_broken = true;
        if (m_player)
            m_player->stop();
        showStatus(tr("The file cannot be played!"), true);
        updateButtons();
        emit failed(m_status->text());
        return;
    }
    // The decoded length is exact; the player's own may be an estimate from
    // the bit rate.
    setDuration(durationMs);
}

void MediaPlayerPanel::onPlayerError(int error)
{
    // A sound system that is listed but cannot be reached is no output: the
    // waveform stays, and the file is not called broken. The decoder says
    // whether the file itself is audio.
    if (error == QMediaPlayer::ResourceError || error == QMediaPlayer::ServiceMissingError) {
        showStatus(tr("No audio output available"), true);
        updateButtons();
        return;
    }
    m_broken = true;
    showStatus(tr("The file cannot be played!"), true);
    updateButtons();
    emit failed(m_status->text());
}

void MediaPlayerPanel::setDuration(qint64 ms)
{
    m_durationMs = ms;
    // The slider takes an int, so a length beyond about 24.8 days of milliseconds is held at the
    // int maximum.
    m_position->setRange(0, int(qMin<qint64>(ms, std::numeric_limits<int>::max())));
    m_wave->setDurationMs(ms);
    m_time->setText(formatTime(m_positionMs) + QStringLiteral(" / ") + formatTime(m_durationMs));
}

void MediaPlayerPanel::setPosition(qint64 ms)
{
    m_positionMs = ms;
    // While the operator holds the handle, the player's updates do not pull it away; the waveform
    // and label still follow the player.
    if (!m_position->isSliderDown())
        m_position->setValue(int(qMin<qint64>(ms, std::numeric_limits<int>::max())));
    m_wave->setPositionMs(ms);
    m_time->setText(formatTime(m_positionMs) + QStringLiteral(" / ") + formatTime(m_durationMs));
}

void MediaPlayerPanel::seek(qint64 ms)
{
    if (m_localPath.isEmpty() || m_broken)
        return;
    // Clamped to [0, duration]. With duration 60000, 90000 becomes 60000. While the length is
    // unknown (duration 0), only negatives are cut: 90000 stays and -5 becomes 0.
    const qint64 to = qBound<qint64>(0, ms, m_durationMs > 0 ? m_durationMs : ms);
    if (m_player)
        m_player->setPosition(to);
    // Without an output the position is still shown, so the waveform can
    // be looked through.
    setPosition(to);
}

void MediaPlayerPanel::togglePlay()
{
    // Does nothing without an output, before a file is loaded, or after it failed.
    if (!m_player || m_localPath.isEmpty() || m_broken)
        return;
    if (m_player->state() == QMediaPlayer::PlayingState)
        m_player->pause();
    else
        m_player->play();
}

bool MediaPlayerPanel::fetching() const
{
    // True from the start of a fetch until it delivers a path or fails.
    return !m_serverPath.isEmpty() && m_localPath.isEmpty() && !m_broken;
}

void MediaPlayerPanel::stop()
{
    if (fetching()) {
        m_fetch->cancel(m_serverPath);
        // Clearing the path also makes any late ready or progress signal for the cancelled fetch
        // be dropped.
        m_serverPath.clear();
        showStatus(m_idleStatus, !m_player);
    }
    if (m_player)
        m_player->stop();
    // Unlike pause, stop rewinds to the start.
    setPosition(0);
    updateButtons();
}

bool MediaPlayerPanel::isPlaying() const
{
    return m_player && m_player->state() == QMediaPlayer::PlayingState;
}

QString MediaPlayerPanel::statusText() const
{
    return m_status->text();
}

QString MediaPlayerPanel::timeText() const
{
    return m_time->text();
}

void MediaPlayerPanel::showStatus(const QString &text, bool problem)
{
    m_status->setText(text);
    // A problem shows in red; any other text in the default colour.
    m_status->setStyleSheet(problem ? QStringLiteral("color: #c0392b;") : QString());
}

void MediaPlayerPanel::updateButtons()
{
    const bool ready = !m_localPath.isEmpty() && !m_broken;
    m_play->setIcon(style()->standardIcon(isPlaying() ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    // Play also needs a player; Stop stays usable during a fetch so it can cancel it.
    m_play->setEnabled(ready && m_player);
    m_stop->setEnabled(ready || fetching());
    m_position->setEnabled(ready);
}

void MediaPlayerPanel::attachTo(QAbstractItemView *view, RowFile rowFile, bool enterPlays)
{
    view->installEventFilter(this);
    m_attached.insert(view, Attached{std::move(rowFile), enterPlays});
    // The entry goes when the view is destroyed, so a later view at the same address does not
    // inherit it.
    connect(view, &QObject::destroyed, this, [this](QObject *gone) { m_attached.remove(gone); });
}

bool MediaPlayerPanel::eventFilter(QObject *watched, QEvent *event)
{
    const bool override = event->type() == QEvent::ShortcutOverride;
    if (event->type() != QEvent::KeyPress && !override)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Any modifier but the keypad's, such as Shift+Space or Ctrl+Enter, leaves the key to others.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    const auto found = m_attached.constFind(watched);
    if (found == m_attached.constEnd())
        return false;
    if (override) {
        // A list page's own Enter shortcut (open the row) would take the
        // key before the view sees it: a row with a file claims Space and
        // Enter for playing, so they arrive here as a key press.
        const bool claims =
            (key->key() == Qt::Key_Space
             || ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && found->enterPlays))
            && !found->rowFile().isEmpty();
        // Accepting the override makes Qt deliver the key to the view as a KeyPress instead of
        // firing the page's shortcut.
        if (claims)
            event->accept();
        return claims;
    }
    switch (key->key()) {
    case Qt::Key_Space: {
        const QString file = found->rowFile();
        if (file.isEmpty())
            return false;
        // Space on the row already loaded pauses or resumes; on another row it switches to that
        // file.
        if (file == m_serverPath && !m_localPath.isEmpty() && !m_broken)
            togglePlay();
        else
            playServerFile(file);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (!found->enterPlays)
            return false;
        const QString file = found->rowFile();
        if (file.isEmpty())
            return false;
        // On the loaded row, Enter only resumes and never pauses, through playServerFile's early
        // return.
        playServerFile(file);
        return true;
    }
    case Qt::Key_Escape:
        // Esc stops what plays; otherwise it keeps its meaning (a dialog
        // closes on it).
        if (!isPlaying() && m_positionMs == 0 && !fetching())
            return false;
        stop();
        return true;
    default:
        return false;
    }
}
