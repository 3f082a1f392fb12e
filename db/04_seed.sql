/* The shipped languages, countries and lotteries. */

INSERT INTO languages (iso_code, language_name, is_default, is_active) VALUES ('en', 'English', TRUE, TRUE);
INSERT INTO languages (iso_code, language_name, is_default, is_active) VALUES ('de', 'Deutsch', FALSE, TRUE);
INSERT INTO languages (iso_code, language_name, is_default, is_active) VALUES ('ru', 'Русский', FALSE, TRUE);

INSERT INTO countries (iso_code, country_name) VALUES ('DE', 'Germany');
INSERT INTO countries (iso_code, country_name) VALUES ('EU', 'Europe');
INSERT INTO countries (iso_code, country_name) VALUES ('GB', 'United Kingdom');
INSERT INTO countries (iso_code, country_name) VALUES ('US', 'United States');
INSERT INTO countries (iso_code, country_name) VALUES ('RU', 'Russia');

INSERT INTO lotteries (country_id, lottery_name, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT c.id, v.lottery_name, v.main_count, v.main_start, v.main_finish, v.extra_count, v.extra_start, v.extra_finish
FROM (
    SELECT 1 AS ord, 'DE' AS iso, 'Lotto 6aus49' AS lottery_name, 6 AS main_count, 1 AS main_start, 49 AS main_finish, 1 AS extra_count, 0 AS extra_start, 9 AS extra_finish FROM rdb$database
    UNION ALL SELECT 2, 'EU', 'Eurojackpot', 5, 1, 50, 2, 1, 12 FROM rdb$database
    UNION ALL SELECT 3, 'EU', 'EuroMillions', 5, 1, 50, 2, 1, 12 FROM rdb$database
    UNION ALL SELECT 4, 'GB', 'Lotto', 6, 1, 59, 1, 1, 59 FROM rdb$database
    UNION ALL SELECT 5, 'US', 'Powerball', 5, 1, 69, 1, 1, 26 FROM rdb$database
    UNION ALL SELECT 6, 'US', 'Mega Millions', 5, 1, 70, 1, 1, 24 FROM rdb$database
    UNION ALL SELECT 7, 'RU', 'Гослото 6 из 45', 6, 1, 45, 0, 0, 0 FROM rdb$database
    UNION ALL SELECT 8, 'RU', 'Гослото 5 из 36', 5, 1, 36, 1, 1, 4 FROM rdb$database
    UNION ALL SELECT 9, 'RU', 'Гослото 7 из 49', 7, 1, 49, 0, 0, 0 FROM rdb$database
) v
JOIN countries c ON c.iso_code = v.iso
ORDER BY v.ord;

COMMIT;
