/* Reading the rules of a lottery through time (the table lottery_rules). */

SET TERM ^ ;

/* The rule sets of a lottery ordered by the day from which each holds; the last one is today's.
   A lottery without rows of its own has had the rules of its lotteries row on every day: it
   gives that row, holding from the first day a draw can have. An unknown lottery gives no
   rows. */
CREATE OR ALTER PROCEDURE get_lottery_rules (p_lottery_id INTEGER)
RETURNS (valid_from DATE, main_count INTEGER, main_start INTEGER, main_finish INTEGER,
         extra_count INTEGER, extra_start INTEGER, extra_finish INTEGER)
AS
DECLARE found BOOLEAN = FALSE;
BEGIN
    FOR SELECT valid_from, main_count, main_start, main_finish, extra_count, extra_start,
               extra_finish
        FROM lottery_rules WHERE lottery_id = :p_lottery_id
        ORDER BY lottery_id, valid_from
        INTO valid_from, main_count, main_start, main_finish, extra_count, extra_start,
             extra_finish DO
    BEGIN
        found = TRUE;
        SUSPEND;
    END
    IF (NOT found) THEN
        FOR SELECT DATE '0100-01-01', main_count, main_start, main_finish, extra_count,
                   extra_start, extra_finish
            FROM lotteries WHERE id = :p_lottery_id
            INTO valid_from, main_count, main_start, main_finish, extra_count, extra_start,
                 extra_finish DO
            SUSPEND;
END^

/* The days on which each rule set of a lottery holds, from SPAN_FROM to SPAN_TO (both
   included); the first set has no SPAN_FROM, as it also holds before its date, and the last
   has no SPAN_TO. */
CREATE OR ALTER PROCEDURE lottery_rule_spans (p_lottery_id INTEGER)
RETURNS (span_from DATE, span_to DATE, main_count INTEGER, main_start INTEGER,
         main_finish INTEGER, extra_count INTEGER, extra_start INTEGER, extra_finish INTEGER)
AS
DECLARE next_from DATE;
DECLARE first_set BOOLEAN = TRUE;
DECLARE n_main_count INTEGER;
DECLARE n_main_start INTEGER;
DECLARE n_main_finish INTEGER;
DECLARE n_extra_count INTEGER;
DECLARE n_extra_start INTEGER;
DECLARE n_extra_finish INTEGER;
BEGIN
    /* Each set is given once the next one is read, which ends its span. */
    FOR SELECT valid_from, main_count, main_start, main_finish, extra_count, extra_start,
               extra_finish
        FROM get_lottery_rules(:p_lottery_id)
        INTO next_from, n_main_count, n_main_start, n_main_finish, n_extra_count,
             n_extra_start, n_extra_finish DO
    BEGIN
        IF (first_set) THEN
            first_set = FALSE;
        ELSE
        BEGIN
            span_to = next_from - 1;
            SUSPEND;
            span_from = next_from;
        END
        main_count = n_main_count;
        main_start = n_main_start;
        main_finish = n_main_finish;
        extra_count = n_extra_count;
        extra_start = n_extra_start;
        extra_finish = n_extra_finish;
    END
    IF (NOT first_set) THEN
    BEGIN
        span_to = NULL;
        SUSPEND;
    END
END^

SET TERM ; ^
COMMIT;
