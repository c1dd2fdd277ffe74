#include "authoring/manifest_nesting.h"

#include <algorithm>
#include <vector>

namespace authoring {

namespace {

class NestingScan {
public:
    NestingScan(std::string_view text, std::size_t most) : text_(text), most_(most) {}

    std::optional<std::size_t> run() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '\n') {
                ++line_;
                ++at_;
                dots_ = 0;
                line_start_ = true;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r') {
                ++at_;
                continue;
            }
            const bool was_line_start = line_start_;
            line_start_ = false;
            if (c == '#') {
                skip_comment();
            } else if (c == '"' || c == '\'') {
                skip_string(c);
            } else if (c == '.') {
                ++dots_;
                ++at_;
            } else if (c == ',') {
                dots_ = 0;
                ++at_;
            } else if (c == '[' || c == '{') {
                // A header opens at the start of a line outside every bracket, from the root.
                const bool header = c == '[' && open_.empty() && was_line_start;
                open_.push_back(base_);
                if (header) {
                    in_header_ = true;
                    header_depth_ = 0;
                    base_ = 0;
                } else {
                    base_ += dots_ + 1;
                }
                dots_ = 0;
                ++at_;
            } else if (c == ']' || c == '}') {
                close();
                ++at_;
            } else {
                ++at_;
            }
            if (base_ + dots_ > most_) return line_;
        }
        return std::nullopt;
    }

private:
    void close() {
        if (open_.empty()) return;  // the parser tells of it
        const std::size_t inner = base_ + dots_;
        base_ = open_.back();
        open_.pop_back();
        dots_ = 0;
        if (!in_header_) return;
        header_depth_ = std::max(header_depth_, inner);
        if (open_.empty()) {
            in_header_ = false;
            base_ = header_depth_ + 1;  // the keys below a header go into its table
        }
    }

    void skip_comment() {
        while (at_ < text_.size() && text_[at_] != '\n') ++at_;
    }

    bool starts_with(std::string_view prefix) const { return text_.substr(at_, prefix.size()) == prefix; }

    void skip_string(char quote) {
        const bool basic = quote == '"';
        const std::string_view triple = basic ? "\"\"\"" : "'''";
        const bool multi_line = starts_with(triple);
        at_ += multi_line ? 3 : 1;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '\n') {
                if (!multi_line) return;  // unterminated: the parser tells of it
                ++line_;
            }
            if (basic && c == '\\') {
                // Only a multi-line string goes on past an escaped line end.
                if (at_ + 1 < text_.size() && text_[at_ + 1] == '\n') {
                    if (!multi_line) return;
                    ++line_;
                }
                at_ += 2;
                continue;
            }
            if (multi_line ? starts_with(triple) : c == quote) {
                at_ += multi_line ? 3 : 1;
                // Up to two more quotes end a multi-line string: they belong to its text.
                for (int extra = 0; multi_line && extra < 2 && at_ < text_.size() && text_[at_] == quote; ++extra)
                    ++at_;
                return;
            }
            ++at_;
        }
    }

    std::string_view text_;
    std::size_t most_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
    bool line_start_ = true;
    bool in_header_ = false;
    std::size_t header_depth_ = 0;
    std::size_t base_ = 0;  // the depth of the table or bracket the current key goes into
    std::size_t dots_ = 0;  // the dots of the key being read
    std::vector<std::size_t> open_;
};

}  // namespace

std::optional<std::size_t> line_nested_too_deep(std::string_view text, std::size_t most) {
    return NestingScan(text, most).run();
}

}  // namespace authoring
