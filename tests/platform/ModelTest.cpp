/*
 * Tests the glTF model reader, the pose sampling of its animations, the content store that loads
 * models by path, and the view component that plays them. The test data is made in memory: Gltf
 * collects buffer views and accessors, Cube fills one with a known animated scene, and the result
 * is written out as JSON with base64 data, as JSON naming a buffer file, or as a binary GLB.
 * Decoder tests pass those bytes straight to Decode, while store and view tests first write them
 * into a temporary content folder. Accessors are referred to by number, so the order in which Cube
 * creates them is part of the contract with the tests that damage it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/Log.h"
#include "platform/Model.h"
#include "platform/ModelView.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "support/TestRuntime.h"

namespace fs = std::filesystem;
using nlohmann::json;
using rt::Model;
using rt::Quaternion;
using rt::Vector3;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The codes glTF stores as an accessor's componentType. Gltf::Indices also picks its byte width
// from them: 1, 2 or 4.
constexpr int kUnsignedByte = 5121, kUnsignedShort = 5123, kUnsignedInt = 5125, kFloat = 5126;

// Packs three bytes at a time into a 24-bit number and writes it as four 6-bit digits, padding a
// short last group with '='. The single byte 77 becomes v = 0x4D0000, whose top two groups are 19
// and 16, giving "TQ==".
std::string Base64(const Bytes& bytes) {
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t v = std::uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= std::uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= bytes[i + 2];
        // A group with r bytes left yields r + 1 digits. With one byte left i + 1 equals the size,
        // so k = 0 and 1 give digits while k = 2 and 3 give padding.
        for (std::size_t k = 0; k < 4; ++k)
            out += i + k <= bytes.size() ? kDigits[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// Appends the lowest byte first, as GLB headers demand on any machine: 2 becomes 02 00 00 00.
void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}

// Makes the parent folders first, so a test can name a nested path directly. Binary mode keeps
// buffer bytes from being translated as line ends.
void WriteBytes(const fs::path& file, const Bytes& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void WriteText(const fs::path& file, const std::string& text) {
    WriteBytes(file, Bytes(text.begin(), text.end()));
}

// A glTF document and its one binary buffer, built up view by view.
struct Gltf {
    // Views and accessors are appended and not removed here, so the number View or Accessor
    // returns stays valid as later ones are added. The "buffers" entry is missing on purpose: its
    // length is known only when the document is written out.
    json doc = {{"asset", {{"version", "2.0"}}},
                {"bufferViews", json::array()},
                {"accessors", json::array()}};
    Bytes bin;

    // Pads before reading bin.size(), so the new view starts on a multiple of 4, as float data
    // needs. After 5 bytes the next view begins at 8, and the 3 filler bytes belong to neither
    // view.
    int View(const Bytes& data) {
        while (bin.size() % 4) bin.push_back(0);
        doc["bufferViews"].push_back(
            {{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", data.size()}});
        bin.insert(bin.end(), data.begin(), data.end());
        return int(doc["bufferViews"].size()) - 1;
    }
    // Records the description as given, with no check against the view, which lets a caller
    // describe data wrongly when a test wants that.
    int Accessor(int view, int componentType, std::size_t count, const char* type) {
        doc["accessors"].push_back({{"bufferView", view},
                                    {"componentType", componentType},
                                    {"count", count},
                                    {"type", type}});
        return int(doc["accessors"].size()) - 1;
    }
    // `components` must agree with `type`, since it turns the number of floats into the number of
    // elements: 12 floats as "VEC3" with 3 components give a count of 4.
    int Floats(const std::vector<float>& values, const char* type, std::size_t components) {
        Bytes data(values.size() * 4);
        std::memcpy(data.data(), values.data(), data.size());  // little-endian machines
        return Accessor(View(data), kFloat, values.size() / components, type);
    }
    // Writes each index in little-endian order and keeps just the low `size` bytes, so values must
    // fit the type. As unsigned shorts, 258 becomes 02 01; as unsigned bytes it would shrink to 2.
    int Indices(const std::vector<std::uint32_t>& values, int componentType) {
        const int size = componentType == kUnsignedByte    ? 1
                         : componentType == kUnsignedShort ? 2
                                                           : 4;
        Bytes data;
        for (std::uint32_t v : values)
            for (int k = 0; k < size; ++k) data.push_back(std::uint8_t(v >> (8 * k)));
        return Accessor(View(data), componentType, values.size(), "SCALAR");
    }

    // The document with its buffer embedded, or named by `uri`.
    json Embedded() const {
        // Encodes the buffer as it is now, so views added afterwards are not in the returned
        // document.
        return WithBuffer("data:application/octet-stream;base64," + Base64(bin));
    }
    // Works on a copy and leaves `doc` without a buffer, so one Gltf can be written several times
    // with different addresses.
    json WithBuffer(const std::string& uri) const {
        json d = doc;
        d["buffers"] = json::array({{{"byteLength", bin.size()}, {"uri", uri}}});
        return d;
    }
    // Builds the header, then a JSON chunk and a binary chunk. The buffer entry has no uri, which
    // in glTF points it at the binary chunk.
    Bytes Glb() const {
        json d = doc;
        d["buffers"] = json::array({{{"byteLength", bin.size()}}});
        // Both chunks must end on a 4-byte boundary. JSON is filled up with spaces, which a parser
        // skips, and the binary chunk with zeros, while byteLength keeps the unpadded size.
        std::string text = d.dump();
        while (text.size() % 4) text += ' ';
        Bytes body = bin;
        while (body.size() % 4) body.push_back(0);
        Bytes out{'g', 'l', 'T', 'F'};
        Put32(out, 2);
        // The total counts the 12-byte header and 8 bytes of length and type before each chunk,
        // using the padded sizes. With 100 bytes of text and 40 of data it is 12 + 8 + 100 + 8 +
        // 40 = 168.
        Put32(out, std::uint32_t(12 + 8 + text.size() + 8 + body.size()));
        Put32(out, std::uint32_t(text.size()));
        // Read as little-endian bytes, this chunk type spells "JSON"; the one for the second chunk
        // spells "BIN" followed by a zero.
        Put32(out, 0x4E4F534A);
        out.insert(out.end(), text.begin(), text.end());
        Put32(out, std::uint32_t(body.size()));
        Put32(out, 0x004E4942);
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
};

Bytes ToBytes(const json& doc) {
    const std::string text = doc.dump();
    return Bytes(text.begin(), text.end());
}

// A unit cube (24 corners, each face with its own normals) on node "Box",
// under node "Body" that lifts it by 1 and doubles it. Animation "Spin"
// turns Box about y through 90 degrees a second (LINEAR, keys at 0, 1, 2 s)
// and moves Body up to 3 at 1 s (STEP).
struct Cube {
    Gltf g;
    // Kept beside the encoded copy so that tests can compare what the reader returns with what
    // went in.
    std::vector<std::uint32_t> indices;
    // Accessor number of the two STEP key times. It comes out as 5, the number the refusal test
    // uses when it swaps a sampler's input.
    int stepTimes = 0;

    // Any of the three index types works, because the largest index is 23. Adding or reordering
    // accessors here renumbers them and silently changes what the refusal cases damage.
    explicit Cube(int indexType = kUnsignedShort) {
        std::vector<float> positions, normals;
        for (int axis = 0; axis < 3; ++axis)
            for (float sign : {-1.0f, 1.0f}) {
                // The number of corners already stored, and so the index of this face's first
                // corner. The third face starts at 8 and gets the triangles 8, 9, 10 and 8, 10,
                // 11.
                const auto first = std::uint32_t(positions.size() / 3);
                for (int corner = 0; corner < 4; ++corner) {
                    float p[3], n[3] = {0, 0, 0};
                    p[axis] = 0.5f * sign;
                    // The other two axes follow cyclically and the corners go round the square:
                    // (-,-), (+,-), (+,+), (-,+). For axis 0 and sign -1, corner 1 is (-0.5, 0.5,
                    // -0.5).
                    p[(axis + 1) % 3] = corner == 1 || corner == 2 ? 0.5f : -0.5f;
                    p[(axis + 2) % 3] = corner >= 2 ? 0.5f : -0.5f;
                    n[axis] = sign;
                    positions.insert(positions.end(), p, p + 3);
                    normals.insert(normals.end(), n, n + 3);
                }
                // Splits the square along the diagonal from corner 0 to corner 2. Corners are not
                // shared between faces, since each face needs its own normal at them.
                for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(first + i);
            }
        const int position = g.Floats(positions, "VEC3", 3);
        const int normal = g.Floats(normals, "VEC3", 3);
        const int index = g.Indices(indices, indexType);
        g.doc["meshes"] = json::array(
            {{{"name", "Cube"},
              {"primitives",
               json::array({{{"attributes", {{"POSITION", position}, {"NORMAL", normal}}},
                             {"indices", index},
                             {"material", 0}}})}}});
        g.doc["materials"] =
            json::array({{{"pbrMetallicRoughness", {{"baseColorFactor", {0.8, 0.2, 0.1, 1.0}}}}}});
        // Body is node 0 and Box is node 1. The child list, the animation targets and the
        // expectations in the tests all rely on these numbers.
        g.doc["nodes"] = json::array({{{"name", "Body"},
                                       {"translation", {0, 1, 0}},
                                       {"scale", {2, 2, 2}},
                                       {"children", json::array({1})}},
                                      {{"name", "Box"}, {"mesh", 0}}});
        g.doc["scenes"] = json::array({{{"nodes", json::array({0})}}});
        g.doc["scene"] = 0;
        // Both the sine and the cosine of 45 degrees, the half angle of a quarter turn.
        const float s = std::sqrt(0.5f);
        const int times = g.Floats({0, 1, 2}, "SCALAR", 1);
        // Quaternions are stored as x, y, z, w, so the three keys are no turn, 90 degrees (0, s,
        // 0, s) and 180 degrees (0, 1, 0, 0) about y.
        const int turns = g.Floats({0, 0, 0, 1, 0, s, 0, s, 0, 1, 0, 0}, "VEC4", 4);
        stepTimes = g.Floats({0, 1}, "SCALAR", 1);
        // An animated translation replaces the node's own one, so the first key repeats Body's
        // rest height of 1 to avoid a jump at 0 s.
        const int lifts = g.Floats({0, 1, 0, 0, 3, 0}, "VEC3", 3);
        // The first sampler names no interpolation, which glTF takes as LINEAR. Channels pair a
        // sampler with a node, so sampler 0 turns Box and sampler 1 lifts Body.
        g.doc["animations"] = json::array(
            {{{"name", "Spin"},
              {"samplers",
               json::array({{{"input", times}, {"output", turns}},
                            {{"input", stepTimes}, {"output", lifts}, {"interpolation", "STEP"}}})},
              {"channels",
               json::array(
                   {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "rotation"}}}},
                    {{"sampler", 1}, {"target", {{"node", 0}, {"path", "translation"}}}}})}}});
    }
};

// Passes no means of reading other files, so a document whose buffer lies in a separate file is
// refused here; the ModelStore tests cover that route. The reason is handed over only when the
// caller asks for it.
std::optional<Model> Decode(const Bytes& bytes, std::string* why = nullptr) {
    std::string what;
    auto model = rt::DecodeModel(bytes, nullptr, what);
    if (why) *why = what;
    return model;
}

// Compares each component within 1e-4, which leaves room for rounding in the matrix and quaternion
// arithmetic.
void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Checks a turn about the y axis. The expected x and z are 0, so w and y alone give the dot
// product whose sign tells whether q has to be negated: (0, -s, 0, -s) passes as 90 degrees.
void ExpectTurn(Quaternion q, float degrees, const std::string& what) {
    const Quaternion e = Quaternion::AngleAxis(degrees, {0, 1, 0});
    // q and -q are the same turn.
    const float sign = q.w * e.w + q.y * e.y < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(q.x * sign, e.x, 1e-4f) << what;
    EXPECT_NEAR(q.y * sign, e.y, 1e-4f) << what;
    EXPECT_NEAR(q.z * sign, e.z, 1e-4f) << what;
    EXPECT_NEAR(q.w * sign, e.w, 1e-4f) << what;
}

// Every triangle of every primitive refers to vertices the primitive has.
void ExpectConsistent(const Model& model) {
    for (auto& mesh : model.meshes)
        for (auto& p : mesh.primitives) {
            EXPECT_EQ(p.normals.size(), p.positions.size());
            EXPECT_EQ(p.indices.size() % 3, 0u);
            // The assertion leaves this function at the first bad index, so one damaged primitive
            // doesn't report thousands of failures. The calling test goes on.
            for (std::uint32_t i : p.indices) ASSERT_LT(i, p.positions.size());
        }
}

TEST(ModelLoad, ReadsMeshesNodesMaterialsAndBounds) {
    Cube cube;
    // The same scene in both containers must give the same model, so one set of expectations
    // serves the JSON and the binary form.
    for (const Bytes& file : {ToBytes(cube.g.Embedded()), cube.g.Glb()}) {
        std::string why;
        auto model = Decode(file, &why);
        ASSERT_TRUE(model) << why;
        ASSERT_EQ(model->meshes.size(), 1u);
        ASSERT_EQ(model->meshes[0].primitives.size(), 1u);
        const rt::ModelPrimitive& p = model->meshes[0].primitives[0];
        EXPECT_EQ(p.positions.size(), 24u);
        EXPECT_EQ(p.normals.size(), 24u);
        EXPECT_EQ(p.indices, cube.indices);
        // Cube starts with axis 0 and sign -1, so the first normal points along -x.
        ExpectNear(p.normals[0], {-1, 0, 0}, "the first face's normal");
        EXPECT_EQ(p.baseColor, (rt::Color{0.8f, 0.2f, 0.1f, 1}));
        ASSERT_EQ(model->nodes.size(), 2u);
        EXPECT_EQ(model->nodes[0].name, "Body");
        EXPECT_EQ(model->nodes[1].parent, 0);
        EXPECT_EQ(model->nodes[1].mesh, 0);
        // The scene lists only node 0; Box is shown because it is a child of Body.
        EXPECT_EQ(model->shown, (std::vector<int>{0, 1}));
        // The unit cube, doubled and lifted by 1.
        ExpectNear(model->boundsMin, {-1, 0, -1}, "bounds min");
        // Vertically the cube's corners land at -0.5 * 2 + 1 = 0 and 0.5 * 2 + 1 = 2, so the
        // bounds include the node transforms and not just the mesh.
        ExpectNear(model->boundsMax, {1, 2, 1}, "bounds max");
        ASSERT_EQ(model->animations.size(), 1u);
        EXPECT_EQ(model->FindAnimation("Spin"), &model->animations[0]);
        EXPECT_EQ(model->FindAnimation("Walk"), nullptr);
        // The turning keys end at 2 s and the lifting keys at 1 s; the longer track sets the
        // length.
        EXPECT_FLOAT_EQ(model->animations[0].length, 2);
        EXPECT_EQ(model->animations[0].channels.size(), 2u);
    }
}

TEST(ModelLoad, ReadsEveryIndexSize) {
    for (int type : {kUnsignedByte, kUnsignedShort, kUnsignedInt}) {
        Cube cube(type);
        auto model = Decode(ToBytes(cube.g.Embedded()));
        ASSERT_TRUE(model) << type;
        EXPECT_EQ(model->meshes[0].primitives[0].indices, cube.indices) << type;
    }
}

// Strips and fans become triangle lists, points and lines are left out, and
// a primitive without normals gets them from its faces.
TEST(ModelLoad, TurnsDrawingModesIntoTrianglesAndMakesNormals) {
    struct Case {
        int mode;
        std::vector<std::uint32_t> order;      // the vertex order given, none: as stored
        std::vector<std::uint32_t> triangles;  // none: the primitive is left out
    };
    // Modes 5 and 6 are strips and fans, 0 and 1 points and lines. In a strip every second
    // triangle has two corners swapped, so the second one is 1, 3, 2; a plain 1, 2, 3 would face
    // the other way. The fan keeps its first vertex, so 0, 1, 3, 2 gives 0, 1, 3 and 0, 3, 2.
    const Case cases[] = {{5, {}, {0, 1, 2, 1, 3, 2}},
                          {6, {0, 1, 3, 2}, {0, 1, 3, 0, 3, 2}},
                          {0, {}, {}},
                          {1, {0, 1, 1, 3}, {}}};
    for (const Case& c : cases) {
        Gltf g;
        // A square in the xy plane.
        const int position = g.Floats({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, "VEC3", 3);
        json primitive = {{"attributes", {{"POSITION", position}}}, {"mode", c.mode}};
        // Leaving "indices" out makes the reader use the vertices in stored order. The accessor
        // has to be added before Embedded encodes the buffer.
        if (!c.order.empty()) primitive["indices"] = g.Indices(c.order, kUnsignedByte);
        g.doc["meshes"] = json::array({{{"primitives", json::array({primitive})}}});
        g.doc["nodes"] = json::array({{{"mesh", 0}}});
        auto model = Decode(ToBytes(g.Embedded()));
        ASSERT_TRUE(model) << c.mode;
        const auto& primitives = model->meshes[0].primitives;
        // A mesh whose primitives are all left out is still a valid model, merely with nothing in
        // that mesh to draw.
        if (c.triangles.empty()) {
            EXPECT_TRUE(primitives.empty()) << c.mode;
            continue;
        }
        ASSERT_EQ(primitives.size(), 1u) << c.mode;
        EXPECT_EQ(primitives[0].indices, c.triangles) << c.mode;
        // White is what a primitive without a material gets.
        EXPECT_EQ(primitives[0].baseColor, rt::Color::White());
        // Both triangles wind the same way: every normal is +z.
        for (Vector3 n : primitives[0].normals) ExpectNear(n, {0, 0, 1}, "a made normal");
        // Without scenes every parentless node is shown.
        EXPECT_EQ(model->shown, std::vector<int>{0});
    }
}

TEST(ModelAnimation, SamplesLinearAndStepKeys) {
    Cube cube;
    auto model = Decode(ToBytes(cube.g.Embedded()));
    ASSERT_TRUE(model);
    const rt::ModelAnimation* spin = model->FindAnimation("Spin");
    struct Case {
        float time;
        float turn;  // Box, degrees about y
        float lift;  // Body's height
    };
    // Times outside the keys hold the nearest end: -1 gives the first pose and 10 the last. At
    // 0.999 s the turn is 0.999 * 90 = 89.91 degrees, while the STEP track still holds 1 and jumps
    // to 3 exactly at its key.
    const Case cases[] = {{-1, 0, 1}, {0, 0, 1},      {0.5f, 45, 1}, {0.999f, 89.91f, 1},
                          {1, 90, 3}, {1.5f, 135, 3}, {2, 180, 3},   {10, 180, 3}};
    for (const Case& c : cases) {
        const std::string what = "at " + std::to_string(c.time) + " s";
        const std::vector<rt::NodePose> pose = model->Pose(spin, c.time);
        ASSERT_EQ(pose.size(), 2u);
        ExpectTurn(pose[1].rotation, c.turn, what);
        ExpectNear(pose[0].translation, {0, c.lift, 0}, what);
        ExpectNear(pose[0].scale, {2, 2, 2}, what + ": the scale is not animated");
    }
    // At rest nothing moves.
    const std::vector<rt::NodePose> rest = model->Pose(nullptr, 1.5f);
    // Without an animation the nodes keep the document's own transforms, whatever time is passed.
    ExpectTurn(rest[1].rotation, 0, "at rest");
    ExpectNear(rest[0].translation, {0, 1, 0}, "at rest");

    // Node matrices chain parents: at 1 s the corner (0.5, 0.5, 0.5) of Box
    // turns to (0.5, 0.5, -0.5), is doubled and lifted to 3.
    const std::vector<rt::Matrix4> world = model->NodeMatrices(model->Pose(spin, 1));
    // Doubling gives (1, 1, -1) and the lift of 3 is added after that, hence a height of 4.
    // Lifting before scaling would give 7.
    ExpectNear(world[1].ApplyPoint({0.5f, 0.5f, 0.5f}), {1, 4, -1}, "a turned corner");
    // Normals turn with the node but keep their length under the scale's inverse.
    const Vector3 n = world[1].NormalMatrix().ApplyDirection({1, 0, 0});
    // The normal matrix undoes the scale of 2, so the turned normal comes back as (0, 0, -0.5),
    // and doubling it gives unit length again.
    ExpectNear(n * 2, {0, 0, -1}, "a turned normal");
}

// Damage to the document's parts: each case breaks one thing in the cube.
// Accessors of the cube: 0 positions, 1 normals, 2 indices, 3 times, 4 turns,
// 5 step times, 6 lifts.
TEST(ModelLoad, RefusesBrokenDocuments) {
    using Break = std::function<json(Gltf&)>;
    // A change to the document before its buffer is embedded.
    auto edit = [](std::function<void(json&, Gltf&)> change) -> Break {
        // Holds its own copy of `change`, because the returned function runs long after `edit` has
        // ended. Changes come before encoding, so accessors a case adds get their data into the
        // buffer.
        return [change](Gltf& g) {
            change(g.doc, g);
            return g.Embedded();
        };
    };
    // A change to the embedded buffer's entry.
    auto buffer = [](const char* key, std::function<json(const Gltf&)> value) -> Break {
        // Edits the finished copy, because the "buffers" entry doesn't exist until Embedded
        // creates it.
        return [key, value](Gltf& g) {
            json d = g.Embedded();
            d["buffers"][0][key] = value(g);
            return d;
        };
    };
    // The return type must be a reference; a plain auto would hand back a copy and the case's
    // change would be lost.
    auto primitive = [](json& d) -> json& { return d["meshes"][0]["primitives"][0]; };
    auto sampler = [](json& d) -> json& { return d["animations"][0]["samplers"][0]; };
    // The numbers sit just past a limit where there is one. Positions take 24 * 12 = 288 bytes, so
    // a count of 25 or an offset of 4 overruns the view, and a stride of 8 is less than the 12
    // bytes of a VEC3. Sampler input 5 offers two times for three turns.
    const std::pair<const char*, Break> cases[] = {
        {"an accessor reaching past its view",
         edit([](json& d, Gltf&) { d["accessors"][0]["count"] = 25; })},
        {"an accessor starting past its view",
         edit([](json& d, Gltf&) { d["accessors"][0]["byteOffset"] = 4; })},
        {"a view longer than its buffer",
         edit([](json& d, Gltf& g) { d["bufferViews"][0]["byteLength"] = g.bin.size() + 4; })},
        {"a view starting past its buffer",
         edit([](json& d, Gltf& g) { d["bufferViews"][1]["byteOffset"] = g.bin.size(); })},
        {"a stride shorter than an element",
         edit([](json& d, Gltf&) { d["bufferViews"][0]["byteStride"] = 8; })},
        {"a buffer shorter than it says",
         buffer("byteLength", [](const Gltf& g) { return g.bin.size() + 1; })},
        {"a vertex index past the vertices", edit([&](json& d, Gltf& g) {
             // The cube's corners are 0 to 23, so 24 is the first index out of range.
             primitive(d)["indices"] = g.Indices({0, 1, 24}, kUnsignedShort);
         })},
        {"indices that are not whole triangles", edit([&](json& d, Gltf& g) {
             // All four indices are valid by themselves; only their number is wrong, as triangles
             // need a multiple of three.
             primitive(d)["indices"] = g.Indices({0, 1, 2, 3}, kUnsignedShort);
         })},
        {"float indices", edit([&](json& d, Gltf&) { primitive(d)["indices"] = 0; })},
        {"a missing accessor",
         edit([&](json& d, Gltf&) { primitive(d)["attributes"]["POSITION"] = 99; })},
        {"a negative accessor",
         edit([&](json& d, Gltf&) { primitive(d)["attributes"]["POSITION"] = -1; })},
        {"normals of the wrong kind",
         edit([&](json& d, Gltf&) { primitive(d)["attributes"]["NORMAL"] = 3; })},
        {"a missing material", edit([&](json& d, Gltf&) { primitive(d)["material"] = 1; })},
        {"an unknown drawing mode", edit([&](json& d, Gltf&) { primitive(d)["mode"] = 9; })},
        {"a count given as text", edit([](json& d, Gltf&) { d["accessors"][0]["count"] = "24"; })},
        {"a sparse accessor",
         edit([](json& d, Gltf&) { d["accessors"][0]["sparse"] = json::object(); })},
        {"a node that is its own child",
         edit([](json& d, Gltf&) { d["nodes"][1]["children"] = json::array({1}); })},
        {"two nodes that are each other's child",
         edit([](json& d, Gltf&) { d["nodes"][1]["children"] = json::array({0}); })},
        {"a node with two parents", edit([](json& d, Gltf&) {
             // The new node claims Box as its child although Body already has it. Node matrices
             // chain through one parent, so the claim is ambiguous.
             d["nodes"].push_back({{"children", json::array({1})}});
         })},
        {"a scene listing a child node",
         edit([](json& d, Gltf&) { d["scenes"][0]["nodes"] = json::array({1}); })},
        {"a missing scene", edit([](json& d, Gltf&) { d["scene"] = 3; })},
        {"a rotation of three numbers", edit([](json& d, Gltf&) {
             d["nodes"][0]["rotation"] = {0, 0, 0};
         })},
        {"a sampler with more values than times",
         edit([&](json& d, Gltf&) { sampler(d)["input"] = 5; })},
        {"times that go backwards", edit([&](json& d, Gltf& g) {
             // Three times for three turns keeps the counts matching, so the order is the one
             // thing left to refuse.
             sampler(d)["input"] = g.Floats({0, 2, 1}, "SCALAR", 1);
         })},
        {"an unknown interpolation",
         edit([&](json& d, Gltf&) { sampler(d)["interpolation"] = "CUBIC"; })},
        {"a channel without a sampler",
         edit([](json& d, Gltf&) { d["animations"][0]["channels"][0]["sampler"] = 7; })},
        {"embedded data that is not base64",
         buffer("uri", [](const Gltf&) { return "data:application/octet-stream;base64,@@@@"; })},
        {"embedded data that is not marked base64",
         buffer("uri", [](const Gltf&) { return "data:application/octet-stream,abc"; })},
        {"a buffer file and nothing to read it",
         buffer("uri", [](const Gltf&) { return "Cube.bin"; })},
        {"a first-generation document",
         edit([](json& d, Gltf&) { d["asset"]["version"] = "1.0"; })},
        {"no document at all", [](Gltf&) { return json::array({1, 2, 3}); }},
    };
    // Each case needs a fresh cube, because the changes are made in place and would otherwise pile
    // up from case to case.
    for (const auto& [name, breakIt] : cases) {
        Cube cube;
        std::string why;
        EXPECT_FALSE(Decode(ToBytes(breakIt(cube.g)), &why)) << name;
        // A refusal without a reason would leave whoever made the model with nothing to go on.
        EXPECT_FALSE(why.empty()) << name;
    }
}

// Files cut short or full of noise load nothing, and no damage to a binary
// file's bytes makes the reader go outside them (the sanitizer build checks).
TEST(ModelLoad, SurvivesCutAndDamagedFiles) {
    Cube cube;
    const Bytes text = ToBytes(cube.g.Embedded()), glb = cube.g.Glb();
    // The whole files must load first; otherwise the refusals of the shorter ones would prove
    // nothing.
    ASSERT_TRUE(Decode(text));
    ASSERT_TRUE(Decode(glb));
    // The JSON ends with its closing brace, so any shorter piece is incomplete. Lengths are tried
    // in steps of 7 here, while the binary file is cut at every length.
    for (std::size_t size = 0; size < text.size(); size += 7)
        EXPECT_FALSE(Decode(Bytes(text.begin(), text.begin() + std::ptrdiff_t(size)))) << size;
    for (std::size_t size = 0; size < glb.size(); ++size)
        EXPECT_FALSE(Decode(Bytes(glb.begin(), glb.begin() + std::ptrdiff_t(size)))) << size;

    // A fixed seed gives the same noise and damage on each run, so a failing round can be
    // repeated.
    std::mt19937 random(7);
    Bytes noise(600);
    for (auto& b : noise) b = std::uint8_t(random());
    EXPECT_FALSE(Decode(noise));
    // With the binary marker in front, the same noise claims to be a GLB, and its header fields
    // are now random.
    noise[0] = 'g', noise[1] = 'l', noise[2] = 'T', noise[3] = 'F';
    EXPECT_FALSE(Decode(noise));

    // A changed byte may land in a colour or a position and still leave a readable model, so
    // loading is allowed. What does load must have indices that fit its vertices.
    for (int round = 0; round < 2000; ++round) {
        Bytes damaged = glb;
        for (int flips = 0; flips < 3; ++flips)
            damaged[random() % damaged.size()] = std::uint8_t(random());
        if (auto model = Decode(damaged)) ExpectConsistent(*model);
    }
}

// A content root of its own with a log, for the asset store.
class ModelStore : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array
        // and not a string literal behind a pointer.
        char pattern[] = "/tmp/model-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        temp_ = pattern;
        // The content sits one level below the temporary folder, so a test can put files outside
        // the content that TearDown still removes.
        root_ = temp_ / "content";
        fs::create_directories(root_);
        log_.SetEcho(false);
    }
    void TearDown() override { fs::remove_all(temp_); }

    // Looks for the text in error lines alone, so a warning with the same words doesn't count.
    bool LoggedError(const std::string& part) const {
        for (auto& line : log_.lines())
            if (line.level == rt::LogLevel::Error && line.text.find(part) != std::string::npos)
                return true;
        return false;
    }

    fs::path temp_, root_;
    rt::Log log_;
};

TEST_F(ModelStore, LoadsBufferFilesBesideTheModelAndBinaryFiles) {
    Cube cube;
    // The address is relative to the model's own folder, not to the content root.
    WriteText(root_ / "Models/Cube.gltf", cube.g.WithBuffer("Cube.bin").dump());
    WriteBytes(root_ / "Models/Cube.bin", cube.g.bin);
    // An address with an escaped space, into a folder below the model's.
    WriteText(root_ / "Models/Spaced.gltf", cube.g.WithBuffer("data%20files/cube.bin").dump());
    WriteBytes(root_ / "Models/data files/cube.bin", cube.g.bin);
    WriteBytes(root_ / "Models/Packed.glb", cube.g.Glb());

    rt::ResourceStore store(root_, log_);
    // Paths carry no extension: the store finds the .gltf or .glb itself.
    for (const char* path : {"Models/Cube", "Models/Spaced", "Models/Packed"}) {
        rt::Asset<rt::Model> model = store.LoadModel(path);
        ASSERT_NE(model, nullptr) << path;
        EXPECT_EQ(model->name, fs::path(path).filename().string());
        EXPECT_EQ(model->meshes[0].primitives[0].indices, cube.indices) << path;
        // A second load must return an equal handle, not a newly decoded model.
        EXPECT_EQ(store.LoadModel(path), model) << path << " is cached";
    }
    // A missing model is a quiet null, unlike a broken one: the next check wants the log empty
    // even after this call.
    EXPECT_EQ(store.LoadModel("Models/Missing"), nullptr);
    EXPECT_TRUE(log_.lines().empty());
}

// Buffer files must be plain relative paths that stay inside the content.
TEST_F(ModelStore, RefusesBufferFilesOutsideTheContent) {
    Cube cube;
    // Good buffers are placed inside the content, in its root and outside it, so most of the
    // addresses below lead to a file that exists and their refusal must come from the address.
    WriteBytes(root_ / "Models/Cube.bin", cube.g.bin);
    WriteBytes(root_ / "Cube.bin", cube.g.bin);
    WriteBytes(temp_ / "outside/Cube.bin", cube.g.bin);
    // The link's name is plain and lies inside the content, but its target does not, so checking
    // the text of the address can't catch it.
    fs::create_symlink(temp_ / "outside/Cube.bin", root_ / "Models/Link.bin");
    const std::string outside = (temp_ / "outside/Cube.bin").string();
    // The list covers an absolute path, a file address, parent steps written plainly, escaped and
    // with a backslash, a link leading out and a missing file. "./Cube.bin" stays inside the
    // content and is still refused for not being plain.
    const std::string uris[] = {outside,           "file://" + outside, "../Cube.bin",
                                "%2E%2E/Cube.bin", "./Cube.bin",        "Sub/../Cube.bin",
                                "..\\Cube.bin",    "Link.bin",          "Gone.bin"};
    rt::ResourceStore store(root_, log_);
    for (std::size_t i = 0; i < std::size(uris); ++i) {
        // A path of its own for each case keeps the cache out of play and ties the logged error to
        // this case.
        const std::string path = "Models/Case" + std::to_string(i);
        WriteText(root_ / (path + ".gltf"), cube.g.WithBuffer(uris[i]).dump());
        EXPECT_EQ(store.LoadModel(path), nullptr) << uris[i];
        EXPECT_TRUE(LoggedError("model \"" + path + "\"")) << uris[i];
    }
}

TEST(ModelViewTest, PlaysLoopsHoldsAndStops) {
    TestRuntime app;
    Cube cube;
    // The model has to be in the content before the layout is built, because the view is expected
    // to hold it right afterwards.
    app.WriteContent("Models/Cube.gltf", cube.g.Embedded().dump());
    app.BuildLayout(R"({"objects": [{"name": "Cat", "components": [
        {"type": "ModelView", "model": "Models/Cube", "animation": "Spin", "size": 400,
         "color": "#FF8000"}]}]})");
    auto* view = app.Find("Cat")->GetComponent<rt::ModelView>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->model, nullptr);
    EXPECT_FLOAT_EQ(view->size, 400);
    EXPECT_EQ(view->color, rt::Color::FromBytes(255, 128, 0));
    EXPECT_EQ(view->currentAnimation(), "Spin");

    // Frames of 1/30 s: 45 frames are 1.5 s, 75 wrap round the 2 s loop to 0.5 s.
    app.RunFrames(45);
    EXPECT_TRUE(view->isPlaying());
    EXPECT_NEAR(view->time(), 1.5f, 1e-4f);
    ExpectTurn(view->CurrentPose()[1].rotation, 135, "at 1.5 s");
    // 2.5 s in all, less one round of 2 s, leaves 0.5 s.
    app.RunFrames(30);
    EXPECT_NEAR(view->time(), 0.5f, 1e-4f);

    // An animation the model lacks: the rest pose and a warning.
    view->Play("Cat Jump");
    EXPECT_FALSE(view->isPlaying());
    // The requested name is kept although nothing plays, so isPlaying is what tells whether it was
    // found.
    EXPECT_EQ(view->currentAnimation(), "Cat Jump");
    ExpectTurn(view->CurrentPose()[1].rotation, 0, "a missing animation");
    bool warned = false;
    for (auto& line : app.runtime().log().lines())
        warned = warned || (line.level == rt::LogLevel::Warning &&
                            line.text.find("no animation \"Cat Jump\"") != std::string::npos);
    EXPECT_TRUE(warned);

    // Without looping the last key holds.
    view->loop = false;
    // Starts again from 0 s. The 90 frames are 3 s, past the end, so the time stops at 2 and
    // playing ends while the last pose stays.
    view->Play("Spin");
    app.RunFrames(90);
    EXPECT_FALSE(view->isPlaying());
    EXPECT_FLOAT_EQ(view->time(), 2);
    ExpectTurn(view->CurrentPose()[1].rotation, 180, "held at the end");

    // Unlike running out, stopping clears the name and returns to the rest pose.
    view->Stop();
    EXPECT_EQ(view->currentAnimation(), "");
    ExpectTurn(view->CurrentPose()[1].rotation, 0, "stopped");
}

// A layout may name an animation before its model, or a model not there yet.
TEST(ModelViewTest, ChecksTheAnimationOnceStartedAndToleratesAMissingModel) {
    TestRuntime app;
    app.BuildLayout(R"({"objects": [{"name": "Cat", "components": [
        {"type": "ModelView", "model": "Models/Cat", "animation": "Cat Idle"}]}]})");
    // Lets the view start and then update a few times with no model to draw.
    app.RunFrames(3);
    auto* view = app.Find("Cat")->GetComponent<rt::ModelView>();
    EXPECT_EQ(view->model, nullptr);
    EXPECT_FALSE(view->isPlaying());
    // With no model there are no nodes, so the pose is empty and must not be indexed as the other
    // test does.
    EXPECT_TRUE(view->CurrentPose().empty());
    bool noted = false;
    // The note may have any log level; only its text is checked.
    for (auto& line : app.runtime().log().lines())
        noted = noted || line.text.find("no model \"Models/Cat\"") != std::string::npos;
    EXPECT_TRUE(noted);
}

// The app's cat, once the content has one.
TEST(ModelContent, TheCatLoads) {
    rt::Log log;
    log.SetEcho(false);
    rt::ResourceStore store(ProjectContent(), log);
    // Skips instead of failing while the content has no cat. Once a file is there, a failed load
    // is a real failure and shows the last log line.
    if (!store.Resolve("Models/Cat", {".gltf", ".glb"})) GTEST_SKIP() << "no Models/Cat yet";
    rt::Asset<rt::Model> cat = store.LoadModel("Models/Cat");
    ASSERT_NE(cat, nullptr) << (log.lines().empty() ? "" : log.lines().back().text);
    ExpectConsistent(*cat);
    EXPECT_FALSE(cat->meshes.empty());
    EXPECT_GT(cat->boundsMax.y - cat->boundsMin.y, 0);
    for (auto& animation : cat->animations) {
        // Samples the start, a point between and the very end of each animation. A NaN or infinity
        // from bad keys would spread through the node matrices, so checking their elements covers
        // the whole chain.
        for (float t : {0.0f, animation.length / 3, animation.length})
            for (const rt::Matrix4& m : cat->NodeMatrices(cat->Pose(&animation, t)))
                for (float v : m.m) ASSERT_TRUE(std::isfinite(v)) << animation.name << " at " << t;
    }
}

}  // namespace
