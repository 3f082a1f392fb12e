/*
 * Turns a draw's stored number-list texts into integer lists through TNumberUtils.
 */
#include "uDraw.h"

#include "uNumberUtils.h"

QList<int> TDraw::MainNumbersArr() const
{
    return TNumberUtils::ParseNumbers(FMainNumbers);
}

QList<int> TDraw::ExtraNumbersArr() const
{
    return TNumberUtils::ParseNumbers(FExtraNumbers);
}
