// A start that cannot go on, told before the window shell exists: the line on
// the error output where the program has one (started from a console or with
// it redirected), and in an error box as every failed start is told.
#pragma once

#include <string>

namespace deskdig::win32 {

// The name error boxes carry as their title: the program file's, without its
// folder and extension.
std::wstring ProgramTitle();

void ReportStartError(const std::string& line);

}  // namespace deskdig::win32
