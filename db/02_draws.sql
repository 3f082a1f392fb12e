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
   order of two draws on one date: the order index already narrows the rows to a few.

   Fits the derived rows of one draw into its lottery's history: the draw row is stored with its
   final date and texts; this gives it its position, shifts the positions after it, writes its
   number, pair and triplet rows with their running values, and adds the change to every later
   row of the same lottery. */
CREATE OR ALTER PROCEDURE link_draw (p_draw_id INTEGER)
AS
DECLARE l INTEGER;
DECLARE d DATE;
DECLARE main_txt VARCHAR(1000);
DECLARE extra_txt VARCHAR(1000);
DECLARE p INTEGER;
DECLARE k SMALLINT;
DECLARE x INTEGER;
DECLARE n1 INTEGER;
DECLARE n2 INTEGER;
DECLARE n3 INTEGER;
DECLARE prev_seq INTEGER;
DECLARE prev_cnt INTEGER;
DECLARE prev_sq BIGINT;
DECLARE next_seq INTEGER;
DECLARE in_draw SMALLINT;
DECLARE delta BIGINT;
DECLARE newest BOOLEAN;
BEGIN
    SELECT lottery_id, draw_date, main_numbers, extra_numbers FROM draws WHERE id = :p_draw_id
    INTO l, d, main_txt, extra_txt;

    p = 1;
    SELECT FIRST 1 seq + 1 FROM draws
    WHERE lottery_id = :l AND draw_date <= :d AND (draw_date < :d OR id + 0 < :p_draw_id)
    ORDER BY lottery_id DESC, draw_date DESC, id DESC
    INTO p;
    UPDATE draws SET seq = seq + 1
    WHERE lottery_id = :l AND draw_date >= :d AND (draw_date > :d OR id + 0 > :p_draw_id);
    UPDATE draws SET seq = :p WHERE id = :p_draw_id;

    FOR SELECT DISTINCT num FROM parse_number_list(:main_txt, 'main numbers') INTO x DO
        INSERT INTO draw_numbers (draw_id, kind, number, lottery_id, draw_date, seq, cnt, sq_sum)
        VALUES (:p_draw_id, 0, :x, :l, :d, :p, 0, 0);
    FOR SELECT DISTINCT num FROM parse_number_list(:extra_txt, 'extra numbers') INTO x DO
        INSERT INTO draw_numbers (draw_id, kind, number, lottery_id, draw_date, seq, cnt, sq_sum)
        VALUES (:p_draw_id, 1, :x, :l, :d, :p, 0, 0);
    FOR SELECT kind, number FROM draw_numbers WHERE draw_id = :p_draw_id INTO k, x DO
    BEGIN
        IF (NOT EXISTS (SELECT 1 FROM lottery_numbers
                        WHERE lottery_id = :l AND kind = :k AND number = :x)) THEN
            INSERT INTO lottery_numbers (lottery_id, kind, number) VALUES (:l, :k, :x);
    END

    /* A draw in the middle of the history changes, for every number of the lottery, the
       distance that spans it and the positions and running sums after it. The newest draw has
       nothing after it: only its own numbers need their running values. */
    newest = IIF(EXISTS (SELECT 1 FROM draws
                         WHERE lottery_id = :l AND draw_date >= :d
                           AND (draw_date > :d OR id + 0 > :p_draw_id)), FALSE, TRUE);
    FOR SELECT kind, number FROM lottery_numbers
        WHERE lottery_id = :l AND :newest = FALSE
        UNION ALL
        SELECT kind, number FROM draw_numbers WHERE draw_id = :p_draw_id AND :newest = TRUE
        INTO k, x DO
    BEGIN
        prev_seq = NULL;
        prev_cnt = 0;
        prev_sq = 0;
        SELECT FIRST 1 seq, cnt, sq_sum FROM draw_numbers
        WHERE lottery_id = :l AND kind = :k AND number = :x
          AND draw_date <= :d AND (draw_date < :d OR draw_id + 0 < :p_draw_id)
        ORDER BY lottery_id DESC, kind DESC, number DESC, draw_date DESC, draw_id DESC
        INTO prev_seq, prev_cnt, prev_sq;

        next_seq = NULL;
        SELECT FIRST 1 seq FROM draw_numbers
        WHERE lottery_id = :l AND kind = :k AND number = :x
          AND draw_date >= :d AND (draw_date > :d OR draw_id + 0 > :p_draw_id)
        ORDER BY lottery_id, kind, number, draw_date, draw_id
        INTO next_seq;

        in_draw = 0;
        IF (EXISTS (SELECT 1 FROM draw_numbers
                    WHERE draw_id = :p_draw_id AND kind = :k AND number = :x)) THEN
        BEGIN
            in_draw = 1;
            UPDATE draw_numbers
            SET cnt = :prev_cnt + 1,
                sq_sum = IIF(:prev_seq IS NULL, 0, :prev_sq + (:p - :prev_seq) * (:p - :prev_seq))
            WHERE draw_id = :p_draw_id AND kind = :k AND number = :x;
        END

        IF (next_seq IS NOT NULL) THEN
        BEGIN
            /* next_seq is still the old position; the next hit moves to next_seq + 1. */
            IF (in_draw = 1) THEN
                delta = (next_seq + 1 - p) * (next_seq + 1 - p)
                        + IIF(prev_seq IS NULL, 0, (p - prev_seq) * (p - prev_seq)
                                                   - (next_seq - prev_seq) * (next_seq - prev_seq));
            ELSE
                delta = IIF(prev_seq IS NULL, 0, 2 * (next_seq - prev_seq) + 1);
            UPDATE draw_numbers SET seq = seq + 1, cnt = cnt + :in_draw, sq_sum = sq_sum + :delta
            WHERE lottery_id = :l AND kind = :k AND number = :x
              AND draw_date >= :d AND (draw_date > :d OR draw_id + 0 > :p_draw_id);
        END
    END

    FOR SELECT a.number, b.number FROM draw_numbers a
        JOIN draw_numbers b ON b.draw_id = a.draw_id AND b.kind = 0 AND b.number > a.number
        WHERE a.draw_id = :p_draw_id AND a.kind = 0
        INTO n1, n2 DO
    BEGIN
        prev_cnt = 0;
        SELECT FIRST 1 cnt FROM draw_pairs
        WHERE lottery_id = :l AND n1 = :n1 AND n2 = :n2
          AND draw_date <= :d AND (draw_date < :d OR draw_id + 0 < :p_draw_id)
        ORDER BY lottery_id DESC, n1 DESC, n2 DESC, draw_date DESC, draw_id DESC
        INTO prev_cnt;
        UPDATE draw_pairs SET cnt = cnt + 1
        WHERE lottery_id = :l AND n1 = :n1 AND n2 = :n2
          AND draw_date >= :d AND (draw_date > :d OR draw_id + 0 > :p_draw_id);
        INSERT INTO draw_pairs (draw_id, n1, n2, lottery_id, draw_date, cnt)
        VALUES (:p_draw_id, :n1, :n2, :l, :d, :prev_cnt + 1);
        IF (NOT EXISTS (SELECT 1 FROM lottery_pairs
                        WHERE lottery_id = :l AND n1 = :n1 AND n2 = :n2)) THEN
            INSERT INTO lottery_pairs (lottery_id, n1, n2) VALUES (:l, :n1, :n2);
    END

    FOR SELECT a.number, b.number, c.number FROM draw_numbers a
        JOIN draw_numbers b ON b.draw_id = a.draw_id AND b.kind = 0 AND b.number > a.number
        JOIN draw_numbers c ON c.draw_id = a.draw_id AND c.kind = 0 AND c.number > b.number
        WHERE a.draw_id = :p_draw_id AND a.kind = 0
        INTO n1, n2, n3 DO
    BEGIN
        prev_cnt = 0;
        SELECT FIRST 1 cnt FROM draw_triplets
        WHERE lottery_id = :l AND n1 = :n1 AND n2 = :n2 AND n3 = :n3
          AND draw_date <= :d AND (draw_date < :d OR draw_id + 0 < :p_draw_id)
        ORDER BY lottery_id DESC, n1 DESC, n2 DESC, n3 DESC, draw_date DESC, draw_id DESC
        INTO prev_cnt;
        UPDATE draw_triplets SET cnt = cnt + 1
        WHERE lottery_id = :l AND n1 = :n1 AND n2 = :n2 AND n3 = :n3
          AND draw_date >= :d AND (draw_date > :d OR draw_id + 0 > :p_draw_id);
        INSERT INTO draw_triplets (draw_id, n1, n2, n3, lottery_id, draw_date, cnt)
        VALUES (:p_draw_id, :n1, :n2, :n3, :l, :d, :prev_cnt + 1);
        IF (NOT EXISTS (SELECT 1 FROM lottery_triplets
                        WHERE lottery_id = :l AND n1 = :n1 AND n2 = :n2 AND n3 = :n3)) THEN
            INSERT INTO lottery_triplets (lottery_id, n1, n2, n3) VALUES (:l, :n1, :n2, :n3);
    END
END^

/* The reverse of link_draw: takes the draw's derived rows out of its lottery's history, as if
   the draw were not there. The draw row itself stays. */
CREATE OR ALTER PROCEDURE unlink_draw (p_draw_id INTEGER)
AS
DECLARE l INTEGER;
DECLARE d DATE;
DECLARE p INTEGER;
DECLARE k SMALLINT;
DECLARE x INTEGER;
DECLARE n1 INTEGER;
DECLARE n2 INTEGER;
DECLARE n3 INTEGER;
DECLARE prev_seq INTEGER;
DECLARE next_seq INTEGER;
DECLARE in_draw SMALLINT;
DECLARE delta BIGINT;
BEGIN
    SELECT lottery_id, draw_date, seq FROM draws WHERE id = :p_draw_id INTO l, d, p;

    FOR SELECT kind, number FROM lottery_numbers WHERE lottery_id = :l INTO k, x DO
    BEGIN
        next_seq = NULL;
        SELECT FIRST 1 seq FROM draw_numbers
        WHERE lottery_id = :l AND kind = :k AND number = :x
          AND draw_date >= :d AND (draw_date > :d OR draw_id + 0 > :p_draw_id)
        ORDER BY lottery_id, kind, number, draw_date, draw_id
        INTO next_seq;
        IF (next_seq IS NOT NULL) THEN
        BEGIN
            prev_seq = NULL;
            SELECT FIRST 1 seq FROM draw_numbers
            WHERE lottery_id = :l AND kind = :k AND number = :x
              AND draw_date <= :d AND (draw_date < :d OR draw_id + 0 < :p_draw_id)
            ORDER BY lottery_id DESC, kind DESC, number DESC, draw_date DESC, draw_id DESC
            INTO prev_seq;
            in_draw = IIF(EXISTS (SELECT 1 FROM draw_numbers
                                  WHERE draw_id = :p_draw_id AND kind = :k AND number = :x), 1, 0);
            /* The next hit moves from next_seq to next_seq - 1. */
            IF (in_draw = 1) THEN
                delta = IIF(prev_seq IS NULL, 0, (next_seq - 1 - prev_seq) * (next_seq - 1 - prev_seq)
                                                 - (p - prev_seq) * (p - prev_seq))
                        - (next_seq - p) * (next_seq - p);
            ELSE
                delta = IIF(prev_seq IS NULL, 0, 1 - 2 * (next_seq - prev_seq));
            UPDATE draw_numbers SET seq = seq - 1, cnt = cnt - :in_draw, sq_sum = sq_sum + :delta
            WHERE lottery_id = :l AND kind = :k AND number = :x
              AND draw_date >= :d AND (draw_date > :d OR draw_id + 0 > :p_draw_id);
        END
    END
    DELETE FROM draw_numbers WHERE draw_id = :p_draw_id;

    FOR SELECT n1, n2 FROM draw_pairs WHERE draw_id = :p_draw_id INTO n1, n2 DO
        UPDATE draw_pairs SET cnt = cnt - 1
        WHERE lottery_id = :l AND n1 = :n1 AND n2 = :n2
          AND draw_date >= :d AND (draw_date > :d OR draw_id + 0 > :p_draw_id);
    DELETE FROM draw_pairs WHERE draw_id = :p_draw_id;

    FOR SELECT n1, n2, n3 FROM draw_triplets WHERE draw_id = :p_draw_id INTO n1, n2, n3 DO
        UPDATE draw_triplets SET cnt = cnt - 1
        WHERE lottery_id = :l AND n1 = :n1 AND n2 = :n2 AND n3 = :n3
          AND draw_date >= :d AND (draw_date > :d OR draw_id + 0 > :p_draw_id);
    DELETE FROM draw_triplets WHERE draw_id = :p_draw_id;

    UPDATE draws SET seq = seq - 1
    WHERE lottery_id = :l AND draw_date >= :d AND (draw_date > :d OR id + 0 > :p_draw_id);
    UPDATE draws SET seq = 0 WHERE id = :p_draw_id;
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

/* A draw that keeps its place gains (APresent) or loses the hit of one number: its own row,
   and the running values of the number's later hits. The spans before (a) and after (b) the
   draw replace, or are replaced by, the one across it (a + b). */
CREATE OR ALTER PROCEDURE set_hit (p_draw_id INTEGER, p_kind SMALLINT, p_number INTEGER,
                                   p_present BOOLEAN)
AS
DECLARE l INTEGER;
DECLARE d DATE;
DECLARE p INTEGER;
DECLARE prev_seq INTEGER;
DECLARE prev_cnt INTEGER;
DECLARE prev_sq BIGINT;
DECLARE next_seq INTEGER;
DECLARE delta BIGINT;
BEGIN
    SELECT lottery_id, draw_date, seq FROM draws WHERE id = :p_draw_id INTO l, d, p;
    prev_seq = NULL;
    prev_cnt = 0;
    prev_sq = 0;
    SELECT FIRST 1 seq, cnt, sq_sum FROM draw_numbers
    WHERE lottery_id = :l AND kind = :p_kind AND number = :p_number
      AND draw_date <= :d AND (draw_date < :d OR draw_id + 0 < :p_draw_id)
    ORDER BY lottery_id DESC, kind DESC, number DESC, draw_date DESC, draw_id DESC
    INTO prev_seq, prev_cnt, prev_sq;
    next_seq = NULL;
    SELECT FIRST 1 seq FROM draw_numbers
    WHERE lottery_id = :l AND kind = :p_kind AND number = :p_number
      AND draw_date >= :d AND (draw_date > :d OR draw_id + 0 > :p_draw_id)
    ORDER BY lottery_id, kind, number, draw_date, draw_id
    INTO next_seq;
    IF (next_seq IS NOT NULL) THEN
    BEGIN
        delta = (next_seq - p) * (next_seq - p)
                + IIF(prev_seq IS NULL, 0, (p - prev_seq) * (p - prev_seq)
                                           - (next_seq - prev_seq) * (next_seq - prev_seq));
        IF (NOT p_present) THEN
            delta = -delta;
        UPDATE draw_numbers
        SET cnt = cnt + IIF(:p_present, 1, -1), sq_sum = sq_sum + :delta
        WHERE lottery_id = :l AND kind = :p_kind AND number = :p_number
          AND draw_date >= :d AND (draw_date > :d OR draw_id + 0 > :p_draw_id);
    END
    IF (p_present) THEN
    BEGIN
        INSERT INTO draw_numbers (draw_id, kind, number, lottery_id, draw_date, seq, cnt, sq_sum)
        VALUES (:p_draw_id, :p_kind, :p_number, :l, :d, :p, :prev_cnt + 1,
                IIF(:prev_seq IS NULL, 0, :prev_sq + (:p - :prev_seq) * (:p - :prev_seq)));
        IF (NOT EXISTS (SELECT 1 FROM lottery_numbers
                        WHERE lottery_id = :l AND kind = :p_kind AND number = :p_number)) THEN
            INSERT INTO lottery_numbers (lottery_id, kind, number) VALUES (:l, :p_kind, :p_number);
    END
    ELSE
        DELETE FROM draw_numbers WHERE draw_id = :p_draw_id AND kind = :p_kind AND number = :p_number;
END^

/* The same for a pair (N3 null) or a triplet of main numbers. */
CREATE OR ALTER PROCEDURE set_combination (p_draw_id INTEGER, p_n1 INTEGER, p_n2 INTEGER,
                                           p_n3 INTEGER, p_present BOOLEAN)
AS
DECLARE l INTEGER;
DECLARE d DATE;
DECLARE prev_cnt INTEGER;
BEGIN
    SELECT lottery_id, draw_date FROM draws WHERE id = :p_draw_id INTO l, d;
    prev_cnt = 0;
    IF (p_n3 IS NULL) THEN
    BEGIN
        UPDATE draw_pairs SET cnt = cnt + IIF(:p_present, 1, -1)
        WHERE lottery_id = :l AND n1 = :p_n1 AND n2 = :p_n2
          AND draw_date >= :d AND (draw_date > :d OR draw_id + 0 > :p_draw_id);
        IF (NOT p_present) THEN
            DELETE FROM draw_pairs WHERE draw_id = :p_draw_id AND n1 = :p_n1 AND n2 = :p_n2;
        ELSE
        BEGIN
            SELECT FIRST 1 cnt FROM draw_pairs
            WHERE lottery_id = :l AND n1 = :p_n1 AND n2 = :p_n2
              AND draw_date <= :d AND (draw_date < :d OR draw_id + 0 < :p_draw_id)
            ORDER BY lottery_id DESC, n1 DESC, n2 DESC, draw_date DESC, draw_id DESC
            INTO prev_cnt;
            INSERT INTO draw_pairs (draw_id, n1, n2, lottery_id, draw_date, cnt)
            VALUES (:p_draw_id, :p_n1, :p_n2, :l, :d, :prev_cnt + 1);
            IF (NOT EXISTS (SELECT 1 FROM lottery_pairs
                            WHERE lottery_id = :l AND n1 = :p_n1 AND n2 = :p_n2)) THEN
                INSERT INTO lottery_pairs (lottery_id, n1, n2) VALUES (:l, :p_n1, :p_n2);
        END
    END
    ELSE
    BEGIN
        UPDATE draw_triplets SET cnt = cnt + IIF(:p_present, 1, -1)
        WHERE lottery_id = :l AND n1 = :p_n1 AND n2 = :p_n2 AND n3 = :p_n3
          AND draw_date >= :d AND (draw_date > :d OR draw_id + 0 > :p_draw_id);
        IF (NOT p_present) THEN
            DELETE FROM draw_triplets
            WHERE draw_id = :p_draw_id AND n1 = :p_n1 AND n2 = :p_n2 AND n3 = :p_n3;
        ELSE
        BEGIN
            SELECT FIRST 1 cnt FROM draw_triplets
            WHERE lottery_id = :l AND n1 = :p_n1 AND n2 = :p_n2 AND n3 = :p_n3
              AND draw_date <= :d AND (draw_date < :d OR draw_id + 0 < :p_draw_id)
            ORDER BY lottery_id DESC, n1 DESC, n2 DESC, n3 DESC, draw_date DESC, draw_id DESC
            INTO prev_cnt;
            INSERT INTO draw_triplets (draw_id, n1, n2, n3, lottery_id, draw_date, cnt)
            VALUES (:p_draw_id, :p_n1, :p_n2, :p_n3, :l, :d, :prev_cnt + 1);
            IF (NOT EXISTS (SELECT 1 FROM lottery_triplets
                            WHERE lottery_id = :l AND n1 = :p_n1 AND n2 = :p_n2 AND n3 = :p_n3)) THEN
                INSERT INTO lottery_triplets (lottery_id, n1, n2, n3) VALUES (:l, :p_n1, :p_n2, :p_n3);
        END
    END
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
    /* A new date moves the draw: out of its old place, into the new one. */
    EXECUTE PROCEDURE unlink_draw(draw_id);
    UPDATE draws
    SET draw_date = :draw_date, main_numbers = :main_numbers, extra_numbers = :extra_numbers
    WHERE id = :draw_id;
    EXECUTE PROCEDURE link_draw(draw_id);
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
