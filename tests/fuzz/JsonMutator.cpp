#include "tests/fuzz/JsonMutator.h"

#include <cstring>
#include <random>
#include <vector>

#include <nlohmann/json.hpp>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace fuzz {

using nlohmann::json;

namespace {

// Numbers past every range the readers take: int and uint32 edges, doubles
// past float, overflow of double itself, and the smallest subnormal.
const char* const kHugeNumbers[] = {"2147483648",
                                    "-2147483649",
                                    "4294967296",
                                    "4294967298",
                                    "9223372036854775808",
                                    "18446744073709551616",
                                    "1e39",
                                    "-1e39",
                                    "1e300",
                                    "1e999",
                                    "-1e999",
                                    "5e-324",
                                    "123456789012345678901234567890"};

constexpr const char* kMark = "\x01mutation\x01";

// Every value of the tree, without recursion, so that an input which is
// already deep cannot overflow the mutator's own stack. Stops at `limit`
// levels: such an input is left to the byte mutations.
bool collect(json& root, std::vector<json*>& out, size_t limit) {
  std::vector<std::pair<json*, size_t>> todo{{&root, 0}};
  while (!todo.empty()) {
    auto [v, depth] = todo.back();
    todo.pop_back();
    if (depth > limit) return false;
    out.push_back(v);
    if (v->is_structured())
      for (auto& child : *v) todo.push_back({&child, depth + 1});
  }
  return true;
}

// Replaces one value by a marker, dumps, and puts `text` where the marker is.
std::string spliced(json& root, json* target, const std::string& text) {
  json saved = std::move(*target);
  *target = kMark;
  std::string out = root.dump();
  *target = std::move(saved);
  std::string mark = json(kMark).dump();
  out.replace(out.find(mark), mark.size(), text);
  return out;
}

}  // namespace

size_t mutateJson(uint8_t* data, size_t size, size_t maxSize, unsigned seed, std::initializer_list<Nesting> nestings) {
  std::minstd_rand rng(seed);
  if (rng() % 8 != 0) return LLVMFuzzerMutate(data, size, maxSize);
  json root = json::parse(data, data + size, nullptr, false);
  std::vector<json*> values;
  if (root.is_discarded() || !collect(root, values, 64)) return LLVMFuzzerMutate(data, size, maxSize);
  json* target = values[rng() % values.size()];
  std::string out;
  if (rng() % 2 == 0) {
    std::vector<json*> numbers;
    for (json* v : values)
      if (v->is_number()) numbers.push_back(v);
    if (!numbers.empty()) target = numbers[rng() % numbers.size()];
    out = spliced(root, target, kHugeNumbers[rng() % std::size(kHugeNumbers)]);
  } else {
    const Nesting& n = nestings.begin()[rng() % nestings.size()];
    // From a few levels to far past any stack, within the size allowed.
    size_t levels = size_t{1} << (rng() % 19);
    size_t each = std::strlen(n.open) + std::strlen(n.close);
    std::string inner = target->dump();
    if (size + levels * each > maxSize)
      levels = maxSize > size + inner.size() ? (maxSize - size - inner.size()) / each : 0;
    std::string text;
    text.reserve(levels * each + inner.size());
    for (size_t i = 0; i < levels; ++i) text += n.open;
    text += inner;
    for (size_t i = 0; i < levels; ++i) text += n.close;
    out = spliced(root, target, text);
  }
  if (out.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, out.data(), out.size());
  return out.size();
}

}  // namespace fuzz
