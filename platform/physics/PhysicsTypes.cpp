/*
 * Defines the type information of the physics components and registers the concrete ones by name,
 * together with the loader for TriangleMesh. RegisterPhysicsTypes has to run before data that
 * names these types is read.
 */
#include "PhysicsTypes.h"

#include "AssetLoaders.h"
#include "BoxCollider.h"
#include "CapsuleCollider.h"
#include "CharacterJoint.h"
#include "Collider.h"
#include "FixedJoint.h"
#include "HingeJoint.h"
#include "Joint.h"
#include "MeshCollider.h"
#include "Rigidbody.h"
#include "SphereCollider.h"
#include "TriangleMesh.h"
#include "TypeBuilder.h"

namespace ec {

// Collider and Joint appear here but are not registered below, since they serve as bases. A new
// concrete component needs a line in both lists.
EC_DEFINE_TYPE(BoxCollider)
EC_DEFINE_TYPE(CapsuleCollider)
EC_DEFINE_TYPE(CharacterJoint)
EC_DEFINE_TYPE(Collider)
EC_DEFINE_TYPE(FixedJoint)
EC_DEFINE_TYPE(HingeJoint)
EC_DEFINE_TYPE(Joint)
EC_DEFINE_TYPE(MeshCollider)
EC_DEFINE_TYPE(Rigidbody)
EC_DEFINE_TYPE(SphereCollider)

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
