/*
 * Turns a misfit argument into a ContentError that begins with what_, so the message names the
 * operation.
 */
#include "engine/core/ArgReader.h"

#include "engine/core/ContentError.h"

namespace engine {

void ArgReader::fail(const std::string& expected, const nlohmann::json& got) {
  throw ContentError(what_ + " wants " + expected + ", got " + jsonKind(got));
}

// Refused at once: this reader keeps no queue from which a reference could be filled later.
void ArgReader::deferObject(const std::string& path, std::function<void(Object*)>) {
  throw ContentError(what_ + " cannot take the object reference '" + path + "'");
}

void ArgReader::deferComponent(const std::string& path, const std::string&, std::function<bool(Component*)>,
                               const std::string&) {
  throw ContentError(what_ + " cannot take the component reference '" + path + "'");
}

}  // namespace engine
