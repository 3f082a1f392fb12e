#include "dmMain.h"
#include "fMain.h"
#include "frDraws.h"
#include "frFrequency.h"
#include "frGaps.h"
#include "frRythm.h"
#include "uErrorReportingApplication.h"
#include "uMessages.h"

int main(int argc, char* argv[])
{
    TErrorReportingApplication app(argc, argv);
    app.setApplicationDisplayName(QStringLiteral("Drawscope"));

    TfmMain::DrawsViewClass = &TfrmDraws::staticMetaObject;
    TfmMain::FrequencyViewClass = &TfrmFrequency::staticMetaObject;
    TfmMain::GapsViewClass = &TfrmGaps::staticMetaObject;
    TfmMain::RythmViewClass = &TfrmRythm::staticMetaObject;

    DM = new TDM(TDM::DefaultDataFolder(),
                 [](const QString& AMessage) { TMessages::Show(nullptr, AMessage); });
    fmMain = new TfmMain();
    fmMain->show();
    const int rc = app.exec();

    delete fmMain;
    fmMain = nullptr;
    delete DM;
    DM = nullptr;
    return rc;
}
