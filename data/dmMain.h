#pragma once

#include "uAnalyticRecords.h"
#include "uAnalyticsRepo.h"
#include "uChance.h"
#include "uDraw.h"
#include "uLanguage.h"
#include "uLottery.h"
#include "uLotteryRules.h"
#include "uQuery.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The program's one data module: it owns the database connection and the two statement
// objects, holds the current period and the current language, and offers the rest of the
// program a small facade over the repositories. Used on the main thread only.
class TDM : public QObject
{
    Q_OBJECT
public:
    // Shows a failure of the module's creation to the user; the data layer has no windows.
    using TReport = std::function<void(const QString& AMessage)>;

    // Opens the database DRAWSCOPE.FDB in ADataFolder with the password of drawscope.conf in
    // the same folder, reads the default language and builds the table of texts. A failure
    // there is reported as "Error: " (in MessageLanguage()) and its message, and the module is
    // created all the same.
    explicit TDM(const QString& ADataFolder, TReport AReport, QObject* AParent = nullptr);
    ~TDM() override;

    // The folder of the program's data: "data" beside the executable, or the folder that the
    // environment variable DRAWSCOPE_DATA_DIR names.
    static QString DefaultDataFolder();

    bool IsConnected() const;
    // Why the database could not be opened at creation; empty when it was.
    QString OpenError() const { return FOpenError; }
    // Throws the reason why there is no database to work with, if there is none.
    void RequireConnection() const;
    QString ConnectionName() const { return FConnectionName; }

    const std::optional<TLanguage>& CurrentLanguage() const { return FCurrentLanguage; }
    // The code the texts are looked up with: the current language's, or "en" without one.
    QString LanguageCode() const;
    // The language of the module's messages: the current language, or before one is read
    // from the database (or when none can be), the user's own (TTranslations::SystemLanguage).
    QString MessageLanguage() const;
    QDate PeriodFrom() const { return FPeriodFrom; }
    QDate PeriodTo() const { return FPeriodTo; }

    QList<TLanguage> GetLanguages();
    QList<TLottery> GetLotteries();
    // The rule sets of a lottery through time, ordered by the day from which each holds.
    QList<TLotteryRules> GetLotteryRules(int ALotteryId);
    void UpdateDefaultLanguage(int ALanguageId);

    QList<TDraw> GetDraws(int ALotteryId);
    // Rows AFirst.. of GetDraws over the given period, read alone; and where a draw stands in it
    // (-1 when it is not there).
    QList<TDraw> GetDrawsPage(int ALotteryId, QDate APeriodFrom, QDate APeriodTo, int AFirst,
                              int ACount);
    int FindDrawRow(int ALotteryId, QDate APeriodFrom, QDate APeriodTo, int ADrawId);
    // Gives the new draw's id.
    int AddDraw(int ALotteryId, QDate ADrawDate, const QString& AMainNumbers,
                const QString& AExtraNumbers);
    void UpdateDraw(int ADrawId, QDate ADrawDate, const QString& AMainNumbers,
                    const QString& AExtraNumbers);
    // The same two on a connection of their own, opened on another thread for the one write,
    // while this thread's event loop keeps the windows painting: for a write that rewrites the
    // history after the draw, which takes a moment on a long one.
    int AddDrawInBackground(int ALotteryId, QDate ADrawDate, const QString& AMainNumbers,
                            const QString& AExtraNumbers);
    void UpdateDrawInBackground(int ADrawId, QDate ADrawDate, const QString& AMainNumbers,
                                const QString& AExtraNumbers);

    QList<TNumberFrequency> GetSingleNumberFrequency(int ALotteryId);
    QList<TNumberFrequency> GetExtraNumberFrequency(int ALotteryId);
    QList<TNumberFrequency> GetPairNumberFrequency(int ALotteryId);
    QList<TNumberFrequency> GetTripletNumberFrequency(int ALotteryId);

    // The gaps, rhythm and timeline statements for a grid or chart of a view: AQuery gets the
    // text and the arguments and is ready to open. The view passes the period it shows.
    void PrepareNumberGaps(TQuery& AQuery, int ALotteryId, QDate APeriodFrom, QDate APeriodTo,
                           const QString& ANumberKind, const TRowOrder& AOrder = {});
    void PrepareNumberRythm(TQuery& AQuery, int ALotteryId, QDate APeriodFrom, QDate APeriodTo,
                            const QString& ANumberKind, const TRowOrder& AOrder = {});
    void PrepareNumberRythmTimeline(TQuery& AQuery, int ALotteryId, QDate APeriodFrom,
                                    QDate APeriodTo, const QString& ANumberKind, int ANumber);
    int GetDrawsCount(int ALotteryId, QDate APeriodFrom, QDate APeriodTo);
    // The days of the lottery's first and latest stored draws, whatever the period.
    TDrawSpan GetDrawSpan(int ALotteryId);

    // The period cut by the lottery's rule sets, with the count of draws under each, in date
    // order: what TChance needs to know of the period.
    QList<TChanceEra> GetChanceEras(int ALotteryId, QDate APeriodFrom, QDate APeriodTo);
    // The counts of the single main or the extra numbers over the days AFrom..ATo, whatever
    // the module's period (the uniformity test counts each era on its own).
    QList<TNumberFrequency> GetNumberFrequency(int ALotteryId, TNumberKind AKind, QDate AFrom,
                                               QDate ATo);

    // The draws of the period in order with their numbers of the kind.
    TNumberHits GetNumberHits(int ALotteryId, QDate APeriodFrom, QDate APeriodTo,
                              TNumberKind AKind);

    void SetPeriod(QDate APeriodFrom, QDate APeriodTo);
    void SetCurrentLanguage(const TLanguage& ALanguage);

private:
    void DataModuleCreate(const TReport& AReport);
    void DataModuleDestroy();
    // Runs AWork on another thread with a statement object on a connection of its own.
    void RunOnOwnConnection(const std::function<void(TQuery& AQuery)>& AWork);
    // The database file and the settings file in the data folder.
    QString DatabaseFile() const;
    QString SettingsFile() const;

    QString FConnectionName;
    TQuery FDQuerySelect;
    TQuery FDQueryExec;
    QDate FPeriodFrom;
    QDate FPeriodTo;
    std::optional<TLanguage> FCurrentLanguage;
    QString FOpenError;
    QString FDataFolder;
};

// The program-wide data module, created first in main() and destroyed last.
extern TDM* DM;
