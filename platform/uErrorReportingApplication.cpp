#include "uErrorReportingApplication.h"

#include "uMessages.h"
#include "uQuery.h"

TErrorReportingApplication::TErrorReportingApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{}

bool TErrorReportingApplication::notify(QObject* AReceiver, QEvent* AEvent)
{
    try {
        return QApplication::notify(AReceiver, AEvent);
    } catch (const EDrawscopeError& e) {
        TMessages::Show(activeWindow(), e.Message());
    } catch (const std::exception& e) {
        TMessages::Show(activeWindow(), QString::fromLocal8Bit(e.what()));
    }
    return false;
}
