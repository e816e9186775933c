#!/bin/sh
# SPDX-License-Identifier: MIT
# The nsdate tool end to end: its output, standard error and exit status for each command.
#
#   run.sh GROUP NSDATE SOURCE_DIR WORK_DIR VERSION
#
# GROUP is one of fixtures, status, wrap, malformed, convert, usage.  Every difference is
# printed; the exit status is 1 if there was any.
set -u
group=$1
nsdate=$2
src=$(cd "$3" && pwd) || exit 1
work=$4
version=$5
case $nsdate in
/*) ;;
*) nsdate=$PWD/$nsdate ;;
esac
fixtures=$src/fixtures
top=$src/../..

# The fixed time of every check here, 1798545600.
NOW=2026-12-29T12:00:00Z
# 64 bytes of signature, a valid base64 block.
B64='eUK98iEG8IR3YvDzy012TccHIFEVmg+J8sbayuNEuzESRf1vhN+a18Wz0HasDo9TpzVsiJE/IPb3LbAi0k0Klg=='

mkdir -p "$work" && cd "$work" || exit 1
failures=0
what=

fail()
{
	echo "FAIL ($group): $what: $*"
	failures=$((failures + 1))
}

# run ARG...: the tool with standard input empty; stdout in the file out, stderr in err, the
# exit status in rc.
run()
{
	"$nsdate" "$@" <"/dev/null" >out 2>err
	rc=$?
}

# feed TEXT ARG...: the same with TEXT (and a newline) as standard input.
feed()
{
	text=$1
	shift
	printf '%s\n' "$text" | "$nsdate" "$@" >out 2>err
	rc=$?
}

expect_rc()
{
	[ "$rc" = "$1" ] || fail "exit status $rc, expected $1"
}

# expect_out TEXT: stdout is exactly TEXT and a newline.
expect_out()
{
	printf '%s\n' "$1" | diff -u - out >diff || {
		fail "standard output differs (- expected, + got)"
		cat diff
	}
}

# expect_file FILE: stdout is exactly the content of FILE.
expect_file()
{
	diff -u "$1" out >diff || {
		fail "standard output differs from $1 (- expected, + got)"
		cat diff
	}
}

expect_err()
{
	grep -F -q -e "$1" err || {
		fail "standard error lacks: $1"
		sed 's/^/  stderr: /' err
	}
}

expect_no_out()
{
	[ ! -s out ] || {
		fail "something on standard output"
		sed 's/^/  stdout: /' out
	}
}

expect_no_err()
{
	[ ! -s err ] || {
		fail "something on standard error"
		sed 's/^/  stderr: /' err
	}
}

# rrsig EXPIRATION INCEPTION [OWNER]: one signature record on one line.
rrsig()
{
	printf '%s 300 IN RRSIG A 13 2 300 %s %s 12345 example. %s\n' "${3:-a.example.}" "$1" "$2" \
		"$B64"
}

# The status of the first signature in the JSON output.
status_of()
{
	sed -n 's/.*"status":"\([a-z_]*\)".*/\1/p' out | head -n 1
}

summary_field()
{
	sed -n "s/^{\"summary\":.*\"$1\":\([^,}]*\).*/\1/p" out
}

# Every fixture, as JSON Lines exactly, from its file and from standard input; the text table
# and summary of two of them; the README's sample zone as the README shows it.
group_fixtures()
{
	cd "$fixtures" || exit 1
	for f in signed.zone:2 query-answer.txt:2 axfr.txt:1 generic.zone:1 include.zone:1; do
		name=${f%:*}
		what="check --format json $name"
		"$nsdate" check --now "$NOW" --format json "$name" >"$work/out" 2>"$work/err"
		rc=$?
		cd "$work" || exit 1
		expect_rc "${f#*:}"
		expect_file "$fixtures/${name%.*}.jsonl"
		expect_no_err
		cd "$fixtures" || exit 1
	done
	# Standard input gives the same records under its own name (the $INCLUDE pair aside).
	for name in signed.zone query-answer.txt axfr.txt generic.zone; do
		what="check --format json < $name"
		"$nsdate" check --now "$NOW" --format json <"$name" |
			sed "s/^{\"file\":\"<stdin>\"/{\"file\":\"$name\"/" >"$work/out"
		diff -u "${name%.*}.jsonl" "$work/out" >"$work/diff" || {
			fail "differs from ${name%.*}.jsonl"
			cat "$work/diff"
		}
	done
	what="check signed.zone"
	"$nsdate" check --now "$NOW" signed.zone >"$work/out" 2>"$work/err"
	rc=$?
	cd "$work" || exit 1
	expect_rc 2
	expect_file "$fixtures/signed.txt"
	expect_no_err
	cd "$fixtures" || exit 1
	what="check --verbose signed.zone"
	"$nsdate" check --now "$NOW" --verbose signed.zone >"$work/out" 2>"$work/err"
	rc=$?
	cd "$work" || exit 1
	expect_rc 2
	expect_file "$fixtures/signed-verbose.txt"
	cd "$top" || exit 1
	what="the README's sample zone"
	"$nsdate" check --now 2026-12-29T12:00:00Z examples/zones/example.com.zone \
		>"$work/out" 2>"$work/err"
	rc=$?
	cd "$work" || exit 1
	expect_rc 1
	expect_file "$fixtures/example.com.txt"
	expect_no_err
}

# One signature in each state, at both edges of each threshold; then the exit status when
# several outcomes meet, and the summary line for each kind of outcome.
group_status()
{
	# now = 1798545600; 7d = 604800, 2d = 172800.  INCEPTION EXPIRATION OPTION STATUS EXIT
	while read -r inc exp opt st code; do
		what="inception $inc expiration $exp $opt"
		[ "$opt" = - ] && opt=--warn=7d
		rrsig "$exp" "$inc" | "$nsdate" check --now "$NOW" --format json "$opt" >out 2>err
		rc=$?
		expect_rc "$code"
		[ "$(status_of)" = "$st" ] || fail "status $(status_of), expected $st"
	done <<EOF
1797292800 1799150401 - valid 0
1797292800 1799150400 - expiring 1
1797292800 1798718401 - expiring 1
1797292800 1798718400 - critical 2
1797292800 1798545600 - critical 2
1798545600 1798545600 - critical 2
1797292800 1798545599 - expired 2
1797292800 1798545590 --skew=10 critical 2
1797292800 1798545590 --skew=9 expired 2
1798545610 1799712000 --skew=10 valid 0
1798545610 1799712000 --skew=9 not_yet_valid 2
1798545601 1799712000 - not_yet_valid 2
1799712000 1797292800 - inverted 2
1799712000 1799711999 - inverted 2
1797292800 1799150401 --warn=7d1s expiring 1
1797292800 1799150401 --warn=0 valid 0
1797292800 1798718400 --crit=0 expiring 1
1797292800 1798545600 --crit=0 critical 2
1797292800 1799150400 --crit=1w critical 2
EOF

	valid=$(rrsig 20270120000000 20261220000000)
	expiring=$(rrsig 20270101000000 20261201000000)
	critical=$(rrsig 20261230000000 20261201000000)
	expired=$(rrsig 20261201000000 20261101000000)
	bad=$(rrsig 20270120000000 20261220000000 | sed 's/ 13 / 300 /')
	what="valid beside expiring"
	feed "$valid
$expiring" check --now "$NOW"
	expect_rc 1
	what="a malformed record beside an expiring one (UNKNOWN over WARNING)"
	feed "$expiring
$bad" check --now "$NOW"
	expect_rc 3
	expect_err "nsdate: <stdin>:2: algorithm: '300' is above 255"
	what="a malformed record beside a critical one (CRITICAL over UNKNOWN)"
	feed "$bad
$critical" check --now "$NOW"
	expect_rc 2
	what="an unreadable file beside an expired signature (CRITICAL over UNKNOWN)"
	feed "$expired" check --now "$NOW" missing.zone -
	expect_rc 2
	expect_err "nsdate: missing.zone: cannot open"
	what="an unreadable file beside a valid signature"
	feed "$valid" check --now "$NOW" - missing.zone
	expect_rc 3

	what="OK summary"
	feed "$valid
$valid" check --now "$NOW"
	expect_rc 0
	expect_out "NSDATE OK - 2 signatures, none expire within 7d, earliest 2027-01-20T00:00:00Z | signatures=2 expired=0 expiring=0 critical=0 not_yet_valid=0 inverted=0 errors=0"
	expect_no_err
	what="WARNING summary with other thresholds"
	feed "$valid
$expiring" check --now "$NOW" --warn 90d --crit 36h -q
	expect_rc 1
	expect_out "NSDATE WARNING - 2 signatures, 2 expire within 90d, earliest 2027-01-01T00:00:00Z | signatures=2 expired=0 expiring=2 critical=0 not_yet_valid=0 inverted=0 errors=0"
	what="CRITICAL summary"
	feed "$critical
$expired
$bad
$expiring" check --now "$NOW" -q
	expect_rc 2
	expect_out "NSDATE CRITICAL - 3 signatures, 1 expired, 1 expires within 2d, 1 expires within 7d, 1 malformed record, earliest 2026-12-01T00:00:00Z | signatures=3 expired=1 expiring=1 critical=1 not_yet_valid=0 inverted=0 errors=1"
	what="UNKNOWN summary: records but no signature"
	feed "a.example. 300 IN A 192.0.2.1" check --now "$NOW"
	expect_rc 3
	expect_out "NSDATE UNKNOWN - no signatures found | signatures=0 expired=0 expiring=0 critical=0 not_yet_valid=0 inverted=0 errors=0"
	what="UNKNOWN: empty input"
	run check --now "$NOW" --format json
	expect_rc 3
	expect_out '{"summary":{"status":"UNKNOWN","exit_status":3,"signatures":0,"valid":0,"expiring":0,"critical":0,"expired":0,"not_yet_valid":0,"inverted":0,"errors":0,"malformed":0,"unreadable":0,"earliest_expiration":null,"earliest_expiration_time":null,"now":1798545600,"now_time":"2026-12-29T12:00:00Z","warn":604800,"crit":172800,"skew":0}}'
	what="UNKNOWN: unreadable file, in JSON"
	run check --now "$NOW" --format json missing.zone
	expect_rc 3
	grep -q '^{"file":"missing.zone","line":0,"error":"cannot open' out ||
		fail "no error object for the missing file"
	expect_no_err
	what="--no-include"
	run check --now "$NOW" --no-include "$fixtures/include.zone"
	expect_rc 3
	expect_err "fixtures/include.zone:7: \$INCLUDE refused"
	what="\$INCLUDE in standard input"
	"$nsdate" check --now "$NOW" <"$fixtures/include.zone" >out 2>err
	rc=$?
	expect_rc 3
	expect_err "nsdate: <stdin>:7: \$INCLUDE not followed in standard input"

	# The table holds the 20 most urgent problems, most urgent first.
	# h10 to h34 expire a day apart from 2027-01-01T00:00:00Z.
	i=10
	: >many.zone
	while [ $i -lt 35 ]; do
		day=$((i - 9))
		[ $day -lt 10 ] && day=0$day
		rrsig "202701${day}000000" 20261201000000 "h$i.example." >>many.zone
		i=$((i + 1))
	done
	# In reverse order, each more urgent row pushes a less urgent one out.
	sed '1!G;h;$!d' many.zone >reversed.zone
	for zone in many.zone reversed.zone; do
		what="a table of 25 problems, $zone"
		run check --now "$NOW" --warn 30d "$zone"
		expect_rc 1
		[ "$(wc -l <out)" -eq 23 ] || fail "$(wc -l <out) lines, expected 23"
		sed -n 2p out | grep -q '^expiring  2d12h *2027-01-01T00:00:00Z .* h10\.example\. ' ||
			fail "first row is not the earliest: $(sed -n 2p out)"
		sed -n 21p out | grep -q ' h29\.example\. ' ||
			fail "row 20 is not h29: $(sed -n 21p out)"
		sed -n 22p out | grep -q '^\.\.\. and 5 more; --verbose lists every signature$' ||
			fail "no line for the 5 rows left out"
	done
}

# Replaying a check across the wrap of 32-bit time in 2106: a signature made on 2106-02-01,
# expiring on 2106-03-01 (1877504 once wrapped).
group_wrap()
{
	sig=$(rrsig 21060301000000 21060201000000 wrap.example.)
	for now in 2106-02-20T00:00:00Z 21060220000000 2106-02-20 2106-02-20T00:00Z; do
		what="--now $now"
		feed "$sig" check --now "$now" --format json
		expect_rc 0
		grep -q '"inception":4294425600,"expiration":1877504,"inception_time":"2106-02-01T00:00:00Z","expiration_time":"2106-03-01T00:00:00Z","seconds_left":777600,"status":"valid"' out ||
			fail "record: $(head -n 1 out)"
		[ "$(summary_field now)" = 4296067200 ] || fail "now $(summary_field now)"
	done
	# NOW ST EXIT LEFT
	while read -r now st code left; do
		what="--now $now"
		feed "$sig" check --now "$now" --format json
		expect_rc "$code"
		[ "$(status_of)" = "$st" ] || fail "status $(status_of), expected $st"
		grep -q "\"seconds_left\":$left," out || fail "seconds left: $(head -n 1 out)"
	done <<EOF
2106-02-07T06:28:15Z valid 0 1877505
2106-02-07T06:28:16Z valid 0 1877504
2106-02-28T12:00:00Z critical 2 43200
2106-03-01T00:00:00Z critical 2 0
2106-03-01T00:00:01Z expired 2 -1
2106-01-31T23:59:59Z not_yet_valid 2 2419201
EOF
	# Seen from 2026, the same 32-bit times lie in the past, not 80 years ahead.
	what="the 2106 signature checked in 2026"
	feed "$sig" check --now "$NOW" --format json
	expect_rc 2
	grep -q '"inception_time":"1969-12-25T17:31:44Z","expiration_time":"1970-01-22T17:31:44Z".*"status":"expired"' out ||
		fail "record: $(head -n 1 out)"
	# 80 years apart is more than half the circle of 32-bit time: as DNS compares them, a
	# signature of 2026 is then ahead of a clock of 2106, not behind it.
	what="a 2026 signature checked in 2106"
	feed "$(rrsig 20270120000000 20261220000000)" check --now 2106-02-20T00:00:00Z --format json
	expect_rc 2
	[ "$(status_of)" = not_yet_valid ] || fail "status $(status_of)"
	what="parse and format across the wrap"
	run parse 21060207062815 21060207062816 21060301000000
	expect_out "4294967295
0
1877504"
	run format --reference 2106-02-20T00:00:00Z 4294967295 0 1877504
	expect_out "21060207062815
21060207062816
21060301000000"
	run format --reference 21060220000000 --iso 1877504
	expect_out "2106-03-01T00:00:00Z"
}

# Malformed signature records, each with the reason the scanner gives; checking goes on with
# the next record and the exit status is UNKNOWN.
group_malformed()
{
	good="20270120000000 20261220000000 12345 example. $B64"
	while IFS='|' read -r record reason; do
		what="malformed: $record"
		printf '%s\n' "$record" | "$nsdate" check --now "$NOW" --format json >out 2>err
		rc=$?
		expect_rc 3
		line=$(printf '{"file":"<stdin>","line":1,"error":"%s"}' "$reason")
		[ "$(head -n 1 out)" = "$line" ] || fail "got $(head -n 1 out), expected $line"
	done <<EOF
a. 1 IN RRSIG BOGUS 13 2 300 $good|type covered: unknown type 'BOGUS'
a. 1 IN RRSIG A 256 2 300 $good|algorithm: '256' is above 255
a. 1 IN RRSIG A 13 256 300 $good|labels: '256' is above 255
a. 1 IN RRSIG A 13 2 4294967296 $good|original TTL: '4294967296' is above 4294967295
a. 1 IN RRSIG A 13 2 300 20271312000000 20261220000000 1 example. $B64|expiration: month out of range (01-12) in '20271312000000'
a. 1 IN RRSIG A 13 2 300 20270120000000 2026122000000 1 example. $B64|inception: not a 14-digit date or a decimal of 1 to 10 digits in '2026122000000'
a. 1 IN RRSIG A 13 2 300 20270120000000 20261220000000 65536 example. $B64|key tag: '65536' is above 65535
a. 1 IN RRSIG A 13 2 300 20270120000000 20261220000000 1 ex..ample. $B64|signer: empty label in 'ex..ample.'
a. 1 IN RRSIG A 13 2 300 20270120000000 20261220000000 1 example. A*AA|signature: not base64 in 'A*AA'
a. 1 IN RRSIG A 13 2 300 20270120000000 20261220000000 1 example.|signature: missing
a. 1 IN RRSIG A 13 2 300 20270120000000 20261220000000 1 example. AAA|signature: 3 base64 digits and 0 '=', not a whole number of 4-digit groups
a. 1 IN RRSIG A 13 2 300 ( 20270120000000 20261220000000 1 example. $B64|'(' not closed before the end of the file
a. 1 IN TYPE46 \# 3 000102|generic data: 3 octets, too short for a signature record
EOF
	# A malformed multi-line record is reported at its first line, and the records after it
	# are still checked.
	what="malformed record between good ones"
	feed "$(rrsig 20270120000000 20261220000000 one.example.)
two.example. 300 IN RRSIG A 13 2 300 (
	20270120000000 20261320000000 12345
	example. $B64 )
$(rrsig 20270120000000 20261220000000 three.example.)" check --now "$NOW"
	expect_rc 3
	expect_out "NSDATE UNKNOWN - 2 signatures, 1 malformed record, earliest 2027-01-20T00:00:00Z | signatures=2 expired=0 expiring=0 critical=0 not_yet_valid=0 inverted=0 errors=1"
	expect_err "nsdate: <stdin>:2: inception: month out of range (01-12) in '20261320000000'"
}

# nsdate parse and nsdate format: arguments, standard input, rejected texts, exit statuses.
group_convert()
{
	what="parse arguments"
	run parse 20261222145600 1797951360 0 4294967295 19900101000000 99991231235959 20240229120000
	expect_rc 0
	expect_out "1797951360
1797951360
0
4294967295
631152000
4294197631
1709208000"
	expect_no_err
	what="parse: a rejected argument keeps its line"
	run parse 20261222145600 2026-12-22 19891231235959 ''
	expect_rc 1
	expect_out "1797951360


"
	expect_err 'nsdate parse: argument 2: "2026-12-22": not a digit'
	expect_err 'nsdate parse: argument 3: "19891231235959": year out of range (1990-9999)'
	expect_err 'nsdate parse: argument 4: "": not a 14-digit date or a decimal of 1 to 10 digits'
	what="parse standard input"
	printf '20261222145600\r\n\n4294967296\nab\033[2Jc\n%s\n20261232000000\n1797951360' \
		1234567890123456789012345678901234567890123456789 | "$nsdate" parse >out 2>err
	rc=$?
	expect_rc 1
	expect_out "1797951360





1797951360"
	expect_err 'nsdate parse: line 2: "": not a 14-digit date'
	expect_err 'nsdate parse: line 3: "4294967296": decimal value above 4294967295'
	expect_err 'nsdate parse: line 4: "ab\x1b[2Jc": not a digit'
	expect_err 'nsdate parse: line 5: "1234567890123456789012345678901234567890...": not a 14-digit'
	expect_err 'nsdate parse: line 6: "20261232000000": day out of range (01-31)'
	# A line longer than a block of input, and one split across two blocks.
	what="parse: long lines"
	awk 'BEGIN { s = "1234567890"; for (i = 0; i < 14; i++) s = s s; print s
		for (i = 0; i < 6550; i++) print 1797951360 }' | "$nsdate" parse >out 2>err
	rc=$?
	expect_rc 1
	[ "$(sed -n 1p out)" = "" ] || fail "first line: $(sed -n 1p out | cut -c1-40)"
	[ "$(grep -c '^1797951360$' out)" = 6550 ] || fail "$(grep -c '^1797951360$' out) good lines"
	expect_err 'nsdate parse: line 1: "1234567890123456789012345678901234567890...": not a 14-digit'
	[ "$(wc -l <err)" = 1 ] || fail "$(wc -l <err) complaints"
	what="parse: -- before a text"
	run parse -- -5
	expect_rc 1
	expect_out ""

	what="format arguments"
	run format --reference 2026-12-22T00:00:00Z 1797951360 631152000 2147483648
	expect_rc 0
	expect_out "20261222145600
19900101000000
20380119031408"
	what="format --iso, standard input"
	printf '1797951360\n0\r\nx\n' | "$nsdate" format --iso --reference=1797951360 >out 2>err
	rc=$?
	expect_rc 1
	expect_out "2026-12-22T14:56:00Z
1970-01-01T00:00:00Z
"
	expect_err 'nsdate format: line 3: "x": not a count of seconds'
	what="format: a time the 14-digit form cannot write"
	run format --reference 2026-12-22T00:00:00Z 0 20261222145600 4294967296
	expect_rc 1
	expect_out "

"
	expect_err 'nsdate format: argument 1: "0": resolves to 1970-01-01T00:00:00Z, which the 14-digit form cannot write (1990 to 9999)'
	expect_err 'nsdate format: argument 2: "20261222145600": not a count of seconds'
	expect_err 'nsdate format: argument 3: "4294967296": decimal value above 4294967295'
	what="format: the first second of 1990 and the one before"
	run format --reference 1990-01-01 631152000 631151999
	expect_rc 1
	expect_out "19900101000000
"
	expect_err 'nsdate format: argument 2: "631151999": resolves to 1989-12-31T23:59:59Z, which'
	# 2257290240 is -62167219200 (0000-01-01T00:00:00Z) modulo 2^32.
	what="format --iso: year 0000 and the second before"
	run format --iso --reference 0000-01-01 2257290240 2257290239
	expect_rc 1
	expect_out "0000-01-01T00:00:00Z
"
	expect_err 'argument 2: "2257290239": resolves to a year outside 0000 to 9999'
	what="format against the current time"
	run format "$(date +%s)"
	expect_rc 0
	grep -q "^$(date -u +%Y)[0-9]\{10\}\$" out || fail "got $(cat out)"
}

# Help, version, command-line errors (nothing on standard output), TIME and DURATION forms,
# write errors and closed pipes.
group_usage()
{
	for cmd in "--help" "-h" "help" "help check" "check --help" "parse -h" "format --help" \
		"help format" "check -h --warn 1x"; do
		what="nsdate $cmd"
		# shellcheck disable=SC2086 # the words are the arguments
		run $cmd
		expect_rc 0
		head -n 1 out | grep -q '^Usage: nsdate' || fail "no usage line"
		expect_no_err
	done
	what="--version"
	run --version
	expect_rc 0
	expect_out "nsdate $version"

	# EXIT|ERROR|ARG...
	while IFS='|' read -r code message args; do
		what="nsdate $args"
		# shellcheck disable=SC2086
		run $args
		expect_rc "$code"
		expect_no_out
		expect_err "$message"
	done <<EOF
2|Usage: nsdate COMMAND|
2|unknown command 'frobnicate'|frobnicate
2|unknown option '--frob'|--frob
2|unknown command 'nope'|help nope
2|unknown option '--frob'|parse --frob
2|unknown option '-x'|format -x 1
2|a TIME is needed after '--reference'|format --reference
2|no value is taken by '--iso'|format --iso=yes 1
2|--reference 'yesterday': not a time|format --reference yesterday 1
3|unknown option '--frob'|check --frob
3|a value is needed after '--warn'|check --warn
3|no value is taken by '--verbose'|check --verbose=1
3|--quiet and --verbose exclude each other|check -q -v
3|--format 'xml': the formats are text and json|check --format xml
3|--origin 'example': the origin must be an absolute name|check --origin example
3|--skew '1073741825': more than 2^30 seconds|check --skew 1073741825
3|--skew '2w50000d': more than 2^30 seconds|check --skew 2w50000d
3|--warn '4294967296': duration too large|check --warn 4294967296
3|--crit '99999999999999999999999d': duration too large|check --crit 99999999999999999999999d
3|--warn '7x': not a duration: the units are|check --warn 7x
3|--warn 'd': not a duration: expected a number|check --warn d
3|--warn '1d1d': not a duration: the units go from largest to smallest|check --warn 1d1d
3|--warn '1h1d': not a duration: the units go from largest to smallest|check --warn 1h1d
3|--warn '1d30': not a duration: a number after another needs its unit|check --warn 1d30
3|--warn '7D': not a duration: the units are|check --warn 7D
3|--warn '-1d': not a duration|check --warn=-1d
3|--warn '': empty duration|check --warn=
3|--now '2026-13-01T00:00:00Z': month out of range|check --now 2026-13-01T00:00:00Z
3|--now '2026-02-29': day out of range for its month|check --now 2026-02-29
3|--now '2026-12-29T24:00:00Z': hour out of range|check --now 2026-12-29T24:00:00Z
3|--now '2026-12-29T12:60:00Z': minute out of range|check --now 2026-12-29T12:60:00Z
3|--now '2026-12-29T12:00:60Z': second out of range|check --now 2026-12-29T12:00:60Z
3|--now '2026-12-29T12:00:00+01:00': not a UTC time: the time must end in Z|check --now 2026-12-29T12:00:00+01:00
3|--now '2026-12-29T12:00:00': not a UTC time: the time must end in Z|check --now 2026-12-29T12:00:00
3|--now '2026-12-29_12:00:00Z': not a time: expected THH:MM after the date|check --now=2026-12-29_12:00:00Z
3|--now '20261329000000': month out of range (01-12)|check --now 20261329000000
3|--now '19891231235959': year out of range (1990-9999)|check --now 19891231235959
3|--now '4294967296': decimal value above 4294967295|check --now 4294967296
3|--now 'yesterday': not a time|check --now yesterday
EOF

	zone=$(rrsig 20270120000000 20261220000000)
	# TIME forms: TIME SECONDS
	while read -r t secs; do
		what="--now $t"
		feed "$zone" check --format json -q --now "$t"
		[ "$(summary_field now)" = "$secs" ] || fail "now $(summary_field now), expected $secs"
	done <<EOF
2026-12-29T12:00:00Z 1798545600
2026-12-29T12:00Z 1798545600
2026-12-29T12:00:00+00:00 1798545600
20261229120000 1798545600
1798545600 1798545600
2026-12-29 1798502400
2024-02-29T23:59:59Z 1709251199
0 0
1970-01-01 0
1969-12-31T23:59:59Z -1
0000-01-01T00:00:00Z -62167219200
9999-12-31T23:59:59Z 253402300799
99991231235959 253402300799
2106-02-07T06:28:16Z 4294967296
EOF
	# DURATION forms: DURATION SECONDS
	while read -r d secs; do
		what="--warn $d"
		feed "$zone" check --format json -q --now "$NOW" --warn "$d"
		[ "$(summary_field warn)" = "$secs" ] || fail "warn $(summary_field warn), expected $secs"
	done <<EOF
3600 3600
90m 5400
36h 129600
7d 604800
2w 1209600
1d12h 129600
1w2d3h4m5s 788645
0 0
0s 0
007d 604800
4294967295 4294967295
EOF
	what="--skew 2^30"
	feed "$zone" check --format json -q --now "$NOW" --skew 1073741824
	[ "$(summary_field skew)" = 1073741824 ] || fail "skew $(summary_field skew)"

	# A reader that stops early ends the tool quietly, with a failure status.
	awk -v b="$B64" 'BEGIN { for (i = 0; i < 20000; i++)
		printf "h%d.example. 300 IN RRSIG A 13 2 300 20270120000000 20261220000000 1 example. %s\n", i, b }' \
		>big.zone
	what="check --format json | head"
	{
		"$nsdate" check --now "$NOW" --format json big.zone 2>err
		echo $? >status
	} | head -n 1 >/dev/null
	[ "$(cat status)" = 3 ] || fail "exit status $(cat status), expected 3"
	expect_no_err
	what="parse | head"
	{
		awk 'BEGIN { for (i = 0; i < 200000; i++) print "20261222145600" }' | "$nsdate" parse 2>err
		echo $? >status
	} | head -n 1 >/dev/null
	[ "$(cat status)" = 2 ] || fail "exit status $(cat status), expected 2"
	expect_no_err
	if [ -w /dev/full ]; then
		what="parse >/dev/full"
		"$nsdate" parse 1 >/dev/full 2>err
		rc=$?
		expect_rc 2
		expect_err "nsdate: write error: "
		what="check >/dev/full"
		"$nsdate" check --now "$NOW" --format json big.zone >/dev/full 2>err
		rc=$?
		expect_rc 3
		expect_err "nsdate: write error: "
	fi
	# Progress goes only to a terminal, once a check has taken half a second: here the input
	# stops for a second after its first megabyte.
	slow="(head -c 1000000 big.zone; sleep 1; tail -c +1000001 big.zone)"
	what="a slow check, standard error not a terminal"
	sh -c "$slow" | "$nsdate" check --now "$NOW" -q >out 2>err
	rc=$?
	expect_rc 0
	expect_no_err
	if command -v script >/dev/null 2>&1; then
		what="a slow check, standard error a terminal"
		script -qec "sh -c '$slow | \"$nsdate\" check --now $NOW -q >/dev/null'" /dev/null \
			>tty 2>&1
		grep -q 'nsdate: <stdin>: [0-9]*\.[0-9] MB read' tty ||
			fail "no progress line: $(od -c tty | head -n 3)"
		# The line is erased at the end: carriage return, erase to the end of line.
		[ "$(tail -c 4 tty | od -An -c | tr -d ' ')" = '\r033[K' ] ||
			fail "progress line not erased: $(od -c tty | tail -n 3)"
	fi
}

case $group in
fixtures | status | wrap | malformed | convert | usage) "group_$group" ;;
*)
	echo "run.sh: unknown group '$group'" >&2
	exit 2
	;;
esac
[ "$failures" -eq 0 ] || {
	echo "$failures failures in $group"
	exit 1
}
