/*
 * Runs fontProblem on a real font, which must give an empty string, and on damaged data, where the
 * message must contain a given fragment. Most damaged cases are cut from the real font's bytes, so
 * the tests need the DejaVu file at the path below.
 */
#include "engine/render/gl/FontCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace engine {
namespace {

const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A missing file gives an empty string, not an error.
std::string dejaVu() {
  std::ifstream in(kDejaVu, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct BadFont {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  std::string (*make)(const std::string& font);
  const char* why;  // a part of what fontProblem says
};
// GoogleTest finds this by argument-dependent lookup; without it, a parameter would be printed as
// raw bytes.
void PrintTo(const BadFont& c, std::ostream* os) { *os << c.name; }

class FontCheckTest : public testing::TestWithParam<BadFont> {};

TEST_P(FontCheckTest, RefusesWhatTheRasterizerWouldReadPast) {
  std::string font = dejaVu();
  // Stops here with the path when the font is not installed, before the cuts are made.
  ASSERT_GT(font.size(), 100000u) << kDejaVu;
  EXPECT_NE(fontProblem(GetParam().make(font)).find(GetParam().why), std::string::npos)
      << fontProblem(GetParam().make(font));
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, FontCheckTest,
    testing::Values(
        BadFont{"Empty", [](const std::string&) { return std::string(); }, "is empty"},
        BadFont{"Garbage", [](const std::string&) { return std::string(5000, 'x'); }, "is not a TrueType font"},
        BadFont{"JustTheVersion", [](const std::string& f) { return f.substr(0, 4); }, "cut short"},
        BadFont{"CutIn2000Bytes", [](const std::string& f) { return f.substr(0, 2000); }, "table ends at byte"},
        BadFont{"CutInItsDirectory", [](const std::string& f) { return f.substr(0, 40); }, "table directory"},
        BadFont{"CutToHalf", [](const std::string& f) { return f.substr(0, f.size() / 2); }, "cut short"},
        // A collection whose one font lies past the end of the file.
        BadFont{"CollectionPointingOutside",
                [](const std::string&) { return std::string("ttcf\0\1\0\0\0\0\0\1\x7f\0\0\0", 16); },
                "table directory"}),
    [](const testing::TestParamInfo<BadFont>& i) { return std::string(i.param.name); });

TEST(FontCheck, TakesAWholeFont) { EXPECT_EQ(fontProblem(dejaVu()), ""); }

}  // namespace
}  // namespace engine
