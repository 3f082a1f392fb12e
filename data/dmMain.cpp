/*
 * Implements the program's data module. Construction gives it a connection name of its own, opens
 * the database under that name and reads the current language, recording any failure instead of
 * throwing. Two statement objects share that name: FDQuerySelect for reads and for AddDraw,
 * FDQueryExec for the two edits. Most public methods pass one of them to a repository function.
 * The period stored by SetPeriod feeds GetDraws and the four frequency getters, while the other
 * getters take their period as arguments. The background writes open a second connection under a
 * fresh name on another thread and close it when the work ends.
 */
#include "dmMain.h"

#include "uAnalyticsRepo.h"
#include "uBackgroundWork.h"
#include "uDatabase.h"
#include "uDrawRepo.h"
#include "uLanguageRepo.h"
#include "uLotteryRepo.h"
#include "uLotteryRulesRepo.h"
#include "uTranslations.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>
#include <QSqlDatabase>

TDM* DM = nullptr;

namespace {

// Each call takes the next counter value, so names run drawscope-0, drawscope-1 and so on, and no
// two modules or background writes share a connection. The atomic counter keeps names distinct
// even under concurrent calls; relaxed order is enough, since only uniqueness matters.
QString NewConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("drawscope-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

// FConnectionName is initialised before the two statement objects because the header declares it
// first, so they are built with the right name. FDataFolder is declared last but is still set
// before the body runs, so DataModuleCreate can use it.
TDM::TDM(const QString& ADataFolder, TReport AReport, QObject* AParent)
    : QObject(AParent), FConnectionName(NewConnectionName()), FDQuerySelect(FConnectionName),
      FDQueryExec(FConnectionName), FDataFolder(ADataFolder)
{
    DataModuleCreate(AReport);
}

TDM::~TDM()
{
    DataModuleDestroy();
}

QString TDM::DefaultDataFolder()
{
    // An empty variable counts as unset, so the folder falls back to data beside the executable.
    const QString overridden = qEnvironmentVariable("DRAWSCOPE_DATA_DIR");
    if (!overridden.isEmpty())
        return overridden;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
}

void TDM::RequireConnection() const
{
    // The message names the reason recorded at creation when there was one. When opening succeeded
    // but the connection is not open now, the message gives no reason.
    if (IsConnected())
        return;
    const QString language = MessageLanguage();
    throw EDatabaseError(
        FOpenError.isEmpty()
            ? TTranslations::Message(language, QStringLiteral("DB_NOT_OPEN"))
            : TTranslations::Message(language, QStringLiteral("DB_NOT_OPEN_BECAUSE"))
                  .arg(FOpenError));
}

QString TDM::DatabaseFile() const
{
    return QDir(FDataFolder).filePath(QStringLiteral("DRAWSCOPE.FDB"));
}

QString TDM::SettingsFile() const
{
    return QDir(FDataFolder).filePath(QStringLiteral("drawscope.conf"));
}

void TDM::DataModuleCreate(const TReport& AReport)
{
    try {
        // A throw at any step skips the rest. If Open fails, the language stays empty and messages
        // use the system language. If only reading the language fails, the connection is open yet
        // OpenError is set.
        TDatabase::PrepareEnvironment();
        TDatabase::Open(FConnectionName, DatabaseFile(), TDatabase::ReadPassword(SettingsFile()),
                        MessageLanguage());
        FCurrentLanguage = FetchCurrentLanguage(FDQuerySelect);
    } catch (const EDrawscopeError& e) {
        FOpenError = e.Message();
    } catch (const std::exception& e) {
        // Standard exceptions become a reason too, with what() read as local 8-bit text.
        FOpenError = QString::fromLocal8Bit(e.what());
    }
    // The report is made only on failure and only when a callback was given; the prefix is in the
    // message language.
    if (!FOpenError.isEmpty() && AReport)
        AReport(TTranslations::Message(MessageLanguage(), QStringLiteral("ERROR_PREFIX")) +
                FOpenError);
    // The texts are built in: even without a database the windows show words, not keys.
    TTranslations::Init();
}

void TDM::DataModuleDestroy()
{
    // The language and the texts are dropped before the connection closes.
    FCurrentLanguage.reset();
    TTranslations::Clear();
    TDatabase::Close(FConnectionName);
}

bool TDM::IsConnected() const
{
    // contains is asked first so that an unknown name is never looked up. database is called with
    // open set to false, so this check never tries to open the connection.
    return QSqlDatabase::contains(FConnectionName) &&
           QSqlDatabase::database(FConnectionName, false).isOpen();
}

QString TDM::LanguageCode() const
{
    // Without a language read, LanguageCode gives "en" while MessageLanguage gives the system
    // language, so the two can differ.
    return FCurrentLanguage ? FCurrentLanguage->IsoCode() : QStringLiteral("en");
}

QString TDM::MessageLanguage() const
{
    return FCurrentLanguage ? FCurrentLanguage->IsoCode() : TTranslations::SystemLanguage();
}

QList<TLanguage> TDM::GetLanguages()
{
    return FetchLanguages(FDQuerySelect);
}

QList<TLottery> TDM::GetLotteries()
{
    return FetchLotteries(FDQuerySelect);
}

QList<TLotteryRules> TDM::GetLotteryRules(int ALotteryId)
{
    return FetchLotteryRules(FDQuerySelect, ALotteryId);
}

void TDM::UpdateDefaultLanguage(int ALanguageId)
{
    EditDefaultLanguage(FDQueryExec, ALanguageId);
}

QList<TDraw> TDM::GetDraws(int ALotteryId)
{
    // Uses the period from SetPeriod; before any SetPeriod call, both dates are null QDates.
    return FetchDraws(FDQuerySelect, ALotteryId, FPeriodFrom, FPeriodTo);
}

QList<TDraw> TDM::GetDrawsPage(int ALotteryId, QDate APeriodFrom, QDate APeriodTo, int AFirst,
                               int ACount)
{
    return FetchDrawsPage(FDQuerySelect, ALotteryId, APeriodFrom, APeriodTo, AFirst, ACount);
}

int TDM::FindDrawRow(int ALotteryId, QDate APeriodFrom, QDate APeriodTo, int ADrawId)
{
    return ::FindDrawRow(FDQuerySelect, ALotteryId, APeriodFrom, APeriodTo, ADrawId);
}

int TDM::AddDraw(int ALotteryId, QDate ADrawDate, const QString& AMainNumbers,
                 const QString& AExtraNumbers)
{
    return InsertDraw(FDQuerySelect, ALotteryId, ADrawDate, AMainNumbers, AExtraNumbers);
}

void TDM::UpdateDraw(int ADrawId, QDate ADrawDate, const QString& AMainNumbers,
                     const QString& AExtraNumbers)
{
    EditDraw(FDQueryExec, ADrawId, ADrawDate, AMainNumbers, AExtraNumbers);
}

int TDM::AddDrawInBackground(int ALotteryId, QDate ADrawDate, const QString& AMainNumbers,
                             const QString& AExtraNumbers)
{
    // The work writes the id through the reference capture, and it is read once RunOnOwnConnection
    // has returned.
    int id = 0;
    RunOnOwnConnection([&](TQuery& AQuery) {
        id = InsertDraw(AQuery, ALotteryId, ADrawDate, AMainNumbers, AExtraNumbers);
    });
    return id;
}

void TDM::UpdateDrawInBackground(int ADrawId, QDate ADrawDate, const QString& AMainNumbers,
                                 const QString& AExtraNumbers)
{
    RunOnOwnConnection(
        [&](TQuery& AQuery) { EditDraw(AQuery, ADrawId, ADrawDate, AMainNumbers, AExtraNumbers); });
}

void TDM::RunOnOwnConnection(const std::function<void(TQuery& AQuery)>& AWork)
{
    // Checked first so that no background write starts while the main connection is not open; the
    // throw carries the reason.
    RequireConnection();
    // Everything the other thread needs is read here: the module is not looked at there.
    const QString path = DatabaseFile();
    const QString password = TDatabase::ReadPassword(SettingsFile());
    const QString language = MessageLanguage();
    // A fresh name keeps this thread's connection apart from the module's own and from any other
    // background write.
    const QString name = NewConnectionName();
    RunInBackground([&] {
        // The guard is made before Open, so the connection is closed when Open, the statement or
        // the work throws, as well as after a normal end.
        const auto close = qScopeGuard([&] { TDatabase::Close(name); });
        TDatabase::Open(name, path, password, language);
        TQuery query(name);
        AWork(query);
    });
}

// The frequency procedures take timestamps: the period's days from their start.
QList<TNumberFrequency> TDM::GetSingleNumberFrequency(int ALotteryId)
{
    return FetchSingleNumberFrequency(FDQuerySelect, ALotteryId, FPeriodFrom.startOfDay(),
                                      FPeriodTo.startOfDay());
}

QList<TNumberFrequency> TDM::GetExtraNumberFrequency(int ALotteryId)
{
    return FetchExtraNumberFrequency(FDQuerySelect, ALotteryId, FPeriodFrom.startOfDay(),
                                     FPeriodTo.startOfDay());
}

QList<TNumberFrequency> TDM::GetPairNumberFrequency(int ALotteryId)
{
    return FetchPairNumberFrequency(FDQuerySelect, ALotteryId, FPeriodFrom.startOfDay(),
                                    FPeriodTo.startOfDay());
}

QList<TNumberFrequency> TDM::GetTripletNumberFrequency(int ALotteryId)
{
    return FetchTripletNumberFrequency(FDQuerySelect, ALotteryId, FPeriodFrom.startOfDay(),
                                       FPeriodTo.startOfDay());
}

// Works on the caller's statement object, so FDQuerySelect's rows are left as they were.
void TDM::PrepareNumberGaps(TQuery& AQuery, int ALotteryId, QDate APeriodFrom, QDate APeriodTo,
                            const QString& ANumberKind, const TRowOrder& AOrder)
{
    SelectNumberGaps(AQuery, ALotteryId, APeriodFrom, APeriodTo, ANumberKind, AOrder);
}

void TDM::PrepareNumberRythm(TQuery& AQuery, int ALotteryId, QDate APeriodFrom, QDate APeriodTo,
                             const QString& ANumberKind, const TRowOrder& AOrder)
{
    SelectNumberRythm(AQuery, ALotteryId, APeriodFrom, APeriodTo, ANumberKind, AOrder);
}

void TDM::PrepareNumberRythmTimeline(TQuery& AQuery, int ALotteryId, QDate APeriodFrom,
                                     QDate APeriodTo, const QString& ANumberKind, int ANumber)
{
    SelectNumberRythmTimeline(AQuery, ALotteryId, APeriodFrom, APeriodTo, ANumberKind, ANumber);
}

int TDM::GetDrawsCount(int ALotteryId, QDate APeriodFrom, QDate APeriodTo)
{
    return CountDraws(FDQuerySelect, ALotteryId, APeriodFrom, APeriodTo);
}

TDrawSpan TDM::GetDrawSpan(int ALotteryId)
{
    return FetchDrawSpan(FDQuerySelect, ALotteryId);
}

QList<TChanceEra> TDM::GetChanceEras(int ALotteryId, QDate APeriodFrom, QDate APeriodTo)
{
    return FetchChanceEras(FDQuerySelect, ALotteryId, APeriodFrom, APeriodTo);
}

QList<TNumberFrequency> TDM::GetNumberFrequency(int ALotteryId, TNumberKind AKind, QDate AFrom,
                                                QDate ATo)
{
    // Main picks the singles' procedure and any other kind picks the extras' procedure; the dates
    // become midnight timestamps, as in the period getters.
    return AKind == TNumberKind::Main
               ? FetchSingleNumberFrequency(FDQuerySelect, ALotteryId, AFrom.startOfDay(),
                                            ATo.startOfDay())
               : FetchExtraNumberFrequency(FDQuerySelect, ALotteryId, AFrom.startOfDay(),
                                           ATo.startOfDay());
}

TNumberHits TDM::GetNumberHits(int ALotteryId, QDate APeriodFrom, QDate APeriodTo,
                               TNumberKind AKind)
{
    return FetchNumberHits(FDQuerySelect, ALotteryId, APeriodFrom, APeriodTo, AKind);
}

void TDM::SetPeriod(QDate APeriodFrom, QDate APeriodTo)
{
    // The dates are stored as given and are not checked against each other.
    FPeriodFrom = APeriodFrom;
    FPeriodTo = APeriodTo;
}

void TDM::SetCurrentLanguage(const TLanguage& ALanguage)
{
    // Only the module's copy changes; the stored default is changed through UpdateDefaultLanguage.
    FCurrentLanguage = ALanguage;
    TTranslations::Init();
}
