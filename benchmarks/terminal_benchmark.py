#!/usr/bin/env python3
"""What WUP costs in a terminal, beside nano and vim when they are installed.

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
    bytes divided by those of one PgDn from the top, which draws every text row anew.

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
                 replace_setup=(), replace_start=b""):
        self.name = name
        self.program = program
        self.new_args = new_args
        self.file_args = file_args
        self.quit_clean = quit_clean        # key groups, each paced, for an unmodified text
        self.quit_modified = quit_modified  # and for a modified one
        self.before_typing = before_typing  # a key that starts the typing, sent before it
        self.replace_setup = list(replace_setup)  # key groups, paced, up to the one that starts
        self.replace_start = replace_start        # the replace-all run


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
    return found


def terminal_keys(term):
    curses.setupterm(term, sys.stdout.fileno() if sys.stdout.isatty() else os.open(os.devnull, os.O_WRONLY))
    return {"down": curses.tigetstr("kcud1"), "page_down": curses.tigetstr("knp")}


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

    def _run(self, editor, with_file, keys, quit_groups, callgrind, probe=None, text=None):
        """Starts the editor, sends `keys` paced, then quits. Gives the bytes written up to
        the quit, the instructions (under callgrind) and what `probe` saw before the quit.
        The file holds `text`, by default the text of the per-key measures."""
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
        if task == "page_down":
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
    if options.quick:
        options.counts = {"typing": 5, "down": 5, "page_down": 2}
        options.idle = 0.5
        options.replace_runs = 1

    work = tempfile.mkdtemp(prefix="wup-terminal-benchmark-")
    try:
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": options.term,
               "LANG": os.environ.get("LANG", "C.UTF-8"), "LINES": str(ROWS), "COLUMNS": str(COLUMNS)}
        bench = Bench(work, env, options)
        chosen = editors(options.wup)

        jobs = {}
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
            for editor in chosen:
                for task in options.counts:
                    jobs[(editor.name, task)] = pool.submit(bench.per_key, editor, task)
                jobs[(editor.name, "start")] = pool.submit(bench.start_up, editor)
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

        names = [editor.name for editor in chosen]
        per = {name: {task: jobs[(name, task)] for task in ("typing", "down", "page_down")} for name in names}
        n = options.counts

        def row(label, get):
            return label, [get(name) for name in names]

        def bytes_per_line(name):
            moved = per[name]["page_down"]["lines"]
            return format_count(per[name]["page_down"]["bytes"] / moved) if moved else "-"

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

        rows = [
            row(f"Typing on line 1 of a new document ({n['typing']} vs {2 * n['typing']} chars): instructions per key",
                lambda m: format_count(per[m]["typing"]["instructions"])),
            row("Typing: bytes written per key", lambda m: format_count(per[m]["typing"]["bytes"])),
            row(f"Down from the top ({n['down']} vs {2 * n['down']}): instructions per key",
                lambda m: format_count(per[m]["down"]["instructions"])),
            row("Down: bytes written per key", lambda m: format_count(per[m]["down"]["bytes"])),
            row(f"PgDn from the top ({n['page_down']} vs {2 * n['page_down']}): instructions per key",
                lambda m: format_count(per[m]["page_down"]["instructions"])),
            row("PgDn: bytes written per key", lambda m: format_count(per[m]["page_down"]["bytes"])),
            row("PgDn: lines moved per key", lambda m: format_count(per[m]["page_down"]["lines"])),
            row("PgDn: bytes written per line moved", bytes_per_line),
            row("Start-up and exit with the file: instructions", lambda m: format_count(jobs[(m, "start")])),
            row("Peak resident memory with the file open (VmHWM)",
                lambda m: f"{jobs[(m, 'memory')]['hwm_kib'] / 1024:.2f} MiB"),
            row(f"CPU while idle for {options.idle:g} s",
                lambda m: f"{jobs[(m, 'memory')]['idle_cpu_ms']:.0f} ms"),
            row(f"Context switches / bytes written while idle for {options.idle:g} s",
                lambda m: f"{jobs[(m, 'memory')]['idle_switches']} / {jobs[(m, 'memory')]['idle_bytes']}"),
            row(f"Replace all \"{FIND}\" by \"{REPLACEMENT}\" ({matches} matches): ms from the starting key to a "
                f"quiet screen (median of {options.replace_runs})", lambda m: f"{replace_ms(m):.1f}"),
            row("Replace all: time beside nano's", beside_nano),
            row("Replace all: bytes written", lambda m: format_count(jobs[(m, "replace")]["bytes"])),
            row("Replace all: full-window repaints (bytes / bytes of one PgDn)", repaints),
        ]
        print(f"Text: {FILE_LINES} lines of {LINE_TEXT} characters ended by CR LF ({len(bench_text()):,} bytes; "
              f"for the replacing, {len(bench.replace_text):,} bytes from words that include \"{FIND}\"); "
              f"terminal {COLUMNS} x {ROWS}, TERM={options.term}" + ("; --quick: rough figures" if options.quick else ""))
        print()
        print(table(names, rows))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
