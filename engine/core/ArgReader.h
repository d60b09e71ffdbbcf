#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"

namespace engine {

// Reads the argument of an operation called by name (a button binding's
// "arg") with the same rules as a field of a scene file; a value of the
// wrong kind is a ContentError naming the operation.
class ArgReader : public FieldReader {
 public:
  // `what` names the operation: "operation 'Add' of Counter".
  explicit ArgReader(std::string what) : what_(std::move(what)) {}

  [[noreturn]] void fail(const std::string& expected, const nlohmann::json& got) override;
  void enter(const std::string&) override {}
  void leave() override {}
  // References and assets are resolved only when a scene loads.
  [[noreturn]] void deferObject(const std::string& path, std::function<void(Object*)> set) override;
  [[noreturn]] void deferComponent(const std::string& path, const std::string& typeName,
                                   std::function<bool(Component*)> set, const std::string& wanted) override;
  void checkAsset(const std::string& path) override {}

 private:
  std::string what_;
};

}  // namespace engine
