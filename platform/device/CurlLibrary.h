#pragma once
// libcurl, opened on first use instead of at process start. Linked directly, libcurl and the two dozen
// libraries it needs (TLS, LDAP, Kerberos, SSH, ...) were loaded and relocated before main ran: about 9 ms of
// every launch, a third of the dynamic loader's work, spent before the game had asked for anything. The web
// worker opens it on its own thread, beside the main thread's loading. The functions are libcurl's own
// (their types come from <curl/curl.h>), called through the pointers the library hands out.

#include <curl/curl.h>
#include <string>

namespace ec {

struct CurlLibrary {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_global_cleanup) global_cleanup = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;

    // Opens the library once per process (later calls return the same result). Null when it cannot be
    // opened or lacks a function; `error` then says why.
    static const CurlLibrary* Open(std::string& error);
};

} // namespace ec
