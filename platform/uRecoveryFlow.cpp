#include "uRecoveryFlow.h"

#include "uBackgroundWork.h"
#include "uDatabase.h"
#include "uDatabaseRecovery.h"
#include "uMessages.h"
#include "uTranslations.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

namespace {

// Runs AWork on a thread of its own; the window tells what is going on when it takes more than
// a moment, and the event loop keeps the screen painted meanwhile.
template <typename T> T WithProgress(const QString& AText, std::function<T()> AWork)
{
    T result{};
    QProgressDialog progress(AText, QString(), 0, 0);
    progress.setWindowTitle(QApplication::applicationDisplayName());
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(500);
    RunInBackground([&] { result = AWork(); });
    return result;
}

QString Text(const QString& ALangCode, const char* AKey)
{
    return TTranslations::GetText(ALangCode, QString::fromLatin1(AKey));
}

} // namespace

TRecoveryFlow::TAsk TRecoveryFlow::FAsk;

QString TRecoveryFlow::SystemLanguage()
{
    const QString code = QLocale::system().name().left(2);
    return code == QLatin1String("de") || code == QLatin1String("ru") ? code : QStringLiteral("en");
}

void TRecoveryFlow::SetAskHandler(TAsk AAsk)
{
    FAsk = std::move(AAsk);
}

bool TRecoveryFlow::Run(const QString& ADatabasePath, const QString& ALangCode)
{
    const TDatabaseRecovery recovery(ADatabasePath);
    if (!recovery.WasLeftOpen())
        return true;
    TDatabaseRecovery::ClearStaleLockFiles(TDatabase::LockFolder());
    if (!TTranslations::IsInitialised())
        TTranslations::Init();
    const TDatabaseRecovery::TValidation validation = WithProgress<TDatabaseRecovery::TValidation>(
        Text(ALangCode, "DB_CHECKING"), [&] { return recovery.Validate(); });
    // What a kill leaves in a sound file, which the validation only warns about, is mended before
    // anything reads it: stale flags on a pointer page would hide rows from the program's scans.
    // A file without findings stays untouched.
    if (validation.State == TDatabaseRecovery::TState::Sound && !validation.Report.isEmpty())
        WithProgress<bool>(Text(ALangCode, "DB_CHECKING"),
                           [&] { return recovery.CorrectWarnings(); });
    // A file the check could not look at (the tools missing, the file in use) is left to the
    // opening, which says what is wrong with it.
    if (validation.State != TDatabaseRecovery::TState::Damaged)
        return true;

    const QString where = QDir::toNativeSeparators(ADatabasePath);
    QString error;
    const QString copy = recovery.KeepCopy(error);
    if (copy.isEmpty()) {
        TMessages::Show(nullptr, Text(ALangCode, "DB_DAMAGED_NO_COPY").arg(where, error));
        return false;
    }
    const QString copyWhere = QDir::toNativeSeparators(copy);
    const QString question = Text(ALangCode, "DB_DAMAGED").arg(where, copyWhere);
    bool repair = false;
    if (FAsk) {
        repair = FAsk(question);
    } else {
        QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), question);
        box.setTextFormat(Qt::PlainText);
        QPushButton* repairButton =
            box.addButton(Text(ALangCode, "BTN_REPAIR"), QMessageBox::AcceptRole);
        box.addButton(Text(ALangCode, "BTN_CLOSE"), QMessageBox::RejectRole);
        box.setDefaultButton(repairButton);
        box.exec();
        repair = box.clickedButton() == repairButton;
    }
    if (!repair)
        return false;

    const TDatabaseRecovery::TRepair result = WithProgress<TDatabaseRecovery::TRepair>(
        Text(ALangCode, "DB_REPAIRING"), [&] { return recovery.Repair(); });
    if (!result.Repaired) {
        TMessages::Show(nullptr, Text(ALangCode, "DB_REPAIR_FAILED").arg(result.Error, copyWhere));
        return false;
    }
    const QString before = result.DrawsBefore < 0 ? Text(ALangCode, "DB_UNREADABLE")
                                                  : QString::number(result.DrawsBefore);
    TMessages::Show(
        nullptr,
        Text(ALangCode, "DB_REPAIRED").arg(before, QString::number(result.DrawsAfter), copyWhere));
    return true;
}
