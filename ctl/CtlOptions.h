#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The command line of talkback-ctl: global options (anywhere on the line),
// one command, its words and its options. Parsing checks only the form;
// what a value means is the command's business.
struct CtlOptions
{
    QString program;
    QString command;
    QStringList words;  // the command's plain arguments ("list terminals": {"terminals"})
    QMap<QString, QString> values;  // "--out" -> "DIR"; global ones too
    bool help = false;
    bool version = false;
    QString error;  // non-empty: the line is wrong, and this says why

    static CtlOptions parse(const QStringList &arguments);

    bool has(const QString &option) const { return values.contains(option); }
    QString value(const QString &option) const { return values.value(option); }

    // The commands and the options each takes (besides the global ones).
    static QStringList commands();
    static QStringList optionsOf(const QString &command);
    static QStringList globalOptions();
};
