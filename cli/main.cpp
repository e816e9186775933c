// SPDX-License-Identifier: MIT
// nsdate: the signature times of DNS from the command line.
#include "commands.h"
#include "out.h"

#include <nsdate.h>

#include <csignal>
#include <cstring>

namespace {

// Printed to standard output with status 0 when help is asked for, and to standard error with
// status 2 when no command is given.
const char help[] =
	"Usage: nsdate COMMAND [ARG...]\n"
	"       nsdate --version\n"
	"\n"
	"The signature times of DNS (the inception and expiration of RRSIG and SIG records):\n"
	"\n"
	"  check   check the validity window of every signature in zone text, for a person\n"
	"          or a monitoring system (exit status 0 OK, 1 WARNING, 2 CRITICAL,\n"
	"          3 UNKNOWN)\n"
	"  parse   convert YYYYMMDDHHmmSS or decimal texts to seconds\n"
	"  format  convert 32-bit seconds to YYYYMMDDHHmmSS or ISO 8601\n"
	"\n"
	"  -h, --help  show this help; `nsdate COMMAND --help` shows a command's own\n"
	"  --version   show the version of the nsdate library in use\n"
	"\n"
	"Examples:\n"
	"  nsdate check --warn 10d /var/lib/dns/example.com.signed\n"
	"  nsdate parse 20261222145600\n"
	"  nsdate format --iso 1797951360\n"
	"\n"
	"An error in the command line exits with 2 (3 for check, which monitoring systems\n"
	"read as UNKNOWN).\n";

} // namespace

// An empty cmd drops the space too, giving "nsdate: TEXT".
void complain(std::string_view cmd, std::string_view text)
{
	out::stream &e = out::std_err();
	e.put("nsdate");
	if (!cmd.empty()) {
		e.put(' ');
		e.put(cmd);
	}
	e.put(": ");
	e.put(text);
	e.put('\n');
	e.flush();
}

void usage_error(std::string_view cmd, std::string_view what, std::string_view arg)
{
	out::stream &e = out::std_err();
	// Room is reserved once for the whole message, so longer wording must still fit. The fixed
	// text takes 56 bytes of the 128, and the rest also has to hold the second copy of cmd, which
	// is counted only once here.
	char *p = e.room(std::size_t{128 + 4 * 40} + cmd.size() + what.size());
	p = out::put(p, "nsdate");
	if (!cmd.empty()) {
		*p++ = ' ';
		p = out::put(p, cmd);
	}
	p = out::put(p, ": ");
	p = out::put(p, what);
	// Tests for a null pointer, not for emptiness: an empty argument is still shown as '', and
	// only a default-constructed view leaves the quotes out.
	if (arg.data() != nullptr) {
		p = out::put(p, " '");
		p = out::put_excerpt(p, arg, 40);
		*p++ = '\'';
	}
	p = out::put(p, "\nTry 'nsdate ");
	if (!cmd.empty()) {
		p = out::put(p, cmd);
		*p++ = ' ';
	}
	p = out::put(p, "--help' for more information.\n");
	e.advance(p);
	e.flush();
}

// Unlike usage_error, this needs a non-empty cmd, as the spaces around it are fixed.
void bad_value(std::string_view cmd, std::string_view option, std::string_view value,
	       std::string_view why)
{
	out::stream &e = out::std_err();
	char *p = e.room(std::size_t{128 + 4 * 40} + cmd.size() + option.size() + why.size());
	p = out::put(p, "nsdate ");
	p = out::put(p, cmd);
	p = out::put(p, ": ");
	p = out::put_excerpt(p, option, 40);
	p = out::put(p, " '");
	p = out::put_excerpt(p, value, 40);
	p = out::put(p, "': ");
	p = out::put(p, why);
	p = out::put(p, "\nTry 'nsdate ");
	p = out::put(p, cmd);
	p = out::put(p, " --help' for more information.\n");
	e.advance(p);
	e.flush();
}

int main(int argc, char **argv)
{
	// A closed pipe is seen as a failed write, which ends the program quietly.
	std::signal(SIGPIPE, SIG_IGN);
	out::stream &o = out::std_out();
	if (argc < 2) {
		out::std_err().put(help);
		out::std_err().flush();
		return 2;
	}
	std::string_view cmd = argv[1];
	if (cmd == "-h" || cmd == "--help" || cmd == "help") {
		// A bare "help" falls through to the general text; words after the command's name are
		// ignored.
		if (cmd == "help" && argc > 2) {
			// `nsdate help check` is `nsdate check --help`.
			static char flag[] = "--help";
			// Built like a real argument vector: the command's name first, a null pointer last and
			// not counted in the 2. The elements are char *, so the flag is an array and not a
			// string literal.
			char *sub[] = {argv[2], flag, nullptr};
			cmd = argv[2];
			if (cmd == "check")
				return run_check(2, sub);
			if (cmd == "parse")
				return run_parse(2, sub);
			if (cmd == "format")
				return run_format(2, sub);
			usage_error({}, "unknown command", cmd);
			return 2;
		}
		o.put(help);
		o.flush();
		return 0;
	}
	if (cmd == "--version") {
		o.put("nsdate ");
		o.put(nsdate_version());
		o.put('\n');
		o.flush();
		return 0;
	}
	// Shifting by one makes the command's name argv[0]: "nsdate parse 5" arrives as argc 2 with
	// "parse" and "5".
	if (cmd == "check")
		return run_check(argc - 1, argv + 1);
	if (cmd == "parse")
		return run_parse(argc - 1, argv + 1);
	if (cmd == "format")
		return run_format(argc - 1, argv + 1);
	// The size test comes first so that cmd[0] is not read from an empty argument; it also makes a
	// lone "-" an unknown command.
	usage_error({}, cmd.size() > 1 && cmd[0] == '-' ? "unknown option" : "unknown command",
		    cmd);
	return 2;
}
