#include "io/URI.h"

#include "io/AssignRegistry.h"
#include "io/Win360FSWrapper.h"

namespace IO {

URI::URI(const char* text) {
    Split(Util::String(text));
}

URI::URI(const Util::String& text) {
    Split(text);
}

void URI::Clear() {
    _isEmpty = true;
    // Assigning null also frees a heap buffer.
    _scheme.Assign(nullptr);
    _userInfo.Assign(nullptr);
    _host.Assign(nullptr);
    _port.Assign(nullptr);
    _localPath.Assign(nullptr);
    _fragment.Assign(nullptr);
    _query.Assign(nullptr);
}

namespace {

// The characters of a local path that would end it in the text form: the
// escape itself, the fragment's and the query's marks.
bool URIEscapedInText(char c) {
    return c == '%' || c == '#' || c == '?';
}

int URIHexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

void URIAppendEscaped(Util::String& text, const Util::String& path) {
    static const char kHex[] = "0123456789ABCDEF";
    const char* chars = path.AsCharPtr();
    const int length = path.Length();
    int plain = 0;
    for (int i = 0; i < length; i++) {
        if (!URIEscapedInText(chars[i])) {
            continue;
        }
        text.AppendRange(chars + plain, i - plain);
        const unsigned char c = static_cast<unsigned char>(chars[i]);
        const char escaped[3] = {'%', kHex[c >> 4], kHex[c & 15]};
        text.AppendRange(escaped, 3);
        plain = i + 1;
    }
    text.AppendRange(chars + plain, length - plain);
}

// "%XX" back to its byte; a '%' without two hex digits (or naming the zero
// byte, which would end the string) stays as it is.
Util::String URIUnescaped(const Util::String& path) {
    if (path.FindCharIndex('%', 0) < 0) {
        return path;
    }
    const char* chars = path.AsCharPtr();
    const int length = path.Length();
    Util::String result;
    result.Reserve(length);
    for (int i = 0; i < length; i++) {
        const int high = chars[i] == '%' && i + 2 < length ? URIHexValue(chars[i + 1]) : -1;
        const int low = high >= 0 ? URIHexValue(chars[i + 2]) : -1;
        if (low >= 0 && (high | low) != 0) {
            const char byte = static_cast<char>(high * 16 + low);
            result.AppendRange(&byte, 1);
            i += 2;
        } else {
            result.AppendRange(chars + i, 1);
        }
    }
    return result;
}

// The path after an empty authority ("scheme:///..."), from its first '/':
// a native absolute path keeps one leading '/', a drive path none.
Util::String URIAbsolutePath(const Util::String& fromSlash) {
    int start = 0;
    while (start < fromSlash.Length() && fromSlash[start] == '/') {
        start++;
    }
    const Util::String rest = fromSlash.ExtractToEnd(start);
    const bool drive = rest.Length() >= 2 && rest[1] == ':' &&
                       Win360::Win360FSWrapper::IsDeviceName(rest.ExtractRange(0, 1)) &&
                       (rest.Length() == 2 || rest[2] == '/');
    return drive ? rest : Util::String("/") + rest;
}

} // namespace

bool URI::Split(const Util::String& text) {
    Clear();
    _isEmpty = false;

    AssignRegistry* assigns = AssignRegistry::Instance();
    const Util::String work = assigns != nullptr ? assigns->ResolveAssignsInString(text) : text;
    const int length = work.Length();

    // A scheme holds no '/': a colon behind one is part of a native path.
    const int colon = work.FindCharIndex(':', 0);
    const int firstSlash = work.FindCharIndex('/', 0);
    if (colon < 0 || (colon == 1 && Win360::Win360FSWrapper::IsDeviceName(work.ExtractRange(0, 1))) ||
        (firstSlash >= 0 && firstSlash < colon)) {
        _scheme = "file";
        _localPath = work;
        return true;
    }

    _scheme = work.ExtractRange(0, colon);
    if (colon + 2 >= length || work[colon + 1] != '/' || work[colon + 2] != '/') {
        return false;
    }

    const int authorityStart = colon + 3;
    const int slash = work.FindCharIndex('/', authorityStart);
    if (slash == authorityStart) {
        // No authority: "file:///home/u" names the native path "/home/u",
        // "file:///C:/data" the drive path "C:/data".
        SplitPath(URIAbsolutePath(work.ExtractToEnd(slash)));
    } else if (slash >= 0) {
        SplitAuthority(work.ExtractRange(authorityStart, slash - authorityStart));
        SplitPath(work.ExtractToEnd(slash + 1));
    } else {
        SplitAuthority(work.ExtractToEnd(authorityStart));
    }
    return true;
}

// userInfo@host:port. A userInfo may itself hold a ':' ("user:pw@host"), so
// the '@' is taken first, as the public URI rules do; the engine's own texts
// never carry one.
void URI::SplitAuthority(const Util::String& authority) {
    Util::String hostAndPort = authority;
    const int at = authority.FindCharIndex('@', 0);
    if (at >= 0) {
        _userInfo = authority.ExtractRange(0, at);
        hostAndPort = authority.ExtractToEnd(at + 1);
    }
    const int colon = hostAndPort.FindCharIndex(':', 0);
    if (colon >= 0) {
        _port = hostAndPort.ExtractToEnd(colon + 1);
        hostAndPort.TerminateAtIndex(colon);
    }
    _host = hostAndPort;
}

// path#fragment?query, the engine's order. A text in the public order
// (path?query#fragment) is read by the public rules: the fragment is what
// follows the '#', the query what lies between '?' and '#'.
void URI::SplitPath(const Util::String& path) {
    if (path.IsEmpty()) {
        return;
    }
    Util::String rest = path;
    const int hash = rest.FindCharIndex('#', 0);
    const int question = rest.FindCharIndex('?', 0);
    if (question >= 0 && (hash < 0 || hash < question)) {
        _query = rest.ExtractToEnd(question + 1);
        rest.TerminateAtIndex(question);
        if (hash >= 0) {
            _fragment = rest.ExtractToEnd(hash + 1);
            rest.TerminateAtIndex(hash);
        }
    } else if (hash >= 0) {
        // '?' before '#': the query runs up to the fragment.
        _fragment = rest.ExtractToEnd(hash + 1);
        rest.TerminateAtIndex(hash);
        if (question >= 0) {
            _query = rest.ExtractToEnd(question + 1);
            rest.TerminateAtIndex(question);
        }
    }
    _localPath = URIUnescaped(rest);
}

Util::String URI::AsString() const {
    Util::String text;
    // One allocation for any ordinary locator.
    text.Reserve(256);
    if (!_scheme.IsEmpty()) {
        text.Append(_scheme);
        text.Append("://");
    }
    if (!_userInfo.IsEmpty()) {
        text.Append(_userInfo);
        text.Append("@");
    }
    if (!_host.IsEmpty()) {
        text.Append(_host);
    }
    if (!_port.IsEmpty()) {
        text.Append(":");
        text.Append(_port);
    }
    if (!_localPath.IsEmpty()) {
        // An absolute path brings its own '/' after an empty authority.
        const bool ownSlash = _localPath[0] == '/' && _userInfo.IsEmpty() && _host.IsEmpty() && _port.IsEmpty();
        if (!ownSlash) {
            text.Append("/");
        }
        URIAppendEscaped(text, _localPath);
    }
    if (!_fragment.IsEmpty()) {
        text.Append("#");
        text.Append(_fragment);
    }
    if (!_query.IsEmpty()) {
        text.Append("?");
        text.Append(_query);
    }
    return text;
}

Util::String URI::GetTail() const {
    Util::String tail = _localPath;
    if (!_fragment.IsEmpty()) {
        tail.Append("#");
        tail.Append(_fragment);
    }
    if (!_query.IsEmpty()) {
        tail.Append("?");
        tail.Append(_query);
    }
    return tail;
}

Util::String URI::GetHostAndLocalPath() const {
    Util::String path;
    path.Reserve(_host.Length() + _localPath.Length() + 8);
    if (!_host.IsEmpty()) {
        path.Append("//");
        path.Append(_host);
        path.Append("/");
    }
    path.Append(_localPath);
    return path;
}

void URI::AppendLocalPath(const Util::String& path) {
    _localPath.Append("/");
    _localPath.Append(path);
}

Util::Dictionary<Util::String, Util::String> URI::ParseQuery() const {
    Util::Dictionary<Util::String, Util::String> pairs;
    const Util::Array<Util::String> tokens = _query.ExtractTokens("&");
    for (const Util::String& token : tokens) {
        const Util::Array<Util::String> keyAndValue = token.ExtractTokens("=");
        if (keyAndValue.Size() == 2) {
            pairs.Add(keyAndValue[0], keyAndValue[1]);
        }
    }
    return pairs;
}

} // namespace IO
