/*
 * Stores, edits, parses and matches zero-terminated text with a cached length. Short text sits in
 * the local buffer inside the object; longer text sits in a heap buffer, which the string either
 * owns or has borrowed from a caller. A non-null _heapBuffer means that the text is there, and
 * _borrowedBuffer decides whether it may be freed or handed to another string. Assigning and
 * appending choose the storage and then finish in SetLength, which keeps the length and the
 * terminator in step. Searching, tokenizing and path functions read the text through C library
 * calls that rely on that terminator.
 */
#include "foundation/util/String.h"

#include "foundation/core/Debug.h"
#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/memory/Memory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace Util {

namespace {

constexpr int kFormatBufferSize = 4096;

// strchr also finds the terminator of the set, so a zero character is ruled out first.
bool IsInSet(char c, const String& charSet) {
    return c != 0 && std::strchr(charSet.AsCharPtr(), c) != nullptr;
}

// Changes A to Z alone, whatever the locale; bytes of 128 and above pass through.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(const char* a, const char* b) {
    while (*a && *b) {
        if (LowerAscii(*a) != LowerAscii(*b)) {
            return false;
        }
        a++;
        b++;
    }
    // At least one text has ended here, so they are equal only if both have: "on" against "one"
    // compares 0 with 'e'.
    return *a == *b;
}

// An arithmetic right shift, sign bit copied in, on the bits of a 32-bit value.
uint32_t ShiftRightArithmetic(uint32_t value, int bits) {
    // Both conversions and the shift of a negative value are defined since C++20.
    return static_cast<uint32_t>(static_cast<int32_t>(value) >> bits);
}

// A string being split into an array it lives in must be read from a copy,
// since clearing the array first would empty it.
bool LivesIn(const String* string, const Array<String>& array) {
    // The addresses are compared as integers because ordering unrelated pointers has no specified
    // result.
    uintptr_t address = reinterpret_cast<uintptr_t>(string);
    return address >= reinterpret_cast<uintptr_t>(array.begin()) &&
           address < reinterpret_cast<uintptr_t>(array.end());
}

// Missing numbers count as zero, so "1,2" read as a float4 gives 1, 2, 0, 0.
float TokenAsFloat(const Array<String>& tokens, int index) {
    return index < tokens.Size() ? tokens[index].AsFloat() : 0.0f;
}

} // namespace

// Expects the other string's text to be in a heap buffer. An owned buffer changes hands; a
// borrowed one belongs to someone else, so its text is copied and the other string keeps it.
void String::MoveHeapFrom(String& other) {
    if (!other._borrowedBuffer) {
        TakeHeapBuffer(other);
    } else {
        _localBuffer[0] = 0;
        AssignRange(other._heapBuffer, other._length);
    }
}

String& String::operator=(const String& other) {
    // The other's length is known: copying records of many strings each
    // frame should not measure every one of them again.
    if (this != &other) {
        AssignRange(other.AsCharPtr(), other._length);
    }
    return *this;
}

// Takes over an owned heap buffer without copying and leaves the other string empty. Borrowed and
// local text is copied instead, and the other string then still holds its text.
String& String::MoveAssignSlow(String& other) {
    if (this == &other) {
        return *this;
    }
    if (other._heapBuffer && !other._borrowedBuffer) {
        // The old buffer must go first, since TakeHeapBuffer overwrites the pointer without
        // freeing it.
        Release();
        TakeHeapBuffer(other);
    } else if (other._heapBuffer) {
        AssignRange(other._heapBuffer, other._length);
    } else {
        AssignRange(other._localBuffer, other._length);
    }
    return *this;
}

// Neither frees the present buffer nor touches _borrowedBuffer: the caller must have let go of the
// old buffer, and the other string must own the one it gives up. Clearing the other's fields keeps
// the buffer from being freed twice.
void String::TakeHeapBuffer(String& other) {
    _heapBuffer = other._heapBuffer;
    _heapBufferSize = other._heapBufferSize;
    _localBuffer[0] = 0;
    _length = other._length;
    other._heapBuffer = nullptr;
    other._heapBufferSize = 0;
    other._localBuffer[0] = 0;
    other._length = 0;
}

// A borrowed buffer is just forgotten, as its lender frees it. The length and the local text stay
// as they were, so callers must set them afterwards.
void String::ReleaseHeapBuffer() {
    if (!_borrowedBuffer) {
        Memory::Free(Memory::StringDataHeap, _heapBuffer);
    }
    _heapBuffer = nullptr;
    _heapBufferSize = 0;
    _borrowedBuffer = false;
}

// The current buffer must have room for length + 1 bytes, as the terminator goes right behind the
// text.
void String::SetLength(int length) {
    _length = length;
    AsWritablePtr()[length] = 0;
}

// A null text empties the string and gives up its heap buffer, while a negative length counts as
// zero and keeps the buffer.
void String::AssignRangeSlow(const char* text, int length) {
    if (!text) {
        Release();
        _localBuffer[0] = 0;
        _length = 0;
        return;
    }
    if (length < 0) {
        length = 0;
    }
    // The text may lie inside this string: copies overlap-safe, and a new
    // buffer is filled before the old one goes.
    if (!_heapBuffer && length < kLocalBufferSize) {
        std::memmove(_localBuffer, text, length);
    } else if (length < _heapBufferSize) {
        // A string that already has a heap buffer, owned or borrowed, stays in it even when the
        // new text would fit locally. The strict comparison leaves a byte for the terminator.
        std::memmove(_heapBuffer, text, length);
        _localBuffer[0] = 0;
    } else {
        // Sized exactly for the text and terminator; spare room is added when appending, not here.
        char* buffer = static_cast<char*>(Memory::Alloc(Memory::StringDataHeap, length + 1));
        std::memcpy(buffer, text, length);
        Release();
        _heapBuffer = buffer;
        _heapBufferSize = length + 1;
        _localBuffer[0] = 0;
    }
    SetLength(length);
}

// The size counts the terminator. A request too small for the present text is ignored; otherwise
// the buffer becomes exactly this size, even if it was larger before, and local text moves to the
// heap.
void String::Reserve(int sizeBytes) {
    if (sizeBytes < _length + 1) {
        return;
    }
    if (_heapBuffer && !_borrowedBuffer) {
        // Grows in place where the heap can; the text moves with the buffer.
        _heapBuffer = static_cast<char*>(Memory::Realloc(Memory::StringDataHeap, _heapBuffer, sizeBytes));
    } else if (_heapBuffer) {
        // A borrowed buffer cannot be reallocated, so the text is copied into one of the string's
        // own and the lender keeps the old one.
        char* buffer = static_cast<char*>(Memory::Alloc(Memory::StringDataHeap, sizeBytes));
        std::memcpy(buffer, _heapBuffer, _length + 1);
        _heapBuffer = buffer;
        _borrowedBuffer = false;
    } else {
        _heapBuffer = static_cast<char*>(Memory::Alloc(Memory::StringDataHeap, sizeBytes));
        std::memcpy(_heapBuffer, _localBuffer, _length + 1);
        _localBuffer[0] = 0;
    }
    _heapBufferSize = sizeBytes;
}

// The caller keeps ownership and must keep the buffer alive while the string uses it. Text that
// outgrows it moves to an owned heap buffer. A null buffer, or one too small for the present text,
// leaves the string as it was.
void String::BorrowBuffer(char* buffer, int sizeBytes) {
    if (buffer == nullptr || sizeBytes < _length + 1) {
        return;
    }
    // Copied before Release, which may free the buffer holding the text. The extra byte is the
    // terminator.
    std::memmove(buffer, AsCharPtr(), _length + 1);
    Release();
    _heapBuffer = buffer;
    _heapBufferSize = sizeBytes;
    _borrowedBuffer = true;
    _localBuffer[0] = 0;
}

void String::AppendRangeSlow(const char* text, int count) {
    if (count <= 0) {
        return;
    }
    int newLength = _length + count;
    if (!_heapBuffer && newLength < kLocalBufferSize) {
        // The appended characters may come from this same buffer, hence memmove.
        std::memmove(_localBuffer + _length, text, count);
    } else if (newLength < _heapBufferSize) {
        std::memmove(_heapBuffer + _length, text, count);
    } else {
        // Growing moves the text; characters taken from this string move with it.
        uintptr_t data = reinterpret_cast<uintptr_t>(AsCharPtr());
        uintptr_t source = reinterpret_cast<uintptr_t>(text);
        uintptr_t bufferSize = _heapBuffer ? _heapBufferSize : kLocalBufferSize;
        // Must be worked out before Reserve, after which the old buffer may be gone.
        bool fromThisString = source >= data && source < data + bufferSize;
        // Asks for half as much again so that repeated appends don't reallocate each time: 30
        // characters plus 10 reserve 60 bytes, leaving 19 spare after the terminator.
        Reserve(newLength + newLength / 2);
        if (fromThisString) {
            // The same offset in the new buffer, where Reserve has put the old text.
            text = _heapBuffer + (source - data);
        }
        std::memcpy(_heapBuffer + _length, text, count);
    }
    SetLength(newLength);
}

void String::AppendInt(int value) {
    Append(FromInt(value));
}

void String::AppendFloat(float value) {
    Append(FromFloat(value));
}

void String::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatArgList(format, args);
    va_end(args);
}

// The result replaces the string and is cut at 4095 characters, one less than the stack buffer.
void String::FormatArgList(const char* format, va_list args) {
    // Formatted on the stack first, so an argument may be this string's own text.
    char buffer[kFormatBufferSize];
    buffer[0] = 0;
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    buffer[kFormatBufferSize - 1] = 0;
    Assign(buffer);
}

String String::FromInt(int value) {
    String result;
    result.Format("%d", value);
    return result;
}

// Fixed at six decimals, so 0.0000001 becomes "0.000000" and does not survive a round trip.
String String::FromFloat(float value) {
    String result;
    result.Format("%.6f", value);
    return result;
}

void String::SetFloat4(const Math::float4& v) {
    Format("%.6f,%.6f,%.6f,%.6f", v.x(), v.y(), v.z(), v.w());
}

// Writes row by row, the order in which AsMatrix44 reads the sixteen numbers back.
void String::SetMatrix44(const Math::matrix44& m) {
    const Math::float4& r0 = m.row(0);
    const Math::float4& r1 = m.row(1);
    const Math::float4& r2 = m.row(2);
    const Math::float4& r3 = m.row(3);
    Format("%.6f, %.6f, %.6f, %.6f, %.6f, %.6f, %.6f, %.6f, "
           "%.6f, %.6f, %.6f, %.6f, %.6f, %.6f, %.6f, %.6f",
           r0.x(), r0.y(), r0.z(), r0.w(), r1.x(), r1.y(), r1.z(), r1.w(),
           r2.x(), r2.y(), r2.z(), r2.w(), r3.x(), r3.y(), r3.z(), r3.w());
}

// Reads the leading number and ignores what follows: "12px" gives 12, and text without a leading
// number gives 0.
int String::AsInt() const {
    return static_cast<int>(std::strtol(AsCharPtr(), nullptr, 10));
}

float String::AsFloat() const {
    return static_cast<float>(std::strtod(AsCharPtr(), nullptr));
}

bool String::AsBool() const {
    // Words for false sit at even indices and words for true at odd ones, so the low bit of the
    // index is the answer: "ON" matches index 3 and gives true. The order must be kept when adding
    // words.
    static const char* const kWords[] = {"no", "yes", "off", "on", "false", "true"};
    for (int i = 0; i < 6; i++) {
        if (EqualsIgnoringCase(AsCharPtr(), kWords[i])) {
            return (i & 1) != 0;
        }
    }
    Core::Error("Invalid string value for bool!");
}

// Commas, spaces and tabs all separate, in runs of any length. Tokens beyond the second are
// ignored.
Math::float2 String::AsFloat2() const {
    Array<String> tokens = ExtractTokens(", \t");
    return Math::float2(TokenAsFloat(tokens, 0), TokenAsFloat(tokens, 1));
}

Math::float4 String::AsFloat4() const {
    Array<String> tokens = ExtractTokens(", \t");
    return Math::float4(TokenAsFloat(tokens, 0), TokenAsFloat(tokens, 1), TokenAsFloat(tokens, 2),
                        TokenAsFloat(tokens, 3));
}

Math::matrix44 String::AsMatrix44() const {
    Array<String> tokens = ExtractTokens(", \t");
    Math::float4 rows[4];
    for (int r = 0; r < 4; r++) {
        // Row r takes four tokens from r * 4 on: row 2 reads tokens 8 to 11.
        rows[r] = Math::float4(TokenAsFloat(tokens, r * 4), TokenAsFloat(tokens, r * 4 + 1),
                               TokenAsFloat(tokens, r * 4 + 2), TokenAsFloat(tokens, r * 4 + 3));
    }
    return Math::matrix44(rows[0], rows[1], rows[2], rows[3]);
}

int String::FindStringIndex(const String& text, int startIndex) const {
    // A negative start would read in front of the text.
    if (startIndex < 0) {
        return -1;
    }
    int textLength = text.Length();
    const char* data = AsCharPtr();
    // Stops where the rest is shorter than the searched text. An empty search text is found at the
    // start index, provided that lies inside the string.
    for (int i = startIndex; i < _length && _length - i >= textLength; i++) {
        if (std::strncmp(data + i, text.AsCharPtr(), textLength) == 0) {
            return i;
        }
    }
    return -1;
}

int String::FindCharIndex(char c, int startIndex) const {
    if (startIndex < 0 || startIndex >= _length) {
        return -1;
    }
    // The count leaves out the terminator, so searching for a zero character does not find it.
    const void* found = std::memchr(AsCharPtr() + startIndex, c, _length - startIndex);
    return found ? static_cast<int>(static_cast<const char*>(found) - AsCharPtr()) : -1;
}

bool String::ContainsCharFromSet(const String& charSet) const {
    return std::strpbrk(AsCharPtr(), charSet.AsCharPtr()) != nullptr;
}

bool String::CheckValidCharSet(const String& charSet) const {
    // strspn measures the leading run of allowed characters, which must cover the whole text. An
    // empty text passes.
    return static_cast<int>(std::strspn(AsCharPtr(), charSet.AsCharPtr())) >= _length;
}

// Clips the range to the text: index 4 and count 10 of "abcdef" give "ef". A negative index
// becomes 0 without shortening the count.
String String::ExtractRange(int index, int count) const {
    if (index < 0) {
        index = 0;
    }
    if (index > _length) {
        index = _length;
    }
    if (count > _length - index) {
        count = _length - index;
    }
    return String(AsCharPtr() + index, count);
}

String String::ExtractToEnd(int index) const {
    // The full length is always enough as a count, since ExtractRange clips it to what remains.
    return ExtractRange(index, _length);
}

// An index at or past the end changes nothing, and a negative one empties the string. The buffer
// is kept.
void String::TerminateAtIndex(int index) {
    if (index >= _length) {
        return;
    }
    char* data = AsWritablePtr();
    data[index < 0 ? 0 : index] = 0;
    _length = static_cast<int>(std::strlen(data));
}

void String::TrimLeft(const String& charSet) {
    int skip = static_cast<int>(std::strspn(AsCharPtr(), charSet.AsCharPtr()));
    if (skip > _length) {
        skip = _length;
    }
    if (skip > 0) {
        // Source and target overlap in the same buffer, which AssignRangeSlow allows for.
        AssignRange(AsCharPtr() + skip, _length - skip);
    }
}

void String::TrimRight(const String& charSet) {
    const char* data = AsCharPtr();
    int end = _length;
    while (end > 0 && IsInSet(data[end - 1], charSet)) {
        end--;
    }
    if (end < _length) {
        // Cutting the end needs no copy, just a new terminator and length.
        SetLength(end);
    }
}

void String::Trim(const String& charSet) {
    TrimLeft(charSet);
    TrimRight(charSet);
}

void String::SubstituteString(const String& search, const String& replacement) {
    // An empty search text would match everywhere and never advance.
    if (search.IsEmpty()) {
        return;
    }
    // Built apart from this string, so data stays valid and either argument may be this string
    // itself.
    String result;
    const char* data = AsCharPtr();
    int position = 0;
    int found;
    while ((found = FindStringIndex(search, position)) >= 0) {
        result.AppendRange(data + position, found - position);
        result.Append(replacement);
        // Goes on behind the match, so matches don't overlap and replacements are not searched
        // again: replacing "aa" by "b" in "aaa" gives "ba".
        position = found + search.Length();
    }
    // A match moves the position by at least one, so 0 means nothing was found and the string is
    // left alone.
    if (position == 0) {
        return;
    }
    result.AppendRange(data + position, _length - position);
    *this = std::move(result);
}

void String::ToLower() {
    char* data = AsWritablePtr();
    for (int i = 0; i < _length; i++) {
        data[i] = LowerAscii(data[i]);
    }
}

void String::FirstCharToUpper() {
    char* data = AsWritablePtr();
    if (_length > 0 && data[0] >= 'a' && data[0] <= 'z') {
        data[0] = static_cast<char>(data[0] - 'a' + 'A');
    }
}

void String::ConvertBackslashes() {
    char* data = AsWritablePtr();
    for (int i = 0; i < _length; i++) {
        if (data[i] == '\\') {
            data[i] = '/';
        }
    }
}

// Treats each byte as a code point from 0 to 255. Text that is already UTF-8 would be encoded a
// second time, so this must run once per text.
void String::ToUTF8() {
    // Every byte becomes two at most, plus one byte to spare.
    size_t bufferSize = static_cast<size_t>(_length) * 2 + 1;
    unsigned char* buffer = static_cast<unsigned char*>(Memory::Alloc(Memory::ScratchHeap, bufferSize));
    const unsigned char* source = reinterpret_cast<const unsigned char*>(AsCharPtr());
    int out = 0;
    for (int i = 0; i < _length; i++) {
        unsigned char c = source[i];
        if (c < 128) {
            buffer[out++] = c;
        } else {
            // The top two bits go into the lead byte and the low six into the next: 0xE9 (233)
            // gives 192 + 3 = 0xC3 and 128 + 41 = 0xA9.
            buffer[out++] = static_cast<unsigned char>(192 + (c >> 6));
            buffer[out++] = static_cast<unsigned char>(128 + (c & 63));
        }
    }
    AssignRange(reinterpret_cast<const char*>(buffer), out);
    Memory::Free(Memory::ScratchHeap, buffer);
}

// Replaces the contents of outTokens and returns their count. Runs of separators count as one, so
// no token is empty: "a,,b" split at commas gives "a" and "b".
int String::ExtractTokens(const String& separators, Array<String>& outTokens) const {
    if (LivesIn(this, outTokens) || LivesIn(&separators, outTokens)) {
        // The temporaries live until the inner call returns, and lie outside the array, so the
        // call recurses just once.
        return String(*this).ExtractTokens(String(separators), outTokens);
    }
    outTokens.Clear();
    const char* data = AsCharPtr();
    const char* set = separators.AsCharPtr();
    int position = 0;
    while (position < _length) {
        position += static_cast<int>(std::strspn(data + position, set));
        if (position >= _length) {
            break;
        }
        int tokenLength = static_cast<int>(std::strcspn(data + position, set));
        outTokens.Append(String(data + position, tokenLength));
        position += tokenLength;
    }
    return outTokens.Size();
}

Array<String> String::ExtractTokens(const String& separators) const {
    Array<String> tokens;
    ExtractTokens(separators, tokens);
    return tokens;
}

// Like ExtractTokens, but a token that begins with the fence character runs to the next fence,
// separators included. With spaces as separators and a double quote as fence, a "b c" d gives a,
// then b c, then d. A fence inside a token is an ordinary character.
int String::Tokenize(const String& separators, char fence, Array<String>& outTokens) const {
    if (LivesIn(this, outTokens) || LivesIn(&separators, outTokens)) {
        return String(*this).Tokenize(String(separators), fence, outTokens);
    }
    outTokens.Clear();
    const char* data = AsCharPtr();
    const char* set = separators.AsCharPtr();
    int length = _length;
    int position = 0;
    while (position < length) {
        position += static_cast<int>(std::strspn(data + position, set));
        if (position >= length) {
            break;
        }
        if (data[position] == fence) {
            position++;
            // If the fence was the last character, the count is 0 and nothing is found.
            const void* closing = std::memchr(data + position, fence, length - position);
            if (closing) {
                int end = static_cast<int>(static_cast<const char*>(closing) - data);
                outTokens.Append(String(data + position, end - position));
                position = end + 1;
                continue;
            }
            // No closing fence: the opening one is dropped and the token runs on as usual.
        }
        int tokenLength = static_cast<int>(std::strcspn(data + position, set));
        outTokens.Append(String(data + position, tokenLength));
        // Also steps over the separator that ended the token. After the last token this lands one
        // past the end, which the loop condition allows for.
        position += tokenLength + 1;
    }
    return outTokens.Size();
}

Array<String> String::Tokenize(const String& separators, char fence) const {
    Array<String> tokens;
    Tokenize(separators, fence, tokens);
    return tokens;
}

// The kinds are tried in order, not by position: a backslash counts only if there is no '/', and a
// colon only if there is neither. "a/b\c" gives 1.
int String::GetLastSlash() const {
    const char* data = AsCharPtr();
    const char* found = std::strrchr(data, '/');
    if (!found) {
        found = std::strrchr(data, '\\');
    }
    if (!found) {
        found = std::strrchr(data, ':');
    }
    return found ? static_cast<int>(found - data) : -1;
}

// A path without a slash is returned whole, and one that ends in a slash gives an empty name.
String String::ExtractFileName() const {
    int slash = GetLastSlash();
    return slash < 0 ? *this : ExtractToEnd(slash + 1);
}

// Keeps the slash in the result. A trailing slash is dropped first, so "a/b/" and "a/b" both give
// "a/".
String String::ExtractToLastSlash() const {
    String path(*this);
    int slash = path.GetLastSlash();
    if (slash >= 0 && slash == path.Length() - 1) {
        path.TerminateAtIndex(slash);
        slash = path.GetLastSlash();
    }
    if (slash >= 0) {
        path.TerminateAtIndex(slash + 1);
    }
    return path;
}

// Cuts the last part off and returns what lies between the two remaining separators: "a/b/c.txt"
// becomes "a/b" and gives "b". A directory with no separator in front of it gives an empty string.
String String::ExtractLastDirName() const {
    String path(*this);
    int slash = path.GetLastSlash();
    if (slash < 0) {
        return String();
    }
    if (slash == path.Length() - 1) {
        path.TerminateAtIndex(slash);
        slash = path.GetLastSlash();
        if (slash < 0) {
            return String();
        }
    }
    path.TerminateAtIndex(slash);
    int parentSlash = path.GetLastSlash();
    if (parentSlash < 0) {
        return String();
    }
    return path.ExtractToEnd(parentSlash + 1);
}

// Without the dot, and from the last dot on: "archive.tar.gz" gives "gz".
String String::GetFileExtension() const {
    const char* data = AsCharPtr();
    const char* dot = std::strrchr(data, '.');
    return dot ? String(dot + 1) : String();
}

void String::StripFileExtension() {
    const char* data = AsCharPtr();
    const char* dot = std::strrchr(data, '.');
    if (dot) {
        TerminateAtIndex(static_cast<int>(dot - data));
    }
}

namespace {

// Characters of sets and ranges compare as signed bytes.
bool MatchFrom(const signed char* str, const signed char* pat) {
    // Each turn matches one pattern element against one character; the star is handled by
    // recursion and never reaches the steps at the end.
    for (;;) {
        // The pattern must cover the whole text, so leftover characters are a mismatch.
        if (*pat == 0) {
            return *str == 0;
        }
        if (*str == 0 && *pat != '*') {
            return false;
        }
        if (*pat == '*') {
            pat++;
            if (*pat == 0) {
                return true;
            }
            // Tries the rest of the pattern at every remaining position, the end included, so a
            // star can stand for nothing. For "*.txt" and "ab.txt", the rest ".txt" fails at 'a'
            // and 'b' and matches at the dot. Each further star nests another such search.
            for (;;) {
                if (MatchFrom(str, pat)) {
                    return true;
                }
                if (*str == 0) {
                    return false;
                }
                str++;
            }
        }
        if (*pat == '[') {
            pat++;
            for (;;) {
                if (*pat == ']' || *pat == 0) {
                    return false;
                }
                if (*pat == *str) {
                    break;
                }
                if (pat[1] == '-') {
                    signed char upper = pat[2];
                    if (upper == 0) {
                        return false;
                    }
                    // A range works in either direction: "[c-a]" accepts the same characters as
                    // "[a-c]".
                    if ((*pat <= *str && upper >= *str) || (*pat >= *str && upper <= *str)) {
                        break;
                    }
                    // With the step below, this passes all three characters of the range.
                    pat += 2;
                }
                pat++;
            }
            // One member has matched, so the others are skipped. This stops on the bracket, and
            // the shared step at the end of the loop passes it.
            while (*pat != ']') {
                if (*pat == 0) {
                    // No closing bracket: the set used up the pattern.
                    pat--;
                    break;
                }
                pat++;
            }
        } else if (*pat != '?') {
            // Outside a set, a backslash makes the next character literal, so "\*" matches a star.
            // At the end of the pattern it matches nothing.
            if (*pat == '\\') {
                pat++;
                if (*pat == 0) {
                    return false;
                }
            }
            if (*pat != *str) {
                return false;
            }
        }
        pat++;
        str++;
    }
}

} // namespace

bool String::MatchPattern(const String& string, const String& pattern) {
    return MatchFrom(reinterpret_cast<const signed char*>(string.AsCharPtr()),
                     reinterpret_cast<const signed char*>(pattern.AsCharPtr()));
}

int String::HashCode() const {
    // The one-at-a-time hash over signed bytes with arithmetic shifts, in
    // unsigned arithmetic so that wrapping is defined.
    uint32_t hash = 0;
    const char* data = AsCharPtr();
    for (int i = 0; i < _length; i++) {
        // Bytes of 128 and above enter as negative numbers, 0xE9 as -23, whether or not plain char
        // is signed.
        int32_t c = static_cast<signed char>(data[i]);
        hash += static_cast<uint32_t>(c);
        hash += hash << 10;
        hash ^= ShiftRightArithmetic(hash, 6);
    }
    hash += hash << 3;
    hash ^= ShiftRightArithmetic(hash, 11);
    hash += hash << 15;
    // Dropping the sign bit keeps the result non-negative, which HashTable needs when it takes the
    // remainder as a bucket index.
    return static_cast<int>(hash & 0x7FFFFFFFu);
}

String operator+(const String& a, const String& b) {
    String result(a);
    result.Append(b);
    return result;
}

bool operator==(const String& a, const String& b) {
    return std::strcmp(a.AsCharPtr(), b.AsCharPtr()) == 0;
}

bool operator==(const String& a, const char* b) {
    // A null pointer equals an empty string.
    return b ? std::strcmp(a.AsCharPtr(), b) == 0 : a.IsEmpty();
}

bool operator==(const char* a, const String& b) {
    return b == a;
}

bool operator!=(const String& a, const String& b) {
    return !(a == b);
}

bool operator!=(const String& a, const char* b) {
    return !(a == b);
}

// Orders by byte value, so case matters and "Z" comes before "a". Sorted arrays that are searched
// by key, such as the buckets of HashTable, depend on this agreeing with operator==.
bool operator<(const String& a, const String& b) {
    return std::strcmp(a.AsCharPtr(), b.AsCharPtr()) < 0;
}

bool operator>(const String& a, const String& b) {
    return std::strcmp(a.AsCharPtr(), b.AsCharPtr()) > 0;
}

} // namespace Util
