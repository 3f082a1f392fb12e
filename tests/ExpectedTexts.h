// The table of texts as the program must show them, key by key.
#pragma once

// One row of the table: a key with its text in English, German and Russian. The texts are plain C
// strings. A test that compares them with what a widget shows has to turn them into QString first.
// The German and Russian texts hold non-ASCII letters such as ä, ß and Cyrillic, so that
// conversion must use the encoding the compiler gave the literals.
struct TExpectedText
{
    // The key each row is listed under. Two keys can share a text, so a text alone does not tell
    // which key produced it. English "Interval" belongs to both AVG_INTERVAL and INTERVAL, German
    // "Aussetzer" to both GAP and GAPS, and Russian "Дополнительные" to both BONUS and EXTRA.
    const char* Key;
    // English text. Where a row takes values, it carries numbered markers of the %1 form that
    // QString::arg fills by number. The German and Russian texts of that row use the same markers,
    // so their word order may differ: in DRAW_BOX_TOO_LONG the Russian text puts %1 after
    // "символов:", at the end.
    const char* En;
    // German text. Some rows give the same text in English and German, such as OK, Heatmap and
    // Extra, and Z_SCORE is "z" in all three languages. These rows therefore cannot show whether a
    // change of language took effect.
    const char* De;
    // Russian text. Quotes differ by language: English escapes straight double quotes, German uses
    // „ “ and Russian « ». In a row with a quoted value, such as DRAW_BOX_NOT_WHOLE, each
    // language's own quote marks are part of the expected text.
    const char* Ru;
};

// Declared inline, so every source that includes this header shares one array without a second
// definition. Its length comes from the initialiser, so std::size(kExpectedTexts) counts the rows.
// The rows are grouped by where the texts appear, not sorted by key (INTERVAL_ANALYSIS comes
// before GAP), so finding a key means scanning the whole array.
inline const TExpectedText kExpectedTexts[] = {
    {"ANALYTICS", "Analytics", "Analyse", "Аналитика"},
    {"AVG_INTERVAL", "Interval", "Intervall", "Интервал"},
    {"BONUS", "Bonus", "Superzahl", "Дополнительные"},
    {"CHART", "Chart", "Diagramm", "График"},
    {"CNT", "Occurrences", "Anzahl", "Количество"},
    {"DATE", "Date", "Datum", "Дата"},
    {"DRAWS", "Draws", "Ziehungen", "Розыгрыши"},
    {"DRAW_ADD", "Add draw data", "Hinzufügen von Ziehungsdaten", "Добавление данных розыгрыша"},
    {"DRAWS_COUNT", "Draws count", "Anzahl der Ziehungen", "Количество розыгрышей"},
    {"DRAW_EDIT", "Edit draw data", "Bearbeiten von Ziehungsdaten",
     "Редактирование данных розыгрыша"},
    {"DRAW_GAPS", "Misses in the draws", "Aussetzer bei den Ziehungen", "Пропуски в розыгрышах"},
    {"DRAW_RESULTS", "Draw results", "Ziehungsergebnisse", "Результаты розыгрышей"},
    {"EXTRA", "Extra", "Extra", "Дополнительные"},
    {"EXTRA_NUMBERS", "Extra numbers", "Zusatzzahlen", "Дополнительные номера"},
    {"FREQUENCY", "Frequency", "Häufigkeit", "Частота"},
    {"FREQUENCY_ANALYSIS", "Frequency analysis", "Häufigkeitsanalyse", "Частотный анализ"},
    {"INTERVAL", "Interval", "Intervall", "Интервал"},
    {"INTERVAL_ANALYSIS", "Interval Analysis", "Intervallanalyse", "Интервальный анализ"},
    {"GAP", "Gap", "Aussetzer", "Пропусков"},
    {"GAPS", "Gaps", "Aussetzer", "Пропуски"},
    {"HEATMAP", "Heatmap", "Heatmap", "Тепловая карта"},
    {"LANG", "Language", "Sprache", "Язык"},
    {"MAIN_NUMBERS", "Main numbers", "Hauptzahlen", "Основные номера"},
    {"NUMBER", "Number", "Nummer", "Номер"},
    {"NUMBER_RYTHM", "Number Rythm", "Zahlenrhythmus", "Ритм выпадения"},
    {"PAIRS", "Pairs", "Paare", "Пары"},
    {"PERIOD", "Period", "Zeitraum", "Период"},
    {"SINGLES", "Singles", "Einzelzahlen", "Одиночные"},
    {"TABLE", "Table", "Tabelle", "Таблица"},
    {"TRIPLETS", "Triplets", "Dreier", "Тройки"},
    {"UNIFORMITY", "Uniformity", "Regelmäßigkeit", "Равномерность"},
    {"BTN_ADD", "Add", "Hinzufügen", "Добавить"},
    {"BTN_EDIT", "Edit", "Bearbeiten", "Редактировать"},
    {"BTN_OK", "OK", "OK", "ОК"},
    {"BTN_CANCEL", "Cancel", "Abbrechen", "Отмена"},
    {"NUMBER_RYTHM_CNT_DETAILS", "Occurrences", "Anzahl der Ziehungen", "Количество выпадений"},
    {"NUMBER_RYTHM_CNT_HINT",
     "How many times this lottery number appeared during the chosen date range",
     "Wie oft diese Zahl im gewählten Zeitraum gezogen wurde",
     "Сколько раз число выпало за выбранный период"},
    {"NUMBER_RYTHM_AVG_INTERVAL_DETAILS", "Average Interval", "Durchschnittliches Intervall",
     "Средний интервал"},
    {"NUMBER_RYTHM_AVG_INTERVAL_HINT", "Average gap (in draws) between appearances of this number",
     "Durchschnittlicher Abstand (in Ziehungen) zwischen den Auftritten dieser Zahl",
     "Средний промежуток (в тиражах) между появлениями числа"},
    {"NUMBER_RYTHM_UNIFORMITY_DETAILS", "Uniformity", "Regelmäßigkeit", "Равномерность"},
    {"NUMBER_RYTHM_UNIFORMITY_HINT",
     "Consistency of rhythm: closer to 1 means more regular appearance",
     "Maß für die Gleichmäßigkeit: je näher an 1, desto regelmäßiger",
     "Показатель регулярности: чем ближе к 1, тем стабильнее ритм"},
    // The main window refusing a period that ends before it begins.
    {"PERIOD_END_BEFORE_START",
     "The period cannot end before it begins. The previous period is kept.",
     "Das Ende des Zeitraums darf nicht vor seinem Anfang liegen. Der bisherige Zeitraum bleibt "
     "bestehen.",
     "Конец периода не может быть раньше его начала. Сохранён прежний период."},
    // The draw editor: why it refuses what was typed, and a stored draw it cannot read.
    {"VALUES_NOT_VALID", "Values are not valid!", "Die Eingaben sind ungültig!",
     "Недопустимые значения!"},
    {"DRAW_BOX_EMPTY", "the box is empty.", "Das Feld ist leer.", "поле не заполнено."},
    {"DRAW_BOX_TOO_LONG", "the entry is too long (%1 characters).",
     "Die Eingabe ist zu lang (%1 Zeichen).", "слишком длинная запись (символов: %1)."},
    {"DRAW_BOX_NOT_WHOLE", "\"%1\" is not a whole number.", "„%1“ ist keine ganze Zahl.",
     "«%1» не является целым числом."},
    {"DRAW_BOX_OUTSIDE", "%1 lies outside the range %2 to %3.",
     "%1 liegt außerhalb des Bereichs von %2 bis %3.", "число %1 вне диапазона от %2 до %3."},
    {"DRAW_BOX_TWICE", "%1 is entered twice (also in N %2).",
     "%1 ist doppelt eingetragen (auch in N %2).", "число %1 введено дважды (также в N %2)."},
    {"DRAW_NUMBERS_TOO_LONG",
     "the numbers together are too long to be stored (%1 characters, at most %2).",
     "Die Zahlen sind zusammen zu lang zum Speichern (%1 Zeichen, höchstens %2).",
     "номера вместе слишком длинные для сохранения (символов: %1, допустимо не более %2)."},
    {"DRAW_DATE_OUTSIDE", "The date must lie between %1 and %2.",
     "Das Datum muss zwischen dem %1 und dem %2 liegen.",
     "Дата должна быть не раньше %1 и не позже %2."},
    {"DRAW_STORED_MAIN_UNREADABLE", "The stored main numbers \"%1\" are not a list of numbers.",
     "Die gespeicherten Hauptzahlen „%1“ sind keine Zahlenliste.",
     "Сохранённые основные номера «%1» не являются списком чисел."},
    {"DRAW_STORED_EXTRA_UNREADABLE", "The stored extra numbers \"%1\" are not a list of numbers.",
     "Die gespeicherten Zusatzzahlen „%1“ sind keine Zahlenliste.",
     "Сохранённые дополнительные номера «%1» не являются списком чисел."},
    {"DRAW_ENTER_AGAIN", "Enter the numbers again.", "Bitte geben Sie die Zahlen neu ein.",
     "Введите номера заново."},
    // The wait window and the draws grid's note on a draw whose numbers cannot be read.
    {"DOWNLOADING", "Downloading...", "Wird geladen...", "Загрузка..."},
    {"DRAW_NUMBERS_UNREADABLE", "The stored numbers of this draw are not a list of numbers.",
     "Die gespeicherten Zahlen dieser Ziehung sind keine gültige Zahlenliste.",
     "Сохранённые номера этого розыгрыша не являются списком чисел."},
    // Start-up and database messages.
    {"ERROR_PREFIX", "Error: ", "Fehler: ", "Ошибка: "},
    {"DB_NOT_OPEN", "The database is not open.", "Die Datenbank ist nicht geöffnet.",
     "База данных не открыта."},
    {"DB_FILE_MISSING", "The database file %1 does not exist.",
     "Die Datenbankdatei %1 existiert nicht.", "Файл базы данных %1 не существует."},
    {"ALREADY_RUNNING",
     "Drawscope is already running with this database. Switch to its window; this one closes.",
     "Drawscope läuft bereits mit dieser Datenbank. Wechseln Sie zu seinem Fenster; dieses hier "
     "wird geschlossen.",
     "Drawscope уже работает с этой базой данных. Перейдите в его окно, а это закроется."},
    // The start-up and database messages that name what is wrong.
    {"DB_NOT_OPEN_BECAUSE", "The database is not open: %1",
     "Die Datenbank ist nicht geöffnet: %1", "База данных не открыта: %1"},
    {"DB_DRIVER_MISSING", "The Firebird driver of Qt (QIBASE) is not installed.",
     "Der Firebird-Treiber von Qt (QIBASE) ist nicht installiert.",
     "Драйвер Firebird для Qt (QIBASE) не установлен."},
    {"DB_FOLDER_UNREADABLE", "The folder %1 cannot be read.",
     "Der Ordner %1 kann nicht gelesen werden.", "Папку %1 невозможно прочитать."},
    {"DB_FILE_UNREADABLE", "The database file %1 cannot be read.",
     "Die Datenbankdatei %1 kann nicht gelesen werden.",
     "Файл базы данных %1 невозможно прочитать."},
    {"DB_FILE_READONLY",
     "The database file %1 cannot be written; Drawscope needs to write to it.",
     "In die Datenbankdatei %1 kann nicht geschrieben werden; Drawscope muss darin schreiben "
     "können.",
     "Файл базы данных %1 недоступен для записи, а Drawscope должен записывать в него."},
    {"DB_IN_USE",
     "The database %1 is in use by another program; Drawscope may be running already.",
     "Die Datenbank %1 wird von einem anderen Programm verwendet; vielleicht läuft Drawscope "
     "bereits.",
     "База данных %1 используется другой программой; возможно, Drawscope уже запущен."},
    {"LOCK_FOLDER_MISSING",
     "The folder for Firebird's lock files, %1, does not exist and cannot be created. Create it, "
     "or set FIREBIRD_LOCK to a folder of your own.",
     "Der Ordner für die Sperrdateien von Firebird, %1, existiert nicht und kann nicht angelegt "
     "werden. Legen Sie ihn an oder setzen Sie FIREBIRD_LOCK auf einen eigenen Ordner.",
     "Папка для файлов блокировки Firebird (%1) не существует, и создать её не удаётся. Создайте "
     "её или укажите в FIREBIRD_LOCK собственную папку."},
    {"LOCK_FOLDER_READONLY",
     "The folder for Firebird's lock files, %1, cannot be written. Allow yourself to write to it, "
     "or set FIREBIRD_LOCK to a folder of your own.",
     "In den Ordner für die Sperrdateien von Firebird, %1, kann nicht geschrieben werden. "
     "Verschaffen Sie sich Schreibrechte darauf oder setzen Sie FIREBIRD_LOCK auf einen eigenen "
     "Ordner.",
     "Папка для файлов блокировки Firebird (%1) недоступна для записи. Получите право записи в "
     "неё или укажите в FIREBIRD_LOCK собственную папку."},
    // Checking and repairing a database that a run left open.
    {"DB_CHECKING", "Drawscope did not close properly last time. Checking the database…",
     "Drawscope wurde beim letzten Mal nicht ordnungsgemäß beendet. Die Datenbank wird geprüft…",
     "Прошлый сеанс Drawscope завершился некорректно. Проверка базы данных…"},
    {"DB_REPAIRING", "Repairing the database…", "Die Datenbank wird repariert…",
     "Восстановление базы данных…"},
    {"DB_UNREADABLE", "could not be counted", "nicht feststellbar", "не удалось подсчитать"},
    {"BTN_REPAIR", "Repair", "Reparieren", "Восстановить"},
    {"BTN_CLOSE", "Close", "Schließen", "Закрыть"},
    // The draw editor: the rules of the chosen date, and boxes that a change of date takes away.
    {"DRAW_RULES_OF_DATE", "Rules on this date: %1", "Regeln an diesem Tag: %1",
     "Правила на эту дату: %1"},
    {"DRAW_RULES_COUNT", "%1 of %2-%3", "%1 aus %2-%3", "%1 из %2-%3"},
    {"DRAW_NO_EXTRA", "No extra numbers are drawn on this date.",
     "An diesem Tag werden keine Zusatzzahlen gezogen.",
     "В эту дату дополнительные номера не разыгрываются."},
    {"DRAW_SET_ASIDE", "Not drawn on this date, so not saved: %1",
     "An diesem Tag nicht gezogen, daher nicht gespeichert: %1",
     "В эту дату не разыгрываются, поэтому не сохранятся: %1"},
    // A database that the last run left damaged, and its repair.
    {"DB_DAMAGED",
     "The database %1 is damaged. Drawscope has not changed it and has kept a copy of it at "
     "%2.\n\nRepair it now? Drawscope then builds a new database from everything that can "
     "still be read. Without a repair, Drawscope closes.",
     "Die Datenbank %1 ist beschädigt. Drawscope hat sie nicht verändert und eine Kopie unter "
     "%2 abgelegt.\n\nJetzt reparieren? Drawscope baut dann aus allem, was sich noch lesen "
     "lässt, eine neue Datenbank auf. Ohne Reparatur wird Drawscope beendet.",
     "База данных %1 повреждена. Drawscope не вносил в неё изменений и сохранил её копию: "
     "%2.\n\nВосстановить базу сейчас? Drawscope создаст новую базу из всего, что ещё удаётся "
     "прочитать. Без восстановления Drawscope закроется."},
    {"DB_DAMAGED_NO_COPY",
     "The database %1 is damaged, and no copy of it could be kept: %2\nDrawscope closes "
     "without changing it.",
     "Die Datenbank %1 ist beschädigt, und es konnte keine Kopie angelegt werden: %2\n"
     "Drawscope wird beendet, ohne sie zu verändern.",
     "База данных %1 повреждена, а сохранить её копию не удалось: %2\nDrawscope закроется, "
     "не изменяя её."},
    {"DB_REPAIRED",
     "The database has been repaired. Draws before the repair: %1; after it: %2. The damaged "
     "file is kept at %3.",
     "Die Datenbank wurde repariert. Ziehungen vor der Reparatur: %1, danach: %2. Die "
     "beschädigte Datei liegt weiterhin unter %3.",
     "База данных восстановлена. Розыгрышей до восстановления: %1, после: %2. Повреждённый "
     "файл сохранён: %3."},
    {"DB_REPAIR_FAILED",
     "The database could not be repaired: %1\nIt has not been changed; the copy is at %2. "
     "Drawscope closes.",
     "Die Datenbank konnte nicht repariert werden: %1\nSie wurde nicht verändert; die Kopie "
     "liegt unter %2. Drawscope wird beendet.",
     "Восстановить базу данных не удалось: %1\nОна не изменена; копия сохранена: %2. "
     "Drawscope закроется."},
    {"GRID_COPY", "Copy", "Kopieren", "Копировать"},
    {"GRID_EXPORT_CSV", "Export to CSV...", "Als CSV exportieren...", "Экспорт в CSV..."},
    {"GRID_EXPORT_CSV_TITLE", "Export to CSV", "Als CSV exportieren", "Экспорт в CSV"},
    {"GRID_EXPORT_CSV_FILTER", "CSV files (*.csv)", "CSV-Dateien (*.csv)", "Файлы CSV (*.csv)"},
    {"GRID_EXPORT_FAILED", "The file %1 could not be written: %2",
     "Die Datei %1 konnte nicht geschrieben werden: %2", "Не удалось записать файл %1: %2"},
    {"COPY_MAIN_NUMBER", "Number %1", "Zahl %1", "Номер %1"},
    {"COPY_EXTRA_NUMBER", "Extra %1", "Zusatzzahl %1", "Доп. номер %1"},
    {"PRINT", "Print...", "Drucken...", "Печать..."},
    {"PRINT_TITLE", "Print", "Drucken", "Печать"},
    {"EXPORT_PDF", "Export to PDF...", "Als PDF exportieren...", "Экспорт в PDF..."},
    {"EXPORT_PDF_TITLE", "Export to PDF", "Als PDF exportieren", "Экспорт в PDF"},
    {"EXPORT_PDF_FILTER", "PDF files (*.pdf)", "PDF-Dateien (*.pdf)", "Файлы PDF (*.pdf)"},
    {"PRINT_PERIOD", "Period: %1 - %2 (%3 draws)", "Zeitraum: %1 - %2 (%3 Ziehungen)",
     "Период: %1 - %2 (розыгрышей: %3)"},
    {"PRINT_RULES", "Rules: %1", "Regeln: %1", "Правила: %1"},
    {"PRINT_RULES_FROM", "from %1: %2", "ab %1: %2", "с %1: %2"},
    {"PRINT_MADE", "Report of %1, Drawscope %2", "Bericht vom %1, Drawscope %2",
     "Отчёт от %1, Drawscope %2"},
    {"PRINT_FINGERPRINT", "Fingerprint of the draws used (SHA-256): %1",
     "Fingerabdruck der verwendeten Ziehungen (SHA-256): %1",
     "Отпечаток использованных розыгрышей (SHA-256): %1"},
    {"PRINT_NOT_WRITTEN", "the file could not be created", "die Datei konnte nicht angelegt werden",
     "файл не удалось создать"},
    {"CHART_SAVE_IMAGE", "Save image...", "Bild speichern...", "Сохранить изображение..."},
    {"CHART_SAVE_IMAGE_TITLE", "Save image", "Bild speichern", "Сохранить изображение"},
    {"CHART_PNG_FILTER", "PNG images (*.png)", "PNG-Bilder (*.png)", "Изображения PNG (*.png)"},
    {"CHART_SVG_FILTER", "SVG images (*.svg)", "SVG-Bilder (*.svg)", "Изображения SVG (*.svg)"},
    // The views: a change of rules within the period, and a period without draws.
    {"VIEW_RULES_CHANGED", "Rules changed on %1: %2", "Regeländerung am %1: %2",
     "Смена правил %1: %2"},
    {"VIEW_RULES_CHANGED_MANY", "Rule changes in this period: %1; the latest on %2: %3",
     "Regeländerungen im Zeitraum: %1; zuletzt am %2: %3",
     "Смен правил за период: %1; последняя %2: %3"},
    {"VIEW_NO_DRAWS", "No draws between %1 and %2.", "Keine Ziehungen zwischen dem %1 und dem %2.",
     "Нет розыгрышей с %1 по %2."},
    {"VIEW_STORED_DRAWS", "Stored draws of this lottery: %1 - %2.",
     "Gespeicherte Ziehungen dieser Lotterie: vom %1 bis zum %2.",
     "Сохранённые розыгрыши этой лотереи: с %1 по %2."},
    {"VIEW_NO_STORED_DRAWS", "This lottery has no stored draws yet.",
     "Für diese Lotterie sind noch keine Ziehungen gespeichert.",
     "Для этой лотереи ещё нет сохранённых розыгрышей."},
    // What chance alone gives, beside the frequencies, the gaps and the rhythm.
    {"EXPECTED", "Expected", "Erwartet", "Ожидается"},
    {"Z_SCORE", "z", "z", "z"},
    {"CHANCE", "Chance", "Chance", "Шанс"},
    {"CHANCE_EVEN",
     "Over %1 draws the counts are as even as chance makes them "
     "(χ² = %2, %3 degrees of freedom, p %4).",
     "In %1 Ziehungen sind die Häufigkeiten so gleichmäßig, wie es der Zufall erwarten lässt "
     "(χ² = %2; %3 Freiheitsgrade; p %4).",
     "Тиражей: %1. Частоты распределены так ровно, как это и бывает случайно "
     "(χ² = %2; степеней свободы: %3; p %4)."},
    {"CHANCE_UNEVEN",
     "Over %1 draws the counts are more uneven than chance alone makes them "
     "(χ² = %2, %3 degrees of freedom, p %4).",
     "In %1 Ziehungen sind die Häufigkeiten ungleichmäßiger, als es der Zufall allein erklärt "
     "(χ² = %2; %3 Freiheitsgrade; p %4).",
     "Тиражей: %1. Частоты распределены неравномернее, чем объясняет одна лишь случайность "
     "(χ² = %2; степеней свободы: %3; p %4)."},
    {"CHANCE_FROM", "From %1: %2", "Ab %1: %2", "С %1: %2"},
    {"CHANCE_Z_NOTE", "Even fair draws put about %1 to %2 of these %3 at |z| ≥ 2 by chance alone.",
     "Auch bei fairen Ziehungen liegen rein zufällig etwa %1 bis %2 der %3 bei |z| ≥ 2.",
     "Даже при честных тиражах около %1–%2 из %3 получают |z| ≥ 2 по чистой случайности."},
    {"RYTHM_CHANCE_INTERVAL", "chance alone: %1", "allein zufällig: %1", "случайно: %1"},
    {"RYTHM_CHANCE_BAND", "chance alone: %1 to %2", "allein zufällig: %1 bis %2",
     "случайно: от %1 до %2"},
};
