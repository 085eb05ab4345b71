#include "engine/crash_report.h"

#include <backtrace.h>
#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <typeinfo>
#include <vector>

#include "engine/calendar.h"
#include "engine/clock.h"
#include "engine/log.h"

namespace eng {
namespace {
constexpr const char* kPendingName = "crash-report.tmp";
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr size_t kAltStackBytes = 256 * 1024;  // the unwinder reads debug info on it
constexpr int kLogTailLines = 60;

// Everything the handlers use, made before any crash.
int gFd = -1;
std::string gPendingPath;
char gHeader[2048];
backtrace_state* gBacktrace = nullptr;
void* gAltStack = nullptr;
struct sigaction gOld[std::size(kSignals)];
std::terminate_handler gOldTerminate = nullptr;
std::atomic<bool> gCrashing{false};
bool gHeaderWritten = false;

// --- async-signal-safe writing: write(2) and nothing that allocates ---

void put(const char* text) {
  if (gFd < 0 || !text) return;
  size_t left = std::strlen(text);
  while (left > 0) {
    ssize_t n = ::write(gFd, text, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    left -= size_t(n);
  }
}

void putNumber(unsigned long long v, unsigned base) {
  char text[32];
  char* p = text + sizeof text;
  *--p = '\0';
  do {
    *--p = "0123456789abcdef"[v % base];
    v /= base;
  } while (v);
  if (base == 16) put("0x");
  put(p);
}

void putHeader() {
  if (gHeaderWritten) return;
  gHeaderWritten = true;
  put(gHeader);
  put("time: ");
  putNumber(static_cast<unsigned long long>(realClockNow()), 10);
  put("\n");
}

const char* signalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV, a bad memory access";
    case SIGABRT: return "SIGABRT, the program stopped itself";
    case SIGBUS: return "SIGBUS, a bad memory access";
    case SIGFPE: return "SIGFPE, an arithmetic fault";
    case SIGILL: return "SIGILL, an illegal instruction";
  }
  return "a fatal signal";
}

// Why the kernel sent it, where it says (si_code).
const char* signalCause(int sig, int code) {
  if (code == SI_USER || code == SI_TKILL) return "sent by a process";
  switch (sig) {
    case SIGSEGV:
      return code == SEGV_MAPERR   ? "address not mapped"
             : code == SEGV_ACCERR ? "no access there"
                                   : nullptr;
    case SIGBUS:
      return code == BUS_ADRALN   ? "misaligned address"
             : code == BUS_ADRERR ? "no such address"
                                  : nullptr;
    case SIGFPE:
      return code == FPE_INTDIV   ? "integer division by zero"
             : code == FPE_INTOVF ? "integer overflow"
                                  : nullptr;
    case SIGILL:
      return code == ILL_ILLOPC   ? "illegal opcode"
             : code == ILL_ILLOPN ? "illegal operand"
                                  : nullptr;
  }
  return nullptr;
}

struct FrameCount {
  int n = 0;
};

void onSymbol(void* data, uintptr_t, const char* symname, uintptr_t, uintptr_t) {
  put(symname ? symname : "??");
  (void)data;
}

// Without debug information the state still names what the symbol tables hold.
void onStateError(void*, const char*, int) {}

void onBacktraceError(void*, const char* msg, int) {
  put("  (backtrace: ");
  put(msg);
  put(")\n");
}

int onFrame(void* data, uintptr_t pc, const char* filename, int lineno, const char* function) {
  auto* count = static_cast<FrameCount*>(data);
  put("#");
  putNumber(unsigned(count->n++), 10);
  put(" ");
  putNumber(pc, 16);
  put(" in ");
  if (function) put(function);
  else backtrace_syminfo(gBacktrace, pc, onSymbol, onBacktraceError, nullptr);
  if (filename) {
    put(" at ");
    put(filename);
    put(":");
    putNumber(unsigned(lineno), 10);
  }
  put("\n");
  return count->n >= 100;  // enough: a deep recursion need not fill the disk
}

void copyFile(const char* path) {
  int in = ::open(path, O_RDONLY | O_CLOEXEC);
  if (in < 0) return;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(in, buffer, sizeof buffer - 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    buffer[n] = '\0';
    put(buffer);
  }
  ::close(in);
}

void onSignal(int sig, siginfo_t* info, void*) {
  if (gCrashing.exchange(true)) {
    // Another thread is writing the report: give it time, then die as the signal says.
    timespec wait{3, 0};
    while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
  } else {
    putHeader();
    put("cause: signal ");
    putNumber(unsigned(sig), 10);
    put(" (");
    put(signalName(sig));
    put(")");
    if (const char* why = signalCause(sig, info ? info->si_code : 0)) {
      put(", ");
      put(why);
    }
    if (info && sig != SIGABRT && info->si_code > 0) {
      put(", at ");
      putNumber(reinterpret_cast<uintptr_t>(info->si_addr), 16);
    }
    put("\n");
    // The plain frames first: they need nothing but the unwinder, loaded when the handler was
    // armed. The names and lines after them read debug info, which a badly broken process may
    // not survive.
    put("frames:\n");
    void* frames[64];
    int n = ::backtrace(frames, int(std::size(frames)));
    if (gFd >= 0) ::backtrace_symbols_fd(frames, n, gFd);
    put("backtrace:\n");
    FrameCount count;
    if (gBacktrace) backtrace_full(gBacktrace, 1, onFrame, onBacktraceError, &count);
    put("end of backtrace\n");
    put("memory map:\n");
    copyFile("/proc/self/maps");
    put("end of report\n");
  }
  // Die of the signal as if nobody had caught it (a core dump where the system keeps them).
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  ::sigaction(sig, &plain, nullptr);
  ::raise(sig);
}

void onTerminate() {
  if (!gCrashing.load()) {
    putHeader();
    put("cause: an exception nobody caught");
    if (std::type_info* type = abi::__cxa_current_exception_type()) {
      put("\nexception type: ");
      put(type->name());
    }
    if (std::exception_ptr current = std::current_exception()) {
      try {
        std::rethrow_exception(current);
      } catch (const std::exception& e) {
        put("\nwhat: ");
        put(e.what());
      } catch (...) {
      }
    }
    put("\n");
  }
  std::abort();  // the SIGABRT handler adds where it was thrown from
}

// --- the next start: the pending file made readable ---

std::string demangled(const std::string& name) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(name.c_str(), nullptr,
                                                                       nullptr, &status),
                                                   &std::free);
  return status == 0 && text ? std::string(text.get()) : name;
}

bool symbolChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$';
}

// Every mangled C++ name in the line, demangled.
std::string demangleLine(const std::string& line) {
  std::string out;
  size_t i = 0;
  while (i < line.size()) {
    bool start = line.compare(i, 2, "_Z") == 0 && (i == 0 || !symbolChar(line[i - 1]));
    if (!start) {
      out += line[i++];
      continue;
    }
    size_t end = i;
    while (end < line.size() && symbolChar(line[end])) ++end;
    out += demangled(line.substr(i, end - i));
    i = end;
  }
  return out;
}

std::vector<std::string> lastLines(const std::string& path, int count) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    lines.push_back(line);
    if (int(lines.size()) > count) lines.erase(lines.begin());
  }
  return lines;
}

std::string stampOf(int64_t when) { return formatLocal(when, "%Y%m%d-%H%M%S"); }

void keepNewest(const std::string& dir, int keep) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> reports;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("crash-", 0) == 0 && name.size() > 10 && name.ends_with(".txt"))
      reports.push_back(entry.path());
  }
  std::sort(reports.begin(), reports.end());  // the time stamp in the name sorts by time
  for (size_t i = 0; i + size_t(std::max(keep, 1)) < reports.size(); ++i)
    fs::remove(reports[i], ec);
}
}  // namespace

bool armCrashReports(const CrashReportOptions& o) {
  disarmCrashReports();
  gPendingPath = o.dir + "/" + kPendingName;
  gFd = ::open(gPendingPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
  if (gFd < 0) {
    logWarn("crash", "cannot make \"" + gPendingPath + "\": " + std::strerror(errno) +
                         "; a crash in this run leaves no report");
    gPendingPath.clear();
    return false;
  }
  std::snprintf(gHeader, sizeof gHeader, "%s %s crashed\nlog: %s\n", o.program.c_str(),
                o.version.c_str(), o.logPath.empty() ? "(none)" : o.logPath.c_str());
  gHeaderWritten = false;
  gCrashing = false;
  // Made now, so that the handler allocates nothing: the unwinder (glibc loads it on first use)
  // and the state that reads this program's debug info.
  void* warm[2];
  ::backtrace(warm, 2);
  if (!gBacktrace) gBacktrace = backtrace_create_state(nullptr, 1, onStateError, nullptr);
  // A stack of its own, so that a stack overflow is reported too.
  if (!gAltStack) {
    void* stack = ::mmap(nullptr, kAltStackBytes, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (stack != MAP_FAILED) {
      stack_t alt{};
      alt.ss_sp = stack;
      alt.ss_size = kAltStackBytes;
      if (::sigaltstack(&alt, nullptr) == 0) gAltStack = stack;
      else ::munmap(stack, kAltStackBytes);
    }
  }
  struct sigaction action {};
  action.sa_sigaction = onSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &action, &gOld[i]);
  gOldTerminate = std::set_terminate(onTerminate);
  return true;
}

void disarmCrashReports() {
  if (gFd < 0) return;
  for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &gOld[i], nullptr);
  std::set_terminate(gOldTerminate);
  ::close(gFd);
  gFd = -1;
  struct stat st {};
  if (::stat(gPendingPath.c_str(), &st) == 0 && st.st_size == 0) ::unlink(gPendingPath.c_str());
  gPendingPath.clear();
}

std::string collectCrashReport(const std::string& dir, const std::string& previousLog, int keep) {
  std::string pending = dir + "/" + kPendingName;
  std::ifstream in(pending);
  if (!in) return "";
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  in.close();
  if (lines.empty()) {
    ::unlink(pending.c_str());  // a run that ended without a word (killed): nothing to tell
    return "";
  }
  // The raw file's sections, in the order the handler wrote them; the report puts what a reader
  // needs first: the cause, the backtrace (the plain frames when the names could not be read),
  // the end of the run's log, then the plain frames and the memory map for a developer.
  int64_t when = 0;
  std::ostringstream head, frames, backtrace, map;
  std::ostringstream* into = &head;
  bool backtraceEnded = false;
  for (const std::string& raw : lines) {
    if (raw == "frames:") {
      into = &frames;
      continue;
    }
    if (raw == "backtrace:") {
      into = &backtrace;
      continue;
    }
    if (raw == "end of backtrace") {
      backtraceEnded = true;
      continue;
    }
    if (raw == "memory map:") {
      into = &map;
      continue;
    }
    if (raw == "end of report") continue;
    if (into == &head && raw.rfind("time: ", 0) == 0) {
      when = static_cast<int64_t>(std::strtoll(raw.c_str() + 6, nullptr, 10));
      head << "time: " << formatLocal(when, "%Y-%m-%d %H:%M:%S %z") << "\n";
    } else if (into == &head && raw.rfind("log: ", 0) == 0 && !previousLog.empty()) {
      head << "log: " << previousLog << "\n";  // it has moved up one since
    } else if (into == &head && raw.rfind("exception type: ", 0) == 0) {
      head << "exception type: " << demangled(raw.substr(16)) << "\n";
    } else {
      *into << demangleLine(raw) << "\n";
    }
  }
  if (when == 0) when = realClockNow();
  std::ostringstream report;
  report << head.str();
  if (!backtrace.str().empty()) {
    report << "\nbacktrace" << (backtraceEnded ? "" : " (cut short)") << ":\n" << backtrace.str();
  }
  if (!previousLog.empty()) {
    std::vector<std::string> tail = lastLines(previousLog, kLogTailLines);
    if (!tail.empty()) {
      report << "\nthe end of that run's log:\n";
      for (const std::string& l : tail) report << l << "\n";
    }
  }
  if (!frames.str().empty()) report << "\nframes:\n" << frames.str();
  if (!map.str().empty()) report << "\nmemory map:\n" << map.str();

  std::string base = dir + "/crash-" + stampOf(when);
  std::string path = base + ".txt";
  for (int n = 2; std::filesystem::exists(path); ++n)
    path = base + "-" + std::to_string(n) + ".txt";
  {
    std::ofstream out(path, std::ios::trunc);
    out << report.str();
    if (!out.flush()) {
      logWarn("crash",
              "cannot write \"" + path + "\"; the raw report stays in \"" + pending + "\"");
      return pending;
    }
  }
  ::chmod(path.c_str(), 0600);
  ::unlink(pending.c_str());
  keepNewest(dir, keep);
  return path;
}

[[gnu::noinline]] bool crashOnPurpose(const std::string& kind) {
  if (kind == "segv") {
    // A page nobody may touch: a real bad access, which no sanitizer takes for a null pointer.
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) std::abort();
    *static_cast<volatile int*>(page) = 1;
  } else if (kind == "abort") {
    std::abort();
  } else if (kind == "fpe") {
    ::raise(SIGFPE);
  } else if (kind == "ill") {
    __builtin_trap();
  } else if (kind == "bus") {
    ::raise(SIGBUS);
  } else if (kind == "throw") {
    throw std::runtime_error("a crash on purpose");
  } else {
    return false;
  }
  return true;
}

}  // namespace eng
