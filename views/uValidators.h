#pragma once

#include "uNumberUtils.h"

#include <QStringView>

// The checks of the draw editor's boxes; the readings themselves live with the number utilities
// of the data layer, so that the importer and the fuzzers share them.
class TValidators
{
public:
    // What a number box of the draw editor holds.
    using TBoxContent = TNumberUtils::TBoxContent;
    static constexpr TBoxContent Number = TNumberUtils::BoxNumber;
    static constexpr TBoxContent Empty = TNumberUtils::BoxEmpty;
    static constexpr TBoxContent TooLong = TNumberUtils::BoxTooLong;
    static constexpr TBoxContent TooLarge = TNumberUtils::BoxTooLarge;
    static constexpr TBoxContent NotWhole = TNumberUtils::BoxNotWhole;

    // The longest box text that can be a whole number: "-2147483648".
    static constexpr int MaxBoxLength = TNumberUtils::MaxBoxLength;

    static TBoxContent ReadBox(QStringView AText, int& AValue)
    {
        return TNumberUtils::ReadBox(AText, AValue);
    }

    // A whole number as TNumberUtils::IsWholeNumber reads it.
    static bool IsWholeNumber(QStringView AText) { return TNumberUtils::IsWholeNumber(AText); }
};
