// Fuzzes the number-list reader against a plain reference: which texts it accepts, the numbers
// it returns, and that its output reads back unchanged.
#include "FuzzSupport.h"
#include "uNumberUtils.h"

#include <QStringList>

using namespace FuzzSupport;

namespace {

QString Joined(const QList<int>& ANumbers)
{
    QStringList parts;
    for (const int n : ANumbers)
        parts << QString::number(n);
    return parts.join(QLatin1Char(','));
}

QString Listed(const QList<int>& ANumbers)
{
    return QStringLiteral("[") + Joined(ANumbers) + QStringLiteral("]");
}

void Check(const QString& AText)
{
    // What a plain reading says: every piece between commas, trimmed, is a number.
    const QList<QStringView> pieces = QStringView(AText).split(QLatin1Char(','));
    QList<int> expected;
    std::optional<QStringView> firstBad;
    if (!AText.isEmpty()) {
        for (const QStringView piece : pieces) {
            const std::optional<int> n = ReferenceNumber(TrimmedControls(piece));
            if (!n) {
                firstBad = piece;
                break;
            }
            expected << *n;
        }
    }

    QList<int> numbers;
    try {
        numbers = TNumberUtils::ParseNumbers(AText);
    } catch (const EConvertError& e) {
        if (!firstBad)
            Fail("ParseNumbers refused a valid number list", AText, e.Message());
        // The message names the piece that failed (its first 40 characters).
        if (!e.Message().contains(firstBad->left(40)))
            Fail("the error does not name the first bad piece", AText, e.Message());
        return;
    }
    if (firstBad)
        Fail("ParseNumbers accepted a bad piece", AText, Listed(numbers));
    if (numbers.size() != (AText.isEmpty() ? 0 : AText.count(QLatin1Char(',')) + 1))
        Fail("the count of numbers is not the count of commas + 1", AText, Listed(numbers));
    if (numbers != expected)
        Fail("ParseNumbers differs from the reference", AText,
             Listed(numbers) + QStringLiteral(" expected ") + Listed(expected));

    // The list written back in its plain form reads as the same list.
    const QString again = Joined(numbers);
    if (TNumberUtils::ParseNumbers(again) != numbers)
        Fail("the joined list does not read back", AText, again);

    // One piece alone reads as it does inside a list.
    int value = 0;
    if (pieces.size() == 1 && !AText.isEmpty() &&
        (!TNumberUtils::TryParseNumber(AText, value) || value != numbers.front()))
        Fail("TryParseNumber differs from ParseNumbers", AText);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    for (const QString& text : TextsOf(AData, ASize))
        Check(text);
    return 0;
}
