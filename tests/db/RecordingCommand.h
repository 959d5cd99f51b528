/*
 * Stands in for a database command in tests, so that index binds can be read back as text. The
 * Bind overloads taking an index pass it to Record with a short description, and Record appends
 * one entry to binds in call order. The overloads taking an attribute id or a name do nothing, so
 * code under test must bind by index to leave a trace.
 */
#pragma once

#include "db/Command.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Blob.h"
#include "foundation/util/Guid.h"

#include <string>
#include <vector>

namespace DbTest {

// A command that runs nothing and lists every index bind as "index:type",
// with the bound bytes' size for the blob kinds: enough to check which
// value went to which "?" and in what form.
class RecordingCommand : public Db::Command {
public:
    std::vector<std::string> binds;
    // Text of the string binds alone, without their index: after BindInt(0, 7) and BindString(1,
    // "a"), the text is strings[0] but its entry is binds[1].
    std::vector<std::string> strings;

    bool Execute() override { return true; }
    // Keeps both lists, so binds made before a Clear can still be checked after it.
    void Clear() override {}
    bool IsValid() const override { return true; }
    int GetParameterIndex(const Attr::AttrId&) const override { return -1; }
    int GetParameterIndex(const Util::String&) const override { return -1; }

    void BindInt(const Attr::AttrId&, int) override {}
    void BindInt(const Util::String&, int) override {}
    void BindInt(int index, int value) override { Record(index, "int " + std::to_string(value)); }
    void BindFloat(const Attr::AttrId&, float) override {}
    void BindFloat(const Util::String&, float) override {}
    // The value is left out, so a test can check only the position and kind.
    void BindFloat(int index, float) override { Record(index, "float"); }
    void BindBool(const Attr::AttrId&, bool) override {}
    void BindBool(const Util::String&, bool) override {}
    void BindBool(int index, bool value) override { Record(index, value ? "bool 1" : "bool 0"); }
    void BindFloat4(const Attr::AttrId&, const Math::float4&) override {}
    void BindFloat4(const Util::String&, const Math::float4&) override {}
    // The 16 is fixed text for four 4-byte floats, not a measured size.
    void BindFloat4(int index, const Math::float4&) override { Record(index, "float4 16"); }
    void BindString(const Attr::AttrId&, const Util::String&) override {}
    void BindString(const Util::String&, const Util::String&) override {}
    void BindString(int index, const Util::String& value) override {
        Record(index, "string");
        // Copies the characters up to the first zero byte, so the entry outlives value.
        strings.emplace_back(value.AsCharPtr());
    }
    void BindMatrix44(const Attr::AttrId&, const Math::matrix44&) override {}
    void BindMatrix44(const Util::String&, const Math::matrix44&) override {}
    void BindMatrix44(int index, const Math::matrix44&) override { Record(index, "matrix44 64"); }
    void BindBlob(const Attr::AttrId&, const Util::Blob&) override {}
    void BindBlob(const Util::String&, const Util::Blob&) override {}
    // The size is measured here: three bytes bound at 1 give "1:blob 3".
    void BindBlob(int index, const Util::Blob& value) override {
        Record(index, "blob " + std::to_string(value.Size()));
    }
    void BindGuid(const Attr::AttrId&, const Util::Guid&) override {}
    void BindGuid(const Util::String&, const Util::Guid&) override {}
    void BindGuid(int index, const Util::Guid&) override { Record(index, "guid 16"); }

private:
    // Binding an index again adds a second entry and keeps the first.
    void Record(int index, const std::string& what) { binds.push_back(std::to_string(index) + ":" + what); }
};

} // namespace DbTest
