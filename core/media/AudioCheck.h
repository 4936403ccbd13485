// What a conversion's input and output must look like. The encoder exits
// with code 0 on input that is no audio at all and on a WAV cut short, and
// still writes a few frames of silence, so its exit code proves nothing.
#pragma once

#include <QString>

namespace AudioCheck {

// True when the file starts as audio the encoder reads: a RIFF/WAVE file
// whose data chunk lies wholly inside the file, an AIFF file, or MPEG audio
// (an ID3 tag or a frame header at the start).
bool isAudioSource(const QString &path);

// True when the file holds at least one MPEG audio frame header that is not
// the encoder's Info/Xing tag frame (missing and empty files have none).
bool hasAudioFrame(const QString &path);

}  // namespace AudioCheck
