#pragma once

#include <gtest/gtest.h>

#include <string>

#include "foundation/core/Ptr.h"
#include "io/MemoryStream.h"
#include "io/URI.h"

namespace IoTest {

// A closed memory stream holding the bytes, named by the URI when one is given.
inline Ptr<IO::MemoryStream> StreamOf(const std::string& bytes, const char* uri = nullptr) {
    Ptr<IO::MemoryStream> stream = IO::MemoryStream::Create();
    if (uri != nullptr) {
        stream->SetURI(IO::URI(uri));
    }
    stream->SetAccessMode(IO::Stream::WriteAccess);
    stream->Open();
    stream->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream->Close();
    return stream;
}

// Everything the stream holds, whatever its position.
inline std::string BytesOf(const Ptr<IO::MemoryStream>& stream) {
    const char* data = static_cast<const char*>(stream->GetRawPointer());
    return data == nullptr ? std::string() : std::string(data, static_cast<size_t>(stream->GetSize()));
}

// A writer of the class, open on an empty memory stream; Close closes it and
// returns what it wrote.
template <class WRITER>
struct WriterOnMemory {
    WriterOnMemory() {
        writer->SetStream(stream);
        EXPECT_TRUE(writer->Open());
    }
    std::string Close() {
        writer->Close();
        return BytesOf(stream);
    }
    Ptr<IO::MemoryStream> stream = IO::MemoryStream::Create();
    Ptr<WRITER> writer = WRITER::Create();
};

} // namespace IoTest
