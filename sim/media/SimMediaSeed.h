// Sample content for a media store that starts empty: folders with Chinese
// and English names, short audio files made here, and a call recording.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace SimMediaSeed {

// A mono 16-bit PCM WAV of a sine tone.
QByteArray wav(int sampleRate, int milliseconds, int frequency);
// An MPEG-1 layer III stream of silent frames (128 kbit/s, 44.1 kHz, mono).
QByteArray silentMp3(int frames);

// A short mono 16-bit PCM WAV playing the notes (Hz) one after another.
QByteArray melody(int sampleRate, int noteMs, const QList<int> &notes);
// Encodes a WAV to a playable MP3 with the LAME encoder on the search path;
// false when there is none or it failed (the caller keeps silentMp3 then).
bool encodeMp3(const QByteArray &wavBytes, const QString &target);

bool populate(const QString &root);

}  // namespace SimMediaSeed
