#pragma once

// Text for a UTF-8 HTML page, as element content or a quoted attribute value, whatever bytes it
// came as: the site's pages and the self-contained web page escape their titles and names alike.

#include <string>
#include <string_view>

namespace tools {

// & < > " ' as references, and each byte that is no part of well-formed UTF-8, and each control
// character but tab and line feed, as U+FFFD (the page is UTF-8, and HTML allows control
// characters nowhere).
std::string html_text(std::string_view text);

}  // namespace tools
