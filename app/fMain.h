#pragma once

#include <QMainWindow>

class TfmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfmMain(QWidget* AParent = nullptr);
};
