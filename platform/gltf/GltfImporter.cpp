/*
 * Reads a glTF or GLB file from the asset store and rebuilds it as a tree of GameObjects with
 * meshes, materials and clips. ImportGltf checks the JSON depth, lets tinygltf parse with file
 * access routed through the store, refuses unread images and hands the model to a Builder. The
 * Builder makes the whole node tree first, since skins and animations refer to nodes by index,
 * then adds meshes, then clips. Converted assets gather in `assets` along the way. A parse or
 * conversion fault leaves as SceneLoadError, and no partial tree survives it.
 */
#include "GltfImporter.h"

#include "AnimationClip.h"
#include "GltfAccess.h"
#include "JsonText.h"
#include "Material.h"
#include "Mesh.h"
#include "MeshFilter.h"
#include "MeshRenderer.h"
#include "Shader.h"
#include "SkinnedMeshRenderer.h"
#include "Texture2D.h"

#include <fmt/format.h>
#define GLM_ENABLE_EXPERIMENTAL
#include <algorithm>
#include <cmath>
#include <glm/gtx/matrix_decompose.hpp>
#include <limits>
#include <map>
#include <tiny_gltf.h>

namespace ec {

using gltf::GltfError;

namespace {

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// "models/hero.v2.glb" gives "hero.v2". Without a slash rfind returns npos, and npos + 1 is 0, so
// the whole path is taken as the name.
std::string StemOf(const std::string& path) {
    std::string name = path.substr(path.rfind('/') + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// tinygltf reads buffers and images through these, so they come from the asset store like every data file.
struct StoreFiles {
    AssetStore* store;
    std::string folder; // of the glTF file, inside the data folder
};

bool AlwaysExists(const std::string&, void*) {
    return true; // the read below reports a missing file with its name
}

std::string KeepPath(const std::string& path, void*) {
    return path;
}

bool ReadThroughStore(std::vector<unsigned char>* out, std::string* err, const std::string& path,
                      void* user) {
    auto* files = static_cast<StoreFiles*>(user);
    // tinygltf joins the folder it was given with the uri; take the uri back out to check it.
    std::string uri = path;
    // With the folder "models", the path "models/hero.bin" becomes "hero.bin"; the folder is put
    // back for the read. rfind with start 0 tests just the beginning of the string.
    if (!files->folder.empty() && uri.rfind(files->folder + "/", 0) == 0)
        uri = uri.substr(files->folder.size() + 1);
    // The tests look for ".." as a whole path step, at the front, in the middle, at the end or
    // alone, so a name such as "a..b.bin" still passes. Absolute paths and backslashes are refused
    // as well.
    if (uri.empty() || uri.front() == '/' || uri.find('\\') != std::string::npos || uri == ".." ||
        uri.rfind("../", 0) == 0 || uri.find("/../") != std::string::npos ||
        (uri.size() >= 3 && uri.compare(uri.size() - 3, 3, "/..") == 0)) {
        *err += "the file '" + uri + "' lies outside the data folder\n";
        return false;
    }
    try {
        *out = files->store->ReadBytes(files->folder.empty() ? uri : files->folder + "/" + uri);
        return true;
    } catch (const std::exception& e) {
        *err += std::string(e.what()) + "\n";
        return false;
    }
}

bool RefuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    *err += "writing is not supported\n";
    return false;
}

// tinygltf's messages, one per line, as one line of the log.
std::string OneLine(std::string text) {
    // Trailing line ends go first so that the result does not end in a semicolon: two lines "a"
    // and "b" become "a;b".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    for (auto& c : text)
        if (c == '\n')
            c = ';';
    return text;
}

// Converts one parsed model. It keeps a reference to the model, which must therefore outlive it,
// and Build moves the results out, so a Builder serves for one call.
class Builder {
public:
    Builder(const tinygltf::Model& m, std::string f) : model(m), file(std::move(f)) {}

    // The nodes get one extra parent, named after the file, since a scene can have several roots.
    // Until the end the tree is held by `root`, so a throw from a later step frees what was built.
    ImportedFile Build() {
        ImportedFile out;
        auto root = std::make_unique<GameObject>(StemOf(file));
        rootObject = root.get();
        nodeObjects.assign(model.nodes.size(), nullptr);
        for (int n : SceneRoots())
            BuildNode(n, *root, 0);
        for (size_t i = 0; i < model.nodes.size(); ++i)
            if (nodeObjects[i])
                AddMesh(static_cast<int>(i));
        for (size_t i = 0; i < model.animations.size(); ++i)
            BuildClip(static_cast<int>(i));
        out.root = std::move(root);
        out.assets = std::move(assets);
        return out;
    }

private:
    const tinygltf::Model& model;
    std::string file;
    GameObject* rootObject = nullptr;
    // By node index; null for a node that the scene does not reach. The pointers do not own: the
    // objects belong to the tree under rootObject.
    std::vector<GameObject*> nodeObjects;
    std::vector<std::shared_ptr<Material>> materials;
    std::map<int, std::shared_ptr<Texture2D>> textures;
    std::vector<std::pair<std::string, std::shared_ptr<Asset>>> assets;

    void CheckIndex(int index, size_t count, const std::string& what) const {
        if (index < 0 || index >= static_cast<int>(count))
            throw GltfError(fmt::format("{} index {} out of range ({} present)", what, index, count));
    }

    std::vector<int> SceneRoots() const {
        if (!model.scenes.empty()) {
            int s = model.defaultScene >= 0 ? model.defaultScene : 0;
            CheckIndex(s, model.scenes.size(), "scene");
            return model.scenes[s].nodes;
        }
        // No scene: every node no other node names as a child.
        std::vector<bool> isChild(model.nodes.size(), false);
        // With node 0 naming 1 and 2 as children, only 0 is a root. A child index out of range is
        // passed over here; BuildNode throws on it once it reaches the parent. If the nodes form
        // nothing but a cycle, no root is found and the tree stays empty.
        for (const auto& n : model.nodes)
            for (int c : n.children)
                if (c >= 0 && c < static_cast<int>(isChild.size()))
                    isChild[c] = true;
        std::vector<int> roots;
        for (size_t i = 0; i < isChild.size(); ++i)
            if (!isChild[i])
                roots.push_back(static_cast<int>(i));
        return roots;
    }

    void BuildNode(int index, GameObject& parent, int depth) {
        CheckIndex(index, model.nodes.size(), "node");
        // Catches a node with two parents and also a cycle, because a node is entered in
        // nodeObjects before its children are visited.
        if (nodeObjects[index])
            throw GltfError(fmt::format("node {} appears twice in the node tree", index));
        if (depth > 256)
            throw GltfError("the node tree is deeper than 256 levels");
        const tinygltf::Node& node = model.nodes[index];
        auto go = std::make_unique<GameObject>(node.name.empty() ? fmt::format("Node{}", index) : node.name);
        Transform& t = go->transform();
        if (node.matrix.size() == 16) {
            Matrix4x4 m;
            // glTF lists a matrix column by column, and the first index here is the column: value
            // 12 lands in m[3][0], the x translation.
            for (int i = 0; i < 16; ++i)
                m[i / 4][i % 4] = static_cast<float>(node.matrix[i]);
            Vector3 scale, translation, skew;
            Vector4 perspective;
            Quaternion rotation;
            // The axes are changed on the whole matrix before it is split, so the parts need no
            // sign change of their own. The split fails for a matrix without an inverse, such as
            // one with a zero scale. Skew and perspective are not carried over to the Transform.
            if (!glm::decompose(gltf::ToEngine(m), scale, rotation, translation, skew, perspective))
                throw GltfError(fmt::format("node {}: its matrix cannot be decomposed", index));
            t.SetLocalPosition(translation);
            t.SetLocalRotation(glm::normalize(rotation));
            t.SetLocalScale(scale);
        } else {
            if (node.translation.size() == 3)
                t.SetLocalPosition(
                    gltf::ToEngine(Vector3(node.translation[0], node.translation[1], node.translation[2])));
            if (node.rotation.size() == 4)
                t.SetLocalRotation(glm::normalize(gltf::ToEngineRotation(
                    static_cast<float>(node.rotation[0]), static_cast<float>(node.rotation[1]),
                    static_cast<float>(node.rotation[2]), static_cast<float>(node.rotation[3]))));
            // Mirroring x leaves a scale as it is, because the sign would apply twice.
            if (node.scale.size() == 3)
                t.SetLocalScale(Vector3(node.scale[0], node.scale[1], node.scale[2]));
        }
        GameObject& placed = parent.AdoptChild(std::move(go));
        nodeObjects[index] = &placed;
        for (int c : node.children)
            BuildNode(c, placed, depth + 1);
    }

    // Joins the names from below the file's root down to `go`, as in "Hips/Spine"; BuildClip uses
    // it to address a curve's target. The root itself would give an empty path.
    std::string PathBelowRoot(const GameObject& go) const {
        std::string path;
        for (const GameObject* g = &go; g && g != rootObject; g = g->Parent())
            path = path.empty() ? g->name : g->name + "/" + path;
        return path;
    }

    // Textures are cached by texture index, not by image, so two glTF textures on one image become
    // two objects. An entry is made only after the conversion succeeds. A texture is not put in
    // `assets`; it is handed on through the material that uses it.
    std::shared_ptr<Texture2D> TextureOf(int textureIndex) {
        if (auto it = textures.find(textureIndex); it != textures.end())
            return it->second;
        CheckIndex(textureIndex, model.textures.size(), "texture");
        int source = model.textures[textureIndex].source;
        CheckIndex(source, model.images.size(), "image");
        const tinygltf::Image& img = model.images[source];
        if (img.width <= 0 || img.height <= 0 || img.bits != 8 || img.component < 1 || img.component > 4 ||
            img.image.size() < static_cast<size_t>(img.width) * img.height * img.component)
            throw GltfError(fmt::format("image {} could not be read as 8-bit pixels", source));
        auto tex = std::make_shared<Texture2D>(img.width, img.height);
        tex->name = img.name.empty() ? img.uri : img.name;
        tex->wrapMode = TextureWrapMode::Repeat;
        std::vector<Color32> pixels(static_cast<size_t>(img.width) * img.height);
        // glTF's first row is the top of the image; the texture's first row is its bottom.
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                // For a height of 4, y = 0 reads image row 3 and y = 3 reads row 0.
                const unsigned char* p =
                    &img.image[(static_cast<size_t>(img.height - 1 - y) * img.width + x) * img.component];
                // One or two components mean grey, or grey and alpha: the grey value fills red,
                // green and blue, and p[1] is then alpha, not green.
                uint8_t r = p[0], g = img.component > 2 ? p[1] : p[0], b = img.component > 2 ? p[2] : p[0];
                uint8_t a = img.component == 4 ? p[3] : img.component == 2 ? p[1] : 255;
                pixels[static_cast<size_t>(y) * img.width + x] = Color32(r, g, b, a);
            }
        tex->SetPixels32(pixels);
        tex->Apply();
        textures[textureIndex] = tex;
        return tex;
    }

    // Built on first use and shared after that, so a material enters `assets` once, and one that
    // no primitive in the scene uses does not enter it.
    std::shared_ptr<Material> MaterialOf(int index) {
        if (index < 0)
            return nullptr; // the renderer's default material
        CheckIndex(index, model.materials.size(), "material");
        if (materials.empty())
            materials.resize(model.materials.size());
        if (materials[index])
            return materials[index];
        const tinygltf::Material& src = model.materials[index];
        auto m = std::make_shared<Material>(Shader::Find("Edgecart/Lit"));
        m->name = src.name.empty() ? fmt::format("Material{}", index) : src.name;
        const auto& pbr = src.pbrMetallicRoughness;
        if (pbr.baseColorFactor.size() == 4)
            m->SetColor("_Color", Color(static_cast<float>(pbr.baseColorFactor[0]),
                                        static_cast<float>(pbr.baseColorFactor[1]),
                                        static_cast<float>(pbr.baseColorFactor[2]),
                                        static_cast<float>(pbr.baseColorFactor[3])));
        if (pbr.baseColorTexture.index >= 0)
            m->SetTexture("_MainTex", TextureOf(pbr.baseColorTexture.index));
        materials[index] = m;
        assets.emplace_back(m->name, m);
        return m;
    }

    // Makes one engine mesh from one primitive. There is no cache: nodes that share a glTF mesh
    // get separate objects, and each can hold the bindposes of its own node's skin. `skinJoints`
    // is the joint count of that skin, or 0 for an unskinned mesh.
    std::shared_ptr<Mesh> MeshOf(const tinygltf::Primitive& prim, const std::string& name, int skinJoints) {
        // A mode of -1 counts as none given, and glTF's default is a triangle list.
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1)
            throw GltfError(
                fmt::format("mesh '{}': only triangle lists are supported (mode {})", name, prim.mode));
        auto attr = [&](const char* key) {
            auto it = prim.attributes.find(key);
            return it == prim.attributes.end() ? -1 : it->second;
        };
        int position = attr("POSITION");
        if (position < 0)
            throw GltfError(fmt::format("mesh '{}' has no POSITION", name));
        auto mesh = std::make_shared<Mesh>();
        mesh->name = name;
        std::vector<float> p = gltf::ReadFloats(model, position, 3, "mesh '" + name + "' POSITION");
        size_t count = p.size() / 3;
        std::vector<Vector3> vertices(count);
        for (size_t i = 0; i < count; ++i)
            vertices[i] = gltf::ToEngine(Vector3(p[3 * i], p[3 * i + 1], p[3 * i + 2]));
        mesh->SetVertices(std::move(vertices));
        auto sameCount = [&](size_t n, const char* what) {
            if (n != count)
                throw GltfError(
                    fmt::format("mesh '{}': {} has {} elements for {} vertices", name, what, n, count));
        };
        if (int n = attr("TEXCOORD_0"); n >= 0) {
            std::vector<float> uv = gltf::ReadFloats(model, n, 2, "mesh '" + name + "' TEXCOORD_0");
            sameCount(uv.size() / 2, "TEXCOORD_0");
            std::vector<Vector2> uvs(count);
            // The flip matches the row order TextureOf gives the pixels; if one changes, the other
            // must follow. A v of 0.25 becomes 0.75.
            for (size_t i = 0; i < count; ++i)
                uvs[i] = Vector2(uv[2 * i], 1.0f - uv[2 * i + 1]); // glTF's v runs down the image
            mesh->SetUVs(std::move(uvs));
        }
        if (int n = attr("COLOR_0"); n >= 0) {
            int comps = gltf::ComponentsOf(model, n, "mesh '" + name + "' COLOR_0");
            if (comps != 3 && comps != 4)
                throw GltfError(fmt::format("mesh '{}': COLOR_0 needs 3 or 4 components", name));
            std::vector<float> c = gltf::ReadFloats(model, n, comps, "mesh '" + name + "' COLOR_0");
            sameCount(c.size() / comps, "COLOR_0");
            std::vector<Color> colors(count);
            for (size_t i = 0; i < count; ++i)
                colors[i] = Color(c[comps * i], c[comps * i + 1], c[comps * i + 2],
                                  comps == 4 ? c[comps * i + 3] : 1);
            mesh->SetColors(std::move(colors));
        }
        std::vector<uint32_t> indices;
        if (prim.indices >= 0)
            indices = gltf::ReadInts(model, prim.indices, 1, "mesh '" + name + "' indices");
        else
            for (uint32_t i = 0; i < count; ++i)
                indices.push_back(i);
        // Must come before the loop, which touches three indices at each step.
        if (indices.size() % 3 != 0)
            throw GltfError(
                fmt::format("mesh '{}': {} indices do not make whole triangles", name, indices.size()));
        for (size_t i = 0; i < indices.size(); i += 3) {
            std::swap(indices[i + 1], indices[i + 2]); // mirrored axes turn the winding over
            for (int k = 0; k < 3; ++k)
                if (indices[i + k] >= count)
                    throw GltfError(fmt::format("mesh '{}': index {} names a vertex past the {} there are",
                                                name, indices[i + k], count));
        }
        // Set before the normals: RecalculateNormals needs the triangles in place when the file
        // has no NORMAL.
        mesh->SetTriangles(std::move(indices));
        if (int n = attr("NORMAL"); n >= 0) {
            std::vector<float> nr = gltf::ReadFloats(model, n, 3, "mesh '" + name + "' NORMAL");
            sameCount(nr.size() / 3, "NORMAL");
            std::vector<Vector3> normals(count);
            for (size_t i = 0; i < count; ++i)
                normals[i] = gltf::ToEngine(Vector3(nr[3 * i], nr[3 * i + 1], nr[3 * i + 2]));
            mesh->SetNormals(std::move(normals));
        } else {
            mesh->RecalculateNormals();
        }
        if (skinJoints > 0) {
            int j = attr("JOINTS_0"), w = attr("WEIGHTS_0");
            if (j < 0 || w < 0)
                throw GltfError(fmt::format("mesh '{}' is skinned but has no JOINTS_0 and WEIGHTS_0", name));
            std::vector<uint32_t> joints = gltf::ReadInts(model, j, 4, "mesh '" + name + "' JOINTS_0");
            std::vector<float> weights = gltf::ReadFloats(model, w, 4, "mesh '" + name + "' WEIGHTS_0");
            sameCount(joints.size() / 4, "JOINTS_0");
            sameCount(weights.size() / 4, "WEIGHTS_0");
            std::vector<BoneWeight> bw(count);
            for (size_t i = 0; i < count; ++i)
                for (int k = 0; k < 4; ++k) {
                    uint32_t joint = joints[4 * i + k];
                    float weight = weights[4 * i + k];
                    // A joint number counts only when its weight is above 0; an unused slot may
                    // hold any number. boneIndex is a position in the skin's joint list, the same
                    // order in which Bind fills `bones`.
                    if (weight > 0 && joint >= static_cast<uint32_t>(skinJoints))
                        throw GltfError(fmt::format("mesh '{}': vertex {} names joint {} of a skin of {}",
                                                    name, i, joint, skinJoints));
                    bw[i].boneIndex[k] = static_cast<int>(joint);
                    bw[i].weight[k] = weight;
                }
            mesh->SetBoneWeights(std::move(bw));
        }
        assets.emplace_back(name, mesh);
        return mesh;
    }

    // A glTF mesh can have several primitives, each with its own material, while a renderer here
    // is given one. The first primitive goes on the node's own object and each later one on a new
    // child: "Body", then "Body 1". The children are given no transform of their own, so they sit
    // where the node does.
    void AddMesh(int nodeIndex) {
        const tinygltf::Node& node = model.nodes[nodeIndex];
        if (node.mesh < 0)
            return;
        CheckIndex(node.mesh, model.meshes.size(), "mesh");
        const tinygltf::Mesh& src = model.meshes[node.mesh];
        GameObject& go = *nodeObjects[nodeIndex];
        const tinygltf::Skin* skin = nullptr;
        if (node.skin >= 0) {
            CheckIndex(node.skin, model.skins.size(), "skin");
            skin = &model.skins[node.skin];
            if (skin->joints.empty())
                throw GltfError(fmt::format("skin {} has no joints", node.skin));
        }
        std::string meshName = src.name.empty() ? fmt::format("Mesh{}", node.mesh) : src.name;
        for (size_t k = 0; k < src.primitives.size(); ++k) {
            std::string name = k == 0 ? meshName : fmt::format("{} {}", meshName, k);
            auto mesh = MeshOf(src.primitives[k], name, skin ? static_cast<int>(skin->joints.size()) : 0);
            GameObject* target = &go;
            if (k > 0)
                target = &go.AdoptChild(std::make_unique<GameObject>(fmt::format("{} {}", go.name, k)));
            auto material = MaterialOf(src.primitives[k].material);
            if (skin) {
                auto& smr = target->AddComponent<SkinnedMeshRenderer>();
                Bind(smr, *mesh, *skin, node.skin);
                smr.sharedMesh = mesh;
                smr.sharedMaterial = material;
            } else {
                target->AddComponent<MeshFilter>().sharedMesh = mesh;
                target->AddComponent<MeshRenderer>().sharedMaterial = material;
            }
        }
    }

    // Ties a mesh to the bones of a skin. Bindpose `b`, bone `b` and a boneIndex of `b` all mean
    // the same joint, so the order of skin.joints must be kept throughout.
    void Bind(SkinnedMeshRenderer& smr, Mesh& mesh, const tinygltf::Skin& skin, int skinIndex) {
        // Identity is glTF's default when a skin gives no inverse bind matrices.
        std::vector<Matrix4x4> bindposes(skin.joints.size(), Matrix4x4(1.0f));
        if (skin.inverseBindMatrices >= 0) {
            std::vector<float> m = gltf::ReadFloats(model, skin.inverseBindMatrices, 16,
                                                    fmt::format("skin {} inverse bind matrices", skinIndex));
            if (m.size() / 16 < skin.joints.size())
                throw GltfError(
                    fmt::format("skin {} has fewer inverse bind matrices than joints", skinIndex));
            for (size_t b = 0; b < bindposes.size(); ++b) {
                Matrix4x4 ibm;
                for (int i = 0; i < 16; ++i)
                    ibm[i / 4][i % 4] = m[16 * b + i];
                // With S the x mirror, (S J S)(S B S) = S (J B) S because S S is the identity, so
                // converting joints and bind matrices separately still gives the mirrored product.
                bindposes[b] = gltf::ToEngine(ibm);
            }
        }
        mesh.SetBindposes(std::move(bindposes));
        for (int j : skin.joints) {
            CheckIndex(j, model.nodes.size(), "joint node");
            if (!nodeObjects[j])
                throw GltfError(fmt::format("skin {}: joint node {} is not in the scene", skinIndex, j));
            smr.bones.emplace_back(&nodeObjects[j]->transform());
        }
        // The skeleton node is optional, and the first joint is used without it. If the chosen
        // node lies outside the scene, rootBone is left unset and the import goes on.
        int root = skin.skeleton >= 0 ? skin.skeleton : skin.joints.front();
        CheckIndex(root, model.nodes.size(), "skeleton node");
        if (nodeObjects[root])
            smr.rootBone = &nodeObjects[root]->transform();
    }

    // A channel that is kept becomes one curve per component, so a rotation gives four and a
    // translation three. Keys are read, checked, changed to engine axes in `converted`, and then
    // split into curves under the target's path. The clip is added even when all its channels were
    // skipped.
    void BuildClip(int index) {
        const tinygltf::Animation& anim = model.animations[index];
        auto clip = std::make_shared<AnimationClip>();
        clip->name = anim.name.empty() ? fmt::format("Animation{}", index) : anim.name;
        clip->wrapMode = WrapMode::Loop; // glTF says nothing about looping; character cycles loop
        std::string what = "animation '" + clip->name + "'";
        for (const auto& ch : anim.channels) {
            if (ch.target_path == "weights")
                continue; // morph targets are not supported; their channels are skipped
            CheckIndex(ch.sampler, anim.samplers.size(), what + " sampler");
            CheckIndex(ch.target_node, model.nodes.size(), what + " target node");
            if (!nodeObjects[ch.target_node])
                continue; // a node outside the scene: nothing to move
            const tinygltf::AnimationSampler& s = anim.samplers[ch.sampler];
            int comps = ch.target_path == "rotation" ? 4 : 3;
            if (ch.target_path != "rotation" && ch.target_path != "translation" && ch.target_path != "scale")
                throw GltfError(fmt::format("{}: unknown channel path '{}'", what, ch.target_path));
            std::vector<float> times = gltf::ReadFloats(model, s.input, 1, what + " input");
            std::vector<float> values = gltf::ReadFloats(model, s.output, comps, what + " output");
            bool cubic = s.interpolation == "CUBICSPLINE";
            bool step = s.interpolation == "STEP";
            // Cubic output holds an in-tangent, a value and an out-tangent for each key. Five
            // cubic rotation keys thus need 5 * 4 * 3 = 60 floats.
            size_t perKey = cubic ? 3 : 1;
            if (times.empty() || values.size() != times.size() * comps * perKey)
                throw GltfError(
                    fmt::format("{}: {} keys but {} values", what, times.size(), values.size() / comps));
            // A strict rise keeps the slope division further down from dividing by zero. The
            // negated test also refuses NaN, for which every such comparison is false.
            for (size_t i = 1; i < times.size(); ++i)
                if (!(times[i] > times[i - 1]))
                    throw GltfError(fmt::format("{}: key times must rise", what));
            // Values in engine axes: (in-tangent, value, out-tangent) per key for cubic keys.
            auto value = [&](size_t key, size_t part, int c) {
                return values[(key * perKey + part) * comps + c];
            };
            // Indexed by part, then by key * comps + component. Tangents go through the same axis
            // change as values, since mirroring only flips signs.
            std::vector<std::vector<float>> converted(perKey, std::vector<float>(times.size() * comps));
            for (size_t k = 0; k < times.size(); ++k)
                for (size_t part = 0; part < perKey; ++part) {
                    float* out = &converted[part][k * comps];
                    if (comps == 4) {
                        Quaternion q = gltf::ToEngineRotation(value(k, part, 0), value(k, part, 1),
                                                              value(k, part, 2), value(k, part, 3));
                        out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
                    } else {
                        for (int c = 0; c < 3; ++c)
                            out[c] = value(k, part, c);
                        if (ch.target_path == "translation")
                            out[0] = -out[0];
                    }
                }
            size_t valuePart = cubic ? 1 : 0;
            if (comps == 4 &&
                !cubic) // neighbouring keys on one side of the sphere, so blending goes the short way
                for (size_t k = 1; k < times.size(); ++k) {
                    // q and -q are the same rotation. A negative dot product with the key before
                    // means the two lie on opposite sides, so the later one is negated. The walk
                    // goes forward so that a key is compared with one already settled.
                    float* a = &converted[0][(k - 1) * 4];
                    float* b = &converted[0][k * 4];
                    if (a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3] < 0)
                        for (int c = 0; c < 4; ++c)
                            b[c] = -b[c];
                }
            const char* base = ch.target_path == "rotation"      ? "localRotation"
                               : ch.target_path == "translation" ? "position"
                                                                 : "scale";
            std::string path = PathBelowRoot(*nodeObjects[ch.target_node]);
            for (int c = 0; c < comps; ++c) {
                std::vector<Keyframe> keys(times.size());
                for (size_t k = 0; k < times.size(); ++k) {
                    keys[k].time = times[k];
                    keys[k].value = converted[valuePart][k * comps + c];
                    if (cubic) {
                        // glTF's cubic tangents are slopes per second, the same unit as the linear
                        // slope below, so they are copied without scaling by the key distance.
                        keys[k].inTangent = converted[0][k * comps + c];
                        keys[k].outTangent = converted[2][k * comps + c];
                    } else if (step) {
                        // STEP holds a value until the next key; infinite tangents stand for that
                        // here.
                        keys[k].inTangent = keys[k].outTangent = std::numeric_limits<float>::infinity();
                    }
                }
                if (!cubic && !step) // linear: Hermite with both tangents on the chord is the straight line
                    for (size_t k = 0; k + 1 < keys.size(); ++k) {
                        // Going from 0 to 2 in half a second gives a slope of 4, shared by both
                        // ends of the segment. A single key has no segment and keeps its default
                        // tangents.
                        float slope = (keys[k + 1].value - keys[k].value) / (keys[k + 1].time - keys[k].time);
                        keys[k].outTangent = slope;
                        keys[k + 1].inTangent = slope;
                    }
                static const char* element[] = {".x", ".y", ".z", ".w"};
                clip->SetCurve(path, "Transform", std::string(base) + element[c],
                               AnimationCurve(std::move(keys)));
            }
        }
        assets.emplace_back(clip->name, clip);
    }
};

} // namespace

namespace {
// The JSON of a .gltf file, or the JSON chunk of a .glb one (after the 12-byte header, a chunk's length and
// type); empty when a .glb is too short for one, which tinygltf then reports.
std::string_view GltfJsonText(const std::vector<uint8_t>& bytes, bool binary) {
    const char* text = reinterpret_cast<const char*>(bytes.data());
    if (!binary)
        return {text, bytes.size()};
    if (bytes.size() < 20)
        return {};
    // The chunk length sits in bytes 12 to 15, lowest byte first, so the loop runs from the top
    // down: the bytes 34 12 00 00 in hex give 0x1234, or 4660.
    size_t length = 0;
    for (int i = 3; i >= 0; --i) // little-endian
        length = length << 8 | bytes[12 + static_cast<size_t>(i)];
    // The text begins after 12 + 8 = 20 bytes. The length is the file's own claim, so it is cut to
    // the bytes present. The result is a view into `bytes` and must not outlive it.
    return {text + 20, std::min<size_t>(length, bytes.size() - 20)};
}
} // namespace

ImportedFile ImportGltf(AssetStore& store, const std::string& relativePath) {
    std::vector<uint8_t> bytes = store.ReadBytes(relativePath);
    StoreFiles files{&store, FolderOf(relativePath)};
    tinygltf::TinyGLTF loader;
    tinygltf::FsCallbacks fs{};
    fs.FileExists = AlwaysExists;
    fs.ExpandFilePath = KeepPath;
    fs.ReadWholeFile = ReadThroughStore;
    fs.WriteWholeFile = RefuseWrite;
    // The loader gets only a pointer to `files`, so that object must live as long as the loader is
    // in use.
    fs.user_data = &files;
    loader.SetFsCallbacks(fs);
    tinygltf::Model model;
    std::string err, warn;
    // Only the ending decides the format, and its case counts. The length test keeps size() - 4
    // from wrapping on a short path.
    bool binary = relativePath.size() >= 4 && relativePath.compare(relativePath.size() - 4, 4, ".glb") == 0;
    try {
        // Done before tinygltf sees the text, so JSON nested too deeply is refused before the
        // parser works on it.
        CheckJsonDepth(GltfJsonText(bytes, binary), relativePath);
    } catch (const JsonTooDeepError& e) {
        throw SceneLoadError(e.what());
    }
    bool ok = false;
    try {
        ok = binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(),
                                                  static_cast<unsigned int>(bytes.size()), files.folder)
                    : loader.LoadASCIIFromString(&model, &err, &warn,
                                                 reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<unsigned int>(bytes.size()), files.folder);
    } catch (const std::exception& e) {
        err = e.what();
    }
    if (!ok)
        throw SceneLoadError(relativePath +
                             ": not a valid glTF file: " + (err.empty() ? "unknown fault" : OneLine(err)));
    // tinygltf only warns about an image it could not read; a file missing a part is refused whole.
    for (size_t i = 0; i < model.images.size(); ++i)
        if (model.images[i].image.empty()) {
            const auto& img = model.images[i];
            throw SceneLoadError(fmt::format("{}: image {} ('{}') could not be read{}{}", relativePath, i,
                                             img.uri.empty() ? img.name : img.uri, warn.empty() ? "" : ": ",
                                             OneLine(warn)));
        }
    try {
        return Builder(model, relativePath).Build();
    } catch (const GltfError& e) {
        throw SceneLoadError(relativePath + ": " + e.what());
    } catch (const std::exception& e) { // a mesh or clip the engine refuses
        throw SceneLoadError(relativePath + ": " + e.what());
    }
}

// One function serves both endings, since ImportGltf tells them apart from the path.
void RegisterGltfImporter() {
    AssetStore::RegisterImporter(".glb", ImportGltf);
    AssetStore::RegisterImporter(".gltf", ImportGltf);
}

} // namespace ec
