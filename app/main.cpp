#include "dmMain.h"
#include "fMain.h"
#include "frDraws.h"
#include "frFrequency.h"
#include "frGaps.h"
#include "frRythm.h"
#include "uDatabaseRecovery.h"
#include "uErrorReportingApplication.h"
#include "uInstanceLock.h"
#include "uMessages.h"
#include "uRecoveryFlow.h"

#include <QDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    TErrorReportingApplication app(argc, argv);
    app.setApplicationDisplayName(QStringLiteral("Drawscope"));

    TfmMain::DrawsViewClass = &TfrmDraws::staticMetaObject;
    TfmMain::FrequencyViewClass = &TfrmFrequency::staticMetaObject;
    TfmMain::GapsViewClass = &TfrmGaps::staticMetaObject;
    TfmMain::RythmViewClass = &TfrmRythm::staticMetaObject;

    // A second start leaves the database to the first and ends.
    const QString dataFolder = TDM::DefaultDataFolder();
    TInstanceLock lock(QDir(dataFolder).filePath(QStringLiteral("DRAWSCOPE.FDB")));
    if (!lock.TryLock()) {
        std::fprintf(stderr, "%s\n", qPrintable(TInstanceLock::AlreadyRunningMessage()));
        TMessages::Show(nullptr, TInstanceLock::AlreadyRunningMessage());
        return 1;
    }

    // A file that the last run left open is checked before anything reads it; the marker goes
    // at the end of main, which every clean close reaches.
    const QString database = QDir(dataFolder).filePath(QStringLiteral("DRAWSCOPE.FDB"));
    if (!TRecoveryFlow::Run(database))
        return 1;
    const TOpenMarker marker(database);
    DM = new TDM(dataFolder, [](const QString& AMessage) {
        std::fprintf(stderr, "%s\n", qPrintable(AMessage));
        TMessages::Show(nullptr, AMessage);
    });
    fmMain = new TfmMain();
    fmMain->show();
    const int rc = app.exec();

    delete fmMain;
    fmMain = nullptr;
    delete DM;
    DM = nullptr;
    return rc;
}
