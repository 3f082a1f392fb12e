/* The rule sets of the shipped lotteries, as the lotteries announced them; the latest set of
   each equals its lotteries row. The extra number of Lotto 6aus49 is its Superzahl, drawn from
   December 1991 on; the Zusatzzahl of earlier years is not kept. A game whose first rules are
   not known here holds them from the first day a draw can have. */

/* Lotto 6aus49 */
INSERT INTO lottery_rules (lottery_id, valid_from, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, DATE '1955-10-09', 6, 1, 49, 0, 0, 0 FROM lotteries WHERE lottery_name = 'Lotto 6aus49';
INSERT INTO lottery_rules (lottery_id, valid_from, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, DATE '1991-12-07', 6, 1, 49, 1, 0, 9 FROM lotteries WHERE lottery_name = 'Lotto 6aus49';

/* Eurojackpot */
INSERT INTO lottery_rules (lottery_id, valid_from, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, DATE '2012-03-23', 5, 1, 50, 2, 1, 8 FROM lotteries WHERE lottery_name = 'Eurojackpot';
INSERT INTO lottery_rules (lottery_id, valid_from, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, DATE '2014-10-10', 5, 1, 50, 2, 1, 10 FROM lotteries WHERE lottery_name = 'Eurojackpot';
INSERT INTO lottery_rules (lottery_id, valid_from, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, DATE '2022-03-25', 5, 1, 50, 2, 1, 12 FROM lotteries WHERE lottery_name = 'Eurojackpot';

/* EuroMillions */
INSERT INTO lottery_rules (lottery_id, valid_from, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, DATE '2004-02-13', 5, 1, 50, 2, 1, 9 FROM lotteries WHERE lottery_name = 'EuroMillions';
INSERT INTO lottery_rules (lottery_id, valid_from, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, DATE '2011-05-10', 5, 1, 50, 2, 1, 11 FROM lotteries WHERE lottery_name = 'EuroMillions';
INSERT INTO lottery_rules (lottery_id, valid_from, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, DATE '2016-09-24', 5, 1, 50, 2, 1, 12 FROM lotteries WHERE lottery_name = 'EuroMillions';

/* Lotto */
INSERT INTO lottery_rules (lottery_id, valid_from, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, DATE '1994-11-19', 6, 1, 49, 1, 1, 49 FROM lotteries WHERE lottery_name = 'Lotto';
INSERT INTO lottery_rules (lottery_id, valid_from, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, DATE '2015-10-10', 6, 1, 59, 1, 1, 59 FROM lotteries WHERE lottery_name = 'Lotto';

/* Powerball */
INSERT INTO lottery_rules (lottery_id, valid_from, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, DATE '1997-11-01', 5, 1, 49, 1, 1, 42 FROM lotteries WHERE lottery_name = 'Powerball';
INSERT INTO lottery_rules (lottery_id, valid_from, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, DATE '2002-10-09', 5, 1, 53, 1, 1, 42 FROM lotteries WHERE lottery_name = 'Powerball';
INSERT INTO lottery_rules (lottery_id, valid_from, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, DATE '2005-08-31', 5, 1, 55, 1, 1, 42 FROM lotteries WHERE lottery_name = 'Powerball';
INSERT INTO lottery_rules (lottery_id, valid_from, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, DATE '2009-01-07', 5, 1, 59, 1, 1, 39 FROM lotteries WHERE lottery_name = 'Powerball';
INSERT INTO lottery_rules (lottery_id, valid_from, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, DATE '2012-01-15', 5, 1, 59, 1, 1, 35 FROM lotteries WHERE lottery_name = 'Powerball';
INSERT INTO lottery_rules (lottery_id, valid_from, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, DATE '2015-10-07', 5, 1, 69, 1, 1, 26 FROM lotteries WHERE lottery_name = 'Powerball';

/* Mega Millions */
INSERT INTO lottery_rules (lottery_id, valid_from, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, DATE '2002-05-17', 5, 1, 52, 1, 1, 52 FROM lotteries WHERE lottery_name = 'Mega Millions';
INSERT INTO lottery_rules (lottery_id, valid_from, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, DATE '2005-06-22', 5, 1, 56, 1, 1, 46 FROM lotteries WHERE lottery_name = 'Mega Millions';
INSERT INTO lottery_rules (lottery_id, valid_from, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, DATE '2013-10-22', 5, 1, 75, 1, 1, 15 FROM lotteries WHERE lottery_name = 'Mega Millions';
INSERT INTO lottery_rules (lottery_id, valid_from, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, DATE '2017-10-31', 5, 1, 70, 1, 1, 25 FROM lotteries WHERE lottery_name = 'Mega Millions';
INSERT INTO lottery_rules (lottery_id, valid_from, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, DATE '2025-04-08', 5, 1, 70, 1, 1, 24 FROM lotteries WHERE lottery_name = 'Mega Millions';

/* Гослото 6 из 45 */
INSERT INTO lottery_rules (lottery_id, valid_from, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, DATE '0100-01-01', 6, 1, 45, 0, 0, 0 FROM lotteries WHERE lottery_name = 'Гослото 6 из 45';

/* Гослото 5 из 36 */
INSERT INTO lottery_rules (lottery_id, valid_from, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, DATE '0100-01-01', 5, 1, 36, 1, 1, 4 FROM lotteries WHERE lottery_name = 'Гослото 5 из 36';

/* Гослото 7 из 49 */
INSERT INTO lottery_rules (lottery_id, valid_from, main_count, main_start, main_finish, extra_count, extra_start, extra_finish)
SELECT id, DATE '0100-01-01', 7, 1, 49, 0, 0, 0 FROM lotteries WHERE lottery_name = 'Гослото 7 из 49';

COMMIT;
