// The renderer's decisions, as the null renderer records them: batching, the model-view stack,
// scissor, render targets and the refusal of malformed draws.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Render/NullRenderer.h"

namespace {

// The quad spans (0, 0) to (1, 1), with texture coordinates equal to the positions. Its top-right
// corner therefore ends up at scale plus translation under a transform, which is why the
// model-view tests read tr.
kv::Quad unitQuad(uint8_t red) {
  kv::Quad q;
  const kv::Color4B c(red, 0, 0, 255);
  q.bl = {0, 0, 0, c, 0, 0};
  q.br = {1, 0, 0, c, 1, 0};
  q.tl = {0, 1, 0, c, 0, 1};
  q.tr = {1, 1, 0, c, 1, 1};
  return q;
}

void draw(kv::Renderer& r, kv::TextureId texture, const kv::Quad& q,
          kv::BlendFunc blend = kv::BlendFunc::premultiplied(), const kv::Uniform* u = nullptr,
          uint8_t uniformCount = 0) {
  // The command points at the caller's quad, with no copy made here. Pointer and count of the
  // uniforms are passed on independently, so a test can send a pair that does not match.
  kv::DrawQuads c;
  c.texture = texture;
  c.blend = blend;
  c.quads = &q;
  c.quadCount = 1;
  c.uniforms = u;
  c.uniformCount = uniformCount;
  r.drawQuads(c);
}

// googletest builds a new fixture for each test, so the recorded draws and both stacks start from
// a fresh renderer.
class RendererTest : public ::testing::Test {
 protected:
  kv::NullRenderer r;
  void begin() {
    kv::Viewport v;
    v.designSize = {1024, 768};
    v.targetPixels = {1024, 768};
    r.beginFrame(v);
  }
};

// Consecutive draws that share texture, blend, program and uniforms become one draw call.
TEST_F(RendererTest, BatchingMergesOnlyCompatibleNeighbours) {
  const kv::Uniform hsl{3, 3, {0.1f, 0.2f, 0.3f, 0}};
  const kv::Uniform other{3, 3, {0.5f, 0.2f, 0.3f, 0}};
  begin();
  draw(r, 7, unitQuad(1));
  draw(r, 7, unitQuad(2));  // joins
  draw(r, 8, unitQuad(3));  // texture change
  draw(r, 7, unitQuad(4));  // back again: a new batch (order matters)
  draw(r, 7, unitQuad(5), kv::BlendFunc::additive());
  draw(r, 7, unitQuad(6), kv::BlendFunc::additive(), &hsl, 1);
  draw(r, 7, unitQuad(7), kv::BlendFunc::additive(), &hsl, 1);  // same uniforms: joins
  draw(r, 7, unitQuad(8), kv::BlendFunc::additive(), &other, 1);
  r.addDrawCalls(1);  // a custom draw counts itself
  r.endFrame();
  // By the red tags, the batches are {1, 2}, {3}, {4}, {5}, {6, 7} and {8}.
  ASSERT_EQ(r.draws().size(), 6u);
  const size_t sizes[] = {2, 1, 1, 1, 2, 1};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(r.draws()[i].quads.size(), sizes[i]) << i;
  // Six recorded batches plus the one from addDrawCalls, which raises the count but leaves no
  // entry in draws().
  EXPECT_EQ(r.getLastFrameDrawCalls(), 7u);
  // The last batch must hold the values of its own uniform, 0.5, and not the 0.1 of the batch
  // before it.
  EXPECT_EQ(r.draws()[5].uniforms.at(0).values[0], 0.5f);
  // A new frame starts counting and recording afresh.
  begin();
  r.endFrame();
  EXPECT_EQ(r.getLastFrameDrawCalls(), 0u);
  EXPECT_TRUE(r.draws().empty());
}

// 16-bit indices address 16,384 quads: a bigger batch is several GL draws, and every one of them
// is counted and recorded, so headless counts are the GL counts.
TEST_F(RendererTest, BatchesBeyondOneIndexRangeAreSeveralCountedDraws) {
  // Four vertices to a quad: 65,536 index values ÷ 4 = 16,384 quads.
  constexpr size_t kRange = 16384;
  const struct {
    size_t quads;
    std::vector<size_t> draws;
  } cases[] = {
      {kRange - 1, {kRange - 1}},
      {kRange, {kRange}},
      {kRange + 1, {kRange, 1}},
      {2 * kRange + 5, {kRange, kRange, 5}},
  };
  // The cases sit on both sides of the limit. The last one has 32,773 quads, which split into
  // 16,384 + 16,384 + 5.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.quads << " quads");
    std::vector<kv::Quad> quads;
    for (size_t i = 0; i < c.quads; ++i) {
      kv::Quad q = unitQuad(0);
      q.tl.x = static_cast<float>(i);  // numbered, to check that each lands once and in order
      quads.push_back(q);
    }
    begin();
    kv::DrawQuads command;
    command.texture = 7;
    command.quads = quads.data();
    command.quadCount = quads.size();
    r.drawQuads(command);
    r.endFrame();
    EXPECT_EQ(r.getLastFrameDrawCalls(), c.draws.size());
    ASSERT_EQ(r.draws().size(), c.draws.size());
    // The counter runs on across the draws, so the second draw has to begin with quad 16,384. A
    // quad lost, doubled or moved at a split shows up at once. Floats hold integers of this size
    // exactly, so equality is a fair test.
    size_t next = 0;
    for (size_t d = 0; d < c.draws.size(); ++d) {
      ASSERT_EQ(r.draws()[d].quads.size(), c.draws[d]) << d;
      EXPECT_EQ(r.draws()[d].texture, 7u);
      for (const kv::Quad& q : r.draws()[d].quads) ASSERT_EQ(q.tl.x, static_cast<float>(next++));
    }
  }
}

TEST_F(RendererTest, QuadsAreCarriedThroughTheModelViewStack) {
  begin();
  r.pushModelView(kv::makeTranslation(100, 50));
  // The transform pushed last applies first: corner (1, 1) scales to (10, 20), then moves to (110,
  // 70). In the other order the translation would be scaled too.
  r.pushModelView(kv::makeScale(10, 20));
  draw(r, 1, unitQuad(1));
  r.popModelView();
  draw(r, 1, unitQuad(2));
  r.popModelView();
  {
    kv::test::LogCapture refusals;
    r.popModelView();  // unbalanced: logged, the base stays
    EXPECT_TRUE(refusals.containsAt(kv::LogLevel::Assert, "popModelView without a matching push"));
  }
  draw(r, 1, unitQuad(3));
  r.endFrame();
  // Quads are recorded already transformed, so a model-view change does not split the batch and
  // all three share one draw.
  ASSERT_EQ(r.draws().size(), 1u);
  const auto& q = r.draws()[0].quads;
  EXPECT_EQ(q[0].tr.x, 110);
  EXPECT_EQ(q[0].tr.y, 70);
  EXPECT_EQ(q[1].tr.x, 101);
  EXPECT_EQ(q[1].tr.y, 51);
  // Still at 1: the refused pop left the base of the stack an identity transform.
  EXPECT_EQ(q[2].tr.x, 1);
}

TEST_F(RendererTest, QuadsInDesignPointsSkipTheModelViewAndStillJoinTheBatch) {
  begin();
  r.pushModelView(kv::makeTranslation(100, 50));
  draw(r, 1, unitQuad(1));
  const kv::Quad placed = unitQuad(2);
  kv::DrawQuads c;
  c.texture = 1;
  c.quads = &placed;
  c.quadCount = 1;
  // With this flag the corner stays at (1, 1), although a translation by (100, 50) is on the
  // stack.
  c.inDesignPoints = true;
  r.drawQuads(c);
  draw(r, 1, unitQuad(3));
  r.popModelView();
  r.endFrame();
  // The flag is no part of what makes draws compatible, so the quads before and after it stay in
  // the same batch, in order.
  ASSERT_EQ(r.draws().size(), 1u);
  const auto& q = r.draws()[0].quads;
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[0].tr.x, 101);
  EXPECT_EQ(q[1].tr.x, 1);
  EXPECT_EQ(q[1].tr.y, 1);
  EXPECT_EQ(q[2].tr.x, 101);
}

TEST_F(RendererTest, ScissorNestsByIntersectionAndRestores) {
  begin();
  EXPECT_FALSE(r.isScissorEnabled());
  r.pushScissor({10, 10, 100, 100});
  draw(r, 1, unitQuad(1));
  // Along x, 50..150 meets 10..110 and leaves 50..110; along y, -20..30 meets 10..110 and leaves
  // 10..30. Hence origin (50, 10) and size 60 × 20.
  r.pushScissor({50, -20, 100, 50});
  EXPECT_EQ(r.getScissorRect(), kv::Rect(50, 10, 60, 20));
  draw(r, 1, unitQuad(2));
  r.pushScissor({500, 500, 10, 10});  // disjoint: empty, never negative
  // Only the size is checked, because the origin of an empty intersection means nothing.
  EXPECT_EQ(r.getScissorRect().size, kv::Size(0, 0));
  r.popScissor();
  r.popScissor();
  EXPECT_EQ(r.getScissorRect(), kv::Rect(10, 10, 100, 100));
  draw(r, 1, unitQuad(3));
  r.popScissor();
  {
    kv::test::LogCapture refusals;
    r.popScissor();  // unbalanced: logged
    EXPECT_TRUE(refusals.containsAt(kv::LogLevel::Assert, "popScissor without a matching push"));
  }
  EXPECT_FALSE(r.isScissorEnabled());
  // A flipped rectangle (negative scale) is normalised.
  r.pushScissor({100, 100, -40, -30});
  // The negative size moves the origin: 100 - 40 = 60 and 100 - 30 = 70.
  EXPECT_EQ(r.getScissorRect(), kv::Rect(60, 70, 40, 30));
  r.popScissor();
  r.endFrame();
  // Scissor changes split batches, and each draw carries its own rectangle.
  ASSERT_EQ(r.draws().size(), 3u);
  // The disjoint and the flipped rectangles had no draw under them, so they leave no entry here.
  EXPECT_EQ(r.draws()[1].scissor, kv::Rect(50, 10, 60, 20));
  EXPECT_TRUE(r.draws()[2].scissorEnabled);
}

TEST_F(RendererTest, MalformedDrawsAreDropped) {
  begin();
  kv::test::LogCapture refusals;
  kv::Quad q = unitQuad(1);
  // Four refusals follow: a blend factor that is not accepted, five uniforms at once, a uniform
  // count without a pointer, and a quad count without quads. Each must log one line and record
  // nothing.
  draw(r, 1, q, {0x1234, kv::BlendFactor::ONE});
  kv::Uniform many[5];
  draw(r, 1, q, kv::BlendFunc::premultiplied(), many, 5);
  draw(r, 1, q, kv::BlendFunc::premultiplied(), nullptr, 1);
  kv::DrawQuads noQuads;
  noQuads.quadCount = 3;
  r.drawQuads(noQuads);
  r.endFrame();
  EXPECT_TRUE(r.draws().empty());
  EXPECT_EQ(refusals.count("malformed draw dropped"), 4u);
}

TEST_F(RendererTest, RenderTargetsNestAndResourcesAreChecked) {
  kv::TextureId texture = 0;
  // The call returns the target's id and hands back the id of the texture it draws into through
  // the pointer.
  const kv::RenderTargetId target = r.createRenderTarget(256, 128, &texture);
  ASSERT_NE(target, 0u);
  ASSERT_NE(r.findTexture(texture), nullptr);
  EXPECT_EQ(r.findTexture(texture)->width, 256);
  {
    kv::test::LogCapture refusals;
    // Id 0 means failure for all three kinds of resource, and each refusal logs one error.
    EXPECT_EQ(r.createRenderTarget(0, 10, nullptr), 0u);
    EXPECT_EQ(r.createTexture(100000, 4, nullptr), 0u);
    EXPECT_EQ(r.createProgram("", "void main(){}"), 0u);
    EXPECT_EQ(refusals.linesAt(kv::LogLevel::Error).size(), 3u);
  }
  const kv::ProgramId p = r.createProgram("vs", "fs");
  EXPECT_EQ(r.getUniformLocation(p, "v_hsl"), r.getUniformLocation(p, "v_hsl"));
  EXPECT_EQ(r.getUniformLocation(999, "v_hsl"), -1);

  begin();
  r.pushModelView(kv::makeTranslation(5, 5));
  draw(r, 1, unitQuad(1));
  kv::Viewport v;
  v.designSize = {256, 128};
  const kv::Color4F clear(0, 0, 0, 0);
  // All three draws use texture 1, so it is the change of target that splits them. Popping brings
  // back the screen's translation, hence 5 again in the third draw.
  r.pushRenderTarget(target, v, &clear);
  draw(r, 1, unitQuad(2));  // the target starts with an identity transform
  r.popRenderTarget();
  draw(r, 1, unitQuad(3));
  r.popModelView();
  r.endFrame();
  ASSERT_EQ(r.draws().size(), 3u);
  EXPECT_EQ(r.draws()[1].target, target);
  EXPECT_EQ(r.draws()[1].quads[0].bl.x, 0);
  EXPECT_EQ(r.draws()[2].target, 0u);
  EXPECT_EQ(r.draws()[2].quads[0].bl.x, 5);
  // 4 × 2 pixels of four bytes each give 32.
  EXPECT_EQ(r.readPixels(0, 0, 4, 2).size(), 32u);
  EXPECT_TRUE(r.readPixels(0, 0, -1, 2).empty());
  // The texture belongs to its render target and goes with it.
  r.deleteRenderTarget(target);
  EXPECT_EQ(r.findTexture(texture), nullptr);
}

}  // namespace
