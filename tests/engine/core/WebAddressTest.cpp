// Open-URL hands only plain http/https addresses to the desktop's opener.
#include <gtest/gtest.h>

#include "engine/Run.h"
#include "engine/core/WebAddress.h"

namespace {

struct Case {
  const char* url;
  bool opened;
};

class OpenUrl : public testing::TestWithParam<Case> {};

// The real opener is replaced by one that records the address and reports success, so no browser
// starts. An accepted address must reach it once and log nothing; a refused one must not reach it
// and must log one line.
TEST_P(OpenUrl, OnlyPlainWebAddressesReachTheOpener) {
  engine::Run w(PH_TEST_DATA, "");
  w.log.setEcho(false);
  std::vector<std::string> launched;
  w.scene->platform().openUrl = [&](const std::string& u) {
    launched.push_back(u);
    return true;
  };
  const Case& c = GetParam();
  EXPECT_EQ(w.scene->openUrl(c.url), c.opened);
  EXPECT_EQ(launched.size(), c.opened ? 1u : 0u);
  EXPECT_EQ(w.log.lines().size(), c.opened ? 0u : 1u) << "a refusal is one log line";
}

// The refused addresses cover other schemes, text that a command would read as an option, shell
// characters behind a valid start, an empty host, a host beginning with a dash, and a line break.
INSTANTIATE_TEST_SUITE_P(Addresses, OpenUrl,
                         testing::Values(Case{"https://example.com/store?id=1&ref=menu", true},
                                         Case{"http://example.com/privacy", true}, Case{"file:///etc/passwd", false},
                                         Case{"-x http://a", false}, Case{"--help", false},
                                         Case{"http://a;rm -rf /", false}, Case{"https://a.com/$(reboot)", false},
                                         Case{"https://a.com/`id`", false}, Case{"https://a.com/x|sh", false},
                                         Case{"javascript:alert(1)", false}, Case{"https://", false},
                                         Case{"https://-oProxyCommand=x", false},
                                         Case{"https://a.com/\nsecond", false}));

}  // namespace
