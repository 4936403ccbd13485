// Why a local file could not be written or read, in the operator's words.
// A failed transfer or export must not be blamed on the network when the
// disk is full or the folder is missing, so the writers keep the system's
// error number of the failing call and name it here with the file.
#pragma once

#include <QString>

class QFileDevice;

namespace localfile {

// The system's reason for an error number ("磁盘空间不足", "没有写入权限",
// "文件夹不存在", ...); any other number as "系统错误 N".
QString reason(int errorNumber);

// The reason of a failed QFile / QSaveFile call: errorNumber when the caller
// kept one (errno right after the call), else what the device recorded.
QString reason(const QFileDevice &file, int errorNumber);

// Why no file can be made in the folder dir, empty when one can: a probe
// file is made and removed again. Tried, not guessed from the mode bits,
// which say nothing to the administrator or on a read-only mount; the
// reason is the system's for the probe (missing folder, a file on the path,
// permission, read-only disk, full disk).
QString whyNotWritable(const QString &dir);

// "写入文件失败：<path>\n<reason>" and the same for opening and reading.
QString writeFailure(const QString &path, const QString &why);
QString openFailure(const QString &path, const QString &why);
QString readFailure(const QString &path, const QString &why);

}  // namespace localfile
