#pragma once

#include "StatisticsReference.h"

#include <QDate>
#include <QList>
#include <QString>

class TRow;

// Helpers of the statistics tests: reading each procedure's rows and checking them all against
// TStatisticsReference. The draws are written with AddDraw and UpdateDraw of TestDatabase.h.
TRefLottery ReadLottery(const QString& AConnection, int ALottery);
// The reference reads the stored texts, not the derived rows that the procedures count.
TStatisticsReference Reference(const QString& AConnection, int ALottery);
QList<TRefFrequency> Frequencies(const QString& AConnection, const QString& AProcedure, int ASize,
                                 int ALottery, QDate AFrom, QDate ATo);
QList<TRefGap> Gaps(const QString& AConnection, int ALottery, QDate AFrom, QDate ATo,
                    const QString& AKind);
QList<TRefTimeline> Timeline(const QString& AConnection, int ALottery, QDate AFrom, QDate ATo,
                             const QString& AKind, int ANumber);
// Checks every procedure of one lottery over one period against the reference (QTest macros:
// call it from a test function and check QTest::currentTestFailed() if needed).
void CompareAllStatistics(const QString& AConnection, int ALottery, QDate AFrom, QDate ATo);
