/*
 * Wraps each event dispatch so that a standard exception escaping a handler is shown in a message
 * box and the program keeps running.
 */
#include "uErrorReportingApplication.h"

#include "uMessages.h"

TErrorReportingApplication::TErrorReportingApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{}

bool TErrorReportingApplication::notify(QObject* AReceiver, QEvent* AEvent)
{
    try {
        return QApplication::notify(AReceiver, AEvent);
    } catch (const std::exception& e) {
        TMessages::ShowFailure(activeWindow(), e);
    }
    // Reached only after a caught failure, so the event is reported as not handled.
    return false;
}
