/*
 * Formats dates as fixed day.month.year text and finds the first and last day of a month.
 */
#include "uDateUtils.h"

QString TDateUtils::FormatDate(QDate ADate)
{
    return QStringLiteral("%1.%2.%3")
        .arg(ADate.day(), 2, 10, QLatin1Char('0'))
        .arg(ADate.month(), 2, 10, QLatin1Char('0'))
        .arg(ADate.year(), 4, 10, QLatin1Char('0'));
}

void TDateUtils::GetCurrentMonthPeriod(QDate& AStartDate, QDate& AEndDate, QDate AToday)
{
    AStartDate = QDate(AToday.year(), AToday.month(), 1);
    // For 2024-02-10, the start is 2024-02-01, so 2024-03-01 less one day gives 2024-02-29.
    AEndDate = AStartDate.addMonths(1).addDays(-1);
}
