#pragma once

// How a step that can fail reports, everywhere outside the emulated DOS (whose error numbers and
// program ends are its own): a Result holds the step's value, or a Problem, a phrase for the
// user saying what could not be done and why ("cannot read deck.dat: No such file or
// directory"). The program or command that ran the step writes the problem and chooses the exit
// status; nothing below it writes to a stream or picks a status.

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace posix {

struct Problem {
    std::string text;
};

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : outcome_(std::in_place_index<0>, std::move(value)) {}
    Result(Problem problem) : outcome_(std::in_place_index<1>, std::move(problem)) {}

    bool ok() const { return outcome_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only for a result that is ok(); asking a failed one is a mistake in the caller.
    const T& value() const& { return std::get<0>(outcome_); }
    T& value() & { return std::get<0>(outcome_); }
    T&& value() && { return std::get<0>(std::move(outcome_)); }

    // Empty for a result that is ok().
    std::string problem() const { return ok() ? std::string() : std::get<1>(outcome_).text; }

private:
    std::variant<T, Problem> outcome_;
};

// For a step that gives nothing back but can fail: `return {};` when it did its work.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Problem problem) : problem_(std::move(problem)) {}

    bool ok() const { return !problem_.has_value(); }
    explicit operator bool() const { return ok(); }
    std::string problem() const { return ok() ? std::string() : problem_->text; }

private:
    std::optional<Problem> problem_;
};

}  // namespace posix
