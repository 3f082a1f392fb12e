#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

// For the start-up benchmark: when the environment variable DRAWSCOPE_REPORT_SHOWN is set, the
// first time AWindow has been painted, writes "shown" on standard output and closes the window,
// so that the program ends as a user's close ends it. Does nothing otherwise.
class TShownProbe : public QObject
{
public:
    static void Install(QWidget* AWindow)
    {
        if (qEnvironmentVariableIsSet("DRAWSCOPE_REPORT_SHOWN"))
            AWindow->installEventFilter(new TShownProbe(AWindow));
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Paint && !FSeen) {
            FSeen = true;
            // Queued: the paint that this event starts is on screen when the timer fires.
            QTimer::singleShot(0, this, [window = static_cast<QWidget*>(AWatched)] {
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                window->close();
            });
        }
        return false;
    }

private:
    explicit TShownProbe(QObject* AParent) : QObject(AParent) {}

    bool FSeen = false;
};
