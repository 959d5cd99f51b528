#include "platform/gfx/EffectDescription.h"

#include <cstdlib>

namespace Platform::Gfx {

namespace {

constexpr const char* kHeader = "corvane-effect";
constexpr uint32_t kMaxStages = 8;

template <class T>
struct Keyword {
    const char* word;
    T value;
};

// The value the word stands for in the table; false, leaving out as it was,
// for a word the table does not hold.
template <class T, size_t N>
bool Choose(const std::string& word, const Keyword<T> (&table)[N], T& out) {
    for (const Keyword<T>& k : table) {
        if (word == k.word) {
            out = k.value;
            return true;
        }
    }
    return false;
}

constexpr Keyword<EffectBlend> kBlends[] = {
    {"none", EffectBlend::None}, {"alpha", EffectBlend::Alpha}, {"additive", EffectBlend::Additive}};
constexpr Keyword<uint32_t> kCulls[] = {{"none", Cull::None}, {"cw", Cull::Clockwise}, {"ccw", Cull::CounterClockwise}};
constexpr Keyword<TextureFilter> kFilters[] = {{"point", TextureFilter::Point}, {"linear", TextureFilter::Linear}};
constexpr Keyword<uint32_t> kAddresses[] = {
    {"clamp", TextureAddress::Clamp}, {"wrap", TextureAddress::Wrap}, {"mirror", TextureAddress::Mirror}};

// Splits a line into words; a double-quoted word may hold spaces and the
// escapes \" and \\. A '#' outside quotes starts a comment.
bool Tokenize(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            std::string word;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    word += d;
                }
            }
            if (!closed) {
                error = "unterminated string";
                return false;
            }
            words.push_back(word);
        } else {
            size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
                ++i;
            }
            words.push_back(line.substr(start, i - start));
        }
    }
    return true;
}

bool ParseStage(const std::string& text, uint32_t& stage) {
    if (text.empty() || text.size() > 2) {
        return false;
    }
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value < 0 || value >= static_cast<long>(kMaxStages)) {
        return false;
    }
    stage = static_cast<uint32_t>(value);
    return true;
}

class Parser {
public:
    Parser(EffectDescription& out, std::string& error) : _out(out), _error(error) {}

    bool Line(const std::vector<std::string>& w) {
        const std::string& key = w[0];
        if (!_sawHeader) {
            if (key != kHeader || w.size() != 2 || w[1] != "1") {
                return Fail("the first line must be '" + std::string(kHeader) + " 1'");
            }
            _sawHeader = true;
            return true;
        }
        if (key == "parameter") return Parameter(w);
        if (key == "technique") return Technique(w);
        if (key == "annotation") return Annotation(w);
        if (key == "pass") return Pass(w);
        if (key == "program") return Program(w);
        if (key == "blend") return BlendState(w);
        if (key == "cull") return CullState(w);
        if (key == "sampler") return Sampler(w);
        return Fail("unknown keyword '" + key + "'");
    }

    bool Finish() {
        if (!_sawHeader) {
            return Fail("empty effect");
        }
        if (_out.techniques.empty()) {
            return Fail("the effect has no technique");
        }
        for (const EffectTechnique& t : _out.techniques) {
            if (t.passes.empty()) {
                return Fail("technique '" + t.name + "' has no pass");
            }
            for (const EffectPass& p : t.passes) {
                if (p.program.empty()) {
                    return Fail("pass '" + p.name + "' of technique '" + t.name + "' names no program");
                }
            }
        }
        return true;
    }

    bool Fail(const std::string& message) {
        _error = message;
        return false;
    }

private:
    // parameter NAME texture [semantic SEMANTIC]
    bool Parameter(const std::vector<std::string>& w) {
        if (!_out.techniques.empty()) {
            return Fail("parameters come before the techniques");
        }
        if (!(w.size() == 3 || (w.size() == 5 && w[3] == "semantic")) || w[2] != "texture") {
            return Fail("expected 'parameter NAME texture [semantic SEMANTIC]'");
        }
        for (const EffectParameter& p : _out.parameters) {
            if (p.name == w[1]) {
                return Fail("parameter '" + w[1] + "' declared twice");
            }
        }
        EffectParameter p;
        p.name = w[1];
        if (w.size() == 5) {
            p.semantic = w[4];
        }
        _out.parameters.push_back(p);
        _lastWasParameter = true;
        return true;
    }

    // technique NAME
    bool Technique(const std::vector<std::string>& w) {
        if (w.size() != 2) {
            return Fail("expected 'technique NAME'");
        }
        EffectTechnique t;
        t.name = w[1];
        _out.techniques.push_back(t);
        _lastWasParameter = false;
        return true;
    }

    // annotation NAME string "TEXT": on the last parameter or technique
    bool Annotation(const std::vector<std::string>& w) {
        if (w.size() != 4 || w[2] != "string") {
            return Fail("expected 'annotation NAME string \"TEXT\"'");
        }
        std::vector<EffectAnnotation>* list = nullptr;
        if (_lastWasParameter && !_out.parameters.empty()) {
            list = &_out.parameters.back().annotations;
        } else if (!_out.techniques.empty() && _out.techniques.back().passes.empty()) {
            list = &_out.techniques.back().annotations;
        }
        if (!list) {
            return Fail("an annotation follows a parameter or a technique");
        }
        list->push_back({w[1], w[3]});
        return true;
    }

    // pass NAME
    bool Pass(const std::vector<std::string>& w) {
        if (w.size() != 2) {
            return Fail("expected 'pass NAME'");
        }
        if (_out.techniques.empty()) {
            return Fail("a pass belongs to a technique");
        }
        EffectPass p;
        p.name = w[1];
        _out.techniques.back().passes.push_back(p);
        return true;
    }

    EffectPass* CurrentPass() {
        if (_out.techniques.empty() || _out.techniques.back().passes.empty()) {
            return nullptr;
        }
        return &_out.techniques.back().passes.back();
    }

    bool Program(const std::vector<std::string>& w) {
        EffectPass* p = CurrentPass();
        if (!p) return Fail("'program' belongs to a pass");
        if (w.size() != 2 || !EffectDescription::IsBuiltInProgram(w[1])) {
            return Fail("expected 'program textured' or 'program colour'");
        }
        p->program = w[1];
        return true;
    }

    bool BlendState(const std::vector<std::string>& w) {
        EffectPass* p = CurrentPass();
        if (!p) return Fail("'blend' belongs to a pass");
        if (w.size() != 2 || !Choose(w[1], kBlends, p->blend)) {
            return Fail("expected 'blend none|alpha|additive'");
        }
        return true;
    }

    bool CullState(const std::vector<std::string>& w) {
        EffectPass* p = CurrentPass();
        if (!p) return Fail("'cull' belongs to a pass");
        if (w.size() != 2 || !Choose(w[1], kCulls, p->cull)) {
            return Fail("expected 'cull none|cw|ccw'");
        }
        return true;
    }

    // sampler PARAMETER stage N filter point|linear address clamp|wrap|mirror
    bool Sampler(const std::vector<std::string>& w) {
        EffectPass* p = CurrentPass();
        if (!p) return Fail("'sampler' belongs to a pass");
        if (w.size() != 8 || w[2] != "stage" || w[4] != "filter" || w[6] != "address") {
            return Fail("expected 'sampler PARAMETER stage N filter point|linear address clamp|wrap|mirror'");
        }
        EffectSampler s;
        bool found = false;
        for (size_t i = 0; i < _out.parameters.size(); ++i) {
            if (_out.parameters[i].name == w[1]) {
                s.parameter = i;
                found = true;
            }
        }
        if (!found) return Fail("sampler of unknown parameter '" + w[1] + "'");
        if (!ParseStage(w[3], s.stage)) return Fail("sampler stage must be 0 to 7");
        if (!Choose(w[5], kFilters, s.filter)) return Fail("sampler filter must be point or linear");
        if (!Choose(w[7], kAddresses, s.address)) return Fail("sampler address must be clamp, wrap or mirror");
        for (const EffectSampler& other : p->samplers) {
            if (other.stage == s.stage) return Fail("two samplers on stage " + w[3]);
        }
        p->samplers.push_back(s);
        return true;
    }

    EffectDescription& _out;
    std::string& _error;
    bool _sawHeader = false;
    bool _lastWasParameter = false;
};

} // namespace

bool EffectDescription::IsBuiltInProgram(const std::string& name) {
    return name == "textured" || name == "colour";
}

bool EffectDescription::Parse(const char* text, size_t size, EffectDescription& out, std::string& error) {
    out = EffectDescription();
    error.clear();
    if (!text && size > 0) {
        error = "no text";
        return false;
    }
    Parser parser(out, error);
    std::vector<std::string> words;
    size_t lineNumber = 0;
    size_t pos = 0;
    while (pos < size) {
        size_t end = pos;
        while (end < size && text[end] != '\n') {
            ++end;
        }
        std::string line(text + pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (line.find('\0') != std::string::npos) {
            error = "line " + std::to_string(lineNumber) + ": not a text file";
            out = EffectDescription();
            return false;
        }
        std::string message;
        bool ok = Tokenize(line, words, message) && (words.empty() || parser.Line(words));
        if (!ok) {
            if (message.empty()) {
                message = error;
            }
            error = "line " + std::to_string(lineNumber) + ": " + message;
            out = EffectDescription();
            return false;
        }
    }
    if (!parser.Finish()) {
        out = EffectDescription();
        return false;
    }
    return true;
}

} // namespace Platform::Gfx
