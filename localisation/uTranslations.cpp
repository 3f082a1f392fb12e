/*
 * Holds the program's interface texts in English, German and Russian and finds them by language
 * code and key. Init turns the kTexts table into one key-to-text hash per language, kept in the
 * static FDict. GetText reads from it and falls back to the key itself when the language or the
 * key is absent, so a missing text shows as its key rather than as nothing. Message builds the
 * table on first use, so its callers need not call Init first. SystemLanguage picks one of the
 * three codes from the user's locale. Clear drops the table, and IsInitialised, Languages and
 * KeyCount report on its state.
 */
#include "uTranslations.h"

#include <QLocale>

namespace {

// One row of the table: a key and its text in each of the three languages. All four are UTF-16
// string literals with static storage that Init copies into QStrings, so the table owns nothing
// and needs no cleanup.
struct TEntry
{
    // The lookup name. It must be unique across the table, since each language's hash holds one
    // text per key.
    const char16_t* Key;
    // Read for language index 0, the code "en".
    const char16_t* En;
    // Read for language index 1, the code "de".
    const char16_t* De;
    // Read for language index 2, the code "ru".
    const char16_t* Ru;
};

// Every key in the order Init adds it, with its English, German and Russian text.
// The Russian "ОК" is written in Cyrillic letters.
const TEntry kTexts[] = {
    {u"ANALYTICS", u"Analytics", u"Analyse", u"Аналитика"},
    {u"AVG_INTERVAL", u"Interval", u"Intervall", u"Интервал"},
    {u"BONUS", u"Bonus", u"Superzahl", u"Дополнительные"},
    {u"CHART", u"Chart", u"Diagramm", u"График"},
    {u"CNT", u"Occurrences", u"Anzahl", u"Количество"},
    {u"DATE", u"Date", u"Datum", u"Дата"},
    {u"DRAWS", u"Draws", u"Ziehungen", u"Розыгрыши"},
    {u"DRAW_ADD", u"Add draw data", u"Hinzufügen von Ziehungsdaten",
     u"Добавление данных розыгрыша"},
    {u"DRAWS_COUNT", u"Draws count", u"Anzahl der Ziehungen", u"Количество розыгрышей"},
    {u"DRAW_EDIT", u"Edit draw data", u"Bearbeiten von Ziehungsdaten",
     u"Редактирование данных розыгрыша"},
    {u"DRAW_GAPS", u"Misses in the draws", u"Aussetzer bei den Ziehungen",
     u"Пропуски в розыгрышах"},
    {u"DRAW_RESULTS", u"Draw results", u"Ziehungsergebnisse", u"Результаты розыгрышей"},
    {u"EXTRA", u"Extra", u"Extra", u"Дополнительные"},
    {u"EXTRA_NUMBERS", u"Extra numbers", u"Zusatzzahlen", u"Дополнительные номера"},
    {u"FREQUENCY", u"Frequency", u"Häufigkeit", u"Частота"},
    {u"FREQUENCY_ANALYSIS", u"Frequency analysis", u"Häufigkeitsanalyse", u"Частотный анализ"},
    {u"INTERVAL", u"Interval", u"Intervall", u"Интервал"},
    {u"INTERVAL_ANALYSIS", u"Interval Analysis", u"Intervallanalyse", u"Интервальный анализ"},
    {u"GAP", u"Gap", u"Aussetzer", u"Пропусков"},
    {u"GAPS", u"Gaps", u"Aussetzer", u"Пропуски"},
    {u"HEATMAP", u"Heatmap", u"Heatmap", u"Тепловая карта"},
    {u"LANG", u"Language", u"Sprache", u"Язык"},
    {u"MAIN_NUMBERS", u"Main numbers", u"Hauptzahlen", u"Основные номера"},
    {u"NUMBER", u"Number", u"Nummer", u"Номер"},
    {u"NUMBER_RYTHM", u"Number Rythm", u"Zahlenrhythmus", u"Ритм выпадения"},
    {u"PAIRS", u"Pairs", u"Paare", u"Пары"},
    {u"PERIOD", u"Period", u"Zeitraum", u"Период"},
    {u"SINGLES", u"Singles", u"Einzelzahlen", u"Одиночные"},
    {u"TABLE", u"Table", u"Tabelle", u"Таблица"},
    {u"TRIPLETS", u"Triplets", u"Dreier", u"Тройки"},
    {u"UNIFORMITY", u"Uniformity", u"Regelmäßigkeit", u"Равномерность"},
    {u"BTN_ADD", u"Add", u"Hinzufügen", u"Добавить"},
    {u"BTN_EDIT", u"Edit", u"Bearbeiten", u"Редактировать"},
    {u"BTN_OK", u"OK", u"OK", u"ОК"},
    {u"BTN_CANCEL", u"Cancel", u"Abbrechen", u"Отмена"},
    {u"NUMBER_RYTHM_CNT_DETAILS", u"Occurrences", u"Anzahl der Ziehungen", u"Количество выпадений"},
    {u"NUMBER_RYTHM_CNT_HINT",
     u"How many times this lottery number appeared during the chosen date range",
     u"Wie oft diese Zahl im gewählten Zeitraum gezogen wurde",
     u"Сколько раз число выпало за выбранный период"},
    {u"NUMBER_RYTHM_AVG_INTERVAL_DETAILS", u"Average Interval", u"Durchschnittliches Intervall",
     u"Средний интервал"},
    {u"NUMBER_RYTHM_AVG_INTERVAL_HINT",
     u"Average gap (in draws) between appearances of this number",
     u"Durchschnittlicher Abstand (in Ziehungen) zwischen den Auftritten dieser Zahl",
     u"Средний промежуток (в тиражах) между появлениями числа"},
    {u"NUMBER_RYTHM_UNIFORMITY_DETAILS", u"Uniformity", u"Regelmäßigkeit", u"Равномерность"},
    {u"NUMBER_RYTHM_UNIFORMITY_HINT",
     u"Consistency of rhythm: closer to 1 means more regular appearance",
     u"Maß für die Gleichmäßigkeit: je näher an 1, desto regelmäßiger",
     u"Показатель регулярности: чем ближе к 1, тем стабильнее ритм"},
    // The main window refusing a period that ends before it begins.
    {u"PERIOD_END_BEFORE_START",
     u"The period cannot end before it begins. The previous period is kept.",
     u"Das Ende des Zeitraums darf nicht vor seinem Anfang liegen. Der bisherige Zeitraum bleibt "
     u"bestehen.",
     u"Конец периода не может быть раньше его начала. Сохранён прежний период."},
    // The draw editor: why it refuses what was typed, and a stored draw it cannot read.
    {u"VALUES_NOT_VALID", u"Values are not valid!", u"Die Eingaben sind ungültig!",
     u"Недопустимые значения!"},
    {u"DRAW_BOX_EMPTY", u"the box is empty.", u"Das Feld ist leer.", u"поле не заполнено."},
    {u"DRAW_BOX_TOO_LONG", u"the entry is too long (%1 characters).",
     u"Die Eingabe ist zu lang (%1 Zeichen).", u"слишком длинная запись (символов: %1)."},
    {u"DRAW_BOX_NOT_WHOLE", u"\"%1\" is not a whole number.", u"„%1“ ist keine ganze Zahl.",
     u"«%1» не является целым числом."},
    {u"DRAW_BOX_OUTSIDE", u"%1 lies outside the range %2 to %3.",
     u"%1 liegt außerhalb des Bereichs von %2 bis %3.", u"число %1 вне диапазона от %2 до %3."},
    {u"DRAW_BOX_TWICE", u"%1 is entered twice (also in N %2).",
     u"%1 ist doppelt eingetragen (auch in N %2).", u"число %1 введено дважды (также в N %2)."},
    {u"DRAW_NUMBERS_TOO_LONG",
     u"the numbers together are too long to be stored (%1 characters, at most %2).",
     u"Die Zahlen sind zusammen zu lang zum Speichern (%1 Zeichen, höchstens %2).",
     u"номера вместе слишком длинные для сохранения (символов: %1, допустимо не более %2)."},
    {u"DRAW_DATE_OUTSIDE", u"The date must lie between %1 and %2.",
     u"Das Datum muss zwischen dem %1 und dem %2 liegen.",
     u"Дата должна быть не раньше %1 и не позже %2."},
    {u"DRAW_STORED_MAIN_UNREADABLE", u"The stored main numbers \"%1\" are not a list of numbers.",
     u"Die gespeicherten Hauptzahlen „%1“ sind keine Zahlenliste.",
     u"Сохранённые основные номера «%1» не являются списком чисел."},
    {u"DRAW_STORED_EXTRA_UNREADABLE", u"The stored extra numbers \"%1\" are not a list of numbers.",
     u"Die gespeicherten Zusatzzahlen „%1“ sind keine Zahlenliste.",
     u"Сохранённые дополнительные номера «%1» не являются списком чисел."},
    {u"DRAW_ENTER_AGAIN", u"Enter the numbers again.", u"Bitte geben Sie die Zahlen neu ein.",
     u"Введите номера заново."},
    // The wait window and the draws grid's note on a draw whose numbers cannot be read.
    {u"DOWNLOADING", u"Downloading...", u"Wird geladen...", u"Загрузка..."},
    {u"DRAW_NUMBERS_UNREADABLE", u"The stored numbers of this draw are not a list of numbers.",
     u"Die gespeicherten Zahlen dieser Ziehung sind keine gültige Zahlenliste.",
     u"Сохранённые номера этого розыгрыша не являются списком чисел."},
    // Start-up and database messages, shown before a language is read from the database.
    {u"ERROR_PREFIX", u"Error: ", u"Fehler: ", u"Ошибка: "},
    {u"DB_NOT_OPEN", u"The database is not open.", u"Die Datenbank ist nicht geöffnet.",
     u"База данных не открыта."},
    {u"DB_NOT_OPEN_BECAUSE", u"The database is not open: %1",
     u"Die Datenbank ist nicht geöffnet: %1", u"База данных не открыта: %1"},
    {u"DB_DRIVER_MISSING", u"The Firebird driver of Qt (QIBASE) is not installed.",
     u"Der Firebird-Treiber von Qt (QIBASE) ist nicht installiert.",
     u"Драйвер Firebird для Qt (QIBASE) не установлен."},
    {u"DB_FOLDER_UNREADABLE", u"The folder %1 cannot be read.",
     u"Der Ordner %1 kann nicht gelesen werden.", u"Папку %1 невозможно прочитать."},
    {u"DB_FILE_MISSING", u"The database file %1 does not exist.",
     u"Die Datenbankdatei %1 existiert nicht.", u"Файл базы данных %1 не существует."},
    {u"DB_FILE_UNREADABLE", u"The database file %1 cannot be read.",
     u"Die Datenbankdatei %1 kann nicht gelesen werden.",
     u"Файл базы данных %1 невозможно прочитать."},
    {u"DB_FILE_READONLY",
     u"The database file %1 cannot be written; Drawscope needs to write to it.",
     u"In die Datenbankdatei %1 kann nicht geschrieben werden; Drawscope muss darin schreiben "
     u"können.",
     u"Файл базы данных %1 недоступен для записи, а Drawscope должен записывать в него."},
    {u"DB_IN_USE",
     u"The database %1 is in use by another program; Drawscope may be running already.",
     u"Die Datenbank %1 wird von einem anderen Programm verwendet; vielleicht läuft Drawscope "
     u"bereits.",
     u"База данных %1 используется другой программой; возможно, Drawscope уже запущен."},
    {u"ALREADY_RUNNING",
     u"Drawscope is already running with this database. Switch to its window; this one closes.",
     u"Drawscope läuft bereits mit dieser Datenbank. Wechseln Sie zu seinem Fenster; dieses hier "
     u"wird geschlossen.",
     u"Drawscope уже работает с этой базой данных. Перейдите в его окно, а это закроется."},
    {u"LOCK_FOLDER_MISSING",
     u"The folder for Firebird's lock files, %1, does not exist and cannot be created. Create it, "
     u"or set FIREBIRD_LOCK to a folder of your own.",
     u"Der Ordner für die Sperrdateien von Firebird, %1, existiert nicht und kann nicht angelegt "
     u"werden. Legen Sie ihn an oder setzen Sie FIREBIRD_LOCK auf einen eigenen Ordner.",
     u"Папка для файлов блокировки Firebird (%1) не существует, и создать её не удаётся. Создайте "
     u"её или укажите в FIREBIRD_LOCK собственную папку."},
    {u"LOCK_FOLDER_READONLY",
     u"The folder for Firebird's lock files, %1, cannot be written. Allow yourself to write to it, "
     u"or set FIREBIRD_LOCK to a folder of your own.",
     u"In den Ordner für die Sperrdateien von Firebird, %1, kann nicht geschrieben werden. "
     u"Verschaffen Sie sich Schreibrechte darauf oder setzen Sie FIREBIRD_LOCK auf einen eigenen "
     u"Ordner.",
     u"Папка для файлов блокировки Firebird (%1) недоступна для записи. Получите право записи в "
     u"неё или укажите в FIREBIRD_LOCK собственную папку."},
    // Checking and repairing a database that a run left open.
    {u"DB_CHECKING", u"Drawscope did not close properly last time. Checking the database\u2026",
     u"Drawscope wurde beim letzten Mal nicht ordnungsgemäß beendet. Die Datenbank wird "
     u"geprüft\u2026",
     u"Прошлый сеанс Drawscope завершился некорректно. Проверка базы данных\u2026"},
    {u"DB_DAMAGED",
     u"The database %1 is damaged. Drawscope has not changed it and has kept a copy of it at "
     u"%2.\n\nRepair it now? Drawscope then builds a new database from everything that can "
     u"still be read. Without a repair, Drawscope closes.",
     u"Die Datenbank %1 ist beschädigt. Drawscope hat sie nicht verändert und eine Kopie unter "
     u"%2 abgelegt.\n\nJetzt reparieren? Drawscope baut dann aus allem, was sich noch lesen "
     u"lässt, eine neue Datenbank auf. Ohne Reparatur wird Drawscope beendet.",
     u"База данных %1 повреждена. Drawscope не вносил в неё изменений и сохранил её копию: "
     u"%2.\n\nВосстановить базу сейчас? Drawscope создаст новую базу из всего, что ещё удаётся "
     u"прочитать. Без восстановления Drawscope закроется."},
    {u"DB_DAMAGED_NO_COPY",
     u"The database %1 is damaged, and no copy of it could be kept: %2\nDrawscope closes "
     u"without changing it.",
     u"Die Datenbank %1 ist beschädigt, und es konnte keine Kopie angelegt werden: %2\n"
     u"Drawscope wird beendet, ohne sie zu verändern.",
     u"База данных %1 повреждена, а сохранить её копию не удалось: %2\nDrawscope закроется, "
     u"не изменяя её."},
    {u"DB_REPAIRING", u"Repairing the database\u2026", u"Die Datenbank wird repariert\u2026",
     u"Восстановление базы данных\u2026"},
    {u"DB_REPAIRED",
     u"The database has been repaired. Draws before the repair: %1; after it: %2. The damaged "
     u"file is kept at %3.",
     u"Die Datenbank wurde repariert. Ziehungen vor der Reparatur: %1, danach: %2. Die "
     u"beschädigte Datei liegt weiterhin unter %3.",
     u"База данных восстановлена. Розыгрышей до восстановления: %1, после: %2. Повреждённый "
     u"файл сохранён: %3."},
    {u"DB_REPAIR_FAILED",
     u"The database could not be repaired: %1\nIt has not been changed; the copy is at %2. "
     u"Drawscope closes.",
     u"Die Datenbank konnte nicht repariert werden: %1\nSie wurde nicht verändert; die Kopie "
     u"liegt unter %2. Drawscope wird beendet.",
     u"Восстановить базу данных не удалось: %1\nОна не изменена; копия сохранена: %2. "
     u"Drawscope закроется."},
    {u"DB_UNREADABLE", u"could not be counted", u"nicht feststellbar", u"не удалось подсчитать"},
    {u"BTN_REPAIR", u"Repair", u"Reparieren", u"Восстановить"},
    {u"BTN_CLOSE", u"Close", u"Schließen", u"Закрыть"},
    // The draw editor: the rules of the chosen date, and boxes that a change of date takes away.
    {u"DRAW_RULES_OF_DATE", u"Rules on this date: %1", u"Regeln an diesem Tag: %1",
     u"Правила на эту дату: %1"},
    {u"DRAW_RULES_COUNT", u"%1 of %2-%3", u"%1 aus %2-%3", u"%1 из %2-%3"},
    {u"DRAW_NO_EXTRA", u"No extra numbers are drawn on this date.",
     u"An diesem Tag werden keine Zusatzzahlen gezogen.",
     u"В эту дату дополнительные номера не разыгрываются."},
    {u"DRAW_SET_ASIDE", u"Not drawn on this date, so not saved: %1",
     u"An diesem Tag nicht gezogen, daher nicht gespeichert: %1",
     u"В эту дату не разыгрываются, поэтому не сохранятся: %1"},
    // Taking a grid's rows out: copy and CSV export.
    {u"GRID_COPY", u"Copy", u"Kopieren", u"Копировать"},
    {u"GRID_EXPORT_CSV", u"Export to CSV...", u"Als CSV exportieren...", u"Экспорт в CSV..."},
    {u"GRID_EXPORT_CSV_TITLE", u"Export to CSV", u"Als CSV exportieren", u"Экспорт в CSV"},
    {u"GRID_EXPORT_CSV_FILTER", u"CSV files (*.csv)", u"CSV-Dateien (*.csv)", u"Файлы CSV (*.csv)"},
    {u"GRID_EXPORT_FAILED", u"The file %1 could not be written: %2",
     u"Die Datei %1 konnte nicht geschrieben werden: %2", u"Не удалось записать файл %1: %2"},
    {u"COPY_MAIN_NUMBER", u"Number %1", u"Zahl %1", u"Номер %1"},
    {u"COPY_EXTRA_NUMBER", u"Extra %1", u"Zusatzzahl %1", u"Доп. номер %1"},
    // Printing a view, and the PDF file of it.
    {u"PRINT", u"Print...", u"Drucken...", u"Печать..."},
    {u"PRINT_TITLE", u"Print", u"Drucken", u"Печать"},
    {u"EXPORT_PDF", u"Export to PDF...", u"Als PDF exportieren...", u"Экспорт в PDF..."},
    {u"EXPORT_PDF_TITLE", u"Export to PDF", u"Als PDF exportieren", u"Экспорт в PDF"},
    {u"EXPORT_PDF_FILTER", u"PDF files (*.pdf)", u"PDF-Dateien (*.pdf)", u"Файлы PDF (*.pdf)"},
    {u"PRINT_PERIOD", u"Period: %1 - %2 (%3 draws)", u"Zeitraum: %1 - %2 (%3 Ziehungen)",
     u"Период: %1 - %2 (розыгрышей: %3)"},
    {u"PRINT_RULES", u"Rules: %1", u"Regeln: %1", u"Правила: %1"},
    {u"PRINT_RULES_FROM", u"from %1: %2", u"ab %1: %2", u"с %1: %2"},
    {u"PRINT_MADE", u"Report of %1, Drawscope %2", u"Bericht vom %1, Drawscope %2",
     u"Отчёт от %1, Drawscope %2"},
    {u"PRINT_FINGERPRINT", u"Fingerprint of the draws used (SHA-256): %1",
     u"Fingerabdruck der verwendeten Ziehungen (SHA-256): %1",
     u"Отпечаток использованных розыгрышей (SHA-256): %1"},
    {u"PRINT_NOT_WRITTEN", u"the file could not be created",
     u"die Datei konnte nicht angelegt werden", u"файл не удалось создать"},
    // Saving a chart as a picture.
    {u"CHART_SAVE_IMAGE", u"Save image...", u"Bild speichern...", u"Сохранить изображение..."},
    {u"CHART_SAVE_IMAGE_TITLE", u"Save image", u"Bild speichern", u"Сохранить изображение"},
    {u"CHART_PNG_FILTER", u"PNG images (*.png)", u"PNG-Bilder (*.png)", u"Изображения PNG (*.png)"},
    {u"CHART_SVG_FILTER", u"SVG images (*.svg)", u"SVG-Bilder (*.svg)", u"Изображения SVG (*.svg)"},
    // The views: a change of rules within the period, and a period without draws.
    {u"VIEW_RULES_CHANGED", u"Rules changed on %1: %2", u"Regeländerung am %1: %2",
     u"Смена правил %1: %2"},
    {u"VIEW_RULES_CHANGED_MANY", u"Rule changes in this period: %1; the latest on %2: %3",
     u"Regeländerungen im Zeitraum: %1; zuletzt am %2: %3",
     u"Смен правил за период: %1; последняя %2: %3"},
    {u"VIEW_NO_DRAWS", u"No draws between %1 and %2.",
     u"Keine Ziehungen zwischen dem %1 und dem %2.", u"Нет розыгрышей с %1 по %2."},
    {u"VIEW_STORED_DRAWS", u"Stored draws of this lottery: %1 - %2.",
     u"Gespeicherte Ziehungen dieser Lotterie: vom %1 bis zum %2.",
     u"Сохранённые розыгрыши этой лотереи: с %1 по %2."},
    {u"VIEW_NO_STORED_DRAWS", u"This lottery has no stored draws yet.",
     u"Für diese Lotterie sind noch keine Ziehungen gespeichert.",
     u"Для этой лотереи ещё нет сохранённых розыгрышей."},
    // What chance alone gives, beside the frequencies, the gaps and the rhythm.
    {u"EXPECTED", u"Expected", u"Erwartet", u"Ожидается"},
    {u"Z_SCORE", u"z", u"z", u"z"},
    {u"CHANCE", u"Chance", u"Chance", u"Шанс"},
    {u"CHANCE_EVEN",
     u"Over %1 draws the counts are as even as chance makes them "
     u"(χ² = %2, %3 degrees of freedom, p %4).",
     u"In %1 Ziehungen sind die Häufigkeiten so gleichmäßig, wie es der Zufall erwarten lässt "
     u"(χ² = %2; %3 Freiheitsgrade; p %4).",
     u"Тиражей: %1. Частоты распределены так ровно, как это и бывает случайно "
     u"(χ² = %2; степеней свободы: %3; p %4)."},
    {u"CHANCE_UNEVEN",
     u"Over %1 draws the counts are more uneven than chance alone makes them "
     u"(χ² = %2, %3 degrees of freedom, p %4).",
     u"In %1 Ziehungen sind die Häufigkeiten ungleichmäßiger, als es der Zufall allein erklärt "
     u"(χ² = %2; %3 Freiheitsgrade; p %4).",
     u"Тиражей: %1. Частоты распределены неравномернее, чем объясняет одна лишь случайность "
     u"(χ² = %2; степеней свободы: %3; p %4)."},
    {u"CHANCE_FROM", u"From %1: %2", u"Ab %1: %2", u"С %1: %2"},
    {u"CHANCE_Z_NOTE",
     u"Even fair draws put about %1 to %2 of these %3 at |z| ≥ 2 by chance alone.",
     u"Auch bei fairen Ziehungen liegen rein zufällig etwa %1 bis %2 der %3 bei |z| ≥ 2.",
     u"Даже при честных тиражах около %1–%2 из %3 получают |z| ≥ 2 по чистой случайности."},
    {u"RYTHM_CHANCE_INTERVAL", u"chance alone: %1", u"allein zufällig: %1", u"случайно: %1"},
    {u"RYTHM_CHANCE_BAND", u"chance alone: %1 to %2", u"allein zufällig: %1 bis %2",
     u"случайно: от %1 до %2"},
    // The pictures: the frequency chart, the gaps of a number and the heatmap of hits.
    {u"FREQUENCY_CHART_TOP", u"The %1 most frequent", u"Die %1 häufigsten", u"%1 самых частых"},
    {u"FREQUENCY_CHART_BAND", u"Chance band (95 %)", u"Zufallsband (95 %)",
     u"Полоса случайности (95 %)"},
    {u"FREQUENCY_CHART_BELOW", u"Below the band", u"Unter dem Band", u"Ниже полосы"},
    {u"FREQUENCY_CHART_WITHIN", u"Within the band", u"Im Band", u"В пределах полосы"},
    {u"FREQUENCY_CHART_ABOVE", u"Above the band", u"Über dem Band", u"Выше полосы"},
    {u"GAPS_CHART_TITLE", u"Gaps of number %1", u"Abstände der Zahl %1", u"Пропуски числа %1"},
    {u"GAPS_CHART_EXTRA_TITLE", u"Gaps of extra number %1", u"Abstände der Zusatzzahl %1",
     u"Пропуски дополнительного числа %1"},
    {u"GAPS_CHART_RUN", u"Gap between two hits", u"Abstand zwischen zwei Treffern",
     u"Пропуск между двумя выпадениями"},
    {u"GAPS_CHART_CURRENT", u"Current gap", u"Aktueller Abstand", u"Текущий пропуск"},
    {u"GAPS_CHART_DRAWS", u"Draws without a hit", u"Ziehungen ohne Treffer",
     u"Тиражей без выпадения"},
    {u"GAPS_DIST_TITLE", u"Gap lengths of all numbers", u"Abstandslängen aller Zahlen",
     u"Длины пропусков всех чисел"},
    {u"GAPS_DIST_SEEN", u"Seen", u"Beobachtet", u"Наблюдалось"},
    {u"GAPS_DIST_CHANCE", u"Chance alone", u"Allein zufällig", u"Только случайность"},
    {u"GAPS_DIST_LENGTH", u"Gap length (draws)", u"Abstandslänge (Ziehungen)",
     u"Длина пропуска (тиражей)"},
    {u"GAPS_DIST_COUNT", u"Gaps", u"Abstände", u"Пропусков"},
    {u"HEATMAP_FEWER", u"Fewer hits than expected", u"Weniger Treffer als erwartet",
     u"Меньше выпадений, чем ожидалось"},
    {u"HEATMAP_AS_EXPECTED", u"As expected", u"Wie erwartet", u"Как ожидалось"},
    {u"HEATMAP_MORE", u"More hits than expected", u"Mehr Treffer als erwartet",
     u"Больше выпадений, чем ожидалось"},
    {u"HEATMAP_HITS", u"Hits", u"Treffer", u"Выпадений"},
    // The wait window while a correction rewrites the history after it.
    {u"SAVING_DRAW", u"Saving the draw...", u"Ziehung wird gespeichert...",
     u"Сохранение тиража..."},
};

} // namespace

// The only state in this unit. It maps each language code to its key-to-text hash and stays null
// until Init and after Clear. Every reader checks it for null first.
std::unique_ptr<TTranslations::TDict> TTranslations::FDict;

// Starts with Clear, so a repeated call replaces the table instead of adding to it. The new table
// is built in a local and moved into FDict only once it is complete.
void TTranslations::Init()
{
    Clear();
    auto dict = std::make_unique<TDict>();
    // The position of each code must match the column chosen for that index: 0 takes En, 1 takes
    // De, and 2 takes Ru. The loop bound of 3 must match the number of codes.
    const QString codes[] = {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("ru")};
    for (int lang = 0; lang < 3; ++lang) {
        QHash<QString, QString> texts;
        // Every language gets one entry per table row, so reserving the table's size avoids
        // rehashing while the hash fills.
        texts.reserve(int(std::size(kTexts)));
        for (const TEntry& e : kTexts) {
            // Texts are stored as written, including any %1 to %3 placeholders, and GetText
            // returns them unfilled.
            const char16_t* text = lang == 0 ? e.En : lang == 1 ? e.De : e.Ru;
            // The duplicate check runs only in builds where Q_ASSERT is active. Elsewhere, a
            // repeated key's later insert replaces the earlier text without any notice.
            Q_ASSERT(!texts.contains(QString::fromUtf16(e.Key)));
            texts.insert(QString::fromUtf16(e.Key), QString::fromUtf16(text));
        }
        // Each language's hash goes in under its code, so the three hashes hold the same keys.
        dict->insert(codes[lang], texts);
    }
    FDict = std::move(dict);
}

// Looks up the language first, then the key. GetText("de", "DATE") gives "Datum", while
// GetText("fr", "DATE") or GetText("de", "NOPE") gives the key back as it was passed. Unlike
// Message, it never builds the table, so before Init every call returns its key.
QString TTranslations::GetText(const QString& LangCode, const QString& Key)
{
    if (FDict) {
        const auto lang = FDict->constFind(LangCode);
        if (lang != FDict->cend()) {
            const auto text = lang->constFind(Key);
            if (text != lang->cend())
                return *text;
        }
    }
    // Returning the key keeps the screen readable when a key or a language is absent, and it makes
    // the missing entry easy to spot.
    return Key;
}

// Afterwards GetText returns keys, Languages is empty and KeyCount is 0 until the next Init, or
// until Message builds the table again.
void TTranslations::Clear()
{
    FDict.reset();
}

// True from the end of Init until Clear.
bool TTranslations::IsInitialised()
{
    return FDict != nullptr;
}

// The codes Init inserted, "en", "de" and "ru", in the container's own order, or an empty list
// while there is no table.
QStringList TTranslations::Languages()
{
    return FDict ? FDict->keys() : QStringList();
}

// value() on a code that is not present gives an empty hash, so an unknown code counts 0. Each
// known code counts one per table row unless a key repeats.
int TTranslations::KeyCount(const QString& LangCode)
{
    return FDict ? int(FDict->value(LangCode).size()) : 0;
}

QString TTranslations::SystemLanguage()
{
    // The first of the user's languages that the table has, in the user's order.
    for (const QString& name : QLocale::system().uiLanguages()) {
        // Only the first two letters count, in lower case, so "de-AT" gives "de", "ru_RU" gives
        // "ru" and "EN" gives "en".
        const QString code = name.left(2).toLower();
        // The three codes are fixed here rather than read from FDict, so this works before Init
        // and after Clear.
        if (code == QLatin1String("en") || code == QLatin1String("de") ||
            code == QLatin1String("ru"))
            return code;
    }
    // English is used when the user lists none of the three languages, including when the list is
    // empty.
    return QStringLiteral("en");
}

// Builds the table when none exists, then looks the key up. A key or language that is absent still
// comes back as the key, as in GetText.
QString TTranslations::Message(const QString& LangCode, const QString& Key)
{
    if (!FDict)
        Init();
    return GetText(LangCode, Key);
}
