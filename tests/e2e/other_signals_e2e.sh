#!/usr/bin/env bash
# Every other signal whose default would end the program ends the session as SIGTERM does:
# the unsaved changes are kept and the terminal is given back. The two for a closed pipe and
# the file size limit are ignored instead, and the editor goes on.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/session_end_lib.sh"

start_session_end_session

expect_signals_end_the_session <<'CASES'
BUS 1 crashed (SIGBUS)
FPE 1 crashed (SIGFPE)
ILL 1 crashed (SIGILL)
SYS 1 crashed (SIGSYS)
TRAP 1 crashed (SIGTRAP)
USR1 1 ended by a user signal (SIGUSR1)
USR2 1 ended by a user signal (SIGUSR2)
ALRM 1 ended by an alarm (SIGALRM)
VTALRM 1 ended by a timer (SIGVTALRM)
PROF 1 ended by a profiling timer (SIGPROF)
XCPU 1 the processor time limit was reached (SIGXCPU)
PWR 1 the power is failing (SIGPWR)
STKFLT 1 ended by a stack fault signal (SIGSTKFLT)
IO 1 ended by an input and output signal (SIGIO)
RTMIN 1 ended by a real-time signal (SIGRTMIN)
RTMIN+1 1 ended by a real-time signal (SIGRTMIN+1)
RTMIN+15 1 ended by a real-time signal (SIGRTMIN+15)
RTMAX-14 1 ended by a real-time signal (SIGRTMAX-14)
RTMAX-1 1 ended by a real-time signal (SIGRTMAX-1)
RTMAX 1 ended by a real-time signal (SIGRTMAX)
CASES

# A closed pipe and the file size limit make writes fail; the signals for them are ignored,
# and the editor goes on.
edit ignored.txt
for signal in PIPE XFSZ; do kill -s "$signal" "$(wup_pid)"; done
keys -l "Still "
wait_for '^║New !Still Old text'
kill -s TERM "$(wup_pid)"
wait_for '^exit code 1$'
expect_copy ignored.txt.save 'New !Still Old text\r\n\x1a'
pass "SIGPIPE and SIGXFSZ are ignored"
