#include "uValidators.h"

#include "uNumberUtils.h"

#include <algorithm>
#include <limits>

bool TValidators::IsWholeNumber(QStringView AText)
{
    qsizetype i = 0;
    const qsizetype n = AText.size();
    while (i < n && AText.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (AText.at(i) == QLatin1Char('+') || AText.at(i) == QLatin1Char('-'))) {
        negative = AText.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i == n)
        return false;
    qint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = AText.at(i).unicode();
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
        if (value > (qint64(1) << 31))
            return false;
    }
    return negative || value <= std::numeric_limits<int>::max();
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
