#pragma once

#include <QString>

class QWidget;

class TControls
{
public:
    // The texts of the edit boxes inside AContainer, in the order of the controls, joined with
    // "," exactly as typed; boxes inside nested containers count too.
    static QString GetEditValues(QWidget* AContainer);
};
