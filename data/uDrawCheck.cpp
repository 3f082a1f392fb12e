/*
 * Checks a draw's date, its counts of main and extra numbers, their ranges and repeats, and the
 * length of their stored lists against its lottery's limits. TDrawRules takes those limits from
 * the lottery, or from the dated rule set that covers the day. Check returns the first failure as
 * a TDrawProblem, or nothing when all checks pass. Visible makes text printable for messages.
 */
#include "uDrawCheck.h"

#include <QHash>
#include <QStringList>

TDrawRules TDrawRules::For(const TLottery& ALottery, QDate /*ADate*/)
{
    // ADate is ignored here: the lottery's own limits hold for every day.
    return {ALottery.MainCount(),  ALottery.MainStart(),  ALottery.MainFinish(),
            ALottery.ExtraCount(), ALottery.ExtraStart(), ALottery.ExtraFinish()};
}

TDrawRules TDrawRules::For(const TLottery& ALottery, const QList<TLotteryRules>& ARules,
                           QDate ADate)
{
    const std::optional<TLotteryRules> rules = TLotteryRules::OfDate(ARules, ADate);
    // A day that no rule set covers falls back to the lottery's own limits.
    return rules ? From(*rules) : For(ALottery, ADate);
}

TDrawRules TDrawRules::From(const TLotteryRules& ARules)
{
    return {ARules.MainCount(),  ARules.MainStart(),  ARules.MainFinish(),
            ARules.ExtraCount(), ARules.ExtraStart(), ARules.ExtraFinish()};
}

bool TDrawCheck::IsDateInRange(QDate ADate)
{
    return ADate.isValid() && ADate >= FirstDate() && ADate <= LastDate();
}

namespace {

std::optional<TDrawProblem> CheckKind(TNumberKind AKind, const QList<int>& ANumbers, int AStart,
                                      int AFinish)
{
    // Reports the first offending number in list order, checking range before repeats: for [5, 9,
    // 5] in 1 to 49, index 2 is Twice with FirstIndex 0.
    QHash<int, int> seen; // number -> its first index
    for (int i = 0; i < ANumbers.size(); ++i) {
        const int x = ANumbers.at(i);
        TDrawProblem p;
        p.Kind = AKind;
        p.Index = i;
        p.Value = x;
        if (x < AStart || x > AFinish) {
            p.Reason = TDrawProblem::OutOfRange;
            p.Start = AStart;
            p.Finish = AFinish;
            return p;
        }
        const auto first = seen.constFind(x);
        if (first != seen.cend()) {
            p.Reason = TDrawProblem::Twice;
            p.FirstIndex = *first;
            return p;
        }
        seen.insert(x, i);
    }
    return std::nullopt;
}

} // namespace

std::optional<TDrawProblem> TDrawCheck::Check(const TLottery& ALottery, QDate ADate,
                                              const QList<int>& AMain, const QList<int>& AExtra)
{
    return Check(TDrawRules::For(ALottery, ADate), ADate, AMain, AExtra);
}

std::optional<TDrawProblem> TDrawCheck::Check(const TDrawRules& ARules, QDate ADate,
                                              const QList<int>& AMain, const QList<int>& AExtra)
{
    TDrawProblem p;
    // The checks run in a fixed order and only the first failure is returned, so a bad date hides
    // any fault in the numbers.
    if (!IsDateInRange(ADate)) {
        p.Reason = TDrawProblem::DateOutOfRange;
        return p;
    }
    // Main numbers must match the count exactly: 5 where 6 are needed gives TooFew with Count 5
    // and Needed 6.
    if (AMain.size() != ARules.MainCount) {
        p.Reason = AMain.size() < ARules.MainCount ? TDrawProblem::TooFew : TDrawProblem::TooMany;
        p.Kind = TNumberKind::Main;
        p.Count = int(AMain.size());
        p.Needed = ARules.MainCount;
        return p;
    }
    // Extras may be fewer than ExtraCount, even none; only too many fail.
    if (AExtra.size() > ARules.ExtraCount) {
        p.Reason = TDrawProblem::TooMany;
        p.Kind = TNumberKind::Extra;
        p.Count = int(AExtra.size());
        p.Needed = ARules.ExtraCount;
        return p;
    }
    if (auto main = CheckKind(TNumberKind::Main, AMain, ARules.MainStart, ARules.MainFinish))
        return main;
    if (auto extra = CheckKind(TNumberKind::Extra, AExtra, ARules.ExtraStart, ARules.ExtraFinish))
        return extra;
    // A lottery with very many numbers of wide range could exceed what the column keeps; the
    // database would refuse the draw with a message about truncation.
    for (const TNumberKind kind : {TNumberKind::Main, TNumberKind::Extra}) {
        // The length is measured in the stored form, so [3, 12, 41] counts as the 7 characters of
        // "3,12,41".
        const int length = int(JoinNumbers(kind == TNumberKind::Main ? AMain : AExtra).size());
        if (length > MaxListLength) {
            p.Reason = TDrawProblem::ListTooLong;
            p.Kind = kind;
            p.Count = length;
            p.Needed = MaxListLength;
            return p;
        }
    }
    return std::nullopt;
}

QString TDrawCheck::JoinNumbers(const QList<int>& ANumbers)
{
    QStringList texts;
    texts.reserve(ANumbers.size());
    for (const int x : ANumbers)
        texts.append(QString::number(x));
    return texts.join(QLatin1Char(','));
}

QString TDrawCheck::Visible(QStringView AText)
{
    QString result;
    result.reserve(AText.size());
    for (qsizetype i = 0; i < AText.size(); ++i) {
        // Control characters, DEL included, become \x escapes (a tab gives \x09), and printable
        // ASCII stays. Above ASCII only letters, punctuation and symbols stay; any other code
        // point, such as a no-break space, becomes a code like U+00A0.
        char32_t code = AText.at(i).unicode();
        qsizetype width = 1;
        // A surrogate pair is taken as one code point, so a character beyond the basic plane is
        // kept or coded whole.
        if (QChar::isHighSurrogate(code) && i + 1 < AText.size() &&
            AText.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(AText.at(i), AText.at(i + 1));
            width = 2;
        }
        if (code < 0x20 || code == 0x7F) {
            result += QStringLiteral("\\x%1").arg(uint(code), 2, 16, QLatin1Char('0'));
        } else if (code < 0x7F) {
            result += QChar(char16_t(code));
        } else {
            const QChar::Category category = QChar::category(code);
            const bool plain =
                (category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other) ||
                (category >= QChar::Punctuation_Connector && category <= QChar::Symbol_Other);
            if (plain)
                result += AText.mid(i, width);
            else
                result += QStringLiteral("U+") +
                          QString::number(uint(code), 16).toUpper().rightJustified(4, u'0');
        }
        // Steps over the low surrogate already used.
        i += width - 1;
    }
    return result;
}
