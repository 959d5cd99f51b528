#pragma once

#include <SDL.h>
#include <epoxy/gl.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace Platform::Gfx {

// Makes level 0's storage of textures on a thread of its own, in a context that
// shares the device's objects. A software driver clears every page of new
// storage as it makes it: for a picture of 2048 x 1024 that is tens of
// milliseconds of page faults, which would otherwise fall in one frame of the
// main thread. What one context changed of a texture, the other relies on
// only after a fence it waited for (or a finish), and binds the texture again.
class GlStorageMaker {
public:
    // Main thread, with the device's context current on its window; it stays
    // current. Null, with the reason in why, when the driver gives no second
    // context the thread can use: storage is then made where it is first
    // needed.
    static std::unique_ptr<GlStorageMaker> Create(SDL_Window* window, SDL_GLContext context, std::string& why);
    // Makes what was asked, then lets its context go.
    ~GlStorageMaker();

    // Asks for storage of that size, as a texture's first upload makes it,
    // for a texture name of the device's context; false when this maker can
    // make none. The device's context is flushed behind a fence, which the
    // thread waits for before it binds the name. Main thread.
    bool Make(GLuint name, uint32_t width, uint32_t height);
    // Returns once what was asked for that name is done (at once when nothing
    // was): true when the storage is made, and the device's context sees it
    // from its next bind of the name; false when it was not. Main thread.
    bool Await(GLuint name);
    // Whether Await would return at once. Main thread.
    bool IsDone(GLuint name);

private:
    struct Job {
        GLuint name;
        uint32_t width;
        uint32_t height;
        // Past what the device's context did to the name.
        GLsync handedOver;
    };

    GlStorageMaker(SDL_Window* window, SDL_GLContext context);
    void Run();

    SDL_Window* _window;
    SDL_GLContext _context;
    std::mutex _mutex;
    std::condition_variable _asked;
    std::condition_variable _made;
    std::deque<Job> _jobs;
    // Asked for and not yet made, the one being made included.
    std::set<GLuint> _pending;
    bool _stopping = false;
    // The thread has tried to make its context current.
    bool _started = false;
    // The context could not be made current on the thread: nothing is made.
    bool _failed = false;
    std::string _failure;
    std::thread _thread;
};

} // namespace Platform::Gfx
