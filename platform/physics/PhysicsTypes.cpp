#include "PhysicsTypes.h"

#include "BoxCollider.h"
#include "CapsuleCollider.h"
#include "CharacterJoint.h"
#include "FixedJoint.h"
#include "HingeJoint.h"
#include "MeshCollider.h"
#include "Rigidbody.h"
#include "SphereCollider.h"
#include "TriangleMesh.h"

namespace ec {

void RegisterPhysicsTypes() {
    TypeRegistry::Register<Rigidbody>();
    TypeRegistry::Register<BoxCollider>();
    TypeRegistry::Register<SphereCollider>();
    TypeRegistry::Register<CapsuleCollider>();
    TypeRegistry::Register<MeshCollider>();
    TypeRegistry::Register<CharacterJoint>();
    TypeRegistry::Register<HingeJoint>();
    TypeRegistry::Register<FixedJoint>();
    AssetLoaders::Register<TriangleMesh>(&TriangleMesh::Load);
}

} // namespace ec
