#include "tools/html_text.h"

#include <gtest/gtest.h>

namespace tools {
namespace {

TEST(HtmlText, IsEscapedForHtml) {
    const struct {
        std::string_view text;
        std::string_view escaped;
    } cases[] = {
        {"DEMO.DAT", "DEMO.DAT"},
        {"<b>&\"it's\"</b>", "&lt;b&gt;&amp;&quot;it&#39;s&quot;&lt;/b&gt;"},
        {"caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x8E\x89", "caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x8E\x89"},  // kept as UTF-8
        {"a\tb\nc", "a\tb\nc"},
        {"bell\x07 del\x7F c1\xC2\x85", "bell\uFFFD del\uFFFD c1\uFFFD"},
        {"\xFF\xC3(\xE2\x86", "\uFFFD\uFFFD(\uFFFD"},  // no UTF-8: a lead byte cut short, a lone byte
        {"\xC0\xAF", "\uFFFD"},                        // an overlong slash stays no slash
    };
    for (const auto& c : cases) EXPECT_EQ(html_text(c.text), c.escaped) << c.text;
}

}  // namespace
}  // namespace tools
