#include "platform/gfx/sdl/GlStorageMaker.h"

#include "platform/gfx/sdl/GlTexture.h"

namespace Platform::Gfx {

std::unique_ptr<GlStorageMaker> GlStorageMaker::Create(SDL_Window* window, SDL_GLContext context, std::string& why) {
    // A surface is current on one thread at a time: the thread needs a window
    // of its own, never shown.
    SDL_Window* hidden = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!hidden) {
        why = std::string("no hidden window for it: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    SDL_GLContext shared = SDL_GL_CreateContext(hidden);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (!shared) {
        why = std::string("no second context: ") + SDL_GetError();
    }
    // Making a context makes it current here.
    SDL_GL_MakeCurrent(window, context);
    if (!shared) {
        SDL_DestroyWindow(hidden);
        return nullptr;
    }
    std::unique_ptr<GlStorageMaker> maker(new GlStorageMaker(hidden, shared));
    std::unique_lock<std::mutex> lock(maker->_mutex);
    maker->_made.wait(lock, [&] { return maker->_started; });
    if (maker->_failed) {
        why = "the second context cannot be made current on a thread of its own: " + maker->_failure;
        lock.unlock();
        return nullptr;
    }
    return maker;
}

GlStorageMaker::GlStorageMaker(SDL_Window* window, SDL_GLContext context)
    : _window(window), _context(context), _thread([this] { Run(); }) {}

GlStorageMaker::~GlStorageMaker() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _asked.notify_one();
    _thread.join();
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
}

bool GlStorageMaker::Make(GLuint name, uint32_t width, uint32_t height) {
    // The name was made and its parameters set in the device's context: the
    // thread may rely on them only once that work is complete.
    GLsync handedOver = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (!_failed && !_stopping) {
            _jobs.push_back({name, width, height, handedOver});
            _pending.insert(name);
            handedOver = nullptr;
        }
    }
    if (handedOver) {
        glDeleteSync(handedOver);
        return false;
    }
    _asked.notify_one();
    return true;
}

bool GlStorageMaker::Await(GLuint name) {
    std::unique_lock<std::mutex> lock(_mutex);
    _made.wait(lock, [&] { return _pending.count(name) == 0; });
    return !_failed;
}

bool GlStorageMaker::IsDone(GLuint name) {
    std::lock_guard<std::mutex> lock(_mutex);
    return _pending.count(name) == 0;
}

void GlStorageMaker::Run() {
    const bool current = SDL_GL_MakeCurrent(_window, _context) == 0;
    std::unique_lock<std::mutex> lock(_mutex);
    _started = true;
    if (!current) {
        _failed = true;
        _failure = SDL_GetError();
        _made.notify_all();
        lock.unlock();
        SDL_TLSCleanup();
        return;
    }
    _made.notify_all();
    for (;;) {
        _asked.wait(lock, [&] { return _stopping || !_jobs.empty(); });
        if (_jobs.empty()) {
            break;
        }
        const Job job = _jobs.front();
        _jobs.pop_front();
        lock.unlock();
        glWaitSync(job.handedOver, 0, GL_TIMEOUT_IGNORED);
        glDeleteSync(job.handedOver);
        glBindTexture(GL_TEXTURE_2D, job.name);
        GlTexture::UploadRows(true, job.width, 0, static_cast<int32_t>(job.height), nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        // Complete in this context before the other one binds it again.
        glFinish();
        lock.lock();
        _pending.erase(job.name);
        _made.notify_all();
    }
    lock.unlock();
    SDL_GL_MakeCurrent(_window, nullptr);
    // SDL keeps what is current per thread, and frees it only for its own threads.
    SDL_TLSCleanup();
}

} // namespace Platform::Gfx
