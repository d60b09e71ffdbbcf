/*
 * Checks which addresses openUrl passes on and how it and launchDetached report failure. The
 * openUrl tests give it a Recorder's launcher, which starts nothing but keeps the argument vector
 * and returns a preset text, so both the error and the would-be command can be examined. An empty
 * string means success throughout. Only the last test starts a real program.
 */
#include <gtest/gtest.h>

#include "engine/platform/OpenUrl.h"

namespace engine {
namespace {

// The launcher captures `this`, so a Recorder must outlive the function it hands out.
struct Recorder {
  std::vector<std::vector<std::string>> runs;
  std::string failure;
  Launcher launcher() {
    return [this](const std::vector<std::string>& argv) {
      runs.push_back(argv);
      return failure;
    };
  }
};

TEST(OpenUrl, RefusesWhatIsNotAPlainWebAddress) {
  const char* refused[] = {
      "file:///etc/passwd",
      "-x http://a",
      "http://a;rm -rf /",
      "javascript:alert(1)",
      "",
      "ftp://example.com/",
      "http://",
      "https:///path",
      "http://a b",
      "http://a\tb",
      "http://a\nb",
      "http://a`id`",
      "http://a$(id)",
      "http://a|b",
      "https://ex\xc3\xa4mple.com",
      "mailto:someone@example.com",
      "httpx://example.com",
  };
  for (const char* url : refused) {
    Recorder recorder;
    std::string error = openUrl(url, recorder.launcher());
    EXPECT_NE(error.find("refused"), std::string::npos) << "'" << url << "' gave: " << error;
    // The error text alone would not prove that nothing was started.
    EXPECT_TRUE(recorder.runs.empty()) << url;
  }
}

TEST(OpenUrl, HandsAWebAddressToTheOpenerAsOneArgument) {
  const char* accepted[] = {
      "https://example.com/x?y=1",
      "http://example.com",
      "HTTPS://Example.com/a/b#c",
      "https://store.example.com/app?id=com.example.game&hl=en",
  };
  for (const char* url : accepted) {
    Recorder recorder;
    EXPECT_EQ(openUrl(url, recorder.launcher()), "") << url;
    ASSERT_EQ(recorder.runs.size(), 1u) << url;
    // The address stays one element, with its letter case, query and `&` unchanged.
    EXPECT_EQ(recorder.runs[0], (std::vector<std::string>{"xdg-open", url}));
  }
}

TEST(OpenUrl, ReportsALauncherThatFails) {
  Recorder recorder;
  recorder.failure = "cannot start xdg-open: No such file or directory";
  std::string error = openUrl("https://example.com/", recorder.launcher());
  // The launcher's text lacks the address, so openUrl has to add it and still keep the reason.
  EXPECT_NE(error.find("https://example.com/"), std::string::npos) << error;
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST(OpenUrl, DetachedLauncherStartsProgramsAndReportsMissingOnes) {
  EXPECT_EQ(launchDetached({"true"}), "");
  std::string error = launchDetached({"prankhouse-no-such-program"});
  EXPECT_NE(error.find("prankhouse-no-such-program"), std::string::npos) << error;
  // An empty vector names no program and must give an error.
  EXPECT_NE(launchDetached({}), "");
}

}  // namespace
}  // namespace engine
