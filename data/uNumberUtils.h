#pragma once

#include "uQuery.h"

#include <QList>
#include <QString>

// A text that is not a number list.
class EConvertError : public EDrawscopeError
{
public:
    using EDrawscopeError::EDrawscopeError;
};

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
};
