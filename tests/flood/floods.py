"""Key floods whose end state on the painter's screen is known in advance.

The overtype editor keeps its cursor in rows 0 to 22 and columns 0 to 78:
Enter goes to column 0 of the next row and stays on row 22; a character typed
at column 78 replaces the one there. A flood of text lines therefore writes
rows 1 to 21 once and then types over row 22 again and again. The lines that
end it get shorter one by one, so each column of row 22 is left holding the
character of a different line: a key lost, doubled or reordered anywhere in
that tail shows as a wrong cell, and a lost line end shifts the rest.

Keys in between leave no trace of their own once later lines cover them:
with only text and line ends nothing on the screen can count them. They are
covered by what comes after them arriving whole and last.
"""

SYMBOLS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
WIDTH = 78          # columns 0 to 77: a line of this length never sits on column 78
LAST_ROW = 22


def one_row(count):
    """`count` characters without a line end, typed on one row from column 0.

    Returns the text and the row it leaves: columns 0 to 77 hold the first 78
    characters and column 78 the last one (each further character replaces it).
    """
    text = "".join(SYMBOLS[k % len(SYMBOLS)] for k in range(count))
    shown = text[:WIDTH] + (text[-1] if count > WIDTH else "")
    return text, shown.ljust(WIDTH + 1)


def text_lines(total, first_row):
    """`total` keys of text lines, starting with a line end on row first_row - 1.

    Returns the keys and the expected rows first_row to 22, 79 characters each
    (column 79 is never typed), plus the cursor column and the last character.
    """
    head = []
    for row in range(first_row, LAST_ROW):
        label = "%02d:" % row
        head.append(label + "".join(SYMBOLS[(row + k) % len(SYMBOLS)]
                                    for k in range(WIDTH - len(label))))
    # The tail: lengths 78 down to 1, each line of one symbol, the last one
    # without a line end so that the flood ends on a printable key.
    tail = [SYMBOLS[i % len(SYMBOLS)] * (WIDTH - i) for i in range(WIDTH)]

    fixed = 1 + sum(len(line) + 1 for line in head) + sum(len(line) + 1 for line in tail) - 1
    filler_keys = total - fixed
    if filler_keys < 0:
        raise ValueError("a flood of %d keys is too short for its head and tail" % total)
    # Filler lines typed over row 22 before the tail covers them.
    middle = []
    while filler_keys > 0:
        length = min(WIDTH, filler_keys - 1)
        middle.append("".join(SYMBOLS[(len(middle) + k) % len(SYMBOLS)] for k in range(length)))
        filler_keys -= length + 1

    keys = "\r" + "".join(line + "\r" for line in head + middle) + "\r".join(tail)
    assert len(keys) == total, (len(keys), total)

    last_row = [" "] * WIDTH
    for line in tail:
        last_row[: len(line)] = line
    rows = [line.ljust(WIDTH + 1) for line in head] + ["".join(last_row).ljust(WIDTH + 1)]
    return keys, rows, len(tail[-1]), tail[-1][-1]
