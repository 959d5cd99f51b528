#pragma once

#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Util {

// Converts values between the byte order of a file or stream and another one,
// usually the machine's. When both orders are equal every operation leaves
// the value as it is.
class ByteOrder {
public:
    enum Type : uint32_t {
        LittleEndian = 0,
        BigEndian = 1,
    };

    static constexpr Type Host = std::endian::native == std::endian::little ? LittleEndian : BigEndian;

    ByteOrder() = default;
    ByteOrder(Type from, Type to) : _from(from), _to(to) {}

    void SetFromByteOrder(Type from) { _from = from; }
    Type GetFromByteOrder() const { return _from; }
    void SetToByteOrder(Type to) { _to = to; }
    Type GetToByteOrder() const { return _to; }

    // For 16-, 32- and 64-bit integers, float and double.
    template <class TYPE>
    TYPE Convert(TYPE value) const {
        static_assert(std::is_arithmetic_v<TYPE> && (sizeof(TYPE) == 2 || sizeof(TYPE) == 4 || sizeof(TYPE) == 8));
        if (_from == _to) {
            return value;
        }
        return Swapped(value);
    }

    void ConvertInPlace(float& value) const { value = Convert(value); }
    void ConvertInPlace(Math::float4& value) const {
        if (_from == _to) {
            return;
        }
        value.set(Swapped(value.x()), Swapped(value.y()), Swapped(value.z()), Swapped(value.w()));
    }
    void ConvertInPlace(Math::matrix44& value) const {
        for (int i = 0; i < 4; i++) {
            ConvertInPlace(value.row(i));
        }
    }

    // The bytes of the value in reverse order.
    template <class TYPE>
    static TYPE Swapped(TYPE value) {
        unsigned char bytes[sizeof(TYPE)];
        std::memcpy(bytes, &value, sizeof(TYPE));
        for (size_t i = 0; i < sizeof(TYPE) / 2; i++) {
            const unsigned char b = bytes[i];
            bytes[i] = bytes[sizeof(TYPE) - 1 - i];
            bytes[sizeof(TYPE) - 1 - i] = b;
        }
        TYPE result;
        std::memcpy(&result, bytes, sizeof(TYPE));
        return result;
    }

private:
    Type _from = LittleEndian;
    Type _to = LittleEndian;
};

} // namespace Util
