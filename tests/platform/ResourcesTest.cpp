/*
 * Checks the decoders for WAV, Ogg Vorbis and pictures, then the store that finds, decodes and
 * caches content by path. Most inputs are built in memory byte by byte, so a case can get a single
 * field wrong; three Ogg sounds come from the test data. The decoder tests compare known samples
 * and pixels, then feed in cut, randomly changed and specially damaged copies, which must be
 * refused or give well-formed output. The store tests share a fixture with a temporary content
 * root, a folder beside it that must stay out of reach, and a log that shows which failures were
 * reported.
 */
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace fs = std::filesystem;
using rt::Log;
using rt::LogLevel;
using rt::ResourceStore;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The committed Ogg fixtures were made with
//   sox -n -r 22050 -c 1 tone.ogg synth 0.25 sine 440
//   sox -n -r 22050 -c 2 -C 0 stereo.ogg synth 0.1 sine 440 sine 880
const fs::path kData = fs::path(ANIMALS_TEST_DATA) / "resources";

// A file that cannot be opened gives an empty vector and no error, so tests check the size or the
// decoded result before going on.
Bytes ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Makes the parent folders first, since an ofstream creates only the file itself. The stream
// closes on return, so the bytes can be read back at once.
void WriteBytes(const fs::path& file, const Bytes& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Goes through WriteBytes and its binary mode, so a byte order mark or a newline reaches the disk
// unchanged.
void WriteText(const fs::path& file, const std::string& text) {
    WriteBytes(file, Bytes(text.begin(), text.end()));
}

// Appends the low 16 bits, low byte first as RIFF has them: 0x4000 becomes 00 40. Higher bits are
// dropped, so a sign-extended negative sample can be passed as it is.
void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
// Low half first, which keeps the whole number little-endian: 0x12345678 becomes 78 56 34 12.
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Copies exactly four characters and no terminating zero, so the tag must have at least four.
void PutTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(tag[i]));
}
void PutChunk(Bytes& b, const char* tag, const Bytes& body) {
    PutTag(b, tag);
    Put32(b, std::uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    // The size field above leaves this padding byte out, yet the next chunk starts after it: a
    // 3-byte body takes 4 + 4 + 3 + 1 = 12 bytes.
    if (body.size() & 1) b.push_back(0);
}

// The header values for MakeWav, given by position in the tests. They are written without a check,
// so a case can ask for zero channels or 12-bit samples.
struct WavFormat {
    int tag = 1;  // 1 integer PCM, 3 float, 0xFFFE extensible
    int channels = 1;
    int rate = 8000;
    int bits = 16;
    int subTag = 1;  // the format inside an extensible header
};

// A RIFF/WAVE file; `before` chunks go ahead of "fmt " to be skipped.
Bytes MakeWav(const WavFormat& f, const Bytes& samples, const std::vector<Bytes>& before = {}) {
    Bytes fmt;
    Put16(fmt, std::uint32_t(f.tag));
    Put16(fmt, std::uint32_t(f.channels));
    Put32(fmt, std::uint32_t(f.rate));
    // Bytes per second, then bytes per frame: 16-bit stereo at 8000 Hz gives 32000 and 4.
    Put32(fmt, std::uint32_t(f.rate * f.channels * f.bits / 8));
    Put16(fmt, std::uint32_t(f.channels * f.bits / 8));
    Put16(fmt, std::uint32_t(f.bits));
    // The extensible header adds 24 bytes to the usual 16: the extension's size of 22, the valid
    // bits, a channel mask of 0 and a 16-byte format id. Only the id's first two bytes, the
    // subTag, carry a meaning here; the other 14 are filler counting up from 0.
    if (f.tag == 0xFFFE) {
        Put16(fmt, 22);
        Put16(fmt, std::uint32_t(f.bits));
        Put32(fmt, 0);
        Put16(fmt, std::uint32_t(f.subTag));
        for (int i = 0; i < 14; ++i) fmt.push_back(std::uint8_t(i));
    }
    Bytes body;
    PutTag(body, "WAVE");
    // These chunks go in as they are, so they must already have tag, size and padding, as PutChunk
    // makes them.
    for (const auto& chunk : before) body.insert(body.end(), chunk.begin(), chunk.end());
    PutChunk(body, "fmt ", fmt);
    PutChunk(body, "data", samples);
    Bytes file;
    PutTag(file, "RIFF");
    // The RIFF size covers what follows it, the WAVE tag included, so the body is put together
    // before the header.
    Put32(file, std::uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// A short 16-bit mono WAV of `frames` frames.
Bytes SimpleWav(int frames, int rate = 8000) {
    Bytes samples;
    // A ramp of 100 a frame. From frame 328 on the value passes 32767 and wraps in the cast, which
    // is harmless as the callers look at lengths and names, not at samples.
    for (int i = 0; i < frames; ++i) Put16(samples, std::uint32_t(std::int16_t(i * 100)));
    return MakeWav({1, 1, rate, 16}, samples);
}

// The callback stb_image_write gives its output to. It may be called several times for one
// picture, so it appends; the context is the Bytes object to grow.
void AppendToBytes(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// A 2x2 picture: red, green / blue, half-transparent white.
const Bytes kPixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};

Bytes MakePng() {
    Bytes png;
    // The last argument is the row stride: 2 pixels of 4 bytes. PNG loses nothing, so decoding
    // must give back kPixels exactly.
    stbi_write_png_to_func(AppendToBytes, &png, 2, 2, 4, kPixels.data(), 8);
    return png;
}

// One flat grey, because JPEG is lossy: an even colour comes back nearly unchanged, so a test can
// compare it with a small tolerance.
Bytes MakeJpg() {
    Bytes jpg;
    Bytes grey(8 * 8 * 3, 200);
    stbi_write_jpg_to_func(AppendToBytes, &jpg, 8, 8, 3, grey.data(), 90);
    return jpg;
}

// Every strict prefix of `bytes`, and seeded random byte changes of it.
template <class Check>
void ForDamagedCopies(const Bytes& bytes, Check check) {
    // Starts with no bytes at all and stops one short of the whole file. The flag tells the check
    // whether the copy was cut (true) or changed (false).
    for (std::size_t length = 0; length < bytes.size(); ++length)
        check(Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(length)), true);
    // The fixed seed makes the same 300 copies on each run, so a failure can be repeated. Plain
    // modulo is used because the standard's distributions may pick differently between libraries.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        Bytes copy = bytes;
        int changes = 1 + int(random() % 8);
        // The place is taken modulo the size, so `bytes` must not be empty. A new byte can equal
        // the old one, so a copy may even come out intact; a check must not demand that changed
        // copies are refused.
        for (int i = 0; i < changes; ++i) copy[random() % copy.size()] = std::uint8_t(random());
        check(copy, false);
    }
}

// The engine comes by reference and moves on, so a second call gives other bytes than the first.
Bytes RandomBytes(std::mt19937& random, std::size_t size) {
    Bytes bytes(size);
    for (auto& b : bytes) b = std::uint8_t(random());
    return bytes;
}

void ExpectSamplesInRange(const rt::SoundClip& clip) {
    // NaN fails both comparisons, so it is caught too. A failed ASSERT leaves only this helper;
    // the calling test goes on.
    for (float s : clip.samples) ASSERT_TRUE(s >= -1.0f && s <= 1.0f) << s;
}

}  // namespace

// ---- WAV ----

TEST(DecodeWav, ReadsEverySampleFormat) {
    struct Case {
        const char* name;
        WavFormat format;
        Bytes data;
        std::vector<float> expected;
    };
    // Takes the bits of each float as they are and writes them low byte first, whatever the
    // machine's own order is.
    auto floats = [](std::initializer_list<float> values) {
        Bytes b;
        for (float v : values) {
            std::uint32_t raw;
            std::memcpy(&raw, &v, 4);
            Put32(b, raw);
        }
        return b;
    };
    // Integer samples are divided by the size of their negative half: in the 16-bit case 00 80 is
    // -32768 / 32768 = -1, and FF 7F is 32767 / 32768, just under 1. 8-bit samples are unsigned
    // around 128, so 64 gives (64 - 128) / 128 = -0.5. Floats are clamped to -1 and 1, and NaN
    // becomes 0.
    const Case cases[] = {
        {"8-bit", {1, 1, 8000, 8}, {0, 128, 255, 64}, {-1.0f, 0.0f, 127 / 128.0f, -0.5f}},
        {"16-bit",
         {1, 1, 8000, 16},
         {0x00, 0x80, 0x00, 0x00, 0xFF, 0x7F, 0x00, 0x40},
         {-1.0f, 0.0f, 32767 / 32768.0f, 0.5f}},
        {"24-bit",
         {1, 1, 8000, 24},
         {0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x40},
         {-1.0f, -1 / 8388608.0f, 0.5f}},
        {"32-bit",
         {1, 1, 8000, 32},
         {0, 0, 0, 0x80, 0, 0, 0, 0xC0, 0, 0, 0, 0x40},
         {-1.0f, -0.5f, 0.5f}},
        {"float, clamped",
         {3, 1, 8000, 32},
         floats({0.25f, -2.0f, 3.0f, NAN}),
         {0.25f, -1.0f, 1.0f, 0.0f}},
        {"stereo 16-bit",
         {1, 2, 8000, 16},
         {0x00, 0x40, 0x00, 0xC0, 0x00, 0x20, 0x00, 0xE0},
         {0.5f, -0.5f, 0.25f, -0.25f}},
        {"extensible float", {0xFFFE, 2, 8000, 32, 3}, floats({0.5f, -0.5f}), {0.5f, -0.5f}},
        {"extensible 16-bit", {0xFFFE, 1, 8000, 16, 1}, {0x00, 0x40}, {0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = rt::DecodeWav(MakeWav(c.format, c.data));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels, c.format.channels);
        EXPECT_EQ(clip->sampleRate, 8000);
        // A wrong count ends the test here, before the loop could read past the decoded samples.
        ASSERT_EQ(clip->samples.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_FLOAT_EQ(clip->samples[i], c.expected[i]) << "sample " << i;
    }
}

TEST(DecodeWav, SkipsOtherChunksAndDropsAPartialFrame) {
    Bytes list, odd;
    // One even and one odd chunk: a decoder that forgot the padding byte of the odd one would look
    // for "fmt " one byte too early.
    PutChunk(list, "LIST", Bytes(10, 'x'));
    PutChunk(odd, "junk", Bytes(3, 0));  // odd size: padded to an even length
    // Three bytes of stereo 16-bit data: one whole frame and a partial one.
    auto clip =
        rt::DecodeWav(MakeWav({1, 2, 22050, 16}, {0x00, 0x40, 0x00, 0xC0, 0x01}, {list, odd}));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->sampleRate, 22050);
    // The data is five bytes and a 16-bit stereo frame takes four, which leaves one frame and a
    // stray byte.
    EXPECT_EQ(clip->frames(), 1);
    EXPECT_FLOAT_EQ(clip->length(), 1 / 22050.0f);
}

TEST(DecodeWav, RejectsWhatItCannotPlay) {
    struct Case {
        const char* name;
        Bytes file;
    };
    Bytes noData;
    // A RIFF header whose size of 4 covers just the WAVE tag, so neither a format nor a data chunk
    // follows.
    PutTag(noData, "RIFF");
    Put32(noData, 4);
    PutTag(noData, "WAVE");
    Bytes notWave = SimpleWav(4);
    // Byte 8 comes after the RIFF tag and the size. The rest of the file stays playable, so the
    // refusal can only come from this tag.
    std::memcpy(notWave.data() + 8, "AVI ", 4);
    // From "ADPCM" on the data chunk is not empty, so a refusal is due to the format and not to a
    // lack of samples.
    const Case cases[] = {
        {"empty", {}},
        {"no chunks", noData},
        {"not WAVE", notWave},
        {"ADPCM", MakeWav({2, 1, 8000, 4}, Bytes(8, 0))},
        {"12-bit", MakeWav({1, 1, 8000, 12}, Bytes(8, 0))},
        {"64-bit float", MakeWav({3, 1, 8000, 64}, Bytes(8, 0))},
        {"three channels", MakeWav({1, 3, 8000, 16}, Bytes(6, 0))},
        {"no channels", MakeWav({1, 0, 8000, 16}, Bytes(6, 0))},
        {"zero rate", MakeWav({1, 1, 0, 16}, Bytes(6, 0))},
        {"extensible ADPCM", MakeWav({0xFFFE, 1, 8000, 16, 2}, Bytes(6, 0))},
    };
    for (const auto& c : cases) EXPECT_FALSE(rt::DecodeWav(c.file)) << c.name;
}

TEST(DecodeWav, SurvivesTruncatedAndDamagedFiles) {
    Bytes samples;
    // The values go up to 63 * 997 = 62811; from i = 33 on they read as negative 16-bit samples,
    // so both signs occur.
    for (int i = 0; i < 64; ++i) Put16(samples, std::uint32_t(i * 997));
    ForDamagedCopies(MakeWav({1, 2, 8000, 16}, samples), [](const Bytes& bytes, bool truncated) {
        auto clip = rt::DecodeWav(bytes);
        // A cut anywhere leaves a header or data chunk short of its size.
        if (truncated) {
            EXPECT_FALSE(clip) << bytes.size() << " bytes";
        } else if (clip) {
            // A changed copy may still be playable, so only its samples are checked.
            ExpectSamplesInRange(*clip);
        }
    });
    std::mt19937 random(3);
    for (int i = 0; i < 200; ++i) {
        Bytes bytes = RandomBytes(random, random() % 200);
        // The two tags get random bytes past the first checks and into the chunk parsing. They end
        // at byte 12, so shorter inputs stay random throughout.
        if (bytes.size() >= 12) {
            std::memcpy(bytes.data(), "RIFF", 4);
            std::memcpy(bytes.data() + 8, "WAVE", 4);
        }
        if (auto clip = rt::DecodeWav(bytes)) ExpectSamplesInRange(*clip);
    }
}

// ---- Ogg Vorbis ----

TEST(DecodeOggVorbis, DecodesMonoAndStereoFixtures) {
    auto tone = rt::DecodeOggVorbis(ReadBytes(kData / "tone.ogg"));
    ASSERT_TRUE(tone);
    EXPECT_EQ(tone->channels, 1);
    EXPECT_EQ(tone->sampleRate, 22050);
    EXPECT_NEAR(tone->length(), 0.25f, 0.01f);
    ExpectSamplesInRange(*tone);
    // A 440 Hz sine crosses zero about 2 * 440 * 0.25 = 220 times.
    int crossings = 0;
    float peak = 0;
    for (std::size_t i = 1; i < tone->samples.size(); ++i) {
        // Adds 1 where two neighbours differ in sign; a sample of exactly 0 counts as positive.
        crossings += (tone->samples[i - 1] < 0) != (tone->samples[i] < 0);
        peak = std::max(peak, std::fabs(tone->samples[i]));
    }
    EXPECT_NEAR(crossings, 220, 6);
    // The crossings would come out right for a very faint tone as well, so loudness is checked
    // apart from them.
    EXPECT_GT(peak, 0.5f);

    auto stereo = rt::DecodeOggVorbis(ReadBytes(kData / "stereo.ogg"));
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->channels, 2);
    EXPECT_NEAR(stereo->length(), 0.1f, 0.01f);
    // Left is 440 Hz, right 880 Hz: the right channel crosses zero twice as often.
    int left = 0, right = 0;
    // Channels alternate, so frame f has its left sample at 2f and its right at 2f + 1. Starting
    // at 1 keeps the look back inside the samples: f = 1 compares 0 with 2 and 1 with 3.
    for (std::int64_t f = 1; f < stereo->frames(); ++f) {
        left += (stereo->samples[2 * f - 2] < 0) != (stereo->samples[2 * f] < 0);
        right += (stereo->samples[2 * f - 1] < 0) != (stereo->samples[2 * f + 1] < 0);
    }
    // In 0.1 s about 88 crossings are expected on the left and 176 on the right. The ratio fails
    // if the channels are swapped or mixed; the cast avoids an integer division.
    EXPECT_NEAR(double(right) / left, 2.0, 0.1);
}

TEST(DecodeOggVorbis, SurvivesTruncatedDamagedAndForeignData) {
    const Bytes tone = ReadBytes(kData / "tone.ogg");
    // ForDamagedCopies needs at least one byte, so an unreadable fixture has to stop the test
    // here.
    ASSERT_FALSE(tone.empty());
    // The cut flag is ignored: a shortened stream can still hold whole pages of sound, so a
    // shorter clip is as good as a refusal.
    ForDamagedCopies(tone, [](const Bytes& bytes, bool) {
        if (auto clip = rt::DecodeOggVorbis(bytes)) ExpectSamplesInRange(*clip);
    });
    std::mt19937 random(5);
    EXPECT_FALSE(rt::DecodeOggVorbis({}));
    EXPECT_FALSE(rt::DecodeOggVorbis(RandomBytes(random, 4096)));
    // A playable WAV, to show that the Ogg decoder does not take other sound formats.
    EXPECT_FALSE(rt::DecodeOggVorbis(SimpleWav(100)));
}

// Where the header fields of an Ogg Vorbis file with its comment packet on
// the second page lie.
struct VorbisLayout {
    // Finds the packets by walking the pages: an Ogg page is 27 header bytes, the last of them the
    // number of segments, then one length byte per segment, then the data. The file's size is not
    // checked, so the caller must do that first.
    explicit VorbisLayout(const Bytes& file) {
        // The first page has 27 header bytes, one segment length and an identification packet of
        // 30 bytes, so the second starts at 58.
        const std::size_t second = 28 + 30;  // after the first page
        const std::size_t segments = file[second + 26];
        comments = second + 27 + segments;
        // A packet's length is the sum of its segment lengths up to the first one below 255: 255,
        // 255, 40 makes 550. The setup packet starts right after it.
        std::size_t length = 0, i = 0;
        do length += file[second + 27 + i];
        while (file[second + 27 + i++] == 255);
        setup = comments + length;
        // The length follows the 7 bytes that open a Vorbis header packet. Just its low two bytes
        // are read, enough for a vendor text below 65536 bytes.
        vendorLength = std::size_t(file[comments + 7]) | std::size_t(file[comments + 8]) << 8;
    }
    std::size_t identification = 28;  // the first packet
    std::size_t comments, setup, vendorLength;
    // Past the 7 opening bytes, the 4-byte vendor length and the vendor text: with 52 bytes of
    // text the count lies 63 bytes into the packet.
    std::size_t commentCount() const { return comments + 11 + vendorLength; }
};

// Overwrites four bytes in place, low byte first. The file keeps its length, so the offsets found
// by VorbisLayout still hold.
void Put32At(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

TEST(DecodeOggVorbis, RefusesLengthsAndSizesTheHeadersCannotHold) {
    // A sound of the content; the decoder gets it with a few bytes changed.
    const Bytes clip = ReadBytes(kData / "start-dragging.ogg");
    // VorbisLayout reads by offset without a check, so a missing or tiny fixture has to end the
    // test before it is built.
    ASSERT_GT(clip.size(), 1000u);
    const VorbisLayout at(clip);
    // Shows that the walk landed on the comment packet; with wrong offsets the cases below would
    // damage other bytes than they say.
    ASSERT_EQ(at.vendorLength, 52u);
    // The unchanged clip must decode, or the refusals below would prove nothing.
    auto intact = rt::DecodeOggVorbis(clip);
    ASSERT_TRUE(intact);
    EXPECT_EQ(intact->frames(), 1543);

    struct Case {
        const char* what;
        std::function<void(Bytes&)> change;
    };
    // What the packet has left after the 4-byte comment count. Its first comment's length field
    // takes 4 of that, so a length of commentsLeft - 4 reaches the packet's very end and swallows
    // the framing byte.
    const std::uint32_t commentsLeft = std::uint32_t(at.setup - at.commentCount() - 4);
    const Case cases[] = {
        {"vendor length that is negative as a 32-bit number",
         [&](Bytes& b) { Put32At(b, at.comments + 7, 0x80000000); }},
        {"vendor length just below 4 GB",
         [&](Bytes& b) { Put32At(b, at.comments + 7, 0xFFFFFC00); }},
        {"vendor length of -16", [&](Bytes& b) { Put32At(b, at.comments + 7, 0xFFFFFFF0); }},
        {"vendor length one past the packet",
         [&](Bytes& b) {
             // The vendor text starts 11 bytes into the packet, so this is the room left plus one,
             // the smallest length that does not fit.
             Put32At(b, at.comments + 7, std::uint32_t(at.setup - at.comments - 11 + 1));
         }},
        {"comment count beyond the packet",
         [&](Bytes& b) { Put32At(b, at.commentCount(), 1 << 30); }},
        {"comment length that is negative",
         [&](Bytes& b) { Put32At(b, at.commentCount() + 4, 0x80000000); }},
        {"comment length over the framing byte",
         [&](Bytes& b) { Put32At(b, at.commentCount() + 4, commentsLeft - 4); }},
        {"no channels", [&](Bytes& b) { b[at.identification + 11] = 0; }},
        {"three channels", [&](Bytes& b) { b[at.identification + 11] = 3; }},
        {"no sample rate", [&](Bytes& b) { Put32At(b, at.identification + 12, 0); }},
        {"a sample rate of 4 GHz",
         [&](Bytes& b) { Put32At(b, at.identification + 12, 0xFFFFFFFF); }},
        {"block sizes out of range", [&](Bytes& b) { b[at.identification + 28] = 0xFF; }},
        {"a first codebook of 16 million entries of 65535 dimensions",
         [&](Bytes& b) {
             // Two bytes of dimensions, then three bytes of entries, all ones: 65535 and 16777215.
             b[at.setup + 11] = b[at.setup + 12] = 0xFF;
             b[at.setup + 13] = b[at.setup + 14] = b[at.setup + 15] = 0xFF;
         }},
        {"256 codebooks", [&](Bytes& b) { b[at.setup + 7] = 0xFF; }},
        // The first codebook made one of 40 dimensions with values of its own:
        // counting them goes past the int range.
        {"a codebook whose value count leaves the int range",
         [&](Bytes& b) {
             b[at.setup + 11] = 40;
             // Clears bits 2 to 5 and puts the value 1 there. The other bits are kept because
             // Vorbis packs its fields without regard to byte borders, so they belong to the
             // neighbouring fields.
             b[at.setup + 56] = std::uint8_t((b[at.setup + 56] & ~0x3C) | 1 << 2);
         }},
        {"a setup packet cut short by its page", [&](Bytes& b) { b[58 + 27 + 13] = 100; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins with the intact clip, so the damage does not add up from one to the
        // next.
        Bytes damaged = clip;
        c.change(damaged);
        EXPECT_FALSE(rt::DecodeOggVorbis(damaged));
    }
}

// ---- Pictures ----

TEST(DecodePicture, DecodesPngAndJpegToRgba) {
    auto png = rt::DecodePicture(MakePng());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 2);
    EXPECT_EQ(png->height, 2);
    // The half-transparent white pixel must come back as 255, 255, 255, 128: colours are not
    // multiplied by alpha.
    EXPECT_EQ(png->pixels, kPixels);
    EXPECT_EQ(png->rect(), (rt::Rect{0, 0, 2, 2}));

    auto jpg = rt::DecodePicture(MakeJpg());
    ASSERT_TRUE(jpg);
    EXPECT_EQ(jpg->width, 8);
    // Three channels went in and four come out, 256 bytes in all.
    ASSERT_EQ(jpg->pixels.size(), 8u * 8u * 4u);
    EXPECT_NEAR(jpg->pixels[0], 200, 3);
    EXPECT_EQ(jpg->pixels[3], 255);  // opaque alpha added
}

TEST(DecodePicture, RejectsDamagedAndHugePictures) {
    const Bytes png = MakePng();
    ForDamagedCopies(png, [&png](const Bytes& bytes, bool truncated) {
        auto picture = rt::DecodePicture(bytes);
        // Cut anywhere before the closing chunk (12 bytes) it has too few pixels.
        if (truncated && bytes.size() + 12 <= png.size()) {
            EXPECT_FALSE(picture) << bytes.size() << " bytes";
        } else if (picture) {
            // A copy that lost only part of the closing chunk, or whose changes did no harm, may
            // still decode. Its buffer must then fit the size it states.
            EXPECT_EQ(picture->pixels.size(), std::size_t(picture->width * picture->height * 4));
        }
    });
    std::mt19937 random(11);
    EXPECT_FALSE(rt::DecodePicture(RandomBytes(random, 1000)));
    // The same PNG claiming to be 100000 by 100000 pixels, or 8000 by 8000:
    // sides within bounds, but more pixels than any picture of the app.
    Bytes huge = png;
    // Width and height lie at 16 and 20 in a PNG, after the 8-byte signature and the first chunk's
    // length and tag. They are big-endian: 00 01 86 A0 is 100000.
    for (int at : {16, 20})
        huge[at] = 0x00, huge[at + 1] = 0x01, huge[at + 2] = 0x86, huge[at + 3] = 0xA0;
    EXPECT_FALSE(rt::DecodePicture(huge));
    // 00 00 1F 40 is 8000. That makes 64 million pixels, 256 MB as RGBA, so a limit on each side
    // is not enough and the product has to be bounded too.
    for (int at : {16, 20})
        huge[at] = 0x00, huge[at + 1] = 0x00, huge[at + 2] = 0x1F, huge[at + 3] = 0x40;
    EXPECT_FALSE(rt::DecodePicture(huge));
}

// The JPEG marker that opens a scan; the component count and table choices follow it at fixed
// distances.
const Bytes kStartOfScan = {0xFF, 0xDA};
// The tag of a PNG data chunk. Its length is the four bytes right before it.
const Bytes kPngData = {'I', 'D', 'A', 'T'};

TEST(DecodePicture, TakesOnlyPngAndJpegAndJpegTablesItCanUse) {
    const Bytes jpg = MakeJpg();
    ASSERT_TRUE(rt::DecodePicture(jpg));
    // A JPEG with one more Huffman table, unused by its picture, that
    // counts 300 codes where the library has room for 256.
    Bytes crowded(jpg.begin(), jpg.begin() + 2);
    // The segment's length counts its own 2 bytes, 1 for the table's class and slot, 16 counts and
    // the codes: 2 + 17 + 300 = 319.
    const std::size_t codes = 300, length = 2 + 17 + codes;
    // In 0x13 the high half picks an AC table and the low half slot 3.
    for (int b : {0xFF, 0xC4, int(length >> 8), int(length & 0xFF), 0x13})
        crowded.push_back(std::uint8_t(b));
    // One count for each code length from 1 to 16 bits. A count is a single byte, so the 300 are
    // split into 45 codes of 15 bits and 255 of 16.
    for (int i = 0; i < 16; ++i) crowded.push_back(i == 14 ? 45 : i == 15 ? 255 : 0);
    // Values past 255 wrap and repeat in the cast; the number of codes is what matters.
    for (std::size_t i = 0; i < codes; ++i) crowded.push_back(std::uint8_t(i));
    // The new segment sits between the 2-byte start marker and the rest of the picture, which
    // stays whole.
    crowded.insert(crowded.end(), jpg.begin() + 2, jpg.end());
    EXPECT_FALSE(rt::DecodePicture(crowded));
    // The same table with 256 codes is one the library can hold.
    Bytes full(jpg.begin(), jpg.begin() + 2);
    // 0x0113 is 275 = 2 + 17 + 256, and the counts below add up to 1 + 255 = 256.
    for (int b : {0xFF, 0xC4, 0x01, 0x13, 0x13}) full.push_back(std::uint8_t(b));
    for (int i = 0; i < 16; ++i) full.push_back(i == 15 ? 255 : i == 14 ? 1 : 0);
    for (int i = 0; i < 256; ++i) full.push_back(std::uint8_t(i));
    full.insert(full.end(), jpg.begin() + 2, jpg.end());
    EXPECT_TRUE(rt::DecodePicture(full));
    // A scan whose second component decodes with tables no segment defined.
    Bytes undefined = jpg;
    const auto scan =
        std::search(undefined.begin(), undefined.end(), kStartOfScan.begin(), kStartOfScan.end());
    ASSERT_NE(scan, undefined.end());
    ASSERT_EQ(scan[4], 3);  // three components
    // After the marker, the length and the count at 4 come two bytes per component, an id and its
    // tables. So 8 is the second component's choice, and 0x22 names slot 2 for both DC and AC.
    scan[8] = 0x22;
    EXPECT_FALSE(rt::DecodePicture(undefined));

    // A PNG whose data chunk claims 2 GB; the library would make room first.
    Bytes claiming = MakePng();
    const auto data =
        std::search(claiming.begin(), claiming.end(), kPngData.begin(), kPngData.end());
    ASSERT_NE(data, claiming.end());
    // The big-endian length before the tag becomes 7F FF FF FF, or 2147483647 bytes.
    data[-4] = 0x7F, data[-3] = data[-2] = data[-1] = 0xFF;
    EXPECT_FALSE(rt::DecodePicture(claiming));

    // Formats the library reads but the content never holds are refused.
    const Bytes others[] = {
        {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0,   0, 0, ',', 0,
         0,   0,   0,   1,   0,   1,   0, 0, 2, 2, 'D', 1, 0, ';'},
        {'P', '5', '\n', '1', ' ', '1', '\n', '2', '5', '5', '\n', 200},
        {'B', 'M', 58, 0, 0, 0, 0, 0, 0,  0, 54, 0, 0, 0, 40,  0, 0, 0, 1, 0,
         0,   0,   1,  0, 0, 0, 1, 0, 24, 0, 0,  0, 0, 0, 4,   0, 0, 0, 0, 0,
         0,   0,   0,  0, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 255, 0, 0, 0},
    };
    // A GIF, a PGM and a BMP of one pixel each: too small to be refused for their size.
    for (const Bytes& other : others) EXPECT_FALSE(rt::DecodePicture(other));
}

// ---- The store ----

class ResourceStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        base = fs::temp_directory_path() /
               ("animals-resources-" + std::to_string(::getpid()) + "-" + info->name());
        // Clears what an interrupted run of the same name may have left; old files would turn up
        // in the listings.
        fs::remove_all(base);
        root = base / "content";
        outside = base / "outside";
        fs::create_directories(root);
        fs::create_directories(outside);
        log.SetEcho(false);
        // Made last, when the root exists and the log no longer echoes.
        store = std::make_unique<ResourceStore>(root, log);
    }
    // Links made by a test are removed as links; remove_all does not follow them.
    void TearDown() override { fs::remove_all(base); }

    // Counts error lines only. A test that wants complete silence has to look at log.lines()
    // itself.
    int Errors() const {
        int count = 0;
        for (const auto& line : log.lines()) count += line.level == LogLevel::Error;
        return count;
    }

    fs::path base, root, outside;
    // Declared ahead of the store, so it is destroyed after it: the store reports to this very
    // object.
    Log log;
    std::unique_ptr<ResourceStore> store;
};

TEST_F(ResourceStoreTest, LoadsEveryKindNamedByItsStem) {
    WriteBytes(root / "Images/Search/Letter_01.png", MakePng());
    WriteBytes(root / "Images/Photo.jpeg", MakeJpg());
    WriteBytes(root / "Sounds/Click.wav", SimpleWav(800));
    fs::create_directories(root / "Sounds");
    fs::copy_file(kData / "tone.ogg", root / "Sounds/Tone.ogg");
    WriteText(root / "Texts/Hello.txt", "\xEF\xBB\xBFhello\nworld");
    WriteText(root / "Texts/Notes.md", "# notes");
    // The store hands out a video's file and does not decode it, so any text will do.
    WriteText(root / "Videos/Intro.webm", "not decoded here");
    WriteText(root / "Templates/Card.json", R"({"name": "Card", "components": []})");

    rt::Asset<rt::Picture> letter = store->LoadPicture("Images/Search/Letter_01");
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->name, "Letter_01");
    EXPECT_EQ(letter->pixels, kPixels);
    // Paths are given without an extension; .jpeg is found like .png, and .md below like .txt.
    ASSERT_TRUE(store->LoadPicture("Images/Photo"));
    EXPECT_EQ(store->LoadPicture("Images/Photo")->width, 8);

    rt::Asset<rt::SoundClip> click = store->LoadSound("Sounds/Click");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->name, "Click");
    // 800 frames at 8000 Hz.
    EXPECT_FLOAT_EQ(click->length(), 0.1f);
    rt::Asset<rt::SoundClip> tone = store->LoadSound("Sounds/Tone");
    ASSERT_TRUE(tone);
    EXPECT_EQ(tone->sampleRate, 22050);

    rt::Asset<rt::TextAsset> hello = store->LoadText("Texts/Hello");
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->name, "Hello");
    EXPECT_EQ(hello->text, "hello\nworld");  // without the byte order mark
    ASSERT_TRUE(store->LoadText("Texts/Notes"));

    rt::Asset<rt::VideoClip> intro = store->LoadVideo("Videos/Intro");
    ASSERT_TRUE(intro);
    EXPECT_EQ(intro->name, "Intro");
    // Compares the files and not the spelling, since the temporary folder may itself be reached
    // through a link.
    EXPECT_TRUE(fs::equivalent(intro->file, root / "Videos/Intro.webm"));

    rt::Asset<rt::Template> card = store->LoadTemplate("Templates/Card");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->name, "Card");
    EXPECT_EQ(card->path, "Templates/Card");
    EXPECT_EQ(card->document["name"], "Card");

    EXPECT_EQ(Errors(), 0);
}

TEST_F(ResourceStoreTest, CachesByKindAndPath) {
    WriteBytes(root / "A/Same.png", MakePng());
    WriteText(root / "A/Same.json", R"({"objects": []})");
    rt::Asset<rt::Picture> first = store->LoadPicture("A/Same");
    ASSERT_TRUE(first);
    // Changing the file does not change the loaded asset.
    fs::remove(root / "A/Same.png");
    EXPECT_EQ(store->LoadPicture("A/Same"), first);
    // A listing goes by what the folder holds now, so the removed picture is gone from it although
    // it is still cached.
    EXPECT_EQ(store->LoadAllPictures("A"), std::vector<rt::Asset<rt::Picture>>{});
    // The same path is a separate asset of another kind.
    rt::Asset<rt::Template> layout = store->LoadTemplate("A/Same");
    ASSERT_TRUE(layout);
    EXPECT_EQ(store->LoadTemplate("A/Same"), layout);
    EXPECT_EQ(store->LoadAllTemplates("A"), std::vector<rt::Asset<rt::Template>>{layout});
    // The .json file serves two kinds, as a template above and as plain text here.
    EXPECT_TRUE(store->LoadText("A/Same"));
}

TEST_F(ResourceStoreTest, MissingIsQuietAndUndecodableIsReportedOnce) {
    EXPECT_FALSE(store->LoadPicture("Nothing/Here"));
    EXPECT_FALSE(store->LoadSound("Nothing"));
    EXPECT_FALSE(store->LoadText("Nothing"));
    EXPECT_FALSE(store->LoadVideo("Nothing"));
    EXPECT_FALSE(store->LoadTemplate("Nothing"));
    EXPECT_FALSE(store->LoadPicture("../outside/x"));
    // No file, or a path that leads out of the root, gives no asset and no log line of any level.
    EXPECT_TRUE(log.lines().empty());

    struct Case {
        std::string file;
        std::string text;
        std::function<bool()> load;  // whether an asset came back
    };
    // Each file has an extension its loader looks for, so it is found and fails in decoding,
    // unlike the paths above.
    const std::vector<Case> cases = {
        {"Bad/Picture.png", "not a picture",
         [&] { return bool(store->LoadPicture("Bad/Picture")); }},
        {"Bad/Wave.wav", "RIFF....WAVEfmt ", [&] { return bool(store->LoadSound("Bad/Wave")); }},
        {"Bad/Vorbis.ogg", "OggS but no more",
         [&] { return bool(store->LoadSound("Bad/Vorbis")); }},
        {"Bad/Layout.json", "{\"objects\": [",
         [&] { return bool(store->LoadTemplate("Bad/Layout")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteText(root / c.file, c.text);
        // Assigning empties the lines of the case before while the store goes on writing to the
        // same object. The echo setting is replaced too, so it is turned off again.
        log = Log();
        log.SetEcho(false);
        EXPECT_FALSE(c.load());
        // The second load fails as well but must add no line, so the store has to remember what it
        // reported.
        EXPECT_FALSE(c.load());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        // The message must name the path without its extension: "Bad/Wave.wav" is looked for as
        // "Bad/Wave".
        std::string storePath = c.file.substr(0, c.file.rfind('.'));
        EXPECT_NE(log.lines()[0].text.find(storePath), std::string::npos) << log.lines()[0].text;
    }
}

TEST_F(ResourceStoreTest, ThreadsAskingForOnePathShareOneDecode) {
    // Many threads (workers preloading, the main thread loading) at once, on
    // a few paths: each path is decoded once, so every thread gets the same
    // asset, and only the main thread's load keeps it for the scene.
    constexpr int kPaths = 4, kThreads = 8;
    for (int p = 0; p < kPaths; ++p)
        WriteBytes(root / ("Many/P" + std::to_string(p) + ".png"), MakePng());
    // One vector per thread, made before the threads start, so they need no lock. The pointers
    // also keep each preloaded asset alive until the main thread's load can find it.
    std::vector<std::vector<std::shared_ptr<const void>>> got(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round)
                for (int p = 0; p < kPaths; ++p)
                    got[std::size_t(t)].push_back(store->Preload(
                        rt::AssetKind::Picture, "Many/P" + std::to_string((p + t) % kPaths)));
        });
    std::vector<rt::Asset<rt::Picture>> loaded;
    for (int p = 0; p < kPaths; ++p)
        loaded.push_back(store->LoadPicture("Many/P" + std::to_string(p)));
    // The results may be read only after this; until then the threads are still adding to them.
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t)
        for (std::size_t i = 0; i < got[std::size_t(t)].size(); ++i) {
            // Repeats the path choice of the threads, which start at different paths: thread 3's
            // pick at i = 5 is (1 + 3) % 4 = 0.
            const int p = (int(i % kPaths) + t) % kPaths;
            EXPECT_EQ(got[std::size_t(t)][i], loaded[std::size_t(p)])
                << "thread " << t << " path " << p;
        }
    // The 8 threads made 12 preloads each, 96 in all, yet what is held is just the four paths the
    // main thread loaded.
    EXPECT_EQ(store->heldCount(), std::size_t(kPaths));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ResourceStoreTest, APreloadKeepsNothingAndLeavesItsFailureToTheNextLoad) {
    WriteBytes(root / "Pre/Good.png", MakePng());
    WriteText(root / "Pre/Bad.png", "not a picture");
    std::shared_ptr<const void> good;
    std::thread worker([&] {
        good = store->Preload(rt::AssetKind::Picture, "Pre/Good");
        EXPECT_FALSE(store->Preload(rt::AssetKind::Picture, "Pre/Bad"));
        EXPECT_FALSE(store->Preload(rt::AssetKind::Sound, "Pre/Missing"));
    });
    // Joined before anything is checked, so `good` is set and the preloads' silence can be told
    // from the later loads' report.
    worker.join();
    ASSERT_TRUE(good);
    EXPECT_TRUE(log.lines().empty()) << "a loading thread writes no log";
    EXPECT_EQ(store->heldCount(), 0u);
    // The load finds what the preload made while someone holds it.
    EXPECT_EQ(store->LoadPicture("Pre/Good"), good);
    EXPECT_EQ(store->heldCount(), 1u);
    // The failure is reported by the first load that meets it, once.
    EXPECT_FALSE(store->LoadPicture("Pre/Bad"));
    EXPECT_FALSE(store->LoadPicture("Pre/Bad"));
    ASSERT_EQ(Errors(), 1);
    EXPECT_NE(log.lines()[0].text.find("Pre/Bad"), std::string::npos);

    // Preloaded and let go, an asset is freed.
    WriteBytes(root / "Pre/Brief.png", MakePng());
    // The returned pointer dies with this statement and was the sole owner, so the weak one has
    // expired by the next.
    std::weak_ptr<const void> brief = store->Preload(rt::AssetKind::Picture, "Pre/Brief");
    EXPECT_TRUE(brief.expired());
    // A listing goes by the files' names and decodes nothing, so the broken picture is in it.
    EXPECT_EQ(store->ListFolder(rt::AssetKind::Picture, "Pre"),
              (std::vector<std::string>{"Pre/Bad", "Pre/Brief", "Pre/Good"}));
}

TEST_F(ResourceStoreTest, LoadAllTakesOneKindFromOneFolderInByteOrder) {
    for (const char* name : {"b", "B", "a_b", "a-b", "a", "Z10", "Z2"})
        WriteBytes(root / "Cards" / (std::string(name) + ".png"), MakePng());
    WriteBytes(root / "Cards/Photo.jpg", MakeJpg());
    WriteBytes(root / "Cards/Broken.png", {1, 2, 3});
    WriteBytes(root / "Cards/Sub/Deeper.png", MakePng());
    WriteBytes(root / "Cards/Sound.wav", SimpleWav(10));
    WriteText(root / "Cards/readme.txt", "-");

    auto pictures = store->LoadAllPictures("Cards");
    std::vector<std::string> names;
    for (const auto& p : pictures) names.push_back(p->name);
    // The order is that of the file names with their extensions, byte by byte: capitals before
    // small letters, Z10 before Z2 since '1' is below '2', and a-b.png before a.png before a_b.png
    // because '-' is below '.' and '.' below '_'.
    EXPECT_EQ(names, (std::vector<std::string>{"B", "Photo", "Z10", "Z2", "a-b", "a", "a_b", "b"}));
    // Each one came through the cache.
    EXPECT_EQ(pictures[0], store->LoadPicture("Cards/B"));
    // The broken file is left out of the result and reported, and does not stop the others.
    EXPECT_EQ(Errors(), 1);  // Broken.png

    auto sounds = store->LoadAllSounds("Cards");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]->name, "Sound");
    EXPECT_EQ(store->LoadAllPictures("Cards/Sub").size(), 1u);
    EXPECT_TRUE(store->LoadAllPictures("Missing").empty());
    EXPECT_TRUE(store->LoadAllTemplates("Cards").empty());
}

TEST_F(ResourceStoreTest, PathsStayInsideTheRoot) {
    WriteBytes(root / "In/Picture.png", MakePng());
    WriteBytes(outside / "Secret.png", MakePng());
    WriteBytes(outside / "Folder/Secret.png", MakePng());
    // Three links: a file and a folder that lead out of the root, and one that stays in it.
    fs::create_symlink(outside / "Secret.png", root / "In/Link.png");
    fs::create_directory_symlink(outside / "Folder", root / "Away");
    fs::create_symlink(root / "In/Picture.png", root / "In/Alias.png");

    const std::vector<std::string> png = {".png"};
    EXPECT_TRUE(store->Resolve("In/Picture", png));
    EXPECT_TRUE(store->Resolve("In/Alias", png));  // a link that stays inside is fine
    // The spelling counts as well as the target: "In/../In/Picture" and "In//Picture" would end at
    // a file inside the root and are refused all the same. "In/Link" and "Away/Secret" are spelled
    // well, but their links lead out.
    for (const std::string& path : std::vector<std::string>{
             "", "../outside/Secret", "In/../../outside/Secret", "In/../In/Picture", "./In/Picture",
             "In//Picture", "/In/Picture", "In/Picture/", (outside / "Secret").string(), "In/Link",
             "Away/Secret", "In\\Picture"})
        EXPECT_FALSE(store->Resolve(path, png)) << '"' << path << '"';

    EXPECT_FALSE(store->LoadPicture("In/Link"));
    EXPECT_FALSE(store->LoadPicture("Away/Secret"));
    EXPECT_TRUE(store->LoadAllPictures("Away").empty());
    EXPECT_TRUE(store->LoadAllPictures("..").empty());
    auto in = store->LoadAllPictures("In");
    ASSERT_EQ(in.size(), 2u);  // Alias and Picture; Link leads outside
    EXPECT_EQ(in[0]->name, "Alias");
    EXPECT_EQ(in[1]->name, "Picture");
    // A path that leads outside counts as missing, so nothing is reported.
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ResourceStoreTest, ExtensionOrderDecidesBetweenTwoFiles) {
    WriteBytes(root / "Both.png", MakePng());
    WriteBytes(root / "Both.jpg", MakeJpg());
    // The order of this list is the order of preference.
    auto file = store->Resolve("Both", {".png", ".jpg"});
    ASSERT_TRUE(file);
    EXPECT_EQ(file->extension(), ".png");
    // The PNG is 2 pixels wide and the JPEG 8, so the width tells which file was taken.
    EXPECT_EQ(store->LoadPicture("Both")->width, 2);
    // Listed once, from the folder at the root.
    EXPECT_EQ(store->LoadAllPictures("").size(), 1u);
}

TEST_F(ResourceStoreTest, AnOverlayIsLookedInFirstAndListedWithTheFolder) {
    // Each file has its own number of frames, which shows where a loaded clip came from.
    WriteBytes(root / "Sounds/A.wav", SimpleWav(10));
    WriteBytes(root / "Sounds/B.wav", SimpleWav(20));
    WriteBytes(root / "Over/Sounds/A.wav", SimpleWav(30));
    WriteBytes(root / "Over/Sounds/C.wav", SimpleWav(40));
    WriteBytes(root / "Over/Sounds/Deeper/D.wav", SimpleWav(50));
    auto frames = [&](const char* path) {
        rt::Asset<rt::SoundClip> clip = store->LoadSound(path);
        // A missing clip gives -1, which no real clip has as its number of frames.
        return clip ? clip->frames() : -1;
    };
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& clip : store->LoadAllSounds("Sounds")) out.push_back(clip->name);
        return out;
    };
    // This puts the root's A in the cache before the overlay is set, so the 30 expected below
    // shows that the store does not answer with that copy.
    EXPECT_EQ(frames("Sounds/A"), 10);
    EXPECT_EQ(frames("Sounds/C"), -1);

    store->SetOverlay("Over");
    EXPECT_EQ(store->overlay(), "Over");
    EXPECT_EQ(frames("Sounds/A"), 30);  // the overlay's own
    EXPECT_EQ(frames("Sounds/B"), 20);  // the root's, which the overlay lacks
    EXPECT_EQ(frames("Sounds/C"), 40);
    EXPECT_EQ(store->LoadSound("Sounds/A")->name, "A");
    // A is in both folders and listed once, D lies a folder deeper and is left out, and C appears
    // under the plain path, without the overlay's name.
    EXPECT_EQ(store->ListFolder(rt::AssetKind::Sound, "Sounds"),
              (std::vector<std::string>{"Sounds/A", "Sounds/B", "Sounds/C"}));
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(frames("Over/Sounds/C"), 40);  // its own paths stay readable
    EXPECT_EQ(frames("../content/Sounds/A"), -1);

    // Without it, the root's assets again, though the overlay's stay cached.
    store->SetOverlay("");
    EXPECT_EQ(frames("Sounds/A"), 10);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B"}));
    // An overlay that is no folder changes nothing.
    store->SetOverlay("Nowhere");
    EXPECT_EQ(frames("Sounds/A"), 10);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ResourceStoreTest, SubfoldersAreListedInNameOrderInsideTheRoot) {
    // Made in the opposite order to the one expected, so the result cannot come from the order of
    // creation.
    fs::create_directories(root / "Languages/pl");
    fs::create_directories(root / "Languages/es/Sounds");
    WriteText(root / "Languages/readme.txt", "-");
    // Neither the text file nor this link out of the root may be listed as a subfolder.
    fs::create_directory_symlink(outside, root / "Languages/away");
    EXPECT_EQ(store->ListSubfolders("Languages"), (std::vector<std::string>{"es", "pl"}));
    EXPECT_EQ(store->ListSubfolders("Languages/es"), (std::vector<std::string>{"Sounds"}));
    EXPECT_EQ(store->ListSubfolders(""), (std::vector<std::string>{"Languages"}));
    EXPECT_TRUE(store->ListSubfolders("Missing").empty());
    EXPECT_TRUE(store->ListSubfolders("../outside").empty());
}
