// pqv120-cli line-check: opens the port with the line settings, shows what
// arrives in hex and as text with the errors the driver counts, and says
// which setting is likely wrong. It changes no setting.
#include <chrono>
#include <cstdio>
#include <string>

#include "serial/com_port_names.h"
#include "serial/comm_port_setup.h"
#include "serial/line_check.h"
#include "settings/comm_settings_store.h"
#include "tools/cli_commands.h"
#include "tools/cli_text_table.h"
#include "tools/tool_console_host.h"
#include "tools/tool_io.h"
#include "tools/tool_line_options.h"
#include "tools/tool_signal_stop.h"

namespace pqv::cli {
namespace {

void PrintUsage(std::FILE* to) {
  PrintLineCommandUsage(to, tool::Say(text::kLineCheckUsageHead), tool::Say(text::kLineCheckUsageTail));
}

// The port settings start from the stored ones. Line options given on the command line replace
// them for this run alone, since nothing here saves them back.
struct Options {
  long seconds = 0;  // 0: until Ctrl-C
  CommSettings settings = LoadCommSettings();
};

// Returns the error text, or an empty string when the arguments are fine. TakeArguments gets the
// settings to fill in; the lambda knows just --seconds and refuses any other argument it is
// handed.
std::string ParseOptions(const Args& args, Options* options) {
  return TakeArguments(args, &options->settings, [&](std::size_t* i) -> std::string {
    const std::string& arg = args[*i];
    if (arg != "--seconds") return tool::Say(text::kUnknownArgument, {arg});
    if (*i + 1 >= args.size()) return tool::Say(text::kNeedsValue, {arg});
    // Moves the caller's index onto the value, so the number is not taken for an argument of its
    // own.
    const std::string& value = args[++*i];
    // Digits alone, five at most, so the value ends at 99999 and std::stol can neither throw nor
    // overflow. A sign is refused too; 0 passes and means no time limit.
    if (value.empty() || value.size() > 5 || value.find_first_not_of("0123456789") != std::string::npos) {
      return tool::Say(text::kNotSeconds, {value});
    }
    options->seconds = std::stol(value);
    return "";
  });
}

std::string ParityOption(int parity) { return parity == 1 ? "odd" : parity == 2 ? "even" : "none"; }

// The options that set what the verdict suggests, where it differs.
std::string SuggestedOptions(const LineSettings& now, const LineSettings& suggested) {
  std::string options;
  if (suggested.baud != now.baud) options += " --baud " + std::to_string(suggested.baud);
  if (suggested.data_bits != now.data_bits) options += " --databits " + std::to_string(suggested.data_bits);
  if (suggested.parity != now.parity) options += " --parity " + ParityOption(suggested.parity);
  // Each option was added with a blank before it, and substr(1) drops the first one. From 8 data
  // bits without parity to 7 with even parity this gives "--databits 7 --parity even". The empty
  // case is kept apart because substr(1) on an empty string throws.
  return options.empty() ? options : options.substr(1);
}

std::string VerdictLine(const LineVerdict& verdict, const LineSettings& now) {
  switch (verdict.suspect) {
    case LineSuspect::kNothing:
      return tool::Say(text::kSuspectNothing);
    case LineSuspect::kBaudRate: {
      std::string bauds;
      // Names at most the first three rates of the verdict, while the options after them come from
      // its one suggestion.
      for (std::size_t i = 0; i < verdict.bauds.size() && i < 3; ++i) {
        bauds += (i ? ", " : "") + std::to_string(verdict.bauds[i]);
      }
      return tool::Say(text::kSuspectBaud, {bauds, SuggestedOptions(now, verdict.suggestion)});
    }
    case LineSuspect::kParity:
      return tool::Say(text::kSuspectParity, {SuggestedOptions(now, verdict.suggestion)});
    case LineSuspect::kDataBits:
      return tool::Say(text::kSuspectDataBits, {SuggestedOptions(now, verdict.suggestion)});
    case LineSuspect::kNone:
      break;
  }
  return tool::Say(text::kSuspectNone);
}

}  // namespace

int RunLineCheck(const Args& args) {
  Options options;
  const auto opened =
      tool::OpenSubCommand("pqv120-cli line-check", PrintUsage, args, [&] { return ParseOptions(args, &options); });
  // A value here means the run is already decided, and it is the exit code to hand back.
  if (opened) return *opened;

  ConsoleHost host(options.settings, true);
  CancelToken cancel;
  const LineSettings line = LineSettingsFor(options.settings);
  LineTally tally;
  LineErrorCounts errors;
  bool counted = false;
  bool port_opened = false;
  // The work reports through the captured flags, tally and counts, which are read once this call
  // has returned.
  const int signal = RunStoppableBySignal(cancel, [] {}, [&] {
    std::unique_ptr<SerialPort> port = OpenCommPort(host, cancel);
    if (!port) return;
    port_opened = true;
    // Short reads, so that the dump follows what arrives.
    port->SetReadTimeout(200);
    PrintText(stdout, tool::Say(text::kLineCheckOn, {ComPortName(options.settings.port),
                                                     ChooseComPortDevice(options.settings.port).device,
                                                     std::to_string(line.baud), std::to_string(line.data_bits),
                                                     ParityOption(line.parity), line.stop_bits == 2 ? "2" : "1"}));
    std::fflush(stdout);
    // Counted from after the port is open, so a slow opening takes nothing from the listening
    // time. With 0 seconds this moment has passed at once, which is why the loop tests for 0
    // first.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(options.seconds);
    std::string pending;
    std::uint64_t offset = 0;
    // Without all, just full lines leave pending; with it, a short last line goes too. At 16 bytes
    // a line, 60 bytes come out at offsets 0, 16, 32 and 48, the last with 12 bytes.
    auto dump = [&](bool all) {
      while (pending.size() >= kDumpLineBytes || (all && !pending.empty())) {
        const std::string piece = pending.substr(0, kDumpLineBytes);
        PrintText(stdout, (DumpLine(piece, offset) + "\n").c_str());
        offset += piece.size();
        pending.erase(0, piece.size());
      }
      std::fflush(stdout);
    };
    while (!cancel.Cancelled() && (options.seconds == 0 || std::chrono::steady_clock::now() < end)) {
      char buffer[256];
      std::size_t got = 0;
      // A failed read ends the listening but not the report: what is pending is still shown and
      // judged.
      if (!port->Read(buffer, sizeof buffer, &got)) break;
      tally.Add(std::string_view(buffer, got));
      pending.append(buffer, got);
      // A line is shown once full, or once the line falls quiet.
      dump(got == 0);
    }
    dump(true);
    // Asked while the port is still open, since it closes with the pointer at the end of this
    // lambda.
    counted = port->LineErrors(&errors);
  });
  if (!port_opened) return 1;

  std::string report = tool::Say(text::kLineCheckReceived, {std::to_string(tally.bytes)});
  if (counted) {
    report += tool::Say(text::kLineCheckCounts, {std::to_string(errors.framing), std::to_string(errors.parity),
                                                 std::to_string(errors.overrun), std::to_string(errors.breaks)});
  } else {
    report += tool::Say(text::kLineCheckNoCounts);
  }
  const LineVerdict verdict = JudgeLine(tally, errors, line);
  report += VerdictLine(verdict, line) + "\n";
  PrintText(stdout, report.c_str());
  (void)signal;  // Ctrl-C is how the check ends when no time is given
  // Exit codes: 0 when the settings fit, 3 when a setting is suspect or nothing arrived, 1 above
  // when the port did not open.
  return verdict.suspect == LineSuspect::kNone ? 0 : 3;
}

}  // namespace pqv::cli
