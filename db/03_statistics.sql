/* The statistics of one lottery over one period of days (both ends included). The draws of the
   period are numbered 1..N by draw_date, then id. Each statistic is the difference of running
   values at the period's two ends (see 01_tables.sql), so its cost follows the size of the
   lottery's range, not the length of its history.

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

/* Unordered frequency of each number of the kind in the period. */
CREATE OR ALTER PROCEDURE number_frequency (
    p_lottery_id INTEGER, p_start_date DATE, p_end_date DATE, p_number_kind VARCHAR(20))
RETURNS (number INTEGER, frequency INTEGER)
AS
DECLARE k SMALLINT;
DECLARE in_range BOOLEAN;
DECLARE cnt_to INTEGER;
DECLARE cnt_before INTEGER;
BEGIN
    FOR SELECT kind
        FROM statistics_scope(:p_lottery_id, :p_start_date, :p_end_date, :p_number_kind)
        INTO k DO
    FOR SELECT number, in_range
        FROM number_candidates(:p_lottery_id, :k, :p_start_date, :p_end_date)
        INTO number, in_range DO
    BEGIN
        cnt_to = 0;
        cnt_before = 0;
        SELECT FIRST 1 cnt FROM draw_numbers
        WHERE lottery_id = :p_lottery_id AND kind = :k AND number = :number
          AND draw_date <= :p_end_date
        ORDER BY lottery_id DESC, kind DESC, number DESC, draw_date DESC, draw_id DESC
        INTO cnt_to;
        SELECT FIRST 1 cnt FROM draw_numbers
        WHERE lottery_id = :p_lottery_id AND kind = :k AND number = :number
          AND draw_date < :p_start_date
        ORDER BY lottery_id DESC, kind DESC, number DESC, draw_date DESC, draw_id DESC
        INTO cnt_before;
        frequency = cnt_to - cnt_before;
        IF (in_range OR frequency > 0) THEN
            SUSPEND;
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

/* Unordered pairs of main numbers that occur in the period, with their counts. A short period
   is counted from its own rows; a long one from the running counts of every known pair. */
CREATE OR ALTER PROCEDURE pair_frequency (p_lottery_id INTEGER, p_start_date DATE, p_end_date DATE)
RETURNS (number1 INTEGER, number2 INTEGER, frequency INTEGER)
AS
DECLARE range_start INTEGER;
DECLARE range_finish INTEGER;
DECLARE per_draw INTEGER;
DECLARE draw_count INTEGER;
DECLARE cnt_to INTEGER;
DECLARE cnt_before INTEGER;
BEGIN
    FOR SELECT range_start, range_finish, per_draw, draw_count
        FROM statistics_scope(:p_lottery_id, :p_start_date, :p_end_date, 'main')
        INTO range_start, range_finish, per_draw, draw_count DO
    BEGIN
        IF (draw_count = 0) THEN
            EXIT;
        IF (draw_count * per_draw * (per_draw - 1)
            <= 2 * (range_finish - range_start + 1) * (range_finish - range_start)) THEN
            FOR SELECT p.n1, p.n2, COUNT(*) FROM draws d
                JOIN draw_pairs p ON p.draw_id = d.id + 0
                WHERE d.lottery_id = :p_lottery_id
                  AND d.draw_date BETWEEN :p_start_date AND :p_end_date
                GROUP BY p.n1, p.n2
                INTO number1, number2, frequency DO
                SUSPEND;
        ELSE
            FOR SELECT n1, n2 FROM lottery_pairs WHERE lottery_id = :p_lottery_id
                INTO number1, number2 DO
            BEGIN
                cnt_to = 0;
                cnt_before = 0;
                SELECT FIRST 1 cnt FROM draw_pairs
                WHERE lottery_id = :p_lottery_id AND n1 = :number1 AND n2 = :number2
                  AND draw_date <= :p_end_date
                ORDER BY lottery_id DESC, n1 DESC, n2 DESC, draw_date DESC, draw_id DESC
                INTO cnt_to;
                SELECT FIRST 1 cnt FROM draw_pairs
                WHERE lottery_id = :p_lottery_id AND n1 = :number1 AND n2 = :number2
                  AND draw_date < :p_start_date
                ORDER BY lottery_id DESC, n1 DESC, n2 DESC, draw_date DESC, draw_id DESC
                INTO cnt_before;
                frequency = cnt_to - cnt_before;
                IF (frequency > 0) THEN
                    SUSPEND;
            END
    END
END^

CREATE OR ALTER PROCEDURE get_pair_number_frequency (
    lottery_id INTEGER, period_from TIMESTAMP, period_to TIMESTAMP)
RETURNS (number1 INTEGER, number2 INTEGER, frequency INTEGER)
AS
BEGIN
    FOR SELECT number1, number2, frequency
        FROM pair_frequency(:lottery_id, CAST(:period_from AS DATE), CAST(:period_to AS DATE))
        ORDER BY frequency DESC, number1, number2
        INTO number1, number2, frequency DO
        SUSPEND;
END^

CREATE OR ALTER PROCEDURE triplet_frequency (p_lottery_id INTEGER, p_start_date DATE, p_end_date DATE)
RETURNS (number1 INTEGER, number2 INTEGER, number3 INTEGER, frequency INTEGER)
AS
DECLARE range_start INTEGER;
DECLARE range_finish INTEGER;
DECLARE per_draw BIGINT;
DECLARE width BIGINT;
DECLARE draw_count INTEGER;
DECLARE cnt_to INTEGER;
DECLARE cnt_before INTEGER;
BEGIN
    FOR SELECT range_start, range_finish, per_draw, draw_count
        FROM statistics_scope(:p_lottery_id, :p_start_date, :p_end_date, 'main')
        INTO range_start, range_finish, per_draw, draw_count DO
    BEGIN
        IF (draw_count = 0) THEN
            EXIT;
        width = range_finish - range_start + 1;
        IF (draw_count * per_draw * (per_draw - 1) * (per_draw - 2)
            <= 2 * width * (width - 1) * (width - 2)) THEN
            FOR SELECT t.n1, t.n2, t.n3, COUNT(*) FROM draws d
                JOIN draw_triplets t ON t.draw_id = d.id + 0
                WHERE d.lottery_id = :p_lottery_id
                  AND d.draw_date BETWEEN :p_start_date AND :p_end_date
                GROUP BY t.n1, t.n2, t.n3
                INTO number1, number2, number3, frequency DO
                SUSPEND;
        ELSE
            FOR SELECT n1, n2, n3 FROM lottery_triplets WHERE lottery_id = :p_lottery_id
                INTO number1, number2, number3 DO
            BEGIN
                cnt_to = 0;
                cnt_before = 0;
                SELECT FIRST 1 cnt FROM draw_triplets
                WHERE lottery_id = :p_lottery_id AND n1 = :number1 AND n2 = :number2
                  AND n3 = :number3 AND draw_date <= :p_end_date
                ORDER BY lottery_id DESC, n1 DESC, n2 DESC, n3 DESC, draw_date DESC, draw_id DESC
                INTO cnt_to;
                SELECT FIRST 1 cnt FROM draw_triplets
                WHERE lottery_id = :p_lottery_id AND n1 = :number1 AND n2 = :number2
                  AND n3 = :number3 AND draw_date < :p_start_date
                ORDER BY lottery_id DESC, n1 DESC, n2 DESC, n3 DESC, draw_date DESC, draw_id DESC
                INTO cnt_before;
                frequency = cnt_to - cnt_before;
                IF (frequency > 0) THEN
                    SUSPEND;
            END
    END
END^

CREATE OR ALTER PROCEDURE get_triplet_number_frequency (
    lottery_id INTEGER, period_from TIMESTAMP, period_to TIMESTAMP)
RETURNS (number1 INTEGER, number2 INTEGER, number3 INTEGER, frequency INTEGER)
AS
BEGIN
    FOR SELECT number1, number2, number3, frequency
        FROM triplet_frequency(:lottery_id, CAST(:period_from AS DATE), CAST(:period_to AS DATE))
        ORDER BY frequency DESC, number1, number2, number3
        INTO number1, number2, number3, frequency DO
        SUSPEND;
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
        hit_seq = NULL;
        hit_date = NULL;
        SELECT FIRST 1 seq, draw_date FROM draw_numbers
        WHERE lottery_id = :p_lottery_id AND kind = :k AND number = :number
          AND draw_date <= :p_end_date
        ORDER BY lottery_id DESC, kind DESC, number DESC, draw_date DESC, draw_id DESC
        INTO hit_seq, hit_date;
        IF (hit_date >= p_start_date) THEN
        BEGIN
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
   computed from integers up to the one square root. */
CREATE OR ALTER PROCEDURE get_number_rythm (
    p_lottery_id INTEGER, p_start_date DATE, p_end_date DATE, p_number_kind VARCHAR(20))
RETURNS (number INTEGER, cnt INTEGER, avg_interval NUMERIC(18, 2), uniformity NUMERIC(18, 4))
AS
DECLARE k SMALLINT;
DECLARE first_seq INTEGER;
DECLARE first_cnt INTEGER;
DECLARE first_sq BIGINT;
DECLARE first_date DATE;
DECLARE last_seq INTEGER;
DECLARE last_cnt INTEGER;
DECLARE last_sq BIGINT;
DECLARE span BIGINT;
DECLARE spread BIGINT;
BEGIN
    FOR SELECT kind FROM statistics_scope(:p_lottery_id, :p_start_date, :p_end_date, :p_number_kind)
        INTO k DO
    FOR SELECT number FROM lottery_numbers
        WHERE lottery_id = :p_lottery_id AND kind = :k
        ORDER BY lottery_id, kind, number
        INTO number DO
    BEGIN
        first_date = NULL;
        SELECT FIRST 1 seq, cnt, sq_sum, draw_date FROM draw_numbers
        WHERE lottery_id = :p_lottery_id AND kind = :k AND number = :number
          AND draw_date >= :p_start_date
        ORDER BY lottery_id, kind, number, draw_date, draw_id
        INTO first_seq, first_cnt, first_sq, first_date;
        IF (first_date <= p_end_date) THEN
        BEGIN
            SELECT FIRST 1 seq, cnt, sq_sum FROM draw_numbers
            WHERE lottery_id = :p_lottery_id AND kind = :k AND number = :number
              AND draw_date <= :p_end_date
            ORDER BY lottery_id DESC, kind DESC, number DESC, draw_date DESC, draw_id DESC
            INTO last_seq, last_cnt, last_sq;
            cnt = last_cnt - first_cnt + 1;
            avg_interval = NULL;
            uniformity = NULL;
            IF (cnt > 1) THEN
            BEGIN
                span = last_seq - first_seq;
                spread = (cnt - 1) * (last_sq - first_sq) - span * span;
                avg_interval = ROUND(CAST(span AS NUMERIC(18, 6)) / (cnt - 1), 2);
                uniformity = ROUND(1 - SQRT(spread) / span, 4);
            END
            SUSPEND;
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
