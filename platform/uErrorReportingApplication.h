#pragma once

#include <QApplication>

// The application object whose event dispatch reports a failure that escapes an event handler:
// the failure's message is shown in a message box, and the program goes on.
class TErrorReportingApplication : public QApplication
{
    Q_OBJECT
public:
    TErrorReportingApplication(int& argc, char** argv);
    bool notify(QObject* AReceiver, QEvent* AEvent) override;
};
