#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <thread>

#include "foundation/core/Debug.h"
#include "io/BinaryReader.h"
#include "io/ExcelXmlReader.h"
#include "io/MemoryStream.h"
#include "io/XmlDocument.h"
#include "io/XmlReader.h"

namespace IoTest {

// A fatal report turned into an exception, so that a run over many inputs
// survives the ones the readers refuse (by design with a fatal error).
struct FatalReport {};

inline void ThrowOnError(Core::ReportKind kind, const char*, va_list) {
    if (kind == Core::ReportKind::Error) {
        throw FatalReport{};
    }
}

// Installs the throwing sink for one scope; warnings and prints are dropped.
class FatalReportsThrow {
public:
    FatalReportsThrow() { Core::SetReportSink(&ThrowOnError); }
    ~FatalReportsThrow() { Core::SetReportSink(nullptr); }
    FatalReportsThrow(const FatalReportsThrow&) = delete;
    FatalReportsThrow& operator=(const FatalReportsThrow&) = delete;
};

// Runs the work on a thread of its own: the report path lets a thread raise
// one error only, so each piece that may end in one gets a fresh thread.
template <class WORK>
void RunGuarded(WORK work) {
    std::thread([&work] {
        try {
            work();
        } catch (const FatalReport&) {
        }
    }).join();
}

inline bool IsBoolWord(Util::String text) {
    text.ToLower();
    for (const char* word : {"no", "yes", "off", "on", "false", "true"}) {
        if (text == word) {
            return true;
        }
    }
    return false;
}

inline Ptr<IO::MemoryStream> FuzzStream(const uint8_t* data, size_t size) {
    Ptr<IO::MemoryStream> stream = IO::MemoryStream::Create();
    stream->SetURI(IO::URI("file:///fuzz/input.xml"));
    stream->SetAccessMode(IO::Stream::WriteAccess);
    stream->Open();
    stream->Write(data, static_cast<int32_t>(size));
    stream->Close();
    return stream;
}

// Every attribute through every optional getter, the content, and the path
// of each element, children depth first; the cursor ends where it began.
inline void WalkXml(IO::XmlReader& reader, uint64_t& checksum) {
    const Util::Array<Util::String> attrs = reader.GetAttrs();
    for (const Util::String& name : attrs) {
        checksum += reader.GetOptString(name, "").Length();
        checksum += static_cast<uint64_t>(reader.GetOptInt(name, 0));
        checksum += reader.GetOptFloat(name, 0.0f) != 0.0f;
        checksum += reader.GetOptFloat2(name, Math::float2(0, 0)).x() != 0.0f;
        checksum += reader.GetOptFloat4(name, Math::float4(0, 0, 0, 0)).w() != 0.0f;
        checksum += reader.GetOptMatrix44(name, Math::matrix44()).row(3).x() != 0.0f;
        // Other words are fatal by design.
        if (IsBoolWord(reader.GetString(name))) {
            checksum += reader.GetOptBool(name, false);
        }
    }
    if (reader.HasContent()) {
        checksum += reader.GetContent().Length();
    }
    // Paths name the first child of each name, so with repeated names the
    // path of an element may lead elsewhere or nowhere; it must not crash.
    checksum += reader.HasNode(reader.GetCurrentNodePath());
    checksum += static_cast<uint64_t>(reader.GetCurrentNodeLineNumber());
    const Util::String name = reader.GetCurrentNodeName();
    if (reader.SetToFirstChild()) {
        do {
            WalkXml(reader, checksum);
        } while (reader.SetToNextChild());
        if (reader.GetCurrentNodeName() != name) {
            __builtin_trap();
        }
    }
}

inline bool IsAscii(const uint8_t* data, size_t size) {
    size_t i = size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF ? 3 : 0;
    for (; i < size; i++) {
        if (data[i] >= 0x80) {
            return false;
        }
    }
    return true;
}

// Loads the bytes as XML and walks the document, then prints it and loads the
// print again; loads them as a spreadsheet and reads every cell. True when
// the XML loaded.
inline bool ExerciseXml(const uint8_t* data, size_t size) {
    FatalReportsThrow fatalReportsThrow;
    uint64_t checksum = 0;
    bool loaded = false;
    Ptr<IO::MemoryStream> stream = FuzzStream(data, size);
    RunGuarded([&] {
        Ptr<IO::XmlReader> reader = IO::XmlReader::Create();
        reader->SetStream(stream);
        reader->Open();
        loaded = true;
        WalkXml(*reader, checksum);
        reader->Close();
    });
    if (loaded && IsAscii(data, size)) {
        // What the printer writes of a document must load again. Only for
        // ASCII: with broken UTF-8 TinyXML may read a quote into a character.
        stream->SetAccessMode(IO::Stream::ReadAccess);
        stream->Open();
        IO::XmlDocument document;
        const bool parsed = document.LoadFromStream(stream);
        stream->Close();
        if (parsed) {
            Ptr<IO::MemoryStream> printed = IO::MemoryStream::Create();
            printed->SetAccessMode(IO::Stream::WriteAccess);
            printed->Open();
            document.SaveToStream(printed);
            printed->Close();
            printed->SetAccessMode(IO::Stream::ReadAccess);
            printed->Open();
            IO::XmlDocument again;
            if (!again.LoadFromStream(printed)) {
                __builtin_trap();
            }
            printed->Close();
        }
    }
    RunGuarded([&] {
        Ptr<IO::ExcelXmlReader> excel = IO::ExcelXmlReader::Create();
        excel->SetStream(stream);
        if (excel->Open()) {
            for (int t = 0; t < excel->GetNumTables(); t++) {
                for (int row = 0; row < excel->GetNumRows(t); row++) {
                    for (int column = 0; column < excel->GetNumColumns(t); column++) {
                        checksum += excel->GetElement(row, column, t).Length();
                    }
                }
                checksum += static_cast<uint64_t>(excel->FindColumnIndex("id", t) + 1);
            }
            excel->Close();
        }
    });
    [[maybe_unused]] static volatile uint64_t sink;
    sink = checksum;
    return loaded;
}

// The first bytes choose the reads (and whether the stream is mapped or big
// endian), the rest is the stream. Checks that a failed reader stays failed
// and gives zeros. True when every read succeeded.
inline bool ExerciseBinary(const uint8_t* data, size_t size) {
    const size_t numOps = size < 24 ? size : 24;
    Ptr<IO::BinaryReader> reader = IO::BinaryReader::Create();
    reader->SetMemoryMappingEnabled(numOps > 0 && (data[0] & 1) != 0);
    if (numOps > 0 && (data[0] & 2) != 0) {
        reader->SetStreamByteOrder(Util::ByteOrder::BigEndian);
    }
    reader->SetStream(FuzzStream(data + numOps, size - numOps));
    if (!reader->Open()) {
        __builtin_trap();
    }
    uint64_t checksum = 0;
    unsigned char raw[40];
    for (size_t i = 1; i < numOps; i++) {
        const bool failedBefore = reader->Failed();
        uint64_t value = 0;
        switch (data[i] % 21) {
        case 0: value = static_cast<unsigned char>(reader->ReadChar()); break;
        case 1: value = reader->ReadUChar(); break;
        case 2: value = reader->ReadBool(); break;
        case 3: value = static_cast<uint16_t>(reader->ReadShort()); break;
        case 4: value = reader->ReadUShort(); break;
        case 5: value = static_cast<uint32_t>(reader->ReadInt()); break;
        case 6: value = reader->ReadUInt(); break;
        case 7: value = reader->ReadFloat() != 0.0f; break;
        case 8: value = reader->ReadDouble() != 0.0; break;
        case 9: value = reader->ReadFloatFromScaledUShort() != 1.0f; break;
        case 10: value = reader->ReadFloatFromUnitUShort() != 0.0f; break;
        case 11: value = static_cast<uint64_t>(reader->ReadString().Length()); break;
        case 12: value = static_cast<uint64_t>(reader->ReadBlob().Size()); break;
        case 13: value = reader->ReadGuid().IsValid(); break;
        case 14: value = reader->ReadFloat2().x() != 0.0f; break;
        case 15: value = reader->ReadFloat4() != Math::float4(0, 0, 0, 0); break;
        case 16: value = reader->ReadPoint() != Math::float4(0, 0, 0, 1); break;
        case 17: value = reader->ReadVector() != Math::float4(0, 0, 0, 0); break;
        case 18: value = reader->ReadMatrix44().row(2) != Math::float4(0, 0, 0, 0); break;
        case 19: {
            const int32_t count = static_cast<int32_t>(data[i] % sizeof(raw));
            reader->ReadRawData(raw, count);
            for (int32_t k = 0; k < count; k++) {
                value |= raw[k];
            }
            break;
        }
        default: value = reader->Eof(); break;
        }
        if (failedBefore && (!reader->Failed() || (value != 0 && data[i] % 21 != 20))) {
            __builtin_trap();
        }
        checksum += value;
    }
    const bool failed = reader->Failed();
    reader->Close();
    [[maybe_unused]] static volatile uint64_t sink;
    sink = checksum;
    return !failed;
}

} // namespace IoTest
