// One benchmark run alone in a new copy of the benchmark program, for what only the first run in a
// program shows (memory taken from the system, pools and caches filled for the first time), and the
// figures of its CSV output.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace benchsupport {

// The CSV output of the benchmarks whose names match the filter (a regular expression), run in a
// new copy of this program with the variables added to its environment; empty when it did not run
// or failed.
inline std::string csvOfRunAlone(const std::string& filter,
                                 const std::vector<std::pair<std::string, std::string>>& variables = {})
{
    const std::string filterArgument = "--benchmark_filter=" + filter;
    char* const args[] = {const_cast<char*>("benchmark"), const_cast<char*>(filterArgument.c_str()),
                          const_cast<char*>("--benchmark_format=csv"), nullptr};
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable)
        environment.emplace_back(*variable);
    for (const auto& [name, value] : variables)
        environment.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, args, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string csv;
    char buffer[4096];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;)
        csv.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return csv;
}

// The column (named as in the header, without its quotes) of the CSV's first row of the benchmark (by its whole name) as a number; negative when
// there is none.
inline double csvValue(const std::string& csv, const std::string& name, const std::string& column)
{
    const auto fields = [](const std::string& line) {
        std::vector<std::string> split;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, ',');)
            split.push_back(field.size() >= 2 && field.front() == '"' && field.back() == '"' ? field.substr(1, field.size() - 2) : field);
        return split;
    };
    const std::size_t header = csv.find("name,iterations,");
    const std::size_t row = csv.find("\n\"" + name + "\",");
    if (header == std::string::npos || row == std::string::npos)
        return -1;
    const std::vector<std::string> columns = fields(csv.substr(header, csv.find('\n', header) - header));
    const std::vector<std::string> values = fields(csv.substr(row + 1, csv.find('\n', row + 1) - row - 1));
    const auto at = std::find(columns.begin(), columns.end(), column);
    const auto index = static_cast<std::size_t>(at - columns.begin());
    if (at == columns.end() || index >= values.size() || values[index].empty())
        return -1;
    return std::strtod(values[index].c_str(), nullptr);
}

}  // namespace benchsupport
