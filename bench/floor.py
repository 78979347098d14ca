"""The fewest bytes an xterm-256color needs to go from one screen to another,
as a reference for what the painter sends: every changed glyph in UTF-8, the
cheapest motion between changes (or rewriting the few unchanged cells in
between, when that is shorter), only the SGR parameters that change, runs of
blanks as EL or ECH where shorter, a whole screen as one clear, and a band of
rows moved by one as one scroll (IL/DL or a scroll region with IND/RI).

Screens are lists of rows of cell keys from vt.Screen.keys(): (ch, fg, bg,
bold, blink, underline, reverse), with blanks' fg and weight left out.
"""

CLEAR = len(b"\x1b[H\x1b[2J")
EL = len(b"\x1b[K")


def cup(r, c):
    return len("\x1b[%d;%dH" % (r + 1, c + 1))


def motion(cur, r, c):
    if cur == (r, c):
        return 0
    if cur is not None and cur[0] == r:
        best = cup(r, c)
        best = min(best, len("\x1b[%dG" % (c + 1)))
        if c > cur[1]:
            best = min(best, 3 if c - cur[1] == 1 else len("\x1b[%dC" % (c - cur[1])))
        return best
    return cup(r, c)


def colour_param(base, bright, n):
    return "%d" % (base + n) if n < 8 else "%d" % (bright + n - 8)


def sgr(pen, key):
    """Bytes to go from `pen` to what cell `key` needs; the new pen."""
    if pen is not None and fits(pen, key):
        return 0, pen
    ch, fg, bg, bold, blink, ul, rev = key
    if ch == " ":
        fg = pen[1] if pen is not None else 7
        bold, blink = (pen[2], pen[3]) if pen is not None else (False, False)
    new = (fg, bg, bold, blink, ul, rev)
    params = []
    reset = pen is None or any(p and not n for p, n in zip(pen[2:], new[2:]))
    if reset:
        params.append("0")
    for flag, was, code in zip(new[2:], (None,) * 4 if reset else pen[2:], ("1", "5", "4", "7")):
        if flag and not was:
            params.append(code)
    if reset or fg != pen[0]:
        params.append(colour_param(30, 90, fg if fg is not None else 7))
    if reset or bg != pen[1]:
        params.append(colour_param(40, 100, bg if bg is not None else 0))
    return 3 + len(";".join(params)), new


def fits(pen, key):
    ch, fg, bg, bold, blink, ul, rev = key
    if ch == " ":
        return pen[1] == bg and pen[4] == ul and pen[5] == rev
    return pen == (fg, bg, bold, blink, ul, rev)


def glyph_bytes(key):
    return len(key[0].encode("utf-8"))


def row_cost(r, want, have, cur, pen, cols):
    """Bytes for one row; the cursor and pen afterwards."""
    total = 0
    c = 0
    while c < cols:
        if want[c] == have[c]:
            c += 1
            continue
        key = want[c]
        # Rewriting a short stretch of unchanged cells instead of moving.
        if cur is not None and cur[0] == r and cur[1] < c:
            gap = sum(glyph_bytes(want[i]) for i in range(cur[1], c))
            fit = all(pen is not None and fits(pen, want[i]) for i in range(cur[1], c))
            move = motion(cur, r, c)
        else:
            fit, gap, move = False, 0, motion(cur, r, c)
        total += gap if fit and gap < move else move
        if key[0] == " " and not key[5] and not key[6]:
            end = c
            last = c
            while end < cols and want[end] == key:
                if have[end] != key:
                    last = end
                end += 1
            span = last + 1 - c
            later = any(want[i] != have[i] for i in range(end, cols))
            erase = EL if end == cols else len("\x1b[%dX" % span) + (4 if later else 0)
            if erase < span:
                cost, pen = sgr(pen, key)
                total += cost + erase
                cur = (r, c)
                c = end if end == cols else c + span
                continue
        cost, pen = sgr(pen, key)
        total += cost + glyph_bytes(key)
        cur = (r, c + 1) if c + 1 < cols else None
        c += 1
    return total, cur, pen


def incremental(before, after, pen, cur, cursor):
    """Bytes for the changes and to leave the cursor at `cursor`, from the
    attributes `pen` and the cursor position `cur` (None: not known)."""
    rows, cols = len(after), len(after[0])
    total = 0
    for r in range(rows):
        cost, cur, pen = row_cost(r, after[r], before[r], cur, pen, cols)
        total += cost
    return total + motion(cur, *cursor)


def scroll_cost(top, bottom, down, rows):
    last = bottom == rows - 1
    by_lines = cup(top, 0) + 3 + (0 if last else cup(bottom, 0) + 3)
    region = cup(top if down else bottom, 0) + (2 if down else 1)
    if not (top == 0 and last):
        region += len("\x1b[%d;%dr" % (top + 1, bottom + 1)) + len("\x1b[1;%dr" % rows)
    return min(by_lines, region)


def scrolled(before, after, direction):
    """The best band moved by one in `direction`: (cost, screen after it) or None."""
    rows = len(after)
    best = None
    r = 0
    while r < rows:
        start = r
        gained = 0
        while r < rows and 0 <= r - direction < rows and after[r] == before[r - direction]:
            gained += after[r] != before[r]
            r += 1
        if r > start and gained and (best is None or gained > best[2]):
            best = (start, r - 1, gained)
        r = max(r, start + 1)
    if best is None:
        return None
    a, b, _ = best
    top, bottom = (a - 1, b) if direction > 0 else (a, b + 1)
    moved = [list(row) for row in before]
    # The new row is blank in the default background, which is set first.
    blank_row = [DEFAULT_BLANK] * len(after[0])
    if direction > 0:
        moved[top + 1:bottom + 1] = before[top:bottom]
        moved[top] = blank_row
    else:
        moved[top:bottom] = before[top + 1:bottom + 1]
        moved[bottom] = blank_row
    return scroll_cost(top, bottom, direction > 0, rows), moved


DEFAULT_BLANK = (" ", None, 0, False, False, False, False)


def floor(before, after, pen=None, cur=None, cursor=(0, 0)):
    """The reference byte count, and which way it was reached. `pen`: the
    attributes set before, as (fg, bg, bold, blink, underline, reverse);
    `cur`: where the cursor stood; `cursor`: where it must be left."""
    best = (incremental(before, after, pen, cur, cursor), "changes")
    for direction in (1, -1):
        s = scrolled(before, after, direction)
        if s:
            colour, scrolled_pen = sgr(pen, DEFAULT_BLANK)
            cost = colour + s[0] + incremental(s[1], after, scrolled_pen, None, cursor)
            if cost < best[0]:
                best = (cost, "scroll")
    blanks = {}
    for row in after:
        for key in row:
            if key[0] == " " and not key[5] and not key[6]:
                blanks[key] = blanks.get(key, 0) + 1
    if blanks:
        key = max(blanks, key=blanks.get)
        cleared = [[key] * len(after[0]) for _ in after]
        colour, cleared_pen = sgr(pen, key)
        cost = CLEAR + colour + incremental(cleared, after, cleared_pen, (0, 0), cursor)
        if cost < best[0]:
            best = (cost, "clear")
    return best
