#include "tools/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tools {
namespace {

TEST(Base64Test, EncodesEveryLengthOfGroup) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        const std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
        EXPECT_EQ(base64(bytes), encoded) << plain;
    }
    const std::vector<std::uint8_t> high = {0xFB, 0xFF, 0xBF, 0x00};
    EXPECT_EQ(base64(high), "+/+/AA==");
}

}  // namespace
}  // namespace tools
