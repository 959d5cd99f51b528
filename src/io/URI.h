#pragma once

#include "foundation/util/Dictionary.h"
#include "foundation/util/String.h"

namespace IO {

// A locator split into its parts. Text is either an assign-based path
// ("export:texts"), a native path ("/home/u/x", "C:/data") or a full locator
// ("file:///home/u/x", "file:///C:/data"); assigns are resolved before the
// text is split, so a URI never holds an assign name. The text form puts the
// fragment before the query: scheme://userInfo@host:port/localPath#fragment?query.
// After an empty authority the path is absolute and keeps its own '/' (a
// drive path has none). In the text form a local path's '%', '#' and '?' are
// written as %25, %23 and %3F, so any native path comes back whole.
//
// A plain value without locks; URIs are never compared.
class URI {
public:
    URI() = default;
    // The result of the split is not reported: a rejected text leaves only the scheme.
    URI(const char* text);
    URI(const Util::String& text);

    void Assign(const URI& other) { *this = other; }
    void Clear();
    bool IsEmpty() const { return _isEmpty; }

    // False when a scheme of two or more characters is not followed by "//";
    // the URI then holds that scheme alone.
    bool Split(const Util::String& text);
    Util::String AsString() const;
    // localPath, "#" fragment, "?" query.
    Util::String GetTail() const;
    // The native path for the file system: "//host/localPath" with a host,
    // else localPath. Meant for "file" URIs.
    Util::String GetHostAndLocalPath() const;
    // Adds "/" and the path, whether or not localPath ends in "/" already.
    void AppendLocalPath(const Util::String& path);
    // "key=value" pairs joined by "&"; pairs without exactly one "=" or with an
    // empty side are skipped.
    Util::Dictionary<Util::String, Util::String> ParseQuery() const;

    const Util::String& Scheme() const { return _scheme; }
    const Util::String& UserInfo() const { return _userInfo; }
    const Util::String& Host() const { return _host; }
    const Util::String& Port() const { return _port; }
    const Util::String& LocalPath() const { return _localPath; }
    const Util::String& Fragment() const { return _fragment; }
    const Util::String& Query() const { return _query; }

    void SetScheme(const Util::String& scheme) { SetPart(_scheme, scheme); }
    void SetUserInfo(const Util::String& userInfo) { SetPart(_userInfo, userInfo); }
    void SetHost(const Util::String& host) { SetPart(_host, host); }
    void SetPort(const Util::String& port) { SetPart(_port, port); }
    void SetLocalPath(const Util::String& localPath) { SetPart(_localPath, localPath); }
    void SetFragment(const Util::String& fragment) { SetPart(_fragment, fragment); }
    void SetQuery(const Util::String& query) { SetPart(_query, query); }

private:
    void SetPart(Util::String& part, const Util::String& value) {
        _isEmpty = false;
        if (&part != &value) {
            part = value;
        }
    }
    void SplitAuthority(const Util::String& authority);
    void SplitPath(const Util::String& path);

    bool _isEmpty = true;
    Util::String _scheme;
    Util::String _userInfo;
    Util::String _host;
    Util::String _port;
    Util::String _localPath;
    Util::String _fragment;
    Util::String _query;
};

} // namespace IO
