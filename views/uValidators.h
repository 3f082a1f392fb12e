#pragma once

#include <QStringView>

class TValidators
{
public:
    // What a number box of the draw editor holds.
    enum TBoxContent
    {
        Number,   // a whole number, read into AValue
        Empty,    // nothing, or blanks only
        TooLong,  // more characters than any whole number in range needs
        TooLarge, // digits, maybe signed, beyond the signed 32-bit range
        NotWhole, // anything else
    };

    // The longest box text that can be a whole number: "-2147483648".
    static constexpr int MaxBoxLength = 11;

    // Reads a number box: IsWholeNumber decides, after the checks for an empty and for a long
    // text; AValue is set only for a Number.
    static TBoxContent ReadBox(QStringView AText, int& AValue);

    // A whole number as TNumberUtils::IsWholeNumber reads it.
    static bool IsWholeNumber(QStringView AText);
};
