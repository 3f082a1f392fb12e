#pragma once

#include <QDate>
#include <QString>

class TDateUtils
{
public:
    // "dd.mm.yyyy" with leading zeros and literal points, whatever the locale.
    static QString FormatDate(QDate ADate);
    // The first and the last day of the month of AToday (by default today's).
    static void GetCurrentMonthPeriod(QDate& AStartDate, QDate& AEndDate,
                                      QDate AToday = QDate::currentDate());
};
