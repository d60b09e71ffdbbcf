#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Starts a program given as argv (argv[0] is looked up on PATH) without a
// shell and without waiting for it to finish. Returns "" once the program
// runs, else why it could not be started.
using Launcher = std::function<std::string(const std::vector<std::string>& argv)>;

// Why `url` may not be opened, or "" when it may: only http and https
// addresses with a host, with no whitespace, control bytes, non-ASCII bytes
// or characters a shell would act on. '&' stays allowed because query
// strings need it and no shell ever sees the address.
std::string urlRefusal(std::string_view url);

// Hands a checked address to the desktop's opener (xdg-open). Returns "" on
// success, else one line saying why nothing was opened.
std::string openUrl(std::string_view url, const Launcher& launch);
std::string openUrl(std::string_view url);

// The real launcher: fork + execvp, detached so no zombie is left behind.
std::string launchDetached(const std::vector<std::string>& argv);

}  // namespace engine
