/*
 * Stores calls as finished text and hands out scripted results by method name. The two are
 * independent: Record uses up no answer, and Next logs no call.
 */
#include "platform/gfx/fake/CallLog.h"

namespace Platform::Gfx {

namespace {

std::string MethodOf(const std::string& call) {
    // The first parenthesis ends the name, so later ones inside arguments do no harm; text without
    // one is returned whole.
    size_t paren = call.find('(');
    return paren == std::string::npos ? call : call.substr(0, paren);
}

} // namespace

void CallLog::Record(const std::string& method, const std::string& arguments) {
    _calls.push_back(method + "(" + arguments + ")");
}

std::vector<std::string> CallLog::Calls(const std::string& method) const {
    std::vector<std::string> out;
    for (const std::string& c : _calls) {
        if (MethodOf(c) == method) {
            out.push_back(c);
        }
    }
    return out;
}

std::vector<std::string> CallLog::Methods() const {
    std::vector<std::string> out;
    out.reserve(_calls.size());
    for (const std::string& c : _calls) {
        out.push_back(MethodOf(c));
    }
    return out;
}

size_t CallLog::Count(const std::string& method) const {
    size_t n = 0;
    for (const std::string& c : _calls) {
        n += MethodOf(c) == method ? 1 : 0;
    }
    return n;
}

void CallLog::Script(const std::string& method, std::vector<Result> results) {
    std::deque<Result>& queue = _scripts[method];
    // Appends, so a second Script call adds answers after those still waiting.
    queue.insert(queue.end(), results.begin(), results.end());
}

Result CallLog::Next(const std::string& method, Result fallback) {
    auto it = _scripts.find(method);
    // A used-up queue stays in the map, and front() on an empty deque is undefined.
    if (it == _scripts.end() || it->second.empty()) {
        return fallback;
    }
    Result r = it->second.front();
    it->second.pop_front();
    return r;
}

} // namespace Platform::Gfx
