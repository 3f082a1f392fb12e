#include "dmMain.h"
#include "fMain.h"
#include "frDraws.h"
#include "frFrequency.h"
#include "frGaps.h"
#include "frRythm.h"
#include "uCloseOnSignal.h"
#include "uDatabaseRecovery.h"
#include "uErrorReportingApplication.h"
#include "uInstanceLock.h"
#include "uMessages.h"
#include "uRecoveryFlow.h"
#include "uShownProbe.h"
#include "uShutdownSignals.h"
#include "uTranslations.h"

#include <QDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    TErrorReportingApplication app(argc, argv);
    app.setApplicationDisplayName(QStringLiteral("Drawscope"));
    // Before the database engine loads: kill, Ctrl+C and a closed session end the program as
    // closing its window does.
    TCloseOnSignal::Connect(TShutdownSignals::Install());

    TfmMain::DrawsViewClass = &TfrmDraws::staticMetaObject;
    TfmMain::FrequencyViewClass = &TfrmFrequency::staticMetaObject;
    TfmMain::GapsViewClass = &TfrmGaps::staticMetaObject;
    TfmMain::RythmViewClass = &TfrmRythm::staticMetaObject;

    // A second start leaves the database to the first and ends.
    const QString dataFolder = TDM::DefaultDataFolder();
    TInstanceLock lock(QDir(dataFolder).filePath(QStringLiteral("DRAWSCOPE.FDB")));
    if (!lock.TryLock()) {
        const QString message = lock.FailureMessage(TTranslations::SystemLanguage());
        std::fprintf(stderr, "%s\n", qPrintable(message));
        TMessages::Show(nullptr, message);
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
    TShownProbe::Install(fmMain);
    const int rc = TShutdownSignals::Received() ? 0 : app.exec(); // asked to end while starting

    delete fmMain;
    fmMain = nullptr;
    delete DM;
    DM = nullptr;
    return rc;
}
