// What the end-to-end tests read of the program from outside, whatever its
// screen: the status line in its window's title, and how the process ended.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace deskdig::testing {

struct GameStatus {
  int score;
  int lives;
};
// "SC=<score> R=<lives>", nothing else.
std::optional<GameStatus> ParseStatus(const std::string& title);

// The status line of a game that has just started: "SC=0 R=5". A window first
// seen late, on a busy machine, may already show points: the first fall, from
// the top centre, can pass through the goal. The lives are still all five.
bool IsStartOfGame(const std::string& title);

// Waits until `title()` reads as a status line with `lives` lives left.
std::optional<GameStatus> WaitForLives(const std::function<std::string()>& title, int lives,
                                       std::chrono::milliseconds deadline);

// A wait status as a test reports it: "exit 0", "signal 11 (core dumped)", "still running" (-1).
std::string DescribeStatus(int status);
bool ExitedWith(int status, int code);

}  // namespace deskdig::testing
