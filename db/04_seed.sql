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
SELECT id, 'Lotto 6aus49', 6, 1, 49, 1, 0, 9 FROM countries WHERE iso_code = 'DE';
INSERT INTO lotteries (country_id, lottery_name, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, 'Eurojackpot', 5, 1, 50, 2, 1, 12 FROM countries WHERE iso_code = 'EU';
INSERT INTO lotteries (country_id, lottery_name, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, 'EuroMillions', 5, 1, 50, 2, 1, 12 FROM countries WHERE iso_code = 'EU';
INSERT INTO lotteries (country_id, lottery_name, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, 'Lotto', 6, 1, 59, 1, 1, 59 FROM countries WHERE iso_code = 'GB';
INSERT INTO lotteries (country_id, lottery_name, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, 'Powerball', 5, 1, 69, 1, 1, 26 FROM countries WHERE iso_code = 'US';
INSERT INTO lotteries (country_id, lottery_name, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, 'Mega Millions', 5, 1, 70, 1, 1, 24 FROM countries WHERE iso_code = 'US';
INSERT INTO lotteries (country_id, lottery_name, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, 'Гослото 6 из 45', 6, 1, 45, 0, 0, 0 FROM countries WHERE iso_code = 'RU';
INSERT INTO lotteries (country_id, lottery_name, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, 'Гослото 5 из 36', 5, 1, 36, 1, 1, 4 FROM countries WHERE iso_code = 'RU';
INSERT INTO lotteries (country_id, lottery_name, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, 'Гослото 7 из 49', 7, 1, 49, 0, 0, 0 FROM countries WHERE iso_code = 'RU';

COMMIT;
