#include "fMain.h"

TfmMain::TfmMain(QWidget* AParent) : QMainWindow(AParent)
{
    setWindowTitle(QStringLiteral("Drawscope"));
}
