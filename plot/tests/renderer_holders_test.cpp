// The OpenGL object holders of the renderer families: checked sizes, a
// display list whose recording fails, and buffers and programs released.
#include <gtest/gtest.h>

#include <stdexcept>

#include "plot/plot_errors.h"
#include "plot/renderers/gl_holders.h"
#include "plot/tests/renderer_family_fixture.h"

namespace vrk::plot::renderers {
namespace {

class RendererHolders : public testing::RendererFamilyTest {};

TEST(RendererCheckedSize, OverflowNamesTheArray) {
  EXPECT_EQ(CheckedSize(45, 1000, "arrow arrays"), 45000);
  EXPECT_EQ(CheckedSize(0, 7, "x"), 0);
  try {
    CheckedSize(45 * 8, 10000000, "arrow arrays");
    FAIL();
  } catch (const EPlotError& e) {
    EXPECT_STREQ(e.what(), "arrow arrays: size overflows 32 bits");
  }
  EXPECT_THROW(CheckedSize(-1, 2, "x"), EPlotError);
}

TEST_F(RendererHolders, ListsBuffersAndProgramsAreReleased) {
  MakeScene(true, nullptr);
  renderer->Render();
  ASSERT_TRUE(makeCurrent());
  TDisplayList list;
  // A recording that fails leaves no list behind and passes the error on.
  EXPECT_THROW(list.Replay([] {
    glBegin(GL_LINES);
    glEnd();
    throw std::runtime_error("recording failed");
  }),
               std::runtime_error);
  EXPECT_EQ(list.Name(), 0u);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  int calls = 0;
  list.Replay([&] { ++calls; });
  list.Replay([&] { ++calls; });
  EXPECT_EQ(calls, 1);  // recorded once, replayed after
  const GLuint name = list.Name();
  EXPECT_TRUE(glIsList(name));
  list.Release();
  EXPECT_FALSE(glIsList(name));
  list.Release();  // twice is harmless

  TBufferObject buffer;
  const float values[3] = {1, 2, 3};
  buffer.Upload(GL_ARRAY_BUFFER, values, sizeof values);
  EXPECT_NE(buffer.Name(), 0u);
  buffer.Release();
  EXPECT_EQ(buffer.Name(), 0u);

  TShaderProgram program;
  program.Use("void main() { gl_Position = ftransform(); }\n", "void main() { gl_FragColor = vec4(1.0); }\n");
  EXPECT_NE(program.Handle(), 0u);
  program.SetUniform("missing", 1.0f);  // no such uniform: nothing
  TShaderProgram::UseNone();
  program.Release();
  EXPECT_EQ(program.Handle(), 0u);
  // A program that does not build raises and stays unbuilt.
  EXPECT_THROW(program.Use("void main() { gl_Position = nothing; }\n", "void main() {}\n"), EPlotError);
  EXPECT_EQ(program.Handle(), 0u);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  releaseContext();
}

}  // namespace
}  // namespace vrk::plot::renderers
