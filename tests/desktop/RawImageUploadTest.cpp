// What the desktop renderer sends to the GPU for a raw image whose picture
// changes in place, over a GL that records the texture uploads: only the
// rectangle that changed, with exactly its pixels, while that is all that
// changed; the whole picture otherwise.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Layout.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/sdl/Gl.h"
#include "platform/sdl/Renderer.h"
#include "platform/ui/RawImage.h"

namespace {

struct Upload {
    bool whole;
    rt::RectInt area;
    std::vector<std::uint8_t> pixels;
};
std::vector<Upload> uploads;
GLuint nextName = 1;

// Every GL call does nothing and returns nothing...
template <class F>
struct Nop;
template <class R, class... A>
struct Nop<R (*)(A...)> {
    static R Call(A...) { return R(); }
};

// ...but for what the renderer needs to start and the uploads it makes.
void FakeGl(rt::Gl& gl) {
#define RT_FAKE(type, name) gl.name = &Nop<type>::Call;
    RT_GL_FUNCTIONS(RT_FAKE)
#undef RT_FAKE
    gl.CreateShader = [](GLenum) -> GLuint { return nextName++; };
    gl.CreateProgram = []() -> GLuint { return nextName++; };
    gl.GetShaderiv = [](GLuint, GLenum, GLint* value) { *value = 1; };
    gl.GetProgramiv = [](GLuint, GLenum, GLint* value) { *value = 1; };
    gl.GetIntegerv = [](GLenum, GLint* value) { *value = 4096; };
    gl.GenTextures = [](GLsizei n, GLuint* names) {
        for (GLsizei i = 0; i < n; ++i) names[i] = nextName++;
    };
    gl.TexImage2D = [](GLenum, GLint, GLint, GLsizei w, GLsizei h, GLint, GLenum, GLenum,
                       const void*) {
        uploads.push_back({true, {0, 0, w, h}, {}});
    };
    gl.TexSubImage2D = [](GLenum, GLint, GLint x, GLint y, GLsizei w, GLsizei h, GLenum, GLenum,
                          const void* data) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        uploads.push_back({false, {x, y, w, h}, {bytes, bytes + std::size_t(w) * h * 4}});
    };
}

class RawImageUploadTest : public ::testing::Test {
  protected:
    rt::ComponentRegistry registry;
    std::unique_ptr<rt::HeadlessHost> host;
    rt::Gl gl;
    std::unique_ptr<rt::Renderer> renderer;
    std::shared_ptr<rt::Picture> picture = std::make_shared<rt::Picture>();
    rt::RawImage* image = nullptr;

    void SetUp() override {
        registry.Register<rt::RawImage>("RawImage");
        host = std::make_unique<rt::HeadlessHost>(rt::RuntimeOptions{}, registry);
        FakeGl(gl);
        renderer = std::make_unique<rt::Renderer>(gl, true);
        std::string error;
        ASSERT_TRUE(renderer->Init(error)) << error;
        rt::SceneObject* board = host->runtime().tree().CreateObject("Board");
        board->hasRect = true;
        board->rect.sizeDelta = {64, 48};
        image = board->AddComponent<rt::RawImage>();
        picture->width = 64;
        picture->height = 48;
        for (int i = 0; i < 64 * 48 * 4; ++i) picture->pixels.push_back(std::uint8_t(i * 7));
        image->SetTexture(picture);
        Draw();
        uploads.clear();
    }
    // Draws a frame; with `skipUnchanged`, one that would look like the last
    // is left undrawn. Whether it was drawn.
    bool Draw(bool skipUnchanged = false) {
        renderer->Begin({1920, 1080}, rt::Viewport::Fit({1920, 1080}, {1920, 1080}));
        renderer->DrawTree(host->runtime().tree());
        return renderer->End(skipUnchanged);
    }
    // Paints the rectangle and marks it.
    void Paint(const rt::RectInt& area, std::uint8_t value) {
        for (int y = area.y; y < area.y + area.height; ++y)
            std::memset(&picture->pixels[(std::size_t(y) * 64 + std::size_t(area.x)) * 4], value,
                        std::size_t(area.width) * 4);
        image->MarkTextureChanged(area);
    }
    std::vector<std::uint8_t> PixelsOf(const rt::RectInt& area) const {
        std::vector<std::uint8_t> out;
        for (int y = area.y; y < area.y + area.height; ++y) {
            const auto* row = &picture->pixels[(std::size_t(y) * 64 + std::size_t(area.x)) * 4];
            out.insert(out.end(), row, row + area.width * 4);
        }
        return out;
    }
};

TEST_F(RawImageUploadTest, SendsOnlyTheChangedRectangleWithItsPixels) {
    const std::uint64_t before = renderer->uploadedPixels();
    Paint({10, 5, 7, 3}, 200);
    Draw();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_FALSE(uploads[0].whole);
    EXPECT_EQ(uploads[0].area, (rt::RectInt{10, 5, 7, 3}));
    EXPECT_EQ(uploads[0].pixels, PixelsOf({10, 5, 7, 3}));
    EXPECT_EQ(renderer->uploadedPixels() - before, 21u);
    // Nothing changed: nothing is sent, and the frame need not be drawn.
    EXPECT_FALSE(Draw(true));
    EXPECT_EQ(uploads.size(), 1u);
    // A changed rectangle is a changed frame.
    Paint({30, 20, 2, 2}, 90);
    EXPECT_TRUE(Draw(true));
}

TEST_F(RawImageUploadTest, ChangesBetweenTwoFramesGoUpTogether) {
    Paint({2, 2, 3, 3}, 10);
    Paint({40, 30, 4, 2}, 20);
    Draw();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].area, (rt::RectInt{2, 2, 42, 30}));
    EXPECT_EQ(uploads[0].pixels, PixelsOf({2, 2, 42, 30}));
    // Whole rows go up as they are.
    uploads.clear();
    Paint({0, 20, 64, 2}, 30);
    Draw();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].pixels, PixelsOf({0, 20, 64, 2}));
}

TEST_F(RawImageUploadTest, AWholeChangeANewPictureOrTooManyChangesSendTheWholePicture) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"a whole change", [&] { image->MarkTextureChanged(); }},
        {"a new picture",
         [&] {
             picture = std::make_shared<rt::Picture>(*picture);
             image->SetTexture(picture);
         }},
        {"more changes than the image remembers",
         [&] {
             for (int i = 0; i < 20; ++i) Paint({i, 0, 1, 1}, 5);
         }},
    };
    for (const Case& c : cases) {
        uploads.clear();
        c.change();
        Draw();
        ASSERT_EQ(uploads.size(), 1u) << c.what;
        EXPECT_TRUE(uploads[0].whole) << c.what;
        EXPECT_EQ(uploads[0].area, (rt::RectInt{0, 0, 64, 48})) << c.what;
    }
}

}  // namespace
