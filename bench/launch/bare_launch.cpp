// Links SDL2, Bullet, SQLite and libcurl and starts each the way a game does before its first frame, then
// quits: what any launch of such a program costs before it does anything of its own.
#include <SDL.h>
#include <btBulletDynamicsCommon.h>
#include <cstdio>
#include <curl/curl.h>
#include <memory>
#include <sqlite3.h>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_launch: SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    auto config = std::make_unique<btDefaultCollisionConfiguration>();
    auto dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    auto solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    auto world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                           config.get());
    world->stepSimulation(1.0f / 60.0f);

    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
        sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value)", nullptr, nullptr, nullptr) !=
            SQLITE_OK) {
        std::fprintf(stderr, "bare_launch: sqlite: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    sqlite3_close(db);

    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* curl = curl_easy_init();
    curl_easy_cleanup(curl);
    curl_global_cleanup();

    world.reset();
    SDL_Quit();
    return 0;
}
