/*
 * Decodes glTF 2 models, as JSON text or binary .glb, into a Model, and works out node poses and
 * matrices for playing its animations. DecodeModel calls ReadModel, which loads the buffers and
 * then builds meshes, nodes and animations, taking vertex and key data through a Reader that
 * checks ranges first. A failed check throws BadModel, which DecodeModel turns into a message and
 * an empty result. For playback, Pose samples an animation into one NodePose a node, and
 * NodeMatrices turns those into world matrices, relying on the parents-first order of `shown` that
 * LinkNodes sets up.
 */
#include "platform/Model.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace rt {

// A quaternion holds half the angle, hence 360 in the divisor: 90 degrees about z gives (0, 0,
// 0.707, 0.707). The axis is used as given, so it must have length 1 for the result to be a unit
// quaternion.
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const float half = degrees * 3.14159265358979f / 360.0f;
    const float s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

namespace {

Quaternion Normalized(Quaternion q) {
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // The negated test is also true for NaN, so a zero, NaN or infinite length gives a default
    // Quaternion instead of a division by it.
    if (!(length > 0) || !std::isfinite(length)) return {};
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

}  // namespace

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negative are the same rotation. Flipping b when the dot product is
    // negative takes the shorter way round; without it the blend would turn through more than half
    // a circle.
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa = 1 - t, wb = t;
    // Nearly the same rotation: a straight blend is as good and stays finite.
    if (dot < 0.9995f) {
        // The weights follow the arc, not the chord: with 60 degrees between the quaternions and t
        // = 0.5, each is sin 30 / sin 60 = 0.577.
        const float angle = std::acos(std::min(dot, 1.0f));
        const float s = std::sin(angle);
        wa = std::sin(wa * angle) / s;
        wb = std::sin(wb * angle) / s;
    }
    return Normalized(
        {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

// Gives translation * rotation * scale, so a point is scaled first, then turned, then moved.
// Storage is by columns: the first three are the turned axes times their scale, and m[12] to m[14]
// hold the translation. q must have length 1, because the formula leaves out the division by its
// length.
Matrix4 Matrix4::Compose(Vector3 t, Quaternion q, Vector3 s) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4 r;
    r.m = {(1 - 2 * (yy + zz)) * s.x,
           2 * (xy + wz) * s.x,
           2 * (xz - wy) * s.x,
           0,
           2 * (xy - wz) * s.y,
           (1 - 2 * (xx + zz)) * s.y,
           2 * (yz + wx) * s.y,
           0,
           2 * (xz + wy) * s.z,
           2 * (yz - wx) * s.z,
           (1 - 2 * (xx + yy)) * s.z,
           0,
           t.x,
           t.y,
           t.z,
           1};
    return r;
}

// The entry at (row, c) is m[c * 4 + row]. In a * b the right-hand matrix acts first, which is why
// NodeMatrices multiplies the parent's matrix by the local one and not the other way round.
Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = sum;
        }
    return r;
}

// The bottom row is taken to be 0, 0, 0, 1, so there is no division by a fourth coordinate.
Vector3 Matrix4::ApplyPoint(Vector3 p) const {
    return ApplyDirection(p) + Vector3{m[12], m[13], m[14]};
}

// Leaves out the translation, since moving a node does not change a direction. Scale still
// applies, so a unit direction may come back with another length.
Vector3 Matrix4::ApplyDirection(Vector3 d) const {
    return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
            m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

// Normals need the inverse transpose to stay at right angles to the surface under uneven scaling:
// for a scale of (2, 1, 1), det is 2 and the diagonal becomes (0.5, 1, 1). The translation is
// dropped, and transformed normals may need to be brought back to length 1.
Matrix4 Matrix4::NormalMatrix() const {
    auto a = [this](int row, int col) { return m[col * 4 + row]; };
    // The cofactors over the determinant: the inverse, transposed.
    const float c[3][3] = {
        {a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1), a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2),
         a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0)},
        {a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2), a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0),
         a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1)},
        {a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1), a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2),
         a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)}};
    const float det = a(0, 0) * c[0][0] + a(0, 1) * c[0][1] + a(0, 2) * c[0][2];
    Matrix4 r;
    r.m.fill(0);
    r.m[15] = 1;
    // A flattened transform, such as one with a zero scale, has no inverse. The 3x3 part then
    // stays zero, so directions map to zero and not to infinity or NaN.
    if (det == 0 || !std::isfinite(det)) return r;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) r.m[col * 4 + row] = c[row][col] / det;
    return r;
}

// The first match wins when names repeat, and null means there is none. The pointer leads into
// `animations`, so it is good only while that vector stays unchanged.
const ModelAnimation* Model::FindAnimation(std::string_view animationName) const {
    for (auto& animation : animations)
        if (animation.name == animationName) return &animation;
    return nullptr;
}

namespace {

// The value of a channel at `time`: `size` floats written to `out`.
void Sample(const ModelChannel& channel, float time, float* out) {
    const std::size_t size = channel.property == ModelProperty::Rotation ? 4 : 3;
    const auto& times = channel.times;
    // `after` is the first key later than `time`. With times 0, 1, 1, 2 and time 1 it is 3, so of
    // two keys at the same time the later one counts.
    const std::size_t after =
        std::size_t(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    auto key = [&](std::size_t k) { return &channel.values[k * size]; };
    // Outside the keys the nearest end key is held; nothing loops here. Past this test a key
    // exists on both sides of `time`. At least one key is needed, which holds for decoded models
    // because Access refuses an empty accessor.
    if (after == 0 || after == times.size() || channel.interpolation == ModelInterpolation::Step) {
        std::copy_n(key(after == 0 ? 0 : after - 1), size, out);
        return;
    }
    const std::size_t before = after - 1;
    const float span = times[after] - times[before];
    const float t = span > 0 ? (time - times[before]) / span : 1;
    const float *a = key(before), *b = key(after);
    if (channel.property == ModelProperty::Rotation) {
        Quaternion q = Slerp({a[0], a[1], a[2], a[3]}, {b[0], b[1], b[2], b[3]}, t);
        out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
    } else {
        for (std::size_t i = 0; i < size; ++i) out[i] = Lerp(a[i], b[i], t);
    }
}

}  // namespace

// Starts from the rest pose, so a node or property without a channel keeps its rest value, and a
// null animation gives the rest pose itself. When two channels drive the same property of a node,
// the later one wins.
std::vector<NodePose> Model::Pose(const ModelAnimation* animation, float time) const {
    std::vector<NodePose> pose;
    pose.reserve(nodes.size());
    for (auto& node : nodes) pose.push_back(node.rest);
    if (!animation) return pose;
    for (auto& channel : animation->channels) {
        // Sample fills four floats for a rotation but three otherwise, so v[3] is unset for
        // translation and scale and must be read only in the rotation case.
        float v[4];
        Sample(channel, time, v);
        NodePose& p = pose[std::size_t(channel.node)];
        switch (channel.property) {
            case ModelProperty::Translation:
                p.translation = {v[0], v[1], v[2]};
                break;
            case ModelProperty::Rotation:
                // A held or stepped key comes straight from the file without passing through
                // Slerp, so it is brought to length 1 here, as Compose needs.
                p.rotation = Normalized({v[0], v[1], v[2], v[3]});
                break;
            case ModelProperty::Scale:
                p.scale = {v[0], v[1], v[2]};
                break;
        }
    }
    return pose;
}

// `pose` needs an entry for each node, as Pose returns. Since `shown` lists parents first, a
// parent's world matrix is finished before a child multiplies by it. Nodes that are not shown keep
// a default Matrix4.
std::vector<Matrix4> Model::NodeMatrices(const std::vector<NodePose>& pose) const {
    std::vector<Matrix4> world(nodes.size());
    for (int n : shown) {
        const ModelNode& node = nodes[std::size_t(n)];
        const NodePose& p = pose[std::size_t(n)];
        // A node with its own matrix ignores its pose, so animation channels aimed at it have no
        // effect.
        const Matrix4 local =
            node.matrix ? *node.matrix : Matrix4::Compose(p.translation, p.rotation, p.scale);
        world[std::size_t(n)] = node.parent >= 0 ? world[std::size_t(node.parent)] * local : local;
    }
    return world;
}

namespace {

using json = nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

// A reason the file cannot be read; thrown from deep in the checks and
// caught once, in DecodeModel.
struct BadModel : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& what) {
    throw BadModel(what);
}

// ---- JSON access: every value is checked for its kind ------------------

const json* Member(const json& object, const char* key) {
    // A value that is not an object gives null just like a missing key, so callers see both as
    // absent.
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// An absent list counts as an empty one, while a value of another kind fails. The empty list is
// static so that the returned reference outlives the call.
const json& List(const json& object, const char* key) {
    static const json kEmpty = json::array();
    const json* v = Member(object, key);
    if (!v) return kEmpty;
    if (!v->is_array()) Fail(std::string("\"") + key + "\" is not a list");
    return *v;
}

// A non-negative whole number, at most `limit`.
std::uint64_t Whole(const json& v, const char* key, std::uint64_t limit) {
    // A JSON number may be held as unsigned or as signed, so both are accepted when not negative.
    // A fraction, or even 2.0, is refused.
    if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<std::int64_t>() >= 0))
        Fail(std::string("\"") + key + "\" is not a non-negative whole number");
    const std::uint64_t value = v.get<std::uint64_t>();
    if (value > limit) Fail(std::string("\"") + key + "\" is out of range");
    return value;
}

// The limit is applied only to a value found in the file; the fallback is returned as given.
std::uint64_t Whole(const json& object, const char* key, std::uint64_t fallback,
                    std::uint64_t limit) {
    const json* v = Member(object, key);
    return v ? Whole(*v, key, limit) : fallback;
}

// An index into a list of `size` items; -1 when absent and not `required`.
int Index(const json& object, const char* key, std::size_t size, bool required) {
    const json* v = Member(object, key);
    if (!v) {
        if (required) Fail(std::string("\"") + key + "\" is missing");
        return -1;
    }
    // This has to come before size - 1 below, which for an empty list would wrap round to a huge
    // limit and let any index through.
    if (size == 0) Fail(std::string("\"") + key + "\" refers to a part the file does not have");
    return int(Whole(*v, key, size - 1));
}

std::string Text(const json& object, const char* key) {
    const json* v = Member(object, key);
    if (!v) return {};
    if (!v->is_string()) Fail(std::string("\"") + key + "\" is not a text");
    return v->get<std::string>();
}

// As many finite numbers as `fallback` holds, or `fallback` when absent.
std::vector<float> Numbers(const json& object, const char* key, std::vector<float> fallback) {
    const json* v = Member(object, key);
    if (!v) return fallback;
    if (!v->is_array() || v->size() != fallback.size())
        Fail(std::string("\"") + key + "\" needs " + std::to_string(fallback.size()) + " numbers");
    std::vector<float> out;
    for (auto& item : *v) {
        // Anything that is not a number becomes NAN, which fails the comparison below. The range
        // is tested as a double, before narrowing: 1e39 is a fine double but too large for a
        // float.
        const double value = item.is_number() ? item.get<double>() : NAN;
        if (!(std::abs(value) <= std::numeric_limits<float>::max()))
            Fail(std::string("\"") + key + "\" holds a value that is not a finite number");
        out.push_back(float(value));
    }
    return out;
}

// ---- buffers ---------------------------------------------------------------

int Base64Value(std::uint8_t c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Collects six bits a character and writes a byte whenever eight are held. For "TW" the values 19
// and 22 make 1238 in 12 bits; 1238 >> 4 is 77, the first byte, and four bits wait for the next
// character.
Bytes DecodeBase64(std::string_view text) {
    while (!text.empty() && text.back() == '=') text.remove_suffix(1);
    // A single left-over character carries six bits, too few for a byte. Two or three left over
    // give one or two bytes, so text without its "=" padding is accepted.
    if (text.size() % 4 == 1) Fail("the embedded data is cut short");
    Bytes out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t bits = 0;
    int held = 0;
    for (char c : text) {
        const int value = Base64Value(std::uint8_t(c));
        if (value < 0) Fail("the embedded data is not base64");
        // Bits already written are not cleared: they move up and fall off the top, and the cast to
        // a byte below drops those that remain.
        bits = bits << 6 | std::uint32_t(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            out.push_back(std::uint8_t(bits >> held));
        }
    }
    return out;
}

// A buffer's address as a path: percent escapes decoded, and only a plain
// relative path below the model's folder (no scheme, no absolute path, no
// "." or ".." step).
std::string RelativePath(const std::string& uri) {
    std::string path;
    for (std::size_t i = 0; i < uri.size(); ++i) {
        if (uri[i] != '%') {
            path += uri[i];
            continue;
        }
        // Gives -1 past the end of the text as well as for a character that is not a hex digit, so
        // a "%" too near the end is refused without reading out of range.
        auto hex = [&](std::size_t at) {
            const int c = at < uri.size() ? std::tolower(std::uint8_t(uri[at])) : -1;
            return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        };
        const int high = hex(i + 1), low = hex(i + 2);
        if (high < 0 || low < 0) Fail("the buffer address \"" + uri + "\" is malformed");
        path += char(high * 16 + low);
        i += 2;
    }
    // The checks run on the decoded path, so "%2e%2e/a" is seen as "../a". The length 5 is spelled
    // out because the last forbidden character is a zero byte, where a plain C string would end.
    bool plain = !path.empty() && path.find_first_of(std::string(":\\?#\0", 5)) == path.npos;
    for (std::size_t begin = 0; plain;) {
        const std::size_t end = path.find('/', begin);
        const std::string_view part =
            std::string_view(path).substr(begin, end == path.npos ? end : end - begin);
        // An empty step stands for a leading, trailing or doubled slash: "/a" splits into an empty
        // step and "a", which is how an absolute path is refused.
        plain = !part.empty() && part != "." && part != "..";
        if (end == path.npos) break;
        begin = end + 1;
    }
    if (!plain)
        Fail("the buffer address \"" + uri + "\" is not a relative path inside the content");
    return path;
}

// A stretch of one buffer, inside it by ReadView's checks. `buffer` points into the Reader's own
// list, and a stride of 0 means the elements are packed without gaps.
struct BufferView {
    const Bytes* buffer = nullptr;
    std::uint64_t offset = 0, length = 0, stride = 0;
};

// What an accessor reads: `count` elements of `components` values each.
struct Accessor {
    const std::uint8_t* data = nullptr;  // null: every value is zero
    std::uint64_t count = 0, stride = 0;
    int componentType = 0;
    int components = 0;
    bool normalized = false;
};

constexpr int kByte = 5120, kUnsignedByte = 5121, kShort = 5122, kUnsignedShort = 5123,
              kUnsignedInt = 5125, kFloat = 5126;

// Zero marks a kind that is not read; Access turns it into a failure, so the loops that fetch
// values meet only the six kinds listed.
int ComponentSize(int type) {
    switch (type) {
        case kByte:
        case kUnsignedByte:
            return 1;
        case kShort:
        case kUnsignedShort:
            return 2;
        case kUnsignedInt:
        case kFloat:
            return 4;
        default:
            return 0;
    }
}

int ComponentCount(const std::string& type) {
    if (type == "SCALAR") return 1;
    if (type == "VEC2") return 2;
    if (type == "VEC3") return 3;
    if (type == "VEC4") return 4;
    return 0;  // matrices are never read here
}

// Turns accessor numbers into plain arrays. Floats and Indices both go through Access, whose range
// checks let their loops read raw bytes without further tests. An accessor is checked when it is
// asked for, so one that is not used cannot make the file fail.
class Reader {
  public:
    // The views point into buffers_, so a copied Reader's views would still lead to the first
    // one's buffers. The document is held by reference and must outlive the Reader.
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    Reader(const json& document, std::vector<Bytes> buffers)
        : doc_(document), buffers_(std::move(buffers)) {
        // The views are read once buffers_ is in its final place, because ReadView takes addresses
        // inside it. That vector must not change afterwards.
        for (const json& view : List(doc_, "bufferViews")) views_.push_back(ReadView(view));
    }

    // Every value of an accessor of `components` per element, as floats.
    std::vector<float> Floats(int index, int components) const {
        const Accessor a = Access(index);
        if (a.components != components)
            Fail("accessor " + std::to_string(index) + " has " + std::to_string(a.components) +
                 " values an element where " + std::to_string(components) + " are needed");
        // Value has no case of its own for this kind and would read it as an unsigned short, so it
        // has to be stopped here.
        if (a.componentType == kUnsignedInt)
            Fail("accessor " + std::to_string(index) + " holds 32-bit whole numbers");
        std::vector<float> out(std::size_t(a.count) * std::size_t(components));
        if (!a.data) return out;
        const int size = ComponentSize(a.componentType);
        for (std::uint64_t e = 0; e < a.count; ++e)
            for (int c = 0; c < components; ++c) {
                // Elements lie `stride` bytes apart with their components side by side: for floats
                // at a stride of 24, component 1 of element 2 starts at byte 2 * 24 + 4 = 52.
                const std::uint8_t* p = a.data + e * a.stride + std::uint64_t(c * size);
                float v = Value(p, a.componentType, a.normalized);
                if (!std::isfinite(v))
                    Fail("accessor " + std::to_string(index) + " holds a value that is not finite");
                out[std::size_t(e) * std::size_t(components) + std::size_t(c)] = v;
            }
        return out;
    }

    // Accepts single unsigned values of one, two or four bytes, widened to 32 bits. It does not
    // know the vertex count, so ReadMesh compares the results with it.
    std::vector<std::uint32_t> Indices(int index) const {
        const Accessor a = Access(index);
        if (a.components != 1 ||
            !(a.componentType == kUnsignedByte || a.componentType == kUnsignedShort ||
              a.componentType == kUnsignedInt))
            Fail("accessor " + std::to_string(index) + " is not of vertex indices");
        std::vector<std::uint32_t> out(std::size_t(a.count));
        if (!a.data) return out;
        for (std::uint64_t e = 0; e < a.count; ++e) {
            const std::uint8_t* p = a.data + e * a.stride;
            std::uint32_t v = p[0];
            if (a.componentType != kUnsignedByte) v |= std::uint32_t(p[1]) << 8;
            if (a.componentType == kUnsignedInt)
                v |= std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
            out[std::size_t(e)] = v;
        }
        return out;
    }

    std::size_t accessorCount() const { return List(doc_, "accessors").size(); }

  private:
    BufferView ReadView(const json& view) const {
        BufferView v;
        v.buffer = &buffers_[std::size_t(Index(view, "buffer", buffers_.size(), true))];
        const std::uint64_t size = v.buffer->size();
        if (!Member(view, "byteLength")) Fail("a buffer view has no \"byteLength\"");
        v.offset = Whole(view, "byteOffset", 0, std::numeric_limits<std::uint64_t>::max());
        v.length = Whole(view, "byteLength", 0, std::numeric_limits<std::uint64_t>::max());
        // The length is compared with what is left after the offset, because offset + length could
        // wrap round at 64 bits and seem to fit.
        if (v.offset > size || v.length > size - v.offset)
            Fail("a buffer view reaches past the end of its buffer");
        v.stride = Whole(view, "byteStride", 0, 252);
        // A stride written as 0 is refused, so a stored 0 can only mean that the file gave none.
        if (Member(view, "byteStride") && (v.stride < 4 || v.stride % 4 != 0))
            Fail("a buffer view's \"byteStride\" is not a multiple of 4 from 4 to 252");
        return v;
    }

    // An accessor, checked to lie inside its view.
    Accessor Access(int index) const {
        const json& accessors = List(doc_, "accessors");
        if (index < 0 || std::size_t(index) >= accessors.size())
            Fail("accessor " + std::to_string(index) + " does not exist");
        const json& accessor = accessors[std::size_t(index)];
        const std::string name = "accessor " + std::to_string(index);
        if (Member(accessor, "sparse")) Fail(name + " is sparse, which is not read");
        Accessor a;
        const json* type = Member(accessor, "componentType");
        // A missing or non-integer kind becomes 0, which the size test below refuses along with
        // unknown kinds.
        a.componentType = type && type->is_number_integer() ? type->get<int>() : 0;
        a.components = ComponentCount(Text(accessor, "type"));
        const int size = ComponentSize(a.componentType);
        if (size == 0 || a.components == 0) Fail(name + " has a kind that is not read");
        const json* normalized = Member(accessor, "normalized");
        if (normalized && !normalized->is_boolean())
            Fail(name + ": \"normalized\" is not true or false");
        a.normalized = normalized && normalized->get<bool>();
        const std::uint64_t element = std::uint64_t(size) * std::uint64_t(a.components);
        const int viewIndex = Index(accessor, "bufferView", views_.size(), false);
        // A count above the largest buffer could not fit anywhere.
        std::uint64_t largest = 1;
        for (auto& buffer : buffers_) largest = std::max<std::uint64_t>(largest, buffer.size());
        if (!Member(accessor, "count")) Fail(name + " has no \"count\"");
        // Without a view there is no buffer to bound the count, so a limit of 1,048,576 elements
        // keeps a tiny file from asking for a huge array of zeros.
        a.count = Whole(accessor, "count", 0, viewIndex < 0 ? std::uint64_t(1) << 20 : largest);
        if (a.count == 0) Fail(name + " is empty");
        if (viewIndex < 0) return a;
        const BufferView& view = views_[std::size_t(viewIndex)];
        a.stride = view.stride ? view.stride : element;
        if (a.stride < element) Fail(name + " has elements larger than its view's stride");
        // The last element needs only its own bytes, not a whole stride: three 12-byte elements at
        // a stride of 24 end at 2 * 24 + 12 = 60.
        const std::uint64_t offset = Whole(accessor, "byteOffset", 0, view.length);
        // count <= the largest buffer and stride <= 252 keep this from overflowing.
        if (offset + a.stride * (a.count - 1) + element > view.length)
            Fail(name + " reaches past the end of its buffer view");
        a.data = view.buffer->data() + view.offset + offset;
        return a;
    }

    // Multi-byte values are joined by shifts, lowest byte first, so the result does not depend on
    // the machine's byte order or on how `p` is aligned. A normalized whole number is scaled to
    // 0..1, or to -1..1 for signed kinds.
    static float Value(const std::uint8_t* p, int type, bool normalized) {
        switch (type) {
            case kFloat: {
                float v;
                std::uint32_t raw = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                    std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
                std::memcpy(&v, &raw, sizeof v);
                return v;
            }
            case kByte: {
                const float v = float(std::int8_t(p[0]));
                // The signed range is lopsided: -128 / 127 is about -1.008, so it is held at -1.
                // The short case below does the same for -32768.
                return normalized ? std::max(v / 127.0f, -1.0f) : v;
            }
            case kUnsignedByte:
                return normalized ? float(p[0]) / 255.0f : float(p[0]);
            case kShort: {
                const float v = float(std::int16_t(std::uint16_t(p[0] | p[1] << 8)));
                return normalized ? std::max(v / 32767.0f, -1.0f) : v;
            }
            default: {  // unsigned short
                const float v = float(std::uint16_t(p[0] | p[1] << 8));
                return normalized ? v / 65535.0f : v;
            }
        }
    }

    const json& doc_;
    std::vector<Bytes> buffers_;
    std::vector<BufferView> views_;
};

// ---- the parts of the model ----------------------------------------------

std::vector<Vector3> Vectors(const std::vector<float>& values) {
    std::vector<Vector3> out(values.size() / 3);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = {values[i * 3], values[i * 3 + 1], values[i * 3 + 2]};
    return out;
}

Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Smooth normals: each vertex takes the sum of its faces' normals, weighted by area.
std::vector<Vector3> FaceNormals(const ModelPrimitive& p) {
    std::vector<Vector3> normals(p.positions.size());
    for (std::size_t i = 0; i + 2 < p.indices.size(); i += 3) {
        const std::uint32_t a = p.indices[i], b = p.indices[i + 1], c = p.indices[i + 2];
        // The cross product's length is twice the triangle's area, so adding it without
        // normalizing is what gives large faces more weight.
        const Vector3 n = Cross(p.positions[b] - p.positions[a], p.positions[c] - p.positions[a]);
        for (std::uint32_t v : {a, b, c}) normals[v] = normals[v] + n;
    }
    for (Vector3& n : normals) {
        const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // A vertex that no triangle uses, or only triangles without area, has a zero sum. It gets
        // a fixed normal along z, as dividing by its length would give NaN.
        n = length > 0 ? n * (1 / length) : Vector3{0, 0, 1};
    }
    return normals;
}

// Triangle lists from the drawing mode; false for points and lines.
bool Triangles(int mode, std::vector<std::uint32_t>& indices) {
    constexpr int kTriangles = 4, kStrip = 5, kFan = 6;
    if (mode >= 0 && mode < kTriangles) return false;
    if (mode == kTriangles) {
        if (indices.size() % 3 != 0) Fail("a primitive's triangles are cut short");
        return true;
    }
    if (mode != kStrip && mode != kFan) Fail("a primitive has an unknown drawing mode");
    std::vector<std::uint32_t> list;
    // Five strip vertices give 0 1 2, then 1 3 2, then 2 3 4; a fan of five gives 0 1 2, 0 2 3, 0
    // 3 4. Fewer than three give an empty list. The result is built apart because an index is read
    // for several triangles.
    for (std::size_t i = 0; i + 2 < indices.size(); ++i) {
        if (mode == kFan)
            list.insert(list.end(), {indices[0], indices[i + 1], indices[i + 2]});
        else if (i % 2 == 0)
            list.insert(list.end(), {indices[i], indices[i + 1], indices[i + 2]});
        else  // every other strip triangle is turned round to keep the winding
            list.insert(list.end(), {indices[i], indices[i + 2], indices[i + 1]});
    }
    indices = std::move(list);
    return true;
}

// White stands in when the primitive names no material or the material has no such section; a
// factor outside 0 to 1 is clamped, not refused.
Color BaseColor(const json& doc, const json& primitive) {
    const json& materials = List(doc, "materials");
    const int index = Index(primitive, "material", materials.size(), false);
    if (index < 0) return Color::White();
    const json* pbr = Member(materials[std::size_t(index)], "pbrMetallicRoughness");
    if (!pbr) return Color::White();
    const std::vector<float> c = Numbers(*pbr, "baseColorFactor", {1, 1, 1, 1});
    return {Clamp01(c[0]), Clamp01(c[1]), Clamp01(c[2]), Clamp01(c[3])};
}

ModelMesh ReadMesh(const json& doc, const Reader& reader, const json& mesh) {
    ModelMesh out;
    out.name = Text(mesh, "name");
    for (const json& primitive : List(mesh, "primitives")) {
        const json* attributes = Member(primitive, "attributes");
        if (!attributes || !attributes->is_object()) Fail("a primitive has no attributes");
        ModelPrimitive p;
        const std::size_t accessors = reader.accessorCount();
        p.positions = Vectors(reader.Floats(Index(*attributes, "POSITION", accessors, true), 3));
        const int normals = Index(*attributes, "NORMAL", accessors, false);
        if (normals >= 0) {
            p.normals = Vectors(reader.Floats(normals, 3));
            if (p.normals.size() != p.positions.size())
                Fail("a primitive has not one normal for each position");
        }
        const int indices = Index(primitive, "indices", accessors, false);
        if (indices >= 0) {
            p.indices = reader.Indices(indices);
        } else {
            p.indices.resize(p.positions.size());
            // Without an index list the vertices are used in order, so the steps below can treat
            // both cases alike.
            for (std::size_t i = 0; i < p.indices.size(); ++i) p.indices[i] = std::uint32_t(i);
        }
        // This must come before FaceNormals, which looks up positions by index without checking.
        // Triangles only rearranges these numbers, so they stay in range afterwards.
        for (std::uint32_t i : p.indices)
            if (i >= p.positions.size()) Fail("a primitive refers to a vertex it does not have");
        // A missing mode means 4, a triangle list. Points and lines are skipped, so a mesh may end
        // up with fewer primitives than the file lists, or with none.
        if (!Triangles(int(Whole(primitive, "mode", 4, 6)), p.indices)) continue;
        // Has to follow Triangles, since FaceNormals takes the indices three at a time.
        if (p.normals.empty()) p.normals = FaceNormals(p);
        p.baseColor = BaseColor(doc, primitive);
        out.primitives.push_back(std::move(p));
    }
    return out;
}

// Called once for each node in the file, so nodeCount is at least 1 and nodeCount - 1 cannot wrap.
// The child numbers are only range-checked here; LinkNodes checks that they form a tree.
ModelNode ReadNode(const json& node, std::size_t nodeCount, std::size_t meshCount) {
    ModelNode out;
    out.name = Text(node, "name");
    out.mesh = Index(node, "mesh", meshCount, false);
    for (const json& child : List(node, "children"))
        out.children.push_back(int(Whole(child, "children", nodeCount - 1)));
    if (Member(node, "matrix")) {
        Matrix4 m;
        // The file lists a matrix by columns, the same order as Matrix4, so the sixteen values are
        // copied straight across.
        const std::vector<float> values = Numbers(node, "matrix", std::vector<float>(16));
        std::copy(values.begin(), values.end(), m.m.begin());
        out.matrix = m;
    }
    const std::vector<float> t = Numbers(node, "translation", {0, 0, 0});
    const std::vector<float> r = Numbers(node, "rotation", {0, 0, 0, 1});
    const std::vector<float> s = Numbers(node, "scale", {1, 1, 1});
    out.rest = {{t[0], t[1], t[2]}, Normalized({r[0], r[1], r[2], r[3]}), {s[0], s[1], s[2]}};
    return out;
}

// Gives each node its parent and lists the shown scene's nodes, parents
// first; a node with two parents, or a cycle, makes the file unreadable.
void LinkNodes(const json& doc, Model& model) {
    const std::size_t count = model.nodes.size();
    for (std::size_t n = 0; n < count; ++n)
        for (int child : model.nodes[n].children) {
            ModelNode& c = model.nodes[std::size_t(child)];
            if (std::size_t(child) == n) Fail("a node is its own child");
            // This also catches a parent that lists the same child twice, as the second mention
            // finds the parent already set.
            if (c.parent >= 0) Fail("a node has two parents");
            c.parent = int(n);
        }
    // Every node has at most one parent, so walking down from `roots` meets
    // each node once at most; nodes on a cycle are never met.
    auto walk = [&](const std::vector<int>& roots) {
        std::vector<int> order;
        std::vector<bool> seen(count);
        // Roots and children are pushed in reverse so that the first is popped first. The order is
        // then depth-first as the file lists them, with a node placed before its children.
        std::vector<int> stack(roots.rbegin(), roots.rend());
        while (!stack.empty()) {
            const int n = stack.back();
            stack.pop_back();
            if (seen[std::size_t(n)]) Fail("a scene lists a node twice");
            seen[std::size_t(n)] = true;
            order.push_back(n);
            const auto& children = model.nodes[std::size_t(n)].children;
            stack.insert(stack.end(), children.rbegin(), children.rend());
        }
        return order;
    };
    std::vector<int> parentless;
    for (std::size_t n = 0; n < count; ++n)
        if (model.nodes[n].parent < 0) parentless.push_back(int(n));
    // Nodes on a cycle all have parents, so the walk misses them: two nodes that are each other's
    // child give 0 nodes out of 2. The whole file is checked, not just the shown scene.
    if (walk(parentless).size() != count) Fail("the nodes form a cycle");

    const json& scenes = List(doc, "scenes");
    if (scenes.empty()) {
        model.shown = walk(parentless);
        return;
    }
    std::vector<int> roots;
    // Without a "scene" entry Index gives -1, which is raised to 0 to pick the first scene.
    const int scene = std::max(0, Index(doc, "scene", scenes.size(), false));
    for (const json& root : List(scenes[std::size_t(scene)], "nodes")) {
        if (count == 0) Fail("a scene lists a node the file does not have");
        const std::size_t n = std::size_t(Whole(root, "nodes", count - 1));
        // Scene roots must be without parents; otherwise NodeMatrices would multiply by the matrix
        // of a parent that is not in `shown` and was never worked out.
        if (model.nodes[n].parent >= 0) Fail("a scene lists a node that is not a root");
        roots.push_back(int(n));
    }
    model.shown = walk(roots);
}

ModelAnimation ReadAnimation(const json& animation, const Reader& reader, std::size_t index,
                             std::size_t nodeCount) {
    ModelAnimation out;
    // An animation without a name is called by its position in the list, "0" for the first, so
    // FindAnimation can still reach it.
    out.name = Member(animation, "name") ? Text(animation, "name") : std::to_string(index);
    const json& samplers = List(animation, "samplers");
    for (const json& channel : List(animation, "channels")) {
        const json& sampler =
            samplers[std::size_t(Index(channel, "sampler", samplers.size(), true))];
        const json* target = Member(channel, "target");
        if (!target || !target->is_object()) Fail("an animation channel has no target");
        const std::string path = Text(*target, "path");
        ModelChannel c;
        if (path == "translation")
            c.property = ModelProperty::Translation;
        else if (path == "rotation")
            c.property = ModelProperty::Rotation;
        else if (path == "scale")
            c.property = ModelProperty::Scale;
        else
            continue;  // morph weights and the like are not played
        c.node = Index(*target, "node", nodeCount, false);
        if (c.node < 0) continue;
        const std::string interpolation =
            Member(sampler, "interpolation") ? Text(sampler, "interpolation") : "LINEAR";
        // Cubic keys carry tangents around each value; the values are played straight.
        const bool cubic = interpolation == "CUBICSPLINE";
        if (interpolation == "STEP")
            c.interpolation = ModelInterpolation::Step;
        else if (interpolation != "LINEAR" && !cubic)
            Fail("an animation sampler has an unknown interpolation");
        const std::size_t accessors = reader.accessorCount();
        std::vector<float> times = reader.Floats(Index(sampler, "input", accessors, true), 1);
        const std::size_t size = c.property == ModelProperty::Rotation ? 4 : 3;
        std::vector<float> values =
            reader.Floats(Index(sampler, "output", accessors, true), int(size));
        const std::size_t keys = times.size(), perKey = cubic ? 3 : 1;
        // Two rotation keys need 2 * 4 = 8 values, or 24 when cubic. Sample relies on this match,
        // as it finds a key's values by position alone.
        if (values.size() != keys * size * perKey)
            Fail("an animation sampler has not one value for each time");
        // Sample searches the times by halves, which works only on ascending ones. Equal
        // neighbours are allowed.
        if (!std::is_sorted(times.begin(), times.end()))
            Fail("an animation sampler's times go backwards");
        if (cubic) {
            std::vector<float> middle;
            for (std::size_t k = 0; k < keys; ++k) {
                // A cubic key is stored as tangent, value, tangent. For key 1 of a translation the
                // value starts at (1 * 3 + 1) * 3 = 12. Keeping only the middles leaves key k at k
                // * size, the layout Sample expects.
                auto from = values.begin() + std::ptrdiff_t((k * 3 + 1) * size);
                middle.insert(middle.end(), from, from + std::ptrdiff_t(size));
            }
            values = std::move(middle);
        }
        c.times = std::move(times);
        c.values = std::move(values);
        // back() needs at least one time, which Access ensures by refusing a count of 0. The
        // animation lasts as long as its longest channel.
        out.length = std::max(out.length, c.times.back());
        out.channels.push_back(std::move(c));
    }
    return out;
}

// Covers the shown nodes in their rest pose, so an animation can carry the model outside these
// bounds. It needs `shown` and the parents from LinkNodes.
void ComputeBounds(Model& model) {
    const std::vector<Matrix4> world = model.NodeMatrices(model.Pose(nullptr, 0));
    const float inf = std::numeric_limits<float>::infinity();
    Vector3 lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    for (int n : model.shown) {
        const ModelNode& node = model.nodes[std::size_t(n)];
        if (node.mesh < 0) continue;
        for (auto& primitive : model.meshes[std::size_t(node.mesh)].primitives)
            for (Vector3 p : primitive.positions) {
                const Vector3 q = world[std::size_t(n)].ApplyPoint(p);
                lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
                hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
            }
    }
    // Still inverted means that no vertex was met, so both corners become zero instead of
    // infinity.
    if (lo.x > hi.x) lo = hi = {};
    model.boundsMin = lo;
    model.boundsMax = hi;
}

// The buffers a document names: embedded, in files beside it, or the
// binary chunk of a .glb (`binary`, the first buffer's when it has no address).
std::vector<Bytes> ReadBuffers(const json& doc, const Bytes* binary,
                               const ModelFileReader& readFile) {
    std::vector<Bytes> buffers;
    for (const json& buffer : List(doc, "buffers")) {
        if (!Member(buffer, "byteLength")) Fail("a buffer has no \"byteLength\"");
        const std::uint64_t length =
            Whole(buffer, "byteLength", 0, std::numeric_limits<std::uint32_t>::max());
        Bytes data;
        if (!Member(buffer, "uri")) {
            // Only the first buffer may lack an address, and only in a .glb file.
            if (!binary || !buffers.empty()) Fail("a buffer has no data");
            data = *binary;
        } else {
            const std::string uri = Text(buffer, "uri");
            constexpr std::string_view kData = "data:";
            if (uri.compare(0, kData.size(), kData) == 0) {
                const std::size_t comma = uri.find(',');
                const std::string_view header = std::string_view(uri).substr(0, comma);
                if (comma == uri.npos || header.size() < 7 ||
                    header.substr(header.size() - 7) != ";base64")
                    Fail("an embedded buffer is not base64");
                data = DecodeBase64(std::string_view(uri).substr(comma + 1));
            } else {
                auto file = readFile ? readFile(RelativePath(uri)) : std::nullopt;
                if (!file) Fail("cannot read the buffer \"" + uri + "\"");
                data = std::move(*file);
            }
        }
        // Data may run longer than declared, for example a 10-byte buffer padded to 12 in its
        // chunk. The tail is cut off so that views are checked against the declared length.
        if (data.size() < length) Fail("a buffer is shorter than its \"byteLength\"");
        data.resize(std::size_t(length));
        buffers.push_back(std::move(data));
    }
    return buffers;
}

std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

Model ReadModel(const Bytes& bytes, const ModelFileReader& readFile) {
    json doc;
    Bytes binary;
    bool glb = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    if (glb) {
        // A 12-byte header, then chunks of (length, kind, data): JSON first,
        // then an optional binary one.
        if (bytes.size() < 20 || U32(&bytes[4]) != 2) Fail("not a version 2 binary file");
        // Takes the smaller of the real size and the size in the header, so neither trailing bytes
        // nor an overstated header can move the reading past the data.
        const std::size_t end = std::min<std::size_t>(bytes.size(), U32(&bytes[8]));
        std::size_t at = 12;
        for (int chunk = 0; chunk < 2 && at + 8 <= end; ++chunk) {
            const std::size_t length = U32(&bytes[at]);
            const std::uint32_t kind = U32(&bytes[at + 4]);
            // The loop condition ensures at + 8 <= end, so this subtraction cannot wrap, and
            // comparing this way avoids adding an untested length.
            if (length > end - at - 8) Fail("a chunk is cut short");
            const auto from = bytes.begin() + std::ptrdiff_t(at + 8);
            const auto to = from + std::ptrdiff_t(length);
            if (chunk == 0) {
                if (kind != 0x4E4F534A) Fail("the first chunk is not JSON");
                doc = json::parse(from, to);
            } else if (kind == 0x004E4942) {
                binary.assign(from, to);
            }
            at += 8 + length;
        }
        if (at == 12) Fail("the binary file has no JSON chunk");
    } else {
        doc = json::parse(bytes.begin(), bytes.end());
    }
    if (!doc.is_object()) Fail("the document is not a JSON object");
    const json* asset = Member(doc, "asset");
    const std::string version = asset ? Text(*asset, "version") : "";
    if (version.compare(0, 2, "2.") != 0) Fail("not a version 2 model");

    // The Reader keeps a reference to `doc`, so `doc` must stay in place and unchanged until the
    // model is built.
    const Reader reader(doc, ReadBuffers(doc, glb ? &binary : nullptr, readFile));
    Model model;
    // The order matters: nodes are checked against the number of meshes, LinkNodes needs all the
    // nodes, animations are checked against the node count, and ComputeBounds needs the linked
    // nodes.
    for (const json& mesh : List(doc, "meshes"))
        model.meshes.push_back(ReadMesh(doc, reader, mesh));
    const json& nodes = List(doc, "nodes");
    for (const json& node : nodes)
        model.nodes.push_back(ReadNode(node, nodes.size(), model.meshes.size()));
    LinkNodes(doc, model);
    const json& animations = List(doc, "animations");
    for (std::size_t i = 0; i < animations.size(); ++i)
        model.animations.push_back(ReadAnimation(animations[i], reader, i, model.nodes.size()));
    ComputeBounds(model);
    return model;
}

}  // namespace

// `what` is written only on failure. JSON errors are caught beside BadModel because the parser
// throws its own type; an exception of another kind, such as one from `readFile`, passes on to the
// caller.
std::optional<Model> DecodeModel(const std::vector<std::uint8_t>& bytes,
                                 const ModelFileReader& readFile, std::string& what) {
    try {
        return ReadModel(bytes, readFile);
    } catch (const BadModel& e) {
        what = e.what();
    } catch (const nlohmann::json::exception& e) {
        what = e.what();
    }
    return std::nullopt;
}

}  // namespace rt
