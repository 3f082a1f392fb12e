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

    // A whole number as TNumberUtils::IsWholeNumber reads it.
    static bool IsWholeNumber(QStringView AText);
};
