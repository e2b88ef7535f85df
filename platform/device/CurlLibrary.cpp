/*
 * Loads libcurl with dlopen and fills a table of function pointers, one dlsym lookup after
 * another. The work sits in the constructor of a function-local static, so the first call of Open
 * does it and later calls read the same finished result. The table is handed out only when every
 * lookup succeeded; otherwise the caller gets null and the stored error text.
 */
#include "CurlLibrary.h"

#include <dlfcn.h>
#include <mutex>

namespace ec {

namespace {
// The library's name for programs built against it: its ABI has kept version 4 since 2006.
constexpr const char* kLibraryName = "libcurl.so.4";

template <class Fn>
bool Bind(void* handle, const char* name, Fn& out, std::string& error) {
    out = reinterpret_cast<Fn>(dlsym(handle, name));
    if (!out)
        error = std::string(kLibraryName) + " has no function " + name;
    return out != nullptr;
}

struct Opened {
    CurlLibrary library;
    std::string error;
    bool ok = false;

    Opened() {
        // RTLD_NOW resolves the library's symbols here, so an unresolved one fails the open and
        // not some later call.
        void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            error = std::string(kLibraryName) + " cannot be opened: " + (why ? why : "unknown error");
            return;
        }
        // Kept open for the life of the process: its threads and handles may outlive any owner.
        CurlLibrary& l = library;
        // The chain stops at the first missing function, so `error` names that one and the
        // pointers after it stay null.
        ok = Bind(handle, "curl_global_init", l.global_init, error) &&
             Bind(handle, "curl_global_cleanup", l.global_cleanup, error) &&
             Bind(handle, "curl_easy_init", l.easy_init, error) &&
             Bind(handle, "curl_easy_setopt", l.easy_setopt, error) &&
             Bind(handle, "curl_easy_getinfo", l.easy_getinfo, error) &&
             Bind(handle, "curl_easy_cleanup", l.easy_cleanup, error) &&
             Bind(handle, "curl_easy_strerror", l.easy_strerror, error) &&
             Bind(handle, "curl_multi_init", l.multi_init, error) &&
             Bind(handle, "curl_multi_cleanup", l.multi_cleanup, error) &&
             Bind(handle, "curl_multi_add_handle", l.multi_add_handle, error) &&
             Bind(handle, "curl_multi_remove_handle", l.multi_remove_handle, error) &&
             Bind(handle, "curl_multi_perform", l.multi_perform, error) &&
             Bind(handle, "curl_multi_info_read", l.multi_info_read, error) &&
             Bind(handle, "curl_multi_poll", l.multi_poll, error) &&
             Bind(handle, "curl_multi_wakeup", l.multi_wakeup, error);
    }
};
} // namespace

const CurlLibrary* CurlLibrary::Open(std::string& error) {
    // A failure is kept as well: no later call tries the library again.
    static const Opened opened;
    error = opened.error;
    return opened.ok ? &opened.library : nullptr;
}

} // namespace ec
