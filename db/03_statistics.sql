/* The statistics of one lottery over one period of days (both ends included). The draws of the
   period are numbered 1..N by draw_date, then id. A count over a period is the difference of
   running values at its two ends, each taken from the mark nearest to it plus the few draws
   between the mark and the end (see 01_tables.sql), so its cost follows the size of the
   lottery's range, not the length of its history; a short period counts its own draws.

   The range of a number kind over a period is the union of the ranges of the lottery's rule
   sets that hold on some day of it (02_rules.sql); a rule set without numbers of the kind adds
   nothing. */

SET TERM ^ ;

/* The range and the count per draw of kind P_KIND (0 main, 1 extra) of each rule set that holds
   on some day of the period and draws numbers of that kind, by the start of its range. */
CREATE OR ALTER PROCEDURE kind_ranges (
    p_lottery_id INTEGER, p_kind SMALLINT, p_start_date DATE, p_end_date DATE)
RETURNS (range_start INTEGER, range_finish INTEGER, per_draw INTEGER)
AS
BEGIN
    FOR SELECT IIF(:p_kind = 0, s.main_start, s.extra_start),
               IIF(:p_kind = 0, s.main_finish, s.extra_finish),
               IIF(:p_kind = 0, s.main_count, s.extra_count)
        FROM lottery_rule_spans(:p_lottery_id) s
        WHERE (s.span_from IS NULL OR s.span_from <= :p_end_date)
          AND (s.span_to IS NULL OR s.span_to >= :p_start_date)
        ORDER BY 1
        INTO range_start, range_finish, per_draw DO
        IF (per_draw > 0) THEN
            SUSPEND;
END^

/* Checks the arguments shared by the statistics and gives the number kind as 0 (main) or
   1 (extra), the lowest and highest number of the kind's range and its largest count per draw
   over the period, and the period's first and last position. Gives no row when there is
   nothing to count: an unknown lottery, a kind that no rule set of the period has, or a period
   that ends before it starts. */
CREATE OR ALTER PROCEDURE statistics_scope (
    p_lottery_id INTEGER, p_start_date DATE, p_end_date DATE, p_number_kind VARCHAR(20))
RETURNS (kind SMALLINT, range_start INTEGER, range_finish INTEGER, per_draw INTEGER,
         seq_lo INTEGER, seq_hi INTEGER, draw_count INTEGER)
AS
BEGIN
    IF (p_lottery_id IS NULL) THEN
        EXCEPTION e_drawscope 'The statistics need a lottery.';
    IF (p_start_date IS NULL OR p_end_date IS NULL) THEN
        EXCEPTION e_drawscope 'The statistics need the first and the last day of the period.';
    IF (p_number_kind IS NULL OR p_number_kind NOT IN ('main', 'extra')) THEN
        EXCEPTION e_drawscope 'The number kind must be "main" or "extra", not "'
                              || COALESCE(LEFT(p_number_kind, 20), 'NULL') || '".';
    kind = IIF(p_number_kind = 'main', 0, 1);
    IF (p_start_date > p_end_date) THEN
        EXIT;
    SELECT MIN(r.range_start), MAX(r.range_finish), MAX(r.per_draw)
    FROM kind_ranges(:p_lottery_id, :kind, :p_start_date, :p_end_date) r
    INTO range_start, range_finish, per_draw;
    IF (per_draw IS NULL) THEN
        EXIT;

    seq_lo = NULL;
    seq_hi = NULL;
    SELECT FIRST 1 seq FROM draws WHERE lottery_id = :p_lottery_id AND draw_date >= :p_start_date
    ORDER BY lottery_id, draw_date, id
    INTO seq_lo;
    SELECT FIRST 1 seq FROM draws WHERE lottery_id = :p_lottery_id AND draw_date <= :p_end_date
    ORDER BY lottery_id DESC, draw_date DESC, id DESC
    INTO seq_hi;
    draw_count = IIF(seq_lo IS NULL OR seq_hi IS NULL OR seq_hi < seq_lo, 0, seq_hi - seq_lo + 1);
    SUSPEND;
END^

/* Where a statistic over the period [P_START_DATE, P_END_DATE] takes its running values from.
   Its counts are
       (rows of MARK_HI) - (rows of MARK_LO)
       + HI_SIGN * (derived rows of the draws dated HI_FROM..HI_TO)
       + LO_SIGN * (derived rows of the draws dated LO_FROM..LO_TO),
   a null mark and a range whose HI_FROM lies after its HI_TO giving nothing. Each end takes the
   mark nearest to it in draws, before or after; the period's own draws are counted instead
   when that reads fewer rows. P_TRIPLETS takes only the marks that keep triplets. P_PER_DRAW is the number of rows a draw adds, P_PER_MARK the
   most rows a mark can have; a mark after n draws holds about P_PER_MARK * (1 - e^(-n *
   P_PER_DRAW / P_PER_MARK)) of them, the keys that have come by then.

   A statement that reads the rows of a mark that may be null asks for the day 0001-01-01
   instead, before every draw the program stores and so no mark's: the index finds it missing at
   once, where a comparison with null would read every row of the lottery's marks. */
CREATE OR ALTER PROCEDURE period_plan (
    p_lottery_id INTEGER, p_start_date DATE, p_end_date DATE, p_per_draw BIGINT,
    p_per_mark BIGINT, p_triplets BOOLEAN)
RETURNS (mark_hi DATE, hi_from DATE, hi_to DATE, hi_sign SMALLINT,
         mark_lo DATE, lo_from DATE, lo_to DATE, lo_sign SMALLINT)
AS
DECLARE pos_hi INTEGER;
DECLARE pos_lo INTEGER;
DECLARE below DATE;
DECLARE above DATE;
DECLARE pos_below INTEGER;
DECLARE pos_above INTEGER;
DECLARE cost_hi BIGINT;
DECLARE cost_lo BIGINT;
DECLARE cost_mark_hi BIGINT;
DECLARE cost_mark_lo BIGINT;
BEGIN
    /* A range too narrow for a pair or a triplet has none to read. */
    p_per_mark = MAXVALUE(p_per_mark, 1);
    /* The positions of the last draw of the period and of the last draw before it. */
    pos_hi = 0;
    SELECT FIRST 1 seq FROM draws WHERE lottery_id = :p_lottery_id AND draw_date <= :p_end_date
    ORDER BY lottery_id DESC, draw_date DESC, id DESC
    INTO pos_hi;
    pos_lo = 0;
    SELECT FIRST 1 seq FROM draws WHERE lottery_id = :p_lottery_id AND draw_date < :p_start_date
    ORDER BY lottery_id DESC, draw_date DESC, id DESC
    INTO pos_lo;

    /* The end: the draws up to P_END_DATE. Without a mark, they are counted from the first. */
    mark_hi = NULL;
    hi_from = DATE '0001-01-01';
    hi_to = p_end_date;
    hi_sign = 1;
    cost_hi = pos_hi * p_per_draw;
    below = NULL;
    SELECT FIRST 1 mark_date FROM lottery_marks
    WHERE lottery_id = :p_lottery_id AND mark_date <= :p_end_date
      AND (triplets OR NOT :p_triplets)
    ORDER BY lottery_id DESC, mark_date DESC
    INTO below;
    above = NULL;
    SELECT FIRST 1 mark_date FROM lottery_marks
    WHERE lottery_id = :p_lottery_id AND mark_date > :p_end_date
      AND (triplets OR NOT :p_triplets)
    ORDER BY lottery_id, mark_date
    INTO above;
    IF (below IS NOT NULL) THEN
    BEGIN
        pos_below = 0;
        SELECT FIRST 1 seq FROM draws WHERE lottery_id = :p_lottery_id AND draw_date <= :below
        ORDER BY lottery_id DESC, draw_date DESC, id DESC
        INTO pos_below;
        IF ((pos_hi - pos_below) * p_per_draw <= cost_hi) THEN
        BEGIN
            mark_hi = below;
            /* The mark lies on or before the end, so a day after it exists. */
            hi_from = IIF(below = p_end_date, DATE '9999-12-31', DATEADD(1 DAY TO below));
            cost_hi = (pos_hi - pos_below) * p_per_draw;
            cost_mark_hi = p_per_mark * (1 - EXP(-1.0 * pos_below * p_per_draw / p_per_mark));
        END
    END
    IF (above IS NOT NULL) THEN
    BEGIN
        pos_above = 0;
        SELECT FIRST 1 seq FROM draws WHERE lottery_id = :p_lottery_id AND draw_date <= :above
        ORDER BY lottery_id DESC, draw_date DESC, id DESC
        INTO pos_above;
        IF ((pos_above - pos_hi) * p_per_draw < cost_hi) THEN
        BEGIN
            mark_hi = above;
            hi_from = DATEADD(1 DAY TO p_end_date);
            hi_to = above;
            hi_sign = -1;
            cost_hi = (pos_above - pos_hi) * p_per_draw;
            cost_mark_hi = p_per_mark * (1 - EXP(-1.0 * pos_above * p_per_draw / p_per_mark));
        END
    END

    /* The start: the draws before P_START_DATE, taken away. */
    mark_lo = NULL;
    lo_sign = -1;
    IF (pos_lo = 0) THEN
    BEGIN
        lo_from = DATE '9999-12-31';
        lo_to = DATE '0001-01-01';
    END
    ELSE
    BEGIN
        /* A draw lies before the start, so the day before it exists. */
        lo_from = DATE '0001-01-01';
        lo_to = DATEADD(-1 DAY TO p_start_date);
    END
    cost_lo = pos_lo * p_per_draw;
    below = NULL;
    SELECT FIRST 1 mark_date FROM lottery_marks
    WHERE lottery_id = :p_lottery_id AND mark_date < :p_start_date
      AND (triplets OR NOT :p_triplets)
    ORDER BY lottery_id DESC, mark_date DESC
    INTO below;
    above = NULL;
    SELECT FIRST 1 mark_date FROM lottery_marks
    WHERE lottery_id = :p_lottery_id AND mark_date >= :p_start_date
      AND (triplets OR NOT :p_triplets)
    ORDER BY lottery_id, mark_date
    INTO above;
    IF (below IS NOT NULL) THEN
    BEGIN
        pos_below = 0;
        SELECT FIRST 1 seq FROM draws WHERE lottery_id = :p_lottery_id AND draw_date <= :below
        ORDER BY lottery_id DESC, draw_date DESC, id DESC
        INTO pos_below;
        IF ((pos_lo - pos_below) * p_per_draw <= cost_lo) THEN
        BEGIN
            mark_lo = below;
            lo_from = DATEADD(1 DAY TO below);
            lo_to = DATEADD(-1 DAY TO p_start_date);
            cost_lo = (pos_lo - pos_below) * p_per_draw;
            cost_mark_lo = p_per_mark * (1 - EXP(-1.0 * pos_below * p_per_draw / p_per_mark));
        END
    END
    IF (above IS NOT NULL) THEN
    BEGIN
        pos_above = 0;
        SELECT FIRST 1 seq FROM draws WHERE lottery_id = :p_lottery_id AND draw_date <= :above
        ORDER BY lottery_id DESC, draw_date DESC, id DESC
        INTO pos_above;
        IF ((pos_above - pos_lo) * p_per_draw < cost_lo) THEN
        BEGIN
            mark_lo = above;
            lo_from = p_start_date;
            lo_to = above;
            lo_sign = 1;
            cost_lo = (pos_above - pos_lo) * p_per_draw;
            cost_mark_lo = p_per_mark * (1 - EXP(-1.0 * pos_above * p_per_draw / p_per_mark));
        END
    END

    /* The same mark at both ends takes itself away. */
    IF (mark_hi = mark_lo) THEN
    BEGIN
        mark_hi = NULL;
        mark_lo = NULL;
        cost_mark_hi = NULL;
        cost_mark_lo = NULL;
    END
    IF ((pos_hi - pos_lo) * p_per_draw
        <= cost_hi + cost_lo + COALESCE(cost_mark_hi, 0) + COALESCE(cost_mark_lo, 0)) THEN
    BEGIN
        mark_hi = NULL;
        hi_from = p_start_date;
        hi_to = p_end_date;
        hi_sign = 1;
        mark_lo = NULL;
        lo_from = DATE '9999-12-31';
        lo_to = DATE '0001-01-01';
    END
    SUSPEND;
END^

/* The whole numbers from A to B. */
CREATE OR ALTER PROCEDURE int_range (a INTEGER, b INTEGER)
RETURNS (i INTEGER)
AS
BEGIN
    i = a;
    WHILE (i <= b) DO
    BEGIN
        SUSPEND;
        i = i + 1;
    END
END^

/* The numbers a statistic of one kind reports on over a period: every number of the kind's
   range, then the stored numbers outside it (which count only where they occur). The ranges of
   the rule sets are merged as they come, by their start; a range that begins after the end of
   the numbers so far leaves a hole. */
CREATE OR ALTER PROCEDURE number_candidates (
    p_lottery_id INTEGER, p_kind SMALLINT, p_start_date DATE, p_end_date DATE)
RETURNS (number INTEGER, in_range BOOLEAN)
AS
DECLARE a INTEGER;
DECLARE b INTEGER;
DECLARE lowest INTEGER;
DECLARE next_start INTEGER;
DECLARE next_finish INTEGER;
DECLARE holes BOOLEAN = FALSE;
BEGIN
    in_range = TRUE;
    FOR SELECT range_start, range_finish
        FROM kind_ranges(:p_lottery_id, :p_kind, :p_start_date, :p_end_date)
        INTO next_start, next_finish DO
    BEGIN
        IF (a IS NULL) THEN
        BEGIN
            a = next_start;
            b = next_finish;
            lowest = next_start;
        END
        ELSE IF (next_start > b + 1) THEN
        BEGIN
            FOR SELECT i FROM int_range(:a, :b) INTO number DO
                SUSPEND;
            holes = TRUE;
            a = next_start;
            b = next_finish;
        END
        ELSE IF (next_finish > b) THEN
            b = next_finish;
    END
    IF (a IS NULL) THEN
        EXIT;
    FOR SELECT i FROM int_range(:a, :b) INTO number DO
        SUSPEND;
    /* b is now the highest number of every range. */
    in_range = FALSE;
    FOR SELECT number FROM lottery_numbers
        WHERE lottery_id = :p_lottery_id AND kind = :p_kind
          AND (number < :lowest OR number > :b OR :holes = TRUE)
        INTO number DO
    BEGIN
        IF (NOT holes OR number < lowest OR number > b) THEN
            SUSPEND;
        ELSE IF (NOT EXISTS (SELECT 1 FROM kind_ranges(:p_lottery_id, :p_kind, :p_start_date,
                                                       :p_end_date) r
                             WHERE :number BETWEEN r.range_start AND r.range_finish)) THEN
            SUSPEND;
    END
END^

/* The draws of the period that hold one number, and the sum of the squares of their gaps, from
   the plan of period_plan. */
CREATE OR ALTER PROCEDURE number_count (
    p_lottery_id INTEGER, p_kind SMALLINT, p_number INTEGER, mark_hi DATE, hi_from DATE,
    hi_to DATE, hi_sign SMALLINT, mark_lo DATE, lo_from DATE, lo_to DATE, lo_sign SMALLINT)
RETURNS (cnt INTEGER, sq_sum BIGINT)
AS
DECLARE c INTEGER;
DECLARE q BIGINT;
BEGIN
    cnt = 0;
    sq_sum = 0;
    IF (mark_hi IS NOT NULL) THEN
    BEGIN
        c = 0;
        q = 0;
        SELECT cnt, sq_sum FROM mark_numbers
        WHERE lottery_id = :p_lottery_id AND kind = :p_kind AND number = :p_number
          AND mark_date = :mark_hi
        INTO c, q;
        cnt = cnt + c;
        sq_sum = sq_sum + q;
    END
    IF (mark_lo IS NOT NULL) THEN
    BEGIN
        c = 0;
        q = 0;
        SELECT cnt, sq_sum FROM mark_numbers
        WHERE lottery_id = :p_lottery_id AND kind = :p_kind AND number = :p_number
          AND mark_date = :mark_lo
        INTO c, q;
        cnt = cnt - c;
        sq_sum = sq_sum - q;
    END
    IF (hi_from <= hi_to) THEN
    BEGIN
        SELECT COUNT(*), COALESCE(SUM(CAST(gap AS BIGINT) * gap), 0) FROM draw_numbers
        WHERE lottery_id = :p_lottery_id AND kind = :p_kind AND number = :p_number
          AND draw_date BETWEEN :hi_from AND :hi_to
        INTO c, q;
        cnt = cnt + hi_sign * c;
        sq_sum = sq_sum + hi_sign * q;
    END
    IF (lo_from <= lo_to) THEN
    BEGIN
        SELECT COUNT(*), COALESCE(SUM(CAST(gap AS BIGINT) * gap), 0) FROM draw_numbers
        WHERE lottery_id = :p_lottery_id AND kind = :p_kind AND number = :p_number
          AND draw_date BETWEEN :lo_from AND :lo_to
        INTO c, q;
        cnt = cnt + lo_sign * c;
        sq_sum = sq_sum + lo_sign * q;
    END
END^

/* Unordered frequency of each number of the kind in the period. */
CREATE OR ALTER PROCEDURE number_frequency (
    p_lottery_id INTEGER, p_start_date DATE, p_end_date DATE, p_number_kind VARCHAR(20))
RETURNS (number INTEGER, frequency INTEGER)
AS
DECLARE k SMALLINT;
DECLARE range_start INTEGER;
DECLARE range_finish INTEGER;
DECLARE per_draw INTEGER;
DECLARE in_range BOOLEAN;
DECLARE mark_hi DATE;
DECLARE hi_from DATE;
DECLARE hi_to DATE;
DECLARE hi_sign SMALLINT;
DECLARE mark_lo DATE;
DECLARE lo_from DATE;
DECLARE lo_to DATE;
DECLARE lo_sign SMALLINT;
DECLARE q BIGINT;
BEGIN
    FOR SELECT kind, range_start, range_finish, per_draw
        FROM statistics_scope(:p_lottery_id, :p_start_date, :p_end_date, :p_number_kind)
        INTO k, range_start, range_finish, per_draw DO
    BEGIN
        SELECT mark_hi, hi_from, hi_to, hi_sign, mark_lo, lo_from, lo_to, lo_sign
        FROM period_plan(:p_lottery_id, :p_start_date, :p_end_date, :per_draw,
                         :range_finish - :range_start + 1, FALSE)
        INTO mark_hi, hi_from, hi_to, hi_sign, mark_lo, lo_from, lo_to, lo_sign;
        FOR SELECT number, in_range
            FROM number_candidates(:p_lottery_id, :k, :p_start_date, :p_end_date)
            INTO number, in_range DO
        BEGIN
            EXECUTE PROCEDURE number_count(p_lottery_id, k, number, mark_hi, hi_from, hi_to,
                                           hi_sign, mark_lo, lo_from, lo_to, lo_sign)
            RETURNING_VALUES frequency, q;
            IF (in_range OR frequency > 0) THEN
                SUSPEND;
        END
    END
END^

CREATE OR ALTER PROCEDURE get_single_number_frequency (
    lottery_id INTEGER, period_from TIMESTAMP, period_to TIMESTAMP)
RETURNS (number INTEGER, frequency INTEGER)
AS
BEGIN
    FOR SELECT number, frequency
        FROM number_frequency(:lottery_id, CAST(:period_from AS DATE), CAST(:period_to AS DATE), 'main')
        ORDER BY frequency DESC, number
        INTO number, frequency DO
        SUSPEND;
END^

CREATE OR ALTER PROCEDURE get_extra_number_frequency (
    lottery_id INTEGER, period_from TIMESTAMP, period_to TIMESTAMP)
RETURNS (number INTEGER, frequency INTEGER)
AS
BEGIN
    FOR SELECT number, frequency
        FROM number_frequency(:lottery_id, CAST(:period_from AS DATE), CAST(:period_to AS DATE), 'extra')
        ORDER BY frequency DESC, number
        INTO number, frequency DO
        SUSPEND;
END^

/* The pairs of main numbers that occur in the period with their counts, the most frequent first
   and then in the order of their numbers. */
CREATE OR ALTER PROCEDURE get_pair_number_frequency (
    lottery_id INTEGER, period_from TIMESTAMP, period_to TIMESTAMP)
RETURNS (number1 INTEGER, number2 INTEGER, frequency INTEGER)
AS
DECLARE p_lottery_id INTEGER;
DECLARE p_start_date DATE;
DECLARE p_end_date DATE;
DECLARE range_start INTEGER;
DECLARE range_finish INTEGER;
DECLARE per_draw BIGINT;
DECLARE width BIGINT;
DECLARE draw_count INTEGER;
DECLARE mark_hi DATE;
DECLARE hi_from DATE;
DECLARE hi_to DATE;
DECLARE hi_sign SMALLINT;
DECLARE mark_lo DATE;
DECLARE lo_from DATE;
DECLARE lo_to DATE;
DECLARE lo_sign SMALLINT;
BEGIN
    p_lottery_id = lottery_id;
    p_start_date = CAST(period_from AS DATE);
    p_end_date = CAST(period_to AS DATE);
    FOR SELECT range_start, range_finish, per_draw, draw_count
        FROM statistics_scope(:p_lottery_id, :p_start_date, :p_end_date, 'main')
        INTO range_start, range_finish, per_draw, draw_count DO
    BEGIN
        IF (draw_count = 0) THEN
            EXIT;
        width = range_finish - range_start + 1;
        SELECT mark_hi, hi_from, hi_to, hi_sign, mark_lo, lo_from, lo_to, lo_sign
        FROM period_plan(:p_lottery_id, :p_start_date, :p_end_date,
                         :per_draw * (:per_draw - 1) / 2, :width * (:width - 1) / 2, FALSE)
        INTO mark_hi, hi_from, hi_to, hi_sign, mark_lo, lo_from, lo_to, lo_sign;
        /* The period's own draws alone, the plan of a short period or history, are counted
           straight, without the marks' terms. */
        IF (mark_hi IS NULL AND mark_lo IS NULL AND lo_from > lo_to AND hi_sign = 1) THEN
        BEGIN
            FOR SELECT p.n1, p.n2, COUNT(*) FROM draws d
                JOIN draw_pairs p ON p.draw_id = d.id + 0
                WHERE d.lottery_id = :p_lottery_id AND d.draw_date BETWEEN :hi_from AND :hi_to
                GROUP BY 1, 2
                ORDER BY 3 DESC, 1, 2
                INTO number1, number2, frequency DO
                SUSPEND;
            EXIT;
        END
        FOR SELECT n1, n2, SUM(c) FROM (
                SELECT t.n1, t.n2, t.cnt AS c FROM mark_pairs t
                WHERE t.lottery_id = :p_lottery_id
                  AND t.mark_date = COALESCE(:mark_hi, DATE '0001-01-01')
                UNION ALL
                SELECT t.n1, t.n2, -t.cnt FROM mark_pairs t
                WHERE t.lottery_id = :p_lottery_id
                  AND t.mark_date = COALESCE(:mark_lo, DATE '0001-01-01')
                UNION ALL
                SELECT p.n1, p.n2, :hi_sign FROM draws d
                JOIN draw_pairs p ON p.draw_id = d.id + 0
                WHERE d.lottery_id = :p_lottery_id AND d.draw_date BETWEEN :hi_from AND :hi_to
                UNION ALL
                SELECT p.n1, p.n2, :lo_sign FROM draws d
                JOIN draw_pairs p ON p.draw_id = d.id + 0
                WHERE d.lottery_id = :p_lottery_id AND d.draw_date BETWEEN :lo_from AND :lo_to) x
            GROUP BY n1, n2
            HAVING SUM(c) > 0
            ORDER BY 3 DESC, 1, 2
            INTO number1, number2, frequency DO
            SUSPEND;
    END
END^

/* The same for triplets. */
CREATE OR ALTER PROCEDURE get_triplet_number_frequency (
    lottery_id INTEGER, period_from TIMESTAMP, period_to TIMESTAMP)
RETURNS (number1 INTEGER, number2 INTEGER, number3 INTEGER, frequency INTEGER)
AS
DECLARE p_lottery_id INTEGER;
DECLARE p_start_date DATE;
DECLARE p_end_date DATE;
DECLARE range_start INTEGER;
DECLARE range_finish INTEGER;
DECLARE per_draw BIGINT;
DECLARE width BIGINT;
DECLARE draw_count INTEGER;
DECLARE mark_hi DATE;
DECLARE hi_from DATE;
DECLARE hi_to DATE;
DECLARE hi_sign SMALLINT;
DECLARE mark_lo DATE;
DECLARE lo_from DATE;
DECLARE lo_to DATE;
DECLARE lo_sign SMALLINT;
BEGIN
    p_lottery_id = lottery_id;
    p_start_date = CAST(period_from AS DATE);
    p_end_date = CAST(period_to AS DATE);
    FOR SELECT range_start, range_finish, per_draw, draw_count
        FROM statistics_scope(:p_lottery_id, :p_start_date, :p_end_date, 'main')
        INTO range_start, range_finish, per_draw, draw_count DO
    BEGIN
        IF (draw_count = 0) THEN
            EXIT;
        width = range_finish - range_start + 1;
        SELECT mark_hi, hi_from, hi_to, hi_sign, mark_lo, lo_from, lo_to, lo_sign
        FROM period_plan(:p_lottery_id, :p_start_date, :p_end_date,
                         :per_draw * (:per_draw - 1) * (:per_draw - 2) / 6,
                         :width * (:width - 1) * (:width - 2) / 6, TRUE)
        INTO mark_hi, hi_from, hi_to, hi_sign, mark_lo, lo_from, lo_to, lo_sign;
        /* The period's own draws alone, the plan of a short period or history, are counted
           straight, without the marks' terms. */
        IF (mark_hi IS NULL AND mark_lo IS NULL AND lo_from > lo_to AND hi_sign = 1) THEN
        BEGIN
            FOR SELECT t.n1, t.n2, t.n3, COUNT(*) FROM draws d
                JOIN draw_triplets t ON t.draw_id = d.id + 0
                WHERE d.lottery_id = :p_lottery_id AND d.draw_date BETWEEN :hi_from AND :hi_to
                GROUP BY 1, 2, 3
                ORDER BY 4 DESC, 1, 2, 3
                INTO number1, number2, number3, frequency DO
                SUSPEND;
            EXIT;
        END
        FOR SELECT n1, n2, n3, SUM(c) FROM (
                SELECT t.n1, t.n2, t.n3, t.cnt AS c FROM mark_triplets t
                WHERE t.lottery_id = :p_lottery_id
                  AND t.mark_date = COALESCE(:mark_hi, DATE '0001-01-01')
                UNION ALL
                SELECT t.n1, t.n2, t.n3, -t.cnt FROM mark_triplets t
                WHERE t.lottery_id = :p_lottery_id
                  AND t.mark_date = COALESCE(:mark_lo, DATE '0001-01-01')
                UNION ALL
                SELECT t.n1, t.n2, t.n3, :hi_sign FROM draws d
                JOIN draw_triplets t ON t.draw_id = d.id + 0
                WHERE d.lottery_id = :p_lottery_id AND d.draw_date BETWEEN :hi_from AND :hi_to
                UNION ALL
                SELECT t.n1, t.n2, t.n3, :lo_sign FROM draws d
                JOIN draw_triplets t ON t.draw_id = d.id + 0
                WHERE d.lottery_id = :p_lottery_id AND d.draw_date BETWEEN :lo_from AND :lo_to) x
            GROUP BY n1, n2, n3
            HAVING SUM(c) > 0
            ORDER BY 4 DESC, 1, 2, 3
            INTO number1, number2, number3, frequency DO
            SUSPEND;
    END
END^

/* For each number of the kind: the date of its last draw in the period and how many draws of
   the period came after that one; a number that never came has GAP = N and no date. */
CREATE OR ALTER PROCEDURE number_gaps (
    p_lottery_id INTEGER, p_start_date DATE, p_end_date DATE, p_number_kind VARCHAR(20))
RETURNS (number INTEGER, gap INTEGER, last_draw_date DATE)
AS
DECLARE k SMALLINT;
DECLARE seq_hi INTEGER;
DECLARE draw_count INTEGER;
DECLARE in_range BOOLEAN;
DECLARE hit_id INTEGER;
DECLARE hit_seq INTEGER;
DECLARE hit_date DATE;
BEGIN
    FOR SELECT kind, seq_hi, draw_count
        FROM statistics_scope(:p_lottery_id, :p_start_date, :p_end_date, :p_number_kind)
        INTO k, seq_hi, draw_count DO
    FOR SELECT number, in_range
        FROM number_candidates(:p_lottery_id, :k, :p_start_date, :p_end_date)
        INTO number, in_range DO
    BEGIN
        hit_id = NULL;
        hit_date = NULL;
        SELECT FIRST 1 draw_id, draw_date FROM draw_numbers
        WHERE lottery_id = :p_lottery_id AND kind = :k AND number = :number
          AND draw_date <= :p_end_date
        ORDER BY lottery_id DESC, kind DESC, number DESC, draw_date DESC, draw_id DESC
        INTO hit_id, hit_date;
        IF (hit_date >= p_start_date) THEN
        BEGIN
            SELECT seq FROM draws WHERE id = :hit_id INTO hit_seq;
            gap = seq_hi - hit_seq;
            last_draw_date = hit_date;
            SUSPEND;
        END
        ELSE IF (in_range) THEN
        BEGIN
            gap = draw_count;
            last_draw_date = NULL;
            SUSPEND;
        END
    END
END^

CREATE OR ALTER PROCEDURE get_number_gaps (
    p_lottery_id INTEGER, p_start_date DATE, p_end_date DATE, p_number_kind VARCHAR(20))
RETURNS (number INTEGER, gap INTEGER, last_draw_date DATE)
AS
BEGIN
    FOR SELECT number, gap, last_draw_date
        FROM number_gaps(:p_lottery_id, :p_start_date, :p_end_date, :p_number_kind)
        ORDER BY number
        INTO number, gap, last_draw_date DO
        SUSPEND;
END^

/* For each number of the kind that came in the period, at draws i1 < ... < ik: CNT = k, the
   mean distance (i(j+1) - ij) and 1 - (population standard deviation / mean) of the distances.
   With D = ik - i1 and S the sum of the squared distances, the ratio is sqrt((k-1)S - D^2) / D,
   computed from integers up to the one square root. S is the sum of the squared gaps of the
   period's draws of the number less that of its first, whose gap reaches back before the
   period. */
CREATE OR ALTER PROCEDURE get_number_rythm (
    p_lottery_id INTEGER, p_start_date DATE, p_end_date DATE, p_number_kind VARCHAR(20))
RETURNS (number INTEGER, cnt INTEGER, avg_interval NUMERIC(18, 2), uniformity NUMERIC(18, 4))
AS
DECLARE k SMALLINT;
DECLARE range_start INTEGER;
DECLARE range_finish INTEGER;
DECLARE per_draw INTEGER;
DECLARE mark_hi DATE;
DECLARE hi_from DATE;
DECLARE hi_to DATE;
DECLARE hi_sign SMALLINT;
DECLARE mark_lo DATE;
DECLARE lo_from DATE;
DECLARE lo_to DATE;
DECLARE lo_sign SMALLINT;
DECLARE first_id INTEGER;
DECLARE first_date DATE;
DECLARE first_gap BIGINT;
DECLARE first_seq INTEGER;
DECLARE last_id INTEGER;
DECLARE last_seq INTEGER;
DECLARE sq BIGINT;
DECLARE span BIGINT;
DECLARE spread BIGINT;
BEGIN
    FOR SELECT kind, range_start, range_finish, per_draw
        FROM statistics_scope(:p_lottery_id, :p_start_date, :p_end_date, :p_number_kind)
        INTO k, range_start, range_finish, per_draw DO
    BEGIN
        SELECT mark_hi, hi_from, hi_to, hi_sign, mark_lo, lo_from, lo_to, lo_sign
        FROM period_plan(:p_lottery_id, :p_start_date, :p_end_date, :per_draw,
                         :range_finish - :range_start + 1, FALSE)
        INTO mark_hi, hi_from, hi_to, hi_sign, mark_lo, lo_from, lo_to, lo_sign;
        FOR SELECT number FROM lottery_numbers
            WHERE lottery_id = :p_lottery_id AND kind = :k
            ORDER BY lottery_id, kind, number
            INTO number DO
        BEGIN
            first_date = NULL;
            SELECT FIRST 1 draw_id, draw_date, gap FROM draw_numbers
            WHERE lottery_id = :p_lottery_id AND kind = :k AND number = :number
              AND draw_date >= :p_start_date
            ORDER BY lottery_id, kind, number, draw_date, draw_id
            INTO first_id, first_date, first_gap;
            IF (first_date <= p_end_date) THEN
            BEGIN
                EXECUTE PROCEDURE number_count(p_lottery_id, k, number, mark_hi, hi_from, hi_to,
                                               hi_sign, mark_lo, lo_from, lo_to, lo_sign)
                RETURNING_VALUES cnt, sq;
                avg_interval = NULL;
                uniformity = NULL;
                IF (cnt > 1) THEN
                BEGIN
                    SELECT FIRST 1 draw_id FROM draw_numbers
                    WHERE lottery_id = :p_lottery_id AND kind = :k AND number = :number
                      AND draw_date <= :p_end_date
                    ORDER BY lottery_id DESC, kind DESC, number DESC, draw_date DESC, draw_id DESC
                    INTO last_id;
                    SELECT seq FROM draws WHERE id = :first_id INTO first_seq;
                    SELECT seq FROM draws WHERE id = :last_id INTO last_seq;
                    span = last_seq - first_seq;
                    spread = (cnt - 1) * (sq - first_gap * first_gap) - span * span;
                    avg_interval = ROUND(CAST(span AS NUMERIC(18, 6)) / (cnt - 1), 2);
                    uniformity = ROUND(1 - SQRT(spread) / span, 4);
                END
                SUSPEND;
            END
        END
    END
END^

/* One row per draw of the period, in order, with HIT 1 when its numbers of the kind hold
   P_NUMBER: the draws and the number's hits are read side by side, both in the order of the
   draws, so that no draw needs a look-up of its own. */
CREATE OR ALTER PROCEDURE get_number_rythm_timeline (
    p_lottery_id INTEGER, p_start_date DATE, p_end_date DATE, p_number_kind VARCHAR(20),
    p_number INTEGER)
RETURNS (draw_date DATE, draw_id INTEGER, hit SMALLINT)
AS
DECLARE k SMALLINT;
DECLARE hit_id INTEGER;
DECLARE c_hits CURSOR FOR (
    SELECT draw_id FROM draw_numbers
    WHERE lottery_id = :p_lottery_id AND kind = :k AND number = :p_number
      AND draw_date BETWEEN :p_start_date AND :p_end_date
    ORDER BY lottery_id, kind, number, draw_date, draw_id);
BEGIN
    IF (p_number IS NULL) THEN
        EXCEPTION e_drawscope 'The timeline needs a number.';
    FOR SELECT kind FROM statistics_scope(:p_lottery_id, :p_start_date, :p_end_date, :p_number_kind)
        INTO k DO
    BEGIN
        OPEN c_hits;
        hit_id = NULL;
        FETCH c_hits INTO hit_id;
        IF (ROW_COUNT = 0) THEN
            hit_id = NULL;
        FOR SELECT draw_date, id FROM draws
            WHERE lottery_id = :p_lottery_id AND draw_date BETWEEN :p_start_date AND :p_end_date
            ORDER BY lottery_id, draw_date, id
            INTO draw_date, draw_id DO
        BEGIN
            hit = 0;
            IF (hit_id = draw_id) THEN
            BEGIN
                hit = 1;
                FETCH c_hits INTO hit_id;
                IF (ROW_COUNT = 0) THEN
                    hit_id = NULL;
            END
            SUSPEND;
        END
        CLOSE c_hits;
    END
END^

SET TERM ; ^
COMMIT;
