#include "toolkit/WayPointSystem.h"

#include "Log.h"
#include "toolkit/WayLink.h"
#include "toolkit/WayPoint.h"

namespace ec {

namespace {

// The graph of the registered points by index, neighbours in GetNeighborPoints order.
struct IndexedGraph {
    std::vector<std::vector<int>> neighbors;
    std::vector<std::vector<float>> legLength; // straight-line length to each neighbour
};

// The shortest route search from one point to another, over partial routes kept in a FIFO queue: a route
// is extended to each neighbour of its last point and kept when it reaches that neighbour strictly shorter
// than any route before; routes end at the target. Among equally short routes the first found stays.
// Routes are stored as parent links into `entries`, so extending one costs no copy.
class RouteSearch {
public:
    explicit RouteSearch(const IndexedGraph& g)
        : graph(g), best(g.neighbors.size()), stamp(g.neighbors.size()) {}

    // The second point of the shortest route, or -1 when there is none.
    int NextHop(int from, int to) {
        ++search;
        entries.clear();
        entries.push_back({from, -1, 0});
        int reachedFrom = -1; // the entry whose route was last extended to `to`
        for (size_t head = 0; head < entries.size(); ++head) {
            const Entry route = entries[head];
            const auto& next = graph.neighbors[static_cast<size_t>(route.point)];
            for (size_t k = 0; k < next.size(); ++k) {
                int n = next[k];
                float length = route.length + graph.legLength[static_cast<size_t>(route.point)][k];
                auto ni = static_cast<size_t>(n);
                if (stamp[ni] == search && !(length < best[ni]))
                    continue;
                stamp[ni] = search;
                best[ni] = length;
                if (n == to)
                    reachedFrom = static_cast<int>(head);
                else
                    entries.push_back({n, static_cast<int>(head), length});
            }
        }
        if (reachedFrom < 0)
            return -1;
        // Walk back to the entry right after the start.
        int e = reachedFrom;
        if (entries[static_cast<size_t>(e)].parent < 0)
            return to;
        while (entries[static_cast<size_t>(entries[static_cast<size_t>(e)].parent)].parent >= 0)
            e = entries[static_cast<size_t>(e)].parent;
        return entries[static_cast<size_t>(e)].point;
    }

private:
    struct Entry {
        int point;
        int parent;
        float length;
    };
    const IndexedGraph& graph;
    std::vector<Entry> entries;
    std::vector<float> best;
    std::vector<uint32_t> stamp; // best[i] is known in this search when stamp[i] == search
    uint32_t search = 0;
};

std::string NameOf(const WayPoint* p) {
    return p ? p->gameObject().name : std::string();
}

// A bare object under parent (the scene's top level when null) at the parent's origin, in the system's scene.
GameObject* NewObject(const WayPointSystem& system, const char* name, Transform* parent) {
    Scene* scene = system.gameObject().GetScene();
    if (!scene) {
        Log::Errorf("WayPointSystem: {} needs the system in a scene", name);
        return nullptr;
    }
    GameObject& go = scene->CreateObject(name, parent ? &parent->gameObject() : nullptr);
    go.transform().SetLocalPositionAndRotation(Vector3(0), Quat::Identity());
    return &go;
}

template <class T>
void DestroyAll(std::vector<Ref<T>>& list) {
    for (const Ref<T>& item : list)
        if (T* live = item.Get()) {
            GameObject& go = live->gameObject();
            // Outside a running scene (tooling on a template) there is no end of frame to wait for.
            if (go.IsTemplate())
                DestroyImmediate(&go);
            else
                Destroy(go);
        }
    list = {};
}

} // namespace

size_t WayPointSystem::PairHash::operator()(const PairKey& k) const {
    auto word = [](ObjectId id) {
        return (static_cast<uint64_t>(id.slot) << 32) | id.generation;
    };
    uint64_t h = word(k.from) * 0x9E3779B97F4A7C15ull ^ (word(k.to) + 0x632BE59BD9B4E019ull);
    return static_cast<size_t>(h ^ (h >> 29));
}

WayPoint* WayPointSystem::AddPoint(Transform* parent) {
    if (GameObject* prefab = wayPointPrefab.Get()) {
        GameObject& copy = Instantiate(*prefab, parent);
        WayPoint* point = copy.GetComponent<WayPoint>();
        if (!point)
            Log::Errorf("AddPoint: the wayPointPrefab {} has no WayPoint", prefab->name);
        return point;
    }
    GameObject& go =
        gameObject().GetScene()->CreateObject("WayPoint", parent ? &parent->gameObject() : nullptr);
    go.transform().SetLocalPositionAndRotation(Vector3(0), Quat::Identity());
    return &go.AddComponent<WayPoint>();
}

WayLink* WayPointSystem::AddLink(WayPoint* p1, WayPoint* p2) {
    if (!p1 || !p2 || p1->TryGetLinkToPoint(p2))
        return nullptr;
    WayLink* link = nullptr;
    if (GameObject* prefab = wayLinkPrefab.Get()) {
        link = Instantiate(*prefab, wayLinksTr.Get()).GetComponent<WayLink>();
        if (!link) {
            Log::Errorf("AddLink: the wayLinkPrefab {} has no WayLink", prefab->name);
            return nullptr;
        }
    } else if (GameObject* go = NewObject(*this, "WayLink", wayLinksTr.Get())) {
        link = &go->AddComponent<WayLink>();
    } else {
        return nullptr;
    }
    link->SetWayPoints(p1, p2);
    return link;
}

void WayPointSystem::AddPointAt(std::string parentPath) {
    GameObject* parent = parentPath.empty() ? nullptr : GameObject::Find(parentPath);
    if (!parentPath.empty() && !parent) {
        Log::Errorf("AddPoint: no object at '{}'", parentPath);
        return;
    }
    AddPoint(parent ? &parent->transform() : nullptr);
}

void WayPointSystem::AddLinkBetween(std::string points) {
    auto comma = points.find(',');
    auto trim = [](std::string s) {
        s.erase(0, s.find_first_not_of(' '));
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    };
    WayPoint* ends[2] = {nullptr, nullptr};
    if (comma != std::string::npos)
        for (int i = 0; i < 2; ++i) {
            std::string path = trim(i == 0 ? points.substr(0, comma) : points.substr(comma + 1));
            if (GameObject* go = GameObject::Find(path))
                ends[i] = go->GetComponent<WayPoint>();
        }
    if (!ends[0] || !ends[1]) {
        Log::Errorf("AddLink: '{}' does not name two WayPoints as \"first, second\"", points);
        return;
    }
    AddLink(ends[0], ends[1]);
}

WayPoint* WayPointSystem::GetNearestPoint(Vector3 pos) const {
    WayPoint* nearest = nullptr;
    float best = 1e36f;
    for (const Ref<WayPoint>& p : wayPoints)
        if (WayPoint* live = p.Get()) {
            float d = Vec3::Distance(live->transform().Position(), pos);
            if (d < best) {
                best = d;
                nearest = live;
            }
        }
    return nearest;
}

WayPoint* WayPointSystem::GetNextMovePoint(const WayPoint* current, const WayPoint* next,
                                           bool isBuiltOnly) const {
    if (!current || !next)
        return nullptr;
    const RouteTable& table = Table(isBuiltOnly);
    auto it = table.find({current->Id(), next->Id()});
    return it == table.end() ? nullptr : it->second.Get();
}

std::vector<WayPoint*> WayPointSystem::GetMovePath(const WayPoint* current, const WayPoint* next,
                                                   bool isBuiltOnly) const {
    WayPoint* step = GetNextMovePoint(current, next, isBuiltOnly);
    if (!step)
        return {};
    std::vector<WayPoint*> path{const_cast<WayPoint*>(current)};
    // A table made before the graph changed could lead round in circles: a route never has more steps
    // than the table has pairs from one point.
    for (size_t steps = 0; step; ++steps) {
        if (steps > wayPoints.size())
            return {};
        path.push_back(step);
        if (step == next)
            return path;
        step = GetNextMovePoint(step, next, isBuiltOnly);
    }
    return {};
}

bool WayPointSystem::IsLinkAdded(const WayPoint* p1, const WayPoint* p2, bool isBuiltOnly) const {
    if (!p1)
        return false;
    WayLink* link = p1->TryGetLinkToPoint(p2);
    return link && (!isBuiltOnly || link->isBuilt);
}

void WayPointSystem::BuildPath() {
    pathMap = {};
    for (const Ref<WayLink>& link : wayLinks)
        if (link)
            link->CalcDistance();

    std::vector<WayPoint*> points;
    std::unordered_map<Object*, int> index;
    for (const Ref<WayPoint>& p : wayPoints)
        if (WayPoint* live = p.Get(); live && !index.contains(live)) {
            index[live] = static_cast<int>(points.size());
            points.push_back(live);
        }
    IndexedGraph graph;
    for (WayPoint* p : points) {
        auto& next = graph.neighbors.emplace_back();
        auto& length = graph.legLength.emplace_back();
        for (WayPoint* n : p->GetNeighborPoints())
            if (auto it = index.find(n); it != index.end()) {
                next.push_back(it->second);
                length.push_back(Vec3::Distance(p->transform().Position(), n->transform().Position()));
            }
    }

    RouteSearch search(graph);
    for (size_t f = 0; f < points.size(); ++f)
        for (size_t t = 0; t < points.size(); ++t) {
            WayPoint* from = points[f];
            WayPoint* to = points[t];
            WayPoint* next = nullptr;
            if (from == to || from->TryGetLinkToPoint(to))
                next = to;
            else if (int hop = search.NextHop(static_cast<int>(f), static_cast<int>(t)); hop >= 0)
                next = points[static_cast<size_t>(hop)];
            if (!next)
                continue;
            pathMap[{from->Id(), to->Id()}] = next;
            Log::Info("Contains " + NameOf(from) + " => " + NameOf(to));
        }
    Log::Infof("Created paths: {}", pathMap.size());
}

void WayPointSystem::DestroyPoints() {
    DestroyAll(wayPoints);
}

void WayPointSystem::DestroyLinks() {
    DestroyAll(wayLinks);
}

void WayPointSystem::TestFromTo() {
    if (!testPathFrom || !testPathTo)
        return;
    auto it = pathMap.find({testPathFrom->Id(), testPathTo->Id()});
    if (it != pathMap.end())
        testNextPoint = it->second;
}

} // namespace ec
