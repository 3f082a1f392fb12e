#pragma once

#include "uErrors.h"

#include <QList>
#include <QString>
#include <QStringView>

class TNumberUtils
{
public:
    // Reads a number list: whole numbers separated by ",", the empty text being the empty list.
    // Characters up to the blank (control characters included) around a number are ignored.
    // Each number is an optionally signed decimal in the 32-bit signed range; an empty piece
    // or anything else throws EConvertError naming the piece.
    static QList<int> ParseNumbers(const QString& s);

    // Reads one whole number as ParseNumbers reads a piece; false when it is not one.
    static bool TryParseNumber(QStringView APiece, int& AValue);

    // What a number box of the draw editor accepts: optional leading blanks, an optional sign,
    // decimal digits and nothing after them, within the signed 32-bit range.
    static bool IsWholeNumber(QStringView AText);

    // What one number box holds.
    enum TBoxContent
    {
        BoxNumber,   // a whole number, read into AValue
        BoxEmpty,    // nothing, or blanks only
        BoxTooLong,  // more characters than any whole number in range needs
        BoxTooLarge, // digits, maybe signed, beyond the signed 32-bit range
        BoxNotWhole, // anything else
    };

    // The longest box text that can be a whole number: "-2147483648".
    static constexpr int MaxBoxLength = 11;

    // Reads a number box: IsWholeNumber decides, after the checks for an empty and for a long
    // text; AValue is set only for BoxNumber.
    static TBoxContent ReadBox(QStringView AText, int& AValue);
};
