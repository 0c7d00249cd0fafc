#pragma once

#include <unistd.h>

#include <string>
#include <vector>

namespace tarnok::testing {

// In a forked child: becomes `binary` with `arguments`, or ends with 127 as a shell does
// when a command cannot be run.
[[noreturn]] inline void execProgram(const std::string& binary,
                                     const std::vector<std::string>& arguments) {
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
}

}  // namespace tarnok::testing
