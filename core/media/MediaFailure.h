// How a command of the file channel ended when it did not do what was
// asked, beyond a plain missing answer (ftpError): the worker reports the
// kind and the detail, the pages put them into words.
#pragma once

namespace mediafailure {

enum Kind : int {
    // The request never reached the server (no connection, write failed):
    // certainly not done.
    NotSent = 0,
    // Answered with "Error": the server's text is the detail.
    Refused = 1,
    // An answer came that does not parse, or is not the one asked for.
    Unreadable = 2,
    // The request went out and no answer came in time: the server may have
    // done it. Only transfers report this kind; the edits keep ftpError.
    Unknown = 3,
    // A local file could not be written or read: the detail names the file
    // and the system's reason.
    LocalFile = 4,
};

}  // namespace mediafailure
