#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// A small borderless window with a running bar, shown while a view loads.
class TfmWait : public QWidget
{
    Q_OBJECT
public:
    explicit TfmWait(QWidget* AOwner = nullptr);

    QLabel* lblInfo = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
};
