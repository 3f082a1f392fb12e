// The table of texts as the program must show them, key by key.
#pragma once

struct TExpectedText
{
    const char* Key;
    const char* En;
    const char* De;
    const char* Ru;
};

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
    // Checking and repairing a database that a run left open.
    {"DB_CHECKING", "Drawscope did not close properly last time. Checking the database…",
     "Drawscope wurde beim letzten Mal nicht ordnungsgemäß beendet. Die Datenbank wird geprüft…",
     "Прошлый сеанс Drawscope завершился некорректно. Проверка базы данных…"},
    {"DB_REPAIRING", "Repairing the database…", "Die Datenbank wird repariert…",
     "Восстановление базы данных…"},
    {"DB_UNREADABLE", "could not be counted", "nicht feststellbar", "не удалось подсчитать"},
    {"BTN_REPAIR", "Repair", "Reparieren", "Восстановить"},
    {"BTN_CLOSE", "Close", "Schließen", "Закрыть"},
};
