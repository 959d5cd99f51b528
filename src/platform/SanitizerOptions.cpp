// Defaults of the address sanitizer, for the sanitized builds only; an
// ASAN_OPTIONS of the environment still overrides them.

#if defined(__SANITIZE_ADDRESS__)

#include <dlfcn.h>
#include <link.h>

#include <cstring>

// The leak check at exit scans the thread-local blocks of libraries loaded at
// run time (the software GL driver's) from the sanitizer's own record of them.
// That record takes a block that starts 16 bytes into a page for one with an
// old C library's header and reads a start and a size from before it: now and
// then the check then scans from a wild address and ends the process with
// "LeakSanitizer has encountered a fatal error". Without the record those
// blocks go unscanned; nothing of ours is held only there.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

// The start of any part of SDL reaches for the session bus through the
// system's libdbus. Where no bus can be reached and an X display is named,
// libdbus tries to launch one, and when it cannot (no dbus-launch installed)
// it keeps about 1 KB to the end of the process: the leak check at exit then
// fails the process. The window system keeps that launch from being tried
// (BusAutolaunchBlock); a test binary that starts SDL's audio first still
// tries it. Only leaks allocated inside that library are left out; ours, made
// anywhere else, are still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

// A library unloaded before the leak check at exit takes out of the check's
// sight what only its globals still point to, and the check then reports it
// from no module, which no suppression can name. The software GL driver keeps
// such a block on some processors (its record of the caches it found on
// AMD's) and is unloaded when the last window system goes. In these builds
// the GL drivers stay loaded to the end of the process.
extern "C" int dlclose(void* handle) {
    static auto* const unload = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_NEXT, "dlclose"));
    link_map* library = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &library) == 0 && library != nullptr && library->l_name != nullptr &&
        std::strstr(library->l_name, "/dri/") != nullptr) {
        return 0;
    }
    return unload(handle);
}

#endif
