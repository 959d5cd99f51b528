#pragma once

#include <epoxy/gl.h>

#include "platform/gfx/Query.h"
#include "platform/gfx/sdl/GlContextToken.h"

namespace Platform::Gfx {

// An event query over a GL fence: GetData answers False until the commands
// before Issue have finished; with Flush it also pushes them to the GPU.
class GlQuery : public Query {
public:
    GlQuery(GlContextTokenPtr token, QueryType type) : _token(std::move(token)), _type(type) {}
    ~GlQuery() override { Drop(); }

    QueryType GetType() override { return _type; }
    Result Issue(uint32_t flags) override {
        if (!(flags & IssueFlags::End) || !_token->alive) {
            return Results::Ok;
        }
        Drop();
        _fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        return _fence ? Results::Ok : Results::Fail;
    }
    Result GetData(void* data, uint32_t size, uint32_t flags) override {
        if (!_fence || !_token->alive) {
            return Results::Ok;
        }
        // A flushing poll sleeps in the driver for up to a slice before it
        // answers False: the render device polls in a loop until the frame is
        // done, and a zero-timeout poll would keep a core spinning that the
        // software rasteriser's own threads need.
        const bool flush = (flags & GetDataFlags::Flush) != 0;
        GLenum r = glClientWaitSync(_fence, flush ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, flush ? kFlushWaitNs : 0);
        if (r == GL_TIMEOUT_EXPIRED) {
            return Results::False;
        }
        Drop();
        return r == GL_WAIT_FAILED ? Results::Fail : Results::Ok;
    }

private:
    static constexpr GLuint64 kFlushWaitNs = 1000000;

    void Drop() {
        if (_fence && _token->alive) {
            glDeleteSync(_fence);
        }
        _fence = nullptr;
    }

    GlContextTokenPtr _token;
    QueryType _type;
    GLsync _fence = nullptr;
};

} // namespace Platform::Gfx
