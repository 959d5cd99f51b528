// Loading and walking a generated 5 MiB layout through IO::XmlReader against
// TinyXML parsing and walking the same bytes directly. The engine's overhead
// is the ratio of the two real times (goal: below 1.2).

#include "foundation/core/Ptr.h"
#include "io/MemoryStream.h"
#include "io/XmlReader.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdio>
#include <string>

namespace {

// A lower bound of 5,242,880 bytes: generation stops only after a complete window, so the text
// ends slightly above it.
constexpr size_t kLayoutBytes = 5u << 20;

// Windows of nested frames of elements, attributes of every typed kind.
const std::string& Layout() {
    // The lambda runs once, on the first call. Both benchmarks then get the same string, which
    // keeps their inputs identical.
    static const std::string text = [] {
        std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Layout>\n";
        char line[512];
        // Each window holds 4 frames of 8 elements, so 32 elements are added between two checks of
        // the size.
        for (int w = 0; t.size() < kLayoutBytes; w++) {
            std::snprintf(line, sizeof(line), "    <Window name=\"window%d\" modal=\"false\" layer=\"%d\">\n", w, w % 8);
            t += line;
            for (int f = 0; f < 4; f++) {
                std::snprintf(line, sizeof(line), "        <Frame name=\"frame%d\" rect=\"0.0, 0.0, 512.0, 384.0\">\n", f);
                t += line;
                for (int e = 0; e < 8; e++) {
                    // For w = 0, f = 1, e = 2 this writes the name w0f1e2 and the position
                    // 20.5,20.25,0. The escaped ampersand makes the parser decode an entity in
                    // each element.
                    std::snprintf(line, sizeof(line),
                                  "            <Element type=\"Button\" name=\"w%df%de%d\" pos=\"%d.5,%d.25,0\" "
                                  "color=\"1.000000,0.500000,0.250000,1.000000\" visible=\"true\" "
                                  "text=\"Label %d &amp; more\" />\n",
                                  w, f, e, e * 10, f * 20, e);
                    t += line;
                }
                t += "        </Frame>\n";
            }
            t += "    </Window>\n";
        }
        t += "</Layout>\n";
        return t;
    }();
    return text;
}

// The reader is a cursor on one current node, so the recursion passes no node along. It counts on
// the cursor being back on the parent once SetToNextChild returns false; otherwise the caller
// would continue from the wrong level.
void WalkEngine(IO::XmlReader& reader, size_t& touched) {
    for (const Util::String& name : reader.GetAttrs()) {
        touched += static_cast<size_t>(reader.GetString(name).Length());
    }
    if (reader.SetToFirstChild()) {
        do {
            WalkEngine(reader, touched);
        } while (reader.SetToNextChild());
    }
}

// The same work as the engine walk: list the names, then read each value by
// its name, as a loader reads the attributes it knows.
void WalkTinyXml(const TiXmlElement* element, size_t& touched) {
    for (const TiXmlAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
        const std::string name(a->Name());
        // Looks the value up by name although the attribute is at hand, to match GetString. The
        // summed lengths give the walk a result that cannot be optimised away.
        touched += std::string(element->Attribute(name.c_str())).size();
    }
    for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        WalkTinyXml(child, touched);
    }
}

void BM_LayoutLoadAndWalk_XmlReader(benchmark::State& state) {
    const std::string& text = Layout();
    Ptr<IO::MemoryStream> stream = IO::MemoryStream::Create();
    stream->SetAccessMode(IO::Stream::WriteAccess);
    stream->Open();
    // The stream is filled once before timing. Closing it ends the write access, and each
    // iteration then has a new reader open the same stream.
    stream->Write(text.data(), static_cast<int32_t>(text.size()));
    stream->Close();
    for (auto _ : state) {
        // Created and released inside the loop, so each iteration parses the text afresh and
        // cleanup is timed, as it is for the TinyXML document.
        Ptr<IO::XmlReader> reader = IO::XmlReader::Create();
        reader->SetStream(stream);
        reader->Open();
        size_t touched = 0;
        WalkEngine(*reader, touched);
        reader->Close();
        benchmark::DoNotOptimize(touched);
    }
    // Based on the length of the text, so both benchmarks report comparable bytes per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LayoutLoadAndWalk_XmlReader)->Unit(benchmark::kMillisecond);

void BM_LayoutLoadAndWalk_TinyXml(benchmark::State& state) {
    const std::string& text = Layout();
    for (auto _ : state) {
        TiXmlDocument document;
        document.Parse(text.c_str());
        size_t touched = 0;
        // The walk starts at the Layout element; the XML declaration before it is not an element
        // and is passed over.
        WalkTinyXml(document.RootElement(), touched);
        benchmark::DoNotOptimize(touched);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LayoutLoadAndWalk_TinyXml)->Unit(benchmark::kMillisecond);

} // namespace
