/* Writing draws: parsing number lists, keeping the derived rows in step, add_draw, update_draw
   and update_default_language. */

SET TERM ^ ;

/* The numbers of a number list, in order, one row each. The list is whole numbers separated by
   commas; blanks and control characters around a number are ignored; the empty text is the
   empty list. Anything else (an empty piece, a letter, a number outside the 32-bit range) is
   an error that names the list by WHAT. */
CREATE OR ALTER PROCEDURE parse_number_list (txt VARCHAR(1000), what VARCHAR(40))
RETURNS (pos INTEGER, num INTEGER)
AS
DECLARE len INTEGER;
DECLARE piece_start INTEGER;
DECLARE piece_end INTEGER;
DECLARE a INTEGER;
DECLARE b INTEGER;
DECLARE ch VARCHAR(1);
DECLARE negative BOOLEAN;
DECLARE v BIGINT;
DECLARE msg VARCHAR(200);
BEGIN
    IF (txt IS NULL) THEN
        EXIT;
    len = CHAR_LENGTH(txt);
    IF (len = 0) THEN
        EXIT;
    pos = 0;
    piece_start = 1;
    WHILE (piece_start <= len + 1) DO
    BEGIN
        pos = pos + 1;
        piece_end = POSITION(',', txt, piece_start);
        IF (piece_end = 0) THEN
            piece_end = len + 1;
        msg = 'The ' || what || ' are not a list of whole numbers separated by commas: number '
              || pos;
        /* Trim characters up to the blank (control characters included) on both sides. */
        a = piece_start;
        b = piece_end - 1;
        WHILE (a <= b AND SUBSTRING(txt FROM a FOR 1) < '!') DO
            a = a + 1;
        WHILE (b >= a AND SUBSTRING(txt FROM b FOR 1) < '!') DO
            b = b - 1;
        IF (a > b) THEN
            EXCEPTION e_drawscope msg || ' is empty';
        negative = FALSE;
        ch = SUBSTRING(txt FROM a FOR 1);
        IF (ch = '-' OR ch = '+') THEN
        BEGIN
            negative = (ch = '-');
            a = a + 1;
            IF (a > b) THEN
                EXCEPTION e_drawscope msg || ' has no digits';
        END
        v = 0;
        WHILE (a <= b) DO
        BEGIN
            ch = SUBSTRING(txt FROM a FOR 1);
            IF (ch < '0' OR ch > '9') THEN
                EXCEPTION e_drawscope msg || ' is not a whole number';
            v = v * 10 + (ASCII_VAL(ch) - 48);
            IF (v > 2147483648) THEN
                EXCEPTION e_drawscope msg || ' is too large';
            a = a + 1;
        END
        IF (negative) THEN
            v = -v;
        IF (v > 2147483647) THEN
            EXCEPTION e_drawscope msg || ' is too large';
        num = v;
        SUSPEND;
        piece_start = piece_end + 1;
    END
END^

/* Raises the parser's error when TXT is not a number list. */
CREATE OR ALTER PROCEDURE check_number_list (txt VARCHAR(1000), what VARCHAR(40))
AS
DECLARE n INTEGER;
BEGIN
    SELECT COUNT(*) FROM parse_number_list(:txt, :what) INTO n;
END^

/* In the conditions below, "id + 0" keeps the optimizer from scanning the primary key for the
   order of two draws on one date: the order index already narrows the rows to a few. Likewise
   "seq + 0 > 0" keeps it from the position index, where every placed draw of the lottery
   matches.

   The derived rows of a draw change in two steps, each of which keeps the history whole: a draw
   without numbers comes or goes at a place (the positions after it and the gaps that span it
   change), and a draw that keeps its place gains or loses the hit of one number, pair or
   triplet. Each step also changes the marks from the draw's date on (01_tables.sql). */

/* Adds P_CNT and P_SQ to the marks of one number from P_DATE on, and P_NEXT_SQ to those from
   P_NEXT_DATE on (a later or the same day; null for none). */
CREATE OR ALTER PROCEDURE add_to_number_marks (
    p_lottery_id INTEGER, p_kind SMALLINT, p_number INTEGER, p_date DATE, p_cnt INTEGER,
    p_sq BIGINT, p_next_date DATE, p_next_sq BIGINT)
AS
BEGIN
    MERGE INTO mark_numbers t
    USING (SELECT mark_date FROM lottery_marks
           WHERE lottery_id = :p_lottery_id AND mark_date >= :p_date) m
    ON t.lottery_id = :p_lottery_id AND t.kind = :p_kind AND t.number = :p_number
       AND t.mark_date = m.mark_date
    WHEN MATCHED THEN
        UPDATE SET cnt = t.cnt + :p_cnt,
                   sq_sum = t.sq_sum + :p_sq + IIF(m.mark_date >= :p_next_date, :p_next_sq, 0)
    WHEN NOT MATCHED THEN
        INSERT (lottery_id, kind, number, mark_date, cnt, sq_sum)
        VALUES (:p_lottery_id, :p_kind, :p_number, m.mark_date, :p_cnt,
                :p_sq + IIF(m.mark_date >= :p_next_date, :p_next_sq, 0));
END^

/* Adds P_STEP to the marks, from the draw's date on, of every pair and triplet of the draw (of
   triplets, at the marks that keep them). */
CREATE OR ALTER PROCEDURE add_to_combination_marks (p_draw_id INTEGER, p_step INTEGER)
AS
DECLARE l INTEGER;
DECLARE d DATE;
BEGIN
    SELECT lottery_id, draw_date FROM draws WHERE id = :p_draw_id INTO l, d;
    IF (NOT EXISTS (SELECT 1 FROM lottery_marks WHERE lottery_id = :l AND mark_date >= :d)) THEN
        EXIT;
    MERGE INTO mark_pairs t
    USING (SELECT m.mark_date, p.n1, p.n2 FROM lottery_marks m
           JOIN draw_pairs p ON p.draw_id = :p_draw_id
           WHERE m.lottery_id = :l AND m.mark_date >= :d) s
    ON t.lottery_id = :l AND t.mark_date = s.mark_date AND t.n1 = s.n1 AND t.n2 = s.n2
    WHEN MATCHED THEN
        UPDATE SET cnt = t.cnt + :p_step
    WHEN NOT MATCHED THEN
        INSERT (lottery_id, mark_date, n1, n2, cnt) VALUES (:l, s.mark_date, s.n1, s.n2, :p_step);
    MERGE INTO mark_triplets t
    USING (SELECT m.mark_date, p.n1, p.n2, p.n3 FROM lottery_marks m
           JOIN draw_triplets p ON p.draw_id = :p_draw_id
           WHERE m.lottery_id = :l AND m.mark_date >= :d AND m.triplets) s
    ON t.lottery_id = :l AND t.mark_date = s.mark_date AND t.n1 = s.n1 AND t.n2 = s.n2
       AND t.n3 = s.n3
    WHEN MATCHED THEN
        UPDATE SET cnt = t.cnt + :p_step
    WHEN NOT MATCHED THEN
        INSERT (lottery_id, mark_date, n1, n2, n3, cnt)
        VALUES (:l, s.mark_date, s.n1, s.n2, s.n3, :p_step);
END^

/* A draw without numbers comes (P_STEP 1) or goes (-1) at the place of P_DRAW_ID, which holds
   no number rows at the time: the next draw of each number after it is one draw further from
   (or nearer to) the number's draw before it. A gap of 0 marks a number's first draw, which
   has no draw before it to be further from. */
CREATE OR ALTER PROCEDURE shift_gaps (p_draw_id INTEGER, p_step INTEGER)
AS
DECLARE l INTEGER;
DECLARE d DATE;
DECLARE k SMALLINT;
DECLARE x INTEGER;
DECLARE next_id INTEGER;
DECLARE next_gap BIGINT;
DECLARE next_date DATE;
BEGIN
    SELECT lottery_id, draw_date FROM draws WHERE id = :p_draw_id INTO l, d;
    FOR SELECT kind, number FROM lottery_numbers WHERE lottery_id = :l INTO k, x DO
    BEGIN
        next_id = NULL;
        SELECT FIRST 1 draw_id, gap, draw_date FROM draw_numbers
        WHERE lottery_id = :l AND kind = :k AND number = :x
          AND draw_date >= :d AND (draw_date > :d OR draw_id + 0 > :p_draw_id)
        ORDER BY lottery_id, kind, number, draw_date, draw_id
        INTO next_id, next_gap, next_date;
        IF (next_id IS NOT NULL AND next_gap > 0) THEN
        BEGIN
            UPDATE draw_numbers SET gap = gap + :p_step
            WHERE draw_id = :next_id AND kind = :k AND number = :x;
            EXECUTE PROCEDURE add_to_number_marks(l, k, x, next_date, 0, 0, next_date,
                                                  (2 * next_gap + p_step) * p_step);
        END
    END
END^

/* A draw that keeps its place gains (P_PRESENT) or loses the hit of one number: its own row,
   the gap of the number's next draw, which now reaches back to this draw or past it, and the
   number's marks. */
CREATE OR ALTER PROCEDURE set_hit (p_draw_id INTEGER, p_kind SMALLINT, p_number INTEGER,
                                   p_present BOOLEAN)
AS
DECLARE l INTEGER;
DECLARE d DATE;
DECLARE p INTEGER;
DECLARE prev_id INTEGER;
DECLARE prev_seq INTEGER;
DECLARE next_id INTEGER;
DECLARE next_seq INTEGER;
DECLARE next_gap BIGINT;
DECLARE next_date DATE;
DECLARE own BIGINT;
DECLARE new_gap BIGINT;
BEGIN
    SELECT lottery_id, draw_date, seq FROM draws WHERE id = :p_draw_id INTO l, d, p;
    prev_id = NULL;
    SELECT FIRST 1 draw_id FROM draw_numbers
    WHERE lottery_id = :l AND kind = :p_kind AND number = :p_number
      AND draw_date <= :d AND (draw_date < :d OR draw_id + 0 < :p_draw_id)
    ORDER BY lottery_id DESC, kind DESC, number DESC, draw_date DESC, draw_id DESC
    INTO prev_id;
    prev_seq = NULL;
    IF (prev_id IS NOT NULL) THEN
        SELECT seq FROM draws WHERE id = :prev_id INTO prev_seq;
    next_id = NULL;
    SELECT FIRST 1 draw_id, gap, draw_date FROM draw_numbers
    WHERE lottery_id = :l AND kind = :p_kind AND number = :p_number
      AND draw_date >= :d AND (draw_date > :d OR draw_id + 0 > :p_draw_id)
    ORDER BY lottery_id, kind, number, draw_date, draw_id
    INTO next_id, next_gap, next_date;
    next_seq = NULL;
    IF (next_id IS NOT NULL) THEN
        SELECT seq FROM draws WHERE id = :next_id INTO next_seq;

    IF (p_present) THEN
    BEGIN
        own = IIF(prev_seq IS NULL, 0, p - prev_seq);
        INSERT INTO draw_numbers (draw_id, kind, number, lottery_id, draw_date, gap)
        VALUES (:p_draw_id, :p_kind, :p_number, :l, :d, :own);
        new_gap = next_seq - p;
        IF (NOT EXISTS (SELECT 1 FROM lottery_numbers
                        WHERE lottery_id = :l AND kind = :p_kind AND number = :p_number)) THEN
            INSERT INTO lottery_numbers (lottery_id, kind, number) VALUES (:l, :p_kind, :p_number);
    END
    ELSE
    BEGIN
        own = 0;
        SELECT gap FROM draw_numbers WHERE draw_id = :p_draw_id AND kind = :p_kind
                                       AND number = :p_number
        INTO own;
        DELETE FROM draw_numbers
        WHERE draw_id = :p_draw_id AND kind = :p_kind AND number = :p_number;
        new_gap = IIF(prev_seq IS NULL, 0, next_seq - prev_seq);
    END
    IF (next_id IS NOT NULL) THEN
        UPDATE draw_numbers SET gap = :new_gap
        WHERE draw_id = :next_id AND kind = :p_kind AND number = :p_number;
    EXECUTE PROCEDURE add_to_number_marks(l, p_kind, p_number, d, IIF(p_present, 1, -1),
                                          IIF(p_present, own * own, -own * own), next_date,
                                          new_gap * new_gap - next_gap * next_gap);
END^

/* The same for a pair (N3 null) or a triplet of main numbers. */
CREATE OR ALTER PROCEDURE set_combination (p_draw_id INTEGER, p_n1 INTEGER, p_n2 INTEGER,
                                           p_n3 INTEGER, p_present BOOLEAN)
AS
DECLARE l INTEGER;
DECLARE d DATE;
DECLARE step INTEGER;
BEGIN
    SELECT lottery_id, draw_date FROM draws WHERE id = :p_draw_id INTO l, d;
    step = IIF(p_present, 1, -1);
    IF (p_n3 IS NULL) THEN
    BEGIN
        IF (p_present) THEN
            INSERT INTO draw_pairs (draw_id, n1, n2) VALUES (:p_draw_id, :p_n1, :p_n2);
        ELSE
            DELETE FROM draw_pairs WHERE draw_id = :p_draw_id AND n1 = :p_n1 AND n2 = :p_n2;
        MERGE INTO mark_pairs t
        USING (SELECT mark_date FROM lottery_marks WHERE lottery_id = :l AND mark_date >= :d) m
        ON t.lottery_id = :l AND t.mark_date = m.mark_date AND t.n1 = :p_n1 AND t.n2 = :p_n2
        WHEN MATCHED THEN
            UPDATE SET cnt = t.cnt + :step
        WHEN NOT MATCHED THEN
            INSERT (lottery_id, mark_date, n1, n2, cnt) VALUES (:l, m.mark_date, :p_n1, :p_n2, :step);
    END
    ELSE
    BEGIN
        IF (p_present) THEN
            INSERT INTO draw_triplets (draw_id, n1, n2, n3) VALUES (:p_draw_id, :p_n1, :p_n2, :p_n3);
        ELSE
            DELETE FROM draw_triplets
            WHERE draw_id = :p_draw_id AND n1 = :p_n1 AND n2 = :p_n2 AND n3 = :p_n3;
        MERGE INTO mark_triplets t
        USING (SELECT mark_date FROM lottery_marks
               WHERE lottery_id = :l AND mark_date >= :d AND triplets) m
        ON t.lottery_id = :l AND t.mark_date = m.mark_date AND t.n1 = :p_n1 AND t.n2 = :p_n2
           AND t.n3 = :p_n3
        WHEN MATCHED THEN
            UPDATE SET cnt = t.cnt + :step
        WHEN NOT MATCHED THEN
            INSERT (lottery_id, mark_date, n1, n2, n3, cnt)
            VALUES (:l, m.mark_date, :p_n1, :p_n2, :p_n3, :step);
    END
END^

/* Sets a mark in the block of draws around P_DATE when it has grown too long: 256 draws after
   the last mark, or 512 between two marks. The new mark ends the day of the 256th draw of the
   block; its rows are those of the mark before it plus the draws between the two (for
   triplets, the last mark that keeps them). A block of one day cannot be split. */
CREATE OR ALTER PROCEDURE place_mark (p_lottery_id INTEGER, p_date DATE)
AS
DECLARE lo DATE;
DECLARE hi DATE;
DECLARE pos_lo INTEGER;
DECLARE pos_hi INTEGER;
DECLARE lo_from DATE;
DECLARE m DATE;
DECLARE pos_m INTEGER;
DECLARE t_lo DATE;
DECLARE t_hi DATE;
DECLARE pos_t_lo INTEGER;
DECLARE pos_t_hi INTEGER;
DECLARE t_from DATE;
DECLARE triplets BOOLEAN;
BEGIN
    lo = NULL;
    SELECT FIRST 1 mark_date FROM lottery_marks
    WHERE lottery_id = :p_lottery_id AND mark_date < :p_date
    ORDER BY lottery_id DESC, mark_date DESC
    INTO lo;
    hi = NULL;
    SELECT FIRST 1 mark_date FROM lottery_marks
    WHERE lottery_id = :p_lottery_id AND mark_date >= :p_date
    ORDER BY lottery_id, mark_date
    INTO hi;
    pos_lo = 0;
    IF (lo IS NOT NULL) THEN
        SELECT FIRST 1 seq FROM draws WHERE lottery_id = :p_lottery_id AND draw_date <= :lo
        ORDER BY lottery_id DESC, draw_date DESC, id DESC
        INTO pos_lo;
    pos_hi = 0;
    SELECT FIRST 1 seq FROM draws
    WHERE lottery_id = :p_lottery_id AND draw_date <= COALESCE(:hi, DATE '9999-12-31')
    ORDER BY lottery_id DESC, draw_date DESC, id DESC
    INTO pos_hi;
    IF (pos_hi - pos_lo < IIF(hi IS NULL, 256, 512)) THEN
        EXIT;

    /* lo lies before p_date, so the day after it exists. */
    lo_from = IIF(lo IS NULL, DATE '0001-01-01', DATEADD(1 DAY TO lo));
    m = NULL;
    SELECT FIRST 1 SKIP 255 draw_date FROM draws
    WHERE lottery_id = :p_lottery_id AND draw_date >= :lo_from
    ORDER BY lottery_id, draw_date, id
    INTO m;
    IF (m IS NULL OR m = hi) THEN
        EXIT;
    SELECT FIRST 1 seq FROM draws WHERE lottery_id = :p_lottery_id AND draw_date <= :m
    ORDER BY lottery_id DESC, draw_date DESC, id DESC
    INTO pos_m;

    t_lo = NULL;
    SELECT FIRST 1 mark_date FROM lottery_marks
    WHERE lottery_id = :p_lottery_id AND mark_date < :m AND triplets
    ORDER BY lottery_id DESC, mark_date DESC
    INTO t_lo;
    t_hi = NULL;
    SELECT FIRST 1 mark_date FROM lottery_marks
    WHERE lottery_id = :p_lottery_id AND mark_date > :m AND triplets
    ORDER BY lottery_id, mark_date
    INTO t_hi;
    pos_t_lo = 0;
    IF (t_lo IS NOT NULL) THEN
        SELECT FIRST 1 seq FROM draws WHERE lottery_id = :p_lottery_id AND draw_date <= :t_lo
        ORDER BY lottery_id DESC, draw_date DESC, id DESC
        INTO pos_t_lo;
    pos_t_hi = NULL;
    IF (t_hi IS NOT NULL) THEN
        SELECT FIRST 1 seq FROM draws WHERE lottery_id = :p_lottery_id AND draw_date <= :t_hi
        ORDER BY lottery_id DESC, draw_date DESC, id DESC
        INTO pos_t_hi;
    triplets = (pos_m - pos_t_lo >= 1024 OR COALESCE(pos_t_hi - pos_t_lo >= 2048, FALSE));

    INSERT INTO lottery_marks (lottery_id, mark_date, triplets)
    VALUES (:p_lottery_id, :m, :triplets);
    INSERT INTO mark_numbers (lottery_id, kind, number, mark_date, cnt, sq_sum)
    SELECT :p_lottery_id, kind, number, :m, SUM(c), SUM(q) FROM (
        SELECT kind, number, cnt AS c, sq_sum AS q FROM mark_numbers
        WHERE lottery_id = :p_lottery_id AND mark_date = :lo
        UNION ALL
        SELECT n.kind, n.number, 1, CAST(n.gap AS BIGINT) * n.gap FROM draws d
        JOIN draw_numbers n ON n.draw_id = d.id + 0
        WHERE d.lottery_id = :p_lottery_id AND d.draw_date BETWEEN :lo_from AND :m) x
    GROUP BY kind, number
    HAVING SUM(c) > 0;
    INSERT INTO mark_pairs (lottery_id, mark_date, n1, n2, cnt)
    SELECT :p_lottery_id, :m, n1, n2, SUM(c) FROM (
        SELECT t.n1, t.n2, t.cnt AS c FROM lottery_marks k
        JOIN mark_pairs t ON t.lottery_id = k.lottery_id AND t.mark_date = k.mark_date
        WHERE k.lottery_id = :p_lottery_id AND k.mark_date = :lo
        UNION ALL
        SELECT p.n1, p.n2, 1 FROM draws d
        JOIN draw_pairs p ON p.draw_id = d.id + 0
        WHERE d.lottery_id = :p_lottery_id AND d.draw_date BETWEEN :lo_from AND :m) x
    GROUP BY n1, n2
    HAVING SUM(c) > 0;
    IF (NOT triplets) THEN
        EXIT;
    /* t_lo lies before m, so the day after it exists. */
    t_from = IIF(t_lo IS NULL, DATE '0001-01-01', DATEADD(1 DAY TO t_lo));
    INSERT INTO mark_triplets (lottery_id, mark_date, n1, n2, n3, cnt)
    SELECT :p_lottery_id, :m, n1, n2, n3, SUM(c) FROM (
        SELECT t.n1, t.n2, t.n3, t.cnt AS c FROM lottery_marks k
        JOIN mark_triplets t ON t.lottery_id = k.lottery_id AND t.mark_date = k.mark_date
        WHERE k.lottery_id = :p_lottery_id AND k.mark_date = :t_lo
        UNION ALL
        SELECT t.n1, t.n2, t.n3, 1 FROM draws d
        JOIN draw_triplets t ON t.draw_id = d.id + 0
        WHERE d.lottery_id = :p_lottery_id AND d.draw_date BETWEEN :t_from AND :m) x
    GROUP BY n1, n2, n3
    HAVING SUM(c) > 0;
END^

/* Fits the derived rows of one draw into its lottery's history: the draw row holds its final
   date and texts and the positions of every draw are already those of the history with it; it
   has no derived rows yet. */
CREATE OR ALTER PROCEDURE link_rows (p_draw_id INTEGER)
AS
DECLARE l INTEGER;
DECLARE d DATE;
DECLARE main_txt VARCHAR(1000);
DECLARE extra_txt VARCHAR(1000);
DECLARE x INTEGER;
BEGIN
    SELECT lottery_id, draw_date, main_numbers, extra_numbers FROM draws WHERE id = :p_draw_id
    INTO l, d, main_txt, extra_txt;
    /* The newest draw, the usual case, has no gaps after it to widen. */
    IF (EXISTS (SELECT 1 FROM draws
                WHERE lottery_id = :l AND draw_date >= :d
                  AND (draw_date > :d OR id + 0 > :p_draw_id))) THEN
        EXECUTE PROCEDURE shift_gaps(p_draw_id, 1);

    FOR SELECT DISTINCT num FROM parse_number_list(:main_txt, 'main numbers') INTO x DO
        EXECUTE PROCEDURE set_hit(p_draw_id, 0, x, TRUE);
    FOR SELECT DISTINCT num FROM parse_number_list(:extra_txt, 'extra numbers') INTO x DO
        EXECUTE PROCEDURE set_hit(p_draw_id, 1, x, TRUE);
    INSERT INTO draw_pairs (draw_id, n1, n2)
    SELECT a.draw_id, a.number, b.number FROM draw_numbers a
    JOIN draw_numbers b ON b.draw_id = a.draw_id AND b.kind = 0 AND b.number > a.number
    WHERE a.draw_id = :p_draw_id AND a.kind = 0;
    INSERT INTO draw_triplets (draw_id, n1, n2, n3)
    SELECT a.draw_id, a.number, b.number, c.number FROM draw_numbers a
    JOIN draw_numbers b ON b.draw_id = a.draw_id AND b.kind = 0 AND b.number > a.number
    JOIN draw_numbers c ON c.draw_id = a.draw_id AND c.kind = 0 AND c.number > b.number
    WHERE a.draw_id = :p_draw_id AND a.kind = 0;
    EXECUTE PROCEDURE add_to_combination_marks(p_draw_id, 1);
    EXECUTE PROCEDURE place_mark(l, d);
END^

/* The reverse of link_rows: takes the draw's derived rows out of its lottery's history, as if
   the draw were not there. The positions of the draws stay as they are. */
CREATE OR ALTER PROCEDURE unlink_rows (p_draw_id INTEGER)
AS
DECLARE l INTEGER;
DECLARE d DATE;
DECLARE k SMALLINT;
DECLARE x INTEGER;
BEGIN
    SELECT lottery_id, draw_date FROM draws WHERE id = :p_draw_id INTO l, d;
    FOR SELECT kind, number FROM draw_numbers WHERE draw_id = :p_draw_id INTO k, x DO
        EXECUTE PROCEDURE set_hit(p_draw_id, k, x, FALSE);
    EXECUTE PROCEDURE add_to_combination_marks(p_draw_id, -1);
    DELETE FROM draw_pairs WHERE draw_id = :p_draw_id;
    DELETE FROM draw_triplets WHERE draw_id = :p_draw_id;
    IF (EXISTS (SELECT 1 FROM draws
                WHERE lottery_id = :l AND draw_date >= :d
                  AND (draw_date > :d OR id + 0 > :p_draw_id))) THEN
        EXECUTE PROCEDURE shift_gaps(p_draw_id, -1);
END^

/* A draw row that has just been stored, with no derived rows: gives it its position, moves the
   positions after it, and links its rows. */
CREATE OR ALTER PROCEDURE link_draw (p_draw_id INTEGER)
AS
DECLARE l INTEGER;
DECLARE d DATE;
DECLARE p INTEGER;
BEGIN
    SELECT lottery_id, draw_date FROM draws WHERE id = :p_draw_id INTO l, d;
    p = 1;
    SELECT FIRST 1 seq + 1 FROM draws
    WHERE lottery_id = :l AND draw_date <= :d AND (draw_date < :d OR id + 0 < :p_draw_id)
      AND seq + 0 > 0
    ORDER BY lottery_id DESC, draw_date DESC, id DESC
    INTO p;
    UPDATE draws SET seq = seq + 1
    WHERE lottery_id = :l AND draw_date >= :d AND (draw_date > :d OR id + 0 > :p_draw_id)
      AND seq + 0 > 0;
    UPDATE draws SET seq = :p WHERE id = :p_draw_id;
    EXECUTE PROCEDURE link_rows(p_draw_id);
END^

/* Moves a draw to P_DATE with the texts given. Only the draws between its old place and its new
   one change their positions, by one. A row without a position (seq 0: written around add_draw)
   has none to leave and takes one as a new draw does; the positions of the others never count
   such rows, which keep 0 until then. */
CREATE OR ALTER PROCEDURE move_draw (p_draw_id INTEGER, p_date DATE, p_main VARCHAR(1000),
                                     p_extra VARCHAR(1000))
AS
DECLARE l INTEGER;
DECLARE old_date DATE;
DECLARE old_seq INTEGER;
DECLARE p INTEGER;
BEGIN
    SELECT lottery_id, draw_date, seq FROM draws WHERE id = :p_draw_id INTO l, old_date, old_seq;
    EXECUTE PROCEDURE unlink_rows(p_draw_id);
    UPDATE draws SET draw_date = :p_date, main_numbers = :p_main, extra_numbers = :p_extra
    WHERE id = :p_draw_id;
    IF (old_seq = 0) THEN
        UPDATE draws SET seq = seq + 1
        WHERE lottery_id = :l AND draw_date >= :p_date
          AND (draw_date > :p_date OR id + 0 > :p_draw_id) AND seq + 0 > 0;
    ELSE IF (p_date < old_date) THEN
        UPDATE draws SET seq = seq + 1
        WHERE lottery_id = :l AND draw_date >= :p_date AND draw_date <= :old_date
          AND (draw_date > :p_date OR id + 0 > :p_draw_id)
          AND (draw_date < :old_date OR id + 0 < :p_draw_id) AND seq + 0 > 0;
    ELSE
        UPDATE draws SET seq = seq - 1
        WHERE lottery_id = :l AND draw_date >= :old_date AND draw_date <= :p_date
          AND (draw_date > :old_date OR id + 0 > :p_draw_id)
          AND (draw_date < :p_date OR id + 0 < :p_draw_id) AND seq + 0 > 0;
    p = 1;
    SELECT FIRST 1 seq + 1 FROM draws
    WHERE lottery_id = :l AND draw_date <= :p_date AND (draw_date < :p_date OR id + 0 < :p_draw_id)
      AND seq + 0 > 0
    ORDER BY lottery_id DESC, draw_date DESC, id DESC
    INTO p;
    UPDATE draws SET seq = :p WHERE id = :p_draw_id;
    EXECUTE PROCEDURE link_rows(p_draw_id);
END^

CREATE OR ALTER PROCEDURE add_draw (
    lottery_id INTEGER, draw_date DATE, main_numbers VARCHAR(1000), extra_numbers VARCHAR(1000))
RETURNS (draw_id INTEGER)
AS
BEGIN
    IF (lottery_id IS NULL) THEN
        EXCEPTION e_drawscope 'A draw needs a lottery.';
    IF (draw_date IS NULL) THEN
        EXCEPTION e_drawscope 'A draw needs a date.';
    IF (NOT EXISTS (SELECT 1 FROM lotteries WHERE id = :lottery_id)) THEN
        EXCEPTION e_drawscope 'There is no lottery with the id ' || lottery_id || '.';
    main_numbers = COALESCE(main_numbers, '');
    extra_numbers = COALESCE(extra_numbers, '');
    EXECUTE PROCEDURE check_number_list(main_numbers, 'main numbers');
    EXECUTE PROCEDURE check_number_list(extra_numbers, 'extra numbers');

    INSERT INTO draws (lottery_id, draw_date, main_numbers, extra_numbers)
    VALUES (:lottery_id, :draw_date, :main_numbers, :extra_numbers)
    RETURNING id INTO :draw_id;
    EXECUTE PROCEDURE link_draw(draw_id);
END^

/* A correction that keeps the draw's date changes only the numbers, pairs and triplets that
   differ: the rest of the history keeps its running values. */
CREATE OR ALTER PROCEDURE renumber_draw (p_draw_id INTEGER, p_main VARCHAR(1000), p_extra VARCHAR(1000))
AS
DECLARE k SMALLINT;
DECLARE x INTEGER;
DECLARE n1 INTEGER;
DECLARE n2 INTEGER;
DECLARE n3 INTEGER;
BEGIN
    FOR SELECT kind, number FROM draw_numbers WHERE draw_id = :p_draw_id INTO k, x DO
    BEGIN
        IF (NOT EXISTS (SELECT 1 FROM parse_number_list(IIF(:k = 0, :p_main, :p_extra), 'numbers')
                        WHERE num = :x)) THEN
            EXECUTE PROCEDURE set_hit(p_draw_id, k, x, FALSE);
    END
    FOR SELECT DISTINCT 0, num FROM parse_number_list(:p_main, 'main numbers')
        UNION SELECT DISTINCT 1, num FROM parse_number_list(:p_extra, 'extra numbers')
        INTO k, x DO
    BEGIN
        IF (NOT EXISTS (SELECT 1 FROM draw_numbers
                        WHERE draw_id = :p_draw_id AND kind = :k AND number = :x)) THEN
            EXECUTE PROCEDURE set_hit(p_draw_id, k, x, TRUE);
    END

    /* The main numbers are now in draw_numbers: pairs and triplets follow them. */
    FOR SELECT n1, n2 FROM draw_pairs WHERE draw_id = :p_draw_id INTO n1, n2 DO
    BEGIN
        IF (NOT EXISTS (SELECT 1 FROM draw_numbers WHERE draw_id = :p_draw_id AND kind = 0 AND number = :n1)
            OR NOT EXISTS (SELECT 1 FROM draw_numbers WHERE draw_id = :p_draw_id AND kind = 0 AND number = :n2)) THEN
            EXECUTE PROCEDURE set_combination(p_draw_id, n1, n2, NULL, FALSE);
    END
    FOR SELECT n1, n2, n3 FROM draw_triplets WHERE draw_id = :p_draw_id INTO n1, n2, n3 DO
    BEGIN
        IF (NOT EXISTS (SELECT 1 FROM draw_numbers WHERE draw_id = :p_draw_id AND kind = 0 AND number = :n1)
            OR NOT EXISTS (SELECT 1 FROM draw_numbers WHERE draw_id = :p_draw_id AND kind = 0 AND number = :n2)
            OR NOT EXISTS (SELECT 1 FROM draw_numbers WHERE draw_id = :p_draw_id AND kind = 0 AND number = :n3)) THEN
            EXECUTE PROCEDURE set_combination(p_draw_id, n1, n2, n3, FALSE);
    END
    FOR SELECT a.number, b.number FROM draw_numbers a
        JOIN draw_numbers b ON b.draw_id = a.draw_id AND b.kind = 0 AND b.number > a.number
        WHERE a.draw_id = :p_draw_id AND a.kind = 0
        INTO n1, n2 DO
    BEGIN
        IF (NOT EXISTS (SELECT 1 FROM draw_pairs WHERE draw_id = :p_draw_id AND n1 = :n1 AND n2 = :n2)) THEN
            EXECUTE PROCEDURE set_combination(p_draw_id, n1, n2, NULL, TRUE);
    END
    FOR SELECT a.number, b.number, c.number FROM draw_numbers a
        JOIN draw_numbers b ON b.draw_id = a.draw_id AND b.kind = 0 AND b.number > a.number
        JOIN draw_numbers c ON c.draw_id = a.draw_id AND c.kind = 0 AND c.number > b.number
        WHERE a.draw_id = :p_draw_id AND a.kind = 0
        INTO n1, n2, n3 DO
    BEGIN
        IF (NOT EXISTS (SELECT 1 FROM draw_triplets
                        WHERE draw_id = :p_draw_id AND n1 = :n1 AND n2 = :n2 AND n3 = :n3)) THEN
            EXECUTE PROCEDURE set_combination(p_draw_id, n1, n2, n3, TRUE);
    END
END^

CREATE OR ALTER PROCEDURE update_draw (
    draw_id INTEGER, draw_date DATE, main_numbers VARCHAR(1000), extra_numbers VARCHAR(1000))
AS
BEGIN
    IF (draw_id IS NULL) THEN
        EXCEPTION e_drawscope 'No draw was given to update.';
    IF (draw_date IS NULL) THEN
        EXCEPTION e_drawscope 'A draw needs a date.';
    IF (NOT EXISTS (SELECT 1 FROM draws WHERE id = :draw_id)) THEN
        EXCEPTION e_drawscope 'There is no draw with the id ' || draw_id || '.';
    main_numbers = COALESCE(main_numbers, '');
    extra_numbers = COALESCE(extra_numbers, '');
    EXECUTE PROCEDURE check_number_list(main_numbers, 'main numbers');
    EXECUTE PROCEDURE check_number_list(extra_numbers, 'extra numbers');

    IF (EXISTS (SELECT 1 FROM draws WHERE id = :draw_id AND draw_date = :draw_date)) THEN
    BEGIN
        UPDATE draws SET main_numbers = :main_numbers, extra_numbers = :extra_numbers
        WHERE id = :draw_id;
        EXECUTE PROCEDURE renumber_draw(draw_id, main_numbers, extra_numbers);
        EXIT;
    END
    EXECUTE PROCEDURE move_draw(draw_id, draw_date, main_numbers, extra_numbers);
END^

CREATE OR ALTER PROCEDURE update_default_language (language_id INTEGER)
AS
BEGIN
    IF (NOT EXISTS (SELECT 1 FROM languages WHERE id = :language_id)) THEN
        EXCEPTION e_drawscope 'There is no language with the id '
                              || COALESCE(language_id, 'NULL') || '.';
    UPDATE languages SET is_default = (id = :language_id)
    WHERE is_default <> (id = :language_id);
END^

SET TERM ; ^
COMMIT;
