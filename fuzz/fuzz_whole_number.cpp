// Fuzzes the draw editor's whole-number check: it accepts exactly the plain whole numbers, the
// box reader agrees with it, and every text it accepts reads back through the number-list reader
// as the number it denotes, alone and joined with other boxes.
#include "FuzzSupport.h"
#include "uNumberUtils.h"

#include <QStringList>

using namespace FuzzSupport;

namespace {

// Leading blanks (spaces only), then a plain number up to the end.
std::optional<int> ReferenceWholeNumber(const QString& AText)
{
    qsizetype i = 0;
    while (i < AText.size() && AText[i] == u' ')
        ++i;
    return ReferenceNumber(AText.mid(i));
}

QList<int> ReadBack(const QString& AList, const QString& AText)
{
    try {
        return TNumberUtils::ParseNumbers(AList);
    } catch (const EConvertError& e) {
        Fail("an accepted text does not read back", AText, e.Message());
    }
}

void Check(const QString& AText)
{
    // The input as the editor's boxes, one a line; the whole input is one box as well.
    QStringList boxes = AText.split(QLatin1Char('\n'));
    if (boxes.size() > 1)
        boxes.prepend(AText);

    QStringList accepted;
    QList<int> values;
    for (const QString& box : boxes) {
        const std::optional<int> expected = ReferenceWholeNumber(box);
        const bool ok = TNumberUtils::IsWholeNumber(box);
        if (ok != expected.has_value())
            Fail(ok ? "IsWholeNumber accepted a text that is no whole number"
                    : "IsWholeNumber refused a whole number",
                 box);
        // The editor reads a box through ReadBox: a whole number that fits its length is the
        // number, and nothing else is.
        int boxValue = 0;
        const TNumberUtils::TBoxContent content = TNumberUtils::ReadBox(box, boxValue);
        const bool fits = box.size() <= TNumberUtils::MaxBoxLength;
        if ((content == TNumberUtils::BoxNumber) != (ok && fits))
            Fail("ReadBox and IsWholeNumber disagree", box);
        if (content == TNumberUtils::BoxNumber && boxValue != *expected)
            Fail("ReadBox reads another number", box, QString::number(boxValue));
        if (!ok)
            continue;
        const QList<int> read = ReadBack(box, box);
        if (read != QList<int>{*expected})
            Fail("an accepted text reads back as another number", box,
                 QStringLiteral("expected %1").arg(*expected));
        accepted << box;
        values << *expected;
    }

    // The editor joins its boxes' texts unchanged with ",".
    const QString joined = accepted.join(QLatin1Char(','));
    if (ReadBack(joined, AText) != values)
        Fail("the joined boxes read back as other numbers", AText, joined);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    for (const QString& text : TextsOf(AData, ASize))
        Check(text);
    return 0;
}
