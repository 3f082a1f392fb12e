/*
 * Shared command-line helpers. Printing writes bytes exactly and flushes the stream. Parsing
 * reports any argument error together with the usage text, exits on help, and rejects an option
 * that must be given once but is repeated.
 */
#include "uCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace CommandLine {

void Print(FILE* AStream, const QByteArray& ABytes)
{
    // The explicit size makes fwrite pass embedded zero bytes through, where fputs would stop at
    // the first one.
    std::fwrite(ABytes.constData(), 1, size_t(ABytes.size()), AStream);
    std::fflush(AStream);
}

void Print(FILE* AStream, const QString& AText)
{
    Print(AStream, AText.toLocal8Bit());
}

bool Parse(QCommandLineParser& AParser, const QCommandLineOption& AHelp,
           const QList<QCommandLineOption>& AOnce, const QString& AUsage)
{
    if (!AParser.parse(QCoreApplication::arguments())) {
        Print(stderr, AParser.errorText() + QStringLiteral("\n") + AUsage);
        return false;
    }
    // showHelp ends the process with exit code 0, so nothing after this line runs when help was
    // asked for.
    if (AParser.isSet(AHelp))
        AParser.showHelp(0);
    for (const QCommandLineOption& option : AOnce) {
        // values() holds one entry per occurrence, so "--x a --x b" gives 2 and fails.
        const qsizetype given = AParser.values(option).size();
        if (given > 1) {
            Print(stderr, QStringLiteral("--%1 is given %2 times; give it once.\n")
                                  .arg(option.names().constFirst())
                                  .arg(given) +
                              AUsage);
            return false;
        }
    }
    return true;
}

} // namespace CommandLine
