/*
 * Checks a web address and hands it to xdg-open without waiting for that program to finish.
 * openUrl runs urlRefusal first and calls the launcher only when no reason to refuse comes back;
 * throughout, an empty string means success. launchDetached forks twice and uses a close-on-exec
 * pipe to learn whether the program started: bytes on the pipe carry an errno, and end of file
 * means it runs.
 */
#include "engine/platform/OpenUrl.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

// The refusal text in urlRefusal spells this number out, so the two must change together.
constexpr std::size_t kMaxUrlLength = 2048;
constexpr std::string_view kShellCharacters = ";|$`\\\"'<>(){}";

// Only text is lowered, so prefix must be given in lower case.
bool iequalsPrefix(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

std::string badCharacter(std::string_view url) {
  // Read as unsigned char so that bytes from 0x80 up compare as large values rather than negative
  // ones; what passes lies in 0x21 to 0x7e.
  for (unsigned char c : url) {
    if (c <= 0x20 || c >= 0x7f) return "it holds whitespace, a control or a non-ASCII byte";
    if (kShellCharacters.find(char(c)) != std::string_view::npos)
      return std::string("it holds the character '") + char(c) + "'";
  }
  return "";
}

// Length of "http://" or "https://" at the start, or 0.
std::size_t schemeLength(std::string_view url) {
  if (iequalsPrefix(url, "https://")) return 8;
  if (iequalsPrefix(url, "http://")) return 7;
  return 0;
}

// argv must outlive the returned pointers.
std::vector<char*> cArguments(const std::vector<std::string>& argv) {
  std::vector<char*> out;
  for (const std::string& arg : argv) out.push_back(const_cast<char*>(arg.c_str()));
  out.push_back(nullptr);
  return out;
}

void reportErrno(int reportFd) {
  int error = errno;
  ssize_t written = write(reportFd, &error, sizeof error);
  (void)written;
}

// Runs in the forked processes, so it only makes async-signal-safe calls.
[[noreturn]] void startOpener(char* const* args, int reportFd) {
  // A new session detaches the opener from our controlling terminal and its signals.
  setsid();
  pid_t opener = fork();
  if (opener == 0) {
    execvp(args[0], args);
    reportErrno(reportFd);
    // _exit skips the exit handlers and stdio buffers copied from the parent, which must not run
    // or be flushed twice.
    _exit(127);
  }
  if (opener < 0) reportErrno(reportFd);
  // The middle process exits at once so the opener is adopted by init and
  // never becomes our zombie.
  _exit(0);
}

}  // namespace

std::string urlRefusal(std::string_view url) {
  if (url.empty()) return "the address is empty";
  if (url.size() > kMaxUrlLength) return "the address is longer than 2048 characters";
  if (url.front() == '-') return "the address starts with '-'";
  if (std::string bad = badCharacter(url); !bad.empty()) return bad;
  std::size_t scheme = schemeLength(url);
  if (scheme == 0) return "only http and https addresses are opened";
  std::string_view rest = url.substr(scheme);
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
    return "the address has no host";
  return "";
}

std::string openUrl(std::string_view url, const Launcher& launch) {
  if (std::string why = urlRefusal(url); !why.empty()) return "open-url refused '" + std::string(url) + "': " + why;
  // The address travels as a single argument, so nothing in it can split into further ones.
  std::string failure = launch({"xdg-open", std::string(url)});
  if (!failure.empty()) return "open-url '" + std::string(url) + "': " + failure;
  return "";
}

std::string openUrl(std::string_view url) { return openUrl(url, launchDetached); }

std::string launchDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return "nothing to run";
  // Built before the fork, because allocating memory is not async-signal-safe in the child.
  std::vector<char*> args = cArguments(argv);
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return std::string("pipe: ") + std::strerror(errno);
  pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return std::string("fork: ") + std::strerror(errno);
  }
  if (child == 0) {
    close(report[0]);
    startOpener(args.data(), report[1]);
  }
  // Our copy of the write end has to go before the read below, or the pipe would never reach end
  // of file and the read would block.
  close(report[1]);
  // Reaps the middle process, which exits as soon as it has forked the opener.
  waitpid(child, nullptr, 0);
  // The pipe closes without data when exec succeeds (close-on-exec).
  int error = 0;
  // Waits until exec closes the opener's end or an errno arrives, so the caller learns of a
  // missing program.
  ssize_t got = read(report[0], &error, sizeof error);
  close(report[0]);
  if (got == sizeof error) return "cannot start " + argv[0] + ": " + std::strerror(error);
  return "";
}

}  // namespace engine
