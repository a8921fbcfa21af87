#!/usr/bin/env python3
"""What WUP costs in a terminal, beside nano, vim and micro when they are installed.

Each editor runs in a pseudo-terminal of 80 x 25 (or --size) with TERM=xterm-256color (or --term), on the same
generated text of 1000 lines of 62 characters, each ended by CR LF: 64,000 bytes, named
BENCH.TXT. nano and vim take CR LF lines as DOS format and page through the same lines.
nano and vim run as installed, with their system-wide settings; HOME is an empty directory,
so no personal settings apply.

Measures, in one table (markdown) with one column per editor:
  - instructions per key under callgrind, and bytes written to the terminal per key, for
    typing on the first line of a new document, for Down from the top of the file and for
    PgDn from the top. A run of N keys and a run of 2N keys are taken, and the difference
    is divided by N, so that start-up and exit cancel out (N: 100 characters, 100 Downs,
    20 PgDns; 40 pages stay inside the file for every editor);
  - for PgDn also the lines moved per key (read from the line numbers each line of the
    text starts with) and the bytes written per line moved;
  - the instructions of starting with the file and leaving at once;
  - the peak resident memory (VmHWM) with the file open, read just before the editor is
    told to quit;
  - the CPU time and the context switches while the editor waits for a key;
  - replace-all of "the" by "teh" through a text of the same shape whose words include "the"
    (WUP: Alt+F, the find text, Tab, the replacement, Tab Tab N for no prompt, Enter; nano:
    its replace command, answered with All; vim: :%s/the/teh/g). Timed natively from the key
    that starts the run to the last byte written before the screen goes quiet, the median
    of several runs; and the bytes written meanwhile, also as full-window repaints: the
    bytes divided by those of one PgDn from the top, which draws every text row anew; and
    its instructions under callgrind, beyond those of starting with the text and leaving;
  - for Down also the bytes per line scrolled in (the second run's extra Downs all scroll);
  - instructions per key typed on a line of its own at the top of a modified text: the
    whole lines of the text within 60,000 bytes;
  - a bracketed paste into a new document of 300 lines of 70 characters, and of 60,000
    bytes of such lines, each line ended by CR as a terminal pastes it: the time from its
    first byte to the last byte before the screen goes quiet, the median of several runs;
  - WUP's file picker in a directory of 5,000 small files (F8, "*.*", Enter, Esc,
    Esc): its instructions beyond those of starting and leaving, and the bytes of the list;
  - the bytes written per key for every key of WUP's key table, each from a text of 60,000
    bytes (or a new document for typing) after the keys that lead up to it, beside the
    nearest key of the other editors where they have one; a key that opens a box is
    measured with the key that closes it.
micro is a Go program and is not run under callgrind: it has no instruction figures.

Below the tables, each goal is one line with its figures and the ratio the goal is about;
the goals that compare WUP with itself take its earlier figures from REFERENCE_BYTES and
REFERENCE_PICKER.

Keys are paced: each is sent when the editor's output has gone quiet after the one before,
so every editor handles every key as it would from a person, and has finished with the last
one before it is told to quit.

    benchmarks/terminal_benchmark.py [--wup build/src/wup] [--quick] [--jobs 3] [--term xterm-16color]
                                     [--size 132x43]

--quick takes few keys and a short idle time: it checks that the benchmark works, and its
figures are rough.
"""

import argparse
import concurrent.futures
import curses
import fcntl
import itertools
import os
import pty
import re
import select
import shutil
import signal
import struct
import sys
import tempfile
import termios
import time

from key_cases import ESC, key_cases

ROWS, COLUMNS = 25, 80
TERM = "xterm-256color"
FILE_NAME = "BENCH.TXT"
FILE_LINES = 1000
LINE_TEXT = 62  # characters of a line before its CR LF
WORDS = ("alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima mike "
         "november oscar papa quebec romeo sierra tango uniform victor whiskey xray").split()
TYPED = "abcdefghijklmnopqrstuvwxyz"
# The replace-all text: the same lines, from words that hold the find text too.
REPLACE_WORDS = WORDS + ["the", "other"]
FIND, REPLACEMENT = "the", "teh"

# How long an editor's output must stay quiet before the next key goes out, and how long
# the first byte of an answer may take, natively and under callgrind (about 50 times slower).
QUIET_NATIVE, FIRST_NATIVE = 0.08, 5.0
QUIET_CALLGRIND, FIRST_CALLGRIND = 0.4, 60.0
START_TIMEOUT = 120.0
# WUP shows its banner for about a second before it draws the screen: the start is over
# only when the output has been quiet for longer than that.
START_QUIET = 2.0
EXIT_TIMEOUT = 120.0
# A run of replacements may think for a while between two writes: the screen counts as quiet
# only after this long. The time is taken to the last byte, so waiting longer adds nothing.
REPLACE_QUIET = 0.5
PICKER_QUIET = 2.0


# The typing in a modified text takes the whole lines of the text within its first 60,000 bytes.
LARGE_TEXT = 60000
PASTE_START, PASTE_END = b"\x1b[200~", b"\x1b[201~"


# WUP's figures before the work on its bytes and its picker (80 x 25, xterm-256color), which
# the goals compare with: bytes of F7, F8 and Alt+F opening and of the Esc that closes them,
# bytes of the start-up, and the picker's instructions by the number of files.
REFERENCE_BYTES = {"F7": (3586, 4248), "F8": (1008, 1033), "Alt+F": (1440, 494), "start": 2893}
REFERENCE_PICKER = {5000: 167492308, 200: 4039762}


def bench_text(words=WORDS):
    """1000 lines of 62 characters, each starting with its number: L0001 to L1000, then words
    drawn by a fixed pseudo-random sequence, so that no line repeats another (a page of lines
    that repeated the one before would cost a writer that compares screens almost nothing)."""
    lines = []
    seed = 12345
    for number in range(1, FILE_LINES + 1):
        line = f"L{number:04d}"
        while len(line) < LINE_TEXT:
            seed = (seed * 1103515245 + 12345) % 2**31
            line += " " + words[(seed >> 16) % len(words)]
        lines.append(line[:LINE_TEXT])
    return "".join(line + "\r\n" for line in lines).encode("ascii")


class Editor:
    """How to start one editor, and the keys it quits with."""

    def __init__(self, name, program, new_args, file_args, quit_clean, quit_modified, before_typing=b"",
                 replace_setup=(), replace_start=b"", callgrind=True):
        self.name = name
        self.program = program
        self.new_args = new_args
        self.file_args = file_args
        self.quit_clean = quit_clean        # key groups, each paced, for an unmodified text
        self.quit_modified = quit_modified  # and for a modified one
        self.before_typing = before_typing  # a key that starts the typing, sent before it
        self.replace_setup = list(replace_setup)  # key groups, paced, up to the one that starts
        self.replace_start = replace_start        # the replace-all run
        self.callgrind = callgrind  # whether it runs under callgrind (a Go program does not, well)


def editors(wup_path):
    find, replacement = FIND.encode(), REPLACEMENT.encode()
    # The dialog's Tab cycle: FIND, REPL. WITH, the case answer, the prompt answer.
    found = [Editor("WUP", wup_path, [], [FILE_NAME],
                    quit_clean=[b"\x1bx", b"\r"], quit_modified=[b"\x1bx", b"\r"],
                    replace_setup=[b"\x1bf", find, b"\t", replacement, b"\t", b"\t", b"N"], replace_start=b"\r")]
    nano = shutil.which("nano")
    if nano:
        found.append(Editor("nano", nano, [], [FILE_NAME],
                            quit_clean=[b"\x18"], quit_modified=[b"\x18", b"n"],
                            replace_setup=[b"\x1c", find, b"\r", replacement, b"\r"], replace_start=b"a"))
    vim = shutil.which("vim")
    if vim:
        # No swap file and no viminfo: vim writes no file of its own beside the text.
        found.append(Editor("vim", vim, ["-n", "-i", "NONE"], ["-n", "-i", "NONE", FILE_NAME],
                            quit_clean=[b":q!\r"], quit_modified=[b"\x1b", b":q!\r"],
                            before_typing=b"i",
                            replace_setup=[b":%s/" + find + b"/" + replacement + b"/g"], replace_start=b"\r"))
    micro = shutil.which("micro")
    if micro:
        found.append(Editor("micro", micro, [], [FILE_NAME],
                            quit_clean=[b"\x11"], quit_modified=[b"\x11", b"n"],
                            replace_setup=[b"\x05", b'replaceall "' + find + b'" "' + replacement + b'"'],
                            replace_start=b"\r", callgrind=False))
    return found


# The keys the benchmark presses, by their terminfo names, with xterm's sequences for a
# terminal type that lacks one.
TERMINFO_KEYS = {
    "down": ("kcud1", b"\x1bOB"), "up": ("kcuu1", b"\x1bOA"), "right": ("kcuf1", b"\x1bOC"),
    "left": ("kcub1", b"\x1bOD"), "home": ("khome", b"\x1bOH"), "end": ("kend", b"\x1bOF"),
    "page_down": ("knp", b"\x1b[6~"), "page_up": ("kpp", b"\x1b[5~"), "insert": ("kich1", b"\x1b[2~"),
    "delete": ("kdch1", b"\x1b[3~"), "backspace": ("kbs", b"\x7f"), "ctrl_end": ("kEND5", b"\x1b[1;5F"),
    "ctrl_home": ("kHOM5", b"\x1b[1;5H"), "ctrl_f1": ("kf25", b"\x1b[1;5P"),
    **{f"f{n}": (f"kf{n}", sequence) for n, sequence in zip(range(1, 11), (
        b"\x1bOP", b"\x1bOQ", b"\x1bOR", b"\x1bOS", b"\x1b[15~", b"\x1b[17~", b"\x1b[18~", b"\x1b[19~",
        b"\x1b[20~", b"\x1b[21~"))},
}


def terminal_keys(term):
    curses.setupterm(term, sys.stdout.fileno() if sys.stdout.isatty() else os.open(os.devnull, os.O_WRONLY))
    return {name: curses.tigetstr(capability) or fallback for name, (capability, fallback) in TERMINFO_KEYS.items()}


class Session:
    """One editor in a pseudo-terminal of its own, with every byte it writes counted."""

    def __init__(self, argv, env, cwd, quiet, first):
        self.name = " ".join(os.path.basename(arg) for arg in argv if not arg.startswith("--"))
        self.quiet = quiet
        self.first = first
        self.output = bytearray()
        self.last_output = time.monotonic()  # when the last bytes came
        self.closed = False
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                # The size is set before the editor starts, so that it never sees another.
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
                os.chdir(cwd)
                os.execve(argv[0], argv, env)
            finally:
                os._exit(127)

    def _read(self, timeout):
        """Bytes that came within `timeout` seconds; False once the editor has closed the terminal."""
        if self.closed:
            return False
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return b""
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        if not data:
            self.closed = True
            return False
        self.output += data
        self.last_output = time.monotonic()
        return data

    def settle(self, first=None, quiet=None):
        """Waits for the answer to begin (at most `first` seconds), then for it to end:
        for `quiet` seconds without output."""
        quiet = self.quiet if quiet is None else quiet
        deadline = time.monotonic() + (self.first if first is None else first)
        while time.monotonic() < deadline:
            data = self._read(min(quiet, deadline - time.monotonic()))
            if data is False:
                return
            if data:
                break
        while self._read(quiet):
            pass

    def send(self, keys):
        for key in keys:
            os.write(self.fd, key)
            self.settle()

    def feed(self, data):
        """Writes `data` however long, reading what the editor writes meanwhile, so that neither
        side waits for the other with a full buffer."""
        at = 0
        os.set_blocking(self.fd, False)
        try:
            while at < len(data):
                readable, writable, _ = select.select([self.fd], [self.fd], [], self.first)
                if not readable and not writable:
                    raise RuntimeError(f"{self.name} took no more of the pasted text after {at:,} bytes")
                if readable and self._read(0) is False:
                    return
                if writable:
                    try:
                        at += os.write(self.fd, data[at:at + 4096])
                    except BlockingIOError:
                        time.sleep(0.001)
        finally:
            os.set_blocking(self.fd, True)

    def quit(self, key_groups):
        for keys in key_groups:
            if self.closed:
                break
            os.write(self.fd, keys)
            self.settle()
        deadline = time.monotonic() + EXIT_TIMEOUT
        while not self.closed and time.monotonic() < deadline:
            self._read(0.5)
        if not self.closed:
            os.kill(self.pid, signal.SIGKILL)
        _, status = os.waitpid(self.pid, 0)
        os.close(self.fd)
        if not self.closed:
            screen = "\n".join(line.rstrip() for line in Screen(self.output).lines())
            raise RuntimeError(f"{self.name} did not quit; killed. Its screen:\n{screen}")
        return status


def callgrind_total(path):
    with open(path, encoding="latin-1") as dump:
        for line in dump:
            if line.startswith("summary:") or line.startswith("totals:"):
                return int(line.split()[1])
    raise RuntimeError(f"no instruction total in {path}")


class Screen:
    """Just enough of a terminal to know which text the editors leave on their screens:
    cursor movement, erasing, scrolling regions and inserted or deleted lines. Colours and
    modes are read and dropped."""

    CONTROL = re.compile(rb"\x1b\[([?>=!]?)([0-9;:]*)[ -/]*([@-~])|\x1b[\]P_^][^\x07\x1b]*(?:\x07|\x1b\\\\)"
                         rb"|\x1b[()*+#%].|\x1b(.)|([\x00-\x1f\x7f])")

    def __init__(self, output):
        self.rows = [[" "] * COLUMNS for _ in range(ROWS)]
        self.row = self.column = 0
        self.top, self.bottom = 0, ROWS - 1
        text = bytes(output)
        at = 0
        for found in self.CONTROL.finditer(text):
            self._put(text[at:found.start()].decode("utf-8", "replace"))
            at = found.end()
            if found.group(3):
                self._csi(found.group(1), found.group(2), found.group(3))
            elif found.group(4):
                self._escape(found.group(4))
            elif found.group(5):
                self._control(found.group(5))
        self._put(text[at:].decode("utf-8", "replace"))

    def lines(self):
        return ["".join(row) for row in self.rows]

    def _put(self, text):
        for char in text:
            if self.column >= COLUMNS:
                self.column = 0
                self._line_feed()
            self.rows[self.row][self.column] = char
            self.column += 1

    def _line_feed(self):
        if self.row == self.bottom:
            self._delete_lines(self.top, 1)
        elif self.row < ROWS - 1:
            self.row += 1

    def _delete_lines(self, at, count):
        for _ in range(count):
            del self.rows[at]
            self.rows.insert(self.bottom, [" "] * COLUMNS)

    def _insert_lines(self, at, count):
        for _ in range(count):
            del self.rows[self.bottom]
            self.rows.insert(at, [" "] * COLUMNS)

    def _control(self, byte):
        if byte == b"\r":
            self.column = 0
        elif byte in (b"\n", b"\x0b", b"\x0c"):
            self._line_feed()
        elif byte == b"\b":
            self.column = max(0, self.column - 1)
        elif byte == b"\t":
            self.column = min(COLUMNS - 1, (self.column // 8 + 1) * 8)

    def _escape(self, final):
        if final == b"M":
            if self.row == self.top:
                self._insert_lines(self.top, 1)
            elif self.row > 0:
                self.row -= 1
        elif final == b"D":
            self._line_feed()
        elif final == b"E":
            self.column = 0
            self._line_feed()

    def _csi(self, private, parameters, final):
        if private:
            return
        values = [int(p) if p.isdigit() else 0 for p in parameters.replace(b":", b";").split(b";")]
        first = values[0] or 1
        row = self.rows[self.row]
        if final in (b"H", b"f"):
            self.row = min(ROWS, first) - 1
            self.column = min(COLUMNS, (values[1] if len(values) > 1 else 0) or 1) - 1
        elif final == b"d":
            self.row = min(ROWS, first) - 1
        elif final in (b"G", b"`"):
            self.column = min(COLUMNS, first) - 1
        elif final == b"A":
            self.row = max(0, self.row - first)
        elif final == b"B":
            self.row = min(ROWS - 1, self.row + first)
        elif final in (b"C", b"a"):
            self.column = min(COLUMNS - 1, self.column + first)
        elif final == b"D":
            self.column = max(0, self.column - first)
        elif final == b"K":
            start, end = {0: (self.column, COLUMNS), 1: (0, self.column + 1), 2: (0, COLUMNS)}.get(values[0], (0, 0))
            row[start:end] = [" "] * (end - start)
        elif final == b"J":
            if values[0] == 0:
                row[self.column:] = [" "] * (COLUMNS - self.column)
                spans = range(self.row + 1, ROWS)
            elif values[0] == 1:
                row[:self.column + 1] = [" "] * (self.column + 1)
                spans = range(0, self.row)
            else:
                spans = range(ROWS)
            for other in spans:
                self.rows[other] = [" "] * COLUMNS
        elif final == b"X":
            end = min(COLUMNS, self.column + first)
            row[self.column:end] = [" "] * (end - self.column)
        elif final == b"P":
            del row[self.column:self.column + first]
            row.extend([" "] * (COLUMNS - len(row)))
        elif final == b"@":
            row[self.column:self.column] = [" "] * first
            del row[COLUMNS:]
        elif final == b"b" and self.column > 0:
            self._put(row[self.column - 1] * first)
        elif final == b"r":
            self.top = first - 1
            self.bottom = min(ROWS, (values[1] if len(values) > 1 else 0) or ROWS) - 1
            self.row = self.column = 0
        elif final == b"L" and self.top <= self.row <= self.bottom:
            self._insert_lines(self.row, min(first, self.bottom - self.row + 1))
        elif final == b"M" and self.top <= self.row <= self.bottom:
            self._delete_lines(self.row, min(first, self.bottom - self.row + 1))
        elif final == b"S":
            self._delete_lines(self.top, first)
        elif final == b"T":
            self._insert_lines(self.top, first)


def top_line_number(output):
    """The number of the first text line on the screen that `output` leaves."""
    numbers = [int(found.group(1)) for line in Screen(output).lines() for found in [re.search(r"L(\d{4})", line)]
               if found]
    return min(numbers, default=0)


class Bench:
    def __init__(self, work, env, options):
        self.work = work
        self.env = env
        self.options = options
        self.keys = terminal_keys(options.term)
        self.runs = itertools.count()
        self.text = bench_text()
        self.replace_text = bench_text(REPLACE_WORDS)
        self.large_text = self.text[:LARGE_TEXT - LARGE_TEXT % (LINE_TEXT + 2)]
        self.wup = None

    def _run(self, editor, with_file, keys, quit_groups, callgrind, probe=None, text=None, many_files=0):
        """Starts the editor, sends `keys` paced, then quits. Gives the bytes written up to
        the quit, the instructions (under callgrind) and what `probe` saw before the quit.
        The file holds `text`, by default the text of the per-key measures; `many_files`
        small files stand beside it."""
        args = editor.file_args if with_file else editor.new_args
        argv = [editor.program] + args
        instructions_file = None
        if callgrind:
            instructions_file = os.path.join(self.work, f"callgrind.{editor.name}.{next(self.runs)}")
            argv = [shutil.which("valgrind"), "--tool=callgrind", "-q", f"--log-file={instructions_file}.log",
                    f"--callgrind-out-file={instructions_file}"] + argv
        quiet, first = (QUIET_CALLGRIND, FIRST_CALLGRIND) if callgrind else (QUIET_NATIVE, FIRST_NATIVE)
        # Every run has a directory and a copy of the text of its own: nano's lock files and
        # the like never meet another run's.
        run_directory = tempfile.mkdtemp(prefix=f"{editor.name}-", dir=self.work)
        home = os.path.join(run_directory, "home")
        os.mkdir(home)
        with open(os.path.join(run_directory, FILE_NAME), "wb") as f:
            f.write(self.text if text is None else text)
        for number in range(many_files):
            with open(os.path.join(run_directory, f"F{number:05d}.TXT"), "wb") as f:
                f.write(b"L0001 alpha\r\n")
        env = dict(self.env, HOME=home, WUP_DRIVE_C=run_directory)
        session = Session(argv, env, run_directory, quiet, first)
        session.settle(first=START_TIMEOUT, quiet=max(START_QUIET, quiet))
        if session.closed:
            raise RuntimeError(f"{' '.join(argv)} ended at start: {bytes(session.output[-400:])!r}")
        session.send(keys)
        written = bytes(session.output)
        seen = probe(session) if probe else None
        session.quit(quit_groups)
        instructions = callgrind_total(instructions_file) if callgrind else None
        return written, instructions, seen

    def per_key(self, editor, task):
        """Instructions and bytes per key, and for PgDn the lines moved per key."""
        n = self.options.counts[task]
        results = []
        for count in (n, 2 * n):
            if task == "typing":
                keys = [editor.before_typing] if editor.before_typing else []
                keys += [TYPED[i % len(TYPED)].encode() for i in range(count)]
                quit_groups = editor.quit_modified
                with_file = False
            else:
                keys = [self.keys[task]] * count
                quit_groups = editor.quit_clean
                with_file = True
            results.append(self._run(editor, with_file, keys, quit_groups, callgrind=True))
        (bytes_n, instr_n, _), (bytes_2n, instr_2n, _) = results
        figures = {
            "instructions": (instr_2n - instr_n) / n,
            "bytes": (len(bytes_2n) - len(bytes_n)) / n,
        }
        if task in ("page_down", "down"):
            figures["lines"] = (top_line_number(bytes_2n) - top_line_number(bytes_n)) / n
        return figures

    def start_up(self, editor):
        _, instructions, _ = self._run(editor, True, [], editor.quit_clean, callgrind=True)
        return instructions

    def resident_and_idle(self, editor):
        idle = self.options.idle

        def probe(session):
            def stat():
                with open(f"/proc/{session.pid}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                with open(f"/proc/{session.pid}/status") as f:
                    status = dict(line.split(":", 1) for line in f if ":" in line)
                ticks = int(fields[11]) + int(fields[12])  # utime + stime
                switches = int(status["voluntary_ctxt_switches"]) + int(status["nonvoluntary_ctxt_switches"])
                return ticks, switches, status

            ticks_before, switches_before, _ = stat()
            time.sleep(idle)
            ticks_after, switches_after, status = stat()
            quiet_output = len(session.output)
            session.settle(first=0)
            return {
                "hwm_kib": int(status["VmHWM"].split()[0]),
                "idle_cpu_ms": (ticks_after - ticks_before) * 1000 / os.sysconf("SC_CLK_TCK"),
                "idle_switches": switches_after - switches_before,
                "idle_bytes": len(session.output) - quiet_output,
            }

        _, _, seen = self._run(editor, True, [], editor.quit_clean, callgrind=False, probe=probe)
        return seen

    def _timed_keys(self, session, key, quiet):
        """Sends `key` and waits for the screen to go quiet: the seconds from the key to the
        last byte written, and the bytes."""
        before = len(session.output)
        sent = time.monotonic()
        os.write(session.fd, key)
        session.settle(quiet=quiet)
        written = bytes(session.output[before:])
        return (session.last_output - sent if written else 0.0), written

    def full_repaint(self, editor):
        """The bytes of one PgDn from the top of the replace text: every text row drawn anew."""
        def probe(session):
            return len(self._timed_keys(session, self.keys["page_down"], QUIET_NATIVE)[1])

        _, _, seen = self._run(editor, True, [], editor.quit_clean, callgrind=False, probe=probe,
                               text=self.replace_text)
        return seen

    def replace_all(self, editor):
        """One replace-all run: the seconds from its starting key to the quiet screen, the
        bytes written meanwhile, and whether the screen then shows replaced text."""
        def probe(session):
            seconds, written = self._timed_keys(session, editor.replace_start, REPLACE_QUIET)
            shown = "\n".join(Screen(session.output).lines())
            return {"seconds": seconds, "bytes": len(written), "replaced": REPLACEMENT in shown}

        _, _, seen = self._run(editor, True, editor.replace_setup, editor.quit_modified, callgrind=False,
                               probe=probe, text=self.replace_text)
        if not seen["replaced"]:
            raise RuntimeError(f"{editor.name}: no \"{REPLACEMENT}\" on the screen after replacing all")
        return seen


    def key_bytes(self, editor, case):
        """Bytes per key of each step of `case`, None for a step without keys."""
        setup, steps = case.ways[editor.name]

        def probe(session):
            figures = []
            for step in steps:
                before = len(session.output)
                for key in step.keys:
                    os.write(session.fd, key)
                    session.settle(quiet=step.quiet)
                figures.append((len(session.output) - before) / len(step.keys) if step.keys else None)
            return figures

        # The text of 60,000 bytes leaves room below WUP's size limit for what the keys add.
        # Another editor's version may answer a key otherwise: its figures are left out.
        try:
            _, _, seen = self._run(editor, case.with_file, setup, editor.quit_modified, callgrind=False,
                                   probe=probe, text=self.large_text)
        except RuntimeError as error:
            if editor.name == "WUP":
                raise
            print(f"{case.label}: {error}".splitlines()[0], file=sys.stderr)
            return [None] * len(steps)
        return seen

    def paste(self, editor, text):
        """One bracketed paste of `text` into a new document: the seconds from its first byte
        to the last byte written before the screen goes quiet, and whether the screen then
        shows the text's last line."""
        last_line = text.rstrip(b"\r").rsplit(b"\r", 1)[-1][:LINE_TEXT // 2].decode()

        def probe(session):
            sent = time.monotonic()
            session.feed(PASTE_START + text + PASTE_END)
            session.settle(quiet=REPLACE_QUIET)
            shown = "\n".join(Screen(session.output).lines())
            return {"seconds": session.last_output - sent, "shown": last_line[:20] in shown}

        keys = [editor.before_typing] if editor.before_typing else []
        _, _, seen = self._run(editor, False, keys, editor.quit_modified, callgrind=False, probe=probe)
        if not seen["shown"]:
            raise RuntimeError(f"{editor.name}: the pasted text's last line is not on the screen")
        return seen["seconds"]

    def modified_typing(self, editor):
        """Instructions per key typed on a line of its own at the top of a modified text of
        60,000 bytes: N and 2N characters, as for the other per-key figures."""
        n = self.options.counts["typing"]
        opening = [b"O"] if editor.name == "vim" else [b"\r", self.keys["up"]]
        totals = []
        for count in (n, 2 * n):
            keys = opening + [TYPED[i % len(TYPED)].encode() for i in range(count)]
            _, instructions, _ = self._run(editor, True, keys, editor.quit_modified, callgrind=True,
                                           text=self.large_text)
            totals.append(instructions)
        return (totals[1] - totals[0]) / n

    def picker(self):
        """WUP's file picker among many files: the instructions of F8, "*.*", Enter (the list
        drawn), Esc and Esc beyond those of starting and leaving, and the bytes of the Enter that
        shows the list."""
        wup = self.wup
        files = self.options.picker_files

        # A box opens in steps, and keys that come before it is open are lost: under callgrind
        # the pauses between its steps are long, so each key waits for a long quiet.
        def into_list(session):
            for key in (self.keys["f8"], b"*.*"):
                os.write(session.fd, key)
                session.settle(quiet=PICKER_QUIET)
            before = len(session.output)
            os.write(session.fd, b"\r")
            session.settle(quiet=PICKER_QUIET)
            shown = len(session.output) - before
            # Esc leaves the list for the load box, and Esc again leaves the box.
            for _ in range(2):
                os.write(session.fd, ESC)
                session.settle(quiet=PICKER_QUIET)
            return shown

        _, plain, _ = self._run(wup, False, [], wup.quit_clean, callgrind=True, many_files=files)
        _, listed, shown = self._run(wup, False, [], wup.quit_clean, callgrind=True,
                                     many_files=files, probe=into_list)
        return {"instructions": listed - plain, "bytes": shown}

    def replace_instructions(self, editor):
        """The instructions of a replace-all run beyond those of starting with its text and quitting."""
        _, whole, _ = self._run(editor, True, editor.replace_setup + [editor.replace_start], editor.quit_modified,
                                callgrind=True, text=self.replace_text)
        _, plain, _ = self._run(editor, True, [], editor.quit_clean, callgrind=True, text=self.replace_text)
        return whole - plain

    def start_bytes(self, editor):
        written, _, _ = self._run(editor, True, [], editor.quit_clean, callgrind=False)
        return len(written)


def paste_text(total=None, lines=None, width=70):
    """Lines of `width` characters, each ended by CR as a terminal pastes them: `lines` of them,
    or as many as make `total` bytes, the last one cut short."""
    text = bytearray()
    seed = 54321
    number = 0
    while (lines is None or number < lines) and (total is None or len(text) < total):
        number += 1
        line = f"P{number:04d}"
        while len(line) < width:
            seed = (seed * 1103515245 + 12345) % 2**31
            line += " " + WORDS[(seed >> 16) % len(WORDS)]
        text += line[:width].encode() + b"\r"
    return bytes(text[:total]) if total else bytes(text)


def format_count(value):
    if value is None:
        return "-"
    if abs(value) >= 100:
        return f"{value:,.0f}"
    return f"{value:,.1f}"


def table(names, rows):
    lines = ["| Measure | " + " | ".join(names) + " |", "|---|" + "---:|" * len(names)]
    for label, values in rows:
        lines.append(f"| {label} | " + " | ".join(values) + " |")
    return "\n".join(lines)


def key_table(cases, names, jobs):
    """Bytes written per key, each key of WUP beside the nearest key of the other editors."""
    others = names[1:]
    lines = ["| Key | WUP | " + " | ".join(f"{name} key | {name}" for name in others) + " |",
             "|---|---:|" + "---|---:|" * len(others)]
    for number, case in enumerate(cases):
        wup_steps = case.ways["WUP"][1]
        for index, step in enumerate(wup_steps):
            label = case.label if len(wup_steps) == 1 else f"{case.label}: {step.shown}"
            cells = [format_count(jobs[("WUP", "key", number)][index])]
            for name in others:
                if name in case.ways and case.ways[name][1][index].keys:
                    cells += [case.ways[name][1][index].shown, format_count(jobs[(name, "key", number)][index])]
                else:
                    cells += ["", "-"]
            lines.append(f"| {label} | " + " | ".join(cells) + " |")
    return "\n".join(lines)


def key_figure(cases, jobs, name, label, step=0):
    for number, case in enumerate(cases):
        if case.label == label and (name, "key", number) in jobs:
            return jobs[(name, "key", number)][step]
    return None


def ratio(value, other):
    return f"{value / other:.2f}" if value is not None and other else "-"


def goal_lines(names, jobs, per, cases, pastes, options):
    """One line for each goal: the figures and the ratio the goal is about."""
    lines = []

    def figure(name, get, unit=""):
        try:
            value = get(name)
        except (KeyError, TypeError):
            value = None
        return value, f"{name.lower() if name == 'WUP' else name} {format_count(value)}{unit}"

    def line(title, get, unit, goals):
        values = {}
        parts = []
        for name in names:
            value, text = figure(name, get, unit)
            if value is not None:
                values[name] = value
                parts.append(text)
        ratios = [f"wup/{other} {ratio(values.get('WUP'), values.get(other))} (goal {goal})"
                  for other, goal in goals if other in values]
        lines.append(f"{title}: " + ", ".join(parts) + ("; " + ", ".join(ratios) if ratios else ""))

    for paste_name in pastes:
        line(f"paste of {paste_name}", lambda m, p=paste_name: jobs[(m, "paste", p)] * 1000, " ms",
             [("nano", "< 1"), ("micro", "<= 2")])
    line("replace all, time", lambda m: jobs[(m, "replace")]["seconds"] * 1000, " ms", [("nano", "<= 1")])
    line("replace all, instructions", lambda m: jobs[(m, "replace instructions")], "", [("nano", "<= 0.5")])
    line(f"typing in a modified {LARGE_TEXT // 1000} KB document, instructions per key",
         lambda m: jobs[(m, "modified typing")], "", [("nano", "<= 0.5")])

    def scrolled(m):
        moved = per[m]["down"]["lines"]
        return per[m]["down"]["bytes"] / moved if moved else None

    line("Down, bytes per line scrolled in", scrolled, "", [("nano", "<= 1")])
    typing = per["WUP"]["typing"]["bytes"]
    lines.append(f"typing {2 * options.counts['typing']} characters on one line, bytes per key of the last "
                 f"{options.counts['typing']}: wup {format_count(typing)}; wup/56 {ratio(typing, 56)} (goal <= 1)")
    right = key_figure(cases, jobs, "WUP", "Right at the window's edge")
    left = key_figure(cases, jobs, "WUP", "Left at the window's edge")
    lines.append(f"Right / Left at the window's edge, bytes per key: wup {format_count(right)} / {format_count(left)}; "
                 f"wup/250 {ratio(right, 250)} / {ratio(left, 250)} (goal <= 1)")
    before = REFERENCE_BYTES
    for key, label in (("F7", "F7, then Esc"), ("F8", "F8, then Esc"), ("Alt+F", "Alt+F, then Esc")):
        opened = key_figure(cases, jobs, "WUP", label, 0)
        closed = key_figure(cases, jobs, "WUP", label, 1)
        lines.append(f"{key} open / Esc, bytes: wup {format_count(opened)} / {format_count(closed)}, before "
                     f"{format_count(before[key][0])} / {format_count(before[key][1])}; wup/before "
                     f"{ratio(opened, before[key][0])} / {ratio(closed, before[key][1])} (goal <= 0.67)")
    started = jobs[("WUP", "start bytes")]
    lines.append(f"start-up with the file, bytes: wup {format_count(started)}, before {format_count(before['start'])}; "
                 f"wup/before {ratio(started, before['start'])} (goal <= 0.67)")
    picked = jobs[("WUP", "picker")]["instructions"]
    reference = REFERENCE_PICKER.get(options.picker_files)
    lines.append(f"picker, {options.picker_files:,} files, instructions: wup {format_count(picked)}, before "
                 f"{format_count(reference)}; wup/before {ratio(picked, reference)} (goal <= 0.3)")
    if "nano" in names:
        leaner = [("typing", lambda m: per[m]["typing"]["instructions"]),
                  ("Down", lambda m: per[m]["down"]["instructions"]),
                  ("PgDn", lambda m: per[m]["page_down"]["instructions"]),
                  ("start-up", lambda m: jobs[(m, "start")]),
                  ("memory", lambda m: jobs[(m, "memory")]["hwm_kib"])]
        lines.append("leaner than nano, wup/nano: " + ", ".join(
            f"{title} {ratio(get('WUP'), get('nano'))}" for title, get in leaner) + " (goal < 1 each)")
    return lines


def main():
    global ROWS, COLUMNS
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    default_wup = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "src", "wup")
    parser.add_argument("--wup", default=os.path.normpath(default_wup), help="the WUP program (default: build/src/wup)")
    parser.add_argument("--quick", action="store_true", help="few keys and a short idle time: a check that it runs")
    parser.add_argument("--jobs", type=int, default=3, help="editor runs at the same time (default 3)")
    parser.add_argument("--term", default=TERM, help=f"the terminal type every editor is told (default {TERM})")
    parser.add_argument("--size", default=f"{COLUMNS}x{ROWS}",
                        help=f"the terminal's columns x rows (default {COLUMNS}x{ROWS})")
    options = parser.parse_args()
    size = re.fullmatch(r"(\d+)x(\d+)", options.size)
    if not size or int(size.group(1)) < 80 or int(size.group(2)) < 25:
        sys.exit(f"--size {options.size}: give columns x rows, at least 80x25")
    COLUMNS, ROWS = int(size.group(1)), int(size.group(2))
    options.wup = os.path.abspath(options.wup)  # the editors run in a directory of their own
    if not os.access(options.wup, os.X_OK):
        sys.exit(f"no WUP program at {options.wup}: build it first (cmake --build build --target wup)")
    if not shutil.which("valgrind"):
        sys.exit("valgrind is needed (apt-get install valgrind)")
    options.counts = {"typing": 100, "down": 100, "page_down": 20}
    options.idle = 3.0
    options.replace_runs = 5
    options.paste_runs = 3
    options.key_repeats = 10
    options.picker_files = 5000
    if options.quick:
        options.counts = {"typing": 5, "down": 5, "page_down": 2}
        options.idle = 0.5
        options.replace_runs = 1
        options.paste_runs = 1
        options.key_repeats = 2
        options.picker_files = 200

    work = tempfile.mkdtemp(prefix="wup-terminal-benchmark-")
    try:
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": options.term,
               "LANG": os.environ.get("LANG", "C.UTF-8"), "LINES": str(ROWS), "COLUMNS": str(COLUMNS)}
        bench = Bench(work, env, options)
        chosen = editors(options.wup)
        bench.wup = chosen[0]
        cases = key_cases(bench.keys, options.key_repeats, TYPED, START_QUIET + 0.5)
        pastes = {"300 lines of 70": paste_text(lines=300), "60,000 bytes": paste_text(total=60000)}

        jobs = {}
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
            for editor in chosen:
                if editor.callgrind:
                    for task in options.counts:
                        jobs[(editor.name, task)] = pool.submit(bench.per_key, editor, task)
                    jobs[(editor.name, "start")] = pool.submit(bench.start_up, editor)
                    jobs[(editor.name, "modified typing")] = pool.submit(bench.modified_typing, editor)
                    jobs[(editor.name, "replace instructions")] = pool.submit(bench.replace_instructions, editor)
                jobs[(editor.name, "start bytes")] = pool.submit(bench.start_bytes, editor)
                for number, case in enumerate(cases):
                    if editor.name in case.ways:
                        jobs[(editor.name, "key", number)] = pool.submit(bench.key_bytes, editor, case)
            jobs[("WUP", "picker")] = pool.submit(bench.picker)
            # The resident and idle figures are taken after the callgrind runs, on a quieter machine.
            for key in list(jobs):
                jobs[key] = jobs[key].result()
            for editor in chosen:
                jobs[(editor.name, "memory")] = bench.resident_and_idle(editor)
            # One editor at a time, as the timed runs need a quiet machine.
            for editor in chosen:
                runs = [bench.replace_all(editor) for _ in range(options.replace_runs)]
                runs.sort(key=lambda run: run["seconds"])
                jobs[(editor.name, "replace")] = runs[len(runs) // 2]
                jobs[(editor.name, "repaint")] = bench.full_repaint(editor)
                for paste_name, text in pastes.items():
                    times = sorted(bench.paste(editor, text) for _ in range(options.paste_runs))
                    jobs[(editor.name, "paste", paste_name)] = times[len(times) // 2]

        names = [editor.name for editor in chosen]
        measured = [editor.name for editor in chosen if editor.callgrind]
        per = {name: {task: jobs.get((name, task)) for task in ("typing", "down", "page_down")} for name in names}
        n = options.counts

        def row(label, get, among=None):
            def shown(name):
                if among is not None and name not in among:
                    return "-"
                return get(name)
            return label, [shown(name) for name in names]

        def bytes_per_line(name, task):
            moved = per[name][task]["lines"]
            return per[name][task]["bytes"] / moved if moved else None

        matches = bench.replace_text.count(FIND.encode())

        def replace_ms(name):
            return jobs[(name, "replace")]["seconds"] * 1000

        def beside_nano(name):
            if "nano" not in names or not replace_ms("nano"):
                return "-"
            return f"{replace_ms(name) / replace_ms('nano'):.1f} x"

        def repaints(name):
            full = jobs[(name, "repaint")]
            return format_count(jobs[(name, "replace")]["bytes"] / full) if full else "-"

        def paste_ms(name, paste_name):
            return jobs[(name, "paste", paste_name)] * 1000

        rows = [
            row(f"Typing on line 1 of a new document ({n['typing']} vs {2 * n['typing']} chars): instructions per key",
                lambda m: format_count(per[m]["typing"]["instructions"]), measured),
            row("Typing: bytes written per key", lambda m: format_count(per[m]["typing"]["bytes"]), measured),
            row(f"Typing on a line of its own in a modified text of {len(bench.large_text):,} bytes "
                f"({n['typing']} vs {2 * n['typing']} chars): instructions per key",
                lambda m: format_count(jobs[(m, "modified typing")]), measured),
            row(f"Down from the top ({n['down']} vs {2 * n['down']}): instructions per key",
                lambda m: format_count(per[m]["down"]["instructions"]), measured),
            row("Down: bytes written per key", lambda m: format_count(per[m]["down"]["bytes"]), measured),
            row("Down: bytes written per line scrolled in", lambda m: format_count(bytes_per_line(m, "down")),
                measured),
            row(f"PgDn from the top ({n['page_down']} vs {2 * n['page_down']}): instructions per key",
                lambda m: format_count(per[m]["page_down"]["instructions"]), measured),
            row("PgDn: bytes written per key", lambda m: format_count(per[m]["page_down"]["bytes"]), measured),
            row("PgDn: lines moved per key", lambda m: format_count(per[m]["page_down"]["lines"]), measured),
            row("PgDn: bytes written per line moved", lambda m: format_count(bytes_per_line(m, "page_down")),
                measured),
            row("Start-up and exit with the file: instructions", lambda m: format_count(jobs[(m, "start")]), measured),
            row("Start-up with the file: bytes written", lambda m: format_count(jobs[(m, "start bytes")])),
            row("Peak resident memory with the file open (VmHWM)",
                lambda m: f"{jobs[(m, 'memory')]['hwm_kib'] / 1024:.2f} MiB"),
            row(f"CPU while idle for {options.idle:g} s",
                lambda m: f"{jobs[(m, 'memory')]['idle_cpu_ms']:.0f} ms"),
            row(f"Context switches / bytes written while idle for {options.idle:g} s",
                lambda m: f"{jobs[(m, 'memory')]['idle_switches']} / {jobs[(m, 'memory')]['idle_bytes']}"),
            row(f"Replace all \"{FIND}\" by \"{REPLACEMENT}\" ({matches} matches): ms from the starting key to a "
                f"quiet screen (median of {options.replace_runs})", lambda m: f"{replace_ms(m):.1f}"),
            row("Replace all: time beside nano's", beside_nano),
            row("Replace all: instructions", lambda m: format_count(jobs[(m, "replace instructions")]), measured),
            row("Replace all: bytes written", lambda m: format_count(jobs[(m, "replace")]["bytes"])),
            row("Replace all: full-window repaints (bytes / bytes of one PgDn)", repaints),
        ] + [
            row(f"Bracketed paste of {paste_name} into a new document: ms from its first byte to a quiet screen "
                f"(median of {options.paste_runs})", lambda m, p=paste_name: f"{paste_ms(m, p):.1f}")
            for paste_name in pastes
        ] + [
            row(f"File picker among {options.picker_files:,} files (F8, *.*, Enter, Esc, Esc beyond start-up and exit): "
                "instructions", lambda m: format_count(jobs[("WUP", "picker")]["instructions"]), ["WUP"]),
            row("File picker: bytes of the Enter that shows the list",
                lambda m: format_count(jobs[("WUP", "picker")]["bytes"]), ["WUP"]),
        ]
        print(f"Text: {FILE_LINES} lines of {LINE_TEXT} characters ended by CR LF ({len(bench_text()):,} bytes; "
              f"for the replacing, {len(bench.replace_text):,} bytes from words that include \"{FIND}\"); "
              f"terminal {COLUMNS} x {ROWS}, TERM={options.term}" + ("; --quick: rough figures" if options.quick else ""))
        print()
        print(table(names, rows))
        print()
        print(key_table(cases, names, jobs))
        print()
        print("Goals:")
        for line in goal_lines(names, jobs, per, cases, pastes, options):
            print("  " + line)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
