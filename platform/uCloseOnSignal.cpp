#include "uCloseOnSignal.h"

#include "uShutdownSignals.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

void TCloseOnSignal::Connect(TShutdownSignals* ASignals)
{
    QObject::connect(ASignals, &TShutdownSignals::Requested, qApp, [] { CloseAll(); });
}

void TCloseOnSignal::CloseAll()
{
    // Innermost first: each dialog's own loop ends as it is rejected. A dialog that refuses to
    // close must not hold the program, so the count of rounds is bounded.
    for (int round = 0; round < 32; ++round) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            modal->hide();
    }
    QApplication::closeAllWindows();
    // Ends every loop still running, the main one included, whatever a window said.
    QCoreApplication::exit(0);
}
