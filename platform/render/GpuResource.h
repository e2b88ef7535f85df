#pragma once
// GpuResource: the graphics backend's copy of a texture or mesh. Data classes (Texture2D, Mesh, ...) stay
// usable without any graphics context; the backend hangs its objects on them through a GpuSlot and
// re-uploads when the data's version moves past the uploaded one. Destroying the data destroys the
// backend object, which hands its handles back to the backend if that still exists.

#include <cstdint>
#include <memory>

namespace ec {

class GpuResource {
public:
    virtual ~GpuResource() = default;
    // False once the backend that made it is gone (with it what it held).
    virtual bool Alive() const { return true; }
};

struct GpuSlot {
    std::unique_ptr<GpuResource> resource;
    uint64_t uploadedVersion = 0;
    uint64_t device = 0; // serial number of the backend that made the resource
};

} // namespace ec
