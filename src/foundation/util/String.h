#pragma once

#include "foundation/util/Array.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>

namespace Math {
class float2;
class float4;
class matrix44;
} // namespace Math

namespace Util {

// The text value of the engine: 8-bit characters, always zero-terminated.
// Texts of up to 19 characters live in the object; longer ones in a buffer on
// the String Data heap. A string that once has a heap buffer keeps it until it
// is destroyed or assigned a null pointer. Copies are deep.
class String {
public:
    String() { _localBuffer[0] = 0; }
    String(const char* text) {
        _localBuffer[0] = 0;
        Assign(text);
    }
    String(const char* text, int length) {
        _localBuffer[0] = 0;
        AssignRange(text, length);
    }
    String(const String& other) {
        _localBuffer[0] = 0;
        AssignRange(other.AsCharPtr(), other._length);
    }
    // Records of many strings move every frame: a local text moves inline.
    String(String&& other) noexcept {
        if (other._heapBuffer == nullptr) {
            std::memcpy(_localBuffer, other._localBuffer, kLocalBufferSize);
            _length = other._length;
        } else {
            MoveHeapFrom(other);
        }
    }
    ~String() { Release(); }

    String& operator=(const String& other);
    String& operator=(String&& other) noexcept {
        // A string with a heap buffer keeps it, so only local into local is plain.
        if (other._heapBuffer == nullptr && _heapBuffer == nullptr && this != &other) {
            std::memcpy(_localBuffer, other._localBuffer, kLocalBufferSize);
            _length = other._length;
            return *this;
        }
        return MoveAssignSlow(other);
    }
    String& operator=(const char* text) {
        Assign(text);
        return *this;
    }
    String& operator+=(const String& other) {
        Append(other);
        return *this;
    }
    String& operator+=(const char* text) {
        Append(text);
        return *this;
    }

    // The index must be below the length.
    char operator[](int index) const { return AsCharPtr()[index]; }
    char& operator[](int index) { return AsWritablePtr()[index]; }

    // Null gives the empty string (and frees the heap buffer).
    void Assign(const char* text) {
        if (text) {
            AssignRange(text, static_cast<int>(std::strlen(text)));
        } else {
            AssignRange(nullptr, 0);
        }
    }
    // The text may lie inside this string.
    void AssignRange(const char* text, int length) {
        if (text && !_heapBuffer && length >= 0 && length < kLocalBufferSize) {
            std::memmove(_localBuffer, text, length);
            _localBuffer[length] = 0;
            _length = length;
            return;
        }
        AssignRangeSlow(text, length);
    }
    // Moves the text into a new heap buffer of exactly that many bytes; a size
    // that cannot hold the text and its zero changes nothing.
    void Reserve(int sizeBytes);
    // Moves the text into a buffer the caller owns, for owners of many texts
    // that keep them in blocks of their own (a size that cannot hold the text
    // and its zero changes nothing). The string never frees it: a longer text
    // takes a heap buffer, and a move copies. The buffer must outlive the
    // string's use of it.
    void BorrowBuffer(char* buffer, int sizeBytes);

    // The characters may lie inside this string.
    void AppendRange(const char* text, int count) {
        int newLength = _length + count;
        if (count > 0 && newLength < (_heapBuffer ? _heapBufferSize : kLocalBufferSize)) {
            char* data = AsWritablePtr();
            std::memmove(data + _length, text, count);
            data[newLength] = 0;
            _length = newLength;
            return;
        }
        AppendRangeSlow(text, count);
    }
    void Append(const char* text) {
        if (text) {
            AppendRange(text, static_cast<int>(std::strlen(text)));
        }
    }
    void Append(const String& other) { AppendRange(other.AsCharPtr(), other._length); }
    void AppendInt(int value);
    void AppendFloat(float value);

    // printf-style into a 4096-byte buffer: results are cut at 4095 characters.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatArgList(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
    static String FromInt(int value);
    static String FromFloat(float value);
    void SetFloat4(const Math::float4& value);
    void SetMatrix44(const Math::matrix44& value);

    int AsInt() const;
    float AsFloat() const;
    // "no", "yes", "off", "on", "false", "true" in any case; anything else is fatal.
    bool AsBool() const;
    // Tokens split at comma, blank and tab; missing tokens read as 0.
    Math::float2 AsFloat2() const;
    Math::float4 AsFloat4() const;
    Math::matrix44 AsMatrix44() const;

    const char* AsCharPtr() const { return _heapBuffer ? _heapBuffer : _localBuffer; }
    int Length() const { return _length; }
    bool IsEmpty() const { return _length == 0; }
    // 0 while the text is local.
    int HeapBufferSize() const { return _heapBufferSize; }
    bool UsesHeapBuffer() const { return _heapBuffer != nullptr; }

    // -1 when the start is negative, at or past the end, or the text is not found.
    int FindStringIndex(const String& text, int startIndex) const;
    int FindCharIndex(char c, int startIndex) const;
    bool ContainsCharFromSet(const String& charSet) const;
    // True when every character is in the set (and for the empty string).
    bool CheckValidCharSet(const String& charSet) const;
    String ExtractRange(int index, int count) const;
    String ExtractToEnd(int index) const;
    void TerminateAtIndex(int index);
    void TrimLeft(const String& charSet);
    void TrimRight(const String& charSet);
    void Trim(const String& charSet);
    // Every non-overlapping occurrence, left to right; the search text must not be empty.
    void SubstituteString(const String& search, const String& replacement);
    void ToLower();
    void FirstCharToUpper();
    void ConvertBackslashes();
    // Takes the characters as Latin-1 and writes them as UTF-8.
    void ToUTF8();

    // Runs of separators give no empty tokens. The output is cleared first.
    int ExtractTokens(const String& separators, Array<String>& outTokens) const;
    Array<String> ExtractTokens(const String& separators) const;
    // As ExtractTokens, but a token that begins with the fence runs to the next
    // fence and may hold separators or be empty; the fences are dropped.
    int Tokenize(const String& separators, char fence, Array<String>& outTokens) const;
    Array<String> Tokenize(const String& separators, char fence) const;

    // Path separators are '/', '\' and ':'. The index of the last '/'; with
    // none, of the last '\'; with neither, of the last ':'; -1 without any.
    int GetLastSlash() const;
    String ExtractFileName() const;
    // A trailing separator is dropped first, so a directory yields its parent.
    String ExtractToLastSlash() const;
    String ExtractLastDirName() const;
    String GetFileExtension() const;
    // Cuts at the last '.'.
    void StripFileExtension();

    // Wildcards: '*', '?', sets and ranges in '[...]', '\' escapes.
    static bool MatchPattern(const String& string, const String& pattern);
    // A 31-bit hash over the characters taken as signed bytes.
    int HashCode() const;

    // Texts shorter than this live in the object.
    static constexpr int kLocalBufferSize = 20;

private:
    char* AsWritablePtr() { return _heapBuffer ? _heapBuffer : _localBuffer; }
    void AssignRangeSlow(const char* text, int length);
    void AppendRangeSlow(const char* text, int count);
    void Release() {
        if (_heapBuffer) {
            ReleaseHeapBuffer();
        }
    }
    void ReleaseHeapBuffer();
    // The other has a heap buffer; this string is fresh.
    void MoveHeapFrom(String& other);
    String& MoveAssignSlow(String& other);
    // Takes the other's heap buffer and leaves the other empty; this string has none of its own.
    void TakeHeapBuffer(String& other);
    void SetLength(int length);

    char* _heapBuffer = nullptr;
    char _localBuffer[kLocalBufferSize];
    int32_t _length = 0;
    int32_t _heapBufferSize = 0;
    // The heap buffer is the caller's (BorrowBuffer).
    bool _borrowedBuffer = false;
};

String operator+(const String& a, const String& b);

// Byte-wise comparison, bytes taken as unsigned.
bool operator==(const String& a, const String& b);
bool operator==(const String& a, const char* b);
bool operator==(const char* a, const String& b);
bool operator!=(const String& a, const String& b);
bool operator!=(const String& a, const char* b);
bool operator<(const String& a, const String& b);
bool operator>(const String& a, const String& b);

} // namespace Util
