#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Thrown when game code reaches for scene content that is not there (a
// missing child, an index out of range, a destroyed reference). The engine
// catches it around every callback, sequence step, delayed call and button
// operation, logs one error line and goes on: the operation is abandoned.
class ContentError : public std::runtime_error {
 public:
  explicit ContentError(const std::string& what) : std::runtime_error(what) {}
};

// Checked indexing for lists whose index comes from content or the store.
template <class List> auto& at(List& list, long index, const char* what = "list") {
  if (index < 0 || static_cast<size_t>(index) >= list.size())
    throw ContentError(std::string(what) + " has no entry " + std::to_string(index) + " (size " +
                       std::to_string(list.size()) + ")");
  return list[static_cast<size_t>(index)];
}

}  // namespace engine
