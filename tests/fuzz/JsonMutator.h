#pragma once
// A libFuzzer mutator for JSON inputs. Most of the time it leaves the work to
// libFuzzer's own byte mutations; now and then it parses the input and either
// wraps one of its values in thousands of levels of nesting or swaps one of
// its numbers for one that no reader can hold. Byte mutations alone take
// hours to build such inputs.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// How a deep value is built around the one it wraps: `open` N times, the
// value, `close` N times.
struct Nesting {
  const char* open;
  const char* close;
};

// Mutates data[0, size) in place within maxSize bytes; returns the new size.
size_t mutateJson(uint8_t* data, size_t size, size_t maxSize, unsigned seed, std::initializer_list<Nesting> nestings);

}  // namespace fuzz
