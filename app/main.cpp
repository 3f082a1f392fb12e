#include "fMain.h"
#include "uDatabase.h"
#include "uQuery.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TDatabase::PrepareEnvironment();
    const QString dataDir =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
    try {
        TDatabase::Open(
            QStringLiteral("main"), QDir(dataDir).filePath(QStringLiteral("DRAWSCOPE.FDB")),
            TDatabase::ReadPassword(QDir(dataDir).filePath(QStringLiteral("drawscope.conf"))));
    } catch (const EDrawscopeError& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Drawscope"),
                              QStringLiteral("Error: ") + e.Message());
    }
    TfmMain fmMain;
    fmMain.show();
    const int rc = app.exec();
    TDatabase::Close(QStringLiteral("main"));
    return rc;
}
