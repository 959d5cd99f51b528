#pragma once

#include "foundation/threading/CriticalSection.h"
#include "foundation/util/StringAtomTableBase.h"
#include "foundation/util/StringBuffer.h"

namespace Util {

// The process-wide table of interned texts. Every thread shares it, under its
// lock; texts live in its buffer until the table is destroyed at process exit.
// Process setup creates it before any other thread exists.
class GlobalStringAtomTable : public StringAtomTableBase {
public:
    static constexpr size_t kChunkSizeBytes = 32768;

    GlobalStringAtomTable();
    ~GlobalStringAtomTable();
    GlobalStringAtomTable(const GlobalStringAtomTable&) = delete;
    GlobalStringAtomTable& operator=(const GlobalStringAtomTable&) = delete;

    // The process's table, or null before setup and after exit.
    static GlobalStringAtomTable* Instance() { return _instance; }
    static bool HasInstance() { return _instance != nullptr; }

    void Lock() { _critSect.Enter(); }
    void Unlock() { _critSect.Leave(); }

    // Copies the text into the buffer, files the copy and returns it. The
    // caller holds the lock and has made sure the text is not in the table.
    const char* Add(const char* text);

    const StringBuffer& GetStringBuffer() const { return _stringBuffer; }

private:
    static GlobalStringAtomTable* _instance;

    Core::CriticalSection _critSect;
    StringBuffer _stringBuffer;
};

} // namespace Util
