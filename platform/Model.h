#pragma once
// 3D models read from glTF 2.0 files: a .gltf text file whose buffers are
// embedded base64 "data:" addresses or files beside it, or a binary .glb.
//
// A model keeps what the 3D view draws: meshes of lit triangles (positions,
// normals, one base colour per primitive from its material's
// pbrMetallicRoughness.baseColorFactor), the node hierarchy with each node's
// translation, rotation and scale (or fixed matrix), and named animations
// whose channels move nodes' translation, rotation or scale with LINEAR or
// STEP keys (cubic-spline keys are played through their values, linearly).
// Textures, skins and morph targets are not read; a primitive
// drawn as points or lines is left out; a mesh without normals gets smooth
// normals made from its faces.
//
// Reading checks everything a damaged file could get wrong (JSON kinds,
// indices between the parts, every accessor inside its buffer view and every
// view inside its buffer, vertex indices inside their mesh, a node hierarchy
// without cycles or shared children) and gives nothing for a file that fails.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace rt {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr bool operator==(const Quaternion&) const = default;
    // The rotation by `degrees` about the unit `axis`.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
};

// The rotation along the shorter way from `a` to `b`, a fraction `t` of it.
Quaternion Slerp(Quaternion a, Quaternion b, float t);

// A 4x4 transform, stored column by column as glTF stores it.
struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 Compose(Vector3 translation, Quaternion rotation, Vector3 scale);
    Matrix4 operator*(const Matrix4& o) const;
    Vector3 ApplyPoint(Vector3 p) const;
    Vector3 ApplyDirection(Vector3 d) const;
    // The matrix that carries normals: the inverse transpose of the 3x3 part
    // (zero for a degenerate transform).
    Matrix4 NormalMatrix() const;
};

struct ModelPrimitive {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;        // one a position
    std::vector<std::uint32_t> indices;  // three a triangle
    Color baseColor;
};

struct ModelMesh {
    std::string name;
    std::vector<ModelPrimitive> primitives;
};

// A node's own transform relative to its parent.
struct NodePose {
    Vector3 translation;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
};

struct ModelNode {
    std::string name;
    NodePose rest;
    // A node given by a matrix keeps it; animations do not move such nodes.
    std::optional<Matrix4> matrix;
    int mesh = -1;    // index into meshes, -1 for none
    int parent = -1;  // -1 for a root
    std::vector<int> children;
};

enum class ModelProperty { Translation, Rotation, Scale };
enum class ModelInterpolation { Linear, Step };

// The keys of one property of one node.
struct ModelChannel {
    int node = 0;
    ModelProperty property = ModelProperty::Translation;
    ModelInterpolation interpolation = ModelInterpolation::Linear;
    std::vector<float> times;   // seconds, never decreasing
    std::vector<float> values;  // 3 (translation, scale) or 4 (rotation x, y, z, w) a key
};

struct ModelAnimation {
    std::string name;  // unnamed animations are called by their index ("0", "1", ...)
    float length = 0;  // the last key's time
    std::vector<ModelChannel> channels;
};

struct Model {
    std::string name;
    std::vector<ModelMesh> meshes;
    std::vector<ModelNode> nodes;
    // The nodes of the scene the file shows, every parent before its children.
    std::vector<int> shown;
    std::vector<ModelAnimation> animations;
    // The box around every vertex at rest, in model space.
    Vector3 boundsMin, boundsMax;

    const ModelAnimation* FindAnimation(std::string_view animationName) const;
    // Every node's transform `time` seconds into `animation` (at rest when
    // null); times before the first key take the first, after the last the last.
    std::vector<NodePose> Pose(const ModelAnimation* animation, float time) const;
    // Every shown node's transform to model space for `pose` (one entry a
    // node; identity for nodes outside the shown scene).
    std::vector<Matrix4> NodeMatrices(const std::vector<NodePose>& pose) const;
};

// Reads the file named by a buffer's relative address (already checked to be
// a plain relative path) or gives nothing.
using ModelFileReader =
    std::function<std::optional<std::vector<std::uint8_t>>(const std::string& relativePath)>;

// Reads a .gltf or .glb file's bytes (told apart by content). A failure gives
// nothing, with the reason in `what`.
std::optional<Model> DecodeModel(const std::vector<std::uint8_t>& bytes,
                                 const ModelFileReader& readFile, std::string& what);

}  // namespace rt
