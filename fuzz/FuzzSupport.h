// Plain reference readers and helpers shared by the fuzz targets.
#pragma once

#include <QString>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace FuzzSupport {

// The same bytes seen by both readers of outside text: as UTF-8 (what the editor and the database
// hand over) and as raw UTF-16 code units, lone surrogates and NUL included.
inline std::vector<QString> TextsOf(const uint8_t* AData, size_t ASize)
{
    std::vector<QString> texts;
    texts.push_back(QString::fromUtf8(reinterpret_cast<const char*>(AData), qsizetype(ASize)));
    std::u16string units(ASize / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = char16_t(AData[2 * i] | (AData[2 * i + 1] << 8));
    texts.push_back(QString::fromUtf16(units.data(), qsizetype(units.size())));
    return texts;
}

// Optional sign and decimal digits, nothing else, converted by the standard library; nullopt
// when it is no such number or lies outside the 32-bit signed range.
inline std::optional<int> ReferenceNumber(const QString& AText)
{
    qsizetype i = 0;
    if (i < AText.size() && (AText[i] == u'+' || AText[i] == u'-'))
        ++i;
    if (i == AText.size())
        return std::nullopt;
    for (; i < AText.size(); ++i)
        if (AText[i].unicode() < u'0' || AText[i].unicode() > u'9')
            return std::nullopt;
    long long value = 0;
    try {
        value = std::stoll(AText.toStdString());
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return int(value);
}

// Drops the characters up to the blank at both ends, as the number-list reader does.
inline QString TrimmedControls(QStringView APiece)
{
    qsizetype a = 0;
    qsizetype b = APiece.size();
    while (a < b && APiece[a].unicode() <= 32)
        ++a;
    while (b > a && APiece[b - 1].unicode() <= 32)
        --b;
    return APiece.mid(a, b - a).toString();
}

inline QString Escaped(const QString& AText)
{
    QString out;
    for (const QChar c : AText) {
        if (c.unicode() >= 32 && c.unicode() < 127 && c != u'\\')
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out;
}

// An invariant does not hold: say which and on what text, then abort so that libFuzzer keeps
// the input.
[[noreturn]] inline void Fail(const char* AWhat, const QString& AText, const QString& ADetail = {})
{
    std::fprintf(stderr, "INVARIANT BROKEN: %s\n  text: \"%s\"\n  %s\n", AWhat,
                 Escaped(AText).toUtf8().constData(), ADetail.toUtf8().constData());
    std::abort();
}

} // namespace FuzzSupport
