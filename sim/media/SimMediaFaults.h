// Faults the file service can be told to show, for tests of the console's
// time-outs and reassembly. They hold until cleared.
#pragma once

#include <QString>
#include <QtGlobal>

struct SimMediaFaults
{
    QString noAnswer;  // command that gets no answer ("*" = every command)
    int splitSize = 0;  // answers go out in pieces of this many bytes
    int splitDelayMs = 0;  // pause between pieces
    qint64 stallAt = -1;  // a download stops sending after this many file bytes
    qint64 closeAt = -1;  // a download is cut after this many file bytes;
                          // any other command is closed without an answer
    qint64 lengthSkew = 0;  // a download announces FileLen = size + this and sends that many
                            // bytes (the file cut short, or padded with zeros)
    bool noList = false;  // a listing answer leaves out "FileList"
    QString garbled;  // command answered with text that is no JSON ("*" = every command)
    qint64 uploadStallAt = -1;  // an upload stops being read after this many bytes, unanswered
    QString refuse;  // command answered with "Error" and not carried out ("*" = every command);
                     // an upload is read to its end first, then dropped
    QString delayed;  // command whose answer starts only after delayMs ("*" = every command)
    int delayMs = 0;
    QString summary() const;
};
