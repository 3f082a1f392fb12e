#pragma once

#include <QStringView>

class QWidget;

class TValidators
{
public:
    // Checks every edit box inside AControl, depth first in the order of the controls. At the
    // first box that does not hold a whole number it shows "Values are not valid!", gives that
    // box the focus and returns false; the caller then stops what it was doing.
    static bool ValidateEdit(QWidget* AControl);

    // A whole number: optional leading blanks, an optional sign, decimal digits and nothing
    // after them, within the signed 32-bit range.
    static bool IsWholeNumber(QStringView AText);
};
