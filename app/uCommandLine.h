#pragma once

#include <QByteArray>
#include <QCommandLineOption>
#include <QList>
#include <QString>

#include <cstdio>

class QCommandLineParser;

// What the command-line programs share.
namespace CommandLine {

// Writes the text whole (a zero byte in it does not end it) and flushes the stream.
void Print(FILE* AStream, const QByteArray& ABytes);
void Print(FILE* AStream, const QString& AText);

// Parses the program's arguments; on AHelp shows the help and ends the program. False, with
// the mistake and AUsage on standard error, when an option is unknown or lacks its value, or
// when an option of AOnce is given more than once.
bool Parse(QCommandLineParser& AParser, const QCommandLineOption& AHelp,
           const QList<QCommandLineOption>& AOnce, const QString& AUsage);

} // namespace CommandLine
