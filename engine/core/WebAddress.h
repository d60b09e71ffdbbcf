#pragma once
#include <string_view>

namespace engine {

// True for a plain http or https address that is safe to hand to the
// desktop's opener: the scheme, a host, and no whitespace, control or shell
// characters anywhere ("&" stays allowed: query strings need it, and no shell
// ever sees the address).
bool isWebAddress(std::string_view url);

}  // namespace engine
