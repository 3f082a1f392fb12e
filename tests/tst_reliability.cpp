// Faults and bad input: a second start, broken database files, other users, hostile texts, the
// password, and every view without a lottery, a language or a database.
#include "TestDatabase.h"
#include "dmMain.h"
#include "fDrawEdit.h"
#include "fMain.h"
#include "frDraws.h"
#include "frFrequency.h"
#include "frGaps.h"
#include "frRythm.h"
#include "uDatabase.h"
#include "uDatabaseRecovery.h"
#include "uErrorReportingApplication.h"
#include "uInstanceLock.h"
#include "uMessages.h"
#include "uQuery.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <csignal>

#include <unistd.h>

namespace {

// A fixed lottery value that the views and the editor take directly, so these tests need no lookup
// of lotteries before using it.
const TLottery kLotto(1, 1, "Lotto 6aus49", 6, 1, 49, 1, 0, 9, "DE");

// Returns an empty array when the file cannot be opened, so a missing file hashes to the same
// empty value before and after a test.
QByteArray FileHash(const QString& APath)
{
    QFile f(APath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A plain global rather than a member, because qInstallMessageHandler takes a function pointer
// that cannot capture the test object.
QStringList CapturedLog;

void CaptureLog(QtMsgType, const QMessageLogContext&, const QString& AText)
{
    CapturedLog.append(AText);
}

} // namespace

class TestReliability : public QObject
{
    Q_OBJECT

private slots:
    // Installs a message handler that collects every user message into FMessages, so each test can
    // count them instead of showing boxes.
    void init();
    void cleanup();
    void secondInstanceLockIsRefused();
    void secondStartOfTheProgramEnds();
    // Each _data slot fills the rows for the slot of the same name, which QTest runs once per row.
    void brokenDatabaseFiles_data();
    void brokenDatabaseFiles();
    void normalUserAfterRoot();
    void filesTheUserMayNotUse_data();
    void filesTheUserMayNotUse();
    void hostileTextsNeverReachSqlAsText_data();
    void hostileTextsNeverReachSqlAsText();
    void hostileTextsInTheEditor();
    void passwordIsNeverShownOrLogged_data();
    void passwordIsNeverShownOrLogged();
    void everyViewWithoutLotteryLanguageOrDatabase_data();
    void everyViewWithoutLotteryLanguageOrDatabase();
    void lockFolders_data();
    void lockFolders();
    void startUpMessagesInTheUsersLanguage_data();
    void startUpMessagesInTheUsersLanguage();
    void messageBoxesAreTitled();
    void engineSettingsOfItsOwn();

private:
    // Filled by the handler set in init and cleared there, so counts start at zero for each test
    // function.
    QStringList FMessages;
};

void TestReliability::init()
{
    FMessages.clear();
    TMessages::SetHandler([this](const QString& m) { FMessages.append(m); });
}

void TestReliability::cleanup()
{
    // Pending pool tasks and posted events are drained before DM is deleted, so none of them runs
    // after the data module is gone.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    delete DM;
    DM = nullptr;
    TMessages::SetHandler({});
}

void TestReliability::secondInstanceLockIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("DRAWSCOPE.FDB");
    // Held in a unique_ptr so the lock can be released mid-test by reset, after which the second
    // holder must succeed.
    auto first = std::make_unique<TInstanceLock>(path);
    QVERIFY(first->TryLock());
    TInstanceLock second(path);
    QVERIFY(!second.TryLock());
    TInstanceLock other(dir.filePath("OTHER.FDB"));
    QVERIFY(other.TryLock()); // another database is free
    first.reset();
    QVERIFY(second.TryLock());
}

void TestReliability::secondStartOfTheProgramEnds()
{
    TTestDatabase db;
    TDatabase::Close(db.ConnectionName());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DRAWSCOPE_DATA_DIR", db.Folder());
    env.insert("QT_QPA_PLATFORM", "offscreen");

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(DRAWSCOPE_PROGRAM));
    QVERIFY(first.waitForStarted());
    // A fixed wait gives the first process time to take its lock before the second is started.
    QTest::qWait(2500); // up and holding the database

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(DRAWSCOPE_PROGRAM));
    QVERIFY(second.waitForStarted());
    // It says so before it would open anything; offscreen, its message box then waits for an
    // OK that never comes.
    QByteArray said;
    // readAllStandardError returns only new bytes, so output is accumulated across polls until the
    // phrase appears or 10 seconds pass.
    QVERIFY(QTest::qWaitFor(
        [&] {
            said += second.readAllStandardError();
            return said.contains("already running");
        },
        10000));
    // The refusal must come as the instance message alone, not as a database error.
    QVERIFY2(!said.contains("Error"), said.constData());
    second.kill();
    second.waitForFinished();
    QCOMPARE(first.state(), QProcess::Running); // the first keeps working
    first.kill();
    first.waitForFinished();
    // The database is whole after all that.
    TDatabase::Open(db.ConnectionName(), db.Path(), QString());
    TQuery q(db.ConnectionName());
    q.SetSQL("SELECT COUNT(*) AS n FROM lotteries");
    q.Open();
    // After both processes were killed, the file still opens and holds the same number of
    // lotteries as the fixture.
    QCOMPARE(q.Rows().at(0).Int("n"), 9);
}

void TestReliability::brokenDatabaseFiles_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    // Only a missing file has its own wording; the other faults are checked just for the "Error: "
    // prefix, which the second column repeats.
    QTest::newRow("missing") << "missing"
                             << "does not exist";
    QTest::newRow("truncated") << "truncated"
                               << "Error: ";
    QTest::newRow("garbage") << "garbage"
                             << "Error: ";
    QTest::newRow("empty") << "empty"
                           << "Error: ";
}

void TestReliability::brokenDatabaseFiles()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath("DRAWSCOPE.FDB");
    // For "empty" the file is opened for writing and closed with nothing written, leaving zero
    // bytes.
    if (fault != QLatin1String("missing")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (fault == QLatin1String("truncated")) {
            QFile source(TTestDatabase::TemplatePath());
            QVERIFY(source.open(QIODevice::ReadOnly));
            // Keeps the first third of a valid template, so the header is real but the rest is cut
            // off.
            f.write(source.read(source.size() / 3));
        } else if (fault == QLatin1String("garbage")) {
            // A fixed, repeatable byte pattern instead of random data, so every run sees the same
            // file.
            QByteArray noise(64 * 1024, '\0');
            for (int i = 0; i < noise.size(); ++i)
                noise[i] = char((i * 7919) % 251);
            f.write(noise);
        }
    }
    // Taken before the data module touches the path; compared at the end to prove nothing was
    // written.
    const QByteArray before = FileHash(path);

    // The constructor must report the broken file exactly once through the given callback.
    DM = new TDM(dir.path(), [this](const QString& m) { FMessages.append(m); });
    QCOMPARE(FMessages.size(), 1);
    QVERIFY2(FMessages.first().startsWith("Error: ") && FMessages.first().contains(message),
             qPrintable(FMessages.first()));
    // The view classes are given as static meta-objects and set before the window is constructed.
    TfmMain::DrawsViewClass = &TfrmDraws::staticMetaObject;
    TfmMain::FrequencyViewClass = &TfrmFrequency::staticMetaObject;
    TfmMain::GapsViewClass = &TfrmGaps::staticMetaObject;
    TfmMain::RythmViewClass = &TfrmRythm::staticMetaObject;
    TfmMain window;
    window.show();
    QCOMPARE(FMessages.size(), 1); // one message at start, no more
    QCOMPARE(window.cmbLanguages->count(), 0);
    // Each view button, clicked with no open database, must give one message and leave no frame
    // current.
    for (QPushButton* button :
         {window.btnDraws, window.btnFrequency, window.btnGaps, window.btnNumberRythm}) {
        FMessages.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(FMessages.size(), 1);
        QVERIFY2(FMessages.first().startsWith("The database is not open: "),
                 qPrintable(FMessages.first()));
        QVERIFY(!window.CurrentFrame());
    }
    window.cmbLanguagesChange(0); // nothing to choose, nothing happens
    QCOMPARE(FileHash(path), before);
    // The missing file must not have been created by any of the steps above.
    QCOMPARE(QFile::exists(path), fault != QLatin1String("missing"));
}

void TestReliability::normalUserAfterRoot()
{
    // Starting a process under another uid needs root; elsewhere the test is skipped.
    if (::geteuid() != 0)
        QSKIP("needs root to start a process as another user");
    // Root has used Firebird in this process already (the fixture); now a normal user opens a
    // database of its own with the importer.
    TTestDatabase db;
    TDatabase::Close(db.ConnectionName());
    QTemporaryDir dir;
    // Qt permission flags 0x7777 grant read, write and execute to owner, group and others, so the
    // other user can create files in the folder.
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
    const QString path = dir.filePath("DRAWSCOPE.FDB");
    QVERIFY(QFile::copy(db.Path(), path));
    // The copy is handed to uid and gid 65534, so the non-root process owns the database it opens.
    QVERIFY(::chown(path.toLocal8Bit().constData(), 65534, 65534) == 0);
    const QString csv = dir.filePath("draws.csv");
    {
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A single draw line; the importer must report "1 added" for it.
        f.write("2025-03-07,1,2,3,4,5,6,7\n");
    }
    // Read and write for owner, group and others, so the other user can read the CSV.
    QFile::setPermissions(csv, QFileDevice::Permissions(0x6666));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing these variables makes the child derive its own engine and lock locations instead of
    // inheriting root's.
    env.remove("FIREBIRD_LOCK");
    env.remove("FIREBIRD"); // root's engine settings are not the other user's
    env.remove("XDG_RUNTIME_DIR");
    // HOME points into the temporary folder, so nothing from root's home is used by the child.
    env.insert("HOME", dir.path());
    QProcess process;
    process.setProcessEnvironment(env);
    process.start("setpriv",
                  {"--reuid=65534", "--regid=65534", "--clear-groups",
                   QStringLiteral(DRAWSCOPE_IMPORTER), "--lottery", "1", "--database", path, csv});
    QVERIFY(process.waitForFinished(60000));
    const QString output =
        QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
    // When the other user cannot reach the importer binary the environment, not the program, is at
    // fault, so the test is skipped.
    if (output.contains("Permission denied") && output.contains(DRAWSCOPE_IMPORTER))
        QSKIP("the build folder is not readable by other users here");
    QVERIFY2(process.exitCode() == 0, qPrintable(output));
    QVERIFY2(output.contains("1 added"), qPrintable(output));
    // Its lock files are its own, apart from root's.
    const QString own = QDir::temp().filePath(QStringLiteral("drawscope-firebird-65534"));
    QVERIFY(QFileInfo(own).isDir());
    QCOMPARE(QFileInfo(own).ownerId(), 65534u);
    QVERIFY(TDatabase::LockFolder() != own);
}

void TestReliability::filesTheUserMayNotUse_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("a database file the user may not write") << "read-only file"
                                                            << "cannot be written";
    QTest::newRow("a data folder that cannot be read") << "closed folder"
                                                       << "cannot be read";
}

// The program itself, started as a normal user on files of root's: one clear message, and the
// files stay as they were.
void TestReliability::filesTheUserMayNotUse()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    if (::geteuid() != 0)
        QSKIP("needs root to start a process as another user");
    TTestDatabase db;
    TDatabase::Close(db.ConnectionName());
    QTemporaryDir dir;
    // Owner has full rights while group and others may read and enter but not write, so the other
    // user cannot change anything here.
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7755));
    const QString data = dir.filePath("data");
    QVERIFY(QDir().mkpath(data));
    const QString path = QDir(data).filePath("DRAWSCOPE.FDB");
    QVERIFY(QFile::copy(db.Path(), path));
    // Owner read and write, everyone else read only: the other user can open the file but not
    // write it.
    QFile::setPermissions(path, QFileDevice::Permissions(0x6444)); // root's, readable by all
    // 0x7000 leaves only the owner able to enter the data folder; otherwise 0x7755 keeps it
    // readable and leaves only the file unwritable.
    QFile::setPermissions(data, fault == QLatin1String("closed folder")
                                    ? QFileDevice::Permissions(0x7000)
                                    : QFileDevice::Permissions(0x7755));
    const QByteArray before = FileHash(path);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("FIREBIRD_LOCK");
    env.remove("FIREBIRD"); // root's engine settings are not the other user's
    env.remove("XDG_RUNTIME_DIR");
    env.insert("HOME", dir.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("DRAWSCOPE_DATA_DIR", data);
    QProcess program;
    program.setProcessEnvironment(env);
    program.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups",
                              QStringLiteral(DRAWSCOPE_PROGRAM)});
    QVERIFY(program.waitForStarted());
    QByteArray said;
    // told stays false if no error appears and the process is still running after 15 seconds.
    const bool told = QTest::qWaitFor(
        [&] {
            said += program.readAllStandardError();
            return said.contains("Error: ") || program.state() == QProcess::NotRunning;
        },
        15000);
    program.kill(); // offscreen, the message box waits for an OK that never comes
    program.waitForFinished();
    if (said.contains("Permission denied") && said.contains("setpriv"))
        QSKIP("the build folder is not readable by other users here");
    QVERIFY2(told && said.contains("Error: ") && said.contains(message.toUtf8()), said.constData());
    // Exactly one error must be written, not one per failed attempt.
    QCOMPARE(said.count("Error: "), 1);
    QFile::setPermissions(data, QFileDevice::Permissions(0x7755));
    QCOMPARE(FileHash(path), before);
}

// Texts with SQL syntax, a 990-character run of digits, Cyrillic, an embedded NUL and a
// named-parameter lookalike.
void TestReliability::hostileTextsNeverReachSqlAsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("quotes") << "1,2'); DELETE FROM draws; --";
    QTest::newRow("a statement separator") << "1; DROP TABLE draws";
    QTest::newRow("comment markers") << "1 /* 2 */, 3 -- 4";
    QTest::newRow("a very long text") << QString(990, QLatin1Char('9'));
    QTest::newRow("Cyrillic") << "один,два";
    QTest::newRow("a NUL character") << QString("1,2") + QChar(0) + "3";
    QTest::newRow("a placeholder") << ":lottery_id";
}

void TestReliability::hostileTextsNeverReachSqlAsText()
{
    QFETCH(QString, text);
    TTestDatabase db;
    // An empty handler argument: errors in this test are expected as exceptions, not messages.
    DM = new TDM(db.Folder(), {});
    DM->SetPeriod(QDate(2025, 1, 1), QDate(2025, 12, 31));
    // One valid draw first, so the count of 1 afterwards shows the refused calls added nothing.
    DM->AddDraw(1, QDate(2025, 1, 1), "1,2,3,4,5,6", "7");
    // Through the procedures: refused as a number list, nothing else happens.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, DM->AddDraw(1, QDate(2025, 2, 1), text, "1"));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, DM->AddDraw(1, QDate(2025, 2, 1), "1", text));
    QCOMPARE(DM->GetDraws(1).size(), 1);
    // Stored around the procedures (an old or damaged file), it is read back as it is and
    // shown without failing.
    TQuery q(db.ConnectionName());
    // Inserted with bound parameters, bypassing the add_draw procedure, so the text lands in the
    // table exactly as given.
    q.SetSQL("INSERT INTO draws (lottery_id, draw_date, main_numbers, extra_numbers) "
             "VALUES (1, DATE '2025-03-01', :main, :extra)");
    q.SetParam("main", text);
    q.SetParam("extra", "7");
    // Only a text containing NUL may fail here; returning ends that row, since nothing was stored
    // to read back.
    try {
        q.Execute();
    } catch (const EDatabaseError& e) {
        QVERIFY2(text.contains(QChar(0)), qPrintable(e.Message())); // only NUL may be refused
        return;
    }
    const QList<TDraw> draws = DM->GetDraws(1);
    QCOMPARE(draws.size(), 2);
    // The later March row comes first, and its text must come back unchanged.
    QCOMPARE(draws.at(0).MainNumbers(), text);
    TfrmDraws view(nullptr);
    view.resize(600, 300);
    view.SetData(kLotto);
    // Rendering the view must succeed even with a row whose numbers cannot be parsed.
    QVERIFY(!view.grab().isNull());
    // The unparseable row shows "?" in column 1, while the valid row shows its first number.
    QCOMPARE(view.Model()->index(0, 1).data().toString(), QStringLiteral("?"));
    QCOMPARE(view.Model()->index(1, 1).data().toString(), QStringLiteral("1"));
}

void TestReliability::hostileTextsInTheEditor()
{
    TTestDatabase db;
    DM = new TDM(db.Folder(), {});
    // Opened with std::nullopt as its third argument, and saved through btnOKClick below.
    TfmDrawEdit dialog(nullptr, kLotto, std::nullopt);
    const QStringList hostile{
        "1'--", "1;", "/*1*/", "один", QString("1") + QChar(0), QString(5000, '7')};
    for (const QString& text : hostile) {
        FMessages.clear();
        // All fields are set to a valid "1" first, so the only bad value is the third main field,
        // and the message must name "N 3".
        for (QLineEdit* edit : dialog.MainEdits + dialog.ExtraEdits)
            edit->setText("1");
        dialog.MainEdits[2]->setText(text);
        dialog.btnOKClick();
        QCOMPARE(FMessages.size(), 1);
        QVERIFY2(FMessages.at(0).startsWith("Values are not valid!\nMain numbers, N 3: "),
                 qPrintable(FMessages.at(0)));
    }
    // The period is widened to cover any date, so an empty result proves no hostile text was
    // saved.
    DM->SetPeriod(QDate(1900, 1, 1), QDate(2999, 1, 1));
    QVERIFY(DM->GetDraws(1).isEmpty());
}

void TestReliability::passwordIsNeverShownOrLogged_data()
{
    QTest::addColumn<QString>("fault");
    // An empty fault copies a good database; "missing" writes no file; "garbage" writes 20000
    // bytes of one letter.
    QTest::newRow("a good database") << "";
    QTest::newRow("a missing database") << "missing";
    QTest::newRow("a garbage database") << "garbage";
}

void TestReliability::passwordIsNeverShownOrLogged()
{
    QFETCH(QString, fault);
    const QString secret = QStringLiteral("Zq7-secret-pw");
    TTestDatabase db;
    TDatabase::Close(db.ConnectionName());
    QTemporaryDir dir;
    const QString path = dir.filePath("DRAWSCOPE.FDB");
    if (fault.isEmpty())
        QVERIFY(QFile::copy(db.Path(), path));
    else if (fault == QLatin1String("garbage")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(20000, 'g'));
    }
    {
        QFile settings(dir.filePath("drawscope.conf"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        // The password is placed in the settings file in the data folder, where the data module is
        // constructed.
        settings.write(("[database]\npassword=" + secret + "\n").toUtf8());
    }
    CapturedLog.clear();
    // Qt log output is captured for the constructor and the first query; the previous handler is
    // restored right after.
    const QtMessageHandler previous = qInstallMessageHandler(CaptureLog);
    DM = new TDM(dir.path(), [this](const QString& m) { FMessages.append(m); });
    try {
        // On a missing or garbage file this may throw; the message is collected so it is checked
        // for the password too.
        DM->GetLotteries();
    } catch (const EDrawscopeError& e) {
        FMessages.append(e.Message());
    }
    qInstallMessageHandler(previous);
    for (const QString& text : FMessages + CapturedLog)
        QVERIFY2(!text.contains(secret), qPrintable(text));
    // Nor does the open connection keep it.
    QVERIFY(!QSqlDatabase::database(DM->ConnectionName(), false).password().contains(secret));
    // Only the good database ends up connected; the password check above holds either way.
    QCOMPARE(DM->IsConnected(), fault.isEmpty());
}

void TestReliability::everyViewWithoutLotteryLanguageOrDatabase_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("absent");
    // Four views times three absences give 12 rows; v indexes the classes array below, which keeps
    // the same order.
    const char* views[] = {"draws", "frequency", "gaps", "rhythm"};
    for (int v = 0; v < 4; ++v)
        for (const char* absent : {"lottery", "language", "database"})
            QTest::addRow("%s view without %s", views[v], absent)
                << v << QString::fromLatin1(absent);
}

void TestReliability::everyViewWithoutLotteryLanguageOrDatabase()
{
    QFETCH(int, view);
    QFETCH(QString, absent);
    TTestDatabase db;
    // Two draws inside the March 2025 period set below, so the views have data when the database
    // is present.
    db.Exec("EXECUTE PROCEDURE add_draw(1, DATE '2025-03-05', '1,2,3,4,5,6', '7')");
    db.Exec("EXECUTE PROCEDURE add_draw(1, DATE '2025-03-12', '1,8,9,10,11,12', '7')");
    // With no row marked as default, the data module has no current language.
    if (absent == QLatin1String("language"))
        db.Exec("UPDATE languages SET is_default = FALSE");
    QTemporaryDir empty;
    // An empty folder holds no database file, so the data module starts unconnected.
    DM = new TDM(absent == QLatin1String("database") ? empty.path() : db.Folder(), {});
    DM->SetPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
    const QMetaObject* classes[] = {&TfrmDraws::staticMetaObject, &TfrmFrequency::staticMetaObject,
                                    &TfrmGaps::staticMetaObject, &TfrmRythm::staticMetaObject};
    QWidget host;
    host.resize(781, 561);
    // newInstance returns null unless the class has an invokable constructor taking QWidget*;
    // created is declared after host, so it is destroyed first and leaves host's child list before
    // host goes.
    std::unique_ptr<QObject> created(classes[view]->newInstance(Q_ARG(QWidget*, &host)));
    auto* widget = qobject_cast<QWidget*>(created.get());
    QVERIFY(widget);
    const TOptionalLottery lottery =
        absent == QLatin1String("lottery") ? TOptionalLottery() : TOptionalLottery(kLotto);
    QString failure;
    try {
        // invokeMethod on the same thread calls SetData directly, so an exception it throws is
        // caught here.
        QMetaObject::invokeMethod(widget, "SetData", Q_ARG(TOptionalLottery, lottery));
    } catch (const EDrawscopeError& e) {
        failure = e.Message();
    }
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(50); // a load posted to the event loop runs now; its failure is reported
    // Thrown and reported failures are joined, so both paths count for the checks below.
    failure += FMessages.join(QLatin1Char(' '));
    QVERIFY(!widget->grab().isNull());
    // Without a database a failure naming it must appear; in every other case nothing may fail.
    if (absent == QLatin1String("database"))
        QVERIFY2(failure.contains("database") || failure.contains("not open"), qPrintable(failure));
    else
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // Without a language the period label falls back to the text "Period".
    if (absent == QLatin1String("language")) {
        QVERIFY(!DM->CurrentLanguage().has_value());
        QVERIFY(widget->findChild<QLabel*>("lblPeriod"));
        QCOMPARE(widget->findChild<QLabel*>("lblPeriod")->text(), QStringLiteral("Period"));
    }
}

void TestReliability::lockFolders_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    // An empty message marks the success row: the wait then ends only when the program has the
    // database file open.
    QTest::newRow("a folder not made yet") << "missing"
                                           << "";
    QTest::newRow("a folder that cannot be made") << "impossible"
                                                  << "does not exist and cannot be created";
    QTest::newRow("a folder the user may not write") << "read-only"
                                                     << "cannot be written";
}

// FIREBIRD_LOCK as a user may set it: a folder not made yet is made as the default one is; one
// that cannot be used is named with the reason, never taken for a running Drawscope.
void TestReliability::lockFolders()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    TTestDatabase db;
    TDatabase::Close(db.ConnectionName());
    QTemporaryDir dir;
    QString locks = dir.filePath("a/b/locks");
    QStringList command{QStringLiteral(DRAWSCOPE_PROGRAM)};
    // A path below a regular file cannot be made as a folder.
    if (fault == QLatin1String("impossible")) {
        QFile file(dir.filePath("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        locks = dir.filePath("file/locks");
    } else if (fault == QLatin1String("read-only")) {
        locks = dir.filePath("locks");
        QVERIFY(QDir().mkpath(locks));
        // Read and execute for all, no write; the parent is made writable, so only the lock folder
        // itself is refused.
        QFile::setPermissions(locks, QFileDevice::Permissions(0x5555));
        QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7755));
        // Root ignores the missing write bit, so the program is started under another uid for this
        // row.
        if (::geteuid() == 0) // root writes everywhere: start it as a normal user
            command = QStringList{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"} +
                      command;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FIREBIRD_LOCK", locks);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("DRAWSCOPE_DATA_DIR", db.Folder());
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(command.first(), command.mid(1));
    QVERIFY(program.waitForStarted());
    QByteArray said;
    // /proc fd links point at resolved paths, so the database path is made canonical to compare
    // with them.
    const QString fdb = QFileInfo(db.Path()).canonicalFilePath();
    const bool reached = QTest::qWaitFor(
        [&] {
            said += program.readAllStandardError();
            if (!message.isEmpty())
                return said.contains(message.toUtf8()) || said.contains("already running") ||
                       program.state() == QProcess::NotRunning;
            // Each entry under /proc/<pid>/fd is a symbolic link to a file the process has open.
            const QDir fds(QStringLiteral("/proc/%1/fd").arg(program.processId()));
            for (const QString& fd : fds.entryList(QDir::System | QDir::Files))
                if (QFileInfo(fds.filePath(fd)).symLinkTarget() == fdb)
                    return true;
            return false;
        },
        20000);
    ::kill(pid_t(program.processId()), SIGTERM); // ends it as closing its window does
    QVERIFY(program.waitForFinished(20000));
    said += program.readAllStandardError();
    if (said.contains("Permission denied") && said.contains("setpriv"))
        QSKIP("the build folder is not readable by other users here");
    // An instance message would mean the lock folder problem was mistaken for another running
    // copy.
    QVERIFY2(reached, said.constData());
    QVERIFY2(!said.contains("already running"), said.constData());
    if (message.isEmpty()) {
        QCOMPARE(program.exitCode(), 0);
        // The folder made by the program must have no group or other permission bits set.
        QCOMPARE(QFileInfo(locks).permissions() & 0x0077, QFileDevice::Permissions());
        QVERIFY(QFileInfo(locks).isDir());
    } else {
        // A refusal must name both the reason and the folder that caused it.
        QVERIFY2(said.contains(message.toUtf8()) && said.contains(locks.toUtf8()),
                 said.constData());
    }
}

void TestReliability::startUpMessagesInTheUsersLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("message");
    QTest::newRow("English") << "en_GB"
                             << "Error: The database file ";
    QTest::newRow("German") << "de_DE"
                            << "Fehler: Die Datenbankdatei ";
    QTest::newRow("Russian") << "ru_RU"
                             << "Ошибка: Файл базы данных ";
    // French has no translation, so the English message is expected.
    QTest::newRow("French, which the program has not") << "fr_FR"
                                                       << "Error: The database file ";
}

// Before a database is open no language is stored: the user's own is used where the program
// has it.
void TestReliability::startUpMessagesInTheUsersLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, message);
    QTemporaryDir empty;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL and LC_MESSAGES override LANG, so they are removed to let LANG and LANGUAGE decide.
    env.remove("LC_ALL");
    env.remove("LC_MESSAGES");
    env.insert("LANG", locale + ".UTF-8");
    env.insert("LANGUAGE", locale.left(2));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // An empty data folder makes the missing database message appear at start.
    env.insert("DRAWSCOPE_DATA_DIR", empty.path());
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(DRAWSCOPE_PROGRAM));
    QVERIFY(program.waitForStarted());
    QString said;
    const bool told = QTest::qWaitFor(
        [&] {
            said += QString::fromUtf8(program.readAllStandardError());
            return said.contains(message) || program.state() == QProcess::NotRunning;
        },
        20000);
    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(20000));
    QVERIFY2(told && said.contains(message), qPrintable(said));
}

void TestReliability::messageBoxesAreTitled()
{
    // With no handler set, Show uses a real message box, which this test inspects.
    TMessages::SetHandler({});
    QString title;
    // Queued before Show; it fires once events run while the box is up, reads the title and
    // accepts the box.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        box->accept();
    });
    TMessages::Show(nullptr, "A message");
    QCOMPARE(title, QStringLiteral("Drawscope"));
}

// The engine reads the system's settings with garbage collection done by the connections: the
// engine's own thread for it now and then hangs the process at exit. It keeps the system's
// character sets.
void TestReliability::engineSettingsOfItsOwn()
{
    // Sets FIREBIRD; the settings folder must sit directly inside the lock folder.
    TDatabase::PrepareEnvironment(); // as every process does before its first connection
    const QString folder = qEnvironmentVariable("FIREBIRD");
    QCOMPARE(QFileInfo(folder).dir().absolutePath(),
             QFileInfo(TDatabase::LockFolder()).absoluteFilePath());
    QFile own(QDir(folder).filePath(QStringLiteral("firebird.conf")));
    QVERIFY(own.open(QIODevice::ReadOnly));
    const QByteArray settings = own.readAll();
    // The system settings come first unchanged, when that file exists, and the garbage collection
    // line is appended last.
    QVERIFY(settings.endsWith("GCPolicy = cooperative\n"));
    QFile system(QStringLiteral("/etc/firebird/3.0/firebird.conf"));
    if (system.open(QIODevice::ReadOnly))
        QVERIFY(settings.startsWith(system.readAll()));
    // The character sets beyond UTF-8 come from a module that the engine looks for beside its
    // settings.
    TTestDatabase db;
    {
        QSqlQuery cast(QSqlDatabase::database(db.ConnectionName()));
        // A cast to WIN1252 works only if the engine finds its character-set module from these
        // settings.
        QVERIFY2(cast.exec(QStringLiteral("SELECT CAST('a' AS VARCHAR(5) CHARACTER SET WIN1252) "
                                          "FROM rdb$database")) &&
                     cast.next(),
                 qPrintable(cast.lastError().text()));
        QCOMPARE(cast.value(0).toString(), QStringLiteral("a"));
    }
    // The tools it starts read the same settings, and work with them.
    TDatabase::Close(db.ConnectionName());
    QProcess gfix;
    // gfix -v -full validates the whole file; it must exit with 0 and print nothing.
    gfix.start(TDatabaseRecovery::ToolPath(QStringLiteral("gfix")),
               {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"),
                TDatabase::UserName(), db.Path()});
    QVERIFY(gfix.waitForFinished(60000));
    QCOMPARE(gfix.exitCode(), 0);
    QCOMPARE(gfix.readAll(), QByteArray());
}

// A hand-written main instead of QTEST_MAIN, so the tests run under TErrorReportingApplication.
int main(int argc, char* argv[])
{
    TErrorReportingApplication app(argc, argv);
    TestReliability test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reliability.moc"
