#pragma once

#include <QByteArray>
#include <QString>

// Where talkback-ctl takes the password from: a file named by
// --password-file (only when no one but its owner may read or change it),
// else the environment variable TALKBACK_PASSWORD. Never the command line,
// which every local user can read.
struct CtlPassword
{
    QByteArray password;
    QString error;  // non-empty: no password, and why

    static CtlPassword fromFile(const QString &path);
    static CtlPassword fromEnvironment();
    // The file when a path is given, else the environment.
    static CtlPassword find(const QString &passwordFile);
};
