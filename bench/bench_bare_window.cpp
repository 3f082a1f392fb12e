// The yardstick of the start-up benchmark: a bare Qt window of the main window's size that
// opens the same database as the program does, and ends once it has been painted.
//   bench_bare_window <data folder>
#include "uDatabase.h"
#include "uErrors.h"
#include "uShownProbe.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: bench_bare_window <data folder>\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    try {
        TDatabase::PrepareEnvironment();
        TDatabase::Open(QStringLiteral("bare"), folder.filePath(QStringLiteral("DRAWSCOPE.FDB")),
                        TDatabase::ReadPassword(folder.filePath(QStringLiteral("drawscope.conf"))));
    } catch (const EDrawscopeError& e) {
        std::fprintf(stderr, "bench_bare_window: %s\n", qPrintable(e.Message()));
        return 1;
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setFixedSize(984, 561);
    window.show();
    TShownProbe::Install(&window);
    const int rc = app.exec();
    TDatabase::Close(QStringLiteral("bare"));
    return rc;
}
