#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/gfx/Result.h"

namespace Platform::Gfx {

// What the fake layer was asked, in order, and what it was told to answer.
// Each call is kept as "Class::Method(arguments)", e.g.
// "Device::Clear(0, null, 1, 0xFF7F3F00, 1, 0)". Scripted results are taken
// per method name, first in first out; when none is left the call succeeds.
class CallLog {
public:
    void Record(const std::string& method, const std::string& arguments);

    const std::vector<std::string>& Calls() const { return _calls; }
    // The calls of one method, in order.
    std::vector<std::string> Calls(const std::string& method) const;
    // Only the method names, in order.
    std::vector<std::string> Methods() const;
    size_t Count(const std::string& method) const;
    void Clear() { _calls.clear(); }

    // The next answers of a method, in order.
    void Script(const std::string& method, std::vector<Result> results);
    // The next scripted answer of the method, or fallback.
    Result Next(const std::string& method, Result fallback = Results::Ok);

    // A name for a new fake object of a kind: "Texture#1", "Texture#2", ...
    std::string NewTag(const std::string& kind) { return kind + "#" + std::to_string(++_tags[kind]); }

private:
    std::vector<std::string> _calls;
    std::map<std::string, std::deque<Result>> _scripts;
    std::map<std::string, int> _tags;
};

} // namespace Platform::Gfx
