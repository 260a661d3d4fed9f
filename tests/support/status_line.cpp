/*
 * Parses a "SC=<score> R=<lives>" title into numbers, polls a title source until a given lives
 * count shows, and turns waitpid statuses into text or an exit-code check, with -1 standing for a
 * process not yet ended.
 */
#include "status_line.h"

#include <sys/wait.h>

#include <regex>

#include "child_process.h"

namespace deskdig::testing {

std::optional<GameStatus> ParseStatus(const std::string& title) {
  // regex_match needs the whole title to match, so "SC=3 R=5 x" gives nullopt; both numbers may be
  // negative.
  static const std::regex pattern("SC=(-?[0-9]+) R=(-?[0-9]+)");
  std::smatch match;
  if (!std::regex_match(title, match, pattern)) return std::nullopt;
  return GameStatus{std::stoi(match[1]), std::stoi(match[2])};
}

bool IsStartOfGame(const std::string& title) {
  const std::optional<GameStatus> status = ParseStatus(title);
  return status && status->score >= 0 && status->lives == 5;
}

std::optional<GameStatus> WaitForLives(const std::function<std::string()>& title, int lives,
                                       std::chrono::milliseconds deadline) {
  std::optional<GameStatus> status;
  WaitFor(deadline, [&] {
    status = ParseStatus(title());
    return status && status->lives == lives;
  });
  // WaitFor's result is not used; the last parsed status is checked again instead, so a title that
  // reached the wanted lives on the final poll still counts.
  if (status && status->lives == lives) return status;
  return std::nullopt;
}

std::string DescribeStatus(int status) {
  // -1 is what ChildProcess::wait returns at its deadline.
  if (status == -1) return "still running";
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) {
    return "signal " + std::to_string(WTERMSIG(status)) + (WCOREDUMP(status) ? " (core dumped)" : "");
  }
  return "status " + std::to_string(status);
}

bool ExitedWith(int status, int code) { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == code; }

}  // namespace deskdig::testing
