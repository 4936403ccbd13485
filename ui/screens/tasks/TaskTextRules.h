#pragma once

#include <QByteArray>
#include <QString>

// The server keeps execution times as name "#$%" seconds joined by "!!!",
// and a task's media as paths joined by "@#$%": a name holding one of these
// sequences would read back as another entry or none at all. The wire format
// is the server's, so such names are refused instead.
namespace tasktextrules {

constexpr const char *kExecSeparators[] = {"!!!", "#$%"};
constexpr const char *kMediaSeparator = "@#$%";

// The message for an execution-time name holding a separator; empty when it is fine.
QString execNameProblem(const QString &name);
// The message for a media path holding the play-list separator; empty when it is fine.
QString mediaPathProblem(const QString &path);

}  // namespace tasktextrules
