#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/gfx/Types.h"
#include "platform/gfx/WindowTypes.h"

namespace Platform::Gfx {

class Unknown;

// Gives each fake object a name for the call log, such as "Texture#3".
class FakeTagged {
public:
    virtual ~FakeTagged() = default;
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }

private:
    std::string _tag;
};

// A value the call log writes in hexadecimal (colours, flags, codes).
struct Hex {
    uint64_t value;
};

// Writes call arguments for the call log: numbers in decimal, Hex values as
// 0x..., texts quoted, null pointers as "null", fake objects by their tag.
class CallArgs {
public:
    template <typename... T>
    static std::string Of(const T&... values) {
        std::string out;
        (Append(out, Text(values)), ...);
        return out;
    }

    static std::string Text(bool v) { return v ? "true" : "false"; }
    static std::string Text(Hex v);
    static std::string Text(double v);
    static std::string Text(float v) { return Text(static_cast<double>(v)); }
    static std::string Text(const char* v);
    static std::string Text(const std::string& v) { return Text(v.c_str()); }
    static std::string Text(std::nullptr_t) { return "null"; }
    static std::string Text(const Rect* r);
    static std::string Text(const Rect& r);
    static std::string Text(const Unknown* object);
    static std::string Text(WindowHandle w);
    template <typename T>
    static std::string Text(T v)
        requires(std::is_integral_v<T> || std::is_enum_v<T>)
    {
        if constexpr (std::is_enum_v<T>) {
            return std::to_string(static_cast<std::underlying_type_t<T>>(v));
        } else {
            return std::to_string(v);
        }
    }
    // Convertibility rather than is_base_of: the latter is ill-formed for the
    // incomplete window record, and clang refuses it.
    template <typename T>
    static std::string Text(T* object)
        requires(std::is_convertible_v<T*, const Unknown*>)
    {
        return Text(static_cast<const Unknown*>(object));
    }

private:
    static void Append(std::string& out, const std::string& value) {
        if (!out.empty()) {
            out += ", ";
        }
        out += value;
    }
};

} // namespace Platform::Gfx
