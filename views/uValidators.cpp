#include "uValidators.h"

#include "uNumberUtils.h"

#include <algorithm>
#include <limits>

bool TValidators::IsWholeNumber(QStringView AText)
{
    return TNumberUtils::IsWholeNumber(AText);
}

TValidators::TBoxContent TValidators::ReadBox(QStringView AText, int& AValue)
{
    if (AText.trimmed().isEmpty())
        return Empty;
    if (AText.size() > MaxBoxLength)
        return TooLong;
    // The number lists of the database are read the same way, so the stored form is the number
    // that was typed.
    if (IsWholeNumber(AText) && TNumberUtils::TryParseNumber(AText, AValue))
        return Number;
    qsizetype i = 0;
    while (i < AText.size() && AText.at(i) == QLatin1Char(' '))
        ++i;
    if (i < AText.size() && (AText.at(i) == QLatin1Char('+') || AText.at(i) == QLatin1Char('-')))
        ++i;
    const QStringView digits = AText.mid(i);
    const bool allDigits =
        !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
    return allDigits ? TooLarge : NotWhole;
}
