#pragma once
// Preconditions whose breaking is a bug in the caller, never a matter of outside input: a tree
// change that would give a node two owners or make a loop, a branch that no right program
// reaches. Such a bug is made loud. A build with assertions (no NDEBUG) stops at once with the
// line that broke; a release build writes an error line and lets the caller take its refusal
// path, which leaves everything as it was and safe to go on with.
//
// BB_REQUIRE(condition, what) is true when the condition holds, so the refusal reads
//
//     if (!BB_REQUIRE(child.parent() == nullptr, "the child already has a parent")) return false;
//
// `what` (anything a std::string_view takes) is evaluated only when the condition is false, so it
// may build its text from the state at hand.
#include <atomic>
#include <string_view>

namespace bb::check {

/// Writes the error line for a broken precondition and, in a build with assertions, stops the
/// program. Returns false (when it returns).
bool failed(const char* condition, std::string_view what, const char* file, int line);

/// Hooks for tests; the app leaves them as they are.
namespace seams {
/// When set, a broken precondition only writes its line and returns false in every build, so that
/// a test can check the refusal paths of a debug build too (and under the sanitizers).
extern std::atomic<bool> refuseOnly;
} // namespace seams

} // namespace bb::check

#define BB_REQUIRE(condition, what) \
    (static_cast<bool>(condition) ? true : ::bb::check::failed(#condition, (what), __FILE__, __LINE__))
