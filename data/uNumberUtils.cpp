/*
 * Parses comma-separated number lists and the text of single number boxes. TryParseNumber is the
 * core reader. ParseNumbers applies it to each piece and throws on failure. ReadBox accepts only
 * what both the stricter IsWholeNumber and TryParseNumber accept, and otherwise sorts the text
 * into empty, too long, too large or not whole.
 */
#include "uNumberUtils.h"

#include <algorithm>
#include <limits>

bool TNumberUtils::TryParseNumber(QStringView APiece, int& AValue)
{
    qsizetype a = 0;
    qsizetype b = APiece.size();
    // Every character up to code 32 is trimmed from both ends, so tabs and line breaks count as
    // blanks too.
    while (a < b && APiece.at(a).unicode() <= 32)
        ++a;
    while (b > a && APiece.at(b - 1).unicode() <= 32)
        --b;
    // A blank piece is no number, so "1,,2" fails.
    if (a == b)
        return false;
    bool negative = false;
    if (APiece.at(a) == QLatin1Char('-') || APiece.at(a) == QLatin1Char('+')) {
        negative = APiece.at(a) == QLatin1Char('-');
        ++a;
        // A lone sign fails.
        if (a == b)
            return false;
    }
    qint64 v = 0;
    for (qsizetype i = a; i < b; ++i) {
        const char16_t c = APiece.at(i).unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
        // The check after every digit stops long texts before qint64 can overflow. The limit 2^31
        // = 2147483648 still lets "-2147483648" through.
        if (v > qint64(1) << 31)
            return false;
    }
    if (negative)
        v = -v;
    // After the sign is applied, "2147483648" gives 2^31 and fails here, while "-2147483648" gives
    // -2^31 and is kept.
    if (v > std::numeric_limits<int>::max())
        return false;
    AValue = static_cast<int>(v);
    return true;
}

QList<int> TNumberUtils::ParseNumbers(const QString& s)
{
    QList<int> result;
    if (s.isEmpty())
        return result;
    // Empty parts are kept, so "1,2," has an empty last piece and throws.
    const QList<QStringView> pieces = QStringView(s).split(QLatin1Char(','));
    result.reserve(pieces.size());
    for (const QStringView piece : pieces) {
        int value = 0;
        if (!TryParseNumber(piece, value))
            throw EConvertError(
                QStringLiteral("'%1' is not a valid integer value").arg(piece.left(40).toString()));
        result.append(value);
    }
    return result;
}

bool TNumberUtils::IsWholeNumber(QStringView AText)
{
    qsizetype i = 0;
    const qsizetype n = AText.size();
    // Only spaces are skipped, and none may follow the digits, so this is stricter than
    // TryParseNumber: "1 " is rejected here.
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
    // A negative magnitude up to 2^31 is in range; a positive one must not exceed int's maximum.
    return negative || value <= std::numeric_limits<int>::max();
}

TNumberUtils::TBoxContent TNumberUtils::ReadBox(QStringView AText, int& AValue)
{
    if (AText.trimmed().isEmpty())
        return BoxEmpty;
    // The length is checked on the untrimmed text, so twelve characters of leading spaces and
    // digits are BoxTooLong even when the number is small.
    if (AText.size() > MaxBoxLength)
        return BoxTooLong;
    // The number lists of the database are read the same way, so the stored form is the number
    // that was typed.
    if (IsWholeNumber(AText) && TryParseNumber(AText, AValue))
        return BoxNumber;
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
    // After leading spaces and one sign, digits alone mean the number was out of range:
    // "99999999999" gives BoxTooLarge, while "1.5" and "1 " give BoxNotWhole.
    return allDigits ? BoxTooLarge : BoxNotWhole;
}
