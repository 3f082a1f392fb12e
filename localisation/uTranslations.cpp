#include "uTranslations.h"

namespace {

struct TEntry
{
    const char16_t* Key;
    const char16_t* En;
    const char16_t* De;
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
    // Checking and repairing a database that a run left open.
    {u"DB_CHECKING",
     u"Drawscope did not close properly last time. Checking the database\u2026",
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
    {u"DB_UNREADABLE", u"could not be counted", u"nicht feststellbar",
     u"не удалось подсчитать"},
    {u"BTN_REPAIR", u"Repair", u"Reparieren", u"Восстановить"},
    {u"BTN_CLOSE", u"Close", u"Schließen", u"Закрыть"},
};

} // namespace

std::unique_ptr<TTranslations::TDict> TTranslations::FDict;

void TTranslations::Init()
{
    Clear();
    auto dict = std::make_unique<TDict>();
    const QString codes[] = {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("ru")};
    for (int lang = 0; lang < 3; ++lang) {
        QHash<QString, QString> texts;
        texts.reserve(int(std::size(kTexts)));
        for (const TEntry& e : kTexts) {
            const char16_t* text = lang == 0 ? e.En : lang == 1 ? e.De : e.Ru;
            Q_ASSERT(!texts.contains(QString::fromUtf16(e.Key)));
            texts.insert(QString::fromUtf16(e.Key), QString::fromUtf16(text));
        }
        dict->insert(codes[lang], texts);
    }
    FDict = std::move(dict);
}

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
    return Key;
}

void TTranslations::Clear()
{
    FDict.reset();
}

bool TTranslations::IsInitialised()
{
    return FDict != nullptr;
}

QStringList TTranslations::Languages()
{
    return FDict ? FDict->keys() : QStringList();
}

int TTranslations::KeyCount(const QString& LangCode)
{
    return FDict ? int(FDict->value(LangCode).size()) : 0;
}
